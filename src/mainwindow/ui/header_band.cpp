#include "mainwindow/ui/header_band.h"

#include <QBoxLayout>
#include <QHBoxLayout>

#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"

namespace veltrane {

HeaderBand AddHeaderBand(QWidget* window, QBoxLayout* layout, const QString& title) {
  HeaderBand h;
  h.band = new QWidget(window);
  h.band->setAutoFillBackground(true);
  QPalette white = h.band->palette();
  white.setColor(QPalette::Window, Qt::white);
  h.band->setPalette(white);
  auto* row = new QHBoxLayout(h.band);
  row->setContentsMargins(4, 2, 8, 2);
  h.logo = new QLabel(h.band);
  h.logo->setFixedHeight(TwipsToPx(930));
  h.title = new QLabel(title, h.band);
  QFont big = h.title->font();
  big.setBold(true);
  big.setPointSizeF(13);
  h.title->setFont(big);
  h.title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
  row->addWidget(h.logo);
  row->addStretch(1);
  row->addWidget(h.title);
  h.fade = new QLabel(window);
  h.fade->setScaledContents(true);
  h.fade->setFixedHeight(TwipsToPx(120));
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(h.band);
  layout->addWidget(h.fade);
  return h;
}

void CopyMainLogo(const frmMain* main, QLabel* logo) {
  if (main) logo->setPixmap(main->Picture3->pixmap());
}

void CopyMainFade(const frmMain* main, QLabel* fade) {
  if (main) fade->setPixmap(main->picFade->pixmap());
}

void PaintGreyBody(QWidget* window) {
  window->setAutoFillBackground(true);
  QPalette grey = window->palette();
  grey.setColor(QPalette::Window, QColor(224, 224, 224));
  window->setPalette(grey);
}

}  // namespace veltrane
