#include "records/host_accounts.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {
namespace {

QString UserDb() { return QDir(State().HostUserDataPath.trimmed()).filePath(kHostUserDb); }
// Without the host's user folder there are no accounts to read (a program
// started outside the host).
bool NoHostUsers() { return State().HostUserDataPath.trimmed().isEmpty(); }

}  // namespace

Recordset QueryAccountNames(Database& db) {
  if (State().SiteDataPath.trimmed().isEmpty()) return db.Query("SELECT EmpName FROM EMPS");
  return db.Query(
      "SELECT EmpName FROM EMPS, usites WHERE EMPS.empno = usites.empno AND usites.siteid = ? AND usites.role <> -1",
      {State().HostSiteId});
}

Recordset QueryEligibleAccountNames(Database& db) {
  if (State().SiteDataPath.trimmed().isEmpty())
    return db.Query("SELECT EmpName FROM EMPS WHERE Role <> '0' ORDER BY empno");
  return db.Query(
      "SELECT EmpName FROM EMPS, usites WHERE EMPS.empno = usites.empno AND usites.siteid = ? AND usites.role <> -1 "
      "AND usites.role <> 0 ORDER BY EMPS.empno",
      {State().HostSiteId});
}

bool ReadEligibleAccounts(const failure::Code& failureCode, QStringList& accounts) {
  return RetryRead(failureCode, [&] {
    accounts.clear();
    Database db = Database::Open(UserDb());
    Recordset rs = QueryEligibleAccountNames(db);
    while (rs.Next()) accounts << rs.Field(0).trimmed();
  });
}

QStringList DeliverToNames() {
  QStringList names;
  if (NoHostUsers()) return names;
  const bool read = RetryRead(failure::RM117, [&] {
    names.clear();
    Database db = Database::Open(UserDb());
    Recordset rs = QueryAccountNames(db);
    while (rs.Next()) names << rs.Field(0).trimmed().toUpper();
  });
  if (read && State().UserName == QLatin1String("SYSTEM")) names << QStringLiteral("SYSTEM");
  return names;
}

QString AccountWorkPhone(const QString& name) {
  QString phone;
  if (NoHostUsers()) return phone;
  RetryRead(failure::RM116, [&] {
    phone.clear();
    Database db = Database::Open(UserDb());
    Recordset rs = db.Query("SELECT WorkPhone FROM EMPS WHERE EmpName = ?", {name});
    if (rs.Next()) phone = rs.Field(0).trimmed().toUpper();
  });
  return phone;
}

}  // namespace veltrane
