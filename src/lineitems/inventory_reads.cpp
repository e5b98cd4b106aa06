#include "lineitems/inventory_reads.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "lineitems/part_entry.h"

namespace veltrane {

QString InventoryDbPath() {
  const QString folder = State().InventoryDataPath.trimmed();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(kInventoryDb);
}

QString EquipmentDbPath() {
  const QString folder = State().EquipmentDataPath.trimmed();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(kEquipmentDb);
}

QStringList ReadSupplierPartEntries(Database& db, const QString& supplier) {
  Recordset rs = db.Query(
      "SELECT G.Item, G.\"Desc\", M.CPU, M.Type FROM tItems G, MfgVend M WHERE G.Item = M.mItem AND "
      "G.ACTIVE = 'YES' AND M.CompName = ? AND M.Active = '1' ORDER BY G.Item ASC, M.rowid ASC",
      {supplier});
  QStringList entries;
  while (rs.Next()) {
    entries << SupplierPartEntry(rs.Field("Item"), rs.Field("Desc"), rs.Field("Type"), rs.Field("CPU"));
  }
  return entries;
}

std::optional<InventoryPart> ReadInventoryPart(Database& db, const QString& part) {
  Recordset rs = db.Query(
      "SELECT \"Desc\", UnitofMeasure, Currency, UseWHCC, costcenter, ImagePath FROM tItems WHERE Item = ?", {part});
  if (!rs.Next()) return std::nullopt;
  InventoryPart p;
  p.desc = rs.Field("Desc");
  p.unit = rs.Field("UnitofMeasure");
  p.currency = rs.Field("Currency");
  p.useWHCC = rs.Field("UseWHCC");
  p.costCenter = rs.Field("costcenter");
  p.imagePath = rs.Field("ImagePath");
  return p;
}

std::optional<PartLink> ReadPartLink(Database& db, const QString& part, const QString& typeCode,
                                     const QString& supplier) {
  Recordset rs =
      db.Query("SELECT OrgPartNo, CPU, Model FROM MfgVend WHERE mItem = ? AND Type = ? AND CompName = ? ORDER BY rowid",
               {part, typeCode, supplier});
  if (!rs.Next()) return std::nullopt;
  return PartLink{rs.Field("OrgPartNo"), rs.Field("CPU"), rs.Field("Model")};
}

QString GetInventoryPartDesc(const QString& part) {
  const QString path = InventoryDbPath();
  if (path.isEmpty()) return QString();
  try {
    Database db = Database::Open(path);
    const std::optional<InventoryPart> p = ReadInventoryPart(db, part.toUpper().trimmed());
    return p ? p->desc.trimmed() : QString();
  } catch (const DbError&) { return QString(); }
}

QStringList ReadReferenceList(Database& db, ReferenceList list) {
  QString sql;
  switch (list) {
    case ReferenceList::Currencies: sql = "SELECT CurrType FROM Curr ORDER BY rowid"; break;
    case ReferenceList::Units: sql = "SELECT Unit FROM Units ORDER BY rowid"; break;
    case ReferenceList::CostCenters: sql = "SELECT Account FROM CostCenters ORDER BY rowid"; break;
  }
  Recordset rs = db.Query(sql);
  QStringList values;
  while (rs.Next()) values << rs.Field(0).trimmed().toUpper();
  return values;
}

std::optional<double> ReadReceivedQuantity(const QString& mfgPN, const QString& number) {
  Database db = OpenMainDb();
  Recordset rs = db.Query(
      "SELECT D.RQty AS QTY FROM Details D, Header H WHERE D.ReqHeaderID = H.ID AND D.ItemMFGPN = ? AND "
      "H.ItemNumber = ? ORDER BY D.DetailID",
      {mfgPN, number});
  if (!rs.Next()) return std::nullopt;
  return rs.Number("QTY");
}

bool ItemNumberExists(const QString& number) {
  Database db = OpenMainDb();
  Recordset rs = db.Query("SELECT ID FROM Header WHERE ItemNumber = ?", {number});
  return rs.Next();
}

}  // namespace veltrane
