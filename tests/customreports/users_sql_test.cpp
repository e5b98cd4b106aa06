// Users' report SQL reads and never writes, on both back ends; on the server
// it reads a snapshot that lives in the cache folder while its rows are shown.

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/database.h"
#include "customreports/server_snapshot.h"
#include "customreports/users_sql.h"
#include "reports/reports_fixture.h"
#include "support/server_test.h"

namespace veltrane::test {
namespace {

class UsersSql : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    AddFifteenItems();
  }
  // Writes ID, number and status of each header row into one text, in ID order. Comparing it
  // before and after shows a row deleted, added or given another status.
  QString HeaderState() {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query("SELECT ID, ItemNumber, Status FROM Header ORDER BY ID");
    QString out;
    while (rs.Next()) out += rs.Field(0) + ' ' + rs.Field(1) + ' ' + rs.Field(2) + '\n';
    return out;
  }
};

TEST_F(UsersSql, ReadsRowsAsTexts) {
  const UsersSqlResult r = RunUsersSql(
      MainDb(), "SELECT ItemNumber AS [NUMBER], Supplier FROM Header WHERE Status = 'CLOSED' ORDER BY ItemNumber;");
  EXPECT_EQ(r.grid.columns, QStringList({"NUMBER", "Supplier"}));
  ASSERT_EQ(r.grid.rows.size(), 5u);
  EXPECT_EQ(r.grid.rows[0], QStringList({"PO0000002", "O`NEIL PARTS"}));
  EXPECT_EQ(r.grid.rows[4], QStringList({"PO0000008", "Zenith Valves"}));
  EXPECT_EQ(r.snapshot != nullptr, OnServer());
}

TEST_F(UsersSql, EveryWriteAndSecondStatementIsRefusedAndHeaderStaysAsItWas) {
  const QString before = HeaderState();
  const QStringList refused = {
      "DELETE FROM HEADER",
      "UPDATE HEADER SET STATUS='X'",
      "SELECT 1; DELETE FROM HEADER",
      "SELECT 1 ; DROP TABLE HEADER",
      "SELECT * FROM HEADER WHERE ITEMNUMBER = '1'; DROP TABLE HEADER",
      "ATTACH 'x' AS y",
      "PRAGMA writable_schema=1",
      "INSERT INTO HEADER (ITEMNUMBER) VALUES ('X')",
      "CREATE TEMP TABLE T AS SELECT * FROM HEADER",
      "DROP TABLE HEADER",
      "SELECT * FROM HEADER WHERE ID = 1; DROP TABLE HEADER",
  };
  for (const QString& sql : refused) {
    // Either exception will do here: the statement may be turned down before it runs or by the
    // database itself. The header is compared after every one, so a statement that failed but had
    // already written something is caught as well.
    bool threw = false;
    try {
      RunUsersSql(MainDb(), sql);
    } catch (const UsersSqlRefused&) { threw = true; } catch (const DbError&) {
      threw = true;
    }
    EXPECT_TRUE(threw) << sql.toStdString();
    EXPECT_EQ(HeaderState(), before) << sql.toStdString();
  }
}

TEST_F(UsersSql, OnlyTheFirstSemicolonOutsideLiteralsEndsTheStatement) {
  EXPECT_EQ(SingleStatement("SELECT 1;  \n"), "SELECT 1");
  // Neither semicolon ends anything: one stands in a quoted text, the other in a bracketed name.
  EXPECT_EQ(SingleStatement("SELECT ';' AS [a;b] FROM X"), "SELECT ';' AS [a;b] FROM X");
  // The doubled quote keeps the literal open, so the semicolon after it is still text.
  EXPECT_EQ(SingleStatement("SELECT 'it''s; fine'"), "SELECT 'it''s; fine'");
  EXPECT_THROW(SingleStatement("SELECT 'a'; SELECT 2"), UsersSqlRefused);
  // The comment ends at the line break, so SELECT 2 is a second statement; in the next case the
  // comment runs to the end and nothing is left behind it.
  EXPECT_THROW(SingleStatement("SELECT \"a;\" ; -- \n SELECT 2"), UsersSqlRefused);
  EXPECT_EQ(SingleStatement("SELECT \"a;\" ; -- nothing after the comment"), "SELECT \"a;\"");
}

