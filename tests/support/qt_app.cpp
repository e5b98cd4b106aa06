#include "support/qt_app.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "platform/ui/controls.h"

namespace veltrane::test {

void EnsureQtApp() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "veltrane-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing the application down in the exit handlers
  // races Qt's own static input-device registry (a crash at exit).
  new QApplication(argc, argv);
  // As the program sets its application up.
  InstallPlainTextLabels();
}

bool DrawsMarkup(const QLabel& label) {
  label.ensurePolished();
  return label.sizeHint().width() < QFontMetrics(label.font()).horizontalAdvance(label.text());
}

}  // namespace veltrane::test
