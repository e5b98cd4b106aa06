#pragma once
// The PostgreSQL back end, for several workstations sharing one set of
// documents. A data folder holding a server file keeps its main and settings
// databases on the server, each as a schema of the server's database named
// after the file; every other database (the locator, archives, backups, the
// sibling add-ins') stays a SQLite file.
//
// The server file (veltrane-server.ini in the data folder):
//   [Server]
//   host=db.example.org      # or the folder of a local socket
//   port=5432                # 5432 when left out
//   database=veltrane
//   user=purchasing
// A "#" at the start of a value or after a blank begins a comment
// (common/ini_text.h).
// The password is never in it: it comes from the host environment's secrets
// (the shared database password) or, when that is empty, from libpq's own
// password file. It is never logged or shown.

#include <QString>
#include <memory>
#include <optional>

#include "common/db_backend.h"

namespace veltrane {

inline constexpr const char* kServerFile = "veltrane-server.ini";

struct ServerConfig {
  QString host;
  int port = 5432;
  QString database;
  QString user;
  QString file;  // the server file it was read from
};

// The server file of the folder, or nullopt when the folder has none. A
// server file that lacks a key, or gives one that is not valid, is a final
// DbError naming the file and the key.
std::optional<ServerConfig> ReadServerFile(const QString& folder);
void WriteServerFile(const QString& folder, const ServerConfig& config);
// The same, as a file of any name (one handed to --migrate-to-server).
void WriteServerFileAs(const QString& file, const ServerConfig& config);

// The schema that stands for the database file `path`, or "" when the file
// is not one the server keeps (only the main and settings databases are).
QString ServerSchemaFor(const QString& path);

// The password the server connections offer; "" leaves it to libpq's
// password file. Set with the host environment's secrets
// (platform::SetSharedDatabasePassword), nowhere else.
void SetServerPassword(const QString& password);

// Connects with the schema as the search path. `create` makes a missing
// schema; otherwise a schema without tables is a missing database.
std::unique_ptr<Connection> OpenPgConnection(const ServerConfig& config, const QString& schema, const QString& path,
                                             bool create);

// Whether the server holds the database: its schema exists and has tables.
bool ServerDatabaseExists(const ServerConfig& config, const QString& schema);

// The internal dialect's statement as the server runs it: `?` parameters
// numbered, SQLite column types in DDL translated (case-blind text to
// citext, AutoNumber keys to identity columns), COLLATE NOCASE dropped
// (citext already compares without case). Exposed for tests.
QString ToServerSql(const QString& sql, int* parameterCount = nullptr);

}  // namespace veltrane
