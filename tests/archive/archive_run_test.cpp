// The archive run: which items move, the archive file, refusals, failures,
// and runs cut short at any moment.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <random>
#include <thread>

#include "archive/archive_file.h"
#include "archive/archive_run.h"
#include "archive/ui/frm_archive.h"
#include "common/clock.h"
#include "records/records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

namespace veltrane::test {
namespace {

// Moves closed items out of the main database into an archive file and checks that each ends up
// whole in one place. Tests call RunArchive directly, through the archive window, or in a forked
// process that can be watched or killed. A run builds its file under a work name and records
// itself in ArchiveRuns; FinishInterruptedArchiveRuns, called at the next start, uses that record
// to decide whether a leftover work file is kept. The fixed clock makes file names predictable, so
// a test that wants a second archive must advance it first.
class ArchiveRun : public RecordsTest {
 protected:
  void SetUp() override {
    // The tests open real widgets, which need a Qt application object to exist first.
    EnsureQtApp();
    RecordsTest::SetUp();
    // This moment becomes the tail of the file names below: 020124_153045.
    SetClock(QDateTime(QDate(2024, 2, 1), QTime(15, 30, 45)));
    State().PreferredDateFormat = "MM/DD/YYYY";
    State().MonthFirstDates = true;
  }
  QStringList ArchiveFiles() const { return QDir(data_).entryList({"PO_ARCHIVE_*"}, QDir::Files, QDir::Name); }
  // An item with `lines` lines, an attachment link and a project link.
  qint64 AddFullItem(const QString& type, const QString& number, const QString& closedOn, int lines,
                     const QString& supplier = "ACME") {
    QMap<QString, QString> fields{{"Supplier", supplier}};
    // An empty date leaves the field out of the insert altogether, as for an item that was not
    // closed.
    if (!closedOn.isEmpty()) fields["ClosedOn"] = closedOn;
    const qint64 id = AddItem(type, number, fields);
    for (int i = 1; i <= lines; ++i) AddLine(id, i, {{"Desc1", number + " line " + QString::number(i)}});
    // The supplier is part of the path, so an apostrophe as in O'NEIL has to survive in Attach as
    // well as in Header.
    AddAttachment(number, "Quote", "/files/" + supplier + "/" + number + ".pdf", 6);
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {number, "DAM"});
    return id;
  }
  // A run to 01/31/2024 in a process of its own, as another workstation's;
  // it exits with 0 when the run succeeded.
  static pid_t RunInAnotherProcess() {
    // A connection left open across fork would be shared by both processes, so both sides open
    // their own afterwards.
    Database::CloseConnections();
    // The child starts with a copy of this process's memory, so it sees the same settings and the
    // same fixed clock, which give its archive the expected name.
    const pid_t pid = fork();
    if (pid == 0) {
      int status = 0;
      try {
        RunArchive(QDate(2024, 1, 31), "01/31/2024");
      } catch (...) { status = 1; }
      // _exit ends the child without running the exit handlers and destructors it inherited, so it
      // cannot clean up the fixture or go on with the parent's tests.
      _exit(status);
    }
    // The caller has to collect the child with waitpid and judge its status.
    return pid;
  }
  // The cut-off picked through the window's calendar button.
  void PickCutOff(frmArchive& w, const QDate& date) {
    // The answer is queued first, because the click asks for the date at once.
    ui->ExpectDate(date);
    w.Command29_Click();
  }
};

// The cut-off is strict. Closing dates of 01/30, 01/15 and 12/31 move, while the item closed on
// 01/31 itself and the one without a date stay. The type does not matter, nor does having no
// lines.
TEST_F(ArchiveRun, ItemsClosedBeforeTheCutOffMoveWhole) {
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('Zoe Adams', '5000')");
  const qint64 moved = AddFullItem("PURCHASE ORDER", "PO0000001", "01/30/2024", 2, "O'NEIL");
  AddFullItem("PURCHASE ORDER", "PO0000002", "01/31/2024", 1);
  AddFullItem("PURCHASE ORDER", "PO0000003", "", 1);
  AddFullItem("QUOTE", "QT0000004", "01/15/2024", 0);
  AddFullItem("REQUISITION", "RQ0000005", "12/31/2023", 1);  // re-opened: its closing date still counts
  Exec("UPDATE Header SET Status = 'OPEN' WHERE ItemNumber = 'RQ0000005'");
  // The highest key in use before the run; archived headers must all have keys above it.
  const qint64 lastKey = Scalar("SELECT MAX(ID) FROM Header").toLongLong();

  frmArchive w;
  w.show();
  EXPECT_EQ(w.Text2->text(), data_);
  PickCutOff(w, QDate(2024, 1, 31));
  EXPECT_EQ(w.Text1->text(), "01/31/2024");
  // Both answers are queued before the click, since the whole run, prompts included, takes place
  // inside it.
  ui->ExpectMsgBox(MsgResult::Yes, "There are 3 purchase orders that will be archived.\r\nAre you sure",
                   "Ready to Archive");
  ui->ExpectMsgBox(MsgResult::OK, "Archiving process has completed successfully.", "Success");
  w.Command4_Click();
  EXPECT_FALSE(w.lblGo->isVisible());
  EXPECT_EQ(ui->Asked()[1].defaultButton, 2);  // No, after the calendar

  // Cut-off 01/31/2024, then the day and the time of the run, 02/01/24 at 15:30:45.
  ASSERT_EQ(ArchiveFiles(), QStringList{"PO_ARCHIVE_01312024_020124_153045.MDB"});
  const QString file = QDir(data_).filePath(ArchiveFiles()[0]);
  EXPECT_TRUE(IsCurrentArchive(file));
  EXPECT_EQ(Count("Header"), 2);
  EXPECT_EQ(Count("Header", "ItemNumber IN ('PO0000002', 'PO0000003')"), 2);
  // One line each for PO0000002 and PO0000003; the three lines of the moved items are gone from
  // here.
  EXPECT_EQ(Count("Details"), 2);
  EXPECT_EQ(Count("Attach"), 2);
  EXPECT_EQ(Count("Assoc"), 2);
  EXPECT_EQ(Count("ArchiveRuns", "FileName = ? AND Items = 3", {ArchiveFiles()[0]}), 1);
  EXPECT_TRUE(Log().contains("Archiving purchase orders function was performed."));

  Database archive = Database::OpenReadOnly(file);
  EXPECT_EQ(archive.Scalar("SELECT count(*) FROM Header").toInt(), 3);
  // The archived headers were given new keys, so the lines must have been tied to the new ones, as
  // the next checks show.
  EXPECT_EQ(archive.Scalar("SELECT count(*) FROM Header WHERE ID <= ?", {lastKey}).toInt(), 0);
  const qint64 newKey = archive.Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000001'").toLongLong();
  EXPECT_NE(newKey, moved);
  EXPECT_EQ(archive.Scalar("SELECT count(*) FROM Details WHERE ReqHeaderID = ?", {newKey}).toInt(), 2);
  // Two lines of PO0000001, none of QT0000004 and one of RQ0000005.
  EXPECT_EQ(archive.Scalar("SELECT count(*) FROM Details").toInt(), 3);
  EXPECT_EQ(archive.Scalar("SELECT Supplier FROM Header WHERE ID = ?", {newKey}).toString(), "O'NEIL");
  EXPECT_EQ(archive.Scalar("SELECT AttachPath FROM Attach WHERE ItemNumber = 'PO0000001'").toString(),
            "/files/O'NEIL/PO0000001.pdf");
  EXPECT_EQ(archive.Scalar("SELECT count(*) FROM Assoc").toInt(), 3);
  // The approval limits go along into the archive, while the tables listed below are empty there.
  // The run's own record thus exists only in the main database.
  EXPECT_EQ(archive.Scalar("SELECT AppLimit FROM AppLimits").toString(), "5000");
  for (const char* emptied : {"Reports", "Prefixes", "Counters", "InvReorder", "ArchiveRuns"}) {
    EXPECT_EQ(archive.Scalar(QString("SELECT count(*) FROM ") + emptied).toInt(), 0) << emptied;
  }
}

TEST_F(ArchiveRun, TheRunRefusesWithoutADateNothingToMoveAndTooMuch) {
  frmArchive w;
  w.show();
  w.Command4_Click();  // no date: nothing asked
  EXPECT_TRUE(ui->Asked().empty());

  // Closed on the cut-off day itself, so there is still nothing to move.
  AddFullItem("PURCHASE ORDER", "PO0000001", "01/31/2024", 1);
  PickCutOff(w, QDate(2024, 1, 31));
  ui->ExpectMsgBox(MsgResult::OK, "There are no purchase orders that were closed before the 01/31/2024 date.",
                   "Cannot Archive");
  w.Command4_Click();

  AddFullItem("PURCHASE ORDER", "PO0000002", "01/30/2024", 1);
  // Answering No must leave both the items and the folder alone.
  ui->ExpectMsgBox(MsgResult::No, "There are 1 purchase orders", "Ready to Archive");
  w.Command4_Click();
  EXPECT_TRUE(ArchiveFiles().isEmpty());
  EXPECT_EQ(Count("Header"), 2);

  // 32,768 qualifying items are one too many.
  {
    // One transaction on one connection covers the many thousand inserts, and it is committed
    // before the click so that the run sees them.
    Database db = Database::OpenSeparate(MainDb());
    Transaction unit(db);
    std::vector<QVariantList> rows;
    // The bulk rows alone reach the limit; PO0000002, still waiting from above, takes the count
    // one past it.
    for (int i = 0; i < kArchiveItemLimit; ++i) rows.push_back({"BULK" + QString::number(i)});
    db.ExecuteMany(
        "INSERT INTO Header (ItemType, ItemNumber, Status, ClosedOn) VALUES ('PURCHASE ORDER', ?, 'CLOSED', "
        "'01/02/2024')",
        rows);
    unit.Commit();
  }
  ui->ExpectMsgBox(MsgResult::OK, "Please select an earlier date.", "Limit Reached");
  w.Command4_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  EXPECT_TRUE(ArchiveFiles().isEmpty());
}

TEST_F(ArchiveRun, AFailedRunLeavesTheMainDatabaseAsItWasAndNoFile) {
  for (int i = 1; i <= 3; ++i)
    AddFullItem("PURCHASE ORDER", QString("PO%1").arg(i, 7, 10, QChar('0')), "01/10/2024", 2);
  // Closed after the cut-off, so it stays in the main database even when the run succeeds.
  AddFullItem("PURCHASE ORDER", "PO0000009", "02/10/2024", 1);
  const QString before = Snapshot(MainDb());
  FaultLoop(
      [&] {
        // RunArchive passes a failure on as DbError, unlike the window, which shows it in a
        // prompt.
        try {
          RunArchive(QDate(2024, 1, 31), "01/31/2024");
        } catch (const DbError&) {}
      },
      [&](int) {
        // Checked after each failed run: no item has moved and no part of a file is left.
        EXPECT_EQ(Snapshot(MainDb()), before);
        EXPECT_TRUE(ArchiveFiles().isEmpty()) << ArchiveFiles().join(", ").toStdString();
      });
  // The clock has not moved, so the earlier runs aimed at this same name. A file left by one of
  // them would have stood in the way.
  EXPECT_EQ(ArchiveFiles(), QStringList{"PO_ARCHIVE_01312024_020124_153045.MDB"});
  EXPECT_EQ(Count("Header"), 1);

  // Through the window: the failure is reported and the run leaves nothing.
  AdvanceClock(1000);
  AddFullItem("PURCHASE ORDER", "PO0000010", "01/10/2024", 1);
  frmArchive w;
  w.show();
  PickCutOff(w, QDate(2024, 1, 31));
  ui->ExpectMsgBox(MsgResult::Yes, "There are 1 purchase orders", "Ready to Archive");
  ui->ExpectMsgBox(MsgResult::OK, "Archive processing has failed.\r\n(", "RM236 : Archive Process Failed");
  // Armed only after the date is picked and the prompts are queued, so that the sixth statement is
  // counted from the click.
  faults::FailAt(6, faults::Kind::Statement);
  w.Command4_Click();
  faults::Clear();
  // Still just the file of the earlier, successful run.
  EXPECT_EQ(ArchiveFiles().size(), 1);
  // PO0000009, and PO0000010 which the failed run was to move.
  EXPECT_EQ(Count("Header"), 2);
  EXPECT_TRUE(Log().contains("ERROR: RM236 : Archive Process Failed"));
}

TEST_F(ArchiveRun, TheNextStartFinishesARecordedRunAndRemovesAnUnrecordedFile) {
  SKIP_ON_SERVER("the same work on both back ends: only the files differ");
  // The two names differ only in the last second, and both files start as equal work files. The
  // ArchiveRuns row alone decides which one is kept.
  const QString recorded = QDir(data_).filePath("PO_ARCHIVE_01312024_020124_153045.MDB");
  const QString unrecorded = QDir(data_).filePath("PO_ARCHIVE_01312024_020124_153046.MDB");
  CreateMainDatabase(ArchiveWorkName(recorded));
  CreateMainDatabase(ArchiveWorkName(unrecorded));
  Exec("INSERT INTO ArchiveRuns (FileName, Items) VALUES (?, 0)", {QFileInfo(recorded).fileName()});
  // The recorded file gets its final name and the other one is deleted.
  FinishInterruptedArchiveRuns(data_);
  EXPECT_EQ(ArchiveFiles(), QStringList{QFileInfo(recorded).fileName()});
}

// A start while a run builds its work file leaves the file to the run: the
// run holds it locked from the moment the file has its name until it has
// its final one.
TEST_F(ArchiveRun, AStartWhileARunBuildsItsWorkFileLeavesItToTheRun) {
  const QString held = ArchiveWorkName(QDir(data_).filePath("PO_ARCHIVE_01312024_020124_153040.MDB"));
  CreateMainDatabase(held);
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file, not to the process, so a lock taken here also holds off a
  // second open of the file in this same process. That lets the test play the part of the run.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  FinishInterruptedArchiveRuns(data_);
  EXPECT_TRUE(QFileInfo::exists(held));
  ::close(fd);
  // Closing the descriptor released the lock, so the same call now treats the file as abandoned.
  FinishInterruptedArchiveRuns(data_);
  EXPECT_FALSE(QFileInfo::exists(held)) << "no run recorded it and none holds it";

  // Starts one after another while runs go on in another process.
  int made = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // A new second gives each round's archive a name of its own.
    AdvanceClock(1000);
    for (int i = 0; i < 60; ++i) {
      const QString number = QString("PO%1").arg(++made, 7, 10, QChar('0'));
      AddItem("PURCHASE ORDER", number, {{"ClosedOn", "01/10/2024"}});
    }
    const pid_t pid = RunInAnotherProcess();
    int status = 0;
    int starts = 0;
    // With WNOHANG waitpid returns 0 as long as the child is running, so starts follow one another
    // for the whole length of the run.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      FinishInterruptedArchiveRuns(data_);
      ++starts;
    }
    // Without at least one start during the run the round would show nothing.
    ASSERT_GT(starts, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run failed";
    EXPECT_EQ(Count("Header"), 0);
    // Each round adds one archive. A start that took the work file away would leave the count
    // short.
    EXPECT_EQ(int(ArchiveFiles().size()), round + 1) << ArchiveFiles().join(", ").toStdString();
  }
}

