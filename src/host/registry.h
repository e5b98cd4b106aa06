#pragma once
// The per-user preferences (the sizing bar's place, the tree's font size,
// whether report output opens maximised). They live in a per-user settings
// file of ours under the key "Software\TovuConsole"; values are text and
// numbers in them use "." whatever the regional settings.
//
// ReadRegistrySetting and SaveRegistrySetting hand values over through the
// process-wide RegistryValue, RegistryValueMissing, RegistryKeyName,
// RegistryValueName and RegistryValueData. Neither reports a failure.

#include <QString>

namespace veltrane {

inline const QString kPreferencesSubKey = QStringLiteral("Software\\TovuConsole");
inline const QString kPreferencesKeyName = QStringLiteral("TovuConsole");

// Reads `valueName` under `subKey` into RegistryValue; when it cannot be
// read, sets RegistryValueMissing on and leaves RegistryValue alone.
void ReadRegistrySetting(const QString& subKey, const QString& valueName);

// Writes RegistryValueData as the value RegistryValueName under
// "Software\" + RegistryKeyName; failures are ignored.
void SaveRegistrySetting();

// The file the preferences are kept in. Tests point it at a folder of their
// own; an empty path returns to the per-user default.
void SetRegistryFile(const QString& path);
QString RegistryFile();

}  // namespace veltrane
