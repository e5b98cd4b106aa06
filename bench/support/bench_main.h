#pragma once
// What every benchmark program shares: the size of its data, a UI service
// that answers for the user nobody is, and its main.
//
// A smoke run (VELTRANE_BENCH_SMOKE set, as CI runs each benchmark) builds
// small data and fails when a benchmark reports an error, so a benchmark
// that no longer runs to the end is noticed; its figures mean nothing.

#include <benchmark/benchmark.h>

#include <QDate>
#include <optional>

#include "common/ui_service.h"

namespace veltrane::bench {

bool SmokeRun();

// `full` in a timed run, `smoke` in a smoke run.
int DataSize(int full, int smoke);

// Answers every prompt at once (OK, Cancel, no file, no printer) and counts
// them: nobody is there to answer, and a prompt must not wait for ever.
class AnsweringUi : public UiService {
 public:
  int prompts = 0;
  MsgResult MsgBox(const MessageRequest&) override;
  std::optional<QString> InputBox(const InputRequest&) override;
  int ShowModal(QObject*) override;
  std::optional<QString> FileDialog(const FileRequest&) override;
  std::optional<QDate> PickDate(const DateRequest&) override;
  bool ChoosePrinter(PrintRequest&) override;
  bool EditReminder(ReminderRequest&) override;
};

// Counts the database round trips of a benchmark's iterations (held around
// its loop) and reports them per iteration as "trips"; for a server also
// "ms_at_1ms_rtt", what those trips add on a network whose round trip takes
// 1 ms (the benchmarks run on a local socket, where a trip is nearly free).
class TripCount {
 public:
  TripCount(benchmark::State& state, bool server);
  ~TripCount();
  TripCount(const TripCount&) = delete;
  TripCount& operator=(const TripCount&) = delete;

  // Runs an iteration's set-up with the clock stopped and its trips left
  // out of the count.
  template <class Setup>
  void Untimed(Setup&& setup) {
    state_.PauseTiming();
    const qint64 before = Trips();
    setup();
    excluded_ += Trips() - before;
    state_.ResumeTiming();
  }

 private:
  static qint64 Trips();
  benchmark::State& state_;
  bool server_;
  qint64 start_;
  qint64 excluded_ = 0;
};

// Prints, after every run, how many times the time of benchmark `name` is
// that of benchmark `base`, in wall-clock and in CPU time (their names without "/iterations:..." and the
// like; the median of repetitions where there are several), with `what`
// saying what the ratio stands for. A pair either side of which did not run
// is left out.
void ReportRatio(const char* name, const char* base, const char* what);

// The answering UI that RunBenchmarks installed.
AnsweringUi& Answers();

// The program's main: the offscreen platform unless another is set, the
// application, the answering UI, every benchmark asked for on the command
// line, then the private server stopped. 0, or 1 when a benchmark reported
// an error.
int RunBenchmarks(int argc, char** argv);

}  // namespace veltrane::bench
