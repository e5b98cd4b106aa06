// The start-up on a real X display (Xvfb), with the real message boxes:
// what the offscreen platform does not show. Closing a window there counts
// towards "last window closed" as it does for a user, and the program itself
// is started as the host starts it.
//
// CTest runs this program under xvfb-run with QT_QPA_PLATFORM=xcb; xdotool
// answers the program's message boxes.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/ui/qt_ui_service.h"
#include "host/host_fixture.h"
#include "host/startup_rules.h"
#include "mainwindow/ui/frm_main.h"
#include "support/qt_app.h"
#include "support/test_env.h"

namespace veltrane::test {
namespace {

QByteArray Noise(int size) {
  QByteArray noise;
  for (int i = 0; i < size; ++i) noise.append(static_cast<char>((i * 7919 + 13) % 251));
  return noise;
}

void WriteFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(content);
}

class OnDisplay : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    EnsureQtApp();
    ASSERT_NE(QGuiApplication::platformName(), "offscreen") << "runs on an X display (xvfb-run)";
    InstallUserInterfaceStarter();
  }
};

// A box closed while only the wait window (a splash window) is up must not
// end the application, and every later message must still be shown.
TEST_F(OnDisplay, MessagesClosedDuringTheStartUpLeaveTheProgramRunning) {
  const SampleEnvironment sample = MakeSample();
  // A main database of random bytes: the upgrade, the listing and the other
  // reads of it each report their failure.
  WriteFile(QDir(sample.root).filePath(QString("data/") + kMainDb), Noise(8192));
  clsMain main;
  HandOverHostContext(Install(sample.contextFile), main);
  std::unique_ptr<UiService> previous = TakeUi();
  SetUi(std::make_unique<QtUiService>());
  // What a QApplication does unless told otherwise.
  QGuiApplication::setQuitOnLastWindowClosed(true);

  QStringList shown;
  bool mainWindowShown = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (!box->isVisible()) return;
      shown << box->windowTitle();
      box->close();  // with the window's close button, as a user would
      return;
    }
    frmMain* w = MainWindowIfLoaded();
    if (w && w->isVisible() && !mainWindowShown) {
      mainWindowShown = true;
      QCoreApplication::exit(42);  // still running: stop it here
    }
  });
  user.start(20);
  QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });

  main.M_Execute();
  const int code = QApplication::exec();
  user.stop();
  SetUi(std::move(previous));

  EXPECT_EQ(code, 42) << "the application stopped before the main window was shown; messages: "
                      << shown.join(" | ").toStdString();
  EXPECT_TRUE(mainWindowShown);
  EXPECT_EQ(endProgramCalls, 0);
  // Each failed step reported and the next one ran.
  EXPECT_GE(shown.size(), 2) << shown.join(" | ").toStdString();
}

// A user who reads each box of the start-up for a while before answering it.
// What the user answered and what went away before that (not answered by the
// user); the start-up ran until the main window had been shown a moment.
struct StartUpSeen {
  int code = 0;
  QStringList answered;
  QStringList vanished;
};

StartUpSeen StartAsAPatientUser(clsMain& main) {
  std::unique_ptr<UiService> previous = TakeUi();
  SetUi(std::make_unique<QtUiService>());
  StartUpSeen seen;
  QPointer<QMessageBox> current;
  QElapsedTimer reading;
  bool mainWindowShown = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (current && !current->isVisible()) {
      seen.vanished << current->windowTitle();
      current = nullptr;
    }
    if (!current) {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible()) {
          current = box;
          reading.start();
        }
      }
    }
    if (current && reading.elapsed() > 1500) {
      seen.answered << current->windowTitle();
      QMessageBox* box = current;
      current = nullptr;
      box->button(QMessageBox::Ok)->click();
      return;
    }
    frmMain* w = MainWindowIfLoaded();
    if (!current && w && w->isVisible() && !mainWindowShown) {
      mainWindowShown = true;
      QTimer::singleShot(2000, [] { QCoreApplication::exit(42); });
    }
  });
  user.start(20);
  QTimer::singleShot(90000, [] { QCoreApplication::exit(99); });

  main.M_Execute();
  seen.code = QApplication::exec();
  user.stop();
  SetUi(std::move(previous));
  return seen;
}

// The failures the activity log holds ("RM182 : Retrieval Error").
QStringList LoggedFailures() {
  QStringList logged;
  QFile log(QDir(State().HostLogPath).filePath(kActivityLogFile));
  if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) return logged;
  for (const QString& line : QString::fromUtf8(log.readAll()).split('\n')) {
    const qsizetype at = line.indexOf("ERROR: ");
    if (at >= 0) logged << line.mid(at + 7).section(" (", 0, 0);
  }
  return logged;
}

// The start-up ran to its main window, and the user answered every failure
// the log holds, in its order, and no box went away unanswered.
void ExpectEveryFailureAnswered(const StartUpSeen& seen, int failures) {
  EXPECT_EQ(seen.code, 42) << seen.answered.join(" | ").toStdString();
  EXPECT_TRUE(seen.vanished.isEmpty()) << "closed without an answer: " << seen.vanished.join(" | ").toStdString();
  const QStringList logged = LoggedFailures();
  EXPECT_GE(logged.size(), failures);
  EXPECT_EQ(seen.answered, logged);
}

