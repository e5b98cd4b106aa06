/*
 * Answers the receiving side of the system from the add-in's own database, which each method opens
 * afresh for the length of one call. CheckAddRestrictions holds the rules for a receipt, and
 * AddInventory runs it first, then books the stock place and the receipt row together. Drop sets a
 * flag that CheckAddRestrictions and UpdateCost test, so AddInventory refuses after it too. iView
 * and UpdateCost turn database errors into a plain refusal, while the two receipt members let them
 * through to the caller.
 */
#include "platform/inventory_addin.h"

#include <QDir>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/ui_service.h"

namespace veltrane::platform {
namespace {

// The add-in's class is created for its id wherever the add-in is installed.
const bool kRegistered = [] {
  // Runs while the program's static objects are initialized; the constant exists only to give this
  // call a place to happen.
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
    // One arg call fills the six places in a single pass, so a "%2" inside a description is shown
    // as it stands.
    text = QStringLiteral("Part: %1\r\nDescription: %2\r\nUnit: %3\r\nCurrency: %4\r\nCost center: %5\r\nState: %6")
               .arg(rs.Field("Item").trimmed(), rs.Field("Desc").trimmed(), rs.Field("UnitofMeasure").trimmed(),
                    rs.Field("Currency").trimmed(), rs.Field("costcenter").trimmed(), rs.Field("ACTIVE").trimmed());
  } catch (const DbError&) { return 0; }
  // Shown after the try block, so the recordset and the database are out of scope before the user
  // is kept waiting on the box.
  MsgBox(text, MsgIcon::Information, QStringLiteral("Inventory Part"));
  return 1;
}

bool InventoryAddIn::UpdateCost(const QString& commandCode, const QString& part, const QString& unitCost,
                                const QString& supplier) {
  if (dropped_ || commandCode != QLatin1String(kInventoryCommandCode)) return false;
  try {
    Database db = Database::Open(QDir(DLOC()).filePath(kInventoryDb));
    // The count of changed rows is the answer: when no row links this part to this supplier the
    // count is 0, and no link is created.
    return db.Execute("UPDATE MfgVend SET CPU = ? WHERE mItem = ? AND CompName = ?",
                      {unitCost.trimmed(), part.trimmed(), supplier.trimmed()}) > 0;
  } catch (const DbError&) { return false; }
}

void InventoryAddIn::Drop() { dropped_ = true; }

QString InventoryAddIn::CheckAddRestrictions(const QString& part, const QString& quantity, const QString& commandCode) {
  if (dropped_ || commandCode != QLatin1String(kInventoryCommandCode))
    return QStringLiteral("Command code not accepted.");
  // Tested before the database is opened, so a zero quantity is refused even when the database
  // cannot be read.
  if (Val(quantity) <= 0) return "Quantity " + quantity.trimmed() + " must be above zero.";
  Database db = Database::Open(QDir(DLOC()).filePath(kInventoryDb));
  Recordset rs = db.Query(QStringLiteral("SELECT ACTIVE FROM tItems WHERE Item = ?"), {part.trimmed()});
  if (!rs.Next()) return "Part " + part.trimmed() + " is not in the inventory parts list.";
  // Only "NO", in either case, blocks a part; a blank or other state passes.
  if (rs.Field("ACTIVE").trimmed().toUpper() == QLatin1String("NO")) return "Part " + part.trimmed() + " is inactive.";
  return {};
}

bool InventoryAddIn::AddInventory(const QString& part, QString& quantity, const QString& unitCost, QString& userName,
                                  const QString& documentNumber, bool& monthFirstDates) {
  // The command code is supplied here, so what can still refuse is a dropped add-in, the quantity
  // or the part.
  if (!CheckAddRestrictions(part, quantity, QLatin1String(kInventoryCommandCode)).isEmpty()) return false;
  const QString item = part.trimmed();
  const double qty = Val(quantity);
  Database db = Database::Open(QDir(DLOC()).filePath(kInventoryDb));
  // The stock change and the receipt row belong to one transaction: an exception from either
  // statement leaves before Commit.
  Transaction unit(db);
  // Stock places are a keyless list: the first one entered takes receipts.
  Recordset place = db.Query(
      QStringLiteral("SELECT rowid AS Place, Quantity FROM Inventory WHERE Item = ? ORDER BY rowid LIMIT 1"), {item});
  if (place.Next()) {
    // Adds to what the place holds: a place with 12.5 that receives 3 is rewritten as 15.5.
    db.Execute(QStringLiteral("UPDATE Inventory SET Quantity = ?, DateReceived = ? WHERE rowid = ?"),
               {FormatNumber(Val(place.Field("Quantity")) + qty, QStringLiteral("0.0##")), ToStoredDate(Today()),
                place.Value("Place")});
  } else {
    db.Execute(QStringLiteral("INSERT INTO Inventory (Item, Warehouse, StockLoc, Quantity, ReOrderPT, DateReceived) "
                              "VALUES (?, 'RECEIVING', '', ?, '0', ?)"),
               {item, FormatNumber(qty, QStringLiteral("0.0##")), ToStoredDate(Today())});
  }
  // The receipt keeps the quantity as the caller's own text, trimmed, whereas the stock place
  // holds the reformatted number.
  db.Execute(QStringLiteral("INSERT INTO tRecv (Item, Qty, UnitCost, UserName, DocNumber, DateReceived) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {item, quantity.trimmed(), unitCost, userName, documentNumber, ToStoredDate(Today())});
  unit.Commit();
  return true;
}

}  // namespace veltrane::platform
