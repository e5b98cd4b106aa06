#include "records/default_addresses.h"

#include "common/database.h"
#include "common/formats.h"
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

// Flags are read by their leading number, an empty one as 0.
bool Enabled(const Recordset& rs) { return Val(rs.Field("EnDis")) == 0; }

}  // namespace

DefaultAddresses ReadDefaultAddresses() {
  DefaultAddresses d;
  const bool read = RetryRead(failure::RM201, [&] {
    d = DefaultAddresses{};
    Database db = OpenMainDb();
    Recordset bill = db.Query("SELECT * FROM DefBT ORDER BY rowid LIMIT 1");
    if (bill.Next()) {
      DefaultParty p = PartyOf(bill);
      if (Enabled(bill) && !p.name.isEmpty()) {
        d.billTo = p;
        d.deliverTo = bill.Field("DeliverTo").trimmed();
        d.deliverToTelephone = bill.Field("DTele").trimmed();
      }
      // Whatever the row's switch and name say: with the bill-to switched
      // off, ship-to then follows the editor's own bill-to block.
      d.sameAsBillTo = Val(bill.Field("SameAsShip")) == 1;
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
