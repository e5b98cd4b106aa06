#include "mainwindow/ui/header_band.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"

namespace veltrane {

HeaderBand AddHeaderBand(QWidget* window, QBoxLayout* layout, const QString& title, BandStyle style) {
  const bool navy = style == BandStyle::Navy;
  HeaderBand h;
  h.band = new QWidget(window);
  FillBackground(h.band, navy ? kCaptionNavy : kWhiteBand);
  auto* row = new QHBoxLayout(h.band);
  h.logo = new QLabel(h.band);
  h.title = new QLabel(title, h.band);
  if (navy) {
    h.logo->setFixedSize(TwipsToPx(3000), TwipsToPx(720));
    h.logo->setScaledContents(true);
    h.title->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    SetForeColor(h.title, Qt::white);
  } else {
    row->setContentsMargins(4, 2, 8, 2);
    h.logo->setFixedHeight(TwipsToPx(930));
    QFont big = h.title->font();
    big.setBold(true);
    big.setPointSizeF(13);
    h.title->setFont(big);
    h.title->setStyleSheet(QStringLiteral("color: %1;").arg(kCaptionNavy.name()));
  }
  row->addWidget(h.logo);
  row->addStretch(1);
  row->addWidget(h.title);
  h.fade = new QLabel(window);
  h.fade->setScaledContents(true);
  h.fade->setFixedHeight(TwipsToPx(120));
  if (!navy) layout->setContentsMargins(0, 0, 0, 0);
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

void PaintGreyBody(QWidget* window) { FillBackground(window, kGreyBody); }

HeaderBand DialogHead(QDialog* window, const frmMain* main, const QString& caption, const QString& bandTitle,
                      QVBoxLayout* outer) {
  window->setWindowTitle(caption);
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(window);
  const HeaderBand band = AddHeaderBand(window, outer, bandTitle);
  CopyMainFade(main, band.fade);
  return band;
}

}  // namespace veltrane
