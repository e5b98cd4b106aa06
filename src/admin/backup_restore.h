#pragma once
// Backup and restore of the main database: one backup generation,
// TWXMAIN.BAK in the backup folder, always an SQLite file.
//
// The backup is a consistent copy taken while other workstations go on
// working (every committed row is in it, those not yet checkpointed out of
// an SQLite file's WAL included; on a server-backed folder every table as of
// one server transaction). It is checked before it replaces the previous
// backup, so a failed backup leaves the previous one whole.
//
// The restore loads a checked backup into the live main database as one
// change that its other users see at once (SQLite's online backup into the
// file; one unit on the server); the settings database is not part of it.
// A main file that is missing, empty, not a database or damaged cannot be
// loaded into: a checked copy of the backup is written beside it and
// renamed over it, so the main database is always the old file or the
// restored one (another workstation that kept the damaged file open goes on
// with it until it starts again). A backup is checked in full (integrity_check, its length
// a whole number of pages, this version's layout) before anything changes.
// Failures throw DbError (or std::exception).

#include <QString>

namespace veltrane {

// `folder`\TWXMAIN.MDB and `folder`\TWXMAIN.BAK.
QString MainDatabaseIn(const QString& folder);
QString BackupDatabaseIn(const QString& folder);

// Writes the backup of the main database of `activeFolder` into
// `backupFolder`, replacing the previous one.
void BackupMainDatabase(const QString& activeFolder, const QString& backupFolder);

// Why the file cannot be restored (not a database, damaged, of another
// version's layout), or "" when it can.
QString BackupFileProblem(const QString& backupFile);

// Replaces the content of the main database of `activeFolder` with the
// backup `backupFile`, which must have passed BackupFileProblem.
void RestoreMainDatabase(const QString& activeFolder, const QString& backupFile);

}  // namespace veltrane
