#pragma once
// The archive run: every item closed before a cut-off date moves out of the
// main database into a new archive file in the data folder (archive_file.h).
//
// The run is one unit on the main database, which deletes the items' rows
// (header, lines, attachment and project links). On a server each delete
// hands the rows it removed to the archive as they were when deleted, so a
// change another workstation makes meanwhile is either waited for or
// archived, never lost. On a main database file the unit holds the file's
// write lock from its start, so nothing changes meanwhile: the archive
// copies the rows straight from the file, a table in one statement, and
// the unit then deletes the same rows. The archive
// is written completely, under its work name, and made durable before that
// unit commits; the unit also records the run (table ArchiveRuns). Only
// after the commit does the archive get its final name. A run cut short
// therefore leaves either its items in the main database and an unrecorded
// work file, or its items gone and a recorded work file: the next start
// (FinishInterruptedArchiveRuns) removes the first and names the second, so
// every item ends in exactly one place.
//
// The archive is the program's own layout: the main database's tables
// emptied but for the approval limits (AppLimits, as the main database
// holds them), then the moved rows, paired with the archive's columns by
// name and stored as they were. Items and lines get new keys, larger than
// every key the main database had, and each line its item's new key.

#include <QDate>
#include <QString>

namespace veltrane {

// More items than this are refused ("Limit Reached").
inline constexpr int kArchiveItemLimit = 32767;

// Whether an item's stored closing date ("MM/DD/YYYY") lies before the
// cut-off. No date, or one that is not a date, never qualifies.
bool ClosedBefore(const QString& closedOn, const QDate& cutOff);

// How many items of the main database were closed before the cut-off.
// Throws DbError.
int CountArchivableItems(const QDate& cutOff);

struct ArchiveRunResult {
  QString file;  // the archive's path
  int items = 0;
};

// Moves the items closed before `cutOff` into the archive named after
// `cutOffShown` (the cut-off as the user reads it) and the present moment,
// in the data folder ActivePath. Throws DbError (or std::exception); then
// the main database is as it was and no archive file is left.
ArchiveRunResult RunArchive(const QDate& cutOff, const QString& cutOffShown);

// At start: finishes runs of `dataFolder` cut short after their unit
// committed (the work file gets its final name) and removes work files no
// run recorded. A work file a run still holds is left alone.
void FinishInterruptedArchiveRuns(const QString& dataFolder);

}  // namespace veltrane
