// Twenty start-ups of the real program under a window manager (openbox), on a
// data folder kept on the test server, with a database password the server
// refuses: every failure box the start-up shows is read from the screen and
// stays there until it is answered. Some start-ups are made with no key
// touched, some with a Return held down since before the start, and some with
// the Return that answers a box held for a moment: the box before must not
// take its repeats for answers of the next one.
//
// CTest runs this test as server.startup_boxes_on_a_display, under xvfb-run,
// after it has started the test server.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "common/activity_log.h"
#include "host/host_environment.h"
#include "host/sample_environment.h"
#include "support/qstring_print.h"
#include "support/qt_app.h"
#include "support/server_test.h"
#include "support/test_env.h"

namespace veltrane::test {
namespace {

constexpr int kStartUps = 20;
// How long a box is read before it is answered.
constexpr int kReadingMs = 700;

QString Run(const QString& program, const QStringList& args, QString* errors = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QStringList& args) { return Run("xdotool", args); }

struct Window {
  QString id;
  QString title;
  QRect geometry;
};

// The visible windows that have a title, with where they lie.
std::vector<Window> VisibleWindows() {
  std::vector<Window> windows;
  for (const QString& id : Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts)) {
    Window w{id, Xdotool({"getwindowname", id}), {}};
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : Xdotool({"getwindowgeometry", "--shell", id}).split('\n')) {
      const QString value = line.section('=', 1);
      if (line.startsWith("X=")) x = value.toInt();
      if (line.startsWith("Y=")) y = value.toInt();
      if (line.startsWith("WIDTH=")) width = value.toInt();
      if (line.startsWith("HEIGHT=")) height = value.toInt();
    }
    w.geometry = QRect(x, y, width, height);
    if (!w.title.isEmpty() && width > 0) windows.push_back(w);
  }
  return windows;
}

bool IsMainWindow(const Window& w) { return w.title.startsWith("Veltrane") && w.geometry.width() >= 700; }

// A window is drawn when what the screen shows of it holds its text (dark
// pixels) on its face (the light colour most of it has). `window` 0 reads the
// screen's rectangle `where`; a window's own id reads what the screen shows
// where the window lies, wherever the window manager put it.
bool DrawnOnScreen(const QRect& where, WId window = 0) {
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(window, where.x(), where.y(), where.width(), where.height())
                          .toImage();
  if (shot.isNull()) return false;
  qsizetype dark = 0, light = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const int grey = qGray(shot.pixel(x, y));
      if (grey < 80) ++dark;
      if (grey > 200) ++light;
    }
  }
  const qsizetype all = qsizetype(shot.width()) * shot.height();
  return dark > all / 200 && light > all / 2;
}

// A Return held down, repeated as the window system repeats a held key
// (held_key.py), until let go.
class HeldReturn {
 public:
  HeldReturn() {
    key_.start("python3", {QStringLiteral(VELTRANE_HELD_KEY), "Return"});
    key_.waitForReadyRead(10000);
  }
  ~HeldReturn() { LetGo(); }
  void LetGo() {
    if (key_.state() == QProcess::NotRunning) return;
    key_.terminate();
    if (!key_.waitForFinished(5000)) key_.kill();
  }

 private:
  QProcess key_;
};

enum class Keys { Untouched, HeldFromBefore, AnswerHeld };

const char* Name(Keys keys) {
  switch (keys) {
    case Keys::Untouched: return "no key touched";
    case Keys::HeldFromBefore: return "a Return held since before the start";
    case Keys::AnswerHeld: return "each answer's Return held for a moment";
  }
  return "";
}

struct StartUp {
  QStringList answered;  // the boxes read and answered, by title
  QStringList problems;  // boxes that went unanswered or were not drawn
  bool mainWindowShown = false;
};

