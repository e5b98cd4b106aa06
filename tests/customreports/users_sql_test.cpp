// Users' report SQL reads and never writes, on both back ends; on the server
// it reads a snapshot that lives in the cache folder while its rows are shown.

#include <QDir>
#include <QFileInfo>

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
  EXPECT_EQ(SingleStatement("SELECT ';' AS [a;b] FROM X"), "SELECT ';' AS [a;b] FROM X");
  EXPECT_EQ(SingleStatement("SELECT 'it''s; fine'"), "SELECT 'it''s; fine'");
  EXPECT_THROW(SingleStatement("SELECT 'a'; SELECT 2"), UsersSqlRefused);
  EXPECT_THROW(SingleStatement("SELECT \"a;\" ; --"), UsersSqlRefused);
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
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Header").toInt(), 15);
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Assoc").toInt(), 4);
    EXPECT_EQ(copy.Scalar("SELECT count(*) FROM Reports").toInt(), 0);
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace veltrane::test
