#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

// A server that stops answering in the middle of a session (its process
// hangs) holds the statement for what is left of the operation's wait
// budget and one budget more for its own work; then the connection is given
// up and the next try opens a new one.
TEST_F(ServerDatabaseTest, AStatementTheServerNeverAnswersIsGivenUpAndTheNextTryConnectsAgain) {
  State().RetryLimit = 3;
  dbwait::SetOperationWaitForTests(300);
  const qint64 hung = Database::Open(main).Scalar("SELECT pg_backend_pid()").toLongLong();
  ASSERT_EQ(::kill(pid_t(hung), SIGSTOP), 0);
  // Whatever happens, the server process goes on again (on a program that
  // waits for ever, after a minute).
  std::mutex m;
  std::condition_variable wake;
  bool done = false;
  std::thread resume([&] {
    std::unique_lock<std::mutex> lock(m);
    wake.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
    ::kill(pid_t(hung), SIGCONT);
  });
  int tries = 0;
  QElapsedTimer clock;
  clock.start();
  const bool read = RetryRead("RM180", "Retrieval Error", [&] {
    ++tries;
    Database::Open(main).Scalar("SELECT COUNT(*) FROM Header");
  });
  const qint64 elapsed = clock.elapsed();
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  wake.notify_all();
  resume.join();
  EXPECT_TRUE(read);
  EXPECT_EQ(tries, 2);
  EXPECT_GE(elapsed, dbwait::kOperationWaitMs);
  EXPECT_LT(elapsed, dbwait::kOperationWaitMs + 5000);
  EXPECT_TRUE(State().LastDbError.contains("stopped answering")) << State().LastDbError.toStdString();
  EXPECT_TRUE(ui->Asked().empty());
}

// Another workstation's unit holds the database: one operation waits the
// budget once, not once per try, then reports.
TEST_F(ServerDatabaseTest, TheWaitForAnotherWorkstationsUnitIsSpentOncePerOperation) {
  dbwait::SetOperationWaitForTests(300);
  State().RetryLimit = 20;
  Database holder = Database::OpenSeparate(main);
  Transaction held(holder);
  holder.Scalar("SELECT 1");  // a unit's opening goes out with its first statement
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

namespace {
// The exchanges with the server `work` takes, on a connection already open.
qint64 ExchangesOf(const std::function<void()>& work) {
  const qint64 before = roundtrips::Count();
  work();
  return roundtrips::Count() - before;
}

qint64 AddHeader(Database& db, const QString& number) {
  db.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', ?)", {number});
  return db.LastInsertId();
}

std::vector<QVariantList> ThreeLines(qint64 headerId) {
  return {{headerId, 1, "5"}, {headerId, 2, "6"}, {headerId, 3, "7"}};
}
const char* const kAddLine = "INSERT INTO Details (ReqHeaderID, LineItem, Qty) VALUES (?, ?, ?)";
}  // namespace

// What a unit's caller does not wait for (its opening, its savepoints, the
// lines of a save, statements whose count nobody reads) goes out with the
// next statement that is waited for, or with the commit.
TEST_F(ServerDatabaseTest, AUnitsStatementsGoOutTogetherWithTheNextOneWaitedFor) {
  Database db = Database::Open(main);
  db.Scalar("SELECT 1");  // the connection made and kept
  struct Case {
    const char* what;
    std::function<void()> work;
    qint64 exchanges;
  };
  int n = 0;
  const std::vector<Case> cases{
      {"a unit that ran nothing", [&] { Transaction(db).Commit(); }, 0},
      {"a unit given up before its first statement", [&] { Transaction unit(db); }, 0},
      {"a header and three lines",
       [&] {
         Transaction unit(db);
         db.ExecuteMany(kAddLine, ThreeLines(AddHeader(db, QString("RQ900000%1").arg(++n))));
         unit.Commit();
       },
       2},
      {"the counter advanced in a nested unit, then a header and three lines",
       [&] {
         Transaction unit(db);
         {
           Transaction counter(db);
           db.Execute("UPDATE Counters SET ReqCounter = ?", {QString::number(100 + n)});
           counter.Commit();
         }
         db.ExecuteMany(kAddLine, ThreeLines(AddHeader(db, QString("RQ900000%1").arg(++n))));
         unit.Commit();
       },
       3},
      {"a read, then changes nobody counts",
       [&] {
         Transaction unit(db);
         db.Scalar("SELECT COUNT(*) FROM Header");
         db.Send("UPDATE Header SET Notes1 = 'a'");
         db.Send("UPDATE Header SET Notes2 = 'b'");
         unit.Commit();
       },
       2},
  };
  for (const Case& c : cases) EXPECT_EQ(ExchangesOf(c.work), c.exchanges) << c.what;
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Details").toInt(), 6);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Header WHERE Notes1 = 'a' AND Notes2 = 'b'").toInt(), 2);
}

