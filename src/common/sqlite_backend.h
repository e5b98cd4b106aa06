#pragma once
// The SQLite back end: one database file per connection.

#include <QStringList>
#include <memory>

#include "common/db_backend.h"

struct sqlite3;

namespace veltrane {

// Opens the file; `create` makes a missing one. Registers the Access
// functions and installs CompareNoCase (common/text_compare.h) as NOCASE, so
// every column declared COLLATE NOCASE uses it; sets the journal mode for the
// file's filesystem and the bounded busy wait.
std::unique_ptr<Connection> OpenSqliteConnection(const QString& path, bool create);

// Opens an existing file for reading only, with the same collation and
// functions; an authorizer refuses every statement that is not a read
// (writes, ATTACH, PRAGMA, temporary objects), so no text run on it can
// change the file. The file's journal mode is left as it is.
std::unique_ptr<Connection> OpenSqliteReadOnly(const QString& path);

// File-level work on SQLite databases, each on a connection of its own with
// the program's collation and functions, waiting for other users' locks as
// every operation does. Failures throw DbError.
//
// A consistent copy of `source` written to `target` (a new or empty file):
// one read transaction sees every committed row, those still in the WAL
// file included, while other connections go on writing.
void SqliteVacuumInto(const QString& source, const QString& target);
// The problems PRAGMA quick_check (or integrity_check when `full`) finds;
// empty when the file is sound. A file that is not a database throws.
QStringList SqliteCheck(const QString& path, bool full);
// Rewrites the file in place (VACUUM) on a connection that no transaction
// of this program holds.
void SqliteVacuum(const QString& path);
// The file keeps its own rollback journal: a copy that stands alone (a
// backup, an archive) carries no WAL flag that a reader would need a
// shared-memory file for.
void SqliteUseRollbackJournal(const QString& path);
// Replaces the content of the database `target`, which other connections
// may have open, with that of `source` through SQLite's online backup: the
// target's users see the new content as one commit.
void SqliteLoadInto(const QString& source, const QString& target);

// true when the folder lies on a network or user-space filesystem (NFS,
// SMB/CIFS, FUSE), where SQLite's WAL mode is unsafe.
bool IsNetworkFolder(const QString& folder);

}  // namespace veltrane
