/*
 * Checks how often the retry helpers run a failing operation, what they report after the last try
 * and what they leave in State(). The operations are lambdas that count their own runs and fail
 * through Fail() or an injected database fault. RetryLimit goes in through State(), while
 * RetryAttempt and LastDbError come back through it. A test that expects a message box announces
 * it to ui before the call, then checks the box or the activity log in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "platform/host_library.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {
class RetryTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    State().HostLogPath = tmp.Path();
    State().UserName = "Dana Reyes";
  }
  // A log file that was never created reads as empty text, so Log().isEmpty() also covers the case
  // where nothing was written.
  QString Log() const {
    QFile f(tmp.File(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  test::TempFolder tmp;
};

// Source, number and text reappear joined by colons in LastDbError and in the message box.
[[noreturn]] void Fail() { throw DbError("DAO.Database", 3024, "Could not find file 'X'."); }
}  // namespace

// The limit counts all runs, the first included: 3 means three runs and then a single box.
TEST_F(RetryTest, AfterTheLastTryLogsAndShowsTheCriticalMessage) {
  State().RetryLimit = 3;
  int tries = 0;
  ui->ExpectOk();
  EXPECT_FALSE(RetryRead("RM182", "Retrieval Error", [&] {
    ++tries;
    Fail();
  }));
  EXPECT_EQ(tries, 3);
  // ASSERT, because the next line reads the first entry.
  ASSERT_EQ(ui->Asked().size(), 1u);
  const auto& box = ui->Asked()[0];
  EXPECT_EQ(box.text, "Could not retrieve data from database.\r\n(DAO.Database: 3024: Could not find file 'X'.)");
  EXPECT_EQ(box.title, "RM182 : Retrieval Error");
  EXPECT_EQ(box.icon, MsgIcon::Critical);
  EXPECT_EQ(State().LastDbError, "DAO.Database: 3024: Could not find file 'X'.");
  EXPECT_TRUE(Log().contains("\tDana Reyes\tERROR: RM182 : Retrieval Error (Veltrane)\n")) << Log().toStdString();
}

TEST_F(RetryTest, WritesUseTheUpdateSentence) {
  State().RetryLimit = 1;
  // Only the start of the text is given, so this test fixes the update sentence and leaves the
  // error details open.
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(", "RM188 : Update Failed");
  EXPECT_FALSE(RetryWrite("RM188", "Update Failed", [] { Fail(); }));
}

TEST_F(RetryTest, ARetryThatSucceedsShowsNothing) {
  State().RetryLimit = 50;
  int tries = 0;
  EXPECT_TRUE(RetryWrite("RM100", "Update Failed", [&] {
    if (++tries < 3) Fail();
    // RetryAttempt holds the failures so far, so it is 2 during the third run.
    EXPECT_EQ(State().RetryAttempt, 2);
  }));
  EXPECT_EQ(tries, 3);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(RetryTest, WithoutARetryLimitTheOperationStillRunsOnce) {
  State().RetryLimit = 0;  // a process that only served a sibling's call
  int tries = 0;
  ui->ExpectOk();
  EXPECT_FALSE(RetryRead("RM101", "Retrieval Error", [&] {
    ++tries;
    Fail();
  }));
  EXPECT_EQ(tries, 1);
}

// The outer operation fails on run 1, runs the inner one to its end on run 2 and fails again, then
// succeeds on run 3. The inner failure shows the only box.
TEST_F(RetryTest, ANestedOperationKeepsItsOwnCount) {
  State().RetryLimit = 3;
  int outerTries = 0, innerTries = 0;
  // The inner operation fails on every try: it reports once and must neither
  // reset nor use up the outer operation's tries.
  ui->ExpectMsgBox(MsgResult::OK, {}, "RM102 : Retrieval Error");
  const bool ok = RetryWrite("RM103", "Update Failed", [&] {
    ++outerTries;
    if (outerTries == 2) {
      EXPECT_EQ(State().RetryAttempt, 1);
      RetryRead("RM102", "Retrieval Error", [&] {
        ++innerTries;
        Fail();
      });
      EXPECT_EQ(State().RetryAttempt, 1);  // the outer count is back
      Fail();
    }
    if (outerTries < 3) Fail();
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(outerTries, 3);
  EXPECT_EQ(innerTries, 3);
  EXPECT_EQ(State().RetryAttempt, 0);
}

// Opening the database and starting the transaction inside the lambda gives each try its own unit
// of work. The final count of 1 shows that the failed try left no row behind.
TEST_F(RetryTest, InjectedDatabaseFaultIsRetriedOnAFreshConnection) {
  State().RetryLimit = 5;
  const QString path = tmp.File("m.db");
  Database::Open(path, true).Execute("CREATE TABLE T (V TEXT)");
  faults::FailAt(2, faults::Kind::Statement);
  int tries = 0;
  EXPECT_TRUE(RetryWrite("RM104", "Update Failed", [&] {
    ++tries;
    Database db = Database::Open(path);
    Transaction unit(db);
    db.Execute("INSERT INTO T VALUES ('a')");
    unit.Commit();
  }));
  // Cleared before the count below, so no fault setting can reach that query.
  faults::Clear();
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(Database::Open(path).Scalar("SELECT COUNT(*) FROM T").toInt(), 1);
}

// TryOnce does not use the retry limit: with 50 allowed it still runs once. It returns false
// without a box, but leaves the cause in LastDbError.
TEST_F(RetryTest, YesNoLookupsRetryAndReportNothing) {
  State().RetryLimit = 50;
  int tries = 0;
  EXPECT_FALSE(TryOnce([&] {
    ++tries;
    Fail();
  }));
  EXPECT_EQ(tries, 1);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_TRUE(State().LastDbError.contains("3024"));
}

TEST_F(RetryTest, AQuietRetryTriesItsCountAndReportsNothing) {
  State().RetryLimit = 2;  // the quiet count is the caller's, not the retry limit
  struct Case {
    int failuresBeforeSuccess;
    bool succeeds;
    int tries;
  };
  // Four failures leave the fifth and last try to succeed; fifty cannot be outlasted, so the
  // helper gives up after five.
  for (const Case c : {Case{0, true, 1}, Case{4, true, 5}, Case{50, false, 5}}) {
    int tries = 0;
    // A value the helper would not arrive at by counting to five, so the check below can tell
    // restored from left over.
    State().RetryAttempt = 7;
    EXPECT_EQ(RetryQuietly(5,
                           [&] {
                             if (tries++ < c.failuresBeforeSuccess) Fail();
                           }),
              c.succeeds);
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(State().RetryAttempt, 7) << "the caller's count is restored";
  }
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(RetryTest, AFailureReportedByHandReadsAsTheRetryHelpersReport) {
  // ReportFailure takes the bracketed detail from LastDbError, so the cause has to be set before
  // the call.
  State().LastDbError = "hrpnt.htm: 5: cannot open";
  ui->ExpectOk();
  ReportFailure("RM410", "Printer Error", "Error in sending data to printer.");
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].text, "Error in sending data to printer.\r\n(hrpnt.htm: 5: cannot open)");
  EXPECT_EQ(ui->Asked()[0].title, "RM410 : Printer Error");
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(Log().contains("\tDana Reyes\tERROR: RM410 : Printer Error (Veltrane)\n")) << Log().toStdString();
}