TEST_F(ArchiveRun, AFileOfTheRunsNameIsNeverOverwritten) {
  SKIP_ON_SERVER("the same work on both back ends: only the files differ");
  AddFullItem("PURCHASE ORDER", "PO0000001", "01/10/2024", 1);
  const QString final = QDir(data_).filePath("PO_ARCHIVE_01312024_020124_153045.MDB");
  // A work file of the same name, as another workstation's run leaves it
  // while it builds: the run refuses and leaves it and the items alone.
  CreateMainDatabase(ArchiveWorkName(final));
  const QString before = Snapshot(MainDb());
  try {
    RunArchive(QDate(2024, 1, 31), "01/31/2024");
    // Reached only if RunArchive did not throw.
    ADD_FAILURE() << "the run went ahead";
  } catch (const DbError& e) { EXPECT_EQ(e.number, 3012) << e.Text().toStdString(); }
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_TRUE(QFileInfo::exists(ArchiveWorkName(final)));

  // A recorded run whose archive is already in place: the next start keeps
  // the archive as it is.
  CreateMainDatabase(final);
  {
    Database archive = Database::OpenSeparate(final);
    // This row marks the file, so that a replacement can be told from the original.
    archive.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'PO0000001')");
  }
  Exec("INSERT INTO ArchiveRuns (FileName, Items) VALUES (?, 1)", {QFileInfo(final).fileName()});
  FinishInterruptedArchiveRuns(data_);
  // The work file from the first half is still there, an empty database meant for this same name.
  // Had it been moved over the archive, the count would be 0.
  EXPECT_EQ(Database::OpenReadOnly(final).Scalar("SELECT count(*) FROM Header").toInt(), 1);
}

