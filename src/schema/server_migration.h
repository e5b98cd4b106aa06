#pragma once
// Moving a data folder from SQLite files to the server, for an installation
// that grows from one workstation to several.

#include <QString>
#include <QStringList>

namespace veltrane {

struct MigrationResult {
  int rows = 0;               // rows copied, both databases
  QStringList skippedTables;  // tables the program's layout does not have
};

// Copies the main and settings databases of the SQLite data folder
// `folder` onto the server that `serverFile` describes (an INI file of the
// server file's form): every row of every table, counters, markers and
// settings included, in one unit of work; the layout is made first, so a
// folder of an older version comes out with its steps still to run, which
// the next start runs. A server that already holds this data is refused and
// left as it was. On success the folder gets the server file, and from then
// on its databases are the server's; the files stay as they were.
// Throws DbError (or std::runtime_error for an unreadable server file).
MigrationResult MigrateFolderToServer(const QString& folder, const QString& serverFile);

}  // namespace veltrane
