#pragma once
// The locales: the default data folder and a second one the administrator
// names, each a complete set of databases. The set-up is kept in the
// settings rows ILOCL, LC1N, LC2N, LC2P and LC2E of the default locale.

#include <QString>

namespace veltrane {

struct LocaleSetup {
  bool enabled = false;  // additional locales in use
  QString name1;         // as typed
  QString name2;
  QString path2;  // the second locale's folder
  bool locale2Enabled = false;
};

// A locale name as stored: trimmed, upper case, a back-quote for each
// apostrophe; and as shown and kept in memory, the apostrophe back.
QString StoredLocaleName(const QString& typed);
QString ShownLocaleName(const QString& stored);

// Why the second locale's folder cannot be used beside the default one
// (`defaultFolder`), as the message and its title; empty when it can: the
// same folder, or a folder whose server file names the same server
// database as the default folder's (their data would be one).
struct LocaleRefusal {
  QString text;
  QString title;
};
LocaleRefusal RefuseLocaleFolder(const QString& defaultFolder, const QString& path2);

// Stores the set-up in one unit (RM243, retried and reported) and, once it
// is stored, sets LocalesEnabled, Locale1Name, Locale2Name, Locale2Path and
// Locale2Enabled. Logs "Updated locale settings.". false when not stored;
// nothing in memory then changes.
bool SaveLocaleSetup(const LocaleSetup& setup);

// Whether the working locale is the default one: the administration
// windows that change locale-wide settings open only then.
bool DefaultLocaleActive();

}  // namespace veltrane
