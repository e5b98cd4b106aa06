#pragma once
// Removing an item's rows, rejecting an item, and the attachment and project
// rows an editor stores under the number of an item not yet saved.
// Each runs under the retry convention and reports its own failure; the
// windows that call them do the messages, the listing refresh and the log.

#include <QString>
#include <functional>

#include "common/database.h"

namespace veltrane {

enum class RowChange { Done, Missing, Failed };
enum class RowsRemoved { Done, Missing, Refused };

// The rows DeleteItemRows removes, inside the caller's unit on `db`. When
// given, `mayDelete` sees the item's approval status as it is now and may
// refuse (Refused, nothing removed). Missing when no Header row has the
// number.
RowsRemoved DeleteItemRowsIn(Database& db, const QString& number,
                             const std::function<bool(const QString& approvalStatus)>& mayDelete = {});

// Deletes the item's Header row and, by its ID, its Details rows, and by its
// number its Attach, Assoc and InvReorder rows, all in one unit of work: a
// failure leaves every row in place. Missing when no Header row has the
// number (exactly as given). Failed after the retries (RM159, reported).
RowChange DeleteItemRows(const QString& number);

// Sets the item's ApprovalStatus to "NOT APPROVED"; nothing else changes.
// Missing when no row has the number; Failed after the retries (RM171).
RowChange RejectItemRow(const QString& number);

// Every Attach row (RM169) / Assoc row (RM170) stored under the number.
// false after the retries (reported).
bool DeleteItemAttachments(const QString& number);
bool DeleteItemAssociations(const QString& number);

// The Attach and Assoc rows of an abandoned new or copied item, in one unit
// of work: nothing is removed when an item has meanwhile been saved under
// the number (another user's editor proposed the same one). false after the
// retries (RM169, reported).
bool DeleteUnsavedItemLinks(const QString& number);

// Copies the source item's Attach rows (title, path, picture) and Assoc rows
// (project) under the new number, in one unit of work, unless an item has
// meanwhile been saved under that number. false then and after the retries
// (RM118, reported).
bool CopyItemLinks(const QString& sourceNumber, const QString& newNumber);

}  // namespace veltrane
