#pragma once
// The approval workflow's e-mail notices: the accounts on the approval
// list are told that a submitted item needs approval; the submitter is told
// that a requisition was approved or rejected. Plus the two look-ups every
// sender shares.

#include <QString>
#include <cstdint>

namespace veltrane {

// The closing line of every automated notice.
QString NoticeFooter();

// The address of the host account with this user name (any case): the
// first EMPS row's EMail, trimmed; "" when none matches or there is no host
// user database. A failure is reported (RM231) and gives "".
QString GetAccountEMail(const QString& name);

// Tells every account of the approval list (NotifyRules, rule
// "NEEDSAPPROVAL") that item `number` needs approval, skipping accounts
// without an address and the user's own address. Call after the item was
// marked submitted. Nothing is done without the e-mail add-in. A failure
// is retried (RM230); a retry never sends again to an account already
// handed its notice.
void NotifyApprovers(const QString& number);

// The kinds of notice to the submitter.
enum class SubmitterNotice : uint8_t {
  Approved = 1,  // converted into purchase order `po`
  // Rejected; the reason waits in a reminder. Only for a reminder that was
  // actually created: otherwise the notice would send the submitter
  // looking for a reason that is not there.
  RejectedSeeReminder = 2,
  RejectedNoReason = 3,  // rejected without a reason
};

// Tells the submitter of requisition `req` (read from the item stored under
// `po` for Approved, else under `req`) what happened; nobody is told of
// their own action. Nothing is done without the e-mail add-in. A failure is
// retried (RM232); a notice the add-in was handed is not sent again. Any
// other kind sends nothing.
void NotifySubmitter(uint8_t kind, const QString& req, const QString& po);

}  // namespace veltrane
