/*
 * Builds a small borderless tool window with a white background and one centred label, sized from
 * twips to the screen's resolution, and centres it over a visible owner before painting it.
 */
#include "mainwindow/ui/frm_loading.h"

#include <QHBoxLayout>
#include <cmath>

#include "common/twips.h"
#include "common/ui/show_painted.h"

namespace veltrane {

frmLoading::frmLoading(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmLoading"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  // 3390 x 525 twips; with large fonts (12 twips to the pixel) 3340 x 500.
  const bool largeFonts = std::lround(TwipsPerPixelX()) == 12;
  const double perPixel = TwipsPerPixelX();
  setFixedSize(static_cast<int>(std::lround((largeFonts ? 3340 : 3390) / perPixel)),
               static_cast<int>(std::lround((largeFonts ? 500 : 525) / perPixel)));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  Image1 = new QLabel(QStringLiteral("Working, please wait..."), this);
  Image1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Image1);
}

void frmLoading::ShowOverOwner() {
  if (QWidget* owner = parentWidget(); owner && owner->isVisible()) {
    // The owner's centre is in screen coordinates and rect() in this window's own, so the
    // difference is the top-left corner that puts one centre on the other.
    move(owner->frameGeometry().center() - rect().center());
  }
  ShowPainted(*this);
}

}  // namespace veltrane
