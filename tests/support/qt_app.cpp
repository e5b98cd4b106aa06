#include "support/qt_app.h"

#include <QApplication>

namespace veltrane::test {

void EnsureQtApp() {
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "veltrane-test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace veltrane::test
