#include "records/item_save.h"

#include <QStringList>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_numbering.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

const QStringList kAddressSuffixes = {"Address1", "Address2", "City", "State",    "Zip",
                                      "Country",  "Tele",     "Fax",  "Attention"};
// Kept from the stored row of an edited item, unchanged.
const QStringList kCarriedOver = {"OrgReqNum", "PTY", "OrderedBy", "OrderedOn", "ClosedBy", "ClosedOn"};

// Typed text as stored: trimmed, apostrophes as back-quotes (the host's
// reports splice these values into their own SQL).
QString Typed(const QString& text) { return TypedToStored(text.trimmed()); }

QString Marks(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << "?";
  return marks.join(",");
}

void AddAddress(QStringList& columns, QVariantList& values, const QString& prefix, const QString& companyColumn,
                const AddressBlock& block) {
  columns << companyColumn;
  values << Typed(block.company);
  for (int i = 0; i < 9; ++i) {
    columns << prefix + kAddressSuffixes[i];
    values << Typed(block.lines[i]);
  }
}

// What another user may have changed on an item since it was loaded: status,
// approval and, line by line, what was received.
QString ChangeMark(const EditorItem& item) {
  QStringList parts{item.status.trimmed().toUpper(), item.approvalStatus.trimmed().toUpper()};
  for (const EditorLine& line : item.lines) parts << StoredQuantity(line.rqty) + "|" + line.recvHist.trimmed();
  return parts.join("\n");
}

struct StoredRow {
  qint64 id = 0;
  QVariantList carried;  // kCarriedOver
  QString createdBy, createdOn, approvedBy, approvedOn, submittedBy, submittedOn;
};

std::optional<StoredRow> FindStored(Database& db, const QString& number) {
  Recordset rs = db.Query("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID LIMIT 1", {number});
  if (!rs.Next()) return std::nullopt;
  StoredRow row;
  row.id = rs.Value("ID").toLongLong();
  for (const QString& c : kCarriedOver) row.carried << rs.Value(c);
  row.createdBy = rs.Field("CreatedBy").trimmed().toUpper();
  row.createdOn = rs.Field("CreatedOn").trimmed();
  row.approvedBy = rs.Field("ApprovedBy").trimmed().toUpper();
  row.approvedOn = rs.Field("ApprovedOn").trimmed().toUpper();
  row.submittedBy = rs.Field("SubmittedBy").trimmed().toUpper();
  row.submittedOn = rs.Field("SubmittedOn").trimmed().toUpper();
  return row;
}

bool NumberHeld(Database& db, const QString& number) {
  return db.Query("SELECT ID FROM Header WHERE ItemNumber = ? LIMIT 1", {number}).Next();
}

void MoveLinks(Database& db, const QString& from, const QString& to) {
  db.Execute("UPDATE Attach SET ItemNumber = ? WHERE ItemNumber = ?", {to, from});
  db.Execute("UPDATE Assoc SET ItemNumber = ? WHERE ItemNumber = ?", {to, from});
}

}  // namespace

bool MoveUnsavedItemLinks(const QString& from, const QString& to) {
  const QString oldNumber = from.trimmed();
  const QString newNumber = to.trimmed();
  if (oldNumber.isEmpty() || newNumber.isEmpty() || oldNumber.compare(newNumber, Qt::CaseInsensitive) == 0) return true;
  return RetryWrite("RM118", "Update Failed", [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    if (NumberHeld(db, oldNumber) || NumberHeld(db, newNumber)) return;
    MoveLinks(db, oldNumber, newNumber);
    unit.Commit();
  });
}

std::array<QString, 4> SplitDescription(const QString& cell) {
  std::array<QString, 4> parts;
  QString rest = cell;
  for (int i = 0; i < 3; ++i) {
    const int mark = rest.indexOf(kDescSeparator);
    if (mark < 0) {
      parts[i] = rest.trimmed();
      return parts;
    }
    parts[i] = rest.left(mark).trimmed();
    rest = rest.mid(mark + 1).trimmed();
  }
  parts[3] = rest.trimmed();
  return parts;
}

