#pragma once
// Writes aimed at one item. Another workstation may delete, archive or
// renumber an item while a window of this one still shows it; a write made
// by number alone would then store rows under a number no item holds, and
// tell the user it was saved. So each such write checks the number inside
// its own unit, before it writes: the answer holds for what it writes,
// since units on one database run one at a time.

#include <QString>
#include <functional>

#include "common/failure_codes.h"
#include "records/item_removal.h"

namespace veltrane {

class Database;

// What the number of a write stands for.
enum class ItemTarget {
  Stored,   // an item saved under the number: its Header row must still hold it
  Unsaved,  // a new or copied item in the editor: no saved item may hold the number
};

// Runs `change` in one unit under the retry convention (the code's) once a
// Header row is found with the number (exactly as given); Missing, with
// nothing written, when none is. Failed after the retries (reported).
RowChange ChangeStoredItem(const failure::Code& code, const QString& number,
                           const std::function<void(Database&)>& change);

// Runs `change` in one unit under the retry convention (the code's) once
// the number is found to be what `target` expects. When it is not, nothing
// is written and the write is reported as failed under the code, as any
// failed write is ("Could not update database." and the cause in
// parentheses): never as done. false then, and after the retries.
bool WriteForItem(const failure::Code& code, const QString& number, ItemTarget target,
                  const std::function<void(Database&)>& change);

}  // namespace veltrane
