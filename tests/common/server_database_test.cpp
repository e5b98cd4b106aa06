#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "schema/schema.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {
// A data folder on the test server (the server run only).
class ServerDatabaseTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    if (!test::OnServer()) GTEST_SKIP() << "needs the test server";
    State().HostLogPath = tmp.Path();
    folder = tmp.File("data");
    test::UseServerIfAsked(folder);
    CreateDataFolder(folder);
    main = QDir(folder).filePath(kMainDb);
  }
  test::TempFolder tmp;
  QString folder, main;
};
}  // namespace

// A connection the server dropped (a restart, a network cut) fails the try
// it was in; the next try opens a new one.
TEST_F(ServerDatabaseTest, ALostConnectionIsOpenedAgainOnTheNextTry) {
  State().RetryLimit = 3;
  Database::Open(main).Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', 'RQ0000001')");
  {
    Database other = Database::OpenSeparate(main);
    const qint64 mine = Database::Open(main).Scalar("SELECT pg_backend_pid()").toLongLong();
    other.Scalar("SELECT pg_terminate_backend(?)", {mine});
  }
  int tries = 0;
  int count = 0;
  EXPECT_TRUE(RetryRead("RM180", "Retrieval Error", [&] {
    ++tries;
    count = Database::Open(main).Scalar("SELECT COUNT(*) FROM Header").toInt();
  }));
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(ui->Asked().empty());
}

// Another workstation's unit holds the database: one operation waits the
// budget once, not once per try, then reports.
TEST_F(ServerDatabaseTest, TheWaitForAnotherWorkstationsUnitIsSpentOncePerOperation) {
  dbwait::SetOperationWaitForTests(300);
  State().RetryLimit = 20;
  Database holder = Database::OpenSeparate(main);
  Transaction held(holder);
  int tries = 0;
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(PostgreSQL", "RM183 : Update Failed");
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(RetryWrite("RM183", "Update Failed", [&] {
    ++tries;
    Database db = Database::Open(main);
    Transaction unit(db);
    db.Execute("UPDATE Counters SET ReqCounter = '0000002'");
    unit.Commit();
  }));
  // Twenty tries each waiting the whole budget would take six seconds.
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(tries, 20);
  EXPECT_EQ(ui->WaitCursorShown(), 0) << "the server waits by itself; no busy handler runs";
  held.Commit();
  EXPECT_TRUE(RetryWrite("RM183", "Update Failed", [&] {
    Database db = Database::Open(main);
    Transaction unit(db);
    db.Execute("UPDATE Counters SET ReqCounter = '0000002'");
    unit.Commit();
  }));
}

// One writer at a time, as on SQLite: a unit waits for another's end, then
// sees what it committed.
TEST_F(ServerDatabaseTest, UnitsOfTwoWorkstationsFollowEachOther) {
  Database other = Database::OpenSeparate(main);
  {
    Transaction first(other);
    other.Execute("UPDATE Counters SET ReqCounter = '0000007'");
    first.Commit();
  }
  Database db = Database::Open(main);
  Transaction unit(db);
  EXPECT_EQ(db.Scalar("SELECT ReqCounter FROM Counters").toString(), "0000007");
  unit.Commit();
}
