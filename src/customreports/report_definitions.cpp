#include "customreports/report_definitions.h"

#include "common/database.h"
#include "common/main_db.h"

namespace veltrane {

QStringList ReadRunnableReportTitles(const QString& accessLevel) {
  QString where;
  if (accessLevel == QLatin1String("1")) {
    where = QStringLiteral(" WHERE MinAccess <> '2'");
  } else if (accessLevel == QLatin1String("0")) {
    where = QStringLiteral(" WHERE MinAccess = '0'");
  } else if (accessLevel != QLatin1String("2")) {
    return {};
  }
  Database db = Database::Open(MainDbPath());
  Recordset rs = db.Query("SELECT RepTitle FROM Reports" + where + " ORDER BY rowid");
  QStringList titles;
  while (rs.Next()) titles << rs.Field(0).trimmed().toUpper();
  return titles;
}

}  // namespace veltrane
