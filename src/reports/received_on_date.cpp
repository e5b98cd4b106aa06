#include "reports/received_on_date.h"

#include <algorithm>
#include <vector>

#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/text_compare.h"
#include "receiving/receipts.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

const QString kHeading = QStringLiteral(
    "Item       Supplier                   Item (Part No.)       M/V Part No.              Qty.         Cost"
    "           Total");

// Only this much of a history is read line by line, as the report has always
// done; the search for the day looks at the whole history.
constexpr int kHistoryRead = 32767;

std::optional<QDate> TypedDay(const QString& typed) {
  if (auto d = ParseDateInFormat(typed, ShortDatePattern())) return d;
  if (auto dt = ParseLooseDateTime(typed)) return dt->date();
  return std::nullopt;
}

struct ReceivedRow {
  QString itemNumber, supplier, part, makerPart, cost;
  QString history;  // the part of it that is read
  qint64 detailId = 0;
};

// A LIKE pattern that finds the text anywhere, its own "%" and "_" taken as
// they are.
QString ContainsPattern(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('%'), QLatin1String("\\%"));
  text.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + text + QLatin1Char('%');
}

}  // namespace

FreeTextSetup ReceivedDatePrompt() {
  const bool monthFirst = State().MonthFirstDates.On();
  return {monthFirst ? QStringLiteral("Enter Date (mm/dd/yyyy):") : QStringLiteral("Enter Date (dd/mm/yyyy):"),
          FormatDate(Now().addDays(-1), ShortDatePattern())};
}

void BuildReceivedOnDate(int, const ReportAnswers& answers, QStringList& lines) {
  const QString typed = answers.value.trimmed().toUpper();
  const std::optional<QDate> day = TypedDay(typed);
  if (!day) throw DbError(QStringLiteral("Veltrane.Reports"), 13, "Type mismatch: '" + typed + "' is no date.");
  lines << QStringLiteral("DATE: ") + typed << QStringLiteral(" ") << kHeading << RuleLine();

  // Histories that hold the day as receiving writes it; each of their lines
  // is then read for its own date.
  std::vector<ReceivedRow> rows;
  {
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT h.ItemNumber, h.Supplier, d.ItemPN, d.ItemMFGPN, d.CPU, d.RecvHist, d.DetailID FROM Header h "
        "INNER JOIN Details d ON d.ReqHeaderID = h.ID WHERE d.RecvHist LIKE ? ESCAPE '\\'",
        {ContainsPattern(ReceiptDateText(*day))});
    while (rs.Next()) {
      rows.push_back({rs.Field(0), rs.Field(1), rs.Field(2), rs.Field(3), rs.Field(4), rs.Field(5).left(kHistoryRead),
                      rs.Value(6).toLongLong()});
    }
  }
  // Descending by the part of the history that is read, compared as the
  // databases compare text; equal ones by item number, then as the lines
  // were added. Sorted here, so every back end lists the day alike.
  std::sort(rows.begin(), rows.end(), [](const ReceivedRow& a, const ReceivedRow& b) {
    if (const int c = CompareNoCase(a.history, b.history)) return c > 0;
    if (const int c = CompareNoCase(a.itemNumber, b.itemNumber)) return c < 0;
    return a.detailId < b.detailId;
  });

  QString previousItem;
  double totalQuantity = 0;
  double grandTotal = 0;
  for (const ReceivedRow& row : rows) {
    const QString itemNumber = row.itemNumber.trimmed();
    if (itemNumber.toUpper() != previousItem) {
      lines << itemNumber;
      previousItem = itemNumber.toUpper();
    }
    const double cost = Val(row.cost);
    double lineTotal = 0;
    for (const ReceiptEntry& receipt : ParseReceiptHistory(row.history)) {
      // A line without a quantity was not written by receiving: it adds nothing.
      if (receipt.date != day || !receipt.hasQuantity) continue;
      const double value = receipt.quantity * cost;
      totalQuantity += receipt.quantity;
      lineTotal += value;
      QString line(11, QLatin1Char(' '));
      AppendLeftAligned(line, row.supplier.trimmed(), 26);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, row.part.trimmed(), 21);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, row.makerPart.trimmed(), 19);
      line += QLatin1Char(' ') + RightAlignText(FormatNumber(receipt.quantity, QStringLiteral("#,###,##0.0##")), 10) +
              QLatin1Char(' ') + RightAlignText(FormatNumber(cost, QStringLiteral("#,###,##0.00")), 12) +
              QLatin1Char(' ') + RightAlignText(FormatNumber(value, QStringLiteral("#,###,##0.00")), 15);
      lines << line;
    }
    grandTotal += lineTotal;
    lines << QStringLiteral("           ----> Total: ") + FormatNumber(lineTotal, QStringLiteral("#,###,##0.00"))
          << QStringLiteral(" ");
  }
  lines << RuleLine()
        << QStringLiteral("Total Quantity: ") + FormatNumber(totalQuantity, QStringLiteral("#,###,##0.0##"))
        << QStringLiteral("Total Cost    : ") + FormatNumber(grandTotal, QStringLiteral("#,###,##0.00"));
}

}  // namespace veltrane
