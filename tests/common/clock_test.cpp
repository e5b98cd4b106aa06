#include <gtest/gtest.h>

#include "common/clock.h"

using namespace veltrane;

TEST(Clock, PinnedClockAnswersAndAdvances) {
  const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 58));
  SetClock(t);
  EXPECT_EQ(Now(), t);
  AdvanceClock(3000);
  EXPECT_EQ(Today(), QDate(2024, 3, 1));
  SetClock(std::nullopt);
  EXPECT_GE(Today().year(), 2024);
}
