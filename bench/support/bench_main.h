#pragma once
// What every benchmark program shares: the size of its data, a UI service
// that answers for the user nobody is, and its main.
//
// A smoke run (VELTRANE_BENCH_SMOKE set, as CI runs each benchmark) builds
// small data and fails when a benchmark reports an error, so a benchmark
// that no longer runs to the end is noticed; its figures mean nothing.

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

// The answering UI that RunBenchmarks installed.
AnsweringUi& Answers();

// The program's main: the offscreen platform unless another is set, the
// application, the answering UI, every benchmark asked for on the command
// line, then the private server stopped. 0, or 1 when a benchmark reported
// an error.
int RunBenchmarks(int argc, char** argv);

}  // namespace veltrane::bench
