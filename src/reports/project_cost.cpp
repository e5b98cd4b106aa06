/*
 * Prices the items linked to one project: the query brings each item with the sum of its line
 * items, ProjectItemCost adds miscellaneous cost and tax, and the loop prints and totals the
 * results.
 */
#include "reports/project_cost.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

const QString kHeading = QStringLiteral(
    "Item              Status           Approval Status   Supplier                                                  "
    "Cost");

}  // namespace

double ProjectItemCost(double tax, double taxRate, double lines, double misc) {
  if (tax == 0) return misc + lines;
  if (tax == 1) return taxRate / 100 * lines + (lines + misc);
  return 0;
}

void BuildProjectCost(int, const ReportAnswers& answers, QStringList& lines) {
  Database db = OpenMainDb();
  // IN keeps an item with several links to one row, where a join would repeat it. The sum is taken
  // per item in a subquery, and COALESCE makes it 0 for an item without line items.
  Recordset rs = db.Query(
      QStringLiteral("SELECT h.ItemNumber, h.Status, h.ApprovalStatus, h.Supplier, h.MiscCost, h.Tax, h.TaxRate, "
                     "(SELECT COALESCE(SUM(Val(d.Qty) * Val(d.CPU)), 0) FROM Details d WHERE d.ReqHeaderID = h.ID) "
                     "AS TTL FROM Header h WHERE h.ItemNumber IN (SELECT a.ItemNumber FROM Assoc a WHERE a.Project = "
                     "?) ORDER BY h.ID"),
      {answers.value.trimmed().toUpper()});
  lines << QStringLiteral("PROJECT: ") + answers.value << QString() << kHeading << RuleLine();
  qint64 count = 0;
  double grandTotal = 0;
  while (rs.Next()) {
    ++count;
    const double cost = ProjectItemCost(Val(rs.Field(5)), Val(rs.Field(6)), rs.Value(7).toDouble(), Val(rs.Field(4)));
    // Adds the unrounded cost; rounding happens only in the printed text.
    grandTotal += cost;
    lines << LeftAlignText(rs.Field(0).trimmed(), 18) + LeftAlignText(rs.Field(1).trimmed(), 17) +
                 LeftAlignText(rs.Field(2).trimmed(), 18) + LeftAlignText(rs.Field(3).trimmed(), 50) +
                 RightAlignText(FormatNumber(cost, QStringLiteral("#,###,##0.00")), 12);
  }
  lines << RuleLine() << QStringLiteral("Total Items : ") + QString::number(count)
        << QStringLiteral("Grand Total : ") + FormatNumber(grandTotal, QStringLiteral("#,###,##0.00"));
}

}  // namespace veltrane
