#include "records/editor_item.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

[[noreturn]] void TypeMismatch(const QString& field, const QString& value) {
  throw DbError("Veltrane.Records", 13, "Type mismatch: " + field + " '" + value + "'");
}

// A whole number stored as text ("1", "0"); empty counts as 0.
int StoredInteger(const QString& field, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  if (!IsNumeric(t)) TypeMismatch(field, t);
  return qRound(NumberFromDisplay(t));
}

QString FormatIfAny(const QString& text, const QString& pattern) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  return Format(QVariant(t), pattern);
}

AddressBlock ReadBlock(const Recordset& rs, const QString& company, const QString& p) {
  AddressBlock b;
  b.company = rs.Field(company).trimmed();
  const char* const fields[9] = {"Address1", "Address2", "City", "State", "Zip", "Country", "Tele", "Fax", "Attention"};
  for (int i = 0; i < 9; ++i) b.lines[i] = rs.Field(p + fields[i]).trimmed();
  return b;
}

bool IsAdministrator() { return State().UserAccessLevel.trimmed() == QLatin1String("2") || State().IsSuperUser.On(); }

}  // namespace

std::optional<EditorItem> ReadEditorItem(Database& db, const QString& number, EditorLoadMode mode) {
  const bool copy = mode == EditorLoadMode::Copy;
  EditorItem item;
  {
    Recordset rs = db.Query("SELECT * FROM Header WHERE ItemNumber = ?", {number});
    if (!rs.Next()) return std::nullopt;
    item.id = rs.Field("ID").trimmed();
    item.itemType = rs.Field("ItemType").trimmed();
    if (!copy) {
      item.itemNumber = rs.Field("ItemNumber").trimmed();
      item.status = rs.Field("Status").trimmed();
      item.approvalStatus = rs.Field("ApprovalStatus").trimmed();
    }
    item.paymentTerms = rs.Field("PaymentTerms").trimmed();
    item.shippingMethod = rs.Field("ShippingMethod").trimmed();
    item.code = rs.Field("Code").trimmed();
    item.fob = rs.Field("FOB").trimmed();

    item.dateNeededStored = rs.Field("DateNeeded").trimmed();
    // Stored dates are month first whatever the regional order; a stored
    // text that is no date is shown as it stands, so the item still opens
    // and the user can pick a date.
    item.dateNeededShown = StoredToDisplay(item.dateNeededStored, State().PreferredDateFormat);
    item.tax = StoredInteger("Tax", rs.Field("Tax"));
    item.taxRate = rs.Field("TaxRate").trimmed();
    item.deliverToName = rs.Field("DeliverToName").trimmed();
    item.deliverToTele = rs.Field("DeliverToTele").trimmed();
    item.supplier = ReadBlock(rs, "Supplier", "S");
    item.billTo = ReadBlock(rs, "BillTo", "B");
    item.shipTo = ReadBlock(rs, "ShipTo", "H");
    item.shipSameBill = StoredInteger("ShipSameBill", rs.Field("ShipSameBill"));
    for (int i = 0; i < 4; ++i) item.notes[i] = rs.Field("Notes" + QString::number(i + 1)).trimmed();

    const QString misc = rs.Field("MiscCost").trimmed();
    if (misc.isEmpty()) {
      item.miscCost = QStringLiteral("0.00");
    } else {
      if (!IsNumeric(misc)) TypeMismatch("MiscCost", misc);
      item.miscCost = FormatNumber(NumberFromDisplay(misc), "0.00");
    }
  }

  Recordset lines =
      db.Query("SELECT * FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem ASC", {item.id.toLongLong()});
  while (lines.Next()) {
    EditorLine line;
    line.lineNumber = FormatNumber(lines.Number("LineItem"), State().LineNumberFormat);
    line.itemType = lines.Field("ItemType");
    line.itemPN = lines.Field("ItemPN");
    line.itemMFGPN = lines.Field("ItemMFGPN");
    QStringList desc;
    for (int i = 1; i <= 4; ++i) desc << lines.Field("Desc" + QString::number(i)).trimmed();
    line.description = desc.join(kDescSeparator);
    line.qty = FormatIfAny(lines.Field("Qty"), "0.0##");
    line.uom = lines.Field("UOM").trimmed();
    line.cpu = FormatIfAny(lines.Field("CPU"), "0.00####");
    line.costCenter = lines.Field("CostCenter").trimmed();
    line.curr = lines.Field("Curr").trimmed();
    if (copy) {
      // A copy is a new order: nothing received, so no receipt history.
      line.rqty = QStringLiteral("0.0");
    } else {
      line.rqty = FormatIfAny(lines.Field("RQty"), "0.0##");
      line.recvHist = lines.Field("RecvHist").trimmed();
    }
    line.vm = lines.Field("VM").trimmed();
    item.lines.push_back(std::move(line));
  }
  return item;
}

TypeChoice EditorTypeChoice(EditorLoadMode mode, const QString& itemType) {
  TypeChoice c;
  const QString own = itemType.trimmed().toUpper();
  if (mode == EditorLoadMode::Edit) {
    c.entries << itemType.trimmed();
    c.selected = itemType.trimmed();
    return c;
  }
  if (State().RequireRequisitions.On()) {
    c.entries << kRequisition;
    if (IsAdministrator()) {
      c.entries.prepend(kPurchaseOrder);  // the list is in alphabetical order
      c.enabled = true;
    }
    c.selected = kRequisition;
    return c;
  }
  c.entries << kPurchaseOrder;
  if (State().RequisitionsForRegular.On()) c.entries << kRequisition;
  // A quote or an invoice is not offered; its copy becomes a purchase order.
  c.selected = c.entries.contains(own) ? own : kPurchaseOrder;
  return c;
}

TypeChoice NewItemTypeChoice() {
  TypeChoice c;
  c.enabled = true;
  if (State().RequireRequisitions.On()) {
    if (IsAdministrator()) c.entries << kPurchaseOrder;  // the list is in alphabetical order
    c.entries << kRequisition;
    c.selected = kRequisition;
    return c;
  }
  c.entries << kPurchaseOrder;
  if (State().RequisitionsForRegular.On()) c.entries << kRequisition;
  c.selected = kPurchaseOrder;
  return c;
}

}  // namespace veltrane
