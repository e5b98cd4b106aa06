#include "receiving/order_mark.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/host_accounts.h"
#include "records/item_writes.h"

namespace veltrane {
namespace {

// An item archived, deleted or renumbered since the window opened gets no
// mark: the write says so rather than changing nothing and passing for done.
bool WriteMark(const QString& itemNumber, const QString& account, const QString& date) {
  return WriteForItem(failure::RM418, itemNumber, ItemTarget::Stored, [&](Database& db) {
    db.Send(QStringLiteral("UPDATE Header SET OrderedBy = ?, OrderedOn = ? WHERE ItemNumber = ?"),
            {account, date, itemNumber});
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
