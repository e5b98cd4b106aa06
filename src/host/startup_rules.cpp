#include "host/startup_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "host/end_program.h"
#include "host/host_paths.h"
#include "host/settings.h"
#include "platform/automation.h"
#include "platform/host_secrets.h"

namespace veltrane {
namespace {
constexpr int16_t kDefaultRetryLimit = 50;

std::optional<QString>& PinnedPattern() {
  static std::optional<QString> pattern;
  return pattern;
}

QString& LockFolder() {
  static QString folder;
  return folder;
}

std::unique_ptr<QLockFile>& HeldLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}

QString HostSystemDatabase() {
  const QString folder = FolderPath(State().HostSystemDataPath);
  return folder.isEmpty() ? QString() : QDir(folder).filePath(kHostSystemDb);
}
}  // namespace

int16_t ReadRetryLimit() {
  const QString path = HostSystemDatabase();
  if (path.isEmpty()) return kDefaultRetryLimit;
  QVariant value;
  const bool read = TryOnce([&] {
    Database db = Database::Open(path);
    value = db.Scalar("SELECT KeyValue FROM tKeys WHERE KeyName = 'Retry_Count'");
  });
  if (!read || !value.isValid()) return kDefaultRetryLimit;
  const double tries = Val(value.toString());
  return static_cast<int16_t>(std::clamp(RoundHalfEven(tries), 0.0, 32767.0));
}

int32_t LookUpHostSiteId() {
  if (FolderPath(State().SiteDataPath).isEmpty()) return 0;
  const QString path = HostSystemDatabase();
  if (path.isEmpty()) return 0;
  QVariant id;
  const bool read = TryOnce([&] {
    Database db = Database::Open(path);
    id = db.Scalar("SELECT SiteID FROM tSites WHERE trim(SiteName) = ? COLLATE NOCASE ORDER BY SiteID",
                   {State().HostSiteName.trimmed()});
  });
  return read && id.isValid() ? static_cast<int32_t>(id.toLongLong()) : 0;
}

QString SystemShortDatePattern() {
  if (PinnedPattern()) return *PinnedPattern();
  return QLocale::system().dateFormat(QLocale::ShortFormat);
}

void SetSystemShortDatePattern(std::optional<QString> pattern) { PinnedPattern() = std::move(pattern); }

QChar SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return point.size() == 1 ? point.at(0) : QLatin1Char('.');
}

bool MonthFirstFromPattern(const QString& pattern) {
  const QString p = pattern.trimmed();
  return !p.isEmpty() && p.at(0).toUpper() == 'M';
}

bool ScreenTooSmall(int widthPx, int heightPx) { return widthPx < 800 || heightPx < 600; }

bool SystemClosedToUser() {
  const ProcessState& s = State();
  if (!s.SystemClosed.On()) return false;
  return !AdministratorOrSuperUser();
}

bool DateFormatDisagrees() {
  const QString preferred = State().PreferredDateFormat.trimmed().toUpper();
  if (preferred.isEmpty()) return false;
  const bool preferredMonthFirst = preferred.startsWith('M');
  return preferredMonthFirst != (State().MonthFirstDates.On());
}

QString DateFormatDisagreementText() {
  return "Your preferred date format (" + State().PreferredDateFormat.trimmed() +
         ") does not agree with the system's short date format (" + SystemShortDatePattern() + ").\r\n\r\n" +
         "Both must put the month first, or both the day, before Veltrane can start.";
}

QString InstanceLockFile() {
  QString folder = LockFolder();
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = QStringLiteral("user");
  return QDir(folder).filePath("veltrane-" + user + ".lock");
}

bool AcquireInstanceLock() {
  if (HeldLock()) return true;
  const QString file = InstanceLockFile();
  QDir().mkpath(QFileInfo(file).absolutePath());
  auto lock = std::make_unique<QLockFile>(file);
  // Age never makes the lock stale: only a process that has gone leaves a
  // lock behind, and QLockFile takes that one over.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  HeldLock() = std::move(lock);
  static const bool releaseAtEnd = [] {
    AtEndProgram(ReleaseInstanceLock);
    return true;
  }();
  (void)releaseAtEnd;
  return true;
}

void ReleaseInstanceLock() { HeldLock().reset(); }

void SetInstanceLockFolder(const QString& folder) { LockFolder() = folder; }

void LocateSiblingAddIns() {
  struct Sibling {
    const char* progId;
    QString ProcessState::*program;
    QString ProcessState::*data;
  };
  static const Sibling kSiblings[] = {
      {platform::kContactsProgId, &ProcessState::ContactsProgramPath, &ProcessState::ContactsDataPath},
      {platform::kEquipmentProgId, &ProcessState::EquipmentProgramPath, &ProcessState::EquipmentDataPath},
      {platform::kMaintenanceProgId, &ProcessState::MaintenanceProgramPath, &ProcessState::MaintenanceDataPath},
      {platform::kInventoryProgId, &ProcessState::InventoryProgramPath, &ProcessState::InventoryDataPath},
      {platform::kMailerProgId, &ProcessState::MailerProgramPath, &ProcessState::MailerDataPath},
  };
  ProcessState& s = State();
  const QString site = FolderPath(s.SiteDataPath);
  for (const Sibling& sibling : kSiblings) {
    s.*sibling.program = QString();
    s.*sibling.data = QString();
    try {
      auto addIn = platform::CreateObjectAs<platform::SiblingAddIn>(QString::fromLatin1(sibling.progId));
      if (!site.isEmpty()) addIn->SetOverride(site, platform::SiblingOverrideKey());
      s.*sibling.program = FolderPath(addIn->CLOC());
      s.*sibling.data = FolderPath(addIn->DLOC());
    } catch (const std::exception&) {
      // An absent add-in: its features refuse or stay away.
    }
  }
}

std::optional<QString> DatabaseSizeNotice() {
  const QFileInfo file(QDir(FolderPath(State().ActivePath)).filePath(kMainDb));
  if (!file.exists()) return std::nullopt;
  const qint64 limit = qint64(std::max(1, State().DatabaseSizeNoticeMB)) * 1024 * 1024;
  if (file.size() <= limit) return std::nullopt;
  const qint64 mb = file.size() / (1024 * 1024);
  return "The main database has grown to " + QString::number(mb) +
         " MB.\r\n\r\nArchiving closed purchase orders will keep Veltrane fast.";
}

}  // namespace veltrane
