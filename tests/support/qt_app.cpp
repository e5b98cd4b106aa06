#include "support/qt_app.h"

#include <QApplication>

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
}

}  // namespace veltrane::test
