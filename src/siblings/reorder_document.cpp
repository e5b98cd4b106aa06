/*
 * Turns a stock reorder into a requisition or purchase order, as the AutoRequestsAsOrders switch
 * decides. Supplier, addresses and line values are first gathered into one DocumentValues from the
 * settings, inventory, contacts and main databases. A single transaction then draws the number,
 * writes the header and line, and marks the reorder row with that number. The whole sequence is
 * one retried action, so each try starts from fresh values. Alerts go out once the write has
 * succeeded, through a raiser that can be replaced.
 */
#include "siblings/reorder_document.h"

#include <QDir>
#include <array>
#include <optional>

#include "approval/system_alerts.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_table.h"
#include "common/ui_service.h"
#include "lineitems/inventory_reads.h"
#include "records/attachment_rows.h"
#include "records/item_numbering.h"
#include "records/item_types.h"
#include "siblings/reorder_supplier.h"

namespace veltrane {
namespace {

SystemAlertRaiser DefaultAlertRaiser() {
  return [](int eventKind, const QString& number) { RaiseSystemAlerts(eventKind, number); };
}

// Created on first use, so it is ready whenever it is asked for. The reference lets
// SetSystemAlertRaiser replace the stored function.
SystemAlertRaiser& AlertRaiser() {
  static SystemAlertRaiser raiser = DefaultAlertRaiser();
  return raiser;
}

// Stored in the header as the supplier's name when none was chosen.
const QString kNoSupplier = QStringLiteral("(No Supplier Selected)");

// Name, address 1, address 2, city, state, zip, country, telephone, fax,
// attention: a bill-to or ship-to block of the Header row.
using AddressBlock = std::array<QString, 10>;

// The field order is also the column order of the BillTo and ShipTo groups in InsertHeader, so the
// two must change together.
AddressBlock BlockOf(const Recordset& rs) {
  AddressBlock b;
  const char* fields[] = {"Name", "Addr1", "Addr2", "City", "State", "Zip", "Country", "Telephone", "Fax", "Attn"};
  for (int i = 0; i < 10; ++i) b[i] = rs.Field(fields[i]).trimmed();
  return b;
}

// A default address row counts when its EnDis is 0 and it has a name.
bool InUse(const Recordset& rs) { return Val(rs.Field("EnDis")) == 0 && !rs.Field("Name").trimmed().isEmpty(); }

// Everything the document is made of, read before anything is written.
struct DocumentValues {
  QString supplier;
  // Filled along with the supplier; its part number, unit cost and kind go into the line.
  ReorderSupplierChoice choice;
  // Eight values without an attention, for which InsertHeader adds a blank.
  std::array<QString, 8> supplierAddress;
  AddressBlock billTo, shipTo;
  QString deliverTo, deliverToTele;
  // Set whenever an inventory path exists, even if the part is not found there; the line is then
  // written with blank descriptions.
  bool hasLine = false;
  QString desc1, desc2, unit, currency, costCenter;
};

// The switch is read afresh for every document: a change the administrator
// made since start-up counts, and every later reader sees it.
void ReadAttachmentSwitch() {
  Database settings = Database::Open(QDir(State().ActivePath).filePath(kSettingsDb));
  Recordset rs = settings.Query("SELECT Value FROM eKeys WHERE Variable = 'ATTACHASSOC'");
  // Stays unset when the settings hold no such row, which ApplySetting can tell apart from a blank
  // value.
  std::optional<QString> stored;
  if (rs.Next()) stored = rs.Field("Value");
  ApplySetting(*FindSettingRow("ATTACHASSOC"), stored, State());
}

void ReadSupplierAddress(DocumentValues& v) {
  // Runs before the placeholder name is put in, so a blank supplier is still recognisable here and
  // leaves the address empty.
  if (State().ContactsDataPath.isEmpty() || v.supplier.isEmpty()) return;
  Database contacts = Database::Open(QDir(State().ContactsDataPath).filePath(kContactsDb));
  Recordset rs = contacts.Query("SELECT * FROM Listing WHERE Company_Name = ? ORDER BY ListingID", {v.supplier});
  if (!rs.Next()) return;
  const char* fields[] = {"Address1", "Address2", "City", "State", "ZipCode", "Country", "Telephone", "Fax"};
  for (int i = 0; i < 8; ++i) v.supplierAddress[i] = rs.Field(fields[i]).trimmed().toUpper();
}

// The default bill-to when it is in use; the ship-to follows the bill-to
// row whenever that row says so, else the default ship-to when in use.
void ReadDefaultAddresses(DocumentValues& v) {
  Database db = OpenMainDb();
  bool shipFollowsBill = false;
  {
    Recordset bill = db.Query("SELECT * FROM DefBT ORDER BY rowid LIMIT 1");
    if (bill.Next()) {
      if (InUse(bill)) {
        v.billTo = BlockOf(bill);
        v.deliverTo = bill.Field("DeliverTo").trimmed();
        v.deliverToTele = bill.Field("DTele").trimmed();
      }
      // Tested apart from InUse: a bill-to row that is switched off leaves the bill-to blank but
      // still supplies the ship-to.
      if (Val(bill.Field("SameasShip")) == 1) {
        v.shipTo = BlockOf(bill);
        shipFollowsBill = true;
      }
    }
  }
  if (shipFollowsBill) return;
  Recordset ship = db.Query("SELECT * FROM DefST ORDER BY rowid LIMIT 1");
  if (ship.Next() && InUse(ship)) v.shipTo = BlockOf(ship);
}

void ReadLineValues(DocumentValues& v, const QString& part, const QString& warehouse) {
  if (State().InventoryDataPath.isEmpty()) return;
  v.hasLine = true;
  Database inventory = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryDb));
  bool warehouseCostCenter = false;
  if (const std::optional<InventoryPart> p = ReadInventoryPart(inventory, part)) {
    v.unit = p->unit.trimmed().toUpper();
    v.currency = p->currency.trimmed().toUpper();
    v.desc1 = (part + " : " + p->desc).trimmed().toUpper();
    // Only "NO" takes the part's own cost center. Other values, a blank included, take the one of
    // the warehouse, read further down.
    if (p->useWHCC.trimmed().toUpper() == QLatin1String("NO")) {
      v.costCenter = p->costCenter.trimmed().toUpper();
    } else {
      warehouseCostCenter = true;
    }
  }
  {
    // The model belongs to the pair of part and supplier, so the supplier must have been chosen
    // before this runs.
    Recordset rs = inventory.Query("SELECT Model FROM MfgVend WHERE mItem = ? AND CompName = ? ORDER BY rowid",
                                   {part, v.supplier});
    if (rs.Next()) v.desc2 = "MODEL: " + rs.Field("Model").trimmed().toUpper();
  }
  // Stays false when the part was not found, so the cost center is then blank whatever the
  // warehouse.
  if (warehouseCostCenter) {
    Recordset rs = inventory.Query("SELECT CostCenter FROM tWH WHERE Warehouse = ? ORDER BY rowid", {warehouse});
    if (rs.Next()) v.costCenter = rs.Field("CostCenter").trimmed().toUpper();
  }
}

