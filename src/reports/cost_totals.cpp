#include "reports/cost_totals.h"

#include <map>
#include <stdexcept>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "reports/report_dates.h"
#include "reports/report_groups.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }

const QString kSupplierHeading = QStringLiteral("Supplier") + Spaces(100) + QStringLiteral("Total Cost");
const QString kMonthSupplierHeading =
    QStringLiteral("Month/Year") + Spaces(5) + QStringLiteral("Supplier") + Spaces(85) + QStringLiteral("Total Cost");
const QString kRangeHeading =
    QStringLiteral("Month/Year") + Spaces(5) + QStringLiteral("Supplier") + Spaces(83) + QStringLiteral("Total Cost");
const QString kMonthCentreHeading = QStringLiteral("Month/Year") + Spaces(5) + QStringLiteral("Cost Center") +
                                    Spaces(82) + QStringLiteral("Total Cost");
const QString kMonthTotalLabel = Spaces(8) + QStringLiteral("Month Total ") + QString(23, QLatin1Char('-')) + '>';

// The received cost of a line; a figure that is missing or no number counts
// as 0, and an item without lines adds 0 to its group.
constexpr const char* kReceivedCost = "COALESCE(SUM(Val(d.RQty) * Val(d.CPU)), 0)";

QString Amount(double value) { return FormatNumber(value, QStringLiteral("#,###,##0.00")).trimmed(); }

// A sum rounded to cents as the printed amount shows it, so the totals
// equal the sums of the printed amounts.
double Cents(double value) { return FormatNumber(value, QStringLiteral("0.00")).toDouble(); }

void SupplierTotals(Database& db, QStringList& lines) {
  // Items closed (a closing date set) and not cancelled, whatever their
  // status; each group named as its first item has it.
  Recordset rs = db.Query(
      QStringLiteral("SELECT h2.Supplier, g.TOTAL, g.FIRSTID FROM (SELECT MIN(h.ID) AS FIRSTID, ") + kReceivedCost +
      QStringLiteral(" AS TOTAL FROM Header h LEFT JOIN Details d ON h.ID = d.ReqHeaderID WHERE h.ApprovalStatus <> "
                     "'CANCELLED' AND h.ClosedOn <> '' GROUP BY h.Supplier) g JOIN Header h2 ON h2.ID = g.FIRSTID"));
  NamedTotals suppliers;
  while (rs.Next()) suppliers.Add(rs.Field(0), rs.Value(2).toLongLong()).cost += rs.Value(1).toDouble();
  lines << kSupplierHeading << RuleLine();
  double grand = 0;
  for (const NamedTotal& s : suppliers.Sorted()) {
    const double amount = Cents(s.cost);
    lines << LeftAlignText(s.label.trimmed().left(100), 100) + RightAlignText(Amount(amount), 18);
    grand += amount;
  }
  lines << RuleLine() << QStringLiteral("Grand Total: ") + Amount(grand);
}

struct MonthGroups {
  QString label;
  NamedTotals names;
};

QString MonthTotalLine(double total) {
  return Spaces(15) + LeftAlignText(kMonthTotalLabel, 45) + RightAlignText(Amount(total), 18);
}

// `range` set: only the items closed within it (report 27).
void MonthTotals(Database& db, bool byCentre, const ReportAnswers* range, QStringList& lines) {
  // Summed per stored closing date and name by the database; each group
  // names its first item (or line), whose name is the group's label.
  const QString sql =
      byCentre ? QStringLiteral(
                     "SELECT g.DAY, d2.CostCenter, g.TOTAL, g.FIRSTID FROM (SELECT h.ClosedOn AS DAY, "
                     "MIN(d.DetailID) AS FIRSTID, ") +
                     kReceivedCost +
                     QStringLiteral(
                         " AS TOTAL FROM Header h LEFT JOIN Details d ON h.ID = d.ReqHeaderID WHERE "
                         "h.ApprovalStatus <> 'CANCELLED' AND h.Status = 'CLOSED' AND h.ClosedOn IS NOT NULL "
                         "GROUP BY h.ClosedOn, d.CostCenter) g LEFT JOIN Details d2 ON d2.DetailID = g.FIRSTID")
               : QStringLiteral(
                     "SELECT g.DAY, h2.Supplier, g.TOTAL, g.FIRSTID FROM (SELECT h.ClosedOn AS DAY, MIN(h.ID) "
                     "AS FIRSTID, ") +
                     kReceivedCost +
                     QStringLiteral(
                         " AS TOTAL FROM Header h LEFT JOIN Details d ON h.ID = d.ReqHeaderID WHERE "
                         "h.ApprovalStatus <> 'CANCELLED' AND h.Status = 'CLOSED' AND h.ClosedOn IS NOT NULL "
                         "GROUP BY h.ClosedOn, h.Supplier) g JOIN Header h2 ON h2.ID = g.FIRSTID");
  std::optional<ReportDateRange> within;
  if (range) within = ReportDateRange::FromAnswers(*range);
  Recordset rs = db.Query(sql);
  if (range) lines << DateRangeLine(*range) << QStringLiteral(" ");
  lines << (byCentre ? kMonthCentreHeading : range ? kRangeHeading : kMonthSupplierHeading) << RuleLine();

  // Newest month first; a closing date that is no date gathers under an
  // empty month, after all others.
  std::map<int, MonthGroups, std::greater<int>> months;
  StoredDates dates;
  while (rs.Next()) {
    const QString stored = rs.Field(0);
    if (range) {
      const std::optional<QDate> day = dates.Date(stored);
      if (!within || !day || !within->Contains(*day)) continue;
    }
    const ReportMonth month = dates.Month(stored);
    MonthGroups& m = months[month.key];
    m.label = month.label;
    m.names.Add(rs.Field(1), rs.Value(3).toLongLong()).cost += rs.Value(2).toDouble();
  }

  // The cost-centre report adds its sums as they are; the supplier reports
  // add them rounded to cents, as printed. Each month's total line stands
  // between it and the next month.
  double grand = 0;
  double monthTotal = 0;
  bool listed = false;
  for (const auto& [key, m] : months) {
    if (listed) {
      lines << QString() << MonthTotalLine(monthTotal) << QString();
      grand += monthTotal;
      monthTotal = 0;
    }
    listed = true;
    bool firstRow = true;
    for (const NamedTotal& n : m.names.Sorted()) {
      const double amount = byCentre ? n.cost : Cents(n.cost);
      QString line = firstRow ? LeftAlignText(m.label, 15) : Spaces(15);
      line += LeftAlignText(n.label.trimmed().left(85), 85);
      line += RightAlignText(Amount(amount), 18);
      lines << line;
      monthTotal += amount;
      firstRow = false;
    }
  }
  grand += monthTotal;
  lines << QString() << MonthTotalLine(monthTotal) << RuleLine() << QStringLiteral("Grand Total: ") + Amount(grand);
}

}  // namespace

void BuildCostTotals(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  Database db = OpenMainDb();
  switch (reportNumber) {
    case 24: return SupplierTotals(db, lines);
    case 25: return MonthTotals(db, false, nullptr, lines);
    case 27: return MonthTotals(db, false, &answers, lines);
    case 22: return MonthTotals(db, true, nullptr, lines);
  }
  throw std::logic_error("no cost total has this report number");
}

}  // namespace veltrane
