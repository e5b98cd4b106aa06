#pragma once
// Archive database files: their names and the check that a file is an
// archive this version can read. An archive is an SQLite file of the main
// database's own layout in the data folder, whatever the back end of the
// folder, named after its cut-off date and the moment of its run:
// PO_ARCHIVE_01312024_020124_153045.MDB for a cut-off shown as 01/31/2024
// and a run on 1 February 2024 at 15:30:45.
//
// While a run builds it, the file carries its work name (the final name and
// ".partial"); it gets its final name only when the run is complete, so a
// file under the final name is always a whole archive.

#include <QDateTime>
#include <QString>

namespace veltrane {

// "PO_ARCHIVE_" + the cut-off as shown, without "/" and "-", + "_" + the
// run's moment as MMddyy_HHmmss + ".MDB".
QString ArchiveFileName(const QString& cutOffShown, const QDateTime& runAt);

// The name the file has while it is being built, and back.
QString ArchiveWorkName(const QString& finalPath);
bool IsArchiveWorkName(const QString& fileName);
QString FinalNameOfWork(const QString& workPath);

// Raises DbError unless `path` is an SQLite file that passes quick_check and
// has the layout of this version's main database.
void CheckArchiveFile(const QString& path);
// The same as a yes or no.
bool IsCurrentArchive(const QString& path);

}  // namespace veltrane