// A run killed at any moment, then the next start: every item is either in
// the main database or whole in a complete archive, never both, never
// neither.
TEST_F(ArchiveRun, ARunKilledAtAnyMomentLeavesEveryItemInExactlyOnePlace) {
  QMap<QString, int> linesOf;  // every item made, with its line count
  int made = 0;
  auto addItems = [&](int n) {
    Database db = Database::OpenSeparate(MainDb());
    // The items of a batch appear together or not at all.
    Transaction unit(db);
    for (int i = 0; i < n; ++i) {
      const QString number = QString("PO%1").arg(++made, 7, 10, QChar('0'));
      db.Execute(
          "INSERT INTO Header (ItemType, ItemNumber, Status, ClosedOn) VALUES ('PURCHASE ORDER', ?, 'CLOSED', "
          "'01/10/2024')",
          {number});
      const qint64 id = db.LastInsertId();
      // Line counts run 1, 2, 3, 0 and round again, so an item that loses lines on the way is
      // noticed, and items without lines are covered too.
      const int lines = made % 4;
      for (int l = 1; l <= lines; ++l) {
        db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, ItemType) VALUES (?, ?, 'GENERAL ITEM')", {id, l});
      }
      db.Execute("INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES (?, 'T', '/p', 1)",
                 {number});
      linesOf[number] = lines;
    }
    unit.Commit();
  };

  // One whole run tells how long a run takes.
  addItems(400);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = RunInAnotherProcess();
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // At least 20 ms, so the random delay below has a range to fall in and the remainder is not
  // taken by zero.
  const qint64 runMs = qMax<qint64>(20, timer.elapsed());

  // A fixed seed gives the same sequence of random numbers each time; the delays still depend on
  // the measured length of a run.
  std::mt19937 random(42);
  int killed = 0;
  for (int round = 0; round < 12; ++round) {
    AdvanceClock(1000);  // each run its own file name
    // Items that a killed run left in the main database are still there, so a later run may have
    // more than 400 to move.
    addItems(400);
    pid = RunInAnotherProcess();
    // Any moment from the start of the run up to the measured length of a whole one, in
    // microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (runMs * 1000)));
    if (kill(pid, SIGKILL) == 0) ++killed;
    // The child must be gone before the clean-up, as a living run would still hold its work file
    // locked.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    FinishInterruptedArchiveRuns(data_);

    QMap<QString, int> inArchives;  // item number -> lines, over every archive
    for (const QString& f : ArchiveFiles()) {
      // After a start nothing may be left half built under a work name.
      ASSERT_FALSE(IsArchiveWorkName(f)) << f.toStdString();
      const QString path = QDir(data_).filePath(f);
      ASSERT_TRUE(IsCurrentArchive(path)) << f.toStdString();
      Database a = Database::OpenReadOnly(path);
      // Counts lines through the archive's own header keys and attachments through the item
      // number, so a broken tie shows as a wrong count.
      Recordset rs = a.Query(
          "SELECT ItemNumber, (SELECT count(*) FROM Details WHERE ReqHeaderID = Header.ID), "
          "(SELECT count(*) FROM Attach WHERE Attach.ItemNumber = Header.ItemNumber) FROM Header");
      while (rs.Next()) {
        // The map spans the archives of all rounds, so an item that appears in two files is caught
        // here.
        ASSERT_FALSE(inArchives.contains(rs.Field(0))) << "archived twice: " << rs.Field(0).toStdString();
        ASSERT_EQ(rs.Field(2), "1") << rs.Field(0).toStdString();
        inArchives[rs.Field(0)] = rs.Field(1).toInt();
      }
    }
    Database main = Database::OpenSeparate(MainDb());
    // Goes through the items of earlier rounds as well, so a later run or start may not disturb
    // what is already archived.
    for (auto it = linesOf.begin(); it != linesOf.end(); ++it) {
      const bool inMain = main.Scalar("SELECT count(*) FROM Header WHERE ItemNumber = ?", {it.key()}).toInt() == 1;
      // The two flags must differ: equal means that the item is in both places or in neither.
      ASSERT_NE(inMain, inArchives.contains(it.key())) << it.key().toStdString() << " round " << round;
      if (inMain) {
        // An item that stayed must still have its full number of lines, just as an archived one
        // must below.
        EXPECT_EQ(main.Scalar("SELECT count(*) FROM Details d JOIN Header h ON h.ID = d.ReqHeaderID "
                              "WHERE h.ItemNumber = ?",
                              {it.key()})
                      .toInt(),
                  it.value());
      } else {
        EXPECT_EQ(inArchives[it.key()], it.value()) << it.key().toStdString();
      }
    }
  }
  EXPECT_GT(killed, 0);
}

