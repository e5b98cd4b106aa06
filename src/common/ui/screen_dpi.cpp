#include "common/ui/screen_dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include "common/twips.h"

namespace veltrane {

void InitScreenDpiFromScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    SetScreenDpi(std::nullopt, std::nullopt);
    return;
  }
  const double x = screen->logicalDotsPerInchX();
  const double y = screen->logicalDotsPerInchY();
  SetScreenDpi(x > 0 ? std::optional<double>(x) : std::nullopt, y > 0 ? std::optional<double>(y) : std::nullopt);
}

}  // namespace veltrane
