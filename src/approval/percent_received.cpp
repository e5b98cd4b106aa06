#include "approval/percent_received.h"

#include "common/main_db.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {

QString PercentReceivedText(double ordered, double received) {
  if (ordered == 0) return QStringLiteral("0%");
  return FormatNumber(received / ordered, QStringLiteral("0%"));
}

QString GetPercentReceived(const QString& itemNumber) {
  double ordered = 0;
  double received = 0;
  const bool ok = TryOnce([&] {
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT SUM(Val(d.Qty)) AS TotQty, SUM(Val(d.RQty)) AS TotRQty "
        "FROM Details d INNER JOIN Header h ON d.ReqHeaderID = h.ID WHERE h.ItemNumber = ?",
        {itemNumber});
    if (rs.Next()) {
      ordered = rs.Number("TotQty");
      received = rs.Number("TotRQty");
    }
  });
  if (!ok) return QStringLiteral("0%");
  return PercentReceivedText(ordered, received);
}

}  // namespace veltrane
