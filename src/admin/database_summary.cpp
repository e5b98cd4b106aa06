/*
 * Runs a fixed list of count queries against the main database and passes each result to the
 * caller's callback as it arrives.
 */
#include "admin/database_summary.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"

namespace veltrane {

bool ReadDatabaseSummary(const std::function<void(SummaryCount, qint64)>& counted) {
  struct Count {
    SummaryCount which;
    const char* sql;
    QVariantList params;
  };
  // The parameters fill the question marks in order: for ClosedOrders, "CLOSED" goes to Status and
  // "PURCHASE ORDER" to ItemType.
  const Count counts[] = {
      {SummaryCount::Associations, "SELECT count(*) FROM Assoc", {}},
      {SummaryCount::Attachments, "SELECT count(*) FROM Attach", {}},
      {SummaryCount::Cancelled, "SELECT count(*) FROM Header WHERE ApprovalStatus = ?", {"CANCELLED"}},
      {SummaryCount::ClosedOrders,
       "SELECT count(*) FROM Header WHERE Status = ? AND ItemType = ?",
       {"CLOSED", "PURCHASE ORDER"}},
      {SummaryCount::OpenRequisitions,
       "SELECT count(*) FROM Header WHERE Status = ? AND ItemType = ?",
       {"OPEN", "REQUISITION"}},
      {SummaryCount::OpenOrders,
       "SELECT count(*) FROM Header WHERE Status = ? AND ItemType = ?",
       {"OPEN", "PURCHASE ORDER"}},
  };
  // A new try starts again at the first count, so `counted` may get the same SummaryCount twice
  // and has to overwrite, not add.
  return RetryRead(failure::RM164, [&] {
    Database db = OpenMainDb();
    for (const Count& c : counts) counted(c.which, db.Scalar(QString::fromLatin1(c.sql), c.params).toLongLong());
  });
}

}  // namespace veltrane
