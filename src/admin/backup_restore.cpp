#include "admin/backup_restore.h"

#include <QDir>
#include <QFile>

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
    CheckSqliteFile(backupFile, MainFileLayout());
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
  // This program's own connections let the file go; other users' keep it
  // open and see the restored content as one commit.
  Database::CloseConnections();
  SqliteLoadInto(backupFile, target);
}

}  // namespace veltrane
