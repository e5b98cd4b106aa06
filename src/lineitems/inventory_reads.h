#pragma once
// Reads of the inventory add-in's parts database (tHspr.mdb in its data
// folder) for the line editor. Every value reaches the database bound. The
// operations throw DbError; their callers run them under the retry rule.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace veltrane {

class Database;

// tHspr.mdb in InventoryDataPath; empty when the add-in is absent.
QString InventoryDbPath();

// One entry per active link of the supplier to an active part, in part
// order. The supplier name is compared as given.
QStringList ReadSupplierPartEntries(Database& db, const QString& supplier);

struct InventoryPart {
  QString desc;
  QString unit;
  QString currency;
  QString useWHCC;
  QString costCenter;
  QString imagePath;
};
std::optional<InventoryPart> ReadInventoryPart(Database& db, const QString& part);

struct PartLink {
  QString orgPartNo;
  QString cpu;  // as stored
  QString model;
};
// The first link of the part of that type (as text) to that supplier.
std::optional<PartLink> ReadPartLink(Database& db, const QString& part, const QString& typeCode,
                                     const QString& supplier);

// The trimmed description of the part (upper-cased and trimmed before the
// look-up); "" when the add-in is absent, the part unknown or on any failure.
QString GetInventoryPartDesc(const QString& part);

// The equipment add-in's reference list (Curr.CurrType, Units.Unit,
// CostCenters.Account): each value trimmed and upper-cased, a Null empty, in
// the table's order, duplicates kept.
enum class ReferenceList { Currencies, Units, CostCenters };
QString EquipmentDbPath();
QStringList ReadReferenceList(Database& db, ReferenceList list);

// The quantity already received of the stored line of item `number` whose
// M/V part number is `mfgPN` (the first such line); nullopt when the item
// has no such line. Reads the main database.
std::optional<double> ReadReceivedQuantity(const QString& mfgPN, const QString& number);

// Whether an item has exactly this number (main database).
bool ItemNumberExists(const QString& number);

}  // namespace veltrane
