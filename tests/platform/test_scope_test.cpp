// The test fixture's reset: whatever a test changed is back to the program's
// default once its scope ends, and an unexpected prompt inside it fails.

#include "support/test_scope.h"

#include <gtest/gtest-spi.h>

#include <cstdlib>

#include "common/clock.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "host/end_program.h"
#include "platform/host_library.h"
#include "platform/host_secrets.h"
#include "support/test_env.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

TEST(TestScope, PutsBackWhatATestChanged) {
  TempFolder folder;
  const QString db = folder.File("a.db");
  const QDateTime pinned(QDate(2001, 2, 3), QTime(4, 5, 6));
  {
    TestScope scope;
    State().UserName = "Dana Reyes";
    State().RetryLimit = 77;
    SetClock(pinned);
    SetScreenDpi(120, 144);
    platform::SetSharedDatabasePassword("secret");
    platform::SetHostLibraryToken("T0K3N");
    faults::FailAt(1);
    EXPECT_EQ(Now(), pinned);
  }
  EXPECT_EQ(State().UserName, QString());
  EXPECT_NE(State().RetryLimit, 77);
  EXPECT_NE(Now(), pinned);
  EXPECT_EQ(ScreenDpiX(), 96.0);
  EXPECT_EQ(ScreenDpiY(), 96.0);
  EXPECT_EQ(platform::SharedDatabasePassword(), QString());
  EXPECT_EQ(platform::HostLibraryToken(), QString());
  // The armed fault is gone: a database opens and takes a statement.
  EXPECT_NO_THROW(Database::Open(db, true).Execute("CREATE TABLE t (a)"));
}

TEST(TestScope, AnUnexpectedPromptFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        TestScope scope;
        MsgBox("Saved.");
      },
      "unexpected message box \"Saved.\"");
}

// Ending the program inside a test would end the test program before the
// test reports, with the status the code chose: a completed restore ends with
// 0, and a failing test was read as passed. Inside a scope the end is a
// failure of the test, and the test goes on to report it; a test that
// expects the end installs a handler of its own. Run in a child process, which
// tells by its exit status whether it was still there after the end.
TEST(TestScopeDeathTest, AnEndOfTheProgramInsideATestFailsItInsteadOfEndingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int kFailedAndWentOn = 42, kWentOnWithoutAFailure = 43;
  EXPECT_EXIT(
      {
        testing::TestPartResultArray failures;
        {
          TestScope scope;
          testing::ScopedFakeTestPartResultReporter intercept(&failures);
          EndProgram(0);
        }
        const bool failed = failures.size() == 1 && failures.GetTestPartResult(0).failed();
        std::_Exit(failed ? kFailedAndWentOn : kWentOnWithoutAFailure);
      },
      testing::ExitedWithCode(kFailedAndWentOn), "");

  // A handler the test installed takes the end, without a failure.
  TestScope scope;
  int ended = 0;
  SetEndProgramHandler([&] { ++ended; });
  EndProgram(1);
  EXPECT_EQ(ended, 1);
}

}  // namespace
