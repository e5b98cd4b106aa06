#pragma once
// The run of a users' report: the stored statement of a title, its report
// variables substituted in their fixed order (asking a prompt for each
// prompt tag the statement holds, each prompt once), and the final
// statement run read-only (customreports/users_sql.h). Prompts are shown
// through the asker, so nothing here touches a widget.
//
// Variables, in the order they are substituted (each step upper-cases the
// whole statement first, then replaces every occurrence of its tag):
//   _!DF_ date format, _!CD_ today, _!CT_ the time "HH:MM:SS AM", _!CU_
//   account, _!UN_ name, _!UT_ title, _!UC_ class (apostrophes in these
//   values become back-quotes); then, only when present, {SELTYPE},
//   {SELSUPPLIER}, {SELDATESTART}/{SELDATEEND} (one date-range prompt),
//   {SELUSER}, {SELCODE}, {SELPROJECT}, {INPUT} and {SELACCOUNT}, each
//   replaced by its prompt's answer. A definition writes its own quotes
//   around a tag (~{SELSUPPLIER}~, #{SELDATESTART}#); the answers arrive
//   with their apostrophes turned into back-quotes, and the read-only run
//   is what keeps any statement from changing data.

#include <QString>

#include "customreports/users_sql.h"
#include "reports/report_run.h"

namespace veltrane {

// Which window started the run: its failure codes differ.
enum class CustomReportEntry { RunList, Editor };

struct CustomReportRun {
  enum class Outcome {
    Done,              // the statement ran: `result` holds its rows
    Cancelled,         // a prompt was cancelled or could not be shown
    DefinitionFailed,  // the definition could not be read (RM148 / RM150 shown)
    StatementFailed,   // the statement was refused or failed (RM149 / RM151 shown)
  };
  Outcome outcome = Outcome::DefinitionFailed;
  QString statement;  // the final statement, as it was run
  UsersSqlResult result;
};

// The stored statement of `title` with every "~" turned back into an
// apostrophe. Throws DbError when there is no such definition or its
// statement is Null.
QString ReadReportStatement(const QString& title);

// Steps 1 to 7: the fixed variables.
QString SubstituteFixedVariables(const QString& statement);

// Steps 8 to 15 on a statement whose fixed variables are substituted; false
// when a prompt ended the run: cancelled, not shown (its list failed,
// RM189), or a blank date. Each step inserts the answer its own prompt
// gave, never an earlier run's.
bool SubstitutePromptVariables(QString& statement, const ReportPromptAsker& ask);

// The whole run of the definition titled `title`.
CustomReportRun RunCustomReportDefinition(const QString& title, CustomReportEntry entry, const ReportPromptAsker& ask);

}  // namespace veltrane
