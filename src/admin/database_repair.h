#pragma once
// The repair of the program's databases: the locator nMain.mdb and the data
// folder's main and settings databases, in that order.
//
// An SQLite file is checked (integrity_check) and rewritten in place
// (VACUUM), which frees unused pages and rebuilds every index. A damaged
// file is replaced by a new one holding every row that can still be read
// (the rows of an unreadable page are lost), and kept beside it under the
// name <file>.<yyyyMMdd-HHmmss>.DAMAGED. That replacement needs the file to
// be closed by every other user too; one that keeps it open goes on with
// the damaged file. A file that is not a database at all is reported. A database the folder keeps on the
// server gets the server's own maintenance (VACUUM ANALYZE of each table);
// the SQLite files a move to the server left behind in the folder are not
// the folder's databases any more and are left alone.
// The first failure ends the repair (DbError); the files already handled
// stay repaired.

#include <QString>
#include <QStringList>

namespace veltrane {

// Returns one sentence for each damaged file that was recovered.
QStringList RepairDatabases(const QString& locatorFolder, const QString& dataFolder);

}  // namespace veltrane