// A quote inside a comment opens no literal: the ";" after it still ends the
// statement, and a second statement behind it is refused, never silently
// dropped. Comments themselves are welcome.
TEST_F(UsersSql, CommentsHideNoSecondStatement) {
  const QString before = HeaderState();
  struct Case {
    const char* sql;
    int rows;  // -1: refused
  };
  const Case cases[] = {
      {"SELECT ItemNumber FROM Header -- the buyer's list\n; DELETE FROM Header", -1},
      {"SELECT 1 /* ' */; DELETE FROM HEADER; /* ' */", -1},
      {"SELECT 1 -- \"\n; DELETE FROM HEADER", -1},
      {"SELECT 1 /* \" */ ; SELECT 2", -1},
      {"SELECT ItemNumber FROM Header -- the buyer's list\nWHERE Status = 'CLOSED';", 5},
      {"/* it's */ SELECT ItemNumber FROM Header WHERE Status = 'CLOSED' -- and they're closed\n; -- done", 5},
      {"SELECT ItemNumber FROM Header /* not closed ; DELETE FROM Header", 15},
      {"SELECT '--' AS A, '/*' AS B FROM Header WHERE Status = 'CLOSED'", 5},
  };
  for (const Case& c : cases) {
    // Unlike in the list of writes above, a DbError is a failure here: a case marked -1 must be
    // turned down by the check itself, not by the database.
    int rows = -1;
    try {
      rows = int(RunUsersSql(MainDb(), c.sql).grid.rows.size());
    } catch (const UsersSqlRefused&) { rows = -1; } catch (const DbError& e) {
      ADD_FAILURE() << c.sql << ": " << e.Text().toStdString();
    }
    EXPECT_EQ(rows, c.rows) << c.sql;
    EXPECT_EQ(HeaderState(), before) << c.sql;
  }
}

// The read-only connection takes what SQLite itself left after the
// statement: nothing but blanks and comments may remain.
TEST_F(UsersSql, TheReadOnlyConnectionRefusesAnythingAfterItsStatement) {
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath("plain.sqlite");
  Database::Open(file, true).ExecuteScript("CREATE TABLE t (x); INSERT INTO t VALUES (1)");
  Database::CloseConnections();
  Database db = Database::OpenReadOnly(file);
  // What follows the statement need not be a write, or even SQL: a repeated SELECT and a stray
  // word are refused alike, and by Query itself, before a row is read.
  for (const char* sql : {"SELECT x FROM t; DELETE FROM t", "SELECT x FROM t -- it's\n; SELECT 2",
                          "SELECT x FROM t; SELECT x FROM t", "SELECT x FROM t; nonsense"}) {
    EXPECT_THROW(db.Query(sql), DbError) << sql;
  }
  for (const char* sql : {"SELECT x FROM t;", "SELECT x FROM t; -- done\n /* and more */ ;"}) {
    Recordset rs = db.Query(sql);
    EXPECT_TRUE(rs.Next()) << sql;
  }
  EXPECT_EQ(db.Scalar("SELECT count(*) FROM t").toInt(), 1);
}