QString StoredQuantity(const QString& cell) { return QString::number(Val(cell.trimmed()), 'g', 15); }

SaveResult SaveEditorItem(const SaveRequest& request) {
  const EditorItem& item = request.item;
  const QString typeText = item.itemType.trimmed();
  const int typeCode = ItemTypeCodeOf(typeText.toUpper()) == kTypePurchaseOrder ? kTypePurchaseOrder : kTypeRequisition;
  const QString shown = item.itemNumber.trimmed();
  const bool custom = shown != request.allocatedNumber.trimmed();
  const QString original = request.originalNumber.trimmed().toUpper();
  const QString user = State().UserName;
  const QString today = TodayStored();

  SaveResult result;
  const bool ok = RunWithRetry("RM122", "Update Failed", QStringLiteral("Could not successfully create item."), [&] {
    // Every try starts from the editor's values: a failed try took back
    // the counter, the rows and the links with it.
    result = SaveResult{};
    QString number = custom ? shown.toUpper() : shown;
    Database db = OpenMainDb();
    Transaction unit(db);

    if (request.mode != kSaveEdit) {
      if (!custom) {
        QString assigned;
        const bool advanced = typeCode == kTypePurchaseOrder ? IncrementPOCounter(shown, &assigned)
                                                             : IncrementReqCounter(shown, &assigned);
        if (!advanced) {
          result.outcome = SaveOutcome::NoCounter;
          return;
        }
        result.bumped = State().NumberWasBumped != 0;
        State().NumberWasBumped = 0;
        number = assigned;
      } else if (NumberHeld(db, number)) {
        result.outcome = SaveOutcome::Duplicate;
        return;
      }
    } else if (custom) {
      if (NumberHeld(db, number)) {
        result.outcome = SaveOutcome::Duplicate;
        return;
      }
      // Any type: a stored quote or invoice given a new number is found under
      // its number at opening like a requisition or order.
      if (!NumberHeld(db, original)) {
        result.outcome = SaveOutcome::Renamed;
        return;
      }
    }
    result.number = number;

    std::optional<StoredRow> stored;
    if (request.mode == kSaveEdit) {
      const QString find = original == shown.toUpper() ? shown : original;
      stored = FindStored(db, find);
      if (!stored) {
        result.outcome = SaveOutcome::NotFound;
        return;
      }
      if (request.loaded) {
        const std::optional<EditorItem> now = ReadEditorItem(db, find, EditorLoadMode::Edit);
        if (!now || ChangeMark(*now) != ChangeMark(*request.loaded)) {
          result.outcome = SaveOutcome::ChangedMeanwhile;
          return;
        }
      }
      db.Execute("DELETE FROM Header WHERE ID = ?", {stored->id});
      db.Execute("DELETE FROM Details WHERE ReqHeaderID = ?", {stored->id});
    }

    QStringList columns{"ItemType", "ItemNumber"};
    QVariantList values{typeText, number};
    AddAddress(columns, values, "S", "Supplier", item.supplier);
    AddAddress(columns, values, "B", "BillTo", item.billTo);
    AddAddress(columns, values, "H", "ShipTo", item.shipTo);
    columns << "DeliverToName"
            << "DeliverToTele"
            << "Status"
            << "ApprovalStatus"
            << "PaymentTerms"
            << "ShippingMethod"
            << "FOB"
            << "Code"
            << "DateNeeded"
            << "Tax"
            << "TaxRate"
            << "ShipSameBill";
    const QString taxRate = item.taxRate.trimmed().isEmpty() ? QStringLiteral("0") : Typed(item.taxRate);
    values << Typed(item.deliverToName) << Typed(item.deliverToTele) << Typed(item.status) << Typed(item.approvalStatus)
           << Typed(item.paymentTerms) << Typed(item.shippingMethod) << Typed(item.fob) << Typed(item.code)
           << Typed(item.dateNeededStored) << QString::number(item.tax ? 1 : 0) << taxRate
           << QString::number(item.shipSameBill ? 1 : 0);
    for (int i = 0; i < 4; ++i) {
      columns << QString("Notes%1").arg(i + 1);
      values << Typed(item.notes[i]);
    }
    columns << "CreatedBy"
            << "CreatedOn"
            << "LastUpdatedBy"
            << "LastUpdatedOn"
            << "ApprovedBy"
            << "ApprovedOn"
            << "SubmittedBy"
            << "SubmittedOn"
            << "MiscCost";
    if (stored) {
      values << stored->createdBy << stored->createdOn << user.trimmed().toUpper() << today << stored->approvedBy
             << stored->approvedOn << stored->submittedBy << stored->submittedOn;
      columns << kCarriedOver;
    } else {
      values << user << today << QString() << QString() << QString() << QString() << QString() << QString();
    }
    values.insert(columns.indexOf("MiscCost"), FormatNumber(Val(item.miscCost.trimmed().remove(',')), "0.00"));
    if (stored) values << stored->carried;
    db.Execute("INSERT INTO Header (" + columns.join(", ") + ") VALUES (" + Marks(columns.size()) + ")", values);
    const qint64 id = db.LastInsertId();

    const QString curr = request.currency.trimmed();
    std::vector<QVariantList> lines;
    for (const EditorLine& line : item.lines) {
      const std::array<QString, 4> desc = SplitDescription(line.description);
      const bool copyLike = request.mode != kSaveEdit;
      lines.push_back(
          {id, int(Val(line.lineNumber.trimmed())), Typed(line.itemType), Typed(line.itemPN), Typed(line.itemMFGPN),
           Typed(desc[0]), Typed(desc[1]), Typed(desc[2]), Typed(desc[3]), Typed(line.qty), Typed(line.uom),
           Typed(line.cpu), curr, Typed(line.costCenter), copyLike ? QStringLiteral("0") : StoredQuantity(line.rqty),
           Typed(line.vm), copyLike ? QString() : Typed(line.recvHist)});
    }
    // The lines go in one step: on the server one exchange for all of them.
    db.ExecuteMany(
        "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Desc1, Desc2, Desc3, Desc4, "
        "Qty, UOM, CPU, Curr, CostCenter, RQty, VM, RecvHist) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        lines);
    result.linesWritten += int(lines.size());

    // Links follow the number: an edit's number at opening, or the
    // proposal a new or copied item's links were written under, when the
    // save bumped or replaced it. A proposal that another item now holds
    // keeps its rows: they may be that item's.
    if (request.mode == kSaveEdit) {
      if (!original.isEmpty() && original != number.toUpper()) {
        MoveLinks(db, original, number);
        db.Execute("UPDATE InvReorder SET ItemNumber = ? WHERE ItemNumber = ?", {number, original});
      }
    } else {
      const QString linkNumber = request.linkNumber.trimmed().toUpper();
      if (!linkNumber.isEmpty() && linkNumber != number.toUpper() && !NumberHeld(db, linkNumber)) {
        MoveLinks(db, linkNumber, number);
      }
    }

    if (request.mode == kSaveNew && !State().BypassAttachAssociations) {
      const QString supplier = Typed(item.supplier.company).toUpper();
      db.Execute(
          "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) "
          "SELECT ?, COALESCE(trim(AttachTitle), ''), COALESCE(trim(AttachPath), ''), AttachPic "
          "FROM DefAttach WHERE Supplier = ? ORDER BY rowid",
          {number.toUpper(), supplier});
    }

    // Reorder requests whose part is no longer on any line. The part must
    // match a line's part as a whole: "AB" is not on a line of "XABY".
    db.Execute(
        "DELETE FROM InvReorder WHERE ItemNumber = ? AND trim(COALESCE(Item, '')) NOT IN "
        "(SELECT trim(COALESCE(ItemPN, '')) FROM Details WHERE ReqHeaderID = ?)",
        {number, id});

    unit.Commit();
    result.outcome = SaveOutcome::Saved;
  });
  if (!ok) return SaveResult{SaveOutcome::Failed, {}, false, 0};
  if (result.outcome == SaveOutcome::Saved) {
    LogActivity((request.mode == kSaveEdit ? "Edited item " : "Generated item ") + result.number);
  }
  return result;
}

}  // namespace veltrane
