#pragma once
// Alert rules (table Alerts) and the host alerts they raise when an item is
// added, edited or deleted.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "records/item_removal.h"

namespace veltrane {

enum AlertKind { kAlertAdded = 0, kAlertEdited = 1, kAlertDeleted = 2 };

inline const QStringList kAlertTypes = {QStringLiteral("ADDED"), QStringLiteral("DELETED"), QStringLiteral("EDITED")};
inline const QStringList kAlertPriorities = {QStringLiteral("HIGH"), QStringLiteral("LOW"), QStringLiteral("MEDIUM"),
                                             QStringLiteral("URGENT")};

struct AlertRule {
  QString type;      // AlertType
  QString user;      // AlertUser
  QString priority;  // AlertPr
};

// The host's priority code of a stored priority: URGENT 1, HIGH 2, MEDIUM 3,
// anything else 4 (trimmed, any case).
int AlertPriorityCode(const QString& priority);

// The alert text of an event: heading, item, who and when.
QString AlertMessage(int kind, const QString& itemText);

// The days until a reminder or alert is due: ReminderDueDays read as a
// number ("7", "7.0"), to the nearest whole day; nullopt when it holds none.
std::optional<int> ReminderDueDayCount();

// One host alert per rule of the event's kind (0 added, 1 edited, 2 deleted),
// for the item; a deleted item's alerts carry no item. Never shows a
// message: after the last failed try "ERROR: RM411 : DLL Call Failure" is
// logged and the caller carries on. A new try raises only the rules the
// failed try had not yet raised, so no recipient is alerted twice.
void RaiseSystemAlerts(int kind, const QString& itemText);

// Every rule, trimmed, in stored order. false after the retries (RM218).
bool ReadAlertRules(std::vector<AlertRule>& rules);

// Deletes every rule with the user, event and priority (trimmed, compared
// without regard to case in any script). Missing when no rule matched (another
// user deleted it meanwhile); Failed after the retries (RM219, reported).
RowChange DeleteAlertRule(const AlertRule& rule);

enum class AlertSave { Saved, Exists, Failed };

// New rule (`editing` false): inserted, even beside an equal one. Edit of the
// rule of `editedUser` / `editedType`: when the user or event changed (any
// case), a rule of the new pair refuses the save (Exists); otherwise the new
// pair's rules are replaced by the one chosen, in one unit. Failed after the
// retries (RM217).
AlertSave SaveAlertRule(bool editing, const QString& editedUser, const QString& editedType, const AlertRule& chosen);

// The host accounts that may receive alerts: every account, or with a site
// folder the site's accounts whose site role is not -1; trimmed. false after
// the retries (RM216); `users` keeps what the last try read.
bool ReadAlertUsers(QStringList& users);

}  // namespace veltrane
