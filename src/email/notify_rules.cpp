/*
 * Reads the approval list and the host's account names for the notification rules window, and
 * stores the window's result. Both readers fill a list inside a retried block, so a caller gets a
 * plain list even after a failure. Saving rewrites the whole approval list along with the two
 * switches, and writes the log entry and the confirmation only when everything was stored.
 */
#include "email/notify_rules.h"

#include <QDir>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "common/ui_service.h"

namespace veltrane {

QStringList LoadNotifyAccounts() {
  QStringList accounts;
  RetryRead(failure::RM229, [&] {
    // The block can run more than once. Without this, rows read by a failed attempt would appear
    // twice.
    accounts.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT Account FROM NotifyRules WHERE Rule = 'NEEDSAPPROVAL' ORDER BY rowid");
    while (rs.Next()) accounts << rs.Field(0).trimmed().toUpper();
  });
  return accounts;
}

QStringList LoadAccountList() {
  QStringList names;
  const ProcessState& s = State();
  RetryRead(failure::RM227, [&] {
    names.clear();
    Database db = Database::Open(QDir(s.HostUserDataPath.trimmed()).filePath(kHostUserDb));
    // With a site folder the join also leaves out accounts that have no usites row for the host's
    // site.
    Recordset rs = s.SiteDataPath.trimmed().isEmpty()
                       ? db.Query("SELECT EmpName FROM EMPS ORDER BY empno")
                       : db.Query(
                             "SELECT EmpName FROM EMPS, usites WHERE EMPS.empno = usites.empno AND "
                             "usites.siteid = ? AND usites.role <> -1 ORDER BY EMPS.empno",
                             {s.HostSiteId});
    while (rs.Next()) names << rs.Field(0).trimmed();
  });
  return names;
}

bool SaveNotificationSettings(const NotificationSettings& settings) {
  const SettingValues rows = {SwitchRow("APPREJNOTIFY", settings.notifyOnApproveReject),
                              SwitchRow("WOWAITNOTIFY", settings.waitingOnPartsNotice)};
  // A failing list leaves the switches as they were too.
  const bool saved = StoreSettingsThenApply(failure::RM228, rows, [&] {
    Database db = OpenMainDb();
    // The old list is deleted and the new one inserted under one transaction, with the commit
    // last, so a failing insert does not cost the stored list.
    Transaction unit(db);
    db.Execute("DELETE FROM NotifyRules");
    for (const QString& account : settings.accounts) {
      // The table takes no empty account.
      if (account.trimmed().isEmpty()) continue;
      // Rows go in following the list's order, which LoadNotifyAccounts reads back by rowid. " bob
      // " is stored as "BOB".
      db.Execute("INSERT INTO NotifyRules (Account, Rule) VALUES (?, 'NEEDSAPPROVAL')", {account.trimmed().toUpper()});
    }
    unit.Commit();
  });
  if (!saved) return false;
  LogActivity(QStringLiteral("Updated notification settings."));
  ConfirmSuccess(QStringLiteral("Notifications have been updated successfully."));
  return true;
}

}  // namespace veltrane
