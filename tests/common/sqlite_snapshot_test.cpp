#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/database.h"
#include "common/file_names.h"
#include "common/sqlite_snapshot.h"
#include "schema/schema.h"
#include "support/db_snapshot.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {
class SqliteSnapshotTest : public test::ScopedTest {
 protected:
  void SetUp() override {
    source = tmp.File(kMainDb);
    target = tmp.File("copy.db");
    CreateMainDatabase(source);
  }
  QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList Leftovers() { return QDir(tmp.Path()).entryList({"*.partial"}, QDir::Files); }
  // A database file of its own, at the main layout, holding one item.
  QString OldTarget() {
    const QString old = tmp.File("old.db");
    CreateMainDatabase(old);
    Database::OpenSeparate(old).Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'OLD1')");
    Database::CloseConnections();
    SnapshotSqliteFile(old, target, MainFileLayout());
    return old;
  }

  test::TempFolder tmp;
  QString source;
  QString target;
};
}  // namespace

// A row committed by a connection that is still open sits in the -wal file
// until a checkpoint; a byte copy of the database file misses it.
TEST_F(SqliteSnapshotTest, ACommittedRowStillInTheWalFileIsInTheCopy) {
  SKIP_ON_SERVER("looks at SQLite files");
  Database writer = Database::OpenSeparate(source);
  Database reader = Database::OpenSeparate(source);
  writer.Execute("INSERT INTO Header (ItemType, ItemNumber, Supplier) VALUES ('PURCHASE ORDER', 'PO1', ?)", {"O'NEIL"});
  ASSERT_GT(QFileInfo(source + "-wal").size(), 0);
  ASSERT_TRUE(QFile::copy(source, tmp.File("bytes.db")));
  EXPECT_EQ(Database::OpenReadOnly(tmp.File("bytes.db")).Scalar("SELECT count(*) FROM Header").toInt(), 0)
      << "the byte copy was expected to miss the row";

  SnapshotSqliteFile(source, target, MainFileLayout());
  Database copy = Database::OpenReadOnly(target);
  EXPECT_EQ(copy.Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO1'").toString(), "O'NEIL");
  EXPECT_FALSE(QFileInfo::exists(target + "-wal"));
  EXPECT_TRUE(copy.ColumnNames("Header").contains("ClosedOn"));  // the column list reads on a read-only copy
  EXPECT_TRUE(Leftovers().isEmpty());
  // Writing goes on while the copy is taken and after it.
  writer.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'PO2')");
  EXPECT_EQ(reader.Scalar("SELECT count(*) FROM Header").toInt(), 2);
}

TEST_F(SqliteSnapshotTest, AFailedCopyLeavesThePreviousTargetWholeAndNoTemporaryFile) {
  SKIP_ON_SERVER("looks at SQLite files");
  OldTarget();
  const QByteArray before = Bytes(target);
  ASSERT_FALSE(before.isEmpty());

  // A source of another layout fails the check after the copy is made.
  const QString other = tmp.File("other.db");
  Database::Open(other, true).ExecuteScript("CREATE TABLE T (A TEXT)");
  Database::CloseConnections();
  EXPECT_THROW(SnapshotSqliteFile(other, target, MainFileLayout()), DbError);
  EXPECT_EQ(Bytes(target), before);
  EXPECT_TRUE(Leftovers().isEmpty());

  // Each fault point of the copy in turn.
  test::FaultLoop(
      [&] {
        try {
          SnapshotSqliteFile(source, target, MainFileLayout());
        } catch (const DbError&) {}
      },
      [&](int) {
        EXPECT_EQ(Bytes(target), before);
        EXPECT_TRUE(Leftovers().isEmpty());
      });
  EXPECT_EQ(Database::OpenReadOnly(target).Scalar("SELECT count(*) FROM Header").toInt(), 0);
}

TEST_F(SqliteSnapshotTest, TheCheckRefusesWhatIsNotADatabaseOfTodaysLayout) {
  SKIP_ON_SERVER("looks at SQLite files");
  EXPECT_NO_THROW(CheckSqliteFile(source, MainFileLayout()));
  const QString text = tmp.File("text.bak");
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
  }
  EXPECT_THROW(CheckSqliteFile(text, MainFileLayout()), DbError);
  const QString old = tmp.File("old");
  CreateDatabasesAsBefore(old, "V55");
  EXPECT_THROW(CheckSqliteFile(QDir(old).filePath(kMainDb), MainFileLayout()), DbError);
  // A damaged page: a table's root page overwritten.
  const QString damaged = tmp.File("damaged.db");
  SnapshotSqliteFile(source, damaged, MainFileLayout());
  {
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 3 * 4096);
    f.seek(2 * 4096);
    f.write(QByteArray(4096, '\x7f'));
  }
  EXPECT_THROW(CheckSqliteFile(damaged, MainFileLayout()), DbError);
}
