#pragma once
// The project an item is tied to: at most one Assoc row per item, written by
// the association window at once, under the editor's number.

#include <QString>

#include "records/item_writes.h"

namespace veltrane {

struct StoredAssociation {
  bool found = false;  // a row stands under the number
  QString project;     // its project, trimmed and upper-cased
};

// The first Assoc row of the number (trimmed and upper-cased). false after
// the retries (RM115, reported); `out` is then left as not found.
bool ReadAssociation(const QString& number, StoredAssociation* out);

enum class AssocSave { Done, TooLong, Failed };

// Replaces the item's Assoc rows by one row for the project (trimmed,
// upper-cased), or by none when the project is blank, in one unit of work:
// a retry never doubles the row and a failed insert never loses the project
// the item had. A project longer than the 40 characters Assoc.Project holds
// is refused as TooLong, with nothing written. Failed after the retries
// (RM114, reported), and when the number is not what `target` says
// (records/item_writes.h), reported alike. `markAfter` receives the mark of
// the rows written (records/editor_item.h).
AssocSave SaveAssociationRow(const QString& number, ItemTarget target, const QString& project,
                             QString* markAfter = nullptr);

}  // namespace veltrane
