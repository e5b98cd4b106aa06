#include "mainwindow/item_listing.h"

#include <QStringList>
#include <algorithm>

namespace veltrane {

FilterSql ListingFilterSql(const ListingFilters& filters) {
  QStringList conditions;
  FilterSql out;
  const QString project = filters.project.trimmed().toUpper();
  const QString supplier = filters.supplier.trimmed().toUpper();
  // An item is tested for its project with EXISTS rather than joined to its
  // associations, so an item with two association rows is still one row and
  // its lines are counted once.
  if (!project.isEmpty()) {
    conditions << "EXISTS (SELECT 1 FROM Assoc a WHERE a.ItemNumber = h.ItemNumber AND a.Project = ?)";
    out.params << project;
  }
  if (!supplier.isEmpty()) {
    conditions << "h.Supplier = ?";
    out.params << supplier;
  }
  if (filters.itemStatus != QLatin1String("ALL")) {
    conditions << "h.Status = ?";
    out.params << filters.itemStatus;
  }
  if (filters.approvalStatus != QLatin1String("ALL")) {
    conditions << "h.ApprovalStatus = ?";
    out.params << filters.approvalStatus;
  }
  if (!conditions.isEmpty()) out.where = " WHERE " + conditions.join(" AND ");
  return out;
}

std::vector<ListingRecord> ReadListing(Database& db, const ListingFilters& filters, bool descending) {
  const FilterSql filter = ListingFilterSql(filters);
  // Lines are aggregated per item before the join, so nothing the filters
  // join can multiply them. Quantities are read as numbers the way every
  // other reader of stored quantities reads them (a blank or odd text is 0).
  const QString sql =
      "SELECT h.ItemNumber, h.ItemType, h.ApprovalStatus, h.PTY, h.OrderedOn, "
      "COALESCE(d.LineCount, 0) AS LineCount, COALESCE(d.TotQty, 0) AS TotQty, "
      "COALESCE(d.TotRQty, 0) AS TotRQty "
      "FROM Header h LEFT JOIN ("
      "SELECT ReqHeaderID, COUNT(DetailID) AS LineCount, SUM(" +
      db.ValOf(QStringLiteral("Qty")) +
      ") AS TotQty, "
      "SUM(" +
      db.ValOf(QStringLiteral("RQty")) +
      ") AS TotRQty FROM Details GROUP BY ReqHeaderID) d "
      "ON d.ReqHeaderID = h.ID" +
      filter.where + " ORDER BY " + db.CaseBlindOrder("h.ItemNumber") + (descending ? " DESC" : " ASC");

  std::vector<ListingRecord> rows;
  {
    // The count costs a fraction of the read and spares the growing vector
    // its copies and its slack.
    Recordset count = db.Query("SELECT COUNT(*) FROM Header h" + filter.where, filter.params);
    if (count.Next()) rows.reserve(static_cast<size_t>(std::max<qint64>(count.Value(0).toLongLong(), 0)));
  }
  Recordset rs = db.Query(sql, filter.params);
  // Types, approval states and urgencies are a handful of texts repeated
  // from row to row: a long listing keeps one string of each.
  RepeatedTexts types, approvals, urgencies;
  while (rs.Next()) {
    ListingRecord& r = rows.emplace_back();
    r.ItemNumber = rs.Field(0);
    r.ItemType = rs.Field(1, types);
    r.ApprovalStatus = rs.Field(2, approvals);
    r.PTY = rs.Field(3, urgencies);
    r.OrderedOn = rs.Field(4);
    r.LineCount = rs.Value(5).toInt();
    r.TotQty = rs.Value(6).toDouble();
    r.TotRQty = rs.Value(7).toDouble();
  }
  return rows;
}

}  // namespace veltrane
