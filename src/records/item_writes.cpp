/*
 * Guards a write to one item by looking up its number in Header and applying the caller's change
 * in the same transaction. Both public functions go through RunChecked and differ in how they
 * treat a number in the wrong state: ChangeStoredItem hands it back as Missing, while WriteForItem
 * records a cause and reports a failure. The change callback may run more than once, because the
 * retry repeats the whole block, so it must not build on results from an earlier try.
 */
#include "records/item_writes.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {
namespace {

bool NumberHeld(Database& db, const QString& number) {
  return db.Query("SELECT ID FROM Header WHERE ItemNumber = ? LIMIT 1", {number}).Next();
}

// Runs `change` in one unit when the number is held (or free, for an
// unsaved item); `expected` tells afterwards whether it was.
bool RunChecked(const failure::Code& code, const QString& number, ItemTarget target,
                const std::function<void(Database&)>& change, bool& expected) {
  return RetryWrite(code, [&] {
    expected = false;
    Database db = OpenMainDb();
    Transaction unit(db);
    // Equal truth values mean the number is as wanted: a held number gives true == true for
    // Stored, but true == false for Unsaved, which stops the write.
    expected = NumberHeld(db, number) == (target == ItemTarget::Stored);
    if (!expected) return;
    change(db);
    unit.Commit();
  });
}

}  // namespace

RowChange ChangeStoredItem(const failure::Code& code, const QString& number,
                           const std::function<void(Database&)>& change) {
  bool found = false;
  if (!RunChecked(code, number, ItemTarget::Stored, change, found)) return RowChange::Failed;
  return found ? RowChange::Done : RowChange::Missing;
}

bool WriteForItem(const failure::Code& code, const QString& number, ItemTarget target,
                  const std::function<void(Database&)>& change) {
  bool expected = false;
  // A failed run was already reported by the retry; the wrong-state case below needs its own
  // report.
  if (!RunChecked(code, number, target, change, expected)) return false;
  if (expected) return true;
  State().LastDbError = target == ItemTarget::Stored
                            ? QStringLiteral(
                                  "Veltrane.Records: 0: No item is stored under the number %1 any more: "
                                  "another user has deleted, archived or renumbered it.")
                                  .arg(number)
                            : QStringLiteral(
                                  "Veltrane.Records: 0: Another user has saved an item under the number "
                                  "%1 meanwhile.")
                                  .arg(number);
  ReportFailure(code, kUpdateFailed);
  return false;
}

}  // namespace veltrane
