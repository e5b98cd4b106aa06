#include "records/item_numbering.h"

#include "common/main_db.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

const QString kCounterPattern = QStringLiteral("0000000");

QString CounterText(double value) { return FormatNumber(value, kCounterPattern); }

bool NumberTaken(Database& db, const QString& number) {
  return db.Query("SELECT ItemNumber FROM Header WHERE ItemNumber = ? LIMIT 1", {number.trimmed().toUpper()}).Next();
}

bool IncrementCounter(int typeCode, const QString& code, const QString& number, QString* assigned) {
  const QString counterField = CounterFieldOf(typeCode);
  const QString prefixField = PrefixFieldOf(typeCode);
  bool counterRow = false;
  bool bumped = false;
  QString result;
  const bool ok = RetryRead(code, "Retrieval Error", [&] {
    // Each try starts from the number the caller gave: a failed try leaves
    // neither the counter nor the number moved.
    State().NumberWasBumped = 0;
    counterRow = false;
    bumped = false;
    result = number.trimmed();

    Database db = OpenMainDb();
    Transaction unit(db);
    const QVariant stored = db.Scalar("SELECT COALESCE(" + counterField + ", '') FROM Counters LIMIT 1");
    if (!stored.isValid()) return;
    counterRow = true;
    const double found = Val(stored.toString().trimmed());
    db.Execute("UPDATE Counters SET " + counterField + " = ?", {CounterText(found + 1)});

    if (!result.isEmpty()) {
      const QString prefix =
          db.Scalar("SELECT COALESCE(" + prefixField + ", '') FROM Prefixes LIMIT 1").toString().trimmed();
      // A number below the counter has been handed out since it was
      // proposed, possibly to a document not written yet: move up to the
      // counter.
      if (result.startsWith(prefix, Qt::CaseInsensitive) && Val(result.mid(prefix.size()).trimmed()) < found) {
        result = prefix + CounterText(found);
        bumped = true;
      }
      // Any item's number blocks it, whatever its type: numbers are unique
      // across all types, also when two types share a prefix.
      while (NumberTaken(db, result)) {
        const QString digits = result.mid(prefix.size()).trimmed();
        result = prefix + CounterText(Val(digits) + 1);
        bumped = true;
      }
    }
    unit.Commit();
  });
  if (!ok || !counterRow) return false;
  if (bumped) State().NumberWasBumped = 1;
  if (assigned) *assigned = result;
  return true;
}

// The counter of the type formatted "0000000"; empty when there is no row or
// it cannot be read.
QString ReadCounter(int typeCode) {
  QString candidate;
  TryOnce([&] {
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT * FROM Counters LIMIT 1");
    if (rs.Next()) candidate = CounterText(Val(rs.Field(CounterFieldOf(typeCode)).trimmed()));
  });
  return candidate;
}

}  // namespace

QString GetNumberPrefix(int typeCode) {
  QString prefix;
  RetryRead("RM160", "Retrieval Error", [&] {
    prefix.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT * FROM Prefixes LIMIT 1");
    if (rs.Next() && typeCode >= 0 && typeCode <= 3) prefix = rs.Field(PrefixFieldOf(typeCode)).trimmed();
  });
  return prefix;
}

QString GetNextNumber(int typeCode) {
  if (typeCode < 0 || typeCode > 3) return {};
  QString candidate = ReadCounter(typeCode);
  if (candidate.isEmpty()) return {};
  if (typeCode != kTypeRequisition && typeCode != kTypePurchaseOrder) {
    // Quote and invoice counters never move, so a value in use has no way on.
    return ItemNumberExists(typeCode, candidate, NumberForm::Digits) ? QString() : candidate;
  }
  while (ItemNumberExists(typeCode, candidate, NumberForm::Digits)) {
    const bool advanced = typeCode == kTypeRequisition ? IncrementReqCounter(QString())
                                                       : IncrementPOCounter(QString());
    if (!advanced) return {};
    const QString next = ReadCounter(typeCode);
    // The counter must have moved past the number in use; anything else
    // (unreadable, lowered by the administrator meanwhile) ends the proposal.
    if (next.isEmpty() || Val(next) <= Val(candidate)) return {};
    candidate = next;
  }
  return candidate;
}

bool IncrementReqCounter(const QString& number, QString* assigned) {
  return IncrementCounter(kTypeRequisition, "RM157", number, assigned);
}

bool IncrementPOCounter(const QString& number, QString* assigned) {
  return IncrementCounter(kTypePurchaseOrder, "RM158", number, assigned);
}

QString TakeNextNumber(int typeCode) {
  if (typeCode != kTypeRequisition && typeCode != kTypePurchaseOrder) return {};
  QString assigned;
  bool committed = false;
  TryOnce([&] {
    // Holds the write lock from the proposal to the advance: the number
    // proposed is still free when the counter moves past it.
    Database db = OpenMainDb();
    Transaction unit(db);
    const QString digits = GetNextNumber(typeCode);
    if (digits.isEmpty()) return;
    const QString number = GetNumberPrefix(typeCode).trimmed() + digits;
    const bool advanced = typeCode == kTypeRequisition ? IncrementReqCounter(number, &assigned)
                                                       : IncrementPOCounter(number, &assigned);
    if (!advanced) return;
    unit.Commit();
    committed = true;
  });
  return committed ? assigned : QString();
}

bool ItemNumberExists(int typeCode, const QString& number, NumberForm form) {
  QString candidate = number.trimmed();
  if (form == NumberForm::Digits && (typeCode == kTypeRequisition || typeCode == kTypePurchaseOrder)) {
    candidate = GetNumberPrefix(typeCode).trimmed() + candidate;
  }
  bool found = false;
  TryOnce([&] {
    Database db = OpenMainDb();
    found = NumberTaken(db, candidate);
  });
  return found;
}

bool OriginalNumberExists(const QString& number, int typeCode) {
  const QString trimmed = number.trimmed();
  if (trimmed.isEmpty()) return true;
  if (typeCode != kTypeRequisition && typeCode != kTypePurchaseOrder) return false;
  bool found = false;
  TryOnce([&] {
    Database db = OpenMainDb();
    found = db.Query("SELECT ID FROM Header WHERE ItemType = ? AND ItemNumber = ? LIMIT 1",
                     {ItemTypeText(typeCode), trimmed})
                .Next();
  });
  return found;
}

}  // namespace veltrane
