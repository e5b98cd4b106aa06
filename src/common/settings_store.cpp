#include "common/settings_store.h"

#include <QDir>
#include <optional>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_table.h"

namespace veltrane {

Database OpenSettingsDb() { return Database::Open(QDir(State().ActivePath).filePath(kSettingsDb)); }

void WriteSettingRows(Database& db, const SettingValues& rows) {
  for (const auto& [variable, value] : rows) {
    if (db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {value, variable}) == 0) {
      db.Execute("INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {variable, value});
    }
  }
}

void ApplySettingValues(const SettingValues& rows) {
  for (const auto& [variable, value] : rows) {
    if (const SettingRow* row = FindSettingRow(variable)) ApplySetting(*row, value, State());
  }
}

namespace {

// The stored value of each row; nullopt for a row that is not there.
std::vector<std::optional<QString>> ReadSettingRows(Database& db, const SettingValues& rows) {
  std::vector<std::optional<QString>> values;
  for (const auto& [variable, value] : rows) {
    Recordset rs = db.Query("SELECT Value FROM eKeys WHERE Variable = ?", {variable});
    values.push_back(rs.Next() ? std::optional<QString>(rs.Field(0)) : std::nullopt);
  }
  return values;
}

// Puts the rows back as they were read: the main database's commit failed
// after the settings had committed.
void RestoreSettingRows(const QString& path, const SettingValues& rows,
                        const std::vector<std::optional<QString>>& previous) {
  try {
    Database db = Database::Open(path);
    Transaction unit(db);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (previous[i]) {
        db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {*previous[i], rows[i].first});
      } else {
        db.Execute("DELETE FROM eKeys WHERE Variable = ?", {rows[i].first});
      }
    }
    unit.Commit();
  } catch (...) {
    // The failure being reported is the one that counts; the settings
    // then hold the new values, as a repeated save would write them.
  }
}

}  // namespace

bool StoreSettingsThenApply(const failure::Code& code, const SettingValues& rows,
                            const std::function<void()>& alsoInUnit) {
  const bool saved = RetryWrite(code, [&] {
    const QString path = QDir(State().ActivePath).filePath(kSettingsDb);
    Database db = Database::Open(path);
    Transaction unit(db);
    std::vector<std::optional<QString>> previous;
    if (alsoInUnit) previous = ReadSettingRows(db, rows);
    WriteSettingRows(db, rows);
    if (!alsoInUnit) {
      unit.Commit();
      return;
    }
    // The main database's unit opens while the settings unit still holds
    // its lock, and the other work joins it: a second save waits for the
    // whole of this one instead of slipping its halves between ours.
    Database main = OpenMainDb();
    Transaction mainUnit(main);
    alsoInUnit();
    unit.Commit();
    try {
      mainUnit.Commit();
    } catch (...) {
      RestoreSettingRows(path, rows, previous);
      throw;
    }
  });
  if (saved) ApplySettingValues(rows);
  return saved;
}

}  // namespace veltrane