// Reports call the functions reading needs; the library's other functions
// (a tokenizer that writes a pointer into the process, blobs of any size,
// the library's own settings) are refused with the other refusals.
TEST_F(UsersSql, OnlyTheFunctionsReportsReadWithMayBeCalled) {
  for (const char* sql :
       {"SELECT fts3_tokenizer('simple')", "SELECT fts3_tokenizer('simple', fts3_tokenizer('porter'))",
        "SELECT randomblob(8) FROM Header", "SELECT zeroblob(1000000000)",
        "SELECT sqlite_compileoption_used('ENABLE_FTS3_TOKENIZER')"}) {
    // Only UsersSqlRefused passes, so an error that the database raised for such a call would not
    // be enough.
    EXPECT_THROW(RunUsersSql(MainDb(), sql), UsersSqlRefused) << sql;
  }
  // Access functions and operators are understood: January 1 and January 31 are 30 days apart, and
  // Trim(' x ') & Mid('abc', 2, 1) joins x and b to xb.
  const UsersSqlResult access = RunUsersSql(
      MainDb(),
      "SELECT UCase(Supplier) AS S, Nz(Notes1, 'none') AS N, Format(1234.5, '#,##0.00') AS F, "
      "IIf(ID > 3, 'late', 'early') AS I, Left(ItemNumber, 2) AS L, DateDiff('d', #01/01/2024#, #01/31/2024#) AS D, "
      "Trim(' x ') & Mid('abc', 2, 1) AS T FROM Header WHERE ItemNumber = 'PO0000002'");
  ASSERT_EQ(access.grid.rows.size(), 1u);
  EXPECT_EQ(access.grid.rows[0], QStringList({"O`NEIL PARTS", "none", "1,234.50", "early", "PO", "30", "xb"}));
  const UsersSqlResult core = RunUsersSql(
      MainDb(),
      "SELECT count(*), sum(ID), max(ItemNumber), min(ID), round(avg(ID), 1), total(ID), abs(-1), "
      "length(min(Supplier)), lower('A'), upper('a'), substr('abc', 2), coalesce(NULL, 1), ifnull(NULL, 2), "
      "replace('a', 'a', 'b'), instr('ab', 'b'), strftime('%Y', '2024-03-01'), date('2024-03-01', '+1 day') "
      "FROM Header");
  ASSERT_EQ(core.grid.rows.size(), 1u);
  // The IDs run from 1 to 15, so the sum is 120, and RQ sorts after PO in the maximum.
  EXPECT_EQ(core.grid.rows[0].mid(0, 3), QStringList({"15", "120", "RQ0000005"}));
  // Columns 0 to 2 and 15 to 16 are compared; the ones between need only run without being
  // refused.
  EXPECT_EQ(core.grid.rows[0].mid(15), QStringList({"2024", "2024-03-02"}));
}

TEST_F(UsersSql, ServerSnapshotLivesInTheCacheFolderUntilTheRowsAreLetGo) {
  if (!OnServer()) GTEST_SKIP() << "a data folder of files is read in place";
  QString path;
  {
    const UsersSqlResult r = RunUsersSql(MainDb(), "SELECT h.ItemNumber FROM qryLink h ORDER BY h.ID");
    ASSERT_TRUE(r.snapshot);
    path = r.snapshot->Path();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(path.startsWith(SnapshotFolder()));
    EXPECT_FALSE(path.startsWith(DataFolder()));
    EXPECT_EQ(r.grid.rows.size(), 15u);
    // The view's tables came along; the others stay empty.
    Database copy = Database::OpenReadOnly(path);
    // qryLink draws on Header and Assoc, so both are filled; Reports exists in the copy but has no
    // rows.
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Header").toInt(), 15);
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Assoc").toInt(), 4);
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Reports").toInt(), 0);
  }
  // Leaving the block destroyed the result and with it the hold on the snapshot, and the file went
  // too.
  EXPECT_FALSE(QFileInfo::exists(path));
}

// Once its rows are let go a server run leaves nothing in the cache folder,
// and while they are shown only the user can read the copy.
TEST_F(UsersSql, AServerRunLeavesNothingBehindAndKeepsItsCopyPrivate) {
  if (!OnServer()) GTEST_SKIP() << "a data folder of files is read in place";
  QString path;
  {
    const UsersSqlResult r = RunUsersSql(MainDb(), "SELECT ItemNumber FROM Header");
    ASSERT_TRUE(r.snapshot);
    path = r.snapshot->Path();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    // Without the execute right on the folder, group and others cannot reach a file in it,
    // whatever the file's own rights are.
    EXPECT_EQ(QFileInfo(SnapshotFolder()).permissions() & (QFileDevice::ExeGroup | QFileDevice::ExeOther), 0);
  }
  // The empty ending is the copy itself; the others are the files SQLite may keep beside a
  // database.
  for (const char* side : {"", "-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(QFileInfo::exists(path + side)) << path.toStdString() << side;
  }
}

}  // namespace
}  // namespace veltrane::test