// Every failure the start-up logs is a box that stays on the screen until the
// user answers it: none closes by itself when the start-up goes on, and none
// is skipped.
TEST_F(OnDisplay, EveryFailureOfADamagedMainDatabaseStaysUntilAnswered) {
  const SampleEnvironment sample = MakeSample();
  WriteFile(QDir(sample.root).filePath(QString("data/") + kMainDb), Noise(8192));
  clsMain main;
  HandOverHostContext(Install(sample.contextFile), main);

  ExpectEveryFailureAnswered(StartAsAPatientUser(main), 3);
}

TEST_F(OnDisplay, EveryFailureOfALocatorNamingAMissingFolderStaysUntilAnswered) {
  const SampleEnvironment sample = MakeSample();
  {
    Database locator = Database::OpenSeparate(QDir(sample.root).filePath(QString("program/") + kLocatorDb));
    locator.Execute("UPDATE eConfig SET ActiveDB = ?", {QDir(sample.root).filePath("nowhere")});
  }
  clsMain main;
  HandOverHostContext(Install(sample.contextFile), main);

  ExpectEveryFailureAnswered(StartAsAPatientUser(main), 4);
}

// --- The program itself ---------------------------------------------------

// Runs a tool to its end; its standard output.
QString Run(const QString& program, const QStringList& args, int timeoutMs = 30000) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Waits for a visible window whose title matches `pattern` and presses
// Return in it; false when none appeared within the time.
bool AnswerWindow(const QString& pattern, int timeoutMs = 20000) {
  QString id;
  for (int waited = 0; waited < timeoutMs && id.isEmpty(); waited += 100) {
    id = Run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
    if (id.isEmpty()) QThread::msleep(100);
  }
  if (id.isEmpty()) return false;
  Run("xdotool", {"windowfocus", "--sync", id, "key", "Return"});
  return true;
}

// The program started as the host starts it, in a folder of its own with
// its user folders there too.
void Prepare(QProcess& program, const QString& work) {
  ASSERT_TRUE(QDir().mkpath(work));
  program.setWorkingDirectory(work);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", work);
  env.insert("XDG_DATA_HOME", work + "/share");
  env.insert("XDG_CONFIG_HOME", work + "/config");
  env.insert("XDG_RUNTIME_DIR", work + "/run");
  program.setProcessEnvironment(env);
  QDir().mkpath(work + "/run");
  // A runtime folder anyone may read is not taken for one, and the program
  // would fall back to the shared one (and its instance lock).
  QFile::setPermissions(work + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The id of a visible window of the program at least `minWidth` wide whose
// title matches; empty when none appeared within the time.
QString WaitForWindow(const QString& pattern, int minWidth, int timeoutMs = 30000) {
  for (int waited = 0; waited < timeoutMs; waited += 200) {
    for (const QString& id : Run("xdotool", {"search", "--onlyvisible", "--name", pattern}).split('\n')) {
      if (id.isEmpty()) continue;
      const QString geometry = Run("xdotool", {"getwindowgeometry", "--shell", id});
      for (const QString& line : geometry.split('\n')) {
        if (line.startsWith("WIDTH=") && line.mid(6).toInt() >= minWidth) return id;
      }
    }
    QThread::msleep(200);
  }
  return {};
}

TEST(ProgramOnDisplay, AStartRunsToTheMainWindowAndARefusedSecondStartEndsNonZero) {
  EnsureQtApp();
  TempFolder temp;
  const QString work = temp.File("work");
  SampleOptions options;
  options.itemsPerKind = 1;
  const SampleEnvironment sample = CreateSampleEnvironment(temp.File("env"), options);

  QProcess first;
  Prepare(first, work);
  first.start(QStringLiteral(VELTRANE_PROGRAM), {"--context", sample.contextFile});
  ASSERT_TRUE(first.waitForStarted());
  EXPECT_FALSE(WaitForWindow("^Veltrane", 700).isEmpty()) << "the main window never showed";
  EXPECT_EQ(first.state(), QProcess::Running);

  // The same user again: refused with its message, and not with status 0.
  QProcess second;
  Prepare(second, work);
  second.start(QStringLiteral(VELTRANE_PROGRAM), {"--context", sample.contextFile});
  ASSERT_TRUE(second.waitForStarted());
  EXPECT_TRUE(AnswerWindow("^" + kSecondInstanceTitle + "$"));
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 1);

  EXPECT_EQ(first.state(), QProcess::Running);
  first.terminate();
  first.waitForFinished(10000);
}

TEST(ProgramOnDisplay, ABadContextFileIsRefusedWithOneMessageBeforeAnyDatabase) {
  EnsureQtApp();
  TempFolder temp;
  struct Case {
    const char* name;
    QByteArray content;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "[R_USER] 14"},
      {"random", Noise(4096), "not a text file"},
      {"sections", "[Program]\nFolder=/nowhere\n[R_USER]\n2=Ruth Baker\n14=1\n", "[R_PATH] 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString work = temp.File(QString("work-%1").arg(c.name));
    const QString context = temp.File(QString("%1.ini").arg(c.name));
    WriteFile(context, c.content);

    QProcess program;
    Prepare(program, work);
    program.start(QStringLiteral(VELTRANE_PROGRAM), {"--context", context});
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_TRUE(AnswerWindow("^Host Context$")) << "no message shown";
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(context)) << said.toStdString();
    EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
    // Nothing was created where the program ran, nor in its user folders.
    const QStringList left = QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"run"}) << left.join(", ").toStdString();
    EXPECT_TRUE(QDir(work + "/run").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  }
}

}  // namespace
}  // namespace veltrane::test
