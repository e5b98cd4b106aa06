#include "admin/database_repair.h"

#include <QDir>
#include <QFileInfo>

#include "common/database.h"
#include "common/file_names.h"
#include "common/sqlite_backend.h"

namespace veltrane {

namespace {
void RepairServerDatabase(const QString& path) {
  Database db = Database::OpenSeparate(path);
  for (const QString& table : db.TableNames()) db.ExecuteScript("VACUUM ANALYZE " + table);
}

void RepairFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    throw DbError("Veltrane.Database", 14, "Could not find file '" + QDir::toNativeSeparators(path) + "'.");
  }
  const QStringList problems = SqliteCheck(path, true);
  if (!problems.isEmpty()) {
    throw DbError("Veltrane.Database", 11, QDir::toNativeSeparators(path) + " is damaged: " + problems.first());
  }
  SqliteVacuum(path);
}
}  // namespace

void RepairDatabases(const QString& locatorFolder, const QString& dataFolder) {
  // This program's own connections hold no file while it is rewritten.
  Database::CloseConnections();
  const QString files[] = {QDir(locatorFolder).filePath(QString::fromLatin1(kLocatorDb)),
                           QDir(dataFolder).filePath(QString::fromLatin1(kMainDb)),
                           QDir(dataFolder).filePath(QString::fromLatin1(kSettingsDb))};
  for (const QString& path : files) {
    if (Database::IsServerBacked(path)) {
      RepairServerDatabase(path);
    } else {
      RepairFile(path);
    }
  }
}

}  // namespace veltrane
