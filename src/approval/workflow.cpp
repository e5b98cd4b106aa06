/*
 * Writes the workflow changes of an item to its Header row, found by item number. The simple
 * changes each pass a short callback to ChangeStoredItem, and the three ways of closing share
 * Close. Conversion to a purchase order runs its own retried transaction, since it also draws a
 * number and renames the item in other tables.
 */
#include "approval/workflow.h"

#include <QStringList>
#include <functional>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_numbering.h"
#include "records/item_types.h"
#include "records/item_writes.h"

namespace veltrane {
namespace {

// Fields and values must agree in count and order, and the number is bound last for the WHERE
// clause. {"Status", "ApprovalStatus"} gives "SET Status = ?, ApprovalStatus = ?" and three
// parameters. Field names go into the SQL as text, so they have to be fixed names from the code.
void SetFields(Database& db, const QString& number, const QStringList& fields, const QVariantList& values) {
  QStringList sets;
  for (const QString& f : fields) sets << f + " = ?";
  QVariantList params = values;
  params << number;
  db.Send("UPDATE Header SET " + sets.join(", ") + " WHERE ItemNumber = ?", params);
}

RowChange Close(const failure::Code& code, const QString& number, const QString& approvalStatus) {
  return ChangeStoredItem(code, number, [&](Database& db) {
    SetFields(db, number, {"Status", "ApprovalStatus", "ClosedBy", "ClosedOn"},
              {kStatusClosed, approvalStatus, State().UserName, TodayStored()});
    // Runs in the same callback as the status change, so both belong to one unit of work.
    db.Execute("DELETE FROM InvReorder WHERE ItemNumber = ?", {number});
  });
}

}  // namespace

RowChange SubmitItemRow(const QString& number) {
  return ChangeStoredItem(failure::RM177, number, [&](Database& db) {
    SetFields(db, number, {"ApprovalStatus", "SubmittedBy", "SubmittedOn"},
              {kSubmitted, State().UserName, TodayStored()});
  });
}

RowChange MarkItemApprovedRow(const QString& number) {
  return ChangeStoredItem(failure::RM181, number, [&](Database& db) {
    // An item converted from requisition R-7 already holds R-7 here and keeps it; one without an
    // origin gets its own number.
    db.Execute("UPDATE Header SET OrgReqNum = ? WHERE ItemNumber = ? AND (OrgReqNum IS NULL OR OrgReqNum = '')",
               {number, number});
    SetFields(db, number, {"ApprovalStatus", "ApprovedBy", "ApprovedOn"}, {kApproved, State().UserName, TodayStored()});
  });
}

RowChange UnapproveItemRow(const QString& number) {
  return ChangeStoredItem(failure::RM246, number,
                          [&](Database& db) { SetFields(db, number, {"ApprovalStatus"}, {kNotApproved}); });
}

RowChange CloseReceivedItemRow(const QString& number) { return Close(failure::RM172, number, kComplete); }

RowChange ForceCloseItemRow(const QString& number, bool incomplete) {
  return Close(failure::RM173, number, incomplete ? kIncomplete : kComplete);
}

RowChange CancelItemRow(const QString& number) { return Close(failure::RM174, number, kCancelled); }

// Reorder requests deleted by closing are not restored.
RowChange ReopenItemRow(const QString& number) {
  return ChangeStoredItem(failure::RM203, number, [&](Database& db) {
    SetFields(db, number, {"Status", "ApprovalStatus"}, {kStatusOpen, kApproved});
  });
}

Conversion ConvertRequisitionToPO(const QString& number, bool awaitSubmission) {
  Conversion result;
  bool found = false;
  QString poNumber;
  const bool ok = RetryWrite(failure::RM184, [&] {
    // A retry runs this body again, so results of an earlier attempt are cleared first.
    found = false;
    poNumber.clear();
    Database db = OpenMainDb();
    Transaction unit(db);
    found = db.Query("SELECT ID FROM Header WHERE ItemNumber = ? LIMIT 1", {number}).Next();
    if (!found) return;
    poNumber = TakeNextNumberInUnit(db, kTypePurchaseOrder);
    // Leaving here skips Commit, so nothing is written.
    if (poNumber.isEmpty()) return;
    const QString user = State().UserName;
    const QString today = TodayStored();
    if (awaitSubmission) {
      SetFields(db, number, {"ApprovalStatus", "SubmittedBy", "SubmittedOn"}, {kSubmitted, user, today});
    } else {
      SetFields(db, number, {"ApprovalStatus", "ApprovedBy", "ApprovedOn"}, {kApproved, user, today});
    }
    // This comes after the stamps because SetFields finds the row by its old number, which matches
    // nothing once ItemNumber has changed.
    SetFields(db, number, {"OrgReqNum", "ItemType", "ItemNumber"}, {number, kPurchaseOrder, poNumber});
    // These tables refer to the item by number and would lose it if they were not renamed in the
    // same transaction.
    for (const char* table : {"Attach", "Assoc", "InvReorder"}) {
      db.Send(QStringLiteral("UPDATE %1 SET ItemNumber = ? WHERE ItemNumber = ?").arg(QLatin1String(table)),
              {poNumber, number});
    }
    unit.Commit();
  });
  // The outcome is still at its default, Failed.
  if (!ok) return result;
  if (!found) {
    result.outcome = ConversionOutcome::Missing;
  } else if (poNumber.isEmpty()) {
    result.outcome = ConversionOutcome::NoCounter;
  } else {
    result.outcome = ConversionOutcome::Converted;
    result.poNumber = poNumber;
  }
  return result;
}

}  // namespace veltrane
