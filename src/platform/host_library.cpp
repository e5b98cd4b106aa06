#include "platform/host_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/ui_service.h"

namespace veltrane::platform {
namespace {
QString& ExpectedToken() {
  static QString token;
  return token;
}
}  // namespace

void SetHostLibraryToken(const QString& token) { ExpectedToken() = token; }
QString HostLibraryToken() { return ExpectedToken(); }

void clsTovu::CheckToken() const {
  if (BSLMS != ExpectedToken()) throw std::runtime_error("host library: access refused");
}

void clsTovu::TovuPath(const QString& folder) {
  CheckToken();
  path_ = folder.trimmed();
}

void clsTovu::writeLog(const QString& text, const QString& user) {
  CheckToken();
  AppendActivityLine(path_, setDTFormat, user, text);
}

namespace {
QDate OpeningDate(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate) return value.toDate();
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime().date();
  if (const auto parsed = ParseDateInFormat(value.toString().trimmed(), ShortDatePattern())) return *parsed;
  return Today();
}

void RequireStoredDate(const QString& text, const char* what) {
  if (!ParseStoredDate(text.trimmed())) { throw std::runtime_error(std::string("host library: invalid ") + what); }
}

QString UserDatabase(const QString& userDataPath) {
  if (userDataPath.trimmed().isEmpty()) throw std::runtime_error("host library: no user data folder");
  return QDir(userDataPath.trimmed()).filePath(kHostUserDb);
}
}  // namespace

QString clsTovu::tLoadCal(int style) {
  CheckToken();
  DateRequest request;
  request.title = style == 3 ? QStringLiteral("Calendar") : QStringLiteral("Select a Date");
  request.initial = OpeningDate(curDate);
  const std::optional<QDate> picked = Ui().PickDate(request);
  if (!picked || !picked->isValid()) return QString();
  return FormatDate(QDateTime(*picked, QTime()), ShortDatePattern());
}

void clsTovu::DetUser(const QString& name, const QString& eMail, const QString& title, const QString& account) {
  CheckToken();
  creatorName_ = name;
}

bool clsTovu::RemCreate(const QString& userDataPath, const QString& user, const QString& startDate,
                        const QString& dueDate, const QString& subject, uint8_t calendarStyle, const QString& progId,
                        const QString& item, const QString& account, const QString& reminderPath) {
  CheckToken();
  RequireStoredDate(startDate, "start date");
  RequireStoredDate(dueDate, "due date");
  const QString database = UserDatabase(userDataPath);
  if (!QFileInfo::exists(database)) throw std::runtime_error("host library: no user database");
  ReminderRequest reminder;
  reminder.title = QStringLiteral("Reminder");
  reminder.forWhom = user;
  reminder.regarding = item;
  reminder.subject = subject;
  reminder.start = *ParseStoredDate(startDate.trimmed());
  reminder.due = *ParseStoredDate(dueDate.trimmed());
  if (!Ui().EditReminder(reminder)) return false;

  Database db = Database::Open(database);
  // Host databases made before reminders kept their text gain the column.
  if (!db.ColumnNames(QStringLiteral("tReminders")).contains(QStringLiteral("RemText"), Qt::CaseInsensitive)) {
    db.Execute("ALTER TABLE tReminders ADD COLUMN RemText TEXT");
  }
  db.Execute(
      "INSERT INTO tReminders (RemUser, StartDate, DueDate, Subject, CalStyle, ProgId, ItemRef, Account, "
      "CreatedBy, ReminderFolder, RemText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {user, ToStoredDate(reminder.start), ToStoredDate(reminder.due), reminder.subject.trimmed(), int(calendarStyle),
       progId, item, account, creatorName_.isEmpty() ? user : creatorName_, reminderPath, reminder.text});
  return true;
}

void clsTovu::CAlert(const QString& reminderPath, const QString& userDataPath, const QString& senderAccount,
                     const QString& senderName, const QString& product, const QString& recipient,
                     const QString& dueDate, int16_t priority, const QString& message, const QString& progId,
                     const QString& item) {
  CheckToken();
  RequireStoredDate(dueDate, "due date");
  Database db = Database::Open(UserDatabase(userDataPath));
  db.Execute(
      "INSERT INTO tAlerts (Recipient, SenderAccount, SenderName, Product, DueDate, Priority, Message, ProgId, "
      "ItemRef, ReminderFolder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {recipient, senderAccount, senderName, product, dueDate.trimmed(), int(priority), message, progId, item,
       reminderPath});
}

QString clsTovu::InfoLine(const char* table, int n) {
  CheckToken();
  if (path_.isEmpty()) throw std::runtime_error("host library: no information folder");
  Database db = Database::Open(QDir(path_).filePath(kHostSystemDb));
  return db.Scalar(QStringLiteral("SELECT InfoText FROM %1 WHERE InfoNo = ?").arg(QLatin1String(table)), {n})
      .toString();
}

QString clsTovu::compinfo(int n) { return InfoLine("CompInfo", n); }
QString clsTovu::tSupport(int n) { return InfoLine("SupportInfo", n); }

}  // namespace veltrane::platform
