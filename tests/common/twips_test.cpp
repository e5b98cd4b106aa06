/*
 * Pins down two twip-to-pixel conversions: a fixed one of 15 twips to the pixel, and one that
 * follows a settable DPI per axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/twips.h"
#include "support/test_scope.h"

using namespace veltrane;

TEST(Twips, FixedFifteenTwipsPerPixelRounds) {
  const struct {
    double twips;
    int px;
  } cases[] = {
      {0, 0}, {15, 1}, {1440, 96}, {1000, 67}, {1005, 67}, {22, 1}, {23, 2}, {-30, -2},
  };
  // Rounds to nearest: 22 / 15 = 1.47 gives 1, 23 / 15 = 1.53 gives 2.
  for (const auto& c : cases) EXPECT_EQ(TwipsToPx(c.twips), c.px) << c.twips;
  EXPECT_EQ(PxToTwips(67), 1005);
  EXPECT_EQ(TwipsToPx(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Twips, ScreenConversionFollowsTheDpiPerAxis) {
  test::TestScope scope;  // puts the DPI back
  EXPECT_EQ(TwipsToPixels(1440, false), 96);
  EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0);

  SetScreenDpi(120, 144);  // large fonts horizontally, odder vertically
  EXPECT_EQ(TwipsToPixels(1440, false), 120);
  EXPECT_EQ(TwipsToPixels(1440, true), 144);
  EXPECT_EQ(TwipsToPixels(100, false), 8);  // 8.33 rounds down
  EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 12.0);
  // 1440 twips make an inch: 1440 / 120 = 12 across, 1440 / 144 = 10 down.
  EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 10.0);

  SetScreenDpi(0, std::nullopt);  // an unusable DPI gives 0, not a division fault
  EXPECT_EQ(TwipsToPixels(1440, false), 0);
  // An absent DPI counts as 96, not as the 144 set before.
  EXPECT_EQ(TwipsToPixels(1440, true), 96);
  EXPECT_EQ(TwipsToPixels(std::numeric_limits<double>::infinity(), true), 0);
}
