#pragma once
// The project an item is tied to: at most one Assoc row per item, written by
// the association window at once, under the editor's number.

#include <QString>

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
// (RM114, reported).
AssocSave SaveAssociationRow(const QString& number, const QString& project);

}  // namespace veltrane
