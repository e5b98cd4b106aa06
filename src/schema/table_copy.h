#pragma once
// Rows of one database's tables copied into another's of the same name, on
// either back end: moving a folder to the server, backing a server-kept
// main database up into a file and restoring it from one.

#include <QString>
#include <QStringList>

#include "common/database.h"

namespace veltrane {

// Replaces the target table's rows with the source's, pairing columns by
// name (those only one side has are left out); keys are copied as they are
// and the target's counter follows the highest. Keyless tables are read in
// the order their rows were added, which the target keeps. Runs inside the
// caller's unit, if any. Returns the rows copied.
int CopyTableRows(Database& source, Database& target, const QString& table);

// Every table of `source` that `target` also has, as CopyTableRows; the
// tables only the source has are added to `skipped`. Returns the rows copied.
int CopyAllTables(Database& source, Database& target, QStringList* skipped = nullptr);

}  // namespace veltrane
