#include "reports/cost_center_totals.h"

#include <stdexcept>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "reports/report_dates.h"
#include "reports/report_groups.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

const QString kWideHeading = QStringLiteral("Cost Center") + QString(69, QLatin1Char(' ')) +
                             QStringLiteral("Total Items") + QString(17, QLatin1Char(' ')) +
                             QStringLiteral("Total Cost");
const QString kRangeHeading = QStringLiteral("Cost Center") + QString(71, QLatin1Char(' ')) +
                              QStringLiteral("Total Items") + QString(11, QLatin1Char(' ')) +
                              QStringLiteral("Total Cost");

struct Member {
  int reportNumber;
  const char* quantity;   // the summed quantity of a line
  const char* condition;  // on Details d and Header h
  const char* dateField;  // the range's date on Header; nullptr: no range
  bool trimName;
  const char* quantityFormat;
  int quantityWidth;
  int costWidth;
  const char* grandFormat;
};

// Outstanding is ordered less received, so a line received beyond its order
// lowers its cost centre. A stored figure that is no number counts as 0.
constexpr Member kMembers[] = {
    {17, "Val(d.Qty) - Val(d.RQty)", "h.Status = 'OPEN' AND h.ApprovalStatus = 'APPROVED'", nullptr, false, "#,##0.00",
     18, 26, "#,##0.00"},
    {18, "Val(d.RQty)", "Val(d.RQty) <> 0", nullptr, true, "#,###,##0.0##", 18, 26, "#,###,##0.00"},
    {19, "Val(d.RQty)", "Val(d.RQty) <> 0 AND h.Status = 'CLOSED'", "ClosedOn", false, "#,###,##0.0##", 20, 20,
     "#,###,##0.00"},
    {20, "Val(d.RQty)", "Val(d.RQty) <> 0", "CreatedOn", false, "#,###,##0.0##", 20, 20, "#,###,##0.00"},
};

const Member& MemberOf(int reportNumber) {
  for (const Member& m : kMembers) {
    if (m.reportNumber == reportNumber) return m;
  }
  throw std::logic_error("no cost-centre total has this report number");
}

}  // namespace

void BuildCostCenterTotals(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  const Member& m = MemberOf(reportNumber);
  const QString quantity = QString::fromUtf8(m.quantity);
  const QString dateField = m.dateField ? QStringLiteral("h.") + QString::fromUtf8(m.dateField) : QString();
  // Summed per cost centre, and per stored date text when a range selects;
  // each group names its first line, whose cost centre is the group's label.
  const QString sql = "SELECT d2.CostCenter, g.TOTQTY, g.TOTCOST, g.FIRSTID" + QString(m.dateField ? ", g.DAY" : "") +
                      " FROM (SELECT MIN(d.DetailID) AS FIRSTID, COALESCE(SUM(" + quantity +
                      "), 0) AS TOTQTY, COALESCE(SUM((" + quantity + ") * Val(d.CPU)), 0) AS TOTCOST" +
                      (m.dateField ? ", " + dateField + " AS DAY" : QString()) +
                      " FROM Details d JOIN Header h ON d.ReqHeaderID = h.ID WHERE " + QString::fromUtf8(m.condition) +
                      " GROUP BY d.CostCenter" + (m.dateField ? ", " + dateField : QString()) +
                      ") g JOIN Details d2 ON d2.DetailID = g.FIRSTID";

  std::optional<ReportDateRange> range;
  if (m.dateField) range = ReportDateRange::FromAnswers(answers);
  Database db = OpenMainDb();
  Recordset rs = db.Query(sql);
  if (m.dateField) lines << DateRangeLine(answers) << QStringLiteral(" ");
  lines << (m.dateField ? kRangeHeading : kWideHeading) << RuleLine();

  NamedTotals centres;
  StoredDates dates;
  while (rs.Next()) {
    if (m.dateField) {
      // An item without the date counts as dated 01/01/1900; a text that is
      // no date is in no range.
      const std::optional<QDate> day = rs.IsNull(QStringLiteral("DAY")) ? QDate(1900, 1, 1) : dates.Date(rs.Field(4));
      if (!range || !day || !range->Contains(*day)) continue;
    }
    NamedTotal& c = centres.Add(rs.Field(0), rs.Value(3).toLongLong());
    c.quantity += rs.Value(1).toDouble();
    c.cost += rs.Value(2).toDouble();
  }

  double grand = 0;
  const std::vector<NamedTotal> sorted = centres.Sorted();
  for (const NamedTotal& c : sorted) {
    grand += c.cost;
    QString line = LeftAlignText(m.trimName ? c.label.trimmed() : c.label, 72);
    line += QLatin1Char(' ');
    line += RightAlignText(FormatNumber(c.quantity, QString::fromUtf8(m.quantityFormat)), m.quantityWidth);
    line += QLatin1Char(' ');
    line += RightAlignText(FormatNumber(c.cost, QStringLiteral("#,###,##0.00")), m.costWidth);
    lines << line;
  }
  lines << RuleLine() << QStringLiteral("Total Cost Centers: ") + QString::number(sorted.size())
        << QStringLiteral("Grand Total       : ") + FormatNumber(grand, QString::fromUtf8(m.grandFormat));
}

}  // namespace veltrane
