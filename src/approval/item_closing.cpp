/*
 * Ends an order by updating its Header row and deleting its reorder requests. The three public
 * closings differ only in failure code and approval status and share CloseAs, which wraps
 * WriteItemClosing in a transaction of its own. A caller that already has a transaction open uses
 * WriteItemClosing directly and commits itself.
 */
#include "approval/item_closing.h"

#include "common/clock.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {
namespace {

bool CloseAs(const QString& code, const QString& itemNumber, const QString& approvalStatus) {
  return RetryWrite(code, QStringLiteral("Update Failed"), [&] {
    // Opened within the retried block so that each try gets its own connection and transaction and
    // repeats both statements together.
    Database db = OpenMainDb();
    Transaction unit(db);
    WriteItemClosing(db, itemNumber, approvalStatus);
    unit.Commit();
  });
}

}  // namespace

void WriteItemClosing(Database& db, const QString& itemNumber, const QString& approvalStatus) {
  // The closing date is always stored month first, whatever the regional order.
  db.Execute(QStringLiteral("UPDATE Header SET Status = 'CLOSED', ApprovalStatus = ?, ClosedBy = ?, ClosedOn = ? "
                            "WHERE ItemNumber = ?"),
             {approvalStatus, State().UserName, ToStoredDate(Today()), itemNumber});
  db.Execute(QStringLiteral("DELETE FROM InvReorder WHERE ItemNumber = ?"), {itemNumber});
}

bool CloseReceivedItem(const QString& itemNumber) {
  return CloseAs(QStringLiteral("RM172"), itemNumber, QStringLiteral("COMPLETE"));
}

bool ForceCloseItem(const QString& itemNumber, uint8_t incomplete) {
  return CloseAs(QStringLiteral("RM173"), itemNumber,
                 incomplete == 1 ? QStringLiteral("INCOMPLETE") : QStringLiteral("COMPLETE"));
}

bool CancelItem(const QString& itemNumber) {
  return CloseAs(QStringLiteral("RM174"), itemNumber, QStringLiteral("CANCELLED"));
}

}  // namespace veltrane
