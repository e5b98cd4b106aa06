#include "host/cls_main.h"

#include <QDir>
#include <exception>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_table.h"
#include "host/end_program.h"
#include "host/host_paths.h"
#include "host/settings.h"
#include "platform/host_secrets.h"

namespace veltrane {
namespace {
std::function<void()>& UserInterfaceStarter() {
  static std::function<void()> starter;
  return starter;
}
SiblingRequestHandlers& Handlers() {
  static SiblingRequestHandlers handlers;
  return handlers;
}

// Item n (1-based) of a collection; empty when the host gave fewer items.
QString Item(const QStringList& items, int n) { return n >= 1 && n <= items.size() ? items[n - 1] : QString(); }

// The locator is read a fixed number of times, whatever RetryLimit says: a
// sibling's call may come before any setting is known.
constexpr int kLocatorTries = 50;
const QString kLocatorError = QStringLiteral("ERROR");

void StartUserInterface() {
  if (UserInterfaceStarter()) UserInterfaceStarter()();
}
}  // namespace

void SetUserInterfaceStarter(std::function<void()> starter) { UserInterfaceStarter() = std::move(starter); }
void SetSiblingRequestHandlers(SiblingRequestHandlers handlers) { Handlers() = std::move(handlers); }

void clsMain::R_PATH(const QStringList& folders) {
  ProcessState& s = State();
  s.HostSystemDataPath = FolderPath(Item(folders, 1));
  s.HostReminderPath = FolderPath(Item(folders, 2));
  s.HostMailPath = FolderPath(Item(folders, 3));
  s.HostLogPath = FolderPath(Item(folders, 4));
  s.HostUserDataPath = FolderPath(Item(folders, 5));
  s.HostInfoPath = FolderPath(Item(folders, 7));
  s.SiteDataPath = FolderPath(Item(folders, 8));
}

void clsMain::R_USER(const QStringList& items) {
  ProcessState& s = State();
  s.UserAccount = Item(items, 1);
  s.UserName = Item(items, 2);
  s.UserTitle = Item(items, 3);
  s.UserClass = Item(items, 4);
  s.UserWorkPhone = Item(items, 12);
  s.UserCellPhone = Item(items, 13);
  s.UserAccessLevel = Item(items, 14);
  s.UserEMail = Item(items, 16);
}

void clsMain::R_FLAG(const QStringList& flags) {
  ProcessState& s = State();
  // The host's flags are bytes: reminders are off for any value but 0, and
  // level "0" may create them only with exactly 1.
  s.RemindersDisabled = SwitchFromStored(SettingConversion::OnWhenRoundsPositive, Item(flags, 5));
  s.LevelZeroMayCreateReminders = SwitchFromStored(SettingConversion::OnWhenRoundsToOne, Item(flags, 6));
  s.CalendarStyle = ByteOf(Item(flags, 7));
  s.ReminderDueDays = Item(flags, 8);
  s.PreferredDateFormat = Item(flags, 10);
  s.HostSiteName = Item(flags, 11);
}

void clsMain::M_Execute() {
  State().PendingAlertItem.clear();
  StartUserInterface();
}

void clsMain::M_ExecAlert(const QString& strOX) {
  State().PendingAlertItem = strOX;
  StartUserInterface();
}

void clsMain::Drop() { EndProgram(); }

QString clsMain::CLOC() { return FolderPath(State().ProgramPath); }

QString clsMain::DLOC() {
  const QString site = FolderPath(State().SiteDataPath);
  if (!site.isEmpty()) return site;
  const QString locator = QDir(FolderPath(State().ProgramPath)).filePath(kLocatorDb);
  // Tried again and again without a word: the locator may be held by a
  // compaction for a moment, and the caller answers a failure itself.
  QString folder = kLocatorError;
  RetryQuietly(kLocatorTries, [&] {
    Database db = Database::Open(locator);
    Recordset rs = db.Query("SELECT ActiveDB FROM eConfig");
    folder = rs.Next() ? ResolveProgramFolderToken(rs.Field("ActiveDB"), State().ProgramPath) : kLocatorError;
  });
  return folder;
}

void clsMain::SetOverride(const QString& sitePath, const QString& key) {
  if (!platform::IsSiblingOverrideKey(key)) return;
  State().SiteDataPath = FolderPath(sitePath);
}

bool clsMain::InvOrder(QString& sItem, QString& sWH, QString& sSL, QString& sRQ) {
  try {
    State().ActivePath = DLOC();
    if (!Handlers().fileReorderRequest) return false;
    return Handlers().fileReorderRequest(sItem.trimmed().toUpper(), sWH.trimmed().toUpper(), sSL.trimmed().toUpper(),
                                         sRQ.trimmed().toUpper());
  } catch (const std::exception&) { return false; }
}

QVariant clsMain::AssociatedView(QString& key, QString& supplier, QString& name, QString& role, QString& dateFormat,
                                 int kind) {
  try {
    State().ActivePath = DLOC();
    // The texts go on as passed: the view shows some of them so in its
    // caption, and trims them in place itself.
    if (!Handlers().showAssociatedDocuments) return QVariant();
    return Handlers().showAssociatedDocuments(key, supplier, name, role, dateFormat, kind, 0);
  } catch (const std::exception&) { return QVariant(); }
}

QVariant clsMain::INView(QString& strItem, QString& strEmpName, QString& strEmpRole, QString& gDateFormat) {
  QString supplier;
  return AssociatedView(strItem, supplier, strEmpName, strEmpRole, gDateFormat, 1);
}

QVariant clsMain::EQView(QString& strItem, QString& strEmpName, QString& strEmpRole, QString& gDateFormat) {
  QString supplier;
  return AssociatedView(strItem, supplier, strEmpName, strEmpRole, gDateFormat, 2);
}

QVariant clsMain::EView(QString& strName, QString& strCoID, QString& strEmpName, QString& strEmpRole,
                        QString gDateFormat) {
  return AssociatedView(strName, strCoID, strEmpName, strEmpRole, gDateFormat, 3);
}

}  // namespace veltrane
