/*
 * Moves line rows between Header rows, either into a freshly inserted item (SplitItemRows) or into
 * an existing one (MergeItemRows), and lists the items a merge may go to. Both writers open the
 * database and a transaction inside their retry block, and leave without Commit when they refuse.
 * Lines hang on the Header ID, whereas reorder requests, attachments and project links hang on the
 * item number, so both keys have to be carried across. Line positions are rewritten from 1 once
 * the lines have moved.
 */
#include "records/merge_split.h"

#include <QSet>
#include <optional>
#include <vector>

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

// The Header columns a split copies from the source, trimmed, in the order
// of the new row (after ItemType and ItemNumber, before the stamps).
const QStringList kCopiedAddressAndTerms = {
    "Supplier",       "SAddress1",  "SAddress2",     "SCity",         "SState",    "SZip",           "SCountry",
    "STele",          "SFax",       "SAttention",    "BillTo",        "BAddress1", "BAddress2",      "BCity",
    "BState",         "BZip",       "BCountry",      "BTele",         "BFax",      "BAttention",     "ShipTo",
    "HAddress1",      "HAddress2",  "HCity",         "HState",        "HZip",      "HCountry",       "HTele",
    "HFax",           "HAttention", "DeliverToName", "DeliverToTele", "Status",    "ApprovalStatus", "PaymentTerms",
    "ShippingMethod", "FOB",        "Code",          "DateNeeded",    "Tax",       "TaxRate",        "ShipSameBill",
    "Notes1",         "Notes2",     "Notes3",        "Notes4"};
// SplitItemRows fills these by position: user, today, user, today for the first four, then six
// empty strings for the rest. Adding or reordering a stamp here means changing that code as well.
const QStringList kStamps = {"CreatedBy",   "CreatedOn",  "LastUpdatedBy", "LastUpdatedOn", "SubmittedBy",
                             "SubmittedOn", "ApprovedBy", "ApprovedOn",    "ClosedBy",      "ClosedOn"};
const QStringList kCopiedAfterStamps = {"OrgReqNum", "MiscCost"};

// The item's line IDs in their present order.
std::vector<qint64> LineIds(Database& db, qint64 headerId) {
  std::vector<qint64> ids;
  Recordset rs = db.Query("SELECT DetailID FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem, DetailID", {headerId});
  while (rs.Next()) ids.push_back(rs.Value(0).toLongLong());
  return ids;
}

// Numbers the lines 1, 2, 3 ... in the order given.
void NumberLines(Database& db, const std::vector<qint64>& ids) {
  // For IDs 7, 3, 9 the bound pairs are (1, 7), (2, 3) and (3, 9): new position first, key second,
  // as the statement's marks expect.
  std::vector<QVariantList> rows;
  int n = 0;
  for (qint64 id : ids) rows.push_back({++n, id});
  db.ExecuteMany("UPDATE Details SET LineItem = ? WHERE DetailID = ?", rows);
}

// The trimmed, upper-cased project of the first Assoc row of the number;
// empty when it has none.
QString ProjectOf(Database& db, const QString& number) {
  Recordset rs = db.Query("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid LIMIT 1", {number});
  return rs.Next() ? rs.Field(0).trimmed().toUpper() : QString();
}

struct HeaderKey {
  qint64 id = 0;
  QString number;    // as stored, trimmed
  QString supplier;  // trimmed, upper-cased
};

// The lowest ID wins if several Header rows hold the number; nullopt means none does, which the
// merge turns into SourceMissing or TargetMissing.
std::optional<HeaderKey> ReadKey(Database& db, const QString& number) {
  Recordset rs = db.Query("SELECT ID, ItemNumber, Supplier FROM Header WHERE ItemNumber = ? ORDER BY ID", {number});
  if (!rs.Next()) return std::nullopt;
  return HeaderKey{rs.Value("ID").toLongLong(), rs.Field("ItemNumber").trimmed(),
                   rs.Field("Supplier").trimmed().toUpper()};
}

}  // namespace

