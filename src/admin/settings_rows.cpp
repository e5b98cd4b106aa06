/*
 * Opens the settings database under the active folder and writes variable and value pairs to its
 * eKeys table.
 */
#include "admin/settings_rows.h"

#include <QDir>

#include "common/file_names.h"
#include "common/process_state.h"

namespace veltrane {

Database OpenSettingsDb() { return Database::Open(QDir(State().ActivePath).filePath(kSettingsDb)); }

// Rows go in list order, so a variable given twice ends with its last value.
void WriteSettingRows(Database& db, const SettingValues& rows) {
  for (const auto& [variable, value] : rows) {
    if (db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {value, variable}) == 0) {
      db.Execute("INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {variable, value});
    }
  }
}

}  // namespace veltrane
