#include <QDir>
#include <QFile>

#include "common/pg_backend.h"
#include "schema/server_migration.h"
#include "schema_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// A SQLite data folder with rows in every kind of table, and a server file
// naming an empty database of the test server.
class ServerMigration : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    serverFile = tmp.File("server.ini");
    if (!WriteFreshServerFile(serverFile)) GTEST_SKIP() << "moves data onto the test server";
    folder = MakeSqliteFolder("data");
  }

  QString MakeSqliteFolder(const QString& name) {
    const QString f = tmp.File(name);  // no server file: SQLite files
    CreateDataFolder(f);
    Database db = Database::Open(MainIn(f));
    Transaction unit(db);
    db.Execute("DELETE FROM LShipMethod");
    for (const char* m : {"TRUCK", "AIR", "über nacht"})
      db.Execute("INSERT INTO LShipMethod (ShipMthd) VALUES (?)", {QString::fromUtf8(m)});
    for (int i = 1; i <= 3; ++i) {
      db.Execute("INSERT INTO Header (ItemType, ItemNumber, Status, Supplier, MiscCost) VALUES (?, ?, ?, ?, ?)",
                 {"PURCHASE ORDER", QString("PO%1").arg(i, 7, 10, QChar('0')), "OPEN", QString::fromUtf8("MÜLLER GMBH"),
                  i == 2 ? QVariant() : QVariant("1.50")});
      const qint64 id = db.LastInsertId();
      db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, Qty, RQty) VALUES (?, 1, '2', '1')", {id});
    }
    db.Execute("DELETE FROM Header WHERE ItemNumber = 'PO0000002'");  // a gap in the keys
    db.Execute("UPDATE Counters SET POCounter = '0000004'");
    unit.Commit();
    return f;
  }

  // Every row of every table as text, sorted within its table.
  static QStringList Rows(const QString& path) {
    Database db = Database::OpenSeparate(path);
    QStringList out;
    for (const QString& table : db.TableNames()) {
      const QStringList columns = db.ColumnNames(table);
      QStringList rows;
      Recordset rs = db.Query("SELECT " + columns.join(", ") + " FROM " + table);
      while (rs.Next()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) cells << (rs.IsNull(rs.FieldName(i)) ? "<null>" : rs.Field(i));
        rows << cells.join("|");
      }
      rows.sort();
      out << "[" + table + "]" << rows;
    }
    return out;
  }

  QString serverFile, folder;
};

}  // namespace

TEST_F(ServerMigration, EveryRowMovesAndTheFolderThenUsesTheServer) {
  const QStringList before = Rows(MainIn(folder)) + Rows(SettingsIn(folder));
  const MigrationResult result = MigrateFolderToServer(folder, serverFile);
  EXPECT_TRUE(result.skippedTables.isEmpty()) << result.skippedTables.join(", ").toStdString();
  EXPECT_GT(result.rows, 20);

  ASSERT_TRUE(Database::IsServerBacked(MainIn(folder)));
  EXPECT_EQ(Rows(MainIn(folder)) + Rows(SettingsIn(folder)), before);

  Database db = Database::Open(MainIn(folder));
  // A keyless list keeps the order its values were added in.
  EXPECT_EQ(Column(db, "SELECT ShipMthd FROM LShipMethod ORDER BY rowid"),
            (QStringList{"TRUCK", "AIR", QString::fromUtf8("über nacht")}));
  // The next key follows the highest one copied, and names still compare
  // without case.
  db.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('REQUISITION', 'RQ0000001')");
  EXPECT_EQ(db.LastInsertId(),
            db.Scalar("SELECT MAX(ID) FROM Header WHERE ItemNumber <> 'RQ0000001'").toLongLong() + 1);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Header WHERE Supplier = ?", {QString::fromUtf8("müller gmbh")}).toInt(), 2);
  // So does the lines' key.
  db.Execute("INSERT INTO Details (ReqHeaderID, LineItem) VALUES (?, 1)", {db.LastInsertId()});
  EXPECT_EQ(
      db.LastInsertId(),
      db.Scalar("SELECT MAX(DetailID) FROM Details WHERE ReqHeaderID <> (SELECT MAX(ID) FROM Header)").toLongLong() +
          1);
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Markers(settings), AllStepNames());

  // The folder is the server's now; moving it again is refused.
  EXPECT_THROW(MigrateFolderToServer(folder, serverFile), std::exception);
}

TEST_F(ServerMigration, AServerThatHoldsDataIsRefusedAndKeptAsItWas) {
  MigrateFolderToServer(folder, serverFile);
  const QStringList first = Rows(MainIn(folder));
  const QString other = MakeSqliteFolder("other");
  Database::Open(MainIn(other)).Execute("DELETE FROM Details");
  EXPECT_THROW(MigrateFolderToServer(other, serverFile), DbError);
  EXPECT_EQ(Rows(MainIn(folder)), first);
  EXPECT_FALSE(Database::IsServerBacked(MainIn(other)));
}

// The copy is one unit: a failure anywhere (the layout, the first rows, the
// settings, the last rows) leaves the server without data and the folder on
// its files.
TEST_F(ServerMigration, AFailedCopyLeavesNothingOnTheServer) {
  const QStringList before = Rows(MainIn(folder));
  const QString probe = tmp.File("probe");
  QDir().mkpath(probe);
  QFile::copy(serverFile, QDir(probe).filePath(kServerFile));
  for (int n : {1, 5, 60, 200, 290}) {
    SCOPED_TRACE(n);
    faults::FailAt(n, faults::Kind::Statement);
    EXPECT_THROW(MigrateFolderToServer(folder, serverFile), DbError);
    EXPECT_TRUE(faults::Fired());
    faults::Clear();
    EXPECT_FALSE(Database::IsServerBacked(MainIn(folder)));
    EXPECT_FALSE(Database::Exists(MainIn(probe)));
    EXPECT_FALSE(Database::Exists(SettingsIn(probe)));
    EXPECT_EQ(Rows(MainIn(folder)), before);
  }
  MigrateFolderToServer(folder, serverFile);
  EXPECT_TRUE(Database::IsServerBacked(MainIn(folder)));
}