SplitResult SplitItemRows(const SplitRequest& request) {
  SplitResult result;
  const QString shownTrimmed = request.shownNumber.trimmed();
  const bool ok = RunWithRetry(failure::RM139, kRetrieveFailed, [&] {
    result = SplitResult{SplitOutcome::Done, {}};
    Database db = OpenMainDb();
    // The number is drawn inside the unit: a failure later on gives it back
    // with everything else.
    Transaction unit(db);
    const QString newNumber = TakeNextNumberInUnit(db, request.requisition ? kTypeRequisition : kTypePurchaseOrder);
    if (newNumber.isEmpty()) {
      // A normal return counts as success for the retry, so this outcome is not tried again; the
      // transaction ends uncommitted.
      result.outcome = SplitOutcome::NoNumber;
      return;
    }

    qint64 sourceId = 0;
    QString sourceStored;
    QVariantList values;
    {
      Recordset source = db.Query("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID", {request.shownNumber});
      // Throwing, unlike the return above, makes a vanished source count as a failure, and the
      // number already drawn is given up with the transaction.
      if (!source.Next()) throw DbError("Veltrane.Records", 3021, "No current record.");
      sourceId = source.Value("ID").toLongLong();
      sourceStored = source.Field("ItemNumber").trimmed();
      // Values must be appended in exactly the order of `columns` below, 2 + 46 + 10 + 2 = 60 of
      // each. The marks are positional, so one value out of place would land in the wrong column.
      values << source.Field("ItemType").trimmed() << newNumber;
      for (const QString& field : kCopiedAddressAndTerms) values << source.Field(field).trimmed();
      const QString user = State().UserName;
      const QString today = TodayStored();
      values << user << today << user << today;
      for (int i = 0; i < 6; ++i) values << QString();
      for (const QString& field : kCopiedAfterStamps) values << source.Field(field).trimmed();
    }
    const QStringList columns =
        QStringList{"ItemType", "ItemNumber"} + kCopiedAddressAndTerms + kStamps + kCopiedAfterStamps;
    db.Execute("INSERT INTO Header (" + columns.join(", ") + ") VALUES (" + ValueMarks(columns.size()) + ")", values);
    const QVariant newKey = db.Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {newNumber});
    // Lines must never be moved to a key that no item has.
    if (!newKey.isValid()) throw DbError("Veltrane.Records", 3021, "No current record.");
    const qint64 newId = newKey.toLongLong();

    for (const QString& entry : request.parts) {
      const QString part = entry.trimmed();
      // Matching the source's key as well leaves other items' lines for the same part alone. A
      // part listed twice in the request finds no source lines the second time.
      db.Execute("UPDATE Details SET ReqHeaderID = ? WHERE ItemMFGPN = ? AND ReqHeaderID = ?", {newId, part, sourceId});
      // The reorder requests of the moved part's inventory item follow it;
      // the first moved line of the part names the item.
      const QVariant itemPN =
          db.Scalar("SELECT ItemPN FROM Details WHERE ItemMFGPN = ? AND ReqHeaderID = ? ORDER BY DetailID LIMIT 1",
                    {part, newId});
      if (itemPN.isValid()) {
        db.Execute("UPDATE InvReorder SET ItemNumber = ? WHERE ItemNumber = ? AND Item = ?",
                   {newNumber, sourceStored, itemPN.toString().trimmed()});
      }
    }
    // Both items have gaps after a move: taking 2 and 4 out of 1 to 5 leaves 1, 3, 5 and 2, 4,
    // rewritten as 1, 2, 3 and 1, 2.
    NumberLines(db, LineIds(db, sourceId));
    NumberLines(db, LineIds(db, newId));

    const QVariant project =
        db.Scalar("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid LIMIT 1", {shownTrimmed});
    // A source without a project link yields no value, and the new item then gets no Assoc row
    // either.
    if (project.isValid()) {
      db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {newNumber, project.toString().trimmed()});
    }
    if (request.copyAttachments) { CopyItemAttachments(db, shownTrimmed, newNumber); }
    unit.Commit();
    // Set only after Commit, so the caller is not given a number whose item was rolled back.
    result.newNumber = newNumber;
  });
  if (!ok) return SplitResult{SplitOutcome::Failed, {}};
  return result;
}

