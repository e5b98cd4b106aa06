#pragma once
// Handing received parts to the inventory add-in. The whole receipt is
// checked once, before anything is written; after the receipt is stored each
// inventoried line is booked exactly once. A booking is final in the add-in
// and cannot be taken back, and a call that failed may still have booked,
// so no line is ever offered twice: lines that could not be booked are
// reported together for the user to book by hand.

#include <QString>
#include <QStringList>
#include <vector>

namespace veltrane {

// One row of the receiving grid as the add-in sees it.
struct StockRow {
  QString line;     // "Line #", to name the row in a report
  QString pending;  // "Pending"
  QString part;     // "IVI"
  QString cost;     // "CST"
  QString type;     // "Type"
};

// The pending quantity as handed over: its leading number as "0.0##", with
// "." whatever the locale.
QString StockQuantityText(const QString& pending);

// Whether the add-in is to be consulted: K8 on and the add-in present.
bool ReceiptsUpdateInventory();

// Asks the add-in about every row with a cost, a part and a non-zero
// quantity. At the first objection shows "Cannot add received items to
// inventory because of the following reason:" and the reason (critical,
// "Cannot Add Inventory") and answers false. An add-in that cannot be
// created or asked raises no objection. True without the add-in.
bool ValidateStockRows(const std::vector<StockRow>& rows);

// Books every inventoried row with a cost and a non-zero quantity, each once,
// under the document number. Lines that were not booked (refused or failed)
// are reported in one critical box titled "RM156 : Update Failed" and in the
// activity log; the answer lists them ("" when every line was booked).
QStringList PushStockRows(const std::vector<StockRow>& rows, const QString& documentNumber);

}  // namespace veltrane