// Header values from the supplier to the tax rate and the notes are stored
// trimmed, each apostrophe as a back-quote.

void InsertHeader(Database& db, const DocumentValues& v, const QString& type, const QString& number) {
  const ProcessState& s = State();
  // Values are bound by position: 3 for type, number and supplier, 8 address fields, 1 attention,
  // 10 bill-to, 10 ship-to, 2 deliver-to, 1 date needed, 2 tax and 1 creation date make the 38
  // question marks below. A new column needs its value at the same place in this list.
  QVariantList values{type, number, TrimmedToStored(v.supplier)};
  for (const QString& a : v.supplierAddress) values << TrimmedToStored(a);
  values << QString();  // SAttention
  for (const QString& b : v.billTo) values << TrimmedToStored(b);
  for (const QString& h : v.shipTo) values << TrimmedToStored(h);
  values << TrimmedToStored(v.deliverTo) << TrimmedToStored(v.deliverToTele);
  // The cast drops any fraction, so a setting of "7.9" means seven days from today.
  values << ToStoredDate(Today().addDays(static_cast<qint64>(Val(s.DefaultDaysNeeded))));
  values << QString::number(s.DefaultTaxable.On() ? 1 : 0) << TrimmedToStored(s.DefaultTaxRate);
  values << ToStoredDate(Today());
  db.Execute(
      "INSERT INTO Header (ItemType, ItemNumber, Supplier, SAddress1, SAddress2, SCity, SState, SZip, SCountry, "
      "STele, SFax, SAttention, BillTo, BAddress1, BAddress2, BCity, BState, BZip, BCountry, BTele, BFax, "
      "BAttention, ShipTo, HAddress1, HAddress2, HCity, HState, HZip, HCountry, HTele, HFax, HAttention, "
      "DeliverToName, DeliverToTele, DateNeeded, Tax, TaxRate, CreatedOn, Status, ApprovalStatus, PaymentTerms, "
      "ShippingMethod, FOB, Code, ShipSameBill, Notes1, Notes2, Notes3, Notes4, CreatedBy, LastUpdatedBy, "
      "LastUpdatedOn, MiscCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'OPEN', 'NOT APPROVED', '', '', '', '', '0', '', '', '', '', 'SYSTEM', "
      "'', '', '0.00')",
      values);
}