// A preferred format longer than ten characters is shown and names the
// file whole.
TEST_F(ArchiveRun, ALongDateFormatNamesTheFileWhole) {
  AddFullItem("PURCHASE ORDER", "PO0000001", "01/10/2024", 1);
  // Gives 31 January 2024, fifteen characters, with spaces that the file name keeps.
  State().PreferredDateFormat = "d mmmm yyyy";
  frmArchive w;
  w.show();
  PickCutOff(w, QDate(2024, 1, 31));
  EXPECT_EQ(w.Text1->text(), "31 January 2024");
  ui->ExpectMsgBox(MsgResult::Yes, "There are 1 purchase orders", "Ready to Archive");
  ui->ExpectMsgBox(MsgResult::OK, "Archiving process has completed successfully.", "Success");
  w.Command4_Click();
  EXPECT_EQ(ArchiveFiles(), QStringList{"PO_ARCHIVE_31 January 2024_020124_153045.MDB"});
}

TEST(ArchiveFile, TheNameCarriesTheCutOffAsShownAndTheMomentOfTheRun) {
  const QDateTime at(QDate(2024, 2, 1), QTime(15, 30, 45));
  // Slashes and hyphens drop out of the cut-off, while dots and the order of its parts stay:
  // 2024-01-31 becomes 20240131.
  EXPECT_EQ(ArchiveFileName("01/31/2024", at), "PO_ARCHIVE_01312024_020124_153045.MDB");
  EXPECT_EQ(ArchiveFileName("31/01/2024", at), "PO_ARCHIVE_31012024_020124_153045.MDB");
  EXPECT_EQ(ArchiveFileName("31.01.2024", at), "PO_ARCHIVE_31.01.2024_020124_153045.MDB");
  EXPECT_EQ(ArchiveFileName("2024-01-31", at), "PO_ARCHIVE_20240131_020124_153045.MDB");
  // The day before counts and the day itself does not. Empty or unreadable dates count as not
  // closed, so such items stay where they are.
  EXPECT_TRUE(ClosedBefore("01/30/2024", QDate(2024, 1, 31)));
  EXPECT_FALSE(ClosedBefore("01/31/2024", QDate(2024, 1, 31)));
  EXPECT_FALSE(ClosedBefore("", QDate(2024, 1, 31)));
  EXPECT_FALSE(ClosedBefore("not a date", QDate(2024, 1, 31)));
}

}  // namespace
}  // namespace veltrane::test
