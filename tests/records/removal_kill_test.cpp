// A workstation that dies while deleting: the parent starts a copy of this
// test program that deletes items one after another and kills it with
// SIGKILL part-way. Every item must then be whole or gone, never half.

#include <QProcess>
#include <filesystem>

#include "platform/host_secrets.h"
#include "records/item_removal.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {
constexpr int kItems = 200;
const char* const kKillChildFolderVar = "VELTRANE_KILLED_DELETER_FOLDER";

QString Number(int i) { return QString("PO%1").arg(i, 7, 10, QChar('0')); }
}  // namespace

TEST(KilledDeleter, DeleteUntilKilled) {
  const QString folder = qEnvironmentVariable(kKillChildFolderVar);
  if (folder.isEmpty()) GTEST_SKIP() << "runs as a child of RemovalKilled.EachItemIsWholeOrGone";
  ResetProcessState();
  // The server asks for a password: handed over as the host does.
  platform::SetSharedDatabasePassword(test::ServerPassword());
  State().ActivePath = folder;
  State().HostLogPath = folder;
  State().RetryLimit = 50;
  ScriptedUiScope ui;
  std::fputs("ready\n", stderr);
  std::fflush(stderr);
  for (int i = 1; i <= kItems; ++i) {
    DeleteItemRows(Number(i));
    std::fputs("d\n", stderr);
    std::fflush(stderr);
  }
}

class RemovalKilled : public RecordsTest {};

TEST_F(RemovalKilled, EachItemIsWholeOrGone) {
  EnsureQtApp();
  {
    Database db = Database::Open(MainDb());
    Transaction unit(db);
    for (int i = 1; i <= kItems; ++i) {
      db.Execute("INSERT INTO Header (ItemType, ItemNumber, Status) VALUES ('PURCHASE ORDER', ?, 'OPEN')", {Number(i)});
      const qint64 id = db.LastInsertId();
      for (int line = 1; line <= 3; ++line) {
        db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, ItemMFGPN) VALUES (?, ?, 'P')", {id, line});
      }
      db.Execute("INSERT INTO Attach (ItemNumber, AttachTitle) VALUES (?, 'DRAWING')", {Number(i)});
      db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'PUMP')", {Number(i)});
    }
    unit.Commit();
  }
  Database::CloseConnections();
  const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kKillChildFolderVar, DataFolder());
  QProcess child;
  child.setProcessEnvironment(env);
  child.setReadChannel(QProcess::StandardError);
  child.start(self, {QStringLiteral("--gtest_filter=KilledDeleter.DeleteUntilKilled")});
  ASSERT_TRUE(child.waitForStarted());
  // Kill it once it has deleted some items: most likely inside the next.
  int deleted = -1;  // the "ready" line first
  while (deleted < 20) {
    while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(-1));
    child.readLine();
    ++deleted;
  }
  child.kill();
  ASSERT_TRUE(child.waitForFinished(-1));

  const int left = Scalar("SELECT COUNT(*) FROM Header").toInt();
  EXPECT_LT(left, kItems) << "the child deleted nothing before it was killed";
  EXPECT_GT(left, 0) << "the child finished before it was killed";
  // No line, attachment or association outlives its item, and every item
  // left has all of them.
  EXPECT_EQ(
      Scalar("SELECT COUNT(*) FROM Details d WHERE NOT EXISTS (SELECT 1 FROM Header h WHERE h.ID = d.ReqHeaderID)")
          .toInt(),
      0);
  EXPECT_EQ(
      Scalar(
          "SELECT COUNT(*) FROM Attach a WHERE NOT EXISTS (SELECT 1 FROM Header h WHERE h.ItemNumber = a.ItemNumber)")
          .toInt(),
      0);
  EXPECT_EQ(
      Scalar("SELECT COUNT(*) FROM Assoc a WHERE NOT EXISTS (SELECT 1 FROM Header h WHERE h.ItemNumber = a.ItemNumber)")
          .toInt(),
      0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Details").toInt(), left * 3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Attach").toInt(), left);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Assoc").toInt(), left);
}
