/*
 * Lists what is still to be received on open, approved items. The query picks and orders the rows,
 * which are kept in memory so that the rows of one item can be sorted again by value; a second
 * pass then prints them under supplier headings and adds up the totals.
 */
#include "reports/outstanding_lines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/text_compare.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

const QString kHeading = QStringLiteral(
    "Supplier        Item Number      Item (Part No.)             M/V Part No.                      Qty.     "
    "Outstanding Cost");

struct Outstanding {
  QString supplier;
  bool noSupplier = false;
  QString itemNumber;
  QString part;
  QString mfgPart;
  double delta = 0;  // received minus ordered: negative
  QString value;     // delta at the unit cost, written "0.00#"
};

}  // namespace

void BuildOutstandingLines(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  if (reportNumber != 29 && reportNumber != 30) throw std::logic_error("no outstanding listing has this number");
  const bool oneSupplier = reportNumber == 30;
  QVariantList params;
  if (oneSupplier) params << answers.value.trimmed().toUpper();
  Database db = OpenMainDb();
  // A missing received quantity reads as nothing received, and a line received in full fails the
  // strict comparison and is left out.
  Recordset rs = db.Query(QStringLiteral("SELECT h.ItemNumber, h.Supplier, d.ItemPN, d.ItemMFGPN, d.Qty, d.RQty, d.CPU "
                                         "FROM Header h INNER JOIN Details d ON d.ReqHeaderID = h.ID WHERE ") +
                              (oneSupplier ? QStringLiteral("h.Supplier = ? AND ") : QString()) +
                              QStringLiteral("h.Status = 'OPEN' AND h.ApprovalStatus = 'APPROVED' AND "
                                             "Val(COALESCE(d.RQty, '')) < Val(d.Qty) ORDER BY ") +
                              db.CaseBlindOrder(QStringLiteral("h.Supplier")) + ", " +
                              db.CaseBlindOrder(QStringLiteral("h.ItemNumber")) + ", d.DetailID",
                          params);
  std::vector<Outstanding> rows;
  while (rs.Next()) {
    Outstanding o;
    o.supplier = rs.Field(1);
    // Keeps a null supplier apart from an empty one when runs are formed below.
    o.noSupplier = rs.Value(1).isNull() || !rs.Value(1).isValid();
    o.itemNumber = rs.Field(0);
    o.part = rs.Field(2);
    o.mfgPart = rs.Field(3);
    // Ordered 10, received 4 at 2.50 gives a delta of -6 and the value "-15.00"; the signs are
    // dropped only when printing.
    o.delta = Val(rs.Field(5)) - Val(rs.Field(4));
    o.value = FormatNumber(o.delta * Val(rs.Field(6)), QStringLiteral("0.00#"));
    rows.push_back(std::move(o));
  }
  // Within one supplier's item (as the database sorted them), by the value's
  // text as text.
  for (auto run = rows.begin(); run != rows.end();) {
    // A run needs its rows side by side, which the ORDER BY provides.
    auto end = std::next(run);
    while (end != rows.end() && end->noSupplier == run->noSupplier && EqualNoCase(end->supplier, run->supplier) &&
           EqualNoCase(end->itemNumber, run->itemNumber)) {
      ++end;
    }
    // Text order, not numeric: "-15.00" comes before "-6.00". Equal values keep their DetailID
    // order because the sort is stable.
    std::stable_sort(run, end, [](const Outstanding& a, const Outstanding& b) { return a.value < b.value; });
    run = end;
  }

  lines << kHeading << RuleLine();
  double quantityTotal = 0;
  double valueTotal = 0;
  QString supplier;
  for (const Outstanding& o : rows) {
    // The supplier starts empty, so rows without one get no heading when they come first.
    if (o.supplier.trimmed() != supplier) {
      supplier = o.supplier.trimmed();
      lines << QStringLiteral(" ") << supplier;
    }
    const double quantity = std::fabs(o.delta);
    // Read back from the text, so the line and the total use the value as rounded there.
    const double value = std::fabs(Val(o.value));
    // A row with a blank item number prints no line but still counts in both totals.
    if (!o.itemNumber.trimmed().isEmpty()) {
      QString line(16, QLatin1Char(' '));
      AppendLeftAligned(line, o.itemNumber.trimmed(), 16);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, o.part.trimmed().left(10), 27);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, o.mfgPart.trimmed(), 21);
      line += QLatin1Char(' ') + RightAlignText(FormatNumber(quantity, QStringLiteral("#,###,##0.0##")), 16) +
              QLatin1Char(' ') + RightAlignText(FormatNumber(value, QStringLiteral("#,###,##0.00")), 20);
      lines << line;
    }
    quantityTotal += quantity;
    valueTotal += value;
  }
  // "Total Items" adds quantities, not rows: 6 and 2.5 outstanding give 8.5.
  lines << RuleLine() << QStringLiteral("Total Items: ") + FormatNumber(quantityTotal, QStringLiteral("#,###,##0.0##"))
        << QStringLiteral("Grand Total: ") + FormatNumber(valueTotal, QStringLiteral("#,##0.00"));
}

}  // namespace veltrane
