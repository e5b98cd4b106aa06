#include "admin/backup_restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/database.h"
#include "common/file_names.h"
#include "common/sqlite_backend.h"
#include "common/sqlite_snapshot.h"
#include "schema/schema.h"
#include "schema/table_copy.h"

namespace veltrane {

QString MainDatabaseIn(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kMainDb)); }
QString BackupDatabaseIn(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kBackupDb)); }

namespace {
// Every table of the server's main database, as one server transaction sees
// it, into the new file `file` (made at the program's layout).
void CopyServerIntoFile(const QString& serverDb, const QString& file) {
  QFile::remove(file);  // the empty file the caller made for this copy
  CreateMainDatabase(file);
  Database server = Database::OpenSeparate(serverDb);
  server.ExecuteScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
  {
    Database target = Database::OpenSeparate(file);
    Transaction unit(target);
    CopyAllTables(server, target);
    unit.Commit();
  }
  server.ExecuteScript(QStringLiteral("COMMIT"));
}

// Whether the main database is a sound file the backup can be loaded into
// as one commit its users see. A file that is missing, empty, not a
// database or damaged is not: it is replaced. Any other failure (a lock
// another user holds past the wait) is a failure of the restore.
bool LoadableInPlace(const QString& file) {
  const QFileInfo info(file);
  if (!info.isFile() || info.size() == 0) return false;
  constexpr int kCorrupt = 11;
  constexpr int kNotADatabase = 26;
  try {
    return SqliteCheck(file, false).isEmpty();
  } catch (const DbError& e) {
    const int primary = e.number & 0xff;
    if (e.source == QLatin1String("SQLite") && (primary == kCorrupt || primary == kNotADatabase)) return false;
    throw;
  }
}
}  // namespace

void BackupMainDatabase(const QString& activeFolder, const QString& backupFolder) {
  const QString source = MainDatabaseIn(activeFolder);
  const QString target = BackupDatabaseIn(backupFolder);
  if (Database::IsServerBacked(source)) {
    BuildSqliteFile(target, MainFileLayout(), [&](const QString& file) { CopyServerIntoFile(source, file); });
    return;
  }
  if (!QFile::exists(source)) {
    throw DbError("Veltrane.Database", 14, "Could not find file '" + QDir::toNativeSeparators(source) + "'.");
  }
  SnapshotSqliteFile(source, target, MainFileLayout());
}

QString BackupFileProblem(const QString& backupFile) {
  try {
    CheckSqliteFile(backupFile, MainFileLayout(), true);
    return QString();
  } catch (const DbError& e) { return e.description; }
}

void RestoreMainDatabase(const QString& activeFolder, const QString& backupFile) {
  const QString target = MainDatabaseIn(activeFolder);
  if (Database::IsServerBacked(target)) {
    Database source = Database::OpenReadOnly(backupFile);
    Database server = Database::Open(target);
    Transaction unit(server);
    CopyAllTables(source, server);
    unit.Commit();
    return;
  }
  // This program's own connections let the file go (they reopen on the
  // next use). Other users' keep a sound file open and see the restored
  // content as one commit; a file no one can read any more is replaced.
  Database::CloseConnections();
  if (LoadableInPlace(target)) {
    SqliteLoadInto(backupFile, target);
  } else {
    ReplaceSqliteFile(backupFile, target, MainFileLayout());
  }
}

}  // namespace veltrane
