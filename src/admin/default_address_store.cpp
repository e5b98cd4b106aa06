/*
 * Loads and replaces the default bill-to or ship-to address, where AddressDefault picks the table
 * and decides whether the bill-to columns take part. Loading hands the sink the contacts'
 * companies, the accounts, the states and countries and last the stored row; a source whose folder
 * in the process state is blank is skipped. Saving brings the fields into stored form, builds
 * columns, values and marks of equal length, and replaces the row in one transaction.
 */
#include "admin/default_address_store.h"

#include <QDir>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/host_accounts.h"
#include "siblings/contacts.h"

namespace veltrane {
namespace {

bool BillTo(AddressDefault which) { return which == AddressDefault::BillTo; }

// A table name cannot be bound as a parameter, so it is joined into the SQL text; only these two
// fixed names can come out.
QString Table(AddressDefault which) { return BillTo(which) ? QStringLiteral("DefBT") : QStringLiteral("DefST"); }

QString Shown(const QString& value) { return value.trimmed().toUpper(); }

int Flag(const QString& value) { return static_cast<int>(Val(value.trimmed())); }

// Typed text as the tables keep it.
QString Stored(const QString& text, int width) { return text.toUpper().trimmed().replace('\'', '`').left(width); }

}  // namespace

bool LoadDefaultAddressLists(AddressDefault which, const DefaultAddressSink& sink) {
  const ProcessState& s = State();
  return RetryRead(failure::RM200, [&] {
    // Only `start` may be left unset: the other callbacks are called unchecked, and an empty
    // std::function throws when called.
    if (sink.start) sink.start();
    if (!s.ContactsDataPath.trimmed().isEmpty()) {
      Database contacts = Database::Open(QDir(s.ContactsDataPath.trimmed()).filePath(kContactsDb));
      sink.companies(ReadActiveCompanyNames(contacts));
    }
    if (!s.HostUserDataPath.trimmed().isEmpty()) {
      // The ship-to window lists no accounts, but reads them all the same:
      // both windows stand or fall with the host's user database.
      Database users = Database::Open(QDir(s.HostUserDataPath.trimmed()).filePath(kHostUserDb));
      QStringList names;
      Recordset rs = QueryAccountNames(users);
      while (rs.Next()) names << Shown(rs.Field(0));
      if (s.UserName == QLatin1String("SYSTEM")) names << QStringLiteral("SYSTEM");
      if (BillTo(which)) sink.employees(names);
    }
    if (!s.ContactsProgramPath.trimmed().isEmpty()) {
      Database program = Database::Open(QDir(s.ContactsProgramPath.trimmed()).filePath(kContactsDb));
      sink.states(ReadStateNames(program));
      sink.countries(ReadCountryNames(program));
    }
    Database db = OpenMainDb();
    // Should the table hold several rows, the one with the lowest rowid is used.
    Recordset rs = db.Query("SELECT * FROM " + Table(which) + " ORDER BY rowid LIMIT 1");
    // An empty table is no failure: the try ends normally and `stored` is not called.
    if (!rs.Next()) return;
    DefaultAddressRow row;
    row.name = Shown(rs.Field("Name"));
    row.addr1 = Shown(rs.Field("Addr1"));
    row.addr2 = Shown(rs.Field("Addr2"));
    row.city = Shown(rs.Field("City"));
    row.state = Shown(rs.Field("State"));
    row.zip = Shown(rs.Field("ZIP"));
    row.country = Shown(rs.Field("Country"));
    row.telephone = Shown(rs.Field("Telephone"));
    row.fax = Shown(rs.Field("Fax"));
    row.attn = Shown(rs.Field("Attn"));
    row.enDis = Flag(rs.Field("EnDis"));
    // These columns are asked of DefBT only; for ship-to the row keeps empty texts and 0.
    if (BillTo(which)) {
      row.deliverTo = Shown(rs.Field("DeliverTo"));
      row.deliverToTelephone = Shown(rs.Field("DTele"));
      row.sameAsShip = Flag(rs.Field("SameAsShip"));
    }
    sink.stored(row);
  });
}

bool SaveDefaultAddress(AddressDefault which, const DefaultAddressRow& r) {
  const bool bill = BillTo(which);
  // Stored trims its text, so it could not produce the single blank; that case is handled before
  // it.
  const QString name = r.name.trimmed().isEmpty() ? QStringLiteral(" ") : Stored(r.name, 75);
  QVariantList values{name,
                      Stored(r.addr1, 120),
                      Stored(r.addr2, 120),
                      Stored(r.city, 50),
                      Stored(r.state, 50),
                      Stored(r.zip, 20),
                      Stored(r.country, 50),
                      Stored(r.telephone, 30),
                      Stored(r.fax, 30),
                      Stored(r.attn, 50)};
  QString columns = QStringLiteral("Name, Addr1, Addr2, City, State, ZIP, Country, Telephone, Fax, Attn");
  // Columns and values must grow together and in the same order: bill-to ends with 14 of each,
  // ship-to with 11.
  if (bill) {
    columns += QStringLiteral(", DeliverTo, DTele, SameAsShip");
    values << Stored(r.deliverTo, 50) << Stored(r.deliverToTelephone, 20) << QString(r.sameAsShip ? "1" : "0");
  }
  columns += QStringLiteral(", EnDis");
  values << QString(r.enDis ? "1" : "0");
  QStringList marks;
  for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
  const bool saved = RetryWrite(bill ? failure::RM195 : failure::RM197, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    // Without a WHERE this clears surplus rows too, so one row is left after the commit.
    db.Execute("DELETE FROM " + Table(which));
    db.Execute("INSERT INTO " + Table(which) + " (" + columns + ") VALUES (" + marks.join(", ") + ")", values);
    unit.Commit();
  });
  if (!saved) return false;
  LogActivity(bill ? QStringLiteral("Updated Default BillTo Information")
                   : QStringLiteral("Updated Default ShipTo Information"));
  return true;
}

}  // namespace veltrane
