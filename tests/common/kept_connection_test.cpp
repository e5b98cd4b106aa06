#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "common/database.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/text_compare.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {
class KeptConnectionTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    State().HostLogPath = tmp.Path();
    path = tmp.File("t.db");
    Database db = Database::Open(path, true);
    db.ExecuteScript("CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE);");
  }
  static int Count(Database& db) { return db.Scalar("SELECT COUNT(*) FROM Items").toInt(); }
  test::TempFolder tmp;
  QString path;
};
}  // namespace

TEST_F(KeptConnectionTest, EachOperationSeesWhatAnotherUserCommitted) {
  {
    Database mine = Database::Open(path);
    EXPECT_EQ(Count(mine), 0);
  }
  Database other = Database::OpenSeparate(path);
  other.Execute("INSERT INTO Items (Name) VALUES ('A')");
  {
    Database mine = Database::Open(path);
    EXPECT_EQ(Count(mine), 1);
    // The other user's later commit is seen by the next statement too.
    other.Execute("INSERT INTO Items (Name) VALUES ('B')");
    EXPECT_EQ(Count(mine), 2);
  }
}

TEST_F(KeptConnectionTest, AReplacedFileIsOpenedAnew) {
  Database::Open(path).Execute("INSERT INTO Items (Name) VALUES ('old')");
  const QString other = tmp.File("other.db");
  {
    Database db = Database::Open(other, true);
    db.ExecuteScript("CREATE TABLE Items (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE);");
    db.Execute("INSERT INTO Items (Name) VALUES ('new'), ('newer')");
  }
  // The program lets go of its files before it replaces one.
  Database::CloseConnections();
  EXPECT_FALSE(QFile::exists(path + "-wal")) << "closing writes the journal back into the file";
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::rename(other, path));
  Database db = Database::Open(path);
  EXPECT_EQ(Count(db), 2);
  EXPECT_EQ(db.Scalar("SELECT Name FROM Items ORDER BY ID").toString(), "new");
}

