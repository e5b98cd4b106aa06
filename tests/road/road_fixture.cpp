/*
 * Runs the program inside the test process against a sample environment made for each test, then
 * reads back what the steps left in grids, prompts, outbox and databases. SetUp installs the hooks
 * and builds the sample; StartAs hands one account's context to the host object and pumps events
 * until the main window shows, and the listing and details helpers work on that window. Second
 * processes get their own environment under the same temporary folder, and TearDown kills those
 * still running. Answers to prompts have to be scripted before the click that raises them.
 */
#include "road_fixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QThread>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "host/end_program.h"
#include "host/host_environment.h"
#include "host/registry.h"
#include "host/startup_rules.h"
#include "host/ui/startup.h"
#include "support/qt_app.h"
#include "support/server_test.h"

namespace veltrane::test {

namespace {

// The hooks a start needs kept inside the test's folder: preferences, the
// instance lock, the regional date pattern, the program's end and the
// screen (the 1024x768 the windows must fit).
void InstallHooks(const QString& temp, int& endProgramCalls) {
  SetRegistryFile(QDir(temp).filePath("registry.ini"));
  SetInstanceLockFolder(QDir(temp).filePath("run"));
  SetSystemShortDatePattern(QStringLiteral("M/d/yyyy"));
  // The program's end becomes a count, so the test process lives on. The handler holds a reference
  // to the fixture's counter and must not be called after the fixture is gone.
  SetEndProgramHandler([&endProgramCalls] { ++endProgramCalls; });
  SetStartupScreenSize(QSize(1024, 768));
  InstallUserInterfaceStarter();
}

}  // namespace

void RoadTest::SetUp() {
  EnsureQtApp();
  // Printout pages go to the user's cache folder; keep them in the test's.
  previousCache_ = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", temp_.File("cache").toUtf8());
  InstallHooks(temp_.Path(), endProgramCalls_);

  SampleOptions options;
  options.itemsPerKind = 1;
  options.templatesFolder = QStringLiteral(VELTRANE_TEMPLATES);
  // On the server run the sample's data lives on the test server.
  const QString server = temp_.File("server");
  // Has to come before the sample is created, because the options below point to a file in this
  // folder.
  UseServerIfAsked(server);
  // The server asks for a password: the sample's contexts carry it, as the
  // host environment's database password.
  if (OnServer()) {
    options.serverFile = QDir(server).filePath(kServerFile);
    options.databasePassword = ServerPassword();
  }
  sample_ = CreateSampleEnvironment(temp_.File("env"), options);
}

void RoadTest::TearDown() {
  for (auto& program : programs_) {
    if (program->state() != QProcess::NotRunning) {
      // The processes work in the temporary folder, so they are stopped here, while temp_ still
      // exists.
      program->kill();
      program->waitForFinished(5000);
    }
  }
  programs_.clear();
  // qgetenv gives a null array only for a variable that was not set. One that was set but empty is
  // put back as empty rather than removed.
  if (previousCache_.isNull()) {
    qunsetenv("XDG_CACHE_HOME");
  } else {
    qputenv("XDG_CACHE_HOME", previousCache_);
  }
  ScopedTest::TearDown();
}

QString RoadTest::ContextFileOf(Account who) const {
  switch (who) {
    case Account::Regular: return sample_.regularContextFile;
    case Account::LimitedApprover: return sample_.limitedApproverContextFile;
    case Account::ReadOnly: return sample_.readOnlyContextFile;
    // The approver uses the sample's main context file, returned after the switch; an account
    // added without a case of its own would get it too.
    case Account::Approver: break;
  }
  return sample_.contextFile;
}

QString RoadTest::DataFolder() const { return QDir(sample_.root).filePath("data"); }
QString RoadTest::MainDb() const { return QDir(DataFolder()).filePath(kMainDb); }
QString RoadTest::SettingsDb() const { return QDir(DataFolder()).filePath(kSettingsDb); }
QString RoadTest::SamplePath(const QString& relative) const { return QDir(sample_.root).filePath(relative); }

QString RoadTest::ActivityLog() const {
  QFile f(QDir(SamplePath("host/log")).filePath(kActivityLogFile));
  // A log that is missing or cannot be opened reads the same as an empty one.
  return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList RoadTest::OutboxMessages() const {
  const QDir outbox(SamplePath("host/mail/outbox"));
  QStringList files = outbox.entryList({"*.eml"}, QDir::Files, QDir::Name);
  // Full paths make the entries ready to open and let callers compare a list taken before a step
  // with one taken after it.
  for (QString& file : files) file = outbox.filePath(file);
  return files;
}

// --- Starting ---------------------------------------------------------------------------

frmMain& RoadTest::StartAs(Account who) {
  if (MainWindowIfLoaded()) {
    // Another account was signed in: this process starts afresh, as the
    // host does for the next user.
    ResetTestState();
    // The hooks go in again after the reset, before the new host object starts anything.
    InstallHooks(temp_.Path(), endProgramCalls_);
    host_ = std::make_unique<clsMain>();
  }
  // A program ended before (a restore ends it) is not this start's end.
  const int endedBefore = endProgramCalls_;
  // The same context is installed for the process and handed to the host object, both before
  // M_Execute, so the start-up finds them in agreement.
  const HostEnvironment env = ReadCheckedHostContext(ContextFileOf(who));
  InstallHostEnvironment(env);
  HandOverHostContext(env, *host_);
  host_->M_Execute();
  frmMain* w = MainWindowIfLoaded();
  EXPECT_NE(w, nullptr) << "the host's start loaded no main window";
  // A reference has to be returned even on failure. That is also why EXPECT is used here: the
  // fatal ASSERT macros work only in functions returning void.
  if (!w) return MainWindow();
  // The start-up runs on the window's own timer.
  const QDeadlineTimer deadline(10000);
  // Waits for the window, a new end of the program or ten seconds. With one earlier end,
  // endedBefore is 1 and only a count of 2 stops the wait. The short sleep keeps the loop from
  // spinning when no events are pending.
  while (!w->isVisible() && endProgramCalls_ == endedBefore && !deadline.hasExpired()) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  // What the start-up left queued runs before the user's first click, as
  // it does while a user looks at the freshly shown window.
  const QDeadlineTimer settle(200);
  while (!settle.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(w->isVisible()) << "the main window did not show; prompts:\n" << Prompts().toStdString();
  EXPECT_EQ(endProgramCalls_, endedBefore) << "the start-up ended the program";
  return *w;
}

frmMain& RoadTest::Main() {
  frmMain* w = MainWindowIfLoaded();
  EXPECT_NE(w, nullptr) << "no account started";
  return w ? *w : MainWindow();
}

namespace {
// XDG_CACHE_HOME gives "program-xdg_cache_home" in the test's folder. ProgramEnvironment and
// ProgramRuntimeFolder both name folders through here, so a test looks where the second process
// really writes.
QString ProgramFolder(const QString& temp, const char* variable) {
  return QDir(temp).filePath(QString("program-") + QString(variable).toLower());
}

QProcessEnvironment ProgramEnvironment(const QString& temp) {
  // Starts from this process's own environment, including the XDG_CACHE_HOME that SetUp changed;
  // the loop below replaces that value.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // The sample's contexts put the month first, as this process's pinned
  // date pattern does: the program refuses to start when its regional
  // pattern disagrees.
  env.insert("LC_ALL", "en_US.UTF-8");
  // Preferences, caches and the instance lock of the second process stay in
  // the test's folder, apart from this process's.
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const QString folder = ProgramFolder(temp, name);
    QDir().mkpath(folder);
    // A runtime folder must belong to its user alone, with mode 0700. The folders are the same for
    // every second process of a test, so those processes share preferences and instance locks.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(name, folder);
  }
  return env;
}
}  // namespace

QString RoadTest::ProgramRuntimeFolder() const { return ProgramFolder(temp_.Path(), "XDG_RUNTIME_DIR"); }

ProgramRun RoadTest::RunProgram(const QStringList& arguments, int timeoutMs) {
  return RunExecutable(QStringLiteral(VELTRANE_PROGRAM), arguments, timeoutMs);
}

ProgramRun RoadTest::RunExecutable(const QString& executable, const QStringList& arguments, int timeoutMs) {
  QProcess program;
  program.setProcessEnvironment(ProgramEnvironment(temp_.Path()));
  program.start(executable, arguments);
  ProgramRun run;
  // A program that could not start returns with finished false and exitCode still -1, like the
  // defaults; err then holds QProcess's reason.
  if (!program.waitForStarted(10000)) {
    run.err = program.errorString();
    return run;
  }
  // The pipes are read while waiting, so a program with much output does not block on a full pipe.
  run.finished = program.waitForFinished(timeoutMs);
  if (!run.finished) {
    // After the kill a second wait lets the process end, so that what it wrote until then can
    // still be collected. The exit code says nothing useful in this case; look at finished first.
    program.kill();
    program.waitForFinished(5000);
  }
  run.exitCode = program.exitCode();
  run.out = QString::fromUtf8(program.readAllStandardOutput());
  run.err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

QProcess& RoadTest::StartProgram(const QStringList& arguments) {
  // Each process is held by pointer, so a reference returned earlier stays valid when another
  // start makes the vector grow. TearDown ends that validity.
  programs_.push_back(std::make_unique<QProcess>());
  QProcess& program = *programs_.back();
  program.setProcessEnvironment(ProgramEnvironment(temp_.Path()));
  program.start(QStringLiteral(VELTRANE_PROGRAM), arguments);
  EXPECT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
  return program;
}

// --- Modal windows and messages ----------------------------------------------------------

void RoadTest::ShowWindow(QWidget* window) {
  // A window already on the screen is left alone, so its show handling does not run twice.
  if (window->isVisible()) return;
  window->show();
  QApplication::processEvents();
}

void RoadTest::ExpectOk(const QString& text, const QString& title) { ui->ExpectMsgBox(MsgResult::OK, text, title); }

void RoadTest::Answer(MsgResult answer, const QString& text, const QString& title) {
  ui->ExpectMsgBox(answer, text, title);
}

QString RoadTest::PrintToPdf(const QString& name) {
  PrintRequest chosen;
  // The path is returned before anything is printed; read the file only after the step that
  // prints.
  chosen.outputFile = temp_.File(name);
  ui->ExpectPrinter(chosen);
  return chosen.outputFile;
}

QString RoadTest::Prompts() const {
  QStringList lines;
  for (const AskedPrompt& p : ui->Asked()) lines << p.Describe();
  return lines.join("\n");
}

std::vector<AskedPrompt> RoadTest::NewPrompts() {
  const auto& asked = ui->Asked();
  // With five prompts asked and three seen, this returns the fourth and fifth and moves the mark
  // to five. The min keeps the start inside the list should it have become shorter than the mark;
  // the result is then empty.
  std::vector<AskedPrompt> fresh(asked.begin() + std::min(promptsSeen_, asked.size()), asked.end());
  promptsSeen_ = asked.size();
  return fresh;
}

// --- The main window --------------------------------------------------------------------

QStringList RoadTest::Listed() {
  QStringList numbers;
  const FlexGrid* grid = Main().MF1;
  for (int r = 1; r < grid->Rows(); ++r) {
    // Rows with a blank number are left out, so a position in this list is not a grid row;
    // ListedRow finds the row.
    const QString number = grid->TextMatrix(r, 2).trimmed();
    if (!number.isEmpty()) numbers << number;
  }
  return numbers;
}

int RoadTest::ListedRow(const QString& number) {
  const FlexGrid* grid = Main().MF1;
  for (int r = 1; r < grid->Rows(); ++r) {
    // Case is ignored and the cell is trimmed, but the number passed in is not, so it must come
    // without surrounding blanks.
    if (grid->TextMatrix(r, 2).trimmed().compare(number, Qt::CaseInsensitive) == 0) return r;
  }
  return -1;
}

void RoadTest::SelectListed(const QString& number) {
  const int row = ListedRow(number);
  // ListedRow gives -1 for a number not found and never 0, as its search starts at row 1.
  ASSERT_GT(row, 0) << number.toStdString() << " is not listed; listed: " << Listed().join(", ").toStdString();
  ClickCell(Main().MF1, row, 2);
  // This also stops the step when ClickCell failed, since its ASSERT returns only from ClickCell.
  // The comparison is exact, unlike the search for the row, so the number must be given in the
  // case shown.
  ASSERT_EQ(ShownNumber(), number) << "the click on its row did not show it";
}

void RoadTest::Refresh() { Click(Main().Command31); }

QString RoadTest::ShownNumber() { return Main().lblNumber->text().trimmed(); }
QString RoadTest::ShownStatus() { return Main().lblShowStat->text().trimmed(); }

std::vector<RoadTest::ShownLine> RoadTest::ShownLines() {
  std::vector<ShownLine> lines;
  const FlexGrid* grid = Main().grdLineItems;
  for (int r = 1; r < grid->Rows(); ++r) {
    const QString qty = grid->TextMatrix(r, 2).trimmed();
    if (qty.isEmpty()) continue;  // description and total rows
    lines.push_back({grid->TextMatrix(r, 1).trimmed(), qty});
  }
  return lines;
}

// --- The database ------------------------------------------------------------------------

QString RoadTest::MainValue(const QString& sql, const QVariantList& params) {
  // Each call opens the database afresh and lets go of it on return, so the checks hold no
  // connection while the windows work.
  Database db = Database::Open(MainDb());
  Recordset rs = db.Query(sql, params);
  // Only the first field of the first row counts. No row and an empty value look alike here; use
  // CountOf to tell them apart.
  return rs.Next() ? rs.Field(0) : QString();
}

QStringList RoadTest::MainRows(const QString& sql, const QVariantList& params) { return RowsOf(MainDb(), sql, params); }

QStringList RoadTest::RowsOf(const QString& dbFile, const QString& sql, const QVariantList& params) {
  Database db = Database::Open(dbFile);
  Recordset rs = db.Query(sql, params);
  QStringList rows;
  while (rs.Next()) {
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i) fields << rs.Field(i);
    // Fields "A" and "4" give "A|4". Nothing is escaped, so a field holding "|" reads as two.
    rows << fields.join("|");
  }
  return rows;
}

int RoadTest::CountOf(const QString& table, const QString& where, const QVariantList& params) {
  // The table and condition become part of the SQL text, while values belong in params, one for
  // each "?". The condition cannot be left empty; "1=1" counts all rows.
  return MainValue("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toInt();
}

}  // namespace veltrane::test
