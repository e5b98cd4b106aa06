#include "platform/inventory_addin.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/ui_service.h"

namespace veltrane::platform {
namespace {

// The add-in's class is created for its id wherever the add-in is installed.
const bool kRegistered = [] {
  RegisterAutomationClass(kInventoryProgId,
                          [](const InstalledAddIn& installed) { return std::make_unique<InventoryAddIn>(installed); });
  return true;
}();

}  // namespace

int InventoryAddIn::iView(QString& part) {
  QString text;
  try {
    Database db = Database::Open(QDir(DLOC()).filePath(kInventoryDb));
    Recordset rs =
        db.Query("SELECT Item, \"Desc\", UnitofMeasure, Currency, costcenter, ACTIVE FROM tItems WHERE Item = ?",
                 {part.trimmed()});
    if (!rs.Next()) return 0;
    text = QStringLiteral("Part: %1\r\nDescription: %2\r\nUnit: %3\r\nCurrency: %4\r\nCost center: %5\r\nState: %6")
               .arg(rs.Field("Item").trimmed(), rs.Field("Desc").trimmed(), rs.Field("UnitofMeasure").trimmed(),
                    rs.Field("Currency").trimmed(), rs.Field("costcenter").trimmed(), rs.Field("ACTIVE").trimmed());
  } catch (const DbError&) { return 0; }
  MsgBox(text, MsgIcon::Information, QStringLiteral("Inventory Part"));
  return 1;
}

bool InventoryAddIn::UpdateCost(const QString& commandCode, const QString& part, const QString& unitCost,
                                const QString& supplier) {
  if (dropped_ || commandCode != QLatin1String(kInventoryCommandCode)) return false;
  try {
    Database db = Database::Open(QDir(DLOC()).filePath(kInventoryDb));
    return db.Execute("UPDATE MfgVend SET CPU = ? WHERE mItem = ? AND CompName = ?",
                      {unitCost.trimmed(), part.trimmed(), supplier.trimmed()}) > 0;
  } catch (const DbError&) { return false; }
}

void InventoryAddIn::Drop() { dropped_ = true; }

}  // namespace veltrane::platform
