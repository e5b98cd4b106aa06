#include "admin/database_repair.h"

#include <QDir>
#include <QFileInfo>

#include "common/clock.h"
#include "common/sqlite_snapshot.h"

#include "common/database.h"
#include "common/file_names.h"
#include "common/sqlite_backend.h"

namespace veltrane {

namespace {
void RepairServerDatabase(const QString& path) {
  Database db = Database::OpenSeparate(path);
  for (const QString& table : db.TableNames()) db.ExecuteScript("VACUUM ANALYZE " + table);
}

// A sound file is rewritten in place; a damaged one is replaced by what can
// still be read of it, and the damaged file kept beside it. Returns what the
// administrator needs to hear about a recovered file ("" when sound).
QString RepairFile(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    throw DbError("Veltrane.Database", 14, "Could not find file '" + QDir::toNativeSeparators(path) + "'.");
  }
  QStringList problems;
  try {
    problems = SqliteCheck(path, true);
  } catch (const DbError& e) {
    // A page the check cannot even read; what is left may still be read.
    constexpr int kCorrupt = 11;
    if (e.source != QLatin1String("SQLite") || (e.number & 0xff) != kCorrupt) throw;
    problems << e.description;
  }
  if (problems.isEmpty()) {
    SqliteVacuum(path);
    return QString();
  }
  QString problem = problems.first();
  for (const QString& p : problems) {
    if (!p.startsWith(QLatin1String("***"))) {
      problem = p.section('\n', 0, 0).trimmed();
      break;
    }
  }
  const QString kept = path + "." + Now().toString(QStringLiteral("yyyyMMdd-HHmmss")) + ".DAMAGED";
  const int rows = RecoverSqliteFile(path, kept);
  return QFileInfo(path).fileName() + " was damaged (" + problem + "): the " + QString::number(rows) +
         " rows that could be read were written into a new file. The damaged file is kept as " +
         QDir::toNativeSeparators(kept) + ".";
}
}  // namespace

QStringList RepairDatabases(const QString& locatorFolder, const QString& dataFolder) {
  // This program's own connections hold no file while it is rewritten.
  Database::CloseConnections();
  const QString files[] = {QDir(locatorFolder).filePath(QString::fromLatin1(kLocatorDb)),
                           QDir(dataFolder).filePath(QString::fromLatin1(kMainDb)),
                           QDir(dataFolder).filePath(QString::fromLatin1(kSettingsDb))};
  QStringList recovered;
  for (const QString& path : files) {
    if (Database::IsServerBacked(path)) {
      RepairServerDatabase(path);
    } else if (const QString note = RepairFile(path); !note.isEmpty()) {
      recovered << note;
    }
  }
  return recovered;
}

}  // namespace veltrane
