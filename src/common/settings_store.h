#pragma once
// Storing settings rows: every save of settings writes its rows in one unit
// of the settings database and changes the process state only once that
// unit has committed, so a failed save leaves the database and the running
// program as they were. A missing row is added, never silently skipped.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "common/failure_codes.h"

namespace veltrane {

class Database;

// (Variable, Value) rows of eKeys, in the order they are written.
using SettingValues = std::vector<std::pair<QString, QString>>;

// The settings database of the data folder in use.
Database OpenSettingsDb();

// Sets each row's value inside the caller's unit; a row that is not there
// (by name, whatever its letter case) is added.
void WriteSettingRows(Database& db, const SettingValues& rows);

// The process state takes the rows as the settings load reads them; rows
// that feed no process-state field are passed over.
void ApplySettingValues(const SettingValues& rows);

// The whole save under the retry convention: the rows of the settings
// database in the data folder and `alsoInUnit`, the save's work on the main
// database, in one unit of each database held open together, so that two
// saves at once never mix their halves; `alsoInUnit` opens the main
// database as usual and its own unit joins the one held for it. The
// settings commit first, then the main database (a failure of that last
// commit puts the settings rows back as they were); then the process
// state. A failure is retried and reported under `code`; false then, with
// nothing changed.
bool StoreSettingsThenApply(const failure::Code& code, const SettingValues& rows,
                            const std::function<void()>& alsoInUnit = {});

}  // namespace veltrane
