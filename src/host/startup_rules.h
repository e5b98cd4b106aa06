#pragma once
// The parts of the start-up that decide something without a window: the
// retry limit and site from the host's system database, the regional date
// order, the rules that refuse a start, the single-instance lock, the
// sibling add-ins' folders and the database-size notice. The sequence that
// runs them from the main window's timer is host/ui/startup.h.

#include <QString>
#include <cstdint>
#include <optional>

namespace veltrane {

// Texts of the start-up's refusals and notice.
inline const QString kSecondInstanceText = QStringLiteral("Veltrane is already running for this user.");
inline const QString kSecondInstanceTitle = QStringLiteral("Already Running");
inline const QString kScreenTooSmallText = QStringLiteral("Veltrane needs a screen of at least 800 x 600 pixels.");
inline const QString kScreenTooSmallTitle = QStringLiteral("Screen Too Small");
inline const QString kSystemClosedText = QStringLiteral("The system is closed to all non-administrator accounts.");
inline const QString kSystemClosedTitle = QStringLiteral("System Closed");
inline const QString kDateFormatTitle = QStringLiteral("Date Format");
inline const QString kDatabaseSizeTitle = QStringLiteral("Database Size");

// Retry_Count of the host's system database (t_sdat.mdb in
// HostSystemDataPath); 50 when the key, the database or its folder is
// missing or cannot be read.
int16_t ReadRetryLimit();

// SiteID of the host site named HostSiteName; 0 without a site folder, when
// no site has that name, or when the host's database cannot be read.
int32_t LookUpHostSiteId();

// The regional short-date pattern; tests pin it (nullopt returns to the
// system's).
QString SystemShortDatePattern();
void SetSystemShortDatePattern(std::optional<QString> pattern);
// The regional decimal separator ("." when the region's is not one character).
QChar SystemDecimalSeparator();

// Whether a short-date pattern begins with the month.
bool MonthFirstFromPattern(const QString& pattern);

// The screen must be at least 800 x 600 pixels.
bool ScreenTooSmall(int widthPx, int heightPx);

// K1 closes the system to everyone but administrators (level "2") and super
// users.
bool SystemClosedToUser();

// The preferred date format puts the month first where the regional pattern
// does not, or the other way round. An empty preferred format follows the
// regional one and never disagrees.
bool DateFormatDisagrees();
QString DateFormatDisagreementText();

// One Veltrane user interface per user: the lock is held for the life of
// the process (EndProgram releases it). False when another process holds it.
bool AcquireInstanceLock();
void ReleaseInstanceLock();
// The folder of the lock file (tests use their own; empty = the per-user
// runtime folder) and the lock file itself.
void SetInstanceLockFolder(const QString& folder);
QString InstanceLockFile();

// Asks each sibling add-in (contacts, equipment, maintenance, inventory,
// e-mail, in this order) for its program and data folders, after handing it
// the site folder when one is set. An add-in that cannot be created leaves
// both folders empty; every error is ignored.
void LocateSiblingAddIns();

// The notice text when the main database in ActivePath is larger than the
// threshold (DatabaseSizeNoticeMB); nullopt otherwise.
std::optional<QString> DatabaseSizeNotice();

}  // namespace veltrane
