#pragma once
// One run of a built-in report, from its menu entry to its last line: the
// three title lines, then the report's prompt and lines under the retry
// convention (RM152). Every attempt starts again from its prompt and builds
// its lines from scratch, so the lines handed back never hold a failed
// attempt's part. Windows show the prompts (through the asker) and the
// lines; nothing here touches a widget.

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <optional>

#include "reports/report_catalogue.h"

namespace veltrane {

// What a prompt answered: the value (selection and free text) or the two
// dates (date range); nullopt when the user cancelled it or it could not be
// shown (its list failed). The run takes the answer as given, so no earlier
// answer is ever reused.
using PromptAnswer = std::optional<ReportAnswers>;

// Shows the prompt of that kind (the free text prepared as the setup says)
// and returns its answer once it has closed. An asker with no use for the
// setup may take the prompt alone.
class ReportPromptAsker {
 public:
  ReportPromptAsker() = default;
  template <class F>
  requires std::invocable<F&, ReportPrompt, const FreeTextSetup&> ReportPromptAsker(F ask) : ask_(std::move(ask)) {}
  template <class F>
  requires(std::invocable<F&, ReportPrompt> && !std::invocable<F&, ReportPrompt, const FreeTextSetup&>)
      ReportPromptAsker(F ask)
      : ask_([ask = std::move(ask)](ReportPrompt p, const FreeTextSetup&) mutable -> PromptAnswer { return ask(p); }) {}

  PromptAnswer operator()(ReportPrompt prompt, const FreeTextSetup& setup = {}) const {
    return ask_ ? ask_(prompt, setup) : PromptAnswer{};
  }

 private:
  std::function<PromptAnswer(ReportPrompt, const FreeTextSetup&)> ask_;
};

struct ReportRun {
  enum class Outcome { Done, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  // Done: the whole report. Failed (after the RM152 message): the title
  // lines only. Cancelled: nothing.
  QStringList lines;
};

// Runs the report of the entry; `nodeText` is the menu node's text, which
// becomes the title line. Each attempt asks the report's prompt first, then
// reads: the user's time in the prompt is not part of the attempt's wait for
// the database. A prompt with no answer ends the run as cancelled. After
// the last failed attempt `beforeFailureReport` runs (the menu hides its
// busy notice), then RM152 is logged and shown.
ReportRun RunReport(const ReportEntry& entry, const QString& nodeText, const ReportPromptAsker& ask,
                    const std::function<void()>& beforeFailureReport = {});

// The lines of a report (after the title lines) for these answers, without
// prompts or retries: one attempt. Throws on a database failure.
QStringList BuildReportLines(const ReportEntry& entry, const ReportAnswers& answers);

}  // namespace veltrane
