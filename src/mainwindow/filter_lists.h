#pragma once
// The entries of the display filter's two lists: the maintenance add-in's
// projects and the suppliers named on items, each upper-cased and trimmed
// (a Null gives an empty entry), each once, in alphabetical order. Both
// throw DbError.

#include <QString>
#include <QStringList>

namespace veltrane {

// PrjName of every row of Projects in tTasks.mdb of `maintenanceDataPath`.
QStringList ReadFilterProjects(const QString& maintenanceDataPath);

// The distinct suppliers of Header in the main database.
QStringList ReadFilterSuppliers();

}  // namespace veltrane
