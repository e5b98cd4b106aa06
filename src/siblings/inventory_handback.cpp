/*
 * Exchanges data with the inventory add-in in two ways. Ordering notes are read straight from its
 * database under the retry rule, while received costs go through its automation object, one call
 * per qualifying row. Both do nothing when the inventory data path is blank.
 */
#include "siblings/inventory_handback.h"

#include <QDir>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "platform/host_secrets.h"
#include "platform/inventory_addin.h"

namespace veltrane {

std::optional<QString> InventoryOrderNotes(const QStringList& parts) {
  QString notes;
  const bool read = RetryRead(failure::RM176, [&] {
    // A retry starts again from the first part; without the clear, notes gathered by a failed try
    // would appear twice.
    notes.clear();
    if (State().InventoryDataPath.trimmed().isEmpty()) return;
    Database inventory = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryDb));
    for (const QString& part : parts) {
      Recordset rs = inventory.Query("SELECT OrderDetails FROM tItems WHERE Item = ?", {TypedToStored(part)});
      if (!rs.Next()) continue;
      const QString details = rs.Field("OrderDetails").trimmed();
      if (!details.isEmpty()) notes += details + "\r\n\r\n";
    }
  });
  // Keeps a failed read (nullopt) apart from parts without notes or an absent add-in (an empty
  // text).
  if (!read) return std::nullopt;
  return notes;
}

QString PartOfItemBox(const QString& itemBoxText) { return itemBoxText.section(':', 0, 0).trimmed().toUpper(); }

QString OrderNotesCaptionFor(const QString& part) { return "Notes from Inventoried Item " + part + ":"; }

void PushReceivedCosts(const std::vector<ReceivedCostRow>& rows, const QString& supplier) {
  if (State().InventoryDataPath.trimmed().isEmpty()) return;
  std::unique_ptr<platform::InventoryAddIn> addIn;
  try {
    addIn = platform::CreateObjectAs<platform::InventoryAddIn>(platform::kInventoryProgId);
  } catch (const platform::AutomationError&) { return; }
  // The site's data path is handed over before any cost is sent.
  if (!State().SiteDataPath.trimmed().isEmpty()) {
    addIn->SetOverride(State().SiteDataPath, platform::SiblingOverrideKey());
  }
  // A pending "0.0004" shows as 0.0 and is skipped, while "0.0006" rounds to 0.001 and is sent.
  // The cost is tested for blank text, not for zero, so a cost of "0" goes through.
  for (const ReceivedCostRow& row : rows) {
    const QString cost = row.unitCost.trimmed().toUpper();
    if (cost.isEmpty()) continue;
    // A quantity too small to show at three decimals is no receipt.
    if (Val(FormatNumber(Val(row.pending.trimmed().toUpper()), "0.0##")) == 0) continue;
    addIn->UpdateCost(platform::kInventoryCommandCode, row.part.trimmed().toUpper(), cost, supplier);
  }
  addIn->Drop();
}

}  // namespace veltrane
