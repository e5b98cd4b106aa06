/*
 * Collects the ordering texts for a list of parts from the inventory database, building them in a
 * local string that reaches the caller only after a whole read has succeeded.
 */
#include "records/order_notes.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/retry.h"
#include "lineitems/inventory_reads.h"

namespace veltrane {

bool ReadOrderNotes(const QStringList& parts, QString* text) {
  const QString path = InventoryDbPath();
  if (path.isEmpty()) {
    if (text) text->clear();
    return true;
  }
  QString notes;
  const bool ok = RetryRead("RM176", "Retrieval Error", [&] {
    notes.clear();
    Database db = Database::Open(path);
    for (const QString& part : parts) {
      Recordset rs = db.Query("SELECT OrderDetails FROM tItems WHERE Item = ?", {TypedToStored(part)});
      // A part without a row is skipped, not treated as a failure.
      if (!rs.Next()) continue;
      const QString details = rs.Field(0).trimmed();
      if (!details.isEmpty()) notes += details + QStringLiteral("\r\n\r\n");
    }
  });
  if (ok && text) *text = notes;
  return ok;
}

}  // namespace veltrane
