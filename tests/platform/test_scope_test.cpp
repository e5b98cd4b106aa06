// The test fixture's reset: whatever a test changed is back to the program's
// default once its scope ends, and an unexpected prompt inside it fails.

#include "support/test_scope.h"

#include <gtest/gtest-spi.h>

#include "common/clock.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/twips.h"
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

}  // namespace
