#pragma once
// The writes of an item's workflow state (Header.Status / ApprovalStatus and
// their by- and on-stamps). Each change is one unit of work: it happens
// whole or not at all, so a failure never leaves a half-changed state (a
// SUBMITTED item without its submitter, a CLOSED one still APPROVED).
// Each runs under the retry convention and reports its own failure; the
// callers do the confirmations, log lines and refreshes, and skip them
// when the change did not happen.

#include <QString>

#include "records/item_removal.h"

namespace veltrane {

inline const QString kSubmitted = QStringLiteral("SUBMITTED");
inline const QString kApproved = QStringLiteral("APPROVED");
inline const QString kComplete = QStringLiteral("COMPLETE");
inline const QString kIncomplete = QStringLiteral("INCOMPLETE");
inline const QString kCancelled = QStringLiteral("CANCELLED");

// SUBMITTED, stamped with the user and today (RM177).
RowChange SubmitItemRow(const QString& number);

// A purchase order approved in place: APPROVED with the approval stamps;
// OrgReqNum takes the number when it is empty (RM181).
RowChange MarkItemApprovedRow(const QString& number);

// Back to NOT APPROVED; every stamp, OrgReqNum and the receipts stay (RM246).
RowChange UnapproveItemRow(const QString& number);

// CLOSED as COMPLETE, INCOMPLETE (ForceClose with outstanding quantities) or
// CANCELLED, with the closing stamps; the item's reorder requests are
// deleted with it (RM172 / RM173 / RM174).
RowChange CloseReceivedItemRow(const QString& number);
RowChange ForceCloseItemRow(const QString& number, bool incomplete);
RowChange CancelItemRow(const QString& number);

// OPEN / APPROVED again; the closing stamps stay (RM203).
RowChange ReopenItemRow(const QString& number);

enum class ConversionOutcome {
  Converted,
  Missing,    // no item has the number (converted or deleted by another user)
  NoCounter,  // Counters has no row: nothing was written
  Failed,     // reported (RM184)
};

struct Conversion {
  ConversionOutcome outcome = ConversionOutcome::Failed;
  QString poNumber;  // the complete new number when converted
};

// Turns the item into a purchase order under the next purchase-order number.
// The number is drawn inside the same unit of work as the writes, so two
// approvers converting at once never take the same number, and a failure
// neither leaves the item half converted nor uses up a number. The item
// becomes SUBMITTED (submission stamps) when `awaitSubmission`, else
// APPROVED (approval stamps); OrgReqNum keeps the former number and the
// attachments, project link and reorder requests follow to the new number.
Conversion ConvertRequisitionToPO(const QString& number, bool awaitSubmission);

}  // namespace veltrane
