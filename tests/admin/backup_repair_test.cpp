// Backup and restore of the main database, and the repair of the
// databases, through the administrator window's doors.

#include <QFile>
#include <QFileInfo>
#include <random>

#include "admin/backup_restore.h"
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_backup.h"
#include "admin_fixture.h"
#include "common/clock.h"
#include "common/sqlite_backend.h"
#include "common/sqlite_snapshot.h"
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
  void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  void ExpectRestoreQuestion(MsgResult answer) {
    ui->ExpectMsgBox(answer, "everything saved after that moment is lost", "Restore Database?");
  }
  void ExpectRestoreDone() {
    ui->ExpectMsgBox(MsgResult::OK, "Restoration has been completed.\r\nYou will need to restart this application.",
                     "Success");
  }
  // The restore through the window, answered Yes; returns how often it
  // ended the program.
  int RestoreConfirmed() {
    int ended = 0;
    SetEndProgramHandler([&] { ++ended; });
    ExpectRestoreQuestion(MsgResult::Yes);
    ExpectRestoreDone();
    RunActivity(true);
    SetEndProgramHandler(nullptr);
    return ended;
  }
  QStringList Partials(const QString& folder) { return QDir(folder).entryList({"*.partial*"}, QDir::Files); }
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
  EXPECT_EQ(RestoreConfirmed(), 1);
  EXPECT_EQ(State().LastDbError, "");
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

// A restore throws away what was saved since the backup: it is asked
// first, naming the backup's moment, with No the default; No changes
// nothing, and the log tells a restore from a backup.
TEST_F(BackupRepair, ARestoreAsksFirstAndNoChangesNothing) {
  AddItem("PURCHASE ORDER", "PO1");
  BackupMainDatabase(DataFolder(), State().BackupPath);
  AddItem("PURCHASE ORDER", "PO2");
  {
    QFile f(Bak());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
  }
  State().PreferredDateFormat = "DD/MM/YYYY";
  const QString before = Snapshot(MainDb());
  int ended = 0;
  SetEndProgramHandler([&] { ++ended; });
  ExpectRestoreQuestion(MsgResult::No);
  RunActivity(true);
  SetEndProgramHandler(nullptr);
  ASSERT_EQ(ui->Asked().size(), 1u);
  const AskedPrompt& asked = ui->Asked().back();
  EXPECT_TRUE(asked.text.startsWith("The backup was made on 15/03/2026 at 14:05:09.")) << asked.text.toStdString();
  EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
  EXPECT_EQ(asked.defaultButton, 2);
  EXPECT_EQ(asked.icon, MsgIcon::Exclamation);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_FALSE(Log().contains("restore"));

  EXPECT_EQ(RestoreConfirmed(), 1);
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_TRUE(Log().contains("Database restore performed."));
  EXPECT_FALSE(Log().contains("Database backup performed."));
}

