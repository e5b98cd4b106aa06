#pragma once
// The version steps that bring the main database (TWXMAIN.MDB) and the
// settings database (WXBLM.MDB) of a data folder to today's layout.
//
// A step runs when its marker is missing: an eKeys row of the settings
// database whose Variable is the step's name ("V15" ... "V72"). Its
// statements run one by one, each on its own; a statement that fails does not
// stop the step, and the marker is written last. Every statement can run
// again without harm (tables and columns are added only when missing, rows
// inserted only when missing, fills touch only rows not yet filled), so a
// step interrupted before its marker simply runs again at the next start.
//
// The steps are also the single source of the later layout: a fresh database
// is the base layout (schema.h) with every step run on it, so a new database
// and an upgraded one have the same tables, the same columns in the same
// order (archives pair columns by position) and the same shipped rows.

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "common/database.h"

namespace veltrane {

enum class StepDb { Main, Settings };

// One statement of a version step.
struct StepStatement {
  StepDb db = StepDb::Main;
  QString sql;
  QVariantList params;
  // A column added to an existing table: the statement is skipped when the
  // table already has the column.
  QString addsColumnTo;
  QString addsColumn;
  // An index in the case-blind order of its columns: the statement is the
  // back end's own (Database::CaseBlindIndex), and none where the back end
  // needs no such index. `sql` is then empty.
  struct CaseBlindIndex {
    QString name;
    QString table;
    QStringList columns;
  };
  std::optional<CaseBlindIndex> caseBlindIndex;
};

struct VersionStep {
  QString name;  // "V15" ... "V72", also the Variable of its marker row
  std::vector<StepStatement> statements;
};

// The 23 steps in the order they run.
const std::vector<VersionStep>& VersionSteps();
// The step of that name (case ignored), or nullptr.
const VersionStep* FindVersionStep(const QString& name);

enum class OnStatementFailure {
  Continue,  // the upgrade: count the failure and go on with the next statement
  Throw      // building a new database: any failure is an error
};

// Runs the statements of `step` that concern the databases given (a null
// database skips its statements). Returns how many statements failed. Does
// not look at or write the marker.
int RunVersionStep(const VersionStep& step, Database* mainDb, Database* settingsDb, OnStatementFailure onFailure);

// Whether the settings database holds the step's marker row. A failed read
// throws DbError.
bool HasStepMarker(Database& settingsDb, const QString& stepName);
// Writes the step's marker row unless it is there already.
void WriteStepMarker(Database& settingsDb, const QString& stepName);

// Inserts an eKeys row unless a row of that Variable exists (any letter case).
void InsertSettingIfMissing(Database& settingsDb, const QString& variable, const QString& value);

struct FolderUpgrade {
  QStringList stepsRun;  // names of the steps whose marker was missing
  int failedStatements = 0;
};

// Runs, in order, every step whose marker is missing on the two databases of
// `folder`. Throws DbError when a database cannot be opened (a missing file
// included) or a marker cannot be read; statement failures inside a step
// are counted, not thrown.
FolderUpgrade UpgradeDataFolder(const QString& folder);

// The start-up's schema upgrade: the data folder ActivePath and, with locales
// enabled and a second locale folder set, that folder too. A folder whose
// databases cannot be opened is reported under the retry convention
// ("RM198 : Update Failed") and the others still run. Returns true when
// every folder's databases could be opened and read.
bool UpgradeDatabases();

}  // namespace veltrane
