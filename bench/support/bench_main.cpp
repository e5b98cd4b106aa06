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

TripCount::TripCount(benchmark::State& state, bool server)
    : state_(state), server_(server), start_(roundtrips::Count()) {}

qint64 TripCount::Trips() { return roundtrips::Count(); }

TripCount::~TripCount() {
  const double trips = double(roundtrips::Count() - start_ - excluded_);
  state_.counters["trips"] = benchmark::Counter(trips, benchmark::Counter::kAvgIterations);
  if (server_) state_.counters["ms_at_1ms_rtt"] = benchmark::Counter(trips, benchmark::Counter::kAvgIterations);
}

bool AnsweringUi::EditReminder(ReminderRequest&) {
  ++prompts;
  return false;
}

namespace {
AnsweringUi* g_answers = nullptr;

// Whether a run ended with an error (the library's field changed its name).
template <class Run>
auto Failed(const Run& run, int) -> decltype(bool(run.error_occurred)) {
  return run.error_occurred;
}
template <class Run>
bool Failed(const Run& run, long) {
  return !run.skip_message.empty();
}

struct Ratio {
  std::string name, base, what;
};
std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

// The console's report, noting whether any run failed and keeping each
// benchmark's times for the ratios printed at the end.
class NotingReporter : public benchmark::ConsoleReporter {
 public:
  bool failed = false;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      failed = failed || Failed(run, 0);
      if (run.run_type == Run::RT_Iteration && !Failed(run, 0)) {
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    bool heading = false;
    for (const Ratio& r : Ratios()) {
      const double name = Median(r.name), base = Median(r.base);
      if (name <= 0 || base <= 0) continue;
      if (!heading) std::printf("\nRatios (real time):\n");
      heading = true;
      std::printf("  %-34s / %-28s %6.2fx  %s\n", r.name.c_str(), r.base.c_str(), name / base, r.what.c_str());
    }
    std::fflush(stdout);
  }

 private:
  double Median(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end() || it->second.empty()) return 0;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> times_;
};
}  // namespace

void ReportRatio(const char* name, const char* base, const char* what) { Ratios().push_back({name, base, what}); }

AnsweringUi& Answers() { return *g_answers; }

int RunBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto ui = std::make_unique<AnsweringUi>();
  g_answers = ui.get();
  SetUi(std::move(ui));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  NotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  BenchServer::StopIfStarted();
  return reporter.failed ? 1 : 0;
}

}  // namespace veltrane::bench
