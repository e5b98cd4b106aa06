#pragma once
// Splitting chosen lines of an item into a new item, and merging one item
// into another of the same type. Each runs as one unit of work under the
// retry convention: a failure part-way leaves both items, the counters and
// every linked row exactly as they were, so a retry starts from a clean
// state and never makes a second new item. The window that calls them
// shows the questions, the refusals and the confirmations.

#include <QString>
#include <QStringList>

namespace veltrane {

struct SplitRequest {
  // The shown item's number as the main window holds it.
  QString shownNumber;
  // Numbered from the requisition counter; any other type takes the
  // purchase-order counter, whatever its own type.
  bool requisition = false;
  // Manufacturer's part numbers of the ticked lines: every line of the
  // source with one of them moves.
  QStringList parts;
  bool copyAttachments = true;
};

enum class SplitOutcome {
  Done,
  NoNumber,  // no number could be drawn (the numbering reported why)
  Failed,    // failed after the retries (RM139, reported)
};

struct SplitResult {
  SplitOutcome outcome = SplitOutcome::Failed;
  QString newNumber;
};

// Draws the new number, inserts the new Header row (a copy of the source's,
// with its own number, the user and today as creator, and empty submission,
// approval and closing stamps), moves the lines with the reorder requests of
// their parts, renumbers both items' lines from 1, copies the project link
// and, when asked, the attachments. A source that is gone counts as a
// failure.
SplitResult SplitItemRows(const SplitRequest& request);

enum class MergeOutcome {
  Done,
  SourceMissing,  // RM141
  TargetMissing,  // RM142
  SupplierMismatch,
  DuplicateItems,
  AssociationConflict,
  DuplicateAttachments,
  Failed,  // failed after the retries (RM140, reported)
};

// Folds item `source` into item `target` (numbers trimmed): the tests of
// supplier, duplicate lines, project and attachment titles first, then the
// reorder requests, lines and attachments move to the target, the source's
// Header row and project link go, and the target's lines are numbered from 1
// (its own lines first, then the source's, each in their former order). The
// target's header is not changed.
MergeOutcome MergeItemRows(const QString& source, const QString& target);

// The numbers (trimmed, upper-cased, sorted) of the items of the same type
// class that may receive a merge: every requisition (or, for any other type,
// every purchase order) that is NOT APPROVED or SUBMITTED, except the source.
// Empty when the shown status is neither of those. `ok` is false after the
// retries (RM143, reported).
QStringList MergeTargets(const QString& shownStatus, bool requisition, const QString& sourceNumber, bool* ok = nullptr);

}  // namespace veltrane
