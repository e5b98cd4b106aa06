#pragma once
// Whole SQLite database files made, checked and put in place safely: the
// backup, the archive and the restore go through here, never through a copy
// of the file's bytes (a database in WAL mode keeps its latest commits in
// its -wal file, which a file copy misses).
//
// A new file is written under a temporary name beside its target, checked
// (quick_check, and the layout the caller expects), made durable and only
// then renamed over the target, so the target is always either the old
// file whole or the new one whole. Nothing here deletes a file that another
// connection may have open: a failed attempt removes only its own temporary
// file, and a later attempt the temporary files that attempts cut short
// left beside the same target.

#include <QString>
#include <functional>

#include "common/database.h"

namespace veltrane {

// Raises DbError unless `path` is an SQLite database that passes quick_check
// (integrity_check when `full`), whose length holds its pages whole (a file
// cut short inside its last page passes both checks: the missing bytes read
// as zeros) and, when `layout` is not empty, has that layout
// (Database::Layout of a file).
void CheckSqliteFile(const QString& path, const QString& layout, bool full = false);

// The layout of the SQLite file (Database::Layout), read without changing it.
QString SqliteFileLayout(const QString& path);

// A consistent copy of the SQLite database `source`, which others may be
// writing, put in place as `target` (replacing it) once checked against
// `layout`. On failure the previous `target` is left whole.
void SnapshotSqliteFile(const QString& source, const QString& target, const QString& layout);

// Builds `target` through `fill`, which receives the path of an empty
// temporary file beside it to write; the result is checked against `layout`
// and renamed over `target`. On failure the temporary file is removed and
// `target` is left as it was.
void BuildSqliteFile(const QString& target, const QString& layout, const std::function<void(const QString&)>& fill);

// Puts a copy of the SQLite database `source` in place of `target`, whatever
// `target` is now (missing, empty, not a database, damaged): the copy is
// written beside it, passes the full check against `layout`, and is renamed
// over it; the old file's -wal, -shm and -journal are removed just before.
// No connection may have `target` open: the caller closes its own, and one
// another process kept would go on with the old file.
void ReplaceSqliteFile(const QString& source, const QString& target, const QString& layout);

// Reads what can still be read of the damaged SQLite database `damaged` into
// the empty file `target`: its tables, indexes, triggers and views as the
// damaged file defines them, every row a read can reach (the rows of a page
// that cannot be read are lost, those behind it are read on) and its key
// counters. Returns the rows copied. Throws DbError when not even the
// file's list of tables can be read.
int SalvageSqliteFile(const QString& damaged, const QString& target);

// Replaces the damaged SQLite database `path` with what SalvageSqliteFile
// reads of it, written beside it and checked in full; the damaged file is
// kept as `keptAs` (its -wal beside it), and its journals go. No connection
// may have `path` open. Returns the rows copied.
int RecoverSqliteFile(const QString& path, const QString& keptAs);

// Puts the finished file `temporary` in place as `target` (the same folder):
// flushed to disk, renamed, and the folder's entry flushed too.
void MoveIntoPlace(const QString& temporary, const QString& target);

// Writes the file's data to disk (a run relies on it before it goes on).
void FlushToDisk(const QString& path);

// A fresh, unused name beside `target` for its temporary file (the file is
// made, empty, so no other attempt takes the same name).
QString TemporaryFileBeside(const QString& target);

}  // namespace veltrane
