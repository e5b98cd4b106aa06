#pragma once
// Sizes in the window layouts are given in twips (1440 to the inch). Two
// conversions exist, and this is the only place that does either:
//  - TwipsToPx / PxToTwips: the fixed 15 twips per pixel that control sizes
//    (grid column widths, row heights, window layouts) are written against;
//  - TwipsToPixels: twips at the screen's real logical DPI, for the few places
//    that size against the screen (and the large-font rule via TwipsPerPixelX).
// The DPI defaults to 96 and can be pinned by tests; the program sets it from
// the primary screen at start-up (InitScreenDpiFromScreen in common/ui).

#include <optional>

namespace veltrane {

constexpr int kTwipsPerPixel = 15;
constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultScreenDpi = 96.0;

// twips / 15, rounded to the nearest pixel.
int TwipsToPx(double twips);
int PxToTwips(int px);

// twips / 1440 * logical DPI of the screen (horizontal or vertical), rounded;
// 0 when the DPI or the size is unusable.
int TwipsToPixels(double twips, bool vertical);

// Sets the logical DPI (nullopt returns that axis to the default of 96).
void SetScreenDpi(std::optional<double> x, std::optional<double> y);
double ScreenDpiX();
double ScreenDpiY();

// 1440 / DPI: 15 on a normal screen, 12 with large fonts (120 DPI).
double TwipsPerPixelX();
double TwipsPerPixelY();

}  // namespace veltrane
