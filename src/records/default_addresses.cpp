#include "records/default_addresses.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"

namespace veltrane {
namespace {

DefaultParty PartyOf(const Recordset& rs) {
  DefaultParty p;
  p.name = rs.Field("Name").trimmed();
  p.address = {rs.Field("Addr1").trimmed(),     rs.Field("Addr2").trimmed(), rs.Field("City").trimmed(),
               rs.Field("State").trimmed(),     rs.Field("ZIP").trimmed(),   rs.Field("Country").trimmed(),
               rs.Field("Telephone").trimmed(), rs.Field("Fax").trimmed(),   rs.Field("Attn").trimmed()};
  return p;
}

bool Enabled(const Recordset& rs) { return rs.Field("EnDis").trimmed() == QLatin1String("0"); }

}  // namespace

DefaultAddresses ReadDefaultAddresses() {
  DefaultAddresses d;
  const bool read = RetryRead("RM201", "Retrieval Error", [&] {
    d = DefaultAddresses{};
    Database db = OpenMainDb();
    Recordset bill = db.Query("SELECT * FROM DefBT ORDER BY rowid LIMIT 1");
    if (bill.Next() && Enabled(bill)) {
      DefaultParty p = PartyOf(bill);
      if (!p.name.isEmpty()) {
        d.billTo = p;
        d.deliverTo = bill.Field("DeliverTo").trimmed();
        d.deliverToTelephone = bill.Field("DTele").trimmed();
      }
      d.sameAsBillTo = bill.Field("SameAsShip").trimmed() == QLatin1String("1");
    }
    Recordset ship = db.Query("SELECT * FROM DefST ORDER BY rowid LIMIT 1");
    if (ship.Next() && Enabled(ship)) {
      DefaultParty p = PartyOf(ship);
      if (!p.name.isEmpty()) d.shipTo = p;
    }
  });
  if (!read) return DefaultAddresses{};
  return d;
}

}  // namespace veltrane
