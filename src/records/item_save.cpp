#include "records/item_save.h"

#include <QStringList>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/attachment_rows.h"
#include "records/item_numbering.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

const QStringList kAddressSuffixes = {"Address1", "Address2", "City", "State",    "Zip",
                                      "Country",  "Tele",     "Fax",  "Attention"};
// Kept from the stored row of an edited item, unchanged.
const QStringList kCarriedOver = {"OrgReqNum", "PTY", "OrderedBy", "OrderedOn", "ClosedBy", "ClosedOn"};

void AddAddress(QStringList& columns, QVariantList& values, const QString& prefix, const QString& companyColumn,
                const AddressBlock& block) {
  columns << companyColumn;
  values << TrimmedToStored(block.company);
  for (int i = 0; i < 9; ++i) {
    columns << prefix + kAddressSuffixes[i];
    values << TrimmedToStored(block.lines[i]);
  }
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
  db.Send("UPDATE Attach SET ItemNumber = ? WHERE ItemNumber = ?", {to, from});
  db.Send("UPDATE Assoc SET ItemNumber = ? WHERE ItemNumber = ?", {to, from});
}

// What every try of a save works from, taken from the request once.
struct SaveInputs {
  const SaveRequest& request;
  QString typeText;                 // the type box's text, trimmed
  int typeCode = kTypeRequisition;  // the counter it draws from
  QString shown;                    // the number shown, trimmed
  bool custom = false;              // typed by the user rather than the proposal
  QString original;                 // edit: the number at opening, upper-cased
  QString user;
  QString today;
};

SaveInputs ReadSaveInputs(const SaveRequest& request) {
  SaveInputs in{request};
  const EditorItem& item = request.item;
  in.typeText = item.itemType.trimmed();
  in.typeCode = ItemTypeCodeOf(in.typeText.toUpper()) == kTypePurchaseOrder ? kTypePurchaseOrder : kTypeRequisition;
  in.shown = item.itemNumber.trimmed();
  in.custom = in.shown != request.allocatedNumber.trimmed();
  in.original = request.originalNumber.trimmed().toUpper();
  in.user = State().UserName;
  in.today = TodayStored();
  return in;
}

// The number the item is saved under: a new or copied item with the
// proposal draws it from its counter (the next free one when another user
// took the proposal meanwhile); a custom number must be free, and an edited
// item renamed by it must still be stored under its number at opening.
// The refusal, if any.
std::optional<SaveOutcome> ChooseNumber(Database& db, const SaveInputs& in, QString& number, bool& bumped) {
  number = in.custom ? in.shown.toUpper() : in.shown;
  if (in.request.mode != kSaveEdit) {
    if (!in.custom) {
      QString assigned;
      const bool advanced = in.typeCode == kTypePurchaseOrder ? IncrementPOCounter(in.shown, &assigned)
                                                              : IncrementReqCounter(in.shown, &assigned);
      if (!advanced) return SaveOutcome::NoCounter;
      bumped = State().NumberWasBumped.On();
      State().NumberWasBumped = false;
      number = assigned;
    } else if (NumberHeld(db, number)) {
      return SaveOutcome::Duplicate;
    }
  } else if (in.custom) {
    if (NumberHeld(db, number)) return SaveOutcome::Duplicate;
    // Any type: a stored quote or invoice given a new number is found under
    // its number at opening like a requisition or order.
    if (!NumberHeld(db, in.original)) return SaveOutcome::Renamed;
  }
  return std::nullopt;
}

// An edit replaces the stored item: its header row is found (under the
// number at opening), the save is refused when anything stored for it
// changed since it was loaded, and its header and lines are deleted. `stored`
// keeps what the new header carries over. The refusal, if any.
std::optional<SaveOutcome> RemoveStoredItem(Database& db, const SaveInputs& in, std::optional<StoredRow>& stored) {
  const QString find = in.original == in.shown.toUpper() ? in.shown : in.original;
  stored = FindStored(db, find);
  if (!stored) return SaveOutcome::NotFound;
  // Whatever another user saved to the item since it was loaded (its header,
  // a line, a receipt, a link) would be overwritten or silently joined to
  // this edit: the save is refused instead, inside the unit that writes.
  if (in.request.loaded && ReadItemMark(db, find) != in.request.loaded->mark) return SaveOutcome::ChangedMeanwhile;
  db.Send("DELETE FROM Header WHERE ID = ?", {stored->id});
  db.Send("DELETE FROM Details WHERE ReqHeaderID = ?", {stored->id});
  return std::nullopt;
}

// The header row: the editor's values, and the stamps (an edit keeps the
// stored creation, approval and submission and the carried-over columns).
// Returns its ID.
qint64 InsertHeader(Database& db, const SaveInputs& in, const QString& number, const std::optional<StoredRow>& stored) {
  const EditorItem& item = in.request.item;
  QStringList columns{"ItemType", "ItemNumber"};
  QVariantList values{in.typeText, number};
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
  const QString taxRate = item.taxRate.trimmed().isEmpty() ? QStringLiteral("0") : TrimmedToStored(item.taxRate);
  values << TrimmedToStored(item.deliverToName) << TrimmedToStored(item.deliverToTele) << TrimmedToStored(item.status)
         << TrimmedToStored(item.approvalStatus) << TrimmedToStored(item.paymentTerms)
         << TrimmedToStored(item.shippingMethod) << TrimmedToStored(item.fob) << TrimmedToStored(item.code)
         << TrimmedToStored(item.dateNeededStored) << QString::number(item.tax ? 1 : 0) << taxRate
         << QString::number(item.shipSameBill ? 1 : 0);
  for (int i = 0; i < 4; ++i) {
    columns << QString("Notes%1").arg(i + 1);
    values << TrimmedToStored(item.notes[i]);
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
    values << stored->createdBy << stored->createdOn << in.user.trimmed().toUpper() << in.today << stored->approvedBy
           << stored->approvedOn << stored->submittedBy << stored->submittedOn;
    columns << kCarriedOver;
  } else {
    values << in.user << in.today << QString() << QString() << QString() << QString() << QString() << QString();
  }
  values.insert(columns.indexOf("MiscCost"), FormatNumber(Val(item.miscCost.trimmed().remove(',')), "0.00"));
  if (stored) values << stored->carried;
  db.Execute("INSERT INTO Header (" + columns.join(", ") + ") VALUES (" + ValueMarks(columns.size()) + ")", values);
  return db.LastInsertId();
}

