// The road harness itself: the sample on the run's back end, each account
// from its own context file, a second program on the same environment.

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "common/database.h"
#include "common/process_state.h"
#include "printing/ui/frm_print.h"
#include "road_fixture.h"
#include "support/server_test.h"

namespace veltrane::test {
namespace {

// Checks the fixture that the other road tests stand on, so a broken set-up shows here and not as
// a puzzling failure in a longer test. Some tests start an account inside the test process and
// read its state and main window. Others run the program as a separate process and judge it by its
// lock file, exit code and output.
class Harness : public RoadTest {};

TEST_F(Harness, TheSampleLivesOnTheBackEndOfTheRun) {
  EXPECT_EQ(Database::IsServerBacked(MainDb()), OnServer());
  EXPECT_EQ(Database::IsServerBacked(SettingsDb()), OnServer());
}

TEST_F(Harness, EachAccountStartsFromItsOwnContextFileOneAfterTheOther) {
  frmMain& regular = StartAs(Account::Regular);
  EXPECT_EQ(State().UserName, "Marco Ortega");
  EXPECT_EQ(State().UserAccessLevel.Text(), "1");
  EXPECT_TRUE(regular.Command21->isHidden()) << "administration is not a regular account's";
  EXPECT_FALSE(Listed().isEmpty());
  const QString first = Listed().first();
  SelectListed(first);

  frmMain& approver = StartAs(Account::Approver);
  EXPECT_EQ(State().UserName, "Dana Whitfield");
  EXPECT_EQ(State().UserAccessLevel.Text(), "2");
  EXPECT_FALSE(approver.Command21->isHidden());
  // The second start must have replaced the first: Main() now gives the approver's window, and the
  // switch must not have counted as an end of the program.
  EXPECT_EQ(&Main(), &approver);
  EXPECT_EQ(EndProgramCalls(), 0);
}

TEST_F(Harness, ASecondProgramStartsOnTheSameEnvironmentAndKeepsRunning) {
  StartAs(Account::Regular);
  QProcess& second = StartProgram({"--context", ContextFileOf(Account::Approver)});
  // Its start-up ends by taking its instance lock.
  const QString user = qEnvironmentVariable("USER").isEmpty() ? QString("user") : qEnvironmentVariable("USER");
  const QString lock = QDir(ProgramRuntimeFolder()).filePath("veltrane-" + user + ".lock");
  const QDeadlineTimer deadline(30000);
  // Polls every 50 ms and stops at the lock, at the process's exit or after 30 seconds, so a
  // failed start-up doesn't use up the whole wait.
  while (!QFileInfo::exists(lock) && second.state() == QProcess::Running && !deadline.hasExpired()) {
    QThread::msleep(50);
  }
  EXPECT_TRUE(QFileInfo::exists(lock)) << QString::fromUtf8(second.readAllStandardError()).toStdString();
  EXPECT_EQ(second.state(), QProcess::Running);
}

TEST_F(Harness, APrintoutGoesToThePdfFileTheDialogIsAnsweredWith) {
  frmMain& main = StartAs(Account::Approver);
  Click(main.Command53);  // the tree view
  ASSERT_FALSE(main.Picture39->isHidden());
  QString pdf;
  // Set up before the click on Command57 that opens the preview; the handler fills pdf by
  // reference while that click is handled.
  InWindow<frmPrint>([&](frmPrint& preview) {
    EXPECT_TRUE(preview.wb->toPlainText().contains("ITEM HIERARCHY")) << preview.wb->toPlainText().toStdString();
    pdf = PrintToPdf("tree.pdf");
    Click(preview.Picture4);
  });
  Click(main.Command57);
  // Still empty if the preview's handler never ran, so the size check below would mean nothing.
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(QFileInfo(pdf).size() > 0) << Prompts().toStdString();
}

TEST_F(Harness, AProgramRunReportsWhatTheProgramSaid) {
  // A windowless call: a message box would wait for a user no one plays.
  const ProgramRun made = RunProgram({"--create-sample", QDir(Sample().root).filePath("second")});
  EXPECT_TRUE(made.finished);
  EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
  EXPECT_EQ(made.out.trimmed(), QDir(Sample().root).filePath("second/context.ini"));
  // The data folder already has contents, so the same call must refuse it with exit code 1.
  const ProgramRun refused = RunProgram({"--create-sample", DataFolder()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("is not empty")) << refused.err.toStdString();
}

}  // namespace
}  // namespace veltrane::test
