/*
 * Builds the texts of the bulk print list: BulkPrintLines queries the Header table and makes one
 * line per item, and BulkLineNumber takes the item number back out of such a line. The two depend
 * on the same colon, so it cannot change in one alone. The other functions only word the progress
 * and the count.
 */
#include "printing/bulk_print.h"

#include <algorithm>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"

namespace veltrane {

QStringList BulkPrintLines(const QString& requestStatus, const QString& approvalStatus) {
  QStringList lines;
  try {
    QString sql = QStringLiteral("SELECT ItemNumber, ItemType, Supplier FROM Header");
    QStringList conditions;
    QVariantList params;
    if (requestStatus != QLatin1String("ALL")) {
      conditions << QStringLiteral("Status = ?");
      params << requestStatus;
    }
    if (approvalStatus != QLatin1String("ALL")) {
      conditions << QStringLiteral("ApprovalStatus = ?");
      params << approvalStatus;
    }
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");
    Database db = OpenMainDb();
    Recordset rs = db.Query(sql, params);
    while (rs.Next()) {
      lines << rs.Field(0).toUpper().trimmed() + QStringLiteral(" : ") + rs.Field(1).trimmed() + QStringLiteral(" - ") +
                   rs.Field(2).trimmed();
    }
  } catch (const DbError&) {
    // The list keeps what was read; the window reports nothing.
  }
  // Sorting comes after the catch, so a list cut short by an error is sorted as well.
  std::sort(lines.begin(), lines.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return lines;
}

QString BulkLineNumber(const QString& line) {
  // A-10 : STOCK - ACME gives A-10; a line without a colon is taken whole.
  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  return (colon < 0 ? line : line.left(colon)).trimmed();
}

QString BulkProgressText(int k, int n) {
  return QStringLiteral("%1 of %2  (%3)").arg(k).arg(n).arg(FormatNumber(double(k) / n, QStringLiteral("0%")));
}

QString AvailableItemsText(int count) {
  return QString::number(count) +
         (count == 1 ? QStringLiteral(" Available item.") : QStringLiteral(" Available items."));
}

}  // namespace veltrane