// A backup cut short or damaged where only the full check looks is
// refused before anything is touched. Cut inside its last page, a file
// still opens and passes quick_check: the missing bytes read as zeros.
TEST_F(BackupRepair, ARestoreRefusesABackupCutShortOrDamagedAndChangesNothing) {
  for (const char* number : {"PA0000001", "PC0000002", "PE0000003"}) {
    AddItem("PURCHASE ORDER", number, {{"Supplier", QString(300, 's')}});
  }
  const QString before = Snapshot(MainDb());
  struct Case {
    const char* name;
    std::function<QByteArray(QByteArray, int pageSize, int indexPage)> damage;
  };
  const Case cases[] = {
      {"one byte short", [](QByteArray b, int, int) { return b.left(b.size() - 1); }},
      {"one page short", [](QByteArray b, int page, int) { return b.left(b.size() - page); }},
      {"half", [](QByteArray b, int page, int) { return b.left((b.size() / page / 2) * page + 100); }},
      {"empty", [](QByteArray, int, int) { return QByteArray(); }},
      {"an index entry changed",
       [](QByteArray b, int page, int indexPage) {
         // "PC..." becomes "PD...": the index keeps its order, and only the
         // full check compares it with the rows.
         const int at = b.indexOf("PC0000002", qsizetype(indexPage - 1) * page);
         if (at < 0 || at >= indexPage * page) return QByteArray();
         b[at + 1] = 'D';
         return b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(Bak());
    BackupMainDatabase(DataFolder(), State().BackupPath);
    const QByteArray whole = Bytes(Bak());
    const int pageSize = (quint8(whole[16]) << 8) | quint8(whole[17]);
    const int indexPage = Database::OpenReadOnly(Bak())
                              .Scalar("SELECT rootpage FROM sqlite_master WHERE name = 'HeaderItemNumber'")
                              .toInt();
    Database::CloseConnections();
    const QByteArray damaged = c.damage(whole, pageSize, indexPage);
    if (std::string(c.name) != "empty") ASSERT_FALSE(damaged.isEmpty());
    Write(Bak(), damaged);
    ui->ExpectMsgBox(MsgResult::OK, "The backup cannot be restored", "RM126 : Activity Failed");
    RunActivity(true);
    EXPECT_EQ(Snapshot(MainDb()), before);
    EXPECT_FALSE(BackupFileProblem(Bak()).isEmpty());
  }
}

// The case a restore is for: the main database is gone, empty or no
// database any more. The backup's copy is written beside it and renamed
// over it; what the old file left beside it (a -wal of other pages) is not
// played into the restored file.
TEST_F(BackupRepair, ARestoreReplacesAMainDatabaseThatIsMissingEmptyOrNoDatabase) {
  SKIP_ON_SERVER("the main database's file itself");
  AddItem("PURCHASE ORDER", "PO1", {{"Supplier", "O'NEIL"}});
  BackupMainDatabase(DataFolder(), State().BackupPath);
  // The -wal of another database of this layout, with rows of its own.
  const QString other = tmp_.File("other.db");
  CreateMainDatabase(other);
  Database writer = Database::OpenSeparate(other);
  for (int i = 0; i < 50; ++i) {
    writer.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', ?)",
                   {"W" + QString::number(i)});
  }
  ASSERT_GT(QFileInfo(other + "-wal").size(), 0);
  std::mt19937 random(7);
  QByteArray noise(64 * 1024, '\0');
  for (char& c : noise) c = char(random());

  enum Main { kRandomBytes, kRandomBytesAndAWal, kEmpty, kMissing };
  for (Main m : {kRandomBytes, kRandomBytesAndAWal, kEmpty, kMissing}) {
    SCOPED_TRACE(int(m));
    AddItem("PURCHASE ORDER", "PO" + QString::number(10 + int(m)));
    Database::CloseConnections();
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(MainDb() + suffix);
    if (m == kRandomBytes || m == kRandomBytesAndAWal) Write(MainDb(), noise);
    if (m == kRandomBytesAndAWal) ASSERT_TRUE(QFile::copy(other + "-wal", MainDb() + "-wal"));
    if (m == kEmpty) Write(MainDb(), QByteArray());

    EXPECT_EQ(RestoreConfirmed(), 1);
    EXPECT_EQ(State().LastDbError, "");
    EXPECT_EQ(Count("Header"), 1);
    EXPECT_EQ(Database::Open(MainDb()).Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO1'").toString(),
              "O'NEIL");
    EXPECT_TRUE(SqliteCheck(MainDb(), true).isEmpty());
    EXPECT_TRUE(Partials(DataFolder()).isEmpty());
    AddItem("PURCHASE ORDER", "PO2");  // the program goes on with the restored file
    EXPECT_EQ(Count("Header"), 2);
  }
}

// A restore that fails part-way leaves the main database as it was: one
// unit on the server, one commit into a sound file, and the old file whole
// until the rename where the file is replaced.
TEST_F(BackupRepair, ARestoreThatFailsPartWayLeavesTheMainDatabaseAsItWas) {
  AddItem("PURCHASE ORDER", "PO1", {{"Supplier", "O'NEIL"}});
  AddItem("PURCHASE ORDER", "PO2");
  BackupMainDatabase(DataFolder(), State().BackupPath);
  Exec("DELETE FROM Header WHERE ItemNumber = 'PO1'");
  AddItem("PURCHASE ORDER", "PO3");
  const QString before = Snapshot(MainDb());
  FaultLoop(
      [&] {
        try {
          RestoreMainDatabase(DataFolder(), Bak());
        } catch (const DbError&) {}
      },
      [&](int) { EXPECT_EQ(Snapshot(MainDb()), before); });
  EXPECT_EQ(Count("Header"), 2);
  EXPECT_EQ(Count("Header", "ItemNumber = 'PO1'"), 1);
  if (OnServer()) return;

  Database::CloseConnections();
  Write(MainDb(), QByteArray(10000, 'x'));
  FaultLoop(
      [&] {
        try {
          RestoreMainDatabase(DataFolder(), Bak());
        } catch (const DbError&) {}
      },
      [&](int) {
        EXPECT_EQ(Bytes(MainDb()), QByteArray(10000, 'x'));
        EXPECT_TRUE(Partials(DataFolder()).isEmpty());
      });
  EXPECT_EQ(Count("Header"), 2);
}

// A backup cut short leaves its temporary file behind; the next backup
// clears it, but not one that another backup is writing now.
TEST_F(BackupRepair, ABackupClearsTheTemporaryFilesOfBackupsCutShort) {
  AddItem("PURCHASE ORDER", "PO1");
  const QString stale = Bak() + ".a1b2c3.partial";
  const QString writing = Bak() + ".d4e5f6.partial";
  for (const QString& f : {stale, stale + "-journal", writing}) Write(f, QByteArray(4096, 'p'));
  for (const QString& f : {stale, stale + "-journal"}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
  }
  ui->ExpectMsgBox(MsgResult::OK, "Backup has been completed.", "Success");
  RunActivity(false);
  EXPECT_EQ(Partials(State().BackupPath), QStringList{QFileInfo(writing).fileName()});
  EXPECT_EQ(BackupItems(), 1);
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

// A file that fails the check is not only reported: what can still be
// read goes into a new file in its place, the damaged file is kept beside
// it, and the administrator is told. The rows of the unreadable page are
// lost; those before and after it, and the other tables, are kept.
TEST_F(BackupRepair, ARepairRecoversADamagedFileAndKeepsTheDamagedOneBesideIt) {
  SKIP_ON_SERVER("the SQLite files themselves");
  {
    Database db = Database::OpenSeparate(MainDb());
    Transaction unit(db);
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 48; ++i) {
      rows.push_back(
          {QString("PO%1").arg(i, 4, 10, QChar('0')), QString("MARK%1").arg(i, 4, 10, QChar('0')) + QString(900, 'n')});
    }
    db.ExecuteMany("INSERT INTO Header (ItemType, ItemNumber, Notes1) VALUES ('PURCHASE ORDER', ?, ?)", rows);
    db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0001', 'DAM')");
    unit.Commit();
  }
  Database::CloseConnections();
  ASSERT_FALSE(QFileInfo::exists(MainDb() + "-wal"));
  QByteArray bytes = Bytes(MainDb());
  const int pageSize = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
  const int at = bytes.indexOf("MARK0024");
  ASSERT_GT(at, 0);
  bytes[(at / pageSize) * pageSize] = '\x7f';  // the page's type: no page of any kind
  Write(MainDb(), bytes);
  ASSERT_THROW(CheckSqliteFile(MainDb(), QString(), true), DbError);
  const QString kept = MainDb() + ".20240201-153045.DAMAGED";
  SetClock(QDateTime(QDate(2024, 2, 1), QTime(15, 30, 45)));

  // Each fault point of the recovery: the damaged file stays, nothing else.
  FaultLoop(
      [&] {
        try {
          RecoverSqliteFile(MainDb(), kept);
        } catch (const DbError&) {}
      },
      [&](int) {
        EXPECT_EQ(Bytes(MainDb()), bytes);
        EXPECT_FALSE(QFileInfo::exists(kept));
        EXPECT_TRUE(Partials(DataFolder()).isEmpty());
      });
  Database::CloseConnections();
  for (const QString& f : {kept, kept + "-wal"}) QFile::remove(f);
  Write(MainDb(), bytes);

  frmAdmin& admin = AdminForm();
  admin.show();
  admin.Text1->setText(DataFolder());
  ui->ExpectMsgBox(MsgResult::OK, "Databases succesfully compacted & repaired.\r\n\r\nTWXMAIN.MDB was damaged",
                   "Success");
  admin.Command5_Click();
  UnloadAdminForm();
  EXPECT_TRUE(ui->Asked().back().text.contains("kept as " + QDir::toNativeSeparators(kept)))
      << ui->Asked().back().text.toStdString();
  EXPECT_TRUE(Log().contains("TWXMAIN.MDB was damaged"));
  EXPECT_EQ(Bytes(kept), bytes);
  EXPECT_TRUE(SqliteCheck(MainDb(), true).isEmpty());
  const qint64 left = Count("Header");
  EXPECT_GE(left, 40);
  EXPECT_LT(left, 48);
  EXPECT_EQ(Count("Header", "ItemNumber IN ('PO0001', 'PO0048')"), 2);
  EXPECT_EQ(Count("Header", "ItemNumber = 'PO0024'"), 0);
  EXPECT_EQ(Count("Assoc"), 1);
  // Keys go on after the highest the damaged file gave out.
  const qint64 id = AddItem("PURCHASE ORDER", "PO0049");
  EXPECT_GT(id, 48);
  EXPECT_TRUE(Partials(DataFolder()).isEmpty());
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
