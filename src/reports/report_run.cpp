/*
 * Carries one report from prompt to finished lines. RunReport hands the retry helper two steps
 * that share the local answers: the prompt step fills them, and the build step reads them through
 * BuildReportLines. The helper's outcome then decides which lines go back.
 */
#include "reports/report_run.h"

#include <stdexcept>

#include "common/retry.h"
#include "reports/report_text.h"

namespace veltrane {

QStringList BuildReportLines(const ReportEntry& entry, const ReportAnswers& answers) {
  // A catalogue row without a builder ends in an exception here, before any line is made.
  if (!entry.build) throw std::logic_error("this report is not offered");
  QStringList lines;
  entry.build(entry.reportNumber, answers, lines);
  return lines;
}

ReportRun RunReport(const ReportEntry& entry, const QString& nodeText, const ReportPromptAsker& ask,
                    const std::function<void()>& beforeFailureReport) {
  ReportRun run;
  // Taken before the first prompt, so the title's time is the start of the run, however long
  // prompts or retries last.
  const QStringList title = ReportTitleLines(nodeText);
  ReportAnswers answers;
  QStringList body;
  // Stays empty for a report that asks nothing.
  std::function<bool()> prompt;
  if (entry.prompt != ReportPrompt::None) {
    prompt = [&] {
      // The setup function is called on each ask, so its text is fresh for a repeated attempt.
      const PromptAnswer answer = ask(entry.prompt, entry.freeTextSetup ? entry.freeTextSetup() : FreeTextSetup{});
      if (!answer) return false;
      // A date range with either end blank counts as cancelled, so the builder does not run with
      // half a range.
      if (entry.prompt == ReportPrompt::DateRange &&
          (answer->dateStart.trimmed().isEmpty() || answer->dateEnd.trimmed().isEmpty())) {
        return false;
      }
      answers = *answer;
      return true;
    };
  }
  // The assignment replaces body only when the build returns; lines from an attempt that threw are
  // lost with its local list.
  const AskedRetry outcome = RunWithRetryAsking(
      failure::RM152, kRetrieveFailed, prompt, [&] { body = BuildReportLines(entry, answers); }, beforeFailureReport);
  if (outcome == AskedRetry::Cancelled) {
    run.outcome = ReportRun::Outcome::Cancelled;
    return run;
  }
  const bool done = outcome == AskedRetry::Done;
  run.outcome = done ? ReportRun::Outcome::Done : ReportRun::Outcome::Failed;
  run.lines = title;
  if (done) run.lines += body;
  return run;
}

}  // namespace veltrane
