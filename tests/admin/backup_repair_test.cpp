// Backup and restore of the main database, and the repair of the
// databases, through the administrator window's doors.

#include <QFile>
#include <QFileInfo>

#include "admin/backup_restore.h"
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_backup.h"
#include "admin_fixture.h"
#include "common/sqlite_backend.h"
#include "host/end_program.h"

namespace veltrane::test {
namespace {

class BackupRepair : public AdminTest {
 protected:
  void SetUp() override {
    AdminTest::SetUp();
    QDir().mkpath(State().BackupPath);
  }
  QString Bak() const { return BackupDatabaseIn(State().BackupPath); }
  QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The window as the administrator window's door opens it, shown, with the
  // activity chosen and run.
  void RunActivity(bool restore) {
    frmBackup w;
    w.Label4->setText(DataFolder() + "/");
    w.Label5->setText(State().BackupPath);
    w.show();
    (restore ? w.Option2 : w.Option1)->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(w.Label4->text(), DataFolder());  // the trailing separator dropped
  }
  int BackupItems() { return Database::OpenReadOnly(Bak()).Scalar("SELECT count(*) FROM Header").toInt(); }
};

TEST_F(BackupRepair, TheDoorHandsOverTheFoldersTheBoxesShow) {
  frmAdmin& admin = AdminForm();
  admin.show();
  admin.Text1->setText(" $app ");
  admin.Text2->setText(" /Some/Backup/Folder ");
  ASSERT_TRUE(admin.Command7->isEnabled());
  ui->ExpectModalOf<frmBackup>([&](frmBackup& w) {
    EXPECT_EQ(w.Label4->text(), State().ProgramPath);
    EXPECT_EQ(w.Label5->text(), "/Some/Backup/Folder");  // letter case kept
    EXPECT_EQ(w.windowTitle(), "Backup / Restore Menu");
    EXPECT_TRUE(w.Option1->isChecked());
    return 0;
  });
  admin.Command7->click();
  UnloadAdminForm();
}

// A row another user committed is in the backup, also while it is still in
// the -wal file of an SQLite database that user keeps open.
TEST_F(BackupRepair, ABackupHoldsEveryCommittedRowWhileOthersWork) {
  Database other = Database::OpenSeparate(MainDb());
  other.Execute("INSERT INTO Header (ItemType, ItemNumber, Supplier) VALUES ('PURCHASE ORDER', 'PO1', ?)", {"O'NEIL"});
  if (!OnServer()) ASSERT_GT(QFileInfo(MainDb() + "-wal").size(), 0);
  ui->ExpectMsgBox(MsgResult::OK, "Backup has been completed.", "Success");
  RunActivity(false);
  EXPECT_EQ(Database::OpenReadOnly(Bak()).Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO1'").toString(),
            "O'NEIL");
  EXPECT_EQ(BackupFileProblem(Bak()), "");
  EXPECT_TRUE(Log().contains("Database backup performed."));
  other.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'PO2')");
  ui->ExpectMsgBox(MsgResult::OK, "Backup has been completed.", "Success");
  RunActivity(false);
  EXPECT_EQ(BackupItems(), 2);  // the one generation replaced
}

TEST_F(BackupRepair, AFailedBackupKeepsThePreviousBackupWhole) {
  AddItem("PURCHASE ORDER", "PO1");
  BackupMainDatabase(DataFolder(), State().BackupPath);
  const QByteArray before = Bytes(Bak());
  AddItem("PURCHASE ORDER", "PO2");
  FaultLoop(
      [&] {
        try {
          BackupMainDatabase(DataFolder(), State().BackupPath);
        } catch (const DbError&) {}
      },
      [&](int) {
        EXPECT_EQ(Bytes(Bak()), before);
        EXPECT_TRUE(QDir(State().BackupPath).entryList({"*.partial*"}).isEmpty());
      });
  EXPECT_EQ(BackupItems(), 2);

  // Through the window: a backup folder that is not there.
  const QByteArray now = Bytes(Bak());
  ui->ExpectMsgBox(MsgResult::OK, "Activity has failed. Please re-start the activity.", "RM126 : Activity Failed");
  frmBackup w;
  w.Label4->setText(DataFolder());
  w.Label5->setText(State().BackupPath + "/missing");
  w.show();
  w.Command1_Click();
  EXPECT_EQ(Bytes(Bak()), now);
  EXPECT_TRUE(Log().contains("ERROR: RM126 : Activity Failed"));
}

TEST_F(BackupRepair, ARestoreLoadsTheBackupIntoTheLiveDatabaseAndEndsTheProgram) {
  AddItem("PURCHASE ORDER", "PO1", {{"Supplier", "O'NEIL"}});
  BackupMainDatabase(DataFolder(), State().BackupPath);
  Exec("DELETE FROM Header");
  AddItem("PURCHASE ORDER", "PO9");
  Database other = Database::OpenSeparate(MainDb());  // another user, open all along
  EXPECT_EQ(other.Scalar("SELECT count(*) FROM Header").toInt(), 1);
  int ended = 0;
  SetEndProgramHandler([&] { ++ended; });
  ui->ExpectMsgBox(MsgResult::OK, "Restoration has been completed.\r\nYou will need to restart this application.",
                   "Success");
  RunActivity(true);
  SetEndProgramHandler(nullptr);
  EXPECT_EQ(State().LastDbError, "");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(other.Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO1'").toString(), "O'NEIL");
  EXPECT_EQ(other.Scalar("SELECT count(*) FROM Header").toInt(), 1);
  // The program's numbering goes on after the restored keys.
  AddItem("PURCHASE ORDER", "PO2");
  EXPECT_EQ(Count("Header"), 2);
}

// A file that is no database, or a database of an older version, is refused
// before anything is touched; no file at all is "No Database Found".
TEST_F(BackupRepair, ARestoreRefusesWhatIsNotTodaysMainDatabase) {
  AddItem("PURCHASE ORDER", "PO1");
  const QString before = Snapshot(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "The backup path does not contain a TWXMAIN.MDB database.\r\n\r\n",
                   "No Database Found");
  RunActivity(true);

  {
    QFile f(Bak());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  ui->ExpectMsgBox(MsgResult::OK, "The backup cannot be restored", "RM126 : Activity Failed");
  RunActivity(true);
  EXPECT_EQ(Snapshot(MainDb()), before);

  QFile::remove(Bak());
  const QString old = tmp_.File("old");
  CreateDatabasesAsBefore(old, "V55");
  ASSERT_TRUE(QFile::copy(QDir(old).filePath(kMainDb), Bak()));
  ui->ExpectMsgBox(MsgResult::OK, "layout", "RM126 : Activity Failed");
  RunActivity(true);
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
}

// Free pages are given back and the files checked; the locator is the
// program folder's while its folder may be picked.
TEST_F(BackupRepair, TheRepairRewritesEachFileAndSaysSo) {
  SKIP_ON_SERVER("looks at the SQLite files");
  {
    Database db = Database::OpenSeparate(MainDb());
    Transaction unit(db);
    std::vector<QVariantList> rows;
    for (int i = 0; i < 400; ++i) rows.push_back({"PO" + QString::number(i), QString(500, 'n')});
    db.ExecuteMany("INSERT INTO Header (ItemType, ItemNumber, Notes1) VALUES ('PURCHASE ORDER', ?, ?)", rows);
    unit.Commit();
  }
  Exec("DELETE FROM Header");
  const qint64 before = QFileInfo(MainDb()).size() + QFileInfo(MainDb() + "-wal").size();
  frmAdmin& admin = AdminForm();
  admin.show();
  admin.Text1->setText(DataFolder() + "/");
  ASSERT_TRUE(admin.Command5->isEnabled());
  ui->ExpectMsgBox(MsgResult::OK, "Databases succesfully compacted & repaired.", "Success");
  admin.Command5->click();
  UnloadAdminForm();
  EXPECT_LT(QFileInfo(MainDb()).size() + QFileInfo(MainDb() + "-wal").size(), before / 2);
  EXPECT_TRUE(SqliteCheck(MainDb(), true).isEmpty());
}

TEST_F(BackupRepair, ARepairStopsAtTheFirstFileItCannotRepair) {
  SKIP_ON_SERVER("looks at the SQLite files");
  Database::CloseConnections();
  QFile::remove(Locator());
  const QByteArray settings = Bytes(SettingsDb());
  frmAdmin& admin = AdminForm();
  admin.show();
  admin.Text1->setText(DataFolder());
  ui->ExpectMsgBox(MsgResult::OK, "Could not repair databases.\r\n(", "RM136 : Repair Failed");
  admin.Command5_Click();
  UnloadAdminForm();
  EXPECT_EQ(Bytes(SettingsDb()), settings);
  EXPECT_TRUE(Log().contains("ERROR: RM136 : Repair Failed"));
}

// On a server-backed folder the server does the maintenance; the SQLite
// files a move to the server left in the folder are not touched.
TEST_F(BackupRepair, AServerBackedFolderLeavesItsOldFilesAlone) {
  if (!OnServer()) GTEST_SKIP() << "the server's maintenance";
  const QString stale = QDir(DataFolder()).filePath(kMainDb);
  {
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left behind by the move");
  }
  AddItem("PURCHASE ORDER", "PO1");
  frmAdmin& admin = AdminForm();
  admin.show();
  admin.Text1->setText(DataFolder());
  ui->ExpectMsgBox(MsgResult::OK, "Databases succesfully compacted & repaired.", "Success");
  admin.Command5_Click();
  UnloadAdminForm();
  EXPECT_EQ(Bytes(stale), QByteArray("left behind by the move"));
  EXPECT_EQ(Count("Header"), 1);
}

}  // namespace
}  // namespace veltrane::test
