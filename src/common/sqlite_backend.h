#pragma once
// The SQLite back end: one database file per connection.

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

// true when the folder lies on a network or user-space filesystem (NFS,
// SMB/CIFS, FUSE), where SQLite's WAL mode is unsafe.
bool IsNetworkFolder(const QString& folder);

}  // namespace veltrane
