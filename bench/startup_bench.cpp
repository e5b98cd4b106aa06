// Start-up on a sample environment of 100,000 items: from the host's call
// to the main window's first paint, run in this process as the program runs
// it. The main window's 500 ms start-up timer is fired at once: its wait is
// fixed and not part of the work measured. Each run reports its time; the
// median of the repetitions is the figure.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   build-bench/bench/startup_bench
//
// The sample is made once per machine in VELTRANE_BENCH_SAMPLE (default
// /tmp/veltrane-startup-sample) and kept for later runs.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "common/process_state.h"
#include "common/ui_service.h"
#include "host/cls_main.h"
#include "host/end_program.h"
#include "host/host_environment.h"
#include "host/registry.h"
#include "host/sample_environment.h"
#include "host/startup_rules.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/frm_main.h"
#include "support/bench_main.h"

using namespace veltrane;

namespace {

const int kItemsPerKind = bench::DataSize(8334, 2);  // twelve kinds: 100,008 items

// Counts the paints of a window.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

QString SampleContext() {
  // A smoke run's small sample is its own, gone when the run ends.
  static QTemporaryDir smokeFolder;
  const QString root = bench::SmokeRun() ? smokeFolder.filePath("sample")
                       : qEnvironmentVariableIsSet("VELTRANE_BENCH_SAMPLE")
                           ? qEnvironmentVariable("VELTRANE_BENCH_SAMPLE")
                           : QDir::temp().filePath("veltrane-startup-sample");
  const QString context = QDir(root).filePath(kSampleContextFile);
  if (QFileInfo::exists(context)) return context;
  QDir(root).removeRecursively();
  SampleOptions options;
  options.itemsPerKind = kItemsPerKind;
  return CreateSampleEnvironment(root, options).contextFile;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  QString context;
  try {
    context = SampleContext();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  QTemporaryDir temp;
  SetRegistryFile(QDir(temp.path()).filePath("registry.ini"));
  SetInstanceLockFolder(QDir(temp.path()).filePath("run"));
  int ended = 0;
  SetEndProgramHandler([&ended] { ++ended; });
  const int promptsBefore = bench::Answers().prompts;
  InstallUserInterfaceStarter();

  int listed = 0;
  for (auto _ : state) {
    ResetProcessState();
    HostEnvironment environment = ReadHostContext(context);
    InstallHostEnvironment(environment);
    clsMain main;
    HandOverHostContext(environment, main);
    PaintWatch watch;

    QElapsedTimer clock;
    clock.start();
    main.M_Execute();
    frmMain& w = MainWindow();
    w.installEventFilter(&watch);
    QMetaObject::invokeMethod(w.Timer1, "timeout", Qt::DirectConnection);
    while (!watch.painted && ended == 0 && clock.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);

    listed = w.MF1->Rows() - 1;
    w.removeEventFilter(&watch);
    UnloadStartupWindows();
    ReleaseInstanceLock();
    if (!watch.painted) state.SkipWithError(ended ? "the start-up refused" : "no paint within 60 s");
  }
  state.counters["items_listed"] = listed;
  state.counters["prompts"] = bench::Answers().prompts - promptsBefore;
  SetEndProgramHandler(nullptr);
  SetRegistryFile(QString());
  SetInstanceLockFolder(QString());
}

BENCHMARK(BM_StartupToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