// One Details row per grid line. A new or copied item starts with nothing
// received. Returns how many were written.
int InsertLines(Database& db, const SaveInputs& in, qint64 id) {
  const QString curr = in.request.currency.trimmed();
  const bool copyLike = in.request.mode != kSaveEdit;
  std::vector<QVariantList> lines;
  for (const EditorLine& line : in.request.item.lines) {
    const std::array<QString, 4> desc = SplitDescription(line.description);
    lines.push_back({id, int(Val(line.lineNumber.trimmed())), TrimmedToStored(line.itemType),
                     TrimmedToStored(line.itemPN), TrimmedToStored(line.itemMFGPN), TrimmedToStored(desc[0]),
                     TrimmedToStored(desc[1]), TrimmedToStored(desc[2]), TrimmedToStored(desc[3]),
                     TrimmedToStored(line.qty), TrimmedToStored(line.uom), TrimmedToStored(line.cpu), curr,
                     TrimmedToStored(line.costCenter), copyLike ? QStringLiteral("0") : StoredQuantity(line.rqty),
                     TrimmedToStored(line.vm), copyLike ? QString() : TrimmedToStored(line.recvHist)});
  }
  // The lines go in one step: on the server one exchange for all of them.
  db.ExecuteMany(
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Desc1, Desc2, Desc3, Desc4, "
      "Qty, UOM, CPU, Curr, CostCenter, RQty, VM, RecvHist) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
      lines);
  return int(lines.size());
}

// Links follow the number: an edit's number at opening, or the proposal a
// new or copied item's links were written under, when the save bumped or
// replaced it. A proposal that another item now holds keeps its rows: they
// may be that item's. An edit's pending reorder requests follow too.
void FollowNumberChange(Database& db, const SaveInputs& in, const QString& number) {
  if (in.request.mode == kSaveEdit) {
    if (!in.original.isEmpty() && in.original != number.toUpper()) {
      MoveLinks(db, in.original, number);
      db.Send("UPDATE InvReorder SET ItemNumber = ? WHERE ItemNumber = ?", {number, in.original});
    }
    return;
  }
  const QString linkNumber = in.request.linkNumber.trimmed().toUpper();
  if (!linkNumber.isEmpty() && linkNumber != number.toUpper() && !NumberHeld(db, linkNumber)) {
    MoveLinks(db, linkNumber, number);
  }
}

// Reorder requests whose part is no longer on any line. The part must match
// a line's part as a whole: "AB" is not on a line of "XABY".
void PruneReorderRequests(Database& db, const QString& number, qint64 id) {
  db.Send(
      "DELETE FROM InvReorder WHERE ItemNumber = ? AND trim(COALESCE(Item, '')) NOT IN "
      "(SELECT trim(COALESCE(ItemPN, '')) FROM Details WHERE ReqHeaderID = ?)",
      {number, id});
}

}  // namespace

bool MoveUnsavedItemLinks(const QString& from, const QString& to) {
  const QString oldNumber = from.trimmed();
  const QString newNumber = to.trimmed();
  if (oldNumber.isEmpty() || newNumber.isEmpty() || oldNumber.compare(newNumber, Qt::CaseInsensitive) == 0) return true;
  return RetryWrite(failure::RM118, [&] {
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
  const SaveInputs in = ReadSaveInputs(request);
  SaveResult result;
  const bool ok = RunWithRetry(failure::RM122, QStringLiteral("Could not successfully create item."), [&] {
    // Every try starts from the editor's values: a failed try took back
    // the counter, the rows and the links with it.
    result = SaveResult{};
    Database db = OpenMainDb();
    Transaction unit(db);

    QString number;
    if (const std::optional<SaveOutcome> refused = ChooseNumber(db, in, number, result.bumped)) {
      result.outcome = *refused;
      return;
    }
    // An editor opened while its number could not be read shows none, and
    // the counter hands back none for it: such an item is never stored,
    // whatever its way here.
    if (number.trimmed().isEmpty()) {
      result.outcome = SaveOutcome::NoNumber;
      return;
    }
    result.number = number;

    std::optional<StoredRow> stored;
    if (in.request.mode == kSaveEdit) {
      if (const std::optional<SaveOutcome> refused = RemoveStoredItem(db, in, stored)) {
        result.outcome = *refused;
        return;
      }
    }

    const qint64 id = InsertHeader(db, in, number, stored);
    result.linesWritten = InsertLines(db, in, id);
    FollowNumberChange(db, in, number);
    if (in.request.mode == kSaveNew) CopySupplierDefaults(db, number, in.request.item.supplier.company);
    PruneReorderRequests(db, number, id);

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
