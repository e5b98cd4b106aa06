/*
 * Answers whether an item has receipts by summing the received quantities of its lines in one
 * query.
 */
#include "approval/received_quantity.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"

namespace veltrane {

ReceivedCheck HasReceivedQuantity(const QString& itemNumber) {
  bool received = false;
  const bool ok = RetryRead(failure::RM245, [&] {
    received = false;
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT SUM(Val(d.RQty)) AS TotRQty, count(d.RQty) AS Valued "
        "FROM Details d INNER JOIN Header h ON d.ReqHeaderID = h.ID WHERE h.ItemNumber = ?",
        {itemNumber});
    // Valued counts the lines whose RQty is not Null. Lines of 5 and -5 total 0 and count as
    // nothing received, while a single -2 counts as received.
    if (rs.Next() && rs.Number("Valued") > 0) received = rs.Number("TotRQty") != 0;
  });
  if (!ok) return ReceivedCheck::Unknown;
  return received ? ReceivedCheck::Received : ReceivedCheck::NothingReceived;
}

}  // namespace veltrane
