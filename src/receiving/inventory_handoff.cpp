/*
 * Puts received rows to the inventory add-in twice: as a question before they are accepted and as
 * a booking afterwards. ValidateStockRows stops at the first objection, while PushStockRows
 * carries on past a row that fails and gathers such rows into one report. Both send the part and
 * quantity through the same normalizing helpers, so what was asked about is what gets booked.
 * Without an inventory data path both return at once, with no objection and nothing listed.
 */
#include "receiving/inventory_handoff.h"

#include <exception>
#include <memory>

#include "common/activity_log.h"
#include "common/failure_codes.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "email/waiting_parts.h"
#include "platform/automation.h"
#include "platform/host_secrets.h"
#include "platform/inventory_addin.h"

namespace veltrane {
namespace {

// A new instance for each use, pointed at the site's data when one is set.
std::unique_ptr<platform::InventoryAddIn> NewAddIn() {
  auto addIn = platform::CreateObjectAs<platform::InventoryAddIn>(QString::fromLatin1(platform::kInventoryProgId));
  const QString site = State().SiteDataPath.trimmed();
  if (!site.isEmpty()) addIn->SetOverride(site, platform::SiblingOverrideKey());
  return addIn;
}

QString Cell(const QString& text) { return text.trimmed().toUpper(); }

// The type is not looked at here, unlike in HandedOver, so a row of another type can raise an
// objection although it would not be booked.
bool AskedAbout(const StockRow& r) {
  return !Cell(r.cost).isEmpty() && Val(StockQuantityText(r.pending)) != 0 && !Cell(r.part).isEmpty();
}

// Zero is tested on the rounded text that the add-in would receive, so a pending 0.0004 becomes
// "0.0" and the row is left out.
bool HandedOver(const StockRow& r) {
  return Cell(r.type) == QLatin1String("INVENTORIED ITEM") && !Cell(r.cost).isEmpty() &&
         Val(StockQuantityText(r.pending)) != 0;
}

}  // namespace

// Between one and three decimals: "12 ea" becomes "12.0" and "2.125" stays as it is.
QString StockQuantityText(const QString& pending) {
  return FormatNumber(Val(pending.trimmed().toUpper()), QStringLiteral("0.0##"));
}

// ValidateStockRows and PushStockRows test only the data path, so the ReceiveUpdatesInventory
// switch takes effect only where a caller asks here first.
bool ReceiptsUpdateInventory() {
  const ProcessState& s = State();
  return s.ReceiveUpdatesInventory.On() && !s.InventoryDataPath.trimmed().isEmpty();
}

bool ValidateStockRows(const std::vector<StockRow>& rows) {
  if (State().InventoryDataPath.trimmed().isEmpty()) return true;
  for (const StockRow& r : rows) {
    if (!AskedAbout(r)) continue;
    QString reason;
    try {
      reason = NewAddIn()->CheckAddRestrictions(Cell(r.part), StockQuantityText(r.pending),
                                                QString::fromLatin1(platform::kInventoryCommandCode));
    } catch (const std::exception&) {
      continue;  // an add-in that cannot answer raises no objection
    }
    if (reason.trimmed().isEmpty()) continue;
    MsgBox("Cannot add received items to inventory because of the following reason:\r\n\r\n" + reason,
           MsgIcon::Critical, QStringLiteral("Cannot Add Inventory"));
    return false;
  }
  return true;
}

QStringList PushStockRows(const std::vector<StockRow>& rows, const QString& documentNumber) {
  QStringList notBooked;
  if (State().InventoryDataPath.trimmed().isEmpty()) return notBooked;
  const QString document = documentNumber.trimmed().toUpper();
  for (const StockRow& r : rows) {
    if (!HandedOver(r)) continue;
    QString quantity = StockQuantityText(r.pending);
    QString why;
    bool added = false;
    try {
      // Created inside the try, so an add-in that cannot be created costs only this row, which is
      // then listed with the reason.
      std::unique_ptr<platform::InventoryAddIn> addIn = NewAddIn();
      QString user = State().UserName;
      bool monthFirst = State().MonthFirstDates.On();
      added = addIn->AddInventory(Cell(r.part), quantity, Cell(r.cost), user, document, monthFirst);
      // By now the result is in added. If Drop throws after a successful booking, the row still
      // counts as booked and is not listed for booking by hand.
      addIn->Drop();
      if (!added) why = QStringLiteral("refused by the inventory add-in");
    } catch (const std::exception& e) { why = QString::fromUtf8(e.what()); }
    if (!added) {
      notBooked << "Line " + r.line.trimmed() + ": " + Cell(r.part) + " QTY. " + StockQuantityText(r.pending) + " (" +
                       why + ")";
      continue;
    }
    // Work orders waiting for this part hear that it is in stock now.
    if (State().WaitingOnPartsNotice.On()) NotifyWaitingWorkOrders(Cell(r.part));
  }
  if (!notBooked.isEmpty()) {
    LogActivity(failure::RM156.LogLine());
    MsgBox(
        "Could not update inventory.\r\nThese received items were not added to inventory; add them there by "
        "hand:\r\n" +
            notBooked.join(QStringLiteral("\r\n")),
        MsgIcon::Critical, failure::RM156.Message());
  }
  return notBooked;
}

}  // namespace veltrane
