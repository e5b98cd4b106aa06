#pragma once
// The main database (items, lines, rules) of the active data folder, which
// every document operation opens.

#include <QString>

#include "common/database.h"

namespace veltrane {

// TWXMAIN.MDB in the active data folder.
QString MainDbPath();
Database OpenMainDb();

}  // namespace veltrane
