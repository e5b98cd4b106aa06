#include "reports/received_on_date.h"

#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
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

  Database db = OpenMainDb();
  // Histories that hold the day as receiving writes it; each of their lines
  // is then read for its own date.
  Recordset rs = db.Query(
      "SELECT h.ItemNumber, h.Supplier, d.ItemPN, d.ItemMFGPN, d.CPU, d.RecvHist FROM Header h INNER JOIN Details d "
      "ON d.ReqHeaderID = h.ID WHERE d.RecvHist LIKE ? ESCAPE '\\' ORDER BY " +
          db.CaseBlindOrder(QStringLiteral("d.RecvHist")) + " DESC, d.DetailID",
      {ContainsPattern(ReceiptDateText(*day))});
  QString previousItem;
  double totalQuantity = 0;
  double grandTotal = 0;
  while (rs.Next()) {
    const QString itemNumber = rs.Field(0).trimmed();
    if (itemNumber.toUpper() != previousItem) {
      lines << itemNumber;
      previousItem = itemNumber.toUpper();
    }
    const double cost = Val(rs.Field(4));
    double lineTotal = 0;
    for (const ReceiptEntry& receipt : ParseReceiptHistory(rs.Field(5).left(kHistoryRead))) {
      // A line without a quantity was not written by receiving: it adds nothing.
      if (receipt.date != day || !receipt.hasQuantity) continue;
      const double value = receipt.quantity * cost;
      totalQuantity += receipt.quantity;
      lineTotal += value;
      QString line(11, QLatin1Char(' '));
      AppendLeftAligned(line, rs.Field(1).trimmed(), 26);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, rs.Field(2).trimmed(), 21);
      line += QLatin1Char(' ');
      AppendLeftAligned(line, rs.Field(3).trimmed(), 19);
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
