#include "reports/report_run.h"

#include <stdexcept>

#include "common/process_state.h"
#include "common/retry.h"
#include "reports/report_text.h"

namespace veltrane {

QStringList BuildReportLines(const ReportEntry& entry, const ReportAnswers& answers) {
  if (!entry.build) throw std::logic_error("this report is not offered");
  QStringList lines;
  entry.build(entry.reportNumber, answers, lines);
  return lines;
}

ReportRun RunReport(const ReportEntry& entry, const QString& nodeText, const ReportPromptAsker& ask) {
  ReportRun run;
  const QStringList title = ReportTitleLines(nodeText);
  bool cancelled = false;
  QStringList body;
  const bool done = RetryRead(failure::RM152, [&] {
    body.clear();
    ReportAnswers answers;
    if (entry.prompt != ReportPrompt::None) {
      ProcessState& s = State();
      s.PromptStatus = QStringLiteral(" ");
      ask(entry.prompt, entry.freeTextSetup ? entry.freeTextSetup() : FreeTextSetup{});
      cancelled = s.PromptStatus.trimmed().isEmpty() ||
                  (entry.prompt == ReportPrompt::DateRange &&
                   (s.PromptDateStart.trimmed().isEmpty() || s.PromptDateEnd.trimmed().isEmpty()));
      if (cancelled) return;
      answers = {s.PromptValue, s.PromptDateStart, s.PromptDateEnd};
    }
    body = BuildReportLines(entry, answers);
  });
  if (cancelled) {
    run.outcome = ReportRun::Outcome::Cancelled;
    return run;
  }
  run.outcome = done ? ReportRun::Outcome::Done : ReportRun::Outcome::Failed;
  run.lines = title;
  if (done) run.lines += body;
  return run;
}

}  // namespace veltrane
