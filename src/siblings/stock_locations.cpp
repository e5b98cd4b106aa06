/*
 * Turns the distinct places where the inventory database holds a part into one text, for plain or
 * HTML display.
 */
#include "siblings/stock_locations.h"

#include <QDir>
#include <QStringList>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {

QString GetPartStockLocations(const QString& part, bool htmlMode) {
  const QString folder = State().InventoryDataPath.trimmed();
  if (folder.isEmpty()) return {};
  QStringList places;
  const bool read = TryOnce([&] {
    places.clear();
    Database db = Database::Open(QDir(folder).filePath(kInventoryDb));
    Recordset rs =
        db.Query(QStringLiteral("SELECT DISTINCT Warehouse, StockLoc FROM Inventory WHERE Item = ?"), {part});
    while (rs.Next()) {
      places << QStringLiteral("WH: ") + rs.Field(0).trimmed() + QStringLiteral(" - SL: ") + rs.Field(1).trimmed();
    }
  });
  // A read that fails midway also drops the pairs collected so far, so a partial list is never
  // passed off as the full one.
  if (!read || places.isEmpty()) return {};
  if (htmlMode) return (places.join(QStringLiteral("<br>")) + QStringLiteral("<br>")).trimmed();
  return QStringLiteral("(") + places.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace veltrane