TEST_F(KeptConnectionTest, AFileRemovedBehindTheProgramsBackIsNotFound) {
  Database::Open(path).Execute("INSERT INTO Items (Name) VALUES ('A')");
  QFile::remove(path);
  EXPECT_THROW(Database::Open(path), DbError);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(KeptConnectionTest, OneStatementReadTwiceAtOnceGivesBothItsRows) {
  Database db = Database::Open(path);
  db.Execute("INSERT INTO Items (Name) VALUES ('A'), ('B')");
  const QString sql = "SELECT Name FROM Items ORDER BY ID";
  Recordset outer = db.Query(sql);
  QStringList seen;
  while (outer.Next()) {
    Recordset inner = db.Query(sql);
    while (inner.Next()) seen << outer.Field(0) + inner.Field(0);
  }
  EXPECT_EQ(seen, (QStringList{"AA", "AB", "BA", "BB"}));
  // And the cached statement is usable again with other parameters.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Items WHERE Name = ?", {"a"}).toInt(), 1);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Items WHERE Name = ?", {"z"}).toInt(), 0);
}

// With no data folder known, the program's paths are bare file names; none
// may reach the process's working folder.
TEST_F(KeptConnectionTest, ABareFileNameIsRefusedAndNothingIsCreated) {
  const QString before = QDir::currentPath();
  QDir::setCurrent(tmp.Path());
  for (const QString& bare : {QString("TWXMAIN.MDB"), QString("./WXBLM.MDB"), QString()}) {
    EXPECT_THROW(Database::Open(bare, true), DbError) << bare.toStdString();
    EXPECT_THROW(Database::Open(bare), DbError) << bare.toStdString();
  }
  QDir::setCurrent(before);
  EXPECT_TRUE(QDir(tmp.Path()).entryList({"*.MDB", "*.mdb"}, QDir::Files).isEmpty());
}

// A file that another workstation keeps locked delays one operation by the
// wait budget once, not once per try, and the user sees the wait cursor.
TEST_F(KeptConnectionTest, TheWaitForALockedFileIsSpentOncePerOperation) {
  dbwait::SetOperationWaitForTests(200);
  State().RetryLimit = 50;
  Database holder = Database::OpenSeparate(path);
  Transaction lock(holder);
  holder.Execute("INSERT INTO Items (Name) VALUES ('held')");

  int tries = 0;
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(SQLite: 5", "RM183 : Update Failed");
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(RetryWrite("RM183", "Update Failed", [&] {
    ++tries;
    Database db = Database::Open(path);
    Transaction unit(db);
    db.Execute("INSERT INTO Items (Name) VALUES ('mine')");
    unit.Commit();
  }));
  // Fifty tries each waiting the whole budget would take ten seconds.
  EXPECT_LT(clock.elapsed(), 3000);
  EXPECT_EQ(tries, 50);
  EXPECT_EQ(ui->WaitCursorShown(), 1);
  EXPECT_FALSE(ui->WaitCursorUp());
  ASSERT_EQ(ui->Asked().size(), 1u);

  // Once the other user lets go, the same write goes through.
  lock.Commit();
  EXPECT_TRUE(RetryWrite("RM183", "Update Failed",
                         [&] { Database::Open(path).Execute("INSERT INTO Items (Name) VALUES ('mine')"); }));
}

// One case-blind comparison for every script: equality, DISTINCT, GROUP BY,
// unique indexes and ordering in the database, and the same in C++.
TEST_F(KeptConnectionTest, LetterCaseIsIgnoredInEveryScript) {
  struct Case {
    const char* stored;
    const char* typed;
  };
  const Case same[] = {{"MÜLLER GMBH", "müller gmbh"},
                       {"café", "CAFÉ"},
                       {"über nacht", "ÜBER NACHT"},
                       {"ΣΟΦΙΑ", "σοφια"},
                       {"МОСКВА", "москва"},
                       {"ÆRØ", "ærø"},
                       {"acme", "ACME"}};
  Database db = Database::Open(path);
  db.ExecuteScript("CREATE UNIQUE INDEX ItemsName ON Items (Name);");
  for (const Case& c : same) {
    const QString stored = QString::fromUtf8(c.stored), typed = QString::fromUtf8(c.typed);
    db.Execute("INSERT INTO Items (Name) VALUES (?)", {stored});
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Items WHERE Name = ?", {typed}).toInt(), 1) << c.typed;
    EXPECT_THROW(db.Execute("INSERT INTO Items (Name) VALUES (?)", {typed}), DbError) << c.typed;
    EXPECT_TRUE(EqualNoCase(stored, typed)) << c.typed;
  }
  // Accents still tell names apart.
  db.Execute("INSERT INTO Items (Name) VALUES ('CAFE')");
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Items WHERE Name = 'cafe'").toInt(), 1);
  EXPECT_FALSE(EqualNoCase("CAFE", QString::fromUtf8("CAFÉ")));

  db.Execute("DROP INDEX ItemsName");
  db.Execute("INSERT INTO Items (Name) VALUES (?)", {QString::fromUtf8("Müller GmbH")});
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM (SELECT DISTINCT Name FROM Items)").toInt(), 8);
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM (SELECT Name FROM Items GROUP BY Name)").toInt(), 8);

  QStringList ordered;
  Recordset rs = db.Query("SELECT Name FROM Items WHERE Name IN ('acme', 'CAFE', ?, ?, ?) ORDER BY Name",
                          {QString::fromUtf8("café"), QString::fromUtf8("ÆRØ"), QString::fromUtf8("über nacht")});
  while (rs.Next()) ordered << rs.Field(0);
  // Æ is a letter of its own, not an accented A: it comes after Z.
  EXPECT_EQ(ordered, (QStringList{"acme", "CAFE", QString::fromUtf8("café"), QString::fromUtf8("über nacht"),
                                  QString::fromUtf8("ÆRØ")}));
  EXPECT_EQ(SortedDistinctNoCase({QString::fromUtf8("FABRIK"), QString::fromUtf8("ÉCOLE"), "CAFE",
                                  QString::fromUtf8("CAFÉ"), QString::fromUtf8("école")}),
            (QStringList{"CAFE", QString::fromUtf8("CAFÉ"), QString::fromUtf8("ÉCOLE"), "FABRIK"}));
}
