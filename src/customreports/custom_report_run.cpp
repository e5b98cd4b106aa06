/*
 * Takes a report title through to the rows of its statement. RunCustomReportDefinition reads the
 * stored text, fills in the fixed variables, lets the asker supply the prompted ones and hands the
 * outcome to RunUsersSql. Each stage can end the run with its own Outcome, and the later stages
 * are then skipped. Session values and the last database error live in the shared State().
 */
#include "customreports/custom_report_run.h"

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "customreports/report_definitions.h"

namespace veltrane {

namespace {

// The whole statement is upper-cased even when the tag is absent, so quoted literals and values
// put in by earlier steps change case too. Tags must be given in upper case to match.
void Substitute(QString& statement, const char* tag, const QString& value) {
  statement = statement.toUpper();
  statement.replace(QLatin1String(tag), value);
}

const QString kReportOnlyReads = QStringLiteral(
    "Could not process request.\r\nA report may only read data: this statement would change data, holds a second "
    "statement or calls a function that reports do not use.");

// An apostrophe in a value would end the quoted literal that a definition puts around the tag;
// O'Brien becomes O`Brien.
QString NoApostrophes(QString value) { return value.replace('\'', '`'); }

// "02:05:09 PM": the twelve-hour clock with two-digit hours.
QString TwelveHourTime(const QTime& t) {
  // Hours 0 and 12 both leave 0 here and must show as 12: half past midnight is "12:30:00 AM".
  int hour = t.hour() % 12;
  if (hour == 0) hour = 12;
  return QStringLiteral("%1:%2:%3 %4")
      .arg(hour, 2, 10, QLatin1Char('0'))
      .arg(t.minute(), 2, 10, QLatin1Char('0'))
      .arg(t.second(), 2, 10, QLatin1Char('0'))
      .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

struct PromptStep {
  const char* tag;
  ReportPrompt kind;
};

// The array order is the order in which the user sees the prompts. The date range has no single
// tag, so its row holds null and SubstitutePromptVariables tests its two tags by name.
constexpr PromptStep kPromptSteps[] = {
    {"{SELTYPE}", ReportPrompt::ItemType}, {"{SELSUPPLIER}", ReportPrompt::Supplier},
    {nullptr, ReportPrompt::DateRange},    {"{SELUSER}", ReportPrompt::User},
    {"{SELCODE}", ReportPrompt::Code},     {"{SELPROJECT}", ReportPrompt::Project},
    {"{INPUT}", ReportPrompt::FreeText},   {"{SELACCOUNT}", ReportPrompt::CostCenter},
};

}  // namespace

// The title may come as a list shows it, so it is first resolved to the stored spelling, which the
// query then matches exactly. When several spellings fit, the first stored one is run.
QString ReadReportStatement(const QString& title) {
  Database db = Database::Open(MainDbPath());
  const QStringList stored = StoredTitlesNamed(db, title);
  const QString noRecord = "No current record: " + title;
  if (stored.isEmpty()) throw DbError(QStringLiteral("Veltrane.Reports"), 3021, noRecord);
  Recordset rs = db.Query(QStringLiteral("SELECT RepSQL FROM Reports WHERE RepTitle = ?"), {stored[0]});
  // The row can disappear between the two queries, as no transaction joins them.
  if (!rs.Next()) throw DbError(QStringLiteral("Veltrane.Reports"), 3021, noRecord);
  if (rs.IsNull(QStringLiteral("RepSQL"))) {
    throw DbError(QStringLiteral("Veltrane.Reports"), 94, QStringLiteral("Invalid use of Null"));
  }
  return rs.Field(0).replace('~', '\'');
}

QString SubstituteFixedVariables(const QString& statement) {
  const ProcessState& s = State();
  // One reading of the clock serves both date and time, so they cannot fall on different sides of
  // midnight.
  const QDateTime now = Now();
  QString out = statement;
  Substitute(out, "_!DF_", NoApostrophes(s.PreferredDateFormat));
  Substitute(out, "_!CD_", NoApostrophes(FormatDate(QDateTime(now.date(), QTime(0, 0)), s.PreferredDateFormat)));
  Substitute(out, "_!CT_", TwelveHourTime(now.time()));
  Substitute(out, "_!CU_", NoApostrophes(s.UserAccount));
  Substitute(out, "_!UN_", NoApostrophes(s.UserName));
  Substitute(out, "_!UT_", NoApostrophes(s.UserTitle));
  Substitute(out, "_!UC_", NoApostrophes(s.UserClass));
  return out;
}

bool SubstitutePromptVariables(QString& statement, const ReportPromptAsker& ask) {
  for (const PromptStep& step : kPromptSteps) {
    // Taken anew at each step because the previous one may have changed the statement. The test
    // ignores case, so a tag typed in lower case still brings up its prompt.
    const QString upper = statement.toUpper();
    const bool dates = step.kind == ReportPrompt::DateRange;
    const bool present =
        dates ? upper.contains(QLatin1String("{SELDATESTART}")) || upper.contains(QLatin1String("{SELDATEEND}"))
              : upper.contains(QLatin1String(step.tag));
    if (!present) continue;
    const PromptAnswer answer = ask(step.kind);
    // Leaving here or at a blank date keeps the substitutions made so far in the statement; the
    // caller must drop it, as RunCustomReportDefinition does.
    if (!answer) return false;
    if (dates) {
      // Both dates are required even when the statement holds only one of the two tags.
      if (answer->dateStart.trimmed().isEmpty() || answer->dateEnd.trimmed().isEmpty()) return false;
      Substitute(statement, "{SELDATESTART}", answer->dateStart);
      Substitute(statement, "{SELDATEEND}", answer->dateEnd);
    } else {
      Substitute(statement, step.tag, answer->value);
    }
  }
  return true;
}

CustomReportRun RunCustomReportDefinition(const QString& title, CustomReportEntry entry, const ReportPromptAsker& ask) {
  const bool editor = entry == CustomReportEntry::Editor;
  CustomReportRun run;
  QString stored;
  if (!RetryRead(editor ? failure::RM150 : failure::RM148, [&] { stored = ReadReportStatement(title); })) {
    run.outcome = CustomReportRun::Outcome::DefinitionFailed;
    return run;
  }
  QString statement = SubstituteFixedVariables(stored);
  if (!SubstitutePromptVariables(statement, ask)) {
    run.outcome = CustomReportRun::Outcome::Cancelled;
    return run;
  }
  // Set before the run, so the caller has the final text also when the statement fails.
  run.statement = statement;
  bool refused = false;
  try {
    run.result = RunUsersSql(MainDbPath(), statement);
    run.outcome = CustomReportRun::Outcome::Done;
    return run;
  } catch (const DbError& e) { State().LastDbError = e.Text(); } catch (const UsersSqlRefused& e) {
    // A refusal is recorded in the same "source: number: text" form as a database error, and the
    // flag picks the message that explains it.
    State().LastDbError = QStringLiteral("Veltrane.Reports: 3142: ") + QString::fromStdString(e.what());
    refused = true;
  }
  // The statement's fault, not the database's: no retry, and the message
  // carries no error text. A refused statement is told why: a report reads.
  const failure::Code code = editor ? failure::RM151 : failure::RM149;
  LogActivity(code.LogLine());
  MsgBox(refused ? kReportOnlyReads
                 : QStringLiteral("Could not process request.\r\nThere is a problem with your SQL statement."),
         MsgIcon::Critical, code.Message());
  run.outcome = CustomReportRun::Outcome::StatementFailed;
  return run;
}

}  // namespace veltrane
