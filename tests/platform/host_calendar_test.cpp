// The host calendar as every calendar button uses it: the date it opens on,
// the picked date read in the system's day order, and the retries before
// the caller's one failure message.

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/process_state.h"
#include "platform/host_calendar.h"
#include "support/test_scope.h"

using namespace veltrane;
using namespace veltrane::test;

TEST(HostCalendar, APickIsReadInTheSystemsDayOrderAndNothingPickedGivesNothing) {
  TestScope scope;
  for (bool monthFirst : {false, true}) {
    SCOPED_TRACE(monthFirst);
    State().MonthFirstDates = monthFirst;
    platform::HostCalendarCall call;
    call.failureCode = failure::RM401;
    scope.ui->ExpectDate(QDate(2027, 2, 3));
    const platform::HostCalendarAnswer picked = platform::UseHostCalendar(call);
    EXPECT_TRUE(picked.shown);
    EXPECT_EQ(picked.picked, QDate(2027, 2, 3));
    scope.ui->ExpectDate(std::nullopt);
    EXPECT_EQ(platform::UseHostCalendar(call).picked, std::nullopt);
    // Shown only, the calendar's answer is no date for the caller.
    call.viewOnly = true;
    scope.ui->ExpectDate(QDate(2027, 2, 3));
    EXPECT_EQ(platform::UseHostCalendar(call).picked, std::nullopt);
  }
}

TEST(HostCalendar, ACalendarThatFailsIsTriedUpToTheRetryLimitThenReportedOnce) {
  TestScope scope;
  State().RetryLimit = 3;
  struct Case {
    const char* name;
    int failures;
    bool shown;
  } cases[] = {{"fails twice, then shows", 2, true}, {"fails every time", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FailHostCalendarForTests(c.failures);
    platform::HostCalendarCall call;
    call.failureCode = failure::RM417;
    if (c.shown) {
      scope.ui->ExpectDate(QDate(2027, 1, 9));
    } else {
      scope.ui->ExpectMsgBox(MsgResult::OK,
                             "Could not invoke calendar. \r\nEnsure you are using the latest version of the Tovu "
                             "DLL.\r\n(tovulib: 0: the calendar could not be created)",
                             "RM417 : DLL Call Failure");
    }
    const platform::HostCalendarAnswer answer = platform::UseHostCalendar(call);
    EXPECT_EQ(answer.shown, c.shown);
    EXPECT_EQ(answer.picked.has_value(), c.shown);
    // Each failure is kept as the retry convention keeps it.
    EXPECT_EQ(State().LastDbError, "tovulib: 0: the calendar could not be created");
  }
  // A caller with a sentence of its own shows that instead.
  platform::FailHostCalendarForTests(3);
  platform::HostCalendarCall call;
  call.failureCode = failure::RM400;
  call.failureText = "Your TOVULIB.DLL file needs to be updated.";
  scope.ui->ExpectMsgBox(MsgResult::OK, "Your TOVULIB.DLL file needs to be updated.", "RM400 : DLL Call Failure");
  EXPECT_FALSE(platform::UseHostCalendar(call).shown);
  EXPECT_EQ(scope.ui->Asked().back().icon, MsgIcon::Critical);
}
