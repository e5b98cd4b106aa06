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

QStringList ReadProgramList(const char* code, const QString& sql) {
  QStringList values;
  const QString folder = State().ContactsProgramPath.trimmed();
  if (folder.isEmpty()) return values;
  RetryRead(QString::fromLatin1(code), "Retrieval Error", [&] {
    values.clear();
    Database db = Database::Open(QDir(folder).filePath(kContactsDb));
    Recordset rs = db.Query(sql);
    while (rs.Next()) values << rs.Field(0).trimmed().toUpper();
  });
  return values;
}

}  // namespace

QStringList ContactStates() { return ReadProgramList("RM105", "SELECT State FROM tStateTbl ORDER BY State ASC"); }

QStringList ContactCountries() {
  return ReadProgramList("RM106", "SELECT Country FROM tCountryTbl ORDER BY Country ASC");
}

QStringList ContactCompanies() {
  QStringList names;
  if (Absent()) return names;
  RetryRead("RM104", "Retrieval Error", [&] {
    names.clear();
    Database db = Database::Open(ContactsDb());
    // A company without a category is left out too: the comparison with a
    // null is not true.
    Recordset rs = db.Query("SELECT Company_Name FROM Listing WHERE Category <> 'INACTIVE'");
    while (rs.Next()) names << rs.Field(0).trimmed().toUpper();
  });
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return names;
}

std::optional<std::array<QString, 9>> ContactAddress(const QString& name) {
  if (Absent()) return std::nullopt;
  std::optional<std::array<QString, 9>> address;
  RetryRead("RM119", "Retrieval Error", [&] {
    address.reset();
    Database db = Database::Open(ContactsDb());
    Recordset rs = db.Query("SELECT * FROM Listing WHERE Company_Name = ? ORDER BY ListingID LIMIT 1", {name});
    if (!rs.Next()) return;
    address = std::array<QString, 9>{
        rs.Field("Address1").trimmed(),  rs.Field("Address2").trimmed(), rs.Field("City").trimmed(),
        rs.Field("State").trimmed(),     rs.Field("ZipCode").trimmed(),  rs.Field("Country").trimmed(),
        rs.Field("Telephone").trimmed(), rs.Field("Fax").trimmed(),      QString()};
  });
  return address;
}

ContactLookup ContactExists(const QString& name) {
  if (Absent()) return ContactLookup::Found;
  bool found = false;
  const bool read = TryOnce([&] {
    Database db = Database::Open(ContactsDb());
    found = db.Query("SELECT Company_Name FROM Listing WHERE Company_Name = ? LIMIT 1", {name.trimmed()}).Next();
  });
  if (!read) return ContactLookup::Failed;
  return found ? ContactLookup::Found : ContactLookup::Missing;
}

}  // namespace veltrane
