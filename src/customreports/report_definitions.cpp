/*
 * Matches the titles that lists show with the titles as stored, and picks those an access level
 * may run. Both queries go through ShownReportTitle, so a listed title leads back to its rows.
 */
#include "customreports/report_definitions.h"

#include "common/database.h"
#include "common/main_db.h"

namespace veltrane {

QString ShownReportTitle(const QString& stored) { return stored.trimmed().toUpper(); }

QStringList StoredTitlesNamed(Database& db, const QString& shownTitle) {
  const QString wanted = ShownReportTitle(shownTitle);
  QStringList stored;
  Recordset rs = db.Query(QStringLiteral("SELECT RepTitle FROM Reports ORDER BY rowid"));
  while (rs.Next()) {
    if (rs.IsNull(QStringLiteral("RepTitle"))) continue;
    const QString title = rs.Field(0);
    // Each spelling is kept once, since callers address all its rows by exact title: " Sales",
    // "SALES", "SALES" gives two entries.
    if (ShownReportTitle(title) == wanted && !stored.contains(title)) stored << title;
  }
  return stored;
}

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
  // The level only selects a fixed clause; its text never enters the statement.
  Recordset rs = db.Query("SELECT RepTitle FROM Reports" + where + " ORDER BY rowid");
  QStringList titles;
  while (rs.Next()) titles << ShownReportTitle(rs.Field(0));
  return titles;
}

}  // namespace veltrane
