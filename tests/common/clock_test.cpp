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
  // Unpinned, the clock is the system's again (either side of a midnight).
  const QDate before = QDate::currentDate();
  const QDate today = Today();
  const QDate after = QDate::currentDate();
  EXPECT_TRUE(today == before || today == after) << today.toString(Qt::ISODate).toStdString();
}
