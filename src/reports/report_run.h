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

#include "reports/report_catalogue.h"

namespace veltrane {

// Shows the prompt of that kind (the free text prepared as the setup says)
// and returns when it has closed; its answer is in PromptStatus,
// PromptValue, PromptDateStart and PromptDateEnd. An asker with no use for
// the setup may take the prompt alone.
class ReportPromptAsker {
 public:
  ReportPromptAsker() = default;
  template <class F>
  requires std::invocable<F&, ReportPrompt, const FreeTextSetup&> ReportPromptAsker(F ask) : ask_(std::move(ask)) {}
  template <class F>
  requires(std::invocable<F&, ReportPrompt> && !std::invocable<F&, ReportPrompt, const FreeTextSetup&>)
      ReportPromptAsker(F ask)
      : ask_([ask = std::move(ask)](ReportPrompt p, const FreeTextSetup&) mutable { ask(p); }) {}

  void operator()(ReportPrompt prompt, const FreeTextSetup& setup = {}) const { ask_(prompt, setup); }

 private:
  std::function<void(ReportPrompt, const FreeTextSetup&)> ask_;
};

struct ReportRun {
  enum class Outcome { Done, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  // Done: the whole report. Failed (after the RM152 message): the title
  // lines only. Cancelled: nothing.
  QStringList lines;
};

// Runs the report of the entry; `nodeText` is the menu node's text, which
// becomes the title line. PromptStatus is set to " " before each prompt, so
// a prompt that could not be shown (its list failed) ends the run as
// cancelled rather than reusing an earlier answer.
ReportRun RunReport(const ReportEntry& entry, const QString& nodeText, const ReportPromptAsker& ask);

// The lines of a report (after the title lines) for these answers, without
// prompts or retries: one attempt. Throws on a database failure.
QStringList BuildReportLines(const ReportEntry& entry, const ReportAnswers& answers);

}  // namespace veltrane
