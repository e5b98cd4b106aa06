/*
 * Stores an item's urgency with one retried UPDATE, whose affected-row count tells a number that
 * no row has (0) from a completed change.
 */
#include "records/item_priority.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"

namespace veltrane {

RowChange SetItemPriority(const QString& number, const QString& pty) {
  int changed = 0;
  const bool ok = RetryWrite(failure::RM244, [&] {
    Database db = OpenMainDb();
    changed = db.Execute("UPDATE Header SET PTY = ? WHERE ItemNumber = ?", {pty, number});
  });
  if (!ok) return RowChange::Failed;
  return changed > 0 ? RowChange::Done : RowChange::Missing;
}

}  // namespace veltrane
