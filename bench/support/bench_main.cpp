/*
 * Runs a benchmark program from start to finish and sums up its figures. RunBenchmarks installs a
 * UI service that answers prompts by itself, then hands the library a reporter that notes failures
 * and collects times per benchmark. Pairs registered through ReportRatio wait in a shared list
 * until the reporter's Finalize divides their medians, so they must be registered before the run
 * ends. TripCount works beside this, turning the difference between two readings of the round-trip
 * counter into per-iteration counters.
 */
#include "support/bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/db_backend.h"
#include "support/bench_server.h"

namespace veltrane::bench {

// Any non-empty value counts, even "0"; a variable set to nothing gives a timed run.
bool SmokeRun() { return !qEnvironmentVariableIsEmpty("VELTRANE_BENCH_SMOKE"); }

int DataSize(int full, int smoke) { return SmokeRun() ? smoke : full; }

MsgResult AnsweringUi::MsgBox(const MessageRequest&) {
  ++prompts;
  return MsgResult::OK;
}
std::optional<QString> AnsweringUi::InputBox(const InputRequest&) {
  ++prompts;
  return std::nullopt;
}
int AnsweringUi::ShowModal(QObject*) {
  ++prompts;
  return 0;
}
std::optional<QString> AnsweringUi::FileDialog(const FileRequest&) {
  ++prompts;
  return std::nullopt;
}
std::optional<QDate> AnsweringUi::PickDate(const DateRequest&) {
  ++prompts;
  return std::nullopt;
}
bool AnsweringUi::ChoosePrinter(PrintRequest&) {
  ++prompts;
  return false;
}

// The count starts here, so trips made before construction are left out.
TripCount::TripCount(benchmark::State& state, bool server)
    : state_(state), server_(server), start_(roundtrips::Count()) {}

qint64 TripCount::Trips() { return roundtrips::Count(); }

TripCount::~TripCount() {
  // With 100 at the start, 1150 now and 50 excluded, 1000 trips remain; over 500 iterations the
  // counter shows 2.
  const double trips = double(roundtrips::Count() - start_ - excluded_);
  state_.counters["trips"] = benchmark::Counter(trips, benchmark::Counter::kAvgIterations);
  // At 1 ms a trip, the number of trips is also the number of milliseconds, so the same figure
  // serves.
  if (server_) state_.counters["ms_at_1ms_rtt"] = benchmark::Counter(trips, benchmark::Counter::kAvgIterations);
}

bool AnsweringUi::EditReminder(ReminderRequest&) {
  ++prompts;
  return false;
}

namespace {
// Not owned: the UI service passed to SetUi owns the object.
AnsweringUi* g_answers = nullptr;

// Whether a run ended with an error (the library's field changed its name).
template <class Run>
auto Failed(const Run& run, int) -> decltype(bool(run.error_occurred)) {
  return run.error_occurred;
}
// The literal 0 at the call prefers the int overload; this one is chosen only when Run has no
// error_occurred field.
template <class Run>
bool Failed(const Run& run, long) {
  return !run.skip_message.empty();
}

struct Ratio {
  std::string name, base, what;
};
// Built on first use, so a pair can be registered even while other static objects are being
// initialised.
std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

// The console's report, noting whether any run failed and keeping each
// benchmark's times (wall clock and this process's CPU) for the ratios
// printed at the end. On a loaded machine the wall clock of both sides is
// inflated by waits for a core, so the CPU ratio is the steadier figure;
// for a server the CPU column leaves out the server's own work.
class NotingReporter : public benchmark::ConsoleReporter {
 public:
  bool failed = false;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      failed = failed || Failed(run, 0);
      if (Failed(run, 0)) continue;
      // Each repetition; with only the aggregates reported, their median.
      if (run.run_type == Run::RT_Iteration) {
        // function_name leaves out the arguments, so runs of one benchmark with different
        // arguments share a list and a median.
        real_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        cpu_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
      } else if (run.aggregate_name == "median") {
        medianReal_[run.run_name.function_name] = run.GetAdjustedRealTime();
        medianCpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    bool heading = false;
    for (const Ratio& r : Ratios()) {
      const double name = Median(real_, medianReal_, r.name), base = Median(real_, medianReal_, r.base);
      // Median gives 0 for a benchmark without times, which also keeps the division below from
      // dividing by zero.
      if (name <= 0 || base <= 0) continue;
      if (!heading) std::printf("\nRatios (median of the repetitions):%48s %7s\n", "real", "CPU");
      heading = true;
      const double nameCpu = Median(cpu_, medianCpu_, r.name), baseCpu = Median(cpu_, medianCpu_, r.base);
      std::printf("  %-34s / %-28s %6.2fx", r.name.c_str(), r.base.c_str(), name / base);
      if (nameCpu > 0 && baseCpu > 0) {
        std::printf(" %6.2fx", nameCpu / baseCpu);
      } else {
        std::printf(" %7s", "-");
      }
      std::printf("  %s\n", r.what.c_str());
    }
    std::fflush(stdout);
  }

 private:
  using Times = std::map<std::string, std::vector<double>>;
  static double Median(const Times& times, const std::map<std::string, double>& medians, const std::string& name) {
    const auto it = times.find(name);
    if (it == times.end() || it->second.empty()) {
      // The library's own median serves only when no single repetition was seen.
      const auto m = medians.find(name);
      return m == medians.end() ? 0 : m->second;
    }
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    // Sorted 1, 2, 9 gives 2; sorted 1, 2, 4, 9 gives (2 + 4) / 2 = 3.
    return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
  }
  Times real_;
  Times cpu_;
  std::map<std::string, double> medianReal_;
  std::map<std::string, double> medianCpu_;
};
}  // namespace

void ReportRatio(const char* name, const char* base, const char* what) { Ratios().push_back({name, base, what}); }

// Valid only once RunBenchmarks has set the pointer.
AnsweringUi& Answers() { return *g_answers; }

int RunBenchmarks(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto ui = std::make_unique<AnsweringUi>();
  // Taken before the move, which leaves ui empty.
  g_answers = ui.get();
  SetUi(std::move(ui));
  benchmark::Initialize(&argc, argv);
  // An argument neither Qt nor the library took ends the program with 2, before any benchmark
  // runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  NotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Stopped while the application object still exists, not left to the destruction of static
  // objects.
  BenchServer::StopIfStarted();
  return reporter.failed ? 1 : 0;
}

}  // namespace veltrane::bench
