#include "common/twips.h"

#include <cmath>

namespace veltrane {
namespace {
struct Dpi {
  double x = kDefaultScreenDpi;
  double y = kDefaultScreenDpi;
};
Dpi& ScreenDpi() {
  static Dpi dpi;
  return dpi;
}
bool Usable(double dpi) { return std::isfinite(dpi) && dpi > 0; }
}  // namespace

int TwipsToPx(double twips) {
  if (!std::isfinite(twips)) return 0;
  return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

int PxToTwips(int px) { return px * kTwipsPerPixel; }

int TwipsToPixels(double twips, bool vertical) {
  const double dpi = vertical ? ScreenDpi().y : ScreenDpi().x;
  if (!Usable(dpi) || !std::isfinite(twips)) return 0;
  return static_cast<int>(std::lround(twips / kTwipsPerInch * dpi));
}

void SetScreenDpi(std::optional<double> x, std::optional<double> y) {
  ScreenDpi().x = x.value_or(kDefaultScreenDpi);
  ScreenDpi().y = y.value_or(kDefaultScreenDpi);
}

double ScreenDpiX() { return ScreenDpi().x; }
double ScreenDpiY() { return ScreenDpi().y; }

double TwipsPerPixelX() { return Usable(ScreenDpi().x) ? kTwipsPerInch / ScreenDpi().x : kTwipsPerPixel; }
double TwipsPerPixelY() { return Usable(ScreenDpi().y) ? kTwipsPerInch / ScreenDpi().y : kTwipsPerPixel; }

}  // namespace veltrane
