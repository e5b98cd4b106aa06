/*
 * Decides whether the signed-in user may approve the displayed total, and reads, formats and
 * stores the limits behind that decision. Limits are kept in AppLimits as text, so the check
 * strips commas and blanks before comparing numbers, and NormalizeLimitText uses the same parsing
 * on typed input. LimitLine and SplitLimitLine convert between a limit and its one-line form.
 * Database work runs in blocks that may be repeated, so each block starts by clearing what an
 * earlier try left.
 */
#include "approval/approval_limits.h"

#include <QDir>
#include <QSet>
#include <optional>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"

namespace veltrane {
namespace {

const QString kLimitPattern = QStringLiteral("#,###,###,##0.00");
const QString kSeparator = QStringLiteral(" \u00B7 ");

// Turns "1,250.50" into 1250.5; the commas must go before Val reads the text.
double NumberWithoutCommas(QString text) {
  text.remove(QLatin1Char(','));
  text.remove(QLatin1Char(' '));
  return Val(text);
}

void Refuse(const QString& text) { MsgBox(text, MsgIcon::Critical, QStringLiteral("Invalid Authorization")); }

}  // namespace

bool CanApproveAmount() {
  const ProcessState& s = State();
  if (s.UserAccessLevel.Is(AccessLevel::ReadOnly)) {
    Refuse(QStringLiteral("You are not authorized to approve items."));
    return false;
  }
  const double amount = NumberWithoutCommas(s.DisplayedItemTotal);
  std::optional<double> limit;
  const bool read = RetryRead(failure::RM247, [&] {
    limit.reset();
    Database db = OpenMainDb();
    // Accounts compare without regard to case (the column's collation, which
    // folds every script); a stray second row of the account is passed over
    // for the first one stored.
    Recordset rs = db.Query("SELECT AppLimit FROM AppLimits WHERE Account = ? ORDER BY rowid LIMIT 1", {s.UserName});
    if (rs.Next()) limit = NumberWithoutCommas(rs.Field(0));
  });
  // A limit that cannot be read approves nothing; the report says why.
  if (!read) return false;
  if (!limit && AdministratorOrSuperUser()) return true;
  if (!limit && s.UserAccessLevel.Is(AccessLevel::Regular)) {
    Refuse(QStringLiteral("You are not authorized to approve items."));
    return false;
  }
  // A user without a row who was neither passed nor refused above counts as having a limit of 0,
  // so a total of 0 passes and 0.01 does not.
  if (limit.value_or(0) >= amount) return true;
  Refuse(QStringLiteral("You are not authorized to approve an item for this amount."));
  return false;
}

QString LimitLine(const QString& account, const QString& limit) {
  return account.trimmed() + kSeparator + limit.trimmed();
}

ApprovalLimit SplitLimitLine(const QString& line) {
  // Looks for the dot alone, not the blanks around it, so a line with uneven spacing still splits.
  // Without a dot the whole line is the account and the limit is empty.
  const int dot = line.indexOf(QChar(0x00B7));
  if (dot < 0) return {line.trimmed(), QString()};
  return {line.left(dot).trimmed(), line.mid(dot + 1).trimmed()};
}

QString NormalizeLimitText(const QString& typed) { return FormatNumber(NumberWithoutCommas(typed), kLimitPattern); }

bool ReadApprovalLimits(std::vector<ApprovalLimit>& limits) {
  return RetryRead(failure::RM240, [&] {
    limits.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT Account, AppLimit FROM AppLimits ORDER BY rowid");
    while (rs.Next()) limits.push_back({rs.Field(0).trimmed(), rs.Field(1).trimmed()});
  });
}

bool SaveApprovalLimits(const std::vector<ApprovalLimit>& limits) {
  return RunWithRetry(failure::RM241, QStringLiteral("Could not update information."), [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    db.Execute("DELETE FROM AppLimits");
    QSet<QString> stored;
    for (const ApprovalLimit& l : limits) {
      // The folded key makes "Ann" with 500.00 and a later "ANN" with 900.00 the same account;
      // only the 500.00 row is written.
      const QString key = l.account.trimmed().toCaseFolded();
      if (stored.contains(key)) continue;
      stored.insert(key);
      db.Execute("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, ?)", {l.account.trimmed(), l.limit.trimmed()});
    }
    unit.Commit();
  });
}

}  // namespace veltrane
