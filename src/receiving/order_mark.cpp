#include "receiving/order_mark.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/host_accounts.h"

namespace veltrane {
namespace {

bool WriteMark(const QString& itemNumber, const QString& account, const QString& date) {
  return RetryWrite(failure::RM418, [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    db.Execute(QStringLiteral("UPDATE Header SET OrderedBy = ? WHERE ItemNumber = ?"), {account, itemNumber});
    db.Execute(QStringLiteral("UPDATE Header SET OrderedOn = ? WHERE ItemNumber = ?"), {date, itemNumber});
    unit.Commit();
  });
}

}  // namespace

QStringList LoadOrderingAccountNames() {
  QStringList names;
  const ProcessState& s = State();
  if (s.HostUserDataPath.trimmed().isEmpty()) return names;
  TryOnce([&] {
    Database db = Database::Open(QDir(s.HostUserDataPath.trimmed()).filePath(kHostUserDb));
    Recordset rs = QueryEligibleAccountNames(db);
    while (rs.Next()) names << rs.Field(0).trimmed();
  });
  return names;
}

bool SaveOrderMark(const QString& itemNumber, const QString& account, const QString& storedDate) {
  return WriteMark(itemNumber.trimmed(), account.trimmed().toUpper(), storedDate.trimmed().toUpper());
}

bool RemoveOrderMark(const QString& itemNumber) { return WriteMark(itemNumber.trimmed(), QString(), QString()); }

}  // namespace veltrane
