#pragma once
// The repair of the program's databases: the locator nMain.mdb and the data
// folder's main and settings databases, in that order.
//
// An SQLite file is checked (integrity_check) and rewritten in place
// (VACUUM), which frees unused pages and rebuilds every index; a damaged
// file is reported, not rewritten. A database the folder keeps on the
// server gets the server's own maintenance (VACUUM ANALYZE of each table);
// the SQLite files a move to the server left behind in the folder are not
// the folder's databases any more and are left alone.
// The first failure ends the repair (DbError); the files already handled
// stay repaired.

#include <QString>

namespace veltrane {

void RepairDatabases(const QString& locatorFolder, const QString& dataFolder);

}  // namespace veltrane