// The document's single line, numbered 1 with nothing received yet. The quantity gets one to three
// decimals: "5" is stored as "5.0".
void InsertLine(Database& db, const DocumentValues& v, qint64 headerId, const QString& part, const QString& quantity) {
  db.Execute(
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMfgPN, Desc1, Desc2, Desc3, Desc4, Qty, "
      "UOM, CPU, Curr, CostCenter, RQty, VM) "
      "VALUES (?, 1, 'INVENTORIED ITEM', ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, '0', ?)",
      {headerId, part, v.choice.partNumber, v.desc1, v.desc2, Format(quantity, "0.0##"), v.unit, v.choice.unitCost,
       v.currency, v.costCenter, v.choice.kind});
}

}  // namespace

// An empty function restores the default raiser, so the stored one stays callable.
void SetSystemAlertRaiser(SystemAlertRaiser raiser) {
  AlertRaiser() = raiser ? std::move(raiser) : DefaultAlertRaiser();
}

bool CreateReorderDocument(const QString& part, const QString& quantity, const QString& warehouse,
                           const QString& stockLocation) {
  const bool asOrder = State().AutoRequestsAsOrders.On();
  const int typeCode = asOrder ? kTypePurchaseOrder : kTypeRequisition;
  QString number;
  bool noCounter = false;
  const bool made = RetryWrite(failure::RM190, [&] {
    // `number` and `noCounter` live outside the action, so a value left by a failed try has to be
    // cleared.
    number.clear();
    noCounter = false;
    ReadAttachmentSwitch();

    DocumentValues v;
    if (!part.isEmpty() && !State().InventoryDataPath.isEmpty()) {
      v.supplier = ChooseReorderSupplier(part, v.choice).trimmed();
    }
    if (!part.isEmpty()) ReadSupplierAddress(v);
    // Placed after the address lookup, which skips a blank supplier, and before the header is
    // written, which then holds the placeholder.
    if (v.supplier.isEmpty()) v.supplier = kNoSupplier;
    ReadDefaultAddresses(v);
    ReadLineValues(v, part, warehouse);

    // The values from the other databases are complete by now, so a failure among them leaves the
    // main database untouched.
    Database db = OpenMainDb();
    Transaction unit(db);
    // Drawn inside the unit: a document that is not written gives its
    // number back, and no other user draws the same one.
    number = TakeNextNumberInUnit(db, typeCode);
    // Returning here ends the try normally, without a commit and without a retry. The flag is what
    // tells this outcome apart from a written document.
    if (number.isEmpty()) {
      noCounter = true;
      return;
    }
    InsertHeader(db, v, ItemTypeText(typeCode), number);
    CopySupplierDefaults(db, number, v.supplier);
    // The line refers to its header by ID, so the ID of the row just inserted is read back by its
    // number.
    const qint64 headerId = db.Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number}).toLongLong();
    if (v.hasLine) InsertLine(db, v, headerId, part, quantity);
    // COALESCE lets a null column match an empty argument, so a reorder without a warehouse or
    // stock location is found too.
    db.Execute(
        "UPDATE InvReorder SET ItemNumber = ? WHERE COALESCE(Item, '') = ? AND COALESCE(WH, '') = ? "
        "AND COALESCE(SL, '') = ?",
        {number, part, warehouse, stockLocation});
    // Counter, header, line and reorder mark take effect together; an exception before this point
    // leaves none of them.
    unit.Commit();
  });
  // Checked before `made`, because the try that found no counter did not fail.
  if (noCounter) {
    MsgBox(asOrder ? QStringLiteral("Could not approve PO because PO counter could not be incremented.")
                   : QStringLiteral("Could not approve REQ because REQ counter could not be incremented."),
           MsgIcon::Critical, failure::RM191.Message());
    return false;
  }
  if (!made) return false;
  // Outside the retried action and after the commit, so a repeated try cannot raise the alerts
  // twice and they name a document that exists.
  if (AlertRaiser()) AlertRaiser()(0, number);
  return true;
}

}  // namespace veltrane
