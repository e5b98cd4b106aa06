/*
 * Reads and replaces the lists of users limited to one role, stored in Overrides as type "1" for
 * create-only and "2" for receive-only. Names are compared by their trimmed, upper-case key
 * throughout, so a name is listed once however it is written. Reading also works out which
 * accounts can still be offered.
 */
#include "admin/role_overrides.h"

#include <QDir>
#include <QSet>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "records/host_accounts.h"

namespace veltrane {
namespace {

QString Key(const QString& name) { return name.trimmed().toUpper(); }

}  // namespace

bool ReadRoleOverrideLists(const QStringList& superUsers, RoleOverrideLists& lists) {
  lists = RoleOverrideLists();
  QStringList accounts;
  if (!ReadEligibleAccounts(failure::RM208Accounts, accounts)) return false;
  const bool read = RetryRead(failure::RM208, [&] {
    // Each try fills the lists anew; without clearing, names from a failed try would appear twice.
    lists.createOnly.clear();
    lists.receiveOnly.clear();
    Database db = OpenSettingsDb();
    Recordset rs = db.Query("SELECT Name, ORType FROM Overrides ORDER BY Name");
    QSet<QString> seen;
    while (rs.Next()) {
      const QString name = rs.Field(0).trimmed();
      const QString type = rs.Field(1).trimmed();
      // The first row with a known type wins. A row of another type is skipped before its name is
      // noted, so a later valid row for that name still counts.
      if (name.isEmpty() || seen.contains(Key(name))) continue;
      if (type == QLatin1String("1")) {
        lists.createOnly << name;
      } else if (type == QLatin1String("2")) {
        lists.receiveOnly << name;
      } else {
        continue;
      }
      seen.insert(Key(name));
    }
  });
  if (!read) return false;
  // Super users and names that already have an override are not offered.
  QSet<QString> hidden;
  for (const QString& name : superUsers) hidden.insert(Key(name));
  for (const QString& name : lists.createOnly + lists.receiveOnly) hidden.insert(Key(name));
  for (const QString& account : accounts) {
    if (!account.isEmpty() && !hidden.contains(Key(account))) {
      lists.offered << account;
      // The host lists an account once per site row: offer it once.
      hidden.insert(Key(account));
    }
  }
  lists.offered.sort(Qt::CaseInsensitive);
  return true;
}

bool SaveRoleOverrides(const QStringList& createOnly, const QStringList& receiveOnly) {
  std::vector<std::pair<QString, QString>> rows;
  QSet<QString> seen;
  // Create-only names are added first, so a name in both lists is stored once, with type "1".
  auto add = [&](const QStringList& names, const QString& type) {
    for (const QString& name : names) {
      const QString key = Key(name);
      if (key.isEmpty() || seen.contains(key)) continue;
      seen.insert(key);
      rows.emplace_back(key, type);
    }
  };
  add(createOnly, QStringLiteral("1"));
  add(receiveOnly, QStringLiteral("2"));
  const bool saved = RetryWrite(failure::RM209, [&] {
    Database db = OpenSettingsDb();
    Transaction unit(db);
    // The table is rewritten whole: names absent from both lists lose their override, and two
    // empty lists clear it. The shared transaction keeps the old rows if an insert fails.
    db.Execute("DELETE FROM Overrides");
    for (const auto& [name, type] : rows) {
      db.Execute("INSERT INTO Overrides (Name, ORType) VALUES (?, ?)", {name, type});
    }
    unit.Commit();
  });
  if (saved) LogActivity(QStringLiteral("Saved override settings."));
  return saved;
}

}  // namespace veltrane
