/*
 * Removes or rejects stored items and cleans up or copies the link rows kept under an item number.
 * Deleting a whole item runs through one routine that works inside a transaction its caller opens
 * and commits, so the same steps can join a larger unit of work. Each other write opens the main
 * database afresh on every try, and its result reaches the caller through a captured variable or
 * the retry's own success flag.
 */
#include "records/item_removal.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "records/attachment_rows.h"
#include "records/item_types.h"
#include "records/item_writes.h"

namespace veltrane {

RowsRemoved DeleteItemRowsIn(Database& db, const QString& number,
                             const std::function<bool(const QString& approvalStatus)>& mayDelete) {
  qint64 id = 0;
  QString approval;
  {
    // The ID has to be read before the Header row goes, because Details rows are tied to it and
    // not to the number. The enclosing block ends the recordset before the deletes start.
    Recordset rs = db.Query("SELECT ID, ApprovalStatus FROM Header WHERE ItemNumber = ?", {number});
    if (!rs.Next()) return RowsRemoved::Missing;
    id = rs.Value(0).toLongLong();
    approval = rs.Field(1).trimmed();
  }
  // Asked after the read and before the first delete, so a refusal leaves nothing to undo; an
  // empty function lets every status through.
  if (mayDelete && !mayDelete(approval)) return RowsRemoved::Refused;
  db.Execute("DELETE FROM Header WHERE ItemNumber = ?", {number});
  db.Execute("DELETE FROM Attach WHERE ItemNumber = ?", {number});
  db.Execute("DELETE FROM Assoc WHERE ItemNumber = ?", {number});
  db.Execute("DELETE FROM Details WHERE ReqHeaderID = ?", {id});
  db.Execute("DELETE FROM InvReorder WHERE ItemNumber = ?", {number});
  return RowsRemoved::Done;
}

RowChange DeleteItemRows(const QString& number) {
  RowsRemoved removed = RowsRemoved::Missing;
  const bool ok = RetryWrite(failure::RM159, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    removed = DeleteItemRowsIn(db, number);
    // Committed only when rows were removed; a missing item leaves the unit without a commit,
    // having written nothing.
    if (removed == RowsRemoved::Done) unit.Commit();
  });
  if (!ok) return RowChange::Failed;
  return removed == RowsRemoved::Done ? RowChange::Done : RowChange::Missing;
}

RowChange RejectItemRow(const QString& number) {
  int changed = 0;
  const bool ok = RetryWrite(failure::RM171, [&] {
    Database db = OpenMainDb();
    changed = db.Execute("UPDATE Header SET ApprovalStatus = ? WHERE ItemNumber = ?", {kNotApproved, number});
  });
  if (!ok) return RowChange::Failed;
  // No approval check is passed above, so Refused cannot come back and anything but Done means
  // Missing.
  return changed > 0 ? RowChange::Done : RowChange::Missing;
}

bool DeleteItemAttachments(const QString& number) {
  return RetryWrite(failure::RM169, [&] {
    Database db = OpenMainDb();
    db.Execute("DELETE FROM Attach WHERE ItemNumber = ?", {number});
  });
}

bool DeleteItemAssociations(const QString& number) {
  return RetryWrite(failure::RM170, [&] {
    Database db = OpenMainDb();
    db.Execute("DELETE FROM Assoc WHERE ItemNumber = ?", {number});
  });
}

bool DeleteUnsavedItemLinks(const QString& number) {
  return RetryWrite(failure::RM169, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    // Tested inside the unit: an item saved under the number keeps its links.
    if (db.Query("SELECT ID FROM Header WHERE ItemNumber = ? LIMIT 1", {number}).Next()) return;
    db.Execute("DELETE FROM Attach WHERE ItemNumber = ?", {number});
    db.Execute("DELETE FROM Assoc WHERE ItemNumber = ?", {number});
    unit.Commit();
  });
}

bool CopyItemLinks(const QString& sourceNumber, const QString& newNumber) {
  // Under a proposal another user has just saved an item with, the copies
  // would become that item's links.
  return WriteForItem(failure::RM118, newNumber, ItemTarget::Unsaved, [&](Database& db) {
    CopyItemAttachments(db, sourceNumber, newNumber);
    // Ordering by rowid inserts the copied projects in the order of the source's rows.
    db.Execute(
        "INSERT INTO Assoc (ItemNumber, Project) SELECT ?, trim(Project) FROM Assoc WHERE ItemNumber = ? ORDER BY "
        "rowid",
        {newNumber, sourceNumber});
  });
}

}  // namespace veltrane
