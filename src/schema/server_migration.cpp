#include "schema/server_migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "schema/schema.h"
#include "schema/table_copy.h"

namespace veltrane {

namespace {

QString SchemaOf(const char* file) { return ServerSchemaFor(QString::fromLatin1(file)); }

}  // namespace

namespace {
MigrationResult Migrate(const QString& folder, const QString& serverFile, const QTemporaryDir& staging);
}  // namespace

MigrationResult MigrateFolderToServer(const QString& folder, const QString& serverFile) {
  // The server's side is reached through a folder of its own holding a copy
  // of the server file; what goes wrong names the file the user gave.
  QTemporaryDir staging;
  try {
    return Migrate(folder, serverFile, staging);
  } catch (const DbError& e) {
    DbError named(e.source, e.number,
                  QString(e.description).replace(QDir(staging.path()).filePath(kServerFile), serverFile));
    named.state = e.state;
    named.final = e.final;
    throw named;
  }
}

namespace {
MigrationResult Migrate(const QString& folder, const QString& serverFile, const QTemporaryDir& staging) {
  const QString dataFolder = QDir(folder).absolutePath();
  if (QFileInfo::exists(QDir(dataFolder).filePath(kServerFile))) {
    throw std::runtime_error(("The folder " + dataFolder + " already keeps its data on a server.").toStdString());
  }
  // The files are read from the data folder itself.
  if (!staging.isValid() || !QFile::copy(serverFile, QDir(staging.path()).filePath(kServerFile))) {
    throw std::runtime_error(("Could not read the server file " + serverFile + ".").toStdString());
  }
  if (!ReadServerFile(staging.path())) {
    throw std::runtime_error(("Could not read the server file " + serverFile + ".").toStdString());
  }
  const QString targetMain = QDir(staging.path()).filePath(kMainDb);
  const QString targetSettings = QDir(staging.path()).filePath(kSettingsDb);
  if (Database::Exists(targetMain) || Database::Exists(targetSettings)) {
    throw DbError("Veltrane.Migration", 14, "The server named in " + serverFile + " already holds a data folder.");
  }

  // The staging folder's connection goes with it, whatever happens.
  struct Release {
    ~Release() { Database::CloseConnections(); }
  } release;
  MigrationResult result;
  Database sourceMain = Database::Open(QDir(dataFolder).filePath(kMainDb));
  Database sourceSettings = Database::Open(QDir(dataFolder).filePath(kSettingsDb));
  {
    // Both schemas are written through one connection, so one unit holds
    // the whole copy: the server ends with all of it or none.
    Database target = Database::Open(targetMain, true);
    Transaction unit(target);
    BuildMainLayout(target);
    result.rows += CopyAllTables(sourceMain, target, &result.skippedTables);
    target.ExecuteScript("CREATE SCHEMA IF NOT EXISTS " + SchemaOf(kSettingsDb) +
                         "; SET LOCAL search_path = " + SchemaOf(kSettingsDb) + ", public");
    BuildSettingsLayout(target);
    result.rows += CopyAllTables(sourceSettings, target, &result.skippedTables);
    target.ExecuteScript("SET LOCAL search_path = " + SchemaOf(kMainDb) + ", public");
    unit.Commit();
  }
  Database::CloseConnections();
  if (!QFile::copy(serverFile, QDir(dataFolder).filePath(kServerFile))) {
    throw std::runtime_error(("Could not write the server file into " + dataFolder + ".").toStdString());
  }
  return result;
}
}  // namespace

}  // namespace veltrane
