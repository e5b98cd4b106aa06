/*
 * Builds the shared parts of settings windows: a dialog head that carries the main window's logo,
 * and group boxes with bold captions.
 */
#include "admin/ui/settings_window.h"

#include "platform/ui/controls.h"

namespace veltrane {

HeaderBand SettingsWindowHead(QDialog* window, frmMain* main, const QString& caption, const QString& bandTitle,
                              QVBoxLayout* outer) {
  const HeaderBand band = DialogHead(window, main, caption, bandTitle, outer);
  // Needs the band first, since DialogHead supplies the label the logo goes into.
  CopyMainLogo(main, band.logo);
  return band;
}

QGroupBox* SettingsFrame(QWidget* parent, const char* caption) {
  auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
  frame->setStyleSheet(QStringLiteral("QGroupBox { color: %1; font-weight: bold; }").arg(kCaptionNavy.name()));
  return frame;
}

}  // namespace veltrane
