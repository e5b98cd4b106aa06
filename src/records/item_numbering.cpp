#include "records/item_numbering.h"

#include <algorithm>
#include <optional>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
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

// The first number at or above `digits` that no item of any type has, with
// the prefix in front; `digits` is moved up to it.
QString FirstFreeNumber(Database& db, const QString& prefix, double& digits) {
  QString number = prefix + CounterText(digits);
  while (NumberTaken(db, number)) {
    digits += 1;
    number = prefix + CounterText(digits);
  }
  return number;
}

// The counter, the type's prefix and whether an item has `number`, in one
// read; nullopt when Counters has no row.
struct CounterState {
  double value = 0;
  QString prefix;
  bool numberTaken = false;
};
std::optional<CounterState> ReadCounterState(Database& db, const QString& counterField, const QString& prefixField,
                                             const QString& number) {
  Recordset rs = db.Query("SELECT COALESCE(" + counterField + ", ''), (SELECT COALESCE(" + prefixField +
                              ", '') FROM Prefixes LIMIT 1), EXISTS (SELECT 1 FROM Header WHERE ItemNumber = ?) "
                              "FROM Counters LIMIT 1",
                          {number.trimmed().toUpper()});
  if (!rs.Next()) return std::nullopt;
  return CounterState{Val(rs.Field(0).trimmed()), rs.Field(1).trimmed(), rs.Value(2).toLongLong() != 0};
}

// The usual advance in one statement: the number given is the type's
// prefix and digits at or above the counter, and no item has it; the
// counter then moves to one past it. false (nothing changed) when the
// number is of another form or the statement's checks refuse it; the full
// advance below then decides.
bool AdvancePastProposal(Database& db, const QString& counterField, const QString& prefixField, const QString& number) {
  qsizetype split = number.size();
  while (split > 0 && number[split - 1].isDigit() && number[split - 1].unicode() < 128) --split;
  if (split == number.size()) return false;
  const QString prefix = number.left(split);
  const double digits = Val(number.mid(split));
  return db.Execute("UPDATE Counters SET " + counterField + " = ? WHERE Val(trim(COALESCE(" + counterField +
                        ", ''))) <= ? AND (SELECT upper(trim(COALESCE(" + prefixField +
                        ", ''))) FROM Prefixes LIMIT 1) = ? AND NOT EXISTS "
                        "(SELECT 1 FROM Header WHERE ItemNumber = ?)",
                    {CounterText(digits + 1), digits, prefix.toUpper(), number.toUpper()}) > 0;
}

// The advance. The number given is checked against the counter as it
// stands inside this unit, not as it stood when the number was proposed:
// a number below the counter has been handed out since (possibly to a
// document not written yet), so the first free number at or above the
// counter is taken instead, and the counter moves to one past the number
// taken. Numbers are thus used in counter order by however many users
// save at once, and none is skipped. A free proposal costs one statement.
bool IncrementCounter(int typeCode, const failure::Code& code, const QString& number, QString* assigned) {
  const QString counterField = CounterFieldOf(typeCode);
  const QString prefixField = PrefixFieldOf(typeCode);
  bool counterRow = false;
  bool bumped = false;
  QString result;
  const bool ok = RetryRead(code, [&] {
    // Each try starts from the number the caller gave: a failed try leaves
    // neither the counter nor the number moved.
    State().NumberWasBumped = false;
    counterRow = false;
    bumped = false;
    result = number.trimmed();

    Database db = OpenMainDb();
    Transaction unit(db);
    if (!result.isEmpty() && AdvancePastProposal(db, counterField, prefixField, result)) {
      unit.Commit();
      counterRow = true;
      return;
    }
    const std::optional<CounterState> found = ReadCounterState(db, counterField, prefixField, result);
    if (!found) return;
    counterRow = true;
    double taken = found->value;
    if (!result.isEmpty()) {
      const QString& prefix = found->prefix;
      const bool ours = result.startsWith(prefix, Qt::CaseInsensitive);
      const double digits = ours ? Val(result.mid(prefix.size()).trimmed()) : found->value;
      // Any item's number blocks it, whatever its type: numbers are unique
      // across all types, also when two types share a prefix.
      if (!ours && !found->numberTaken) {
        // A number of another prefix (changed by the administrator since
        // the proposal) that is still free stays as it is.
      } else if (digits < found->value || found->numberTaken) {
        taken = std::max(digits, found->value);
        result = FirstFreeNumber(db, prefix, taken);
        bumped = true;
      } else {
        taken = digits;
      }
    }
    db.Execute("UPDATE Counters SET " + counterField + " = ?", {CounterText(taken + 1)});
    unit.Commit();
  });
  if (!ok || !counterRow) return false;
  if (bumped) State().NumberWasBumped = true;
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
  RetryRead(failure::RM160, [&] {
    prefix.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT * FROM Prefixes LIMIT 1");
    if (rs.Next() && typeCode >= 0 && typeCode <= 3) prefix = rs.Field(PrefixFieldOf(typeCode)).trimmed();
  });
  return prefix;
}

QString GetNextNumber(int typeCode) {
  if (typeCode < 0 || typeCode > 3) return {};
  const QString candidate = ReadCounter(typeCode);
  if (candidate.isEmpty()) return {};
  if (!ItemNumberExists(typeCode, candidate, NumberForm::Digits)) return candidate;
  if (typeCode != kTypeRequisition && typeCode != kTypePurchaseOrder) {
    // Quote and invoice counters never move, so a value in use has no way on.
    return {};
  }
  // The counter's value is taken: move the counter up to the first free
  // number, found from the counter as it stands inside one unit, so that a
  // number another user takes meanwhile is neither proposed nor skipped.
  QString proposal;
  RetryRead(typeCode == kTypeRequisition ? failure::RM157 : failure::RM158, [&] {
    proposal.clear();
    Database db = OpenMainDb();
    Transaction unit(db);
    const QString counterField = CounterFieldOf(typeCode);
    const std::optional<CounterState> found = ReadCounterState(db, counterField, PrefixFieldOf(typeCode), QString());
    if (!found) return;
    double digits = found->value;
    FirstFreeNumber(db, found->prefix, digits);
    if (digits > found->value) db.Execute("UPDATE Counters SET " + counterField + " = ?", {CounterText(digits)});
    unit.Commit();
    proposal = CounterText(digits);
  });
  return proposal;
}

bool IncrementReqCounter(const QString& number, QString* assigned) {
  return IncrementCounter(kTypeRequisition, failure::RM157, number, assigned);
}

bool IncrementPOCounter(const QString& number, QString* assigned) {
  return IncrementCounter(kTypePurchaseOrder, failure::RM158, number, assigned);
}

QString TakeNextNumberInUnit(Database& db, int typeCode) {
  if (typeCode != kTypeRequisition && typeCode != kTypePurchaseOrder) return {};
  const QString counterField = CounterFieldOf(typeCode);
  // The read tests nothing but the counter's own value for being taken.
  const std::optional<CounterState> found = ReadCounterState(db, counterField, PrefixFieldOf(typeCode), QString());
  if (!found) return {};
  double taken = found->value;
  const QString number = FirstFreeNumber(db, found->prefix, taken);
  db.Send("UPDATE Counters SET " + counterField + " = ?", {CounterText(taken + 1)});
  return number;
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
