/*
 * Keeps preferences in an INI file through QSettings, exchanging names and values with callers
 * through process-wide state. A caller sets the key, name and data before saving.
 */
#include "host/registry.h"

#include <QSettings>

#include "common/process_state.h"

namespace veltrane {
namespace {
QString& ChosenFile() {
  static QString file;
  return file;
}

QString SettingsKey(const QString& subKey, const QString& valueName) {
  // QSettings separates groups with "/", so "Software\TovuConsole\" and a value "Size" become
  // "Software/TovuConsole/Size". An empty key leaves the value name alone.
  QString key = subKey.trimmed();
  key.replace('\\', '/');
  while (key.endsWith('/')) key.chop(1);
  return key.isEmpty() ? valueName : key + "/" + valueName;
}
}  // namespace

void SetRegistryFile(const QString& path) { ChosenFile() = path; }

QString RegistryFile() {
  if (!ChosenFile().isEmpty()) return ChosenFile();
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrane"), QStringLiteral("registry"))
      .fileName();
}

void ReadRegistrySetting(const QString& subKey, const QString& valueName) {
  QSettings settings(RegistryFile(), QSettings::IniFormat);
  const QString key = SettingsKey(subKey, valueName);
  if (settings.status() != QSettings::NoError || !settings.contains(key)) {
    // A later successful read does not switch this off; the caller clears it before reading.
    State().RegistryValueMissing = true;
    return;
  }
  State().RegistryValue = settings.value(key).toString();
}

void SaveRegistrySetting() {
  const ProcessState& s = State();
  QSettings settings(RegistryFile(), QSettings::IniFormat);
  settings.setValue(SettingsKey("Software\\" + s.RegistryKeyName, s.RegistryValueName), s.RegistryValueData);
  settings.sync();
}

}  // namespace veltrane
