/*
 * Counts the rows of Header, by item type under two optional filters and by status over the whole
 * table, and words a count as a percentage. Each of the two readers runs a single query on the
 * caller's database and keeps nothing between calls. The percentage text needs no database, only a
 * part and its whole.
 */
#include "search/item_statistics.h"

#include <QVariantList>

#include "common/database.h"
#include "common/formats.h"

namespace veltrane {

std::vector<TypeCount> ReadTypeBreakdown(Database& db, const QString& itemStatus, const QString& approval) {
  const QString all = QStringLiteral("ALL");
  QStringList conditions;
  QVariantList params;
  // The match is exact, letter case included: any other text, even an empty one, becomes a filter.
  if (itemStatus != all) {
    conditions << QStringLiteral("Status = ?");
    params << itemStatus;
  }
  if (approval != all) {
    conditions << QStringLiteral("ApprovalStatus = ?");
    params << approval;
  }
  // COUNT(ItemType) skips Nulls, so rows with a Null type form a group counted 0, which sorts
  // last.
  QString sql = QStringLiteral("SELECT ItemType AS CT, COUNT(ItemType) AS cnt FROM Header ");
  if (!conditions.isEmpty()) sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND ")) + ' ';
  sql += QStringLiteral("GROUP BY ItemType ORDER BY COUNT(ItemType) DESC, ItemType");

  constexpr size_t kKept = 20;
  std::vector<TypeCount> rows;
  Recordset rs = db.Query(sql, params);
  while (rs.Next()) {
    const int64_t count = rs.Value(1).toLongLong();
    // Ties with the 20th row are kept: if rows 20 and 21 count 3 and row 22 counts 2, 21 rows
    // return. This relies on the descending order.
    if (rows.size() >= kKept && count != rows[kKept - 1].count) break;
    rows.push_back({rs.Field(0), count});
  }
  return rows;
}

StatusCounts ReadStatusCounts(Database& db) {
  // Each count is a sum over the same rows of one read.
  const QString open = QStringLiteral("OPEN");
  const QString closed = QStringLiteral("CLOSED");
  const QString one = QStringLiteral("SUM(CASE WHEN Status = ? THEN 1 ELSE 0 END)");
  const QString both = QStringLiteral("SUM(CASE WHEN Status = ? AND ApprovalStatus = ? THEN 1 ELSE 0 END)");
  const QString sql = QStringLiteral("SELECT COUNT(*), ") +
                      QStringList{one, one, both, both, both, both, both, both}.join(", ") +
                      QStringLiteral(" FROM Header");
  // Values bind by position: two single marks, then six pairs, in the order the columns are read
  // below.
  const QVariantList params{open,   closed,
                            open,   QStringLiteral("NOT APPROVED"),
                            open,   QStringLiteral("SUBMITTED"),
                            open,   QStringLiteral("APPROVED"),
                            closed, QStringLiteral("COMPLETE"),
                            closed, QStringLiteral("INCOMPLETE"),
                            closed, QStringLiteral("CANCELLED")};
  Recordset rs = db.Query(sql, params);
  StatusCounts c;
  if (!rs.Next()) return c;
  // A sum over no rows is Null: no items.
  const auto at = [&rs](int i) { return rs.Value(i).toLongLong(); };
  c.total = at(0);
  c.open = at(1);
  c.closed = at(2);
  c.notSubmitted = at(3);
  c.submitted = at(4);
  c.approved = at(5);
  c.complete = at(6);
  c.incomplete = at(7);
  c.cancelled = at(8);
  return c;
}

QString ShareText(int64_t part, int64_t whole) {
  if (whole == 0) return QStringLiteral("0.00%");
  // Dividing as doubles keeps the fraction: 1 of 8 gives 0.125, where integers would give 0.
  return FormatNumber(static_cast<double>(part) / static_cast<double>(whole), QStringLiteral("0.00%"));
}

}  // namespace veltrane
