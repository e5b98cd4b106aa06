/*
 * Finds the requisitions and purchase orders tied to a part, a supplier company or an equipment
 * record by querying Header and Details in the main database. Part and company lookups are a
 * single query whose rows become display texts, and the number can be cut back out of such a text.
 * Equipment takes two steps: the sibling databases give the maker and the tied parts, and these
 * are then looked up in the main database. Keys are turned into stored form before they are bound,
 * because that is how the columns hold them.
 */
#include "siblings/associated_documents.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "host/startup_rules.h"

namespace veltrane {
namespace {

// Header.Status is compared with exactly these two texts, so an item with another status appears
// in neither the open nor the closed list.
QString StatusOf(bool closed) { return closed ? QStringLiteral("CLOSED") : QStringLiteral("OPEN"); }

// Items of any type holding an inventoried line of the part: one number per
// matching line.
void AppendItemsWithPart(Database& db, const QString& part, bool closed, QStringList& numbers) {
  // Without DISTINCT an item with two matching lines comes back twice; ListEquipmentItems drops
  // the repeats. The part must arrive already in stored form.
  Recordset rs = db.Query(
      "SELECT h.ItemNumber FROM Details d, Header h WHERE d.ReqHeaderID = h.ID AND d.ItemPN = ? "
      "AND d.ItemType = 'INVENTORIED ITEM' AND h.Status = ? ORDER BY h.ID, d.LineItem",
      {part, StatusOf(closed)});
  while (rs.Next()) numbers << rs.Field("ItemNumber").trimmed().toUpper();
}

}  // namespace

QString AssociatedCaptionEnding(AssociatedKind kind) {
  switch (kind) {
    case AssociatedKind::Part: return QStringLiteral(" (Inventory)");
    case AssociatedKind::Equipment: return QStringLiteral(" (Equipment)");
    case AssociatedKind::Company: return QStringLiteral(" (Contacts)");
  }
  // Reached for a value outside the enumeration, which gets no ending.
  return QString();
}

QString AssociatedRowText(const QString& number, const QString& type) {
  return number.trimmed().toUpper() + " : " +
         (type.trimmed() == QLatin1String("PURCHASE ORDER") ? QStringLiteral("Purchase Order")
                                                            : QStringLiteral("Requisition"));
}

// "R100 : Requisition" gives "R100"; the trim removes the blank that AssociatedRowText puts before
// the colon.
QString AssociatedRowNumber(const QString& row) { return row.section(':', 0, 0).trimmed(); }

// Kind Equipment matches neither branch and yields an empty list, since ListEquipmentItems serves
// it. `key` is read for parts and `supplier` for companies.
QStringList ListAssociatedItems(AssociatedKind kind, const QString& key, const QString& supplier, bool closed) {
  Database db = OpenMainDb();
  QStringList rows;
  if (kind == AssociatedKind::Part) {
    Recordset rs = db.Query(
        "SELECT DISTINCT h.ItemNumber, h.ItemType FROM Details d, Header h WHERE d.ReqHeaderID = h.ID "
        "AND d.ItemPN = ? AND d.ItemType = 'INVENTORIED ITEM' AND h.Status = ? ORDER BY h.ItemNumber",
        {TypedToStored(key), StatusOf(closed)});
    while (rs.Next()) rows << AssociatedRowText(rs.Field("ItemNumber"), rs.Field("ItemType"));
  } else if (kind == AssociatedKind::Company) {
    // A blank company lists the items without a supplier.
    Recordset rs =
        db.Query("SELECT ItemNumber, ItemType FROM Header WHERE COALESCE(Supplier, '') = ? AND Status = ? ORDER BY ID",
                 {TypedToStored(supplier), StatusOf(closed)});
    while (rs.Next()) rows << AssociatedRowText(rs.Field("ItemNumber"), rs.Field("ItemType"));
  }
  return rows;
}

QStringList ListEquipmentItems(const QString& equipmentId, bool closed) {
  // Must come first, because the equipment and inventory folders are read from State() below.
  LocateSiblingAddIns();
  const QString id = TypedToStored(equipmentId.trimmed().toUpper());
  QStringList numbers;
  // Unset means no such equipment record. A record with a blank maker still sets it, and the query
  // below then matches items without a supplier.
  std::optional<QString> maker;
  {
    Database equipment = Database::Open(QDir(State().EquipmentDataPath).filePath(kEquipmentDb));
    Recordset rs = equipment.Query("SELECT eManufacturer FROM Equip WHERE e_ID = ? ORDER BY rowid", {id});
    if (rs.Next()) maker = rs.Field("eManufacturer").trimmed().toUpper();
  }
  if (maker) {
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT ItemNumber FROM Header WHERE COALESCE(Supplier, '') = ? AND Status = ? ORDER BY ID",
                            {TypedToStored(*maker), StatusOf(closed)});
    while (rs.Next()) numbers << rs.Field("ItemNumber").trimmed().toUpper();
  }
  if (!State().InventoryDataPath.trimmed().isEmpty()) {
    // The parts are collected in full first, so the inventory database is closed before the main
    // one is opened.
    QStringList parts;
    {
      Database inventory = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryDb));
      Recordset rs = inventory.Query("SELECT aItem FROM tAssoc WHERE AssocItem = ? ORDER BY rowid", {id});
      while (rs.Next()) parts << rs.Field("aItem").trimmed().toUpper();
    }
    Database db = OpenMainDb();
    for (const QString& part : parts) AppendItemsWithPart(db, TypedToStored(part), closed, numbers);
  }
  // Keeps the first occurrence: A, B from the maker and B, C from the parts become A, B, C.
  QStringList unique;
  for (const QString& n : numbers) {
    if (!n.trimmed().isEmpty() && !unique.contains(n)) unique << n;
  }
  return unique;
}

}  // namespace veltrane
