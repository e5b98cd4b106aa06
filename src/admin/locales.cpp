/*
 * Checks, stores and applies the set-up of the second locale. RefuseLocaleFolder is a separate
 * check that SaveLocaleSetup does not make, so a caller has to run it before saving. A save writes
 * the settings rows in one transaction and then copies the same values into the process state,
 * with the names converted back to their shown form.
 */
#include "admin/locales.h"

#include <QDir>
#include <QFileInfo>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/pg_backend.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "host/host_paths.h"

namespace veltrane {
namespace {

// The same folder whatever way it is written: resolved through links when
// it exists.
QString CanonicalFolder(const QString& folder) {
  const QString path = QDir::cleanPath(FolderPath(folder));
  // Qt returns an empty canonical path for a folder that does not exist; the cleaned path is then
  // compared instead.
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return canonical.isEmpty() ? path : canonical;
}

// A server file that raises DbError counts as no server, so it cannot cause a refusal in
// RefuseLocaleFolder. Other exceptions pass through.
std::optional<ServerConfig> ServerOf(const QString& folder) {
  try {
    return ReadServerFile(folder);
  } catch (const DbError&) { return std::nullopt; }
}

}  // namespace

// For example, " o'hare " is stored as "O`HARE" and shown as "O'HARE"; the typed letter case does
// not come back.
QString StoredLocaleName(const QString& typed) { return typed.trimmed().toUpper().replace('\'', '`'); }

QString ShownLocaleName(const QString& stored) { return QString(stored).trimmed().replace('`', '\''); }

LocaleRefusal RefuseLocaleFolder(const QString& defaultFolder, const QString& path2) {
  // With no second folder there is nothing to compare, so a blank path is accepted.
  if (path2.trimmed().isEmpty()) return {};
  if (CanonicalFolder(defaultFolder) == CanonicalFolder(path2)) {
    return {QStringLiteral("The selected location of your secondary locale is identical to the location of your "
                           "default locale. You must select a different location before saving."),
            QStringLiteral("Invalid Path")};
  }
  const std::optional<ServerConfig> first = ServerOf(FolderPath(defaultFolder));
  const std::optional<ServerConfig> second = ServerOf(FolderPath(path2));
  // Two different folders can still lead to one database. Host names are compared without regard
  // to case, while port and database name must match exactly.
  if (first && second && first->host.compare(second->host, Qt::CaseInsensitive) == 0 && first->port == second->port &&
      first->database == second->database) {
    return {QStringLiteral("The selected location of your secondary locale keeps its data in the same server "
                           "database as your default locale. You must select a different location before saving."),
            QStringLiteral("Invalid Path")};
  }
  return {};
}

bool SaveLocaleSetup(const LocaleSetup& setup) {
  const QString name1 = StoredLocaleName(setup.name1);
  const QString name2 = StoredLocaleName(setup.name2);
  // The folder keeps its letter case: another case names another folder.
  const QString path2 = FolderPath(setup.path2);
  const bool saved = RetryWrite(failure::RM243, [&] {
    Database db = OpenSettingsDb();
    Transaction unit(db);
    WriteSettingRows(db, {SwitchRow("ILOCL", setup.enabled),
                          {QStringLiteral("LC1N"), name1},
                          {QStringLiteral("LC2N"), name2},
                          {QStringLiteral("LC2P"), path2},
                          SwitchRow("LC2E", setup.locale2Enabled)});
    unit.Commit();
  });
  if (!saved) return false;
  // The state changes only after the commit, so a failed save leaves the running program on its
  // previous locales.
  ProcessState& s = State();
  s.LocalesEnabled = setup.enabled;
  s.Locale1Name = ShownLocaleName(name1);
  s.Locale2Name = ShownLocaleName(name2);
  s.Locale2Path = path2;
  s.Locale2Enabled = setup.locale2Enabled;
  LogActivity(QStringLiteral("Updated locale settings."));
  return true;
}

bool DefaultLocaleActive() { return State().Locale1Selected.On(); }

}  // namespace veltrane
