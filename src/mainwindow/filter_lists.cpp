#include "mainwindow/filter_lists.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/text_compare.h"

namespace veltrane {

QStringList ReadFilterProjects(const QString& maintenanceDataPath) {
  Database db = Database::Open(QDir(maintenanceDataPath.trimmed()).filePath(kMaintenanceDb));
  QStringList names;
  Recordset rs = db.Query(QStringLiteral("SELECT PrjName FROM Projects"));
  while (rs.Next()) names << rs.Field(0).trimmed().toUpper();
  return SortedDistinctNoCase(names);
}

QStringList ReadFilterSuppliers() {
  Database db = OpenMainDb();
  QStringList names;
  Recordset rs = db.Query(QStringLiteral("SELECT DISTINCT Supplier FROM Header"));
  while (rs.Next()) names << rs.Field(0).trimmed().toUpper();
  return SortedDistinctNoCase(names);
}

}  // namespace veltrane
