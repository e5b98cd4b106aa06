#pragma once
// Deleting items in bulk: the items a user may delete, the deletion of the
// ticked ones item by item (each item whole, in its own unit), and the
// deletion of every item or of every reorder request.

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace veltrane {

// One item the list offers: its number, its approval status when listed and
// the row text "NUMBER » TYPE - SUPPLIER - STATUS, APPROVAL".
struct DeletableItem {
  qint64 id = 0;
  QString number;
  QString approvalStatus;  // trimmed
  QString text;
};

// Who may delete which items: administrators and super users every item,
// regular accounts with K6 only items not approved yet ("NOT APPROVED" or
// "SUBMITTED"), anyone else none.
bool MayBulkDeleteAll();
bool MayDeleteWithApproval(const QString& approvalStatus);

// The item number a list row stands for: the text before the first "»".
QString NumberOfDeletableRow(const QString& rowText);

// The items the user may delete, by item number or by supplier then item
// number; with `onlyIds` only those items. Retried; false after the last
// try (RM211, reported), `items` holding nothing.
bool ReadDeletableItems(bool bySupplier, const std::optional<QSet<qint64>>& onlyIds, std::vector<DeletableItem>& items);

struct BulkDeletion {
  QStringList deleted;  // in the order given
  QStringList refused;  // approved or otherwise changed since listed
  bool failed = false;  // stopped after the retries (RM212, reported)
};

// Deletes each item (by its number) with all its rows (Header, Details,
// Attach, Assoc, InvReorder), one unit per item, checking inside the unit
// that its approval status is still the one listed and that the user may
// still delete it: an item approved, submitted or closed by someone else
// after the list was filled is refused, whoever deletes. A failed try
// resumes at the item it failed on: the items already deleted stay deleted
// and none is ever left in part. An item gone meanwhile is passed over.
// Logs "Deleted item N" for each. The attached files are not touched.
BulkDeletion DeleteItemsInBulk(const std::vector<DeletableItem>& items);

// Every item with its rows, or only every reorder request, in one unit.
// Logs the deletion. false after the retries (RM127, reported).
bool DeleteEveryItem(bool onlyReorderRequests);

}  // namespace veltrane