// One start-up, read as a user reads it: each box that appears is watched
// for kReadingMs, looked at on the screen and answered, until the main
// window shows.
StartUp StartOnce(const QString& context, const QString& work, Keys keys) {
  StartUp seen;
  QProcess program;
  QDir().mkpath(work + "/run");
  QFile::setPermissions(work + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", work);
  env.insert("XDG_DATA_HOME", work + "/share");
  env.insert("XDG_CONFIG_HOME", work + "/config");
  env.insert("XDG_RUNTIME_DIR", work + "/run");
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(work);

  std::unique_ptr<HeldReturn> held;
  if (keys == Keys::HeldFromBefore) held = std::make_unique<HeldReturn>();
  program.start(QStringLiteral(VELTRANE_PROGRAM), {"--context", context});
  if (!program.waitForStarted()) {
    seen.problems << "the program did not start";
    return seen;
  }

  QElapsedTimer total;
  total.start();
  QString current;  // the id of the box being read
  QString currentTitle;
  QElapsedTimer reading;
  while (total.elapsed() < 120000 && program.state() == QProcess::Running) {
    const std::vector<Window> windows = VisibleWindows();
    const Window* box = nullptr;
    bool main = false;
    for (const Window& w : windows) {
      if (IsMainWindow(w)) {
        main = true;
      } else {
        box = &w;
      }
    }
    if (!current.isEmpty() && (!box || box->id != current)) {
      seen.problems << currentTitle + " went before it was answered";
      current.clear();
    }
    if (box && current.isEmpty()) {
      current = box->id;
      currentTitle = box->title;
      reading.start();
    }
    if (box && reading.elapsed() >= kReadingMs) {
      if (!DrawnOnScreen(box->geometry)) seen.problems << box->title + " is not drawn on the screen";
      if (held) held->LetGo();
      Xdotool({"windowactivate", "--sync", box->id});
      if (keys == Keys::AnswerHeld) {
        HeldReturn answer;
        QThread::msleep(800);
      } else {
        Xdotool({"key", "Return"});
      }
      seen.answered << box->title;
      // The answered box goes; the next one is read afresh.
      QElapsedTimer going;
      going.start();
      while (going.elapsed() < 10000) {
        bool stillThere = false;
        for (const Window& w : VisibleWindows()) stillThere = stillThere || w.id == current;
        if (!stillThere) break;
        QThread::msleep(50);
      }
      current.clear();
      continue;
    }
    if (main && !box) {
      seen.mainWindowShown = true;
      break;
    }
    QThread::msleep(50);
  }
  held.reset();
  program.kill();
  program.waitForFinished(10000);
  return seen;
}

// The failures the activity log holds, by title ("RM182 : Retrieval Error").
QStringList LoggedFailures(const QString& log) {
  QStringList logged;
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return logged;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    const qsizetype at = line.indexOf("ERROR: ");
    if (at >= 0) logged << line.mid(at + 7).section(" (", 0, 0);
  }
  return logged;
}

// Starts the window manager on the display and waits until it manages
// windows: it answers for the active window, and a window shown then is put
// on the screen.
bool StartWindowManager(QProcess& wm) {
  wm.start("openbox", {"--sm-disable"});
  if (!wm.waitForStarted()) return false;
  const auto waitFor = [](const std::function<bool()>& ready) {
    for (int i = 0; i < 200; ++i) {
      QCoreApplication::processEvents();
      if (ready()) return true;
      QThread::msleep(50);
    }
    return false;
  };
  if (!waitFor([] {
        QString errors;
        Run("xdotool", {"getactivewindow"}, &errors);
        return !errors.contains("not support");
      })) {
    return false;
  }
  QWidget probe;
  probe.resize(200, 100);
  probe.show();
  return waitFor([&] { return probe.windowHandle()->isExposed(); });
}

TEST(StartUpBoxesOnDisplay, EveryBoxOfAServerStartWithARefusedPasswordStaysUntilAnswered) {
  EnsureQtApp();
  ASSERT_NE(QGuiApplication::platformName(), "offscreen") << "runs on an X display (xvfb-run)";
  ASSERT_TRUE(OnServer()) << "runs against the test server that CTest starts";
  QProcess wm;
  ASSERT_TRUE(StartWindowManager(wm)) << "openbox did not start";

  TempFolder temp;
  SampleOptions options;
  options.itemsPerKind = 1;
  const SampleEnvironment sample = CreateSampleEnvironment(temp.File("env"), options);
  UseServerIfAsked(QDir(sample.root).filePath("data"));
  HostEnvironment environment = ReadHostContext(sample.contextFile);
  environment.databasePassword = "not-" + ServerPassword();
  const QString context = temp.File("context-refused.ini");
  WriteHostContext(context, environment);
  const QString log = QDir(environment.paths.value(3)).filePath(kActivityLogFile);

  const Keys kinds[] = {Keys::Untouched, Keys::HeldFromBefore, Keys::AnswerHeld};
  for (int run = 0; run < kStartUps; ++run) {
    const Keys keys = kinds[run % 3];
    SCOPED_TRACE(QString("start-up %1, %2").arg(run + 1).arg(Name(keys)).toStdString());
    QFile::remove(log);
    const StartUp seen = StartOnce(context, temp.File(QString("work-%1").arg(run)), keys);
    EXPECT_TRUE(seen.problems.isEmpty()) << seen.problems.join("; ").toStdString();
    EXPECT_TRUE(seen.mainWindowShown);
    const QStringList logged = LoggedFailures(log);
    EXPECT_FALSE(logged.isEmpty()) << "the start-up logged no failure";
    // Every failure logged was a box the user read and answered, in order.
    QStringList answeredFailures;
    for (const QString& title : seen.answered) {
      if (title.startsWith("RM")) answeredFailures << title;
    }
    EXPECT_EQ(answeredFailures, logged);
  }
  wm.terminate();
  wm.waitForFinished(5000);
}

}  // namespace
}  // namespace veltrane::test
