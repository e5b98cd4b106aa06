#include "records/editor_item.h"

#include <QCryptographicHash>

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

// Every column of the rows added, in order, Null apart from empty text.
class RowsMark {
 public:
  void Add(const Recordset& rs) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QVariant v = rs.Value(i);
      hash_.addData(v.isValid() ? QByteArray("v") + v.toString().toUtf8() : QByteArray("n"));
      hash_.addData(QByteArrayView("\x1f", 1));
    }
    hash_.addData(QByteArrayView("\x1e", 1));
  }
  QString Result() const { return QString::fromLatin1(hash_.result().toHex()); }

 private:
  QCryptographicHash hash_{QCryptographicHash::Sha256};
};

// The item's Header row and its lines, in the order the editor shows them.
// The queries of the editor's load and of the mark are these, so the two
// see the same rows.
Recordset QueryHeader(Database& db, const QString& number) {
  return db.Query("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID LIMIT 1", {number});
}
Recordset QueryLines(Database& db, qint64 id) {
  return db.Query("SELECT * FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem ASC, DetailID", {id});
}

// Links are marked by what they hold, not by their place: a server numbers
// rows anew when a set is rewritten unchanged.
QString MarkOf(Database& db, const QString& sql, const QString& number) {
  RowsMark mark;
  Recordset rs = db.Query(sql, {number});
  while (rs.Next()) mark.Add(rs);
  return mark.Result();
}

}  // namespace

std::optional<EditorItem> ReadEditorItem(Database& db, const QString& number, EditorLoadMode mode) {
  const bool copy = mode == EditorLoadMode::Copy;
  EditorItem item;
  RowsMark rows;
  {
    Recordset rs = QueryHeader(db, number);
    if (!rs.Next()) return std::nullopt;
    rows.Add(rs);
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

  Recordset lines = QueryLines(db, item.id.toLongLong());
  while (lines.Next()) {
    rows.Add(lines);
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
  if (!copy) item.mark = {rows.Result(), ReadAttachmentMark(db, number), ReadProjectMark(db, number)};
  return item;
}

ItemMark ReadItemMark(Database& db, const QString& number) {
  RowsMark rows;
  std::optional<qint64> id;
  {
    Recordset rs = QueryHeader(db, number);
    if (rs.Next()) {
      rows.Add(rs);
      id = rs.Value("ID").toLongLong();
    }
  }
  if (id) {
    Recordset lines = QueryLines(db, *id);
    while (lines.Next()) rows.Add(lines);
  }
  return {rows.Result(), ReadAttachmentMark(db, number), ReadProjectMark(db, number)};
}

QString ReadAttachmentMark(Database& db, const QString& number) {
  return MarkOf(db, "SELECT AttachTitle, AttachPath, AttachPic FROM Attach WHERE ItemNumber = ? ORDER BY rowid",
                number);
}

QString ReadProjectMark(Database& db, const QString& number) {
  return MarkOf(db, "SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid", number);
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
    if (AdministratorOrSuperUser()) {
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
    if (AdministratorOrSuperUser()) c.entries << kPurchaseOrder;  // the list is in alphabetical order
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
