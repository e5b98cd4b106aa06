#pragma once
// Writing eKeys rows of the settings database inside a caller's unit: each
// row is updated, or added when it is missing, so a save never reports
// success for a row it did not write.

#include <QString>
#include <utility>
#include <vector>

#include "common/database.h"

namespace veltrane {

using SettingValues = std::vector<std::pair<QString, QString>>;  // (Variable, Value)

// The settings database of the data folder in use.
Database OpenSettingsDb();

void WriteSettingRows(Database& db, const SettingValues& rows);

}  // namespace veltrane
