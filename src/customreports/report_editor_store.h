#pragma once
// What the report editor reads and writes of table Reports: the list of
// every title, one definition, and its save, deletion and creation. Each
// operation runs under the retry convention and reports its own failure.
// Titles are always bound values; a statement is stored with "~" for every
// apostrophe and shown with the apostrophes back.

#include <QString>
#include <QStringList>
#include <optional>

namespace veltrane {

// Every stored title, trimmed and upper-cased, in alphabetical order.
// nullopt after a failure (RM128, reported).
std::optional<QStringList> ReadReportEditorTitles();

struct ReportDefinition {
  QString statement;  // as shown: apostrophes back in place of "~"; empty for a blank one
  QString minAccess;  // as stored: '0', '1', '2', or anything else
};

// The definition stored under `title`. A title with no row is a failure
// like any other: nullopt after RM131 (reported).
std::optional<ReportDefinition> ReadReportDefinition(const QString& title);

// Stores the shown statement (apostrophes as "~", leading and trailing
// spaces removed, line breaks kept) and the access level of `title` in one
// unit, and logs "Updated Report: " + title. A definition that is no longer
// stored (another administrator deleted it) is a failure like any other:
// nothing is written and RM129 is reported. Answers whether it was saved.
bool SaveReportDefinition(const QString& title, const QString& shownStatement, const QString& minAccess);

// Deletes the definition and logs "Deleted Report: " + title; RM130 on
// failure. Answers whether the delete ran.
bool DeleteReportDefinition(const QString& title);

enum class NewReport { Created, Duplicate, Failed };

// A new definition under `title` (trimmed, upper-cased, at most 80
// characters), its statement a single blank and its level '0'. The look for
// a stored title of that name and the insert are one unit, so two
// administrators cannot store the same title. Duplicate stores nothing and
// tells nobody (the caller says so); Failed has been reported (RM134).
// Logs "Created Report: " + title.
NewReport CreateReportDefinition(const QString& title);

// The title as the editor stores it.
QString StoredReportTitle(const QString& typed);

}  // namespace veltrane
