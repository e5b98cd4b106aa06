/*
 * Raises alerts through the host library when an item is added, edited or deleted, and maintains
 * the rules in the Alerts table that say who is alerted and with what priority. RaiseSystemAlerts
 * composes the message, reads the rules for the kind of change, and makes one CAlert call per rule
 * with a due date from ReminderDueDayCount and a code from AlertPriorityCode. It returns nothing
 * and logs a failure, whereas the functions that read, delete and save rules return their outcome.
 */
#include "approval/system_alerts.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/text_compare.h"
#include "platform/host_library.h"
#include "records/host_accounts.h"

namespace veltrane {
namespace {

const QString kProgId = QStringLiteral("KORVANTE.CLSMAIN");
const QString kProduct = QStringLiteral("VELTRANE");

QString HostUserDb() { return QDir(State().HostUserDataPath.trimmed()).filePath(kHostUserDb); }

}  // namespace

// Case and outer blanks do not matter, so " high " gives 2. Anything but the three named words,
// blank text included, gives 4.
int AlertPriorityCode(const QString& priority) {
  const QString p = priority.trimmed().toUpper();
  if (p == QLatin1String("URGENT")) return 1;
  if (p == QLatin1String("HIGH")) return 2;
  if (p == QLatin1String("MEDIUM")) return 3;
  return 4;
}

QString AlertMessage(int kind, const QString& itemText) {
  static const char* const kHeadings[] = {"added", "edited", "deleted"};
  static const char* const kBy[] = {"Added by ", "Edited by ", "Deleted by "};
  if (kind < 0 || kind > 2) return {};
  const QDateTime now = Now();
  const QString when = StoredToDisplay(ToStoredDate(now.date()), State().PreferredDateFormat) + " " +
                       now.time().toString(QStringLiteral("hh:mm:ss AP"));
  return QStringLiteral("This is a system-invoked alert to inform you that the following item has been %1:")
             .arg(QLatin1String(kHeadings[kind])) +
         "\r\n\r\n" + itemText + "\r\n" + QLatin1String(kBy[kind]) + State().UserName + " on: " + when;
}

std::optional<int> ReminderDueDayCount() {
  bool ok = false;
  const double days = State().ReminderDueDays.trimmed().toDouble(&ok);
  // Beyond a lifetime of days no date can be formed.
  if (!ok || !std::isfinite(days) || std::fabs(days) > 1e6) return std::nullopt;
  // Halves go to the even number under the default rounding mode: "2.5" gives 2 and "3.5" gives 4.
  // Negative counts pass and give a due date in the past.
  return int(std::nearbyint(days));
}

void RaiseSystemAlerts(int kind, const QString& itemText) {
  const ProcessState& s = State();
  // Rules already raised by a failed try, by their place in the stored order.
  int raised = 0;
  // At least one try is made even when RetryLimit is 0 or less.
  const bool ok = RetryQuietly(std::max<int>(1, s.RetryLimit), [&] {
    // Checked before kind picks an entry from the type list below; the throw makes the try fail.
    if (kind < 0 || kind > 2) throw std::runtime_error("alert kind");
    platform::clsTovu lib;
    lib.BSLMS = platform::HostLibraryToken();
    lib.setDTFormat = s.PreferredDateFormat;
    const QString message = AlertMessage(kind, itemText);
    std::vector<AlertRule> rules;
    {
      // The connection's scope ends with this block, before the host library is called; the loop
      // below works from the copied rules.
      Database db = Database::OpenSeparate(MainDbPath());
      Recordset rs = db.Query("SELECT AlertUser, AlertPr FROM Alerts WHERE AlertType = ? ORDER BY rowid",
                              {QStringList{"ADDED", "EDITED", "DELETED"}.at(kind)});
      while (rs.Next()) rules.push_back({QString(), rs.Field(0), rs.Field(1)});
    }
    const QString item = kind == kAlertDeleted ? QString() : itemText;
    // Skips rules an earlier try completed: if the third of three fails, raised is 2 and the next
    // try starts at index 2, so the first two users are not alerted twice.
    for (int i = raised; i < int(rules.size()); ++i) {
      const std::optional<int> days = ReminderDueDayCount();
      if (!days) throw std::runtime_error("reminder due days");
      const QString due = Now().date().addDays(*days).toString(QStringLiteral("MM/dd/yyyy"));
      lib.CAlert(s.HostReminderPath, s.HostUserDataPath, s.UserAccount, s.UserName, kProduct,
                 rules[i].user.trimmed().toUpper(), due, int16_t(AlertPriorityCode(rules[i].priority)), message,
                 kProgId, item);
      raised = i + 1;
    }
  });
  if (!ok) LogActivity(failure::RM411.LogLine());
}

bool ReadAlertRules(std::vector<AlertRule>& rules) {
  return RunWithRetry(failure::RM218Listing, QStringLiteral("Could not load alert listing."), [&] {
    rules.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT AlertType, AlertUser, AlertPr FROM Alerts ORDER BY rowid");
    while (rs.Next()) { rules.push_back({rs.Field(0).trimmed(), rs.Field(1).trimmed(), rs.Field(2).trimmed()}); }
  });
}

RowChange DeleteAlertRule(const AlertRule& rule) {
  int deleted = 0;
  const bool ok = RunWithRetry(failure::RM219, QStringLiteral("Could not delete alert."), [&] {
    Database db = OpenMainDb();
    // The columns' own collation compares without regard to case in every
    // script; SQL upper() would fold A-Z only and miss "Zoë".
    deleted = db.Execute("DELETE FROM Alerts WHERE AlertUser = ? AND AlertType = ? AND AlertPr = ?",
                         {rule.user.trimmed(), rule.type.trimmed(), rule.priority.trimmed()});
  });
  if (!ok) return RowChange::Failed;
  // Missing means that no stored row matched, for example because the rule was already deleted.
  // Duplicates of a rule are deleted together and still give Done.
  return deleted > 0 ? RowChange::Done : RowChange::Missing;
}

AlertSave SaveAlertRule(bool editing, const QString& editedUser, const QString& editedType, const AlertRule& chosen) {
  const QString user = chosen.user.trimmed();
  const QString type = chosen.type.trimmed();
  const QString priority = chosen.priority.trimmed();
  bool exists = false;
  const bool ok = RunWithRetry(failure::RM217, QStringLiteral("Could not create alert."), [&] {
    exists = false;
    Database db = OpenMainDb();
    Transaction unit(db);
    // Compares without regard to case, so changing "ann" to "ANN" is no change and the rule does
    // not clash with itself in the look-up below.
    const bool changed = !EqualNoCase(user, editedUser.trimmed()) || !EqualNoCase(type, editedType.trimmed());
    if (editing && changed) {
      exists =
          db.Query("SELECT AlertUser FROM Alerts WHERE AlertUser = ? AND AlertType = ? LIMIT 1", {user, type}).Next();
      // Leaves before anything is written; exists carries the reason out of the block.
      if (exists) return;
    }
    if (editing) db.Execute("DELETE FROM Alerts WHERE AlertUser = ? AND AlertType = ?", {user, type});
    db.Execute("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES (?, ?, ?)", {user, type, priority});
    unit.Commit();
  });
  if (!ok) return AlertSave::Failed;
  return exists ? AlertSave::Exists : AlertSave::Saved;
}

bool ReadAlertUsers(QStringList& users) {
  return RetryRead(failure::RM216, [&] {
    // Cleared on each try, so names from a failed read are not listed twice.
    users.clear();
    Database db = Database::Open(HostUserDb());
    Recordset rs = QueryAccountNames(db);
    while (rs.Next()) users << rs.Field(0).trimmed();
  });
}

}  // namespace veltrane