MergeOutcome MergeItemRows(const QString& source, const QString& target) {
  const QString s = source.trimmed();
  const QString t = target.trimmed();
  MergeOutcome outcome = MergeOutcome::Done;
  const bool ok = RunWithRetry(failure::RM140, kRetrieveFailed, [&] {
    outcome = MergeOutcome::Done;
    Database db = OpenMainDb();
    // The tests and the writes see the same rows: no other user changes
    // either item between them.
    Transaction unit(db);
    const std::optional<HeaderKey> sourceRow = ReadKey(db, s);
    if (!sourceRow) {
      outcome = MergeOutcome::SourceMissing;
      return;
    }
    const std::optional<HeaderKey> targetRow = ReadKey(db, t);
    if (!targetRow) {
      outcome = MergeOutcome::TargetMissing;
      return;
    }
    const qint64 sourceId = sourceRow->id;
    const qint64 targetId = targetRow->id;

    // Inventoried parts are ordered from one supplier: only the source's own
    // lines decide, the target's are not looked at.
    const bool inventoried = db.Query("SELECT DetailID FROM Details WHERE ReqHeaderID = ? AND ItemType = ? LIMIT 1",
                                      {sourceId, QStringLiteral("INVENTORIED ITEM")})
                                 .Next();
    if (inventoried && sourceRow->supplier != targetRow->supplier) {
      outcome = MergeOutcome::SupplierMismatch;
      return;
    }

    // Compares the line count with the distinct type and part pairs over both items: A, B in the
    // source and B, C in the target give 4 against 3, a refusal. A pair repeated within just one
    // of the items is refused too, as the counts cannot tell where it occurs.
    const qint64 all =
        db.Scalar("SELECT count(*) FROM Details WHERE ReqHeaderID = ? OR ReqHeaderID = ?", {sourceId, targetId})
            .toLongLong();
    const qint64 distinct = db.Scalar(
                                  "SELECT count(*) FROM (SELECT DISTINCT ItemType, ItemMFGPN FROM Details "
                                  "WHERE ReqHeaderID = ? OR ReqHeaderID = ?) pairs",
                                  {sourceId, targetId})
                                .toLongLong();
    if (all != distinct) {
      outcome = MergeOutcome::DuplicateItems;
      return;
    }

    // A missing link and a blank project both compare as an empty string, so two items without a
    // project may merge, while one with a project and one without may not.
    if (ProjectOf(db, s) != ProjectOf(db, t)) {
      outcome = MergeOutcome::AssociationConflict;
      return;
    }

    // Titles are compared trimmed and upper-cased, so "Quote" and "QUOTE " count as the same name.
    QSet<QString> targetTitles;
    {
      Recordset rs = db.Query("SELECT AttachTitle FROM Attach WHERE ItemNumber = ?", {t});
      while (rs.Next()) targetTitles.insert(rs.Field(0).trimmed().toUpper());
    }
    {
      Recordset rs = db.Query("SELECT AttachTitle FROM Attach WHERE ItemNumber = ?", {s});
      while (rs.Next()) {
        if (targetTitles.contains(rs.Field(0).trimmed().toUpper())) {
          outcome = MergeOutcome::DuplicateAttachments;
          return;
        }
      }
    }

    // The target's lines keep their places; the source's follow them.
    std::vector<qint64> order = LineIds(db, targetId);
    for (qint64 id : LineIds(db, sourceId)) order.push_back(id);

    db.Execute("UPDATE InvReorder SET ItemNumber = ? WHERE ItemNumber = ?", {targetRow->number, sourceRow->number});
    db.Execute("UPDATE Details SET ReqHeaderID = ? WHERE ReqHeaderID = ?", {targetId, sourceId});
    // The lines were given the target's key first, so none still refers to this Header row when it
    // goes.
    db.Execute("DELETE FROM Header WHERE ID = ?", {sourceId});
    NumberLines(db, order);
    db.Execute("UPDATE Attach SET ItemNumber = ? WHERE ItemNumber = ?", {t, s.toUpper()});
    // The project is the target's as well (tested above); a link left under
    // the vanished number would attach itself to any later item given it.
    db.Execute("DELETE FROM Assoc WHERE ItemNumber = ?", {s});
    unit.Commit();
  });
  return ok ? outcome : MergeOutcome::Failed;
}

QStringList MergeTargets(const QString& shownStatus, bool requisition, const QString& sourceNumber, bool* ok) {
  QStringList targets;
  // Set up front, so that the early return for a status that allows no merge reads as success with
  // an empty list.
  if (ok) *ok = true;
  const QString status = shownStatus.trimmed();
  if (status != QLatin1String("NOT APPROVED") && status != QLatin1String("SUBMITTED")) return targets;
  const bool read = RetryRead(failure::RM143, [&] {
    targets.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT ItemNumber FROM Header WHERE (ApprovalStatus = 'NOT APPROVED' OR ApprovalStatus = 'SUBMITTED') "
        "AND ItemType = ? AND ItemNumber <> ? ORDER BY ItemNumber",
        {requisition ? kRequisition : kPurchaseOrder, sourceNumber});
    while (rs.Next()) targets << rs.Field(0).trimmed().toUpper();
  });
  if (ok) *ok = read;
  return targets;
}

}  // namespace veltrane
