/*
 * Reads company names, addresses, states and countries from the contacts add-in's databases.
 * Companies come from the data folder, while states and countries come from the program folder,
 * and a blank path for either makes its lists empty without opening anything. Each public reader
 * opens its own database inside a retry or single try, and the Read... functions hold the queries
 * so that callers with an open database can share them.
 */
#include "siblings/contacts.h"

#include <QDir>
#include <algorithm>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {
namespace {

QString ContactsDb() { return QDir(State().ContactsDataPath.trimmed()).filePath(kContactsDb); }
bool Absent() { return State().ContactsDataPath.trimmed().isEmpty(); }

// Takes whatever column the query selects first and keeps the query's order; blank and repeated
// values stay in.
QStringList FirstColumn(Database& db, const QString& sql) {
  QStringList values;
  Recordset rs = db.Query(sql);
  while (rs.Next()) values << rs.Field(0).trimmed().toUpper();
  return values;
}

QStringList ReadProgramList(const failure::Code& code, QStringList (*read)(Database&)) {
  QStringList values;
  const QString folder = State().ContactsProgramPath.trimmed();
  if (folder.isEmpty()) return values;
  RetryRead(code, [&] {
    // The assignment below happens only once `read` has returned, so a try that throws midway
    // leaves the list empty rather than half filled.
    values.clear();
    Database db = Database::Open(QDir(folder).filePath(kContactsDb));
    values = read(db);
  });
  return values;
}

}  // namespace

QStringList ReadStateNames(Database& db) { return FirstColumn(db, "SELECT State FROM tStateTbl ORDER BY State ASC"); }

QStringList ReadCountryNames(Database& db) {
  return FirstColumn(db, "SELECT Country FROM tCountryTbl ORDER BY Country ASC");
}

QStringList ReadActiveCompanyNames(Database& db) {
  // A company without a category is left out too: the comparison with a
  // null is not true.
  return FirstColumn(db, "SELECT Company_Name FROM Listing WHERE Category <> 'INACTIVE' ORDER BY ListingID");
}

QStringList ContactStates() { return ReadProgramList(failure::RM105, ReadStateNames); }

QStringList ContactCountries() { return ReadProgramList(failure::RM106, ReadCountryNames); }

QStringList ContactCompanies() {
  QStringList names;
  if (Absent()) return names;
  RetryRead(failure::RM104, [&] {
    names.clear();
    Database db = Database::Open(ContactsDb());
    names = ReadActiveCompanyNames(db);
  });
  // The shared query returns names in ListingID order, so the alphabetical order is made here.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

// The name is bound as given, without trimming, unlike in ContactExists.
std::optional<std::array<QString, 9>> ContactAddress(const QString& name, const failure::Code& failureCode) {
  if (Absent()) return std::nullopt;
  std::optional<std::array<QString, 9>> address;
  RetryRead(failureCode, [&] {
    address.reset();
    Database db = Database::Open(ContactsDb());
    Recordset rs = db.Query("SELECT * FROM Listing WHERE Company_Name = ? ORDER BY ListingID LIMIT 1", {name});
    // Leaves just this try, as a completed read: a missing company gives nullopt without being
    // retried or reported as a failure.
    if (!rs.Next()) return;
    address = std::array<QString, 9>{
        rs.Field("Address1").trimmed(),  rs.Field("Address2").trimmed(), rs.Field("City").trimmed(),
        rs.Field("State").trimmed(),     rs.Field("ZipCode").trimmed(),  rs.Field("Country").trimmed(),
        rs.Field("Telephone").trimmed(), rs.Field("Fax").trimmed(),      QString()};
  });
  return address;
}

ContactLookup ContactExists(const QString& name) {
  // Without the add-in there is nothing to check against, so any name passes.
  if (Absent()) return ContactLookup::Found;
  bool found = false;
  const bool read = TryOnce([&] {
    Database db = Database::Open(ContactsDb());
    found = db.Query("SELECT Company_Name FROM Listing WHERE Company_Name = ? LIMIT 1", {name.trimmed()}).Next();
  });
  // `found` is false both after a failed read and for an unknown name, so the failure has to be
  // tested first.
  if (!read) return ContactLookup::Failed;
  return found ? ContactLookup::Found : ContactLookup::Missing;
}

}  // namespace veltrane