// A line the server refuses fails the save at its commit, and nothing of
// the save stays: neither the header nor the lines before it. A nested unit
// given up before the server saw it leaves the outer unit's work alone.
TEST_F(ServerDatabaseTest, ALineRefusedAtTheCommitTakesTheWholeSaveBack) {
  Database db = Database::Open(main);
  EXPECT_THROW(
      {
        Transaction unit(db);
        const qint64 id = AddHeader(db, "RQ9000001");
        // One key twice.
        db.ExecuteMany("INSERT INTO Details (DetailID, ReqHeaderID, LineItem) VALUES (?, ?, ?)",
                       {{1, id, 1}, {1, id, 2}});
        unit.Commit();
      },
      DbError);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Header").toInt(), 0);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Details").toInt(), 0);
  {
    Transaction unit(db);
    AddHeader(db, "RQ9000002");
    {
      Transaction nested(db);
      db.Send("DELETE FROM Header");
    }
    unit.Commit();
  }
  EXPECT_EQ(db.Scalar("SELECT ItemNumber FROM Header").toString(), "RQ9000002");
}

// A read that fails part way gives the rows before the failure, then the
// failure, also when another statement ran in between; the connection
// serves the next statement.
TEST_F(ServerDatabaseTest, AReadFailingPartWayFailsWhereItFailed) {
  Database db = Database::Open(main);
  std::vector<QVariantList> rows;
  for (int i = 1; i <= 3000; ++i) rows.push_back({i, i});
  db.ExecuteMany("INSERT INTO Details (ReqHeaderID, LineItem) VALUES (?, ?)", rows);
  const QString failing =
      "SELECT CASE WHEN LineItem = 2500 THEN CAST('x' || LineItem AS INTEGER) ELSE LineItem END FROM Details";
  for (const bool interrupted : {false, true}) {
    Recordset rs = db.Query(failing);
    int read = 0;
    try {
      while (rs.Next()) {
        if (++read == 5 && interrupted) EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Header").toInt(), 0);
      }
      ADD_FAILURE() << "the read ended without its failure";
    } catch (const DbError& e) { EXPECT_EQ(e.state, "22P02") << e.Text().toStdString(); }
    EXPECT_GE(read, 5);
    EXPECT_LT(read, 3000);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Details").toInt(), 3000) << "after interrupted=" << interrupted;
  }
}

namespace {
// A data folder on either back end.
class LongReadTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    State().HostLogPath = tmp.Path();
    const QString folder = tmp.File("data");
    test::UseServerIfAsked(folder);
    CreateDataFolder(folder);
    main = QDir(folder).filePath(kMainDb);
  }
  test::TempFolder tmp;
  QString main;
};
}  // namespace

// Many rows read one by one give every row in order, also when the reader
// runs other statements on the same database between rows or leaves the
// read before its end.
TEST_F(LongReadTest, ManyRowsReadWhileOtherStatementsRunComeWholeAndInOrder) {
  Database db = Database::Open(main);
  const int kRows = 5000;
  {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= kRows; ++i) rows.push_back({i, i % 7, QString("LINE %1").arg(i), i % 3 ? QVariant() : "X"});
    Transaction unit(db);
    db.ExecuteMany("INSERT INTO Details (ReqHeaderID, LineItem, Desc1, VM) VALUES (?, ?, ?, ?)", rows);
    unit.Commit();
  }
  for (const int interruptAt : {0, 1, 2, 1000, kRows}) {
    Recordset rs = db.Query("SELECT ReqHeaderID, LineItem, Desc1, VM FROM Details ORDER BY ReqHeaderID");
    EXPECT_EQ(rs.FieldNames(), (QStringList{"ReqHeaderID", "LineItem", "Desc1", "VM"}));
    int read = 0;
    while (rs.Next()) {
      ++read;
      if (read == interruptAt) {
        db.Execute("UPDATE Counters SET ReqCounter = ?", {QString::number(read)});
        EXPECT_EQ(db.Scalar("SELECT ReqCounter FROM Counters").toString(), QString::number(read));
      }
      ASSERT_EQ(rs.Value("ReqHeaderID").toLongLong(), read);
      ASSERT_EQ(rs.Value("LineItem").toLongLong(), read % 7);
      ASSERT_EQ(rs.Field("Desc1"), QString("LINE %1").arg(read));
      ASSERT_EQ(rs.IsNull("VM"), read % 3 != 0) << read;
    }
    EXPECT_EQ(read, kRows) << "interrupted at " << interruptAt;
  }
  {
    Recordset left = db.Query("SELECT Desc1 FROM Details ORDER BY ReqHeaderID");
    ASSERT_TRUE(left.Next());
  }
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Details").toInt(), kRows);
}
