#include "customreports/custom_report_run.h"

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"

namespace veltrane {

namespace {

void Substitute(QString& statement, const char* tag, const QString& value) {
  statement = statement.toUpper();
  statement.replace(QLatin1String(tag), value);
}

QString NoApostrophes(QString value) { return value.replace('\'', '`'); }

// "02:05:09 PM": the twelve-hour clock with two-digit hours.
QString TwelveHourTime(const QTime& t) {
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

constexpr PromptStep kPromptSteps[] = {
    {"{SELTYPE}", ReportPrompt::ItemType}, {"{SELSUPPLIER}", ReportPrompt::Supplier},
    {nullptr, ReportPrompt::DateRange},    {"{SELUSER}", ReportPrompt::User},
    {"{SELCODE}", ReportPrompt::Code},     {"{SELPROJECT}", ReportPrompt::Project},
    {"{INPUT}", ReportPrompt::FreeText},   {"{SELACCOUNT}", ReportPrompt::CostCenter},
};

}  // namespace

QString ReadReportStatement(const QString& title) {
  Database db = Database::Open(MainDbPath());
  Recordset rs = db.Query(QStringLiteral("SELECT RepSQL FROM Reports WHERE RepTitle = ?"), {title});
  if (!rs.Next()) throw DbError(QStringLiteral("Veltrane.Reports"), 3021, "No current record: " + title);
  if (rs.IsNull(QStringLiteral("RepSQL"))) {
    throw DbError(QStringLiteral("Veltrane.Reports"), 94, QStringLiteral("Invalid use of Null"));
  }
  return rs.Field(0).replace('~', '\'');
}

QString SubstituteFixedVariables(const QString& statement) {
  const ProcessState& s = State();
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
  ProcessState& s = State();
  for (const PromptStep& step : kPromptSteps) {
    const QString upper = statement.toUpper();
    const bool dates = step.kind == ReportPrompt::DateRange;
    const bool present =
        dates ? upper.contains(QLatin1String("{SELDATESTART}")) || upper.contains(QLatin1String("{SELDATEEND}"))
              : upper.contains(QLatin1String(step.tag));
    if (!present) continue;
    s.PromptStatus = QStringLiteral(" ");
    ask(step.kind);
    if (s.PromptStatus.trimmed().isEmpty()) return false;
    if (dates) {
      if (s.PromptDateStart.trimmed().isEmpty() || s.PromptDateEnd.trimmed().isEmpty()) return false;
      Substitute(statement, "{SELDATESTART}", s.PromptDateStart);
      Substitute(statement, "{SELDATEEND}", s.PromptDateEnd);
    } else {
      Substitute(statement, step.tag, s.PromptValue);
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
  run.statement = statement;
  try {
    run.result = RunUsersSql(MainDbPath(), statement);
    run.outcome = CustomReportRun::Outcome::Done;
    return run;
  } catch (const DbError& e) { State().LastDbError = e.Text(); } catch (const UsersSqlRefused& e) {
    State().LastDbError = QStringLiteral("Veltrane.Reports: 3142: ") + QString::fromStdString(e.what());
  }
  // The statement's fault, not the database's: no retry, and the message
  // carries no error text.
  const failure::Code code = editor ? failure::RM151 : failure::RM149;
  LogActivity(code.LogLine());
  MsgBox(QStringLiteral("Could not process request.\r\nThere is a problem with your SQL statement."), MsgIcon::Critical,
         code.Message());
  run.outcome = CustomReportRun::Outcome::StatementFailed;
  return run;
}

}  // namespace veltrane
