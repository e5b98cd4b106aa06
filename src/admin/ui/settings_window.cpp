#include "admin/ui/settings_window.h"

namespace veltrane {

HeaderBand SettingsWindowHead(QDialog* window, frmMain* main, const QString& caption, const QString& bandTitle,
                              QVBoxLayout* outer) {
  window->setWindowTitle(caption);
  window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(window);
  const HeaderBand band = AddHeaderBand(window, outer, bandTitle);
  CopyMainLogo(main, band.logo);
  CopyMainFade(main, band.fade);
  return band;
}

QGroupBox* SettingsFrame(QWidget* parent, const char* caption) {
  auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
  frame->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 0, 128); font-weight: bold; }"));
  return frame;
}

}  // namespace veltrane
