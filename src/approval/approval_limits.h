#pragma once
// Approval limits: the highest item total each listed account may approve
// (table AppLimits), and the check made before every approval.

#include <QString>
#include <QStringList>
#include <vector>

namespace veltrane {

struct ApprovalLimit {
  QString account;
  QString limit;  // "#,###,###,##0.00" text as stored
};

// Whether the signed-in user may approve the shown item's total
// (DisplayedItemTotal). Level "0" never may; an account with a row may up to
// its limit (an equal total passes), whatever its level; administrators and
// super users without a row may approve any total, regular accounts without
// one none. A refusal is explained ("Invalid Authorization"); a failure to
// read the limits is reported as such (RM247) and refuses.
bool CanApproveAmount();

// The list line of a limit: account, " · ", limit.
QString LimitLine(const QString& account, const QString& limit);
// A line split at its first "·", both sides trimmed.
ApprovalLimit SplitLimitLine(const QString& line);
// What the limit box's text stands for, formatted "#,###,###,##0.00": the
// number its text begins with once commas and blanks are gone (0 for none).
QString NormalizeLimitText(const QString& typed);

// Every AppLimits row, trimmed, in stored order. false after the retries
// (RM240, reported); `limits` keeps what the last try read.
bool ReadApprovalLimits(std::vector<ApprovalLimit>& limits);

// Replaces the whole table by `limits` in one unit: a failure keeps the
// previous limits. An account listed twice (in any case) is stored once,
// with its first limit. false after the retries (RM241, reported).
bool SaveApprovalLimits(const std::vector<ApprovalLimit>& limits);

}  // namespace veltrane
