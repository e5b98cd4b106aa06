#pragma once
// The approval-notification list (NotifyRules) and the two notice switches,
// as the notification rules window reads and stores them.

#include <QString>
#include <QStringList>

namespace veltrane {

// The accounts of the rule "NEEDSAPPROVAL", trimmed and upper-cased, in the
// order stored. A failure is reported (RM229); what was read stays.
QStringList LoadNotifyAccounts();

// The host's account names for the selection window, trimmed, in the order
// read: every account, or with a site folder the accounts with a role other
// than -1 at the host's site. A failure is reported (RM227); what was read
// stays.
QStringList LoadAccountList();

struct NotificationSettings {
  bool notifyOnApproveReject = false;  // APPREJNOTIFY
  bool waitingOnPartsNotice = false;   // WOWAITNOTIFY
  QStringList accounts;                // the approval list, in order
};

// Stores the two switches (existing rows only) and rewrites the approval
// list, each database in one unit; the switches in memory follow once both
// are stored. Logs "Updated notification settings." and confirms unless in
// quiet mode. A failure is retried and reported (RM228); false then.
bool SaveNotificationSettings(const NotificationSettings& settings);

}  // namespace veltrane
