/*
 * Writes and sends the approval workflow's mails and holds the footer and address look-up that
 * other notices use too. Both senders follow one pattern inside RetryRead: read the facts from the
 * main database, close it, look up the address, then hand the mail to the add-in. Because a
 * failure runs the whole block again, each sender keeps a record outside it of what was already
 * handed over, and marks it directly after the hand-off.
 */
#include "email/workflow_notices.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "email/mail_handoff.h"
#include "printing/page_renderer.h"

namespace veltrane {
namespace {

// Ignores letter case and outer spaces. Two blank texts also count as equal, so the caller tests
// for a blank address first.
bool SameAddress(const QString& a, const QString& b) { return a.trimmed().toUpper() == b.trimmed().toUpper(); }

// The notices' pages. Their markers are filled by the page renderer, every
// stored or typed value as text: a supplier or an account named like markup
// reaches the reader as the name it is.
const QString kApprovalPage = QStringLiteral(
    "Requisition <b>#{NUMBER}</b> requires your approval.<br><br>Supplier:<b> <br>{SUPPLIER}</b><br><br>"
    "Date Needed:<b> <br>{NEEDED}</b><br><br>Submitted By:<b> <br>{SUBMITTER}</b><br><br><br>{FOOTER}");
// The only one of the three submitter pages with a {PO} marker, although NotifySubmitter supplies
// that field for each of them.
const QString kApprovedPage = QStringLiteral(
    "Requisition <b>#{REQ}</b> has been approved by <b>{USER}.</b><br><br>"
    "The requisition has been converted into PO #<b>{PO}.</b><br><br>{FOOTER}");
const QString kRejectedSeeReminderPage = QStringLiteral(
    "Requisition <b>#{REQ}</b> has been rejected by <b>{USER}.</b><br><br>"
    "Please check your REMINDERS from your Tovu Console to review the reason for the rejection.<br><br>{FOOTER}");
const QString kRejectedNoReasonPage = QStringLiteral(
    "Requisition <b>#{REQ}</b> has been rejected by <b>{USER}.</b><br><br>"
    "No reason for rejection was given. Please contact this individual for details.<br><br>{FOOTER}");

// Uses only the first Header row, by ID, for this number.
QString ApprovalBody(Database& db, const QString& number) {
  Recordset rs =
      db.Query("SELECT Supplier, DateNeeded, SubmittedBy FROM Header WHERE ItemNumber = ? ORDER BY ID", {number});
  // A missing header does not stop the notice: the approvers get this sentence as the whole body,
  // without the footer.
  if (!rs.Next()) return QStringLiteral("<b>Sorry, but I could not obtain details for this requisition.</b>");
  PageFields fields;
  fields.Text(QStringLiteral("{NUMBER}"), number)
      .Text(QStringLiteral("{SUPPLIER}"), rs.Field("Supplier").trimmed())
      .Text(QStringLiteral("{NEEDED}"), StoredToDisplay(rs.Field("DateNeeded")))
      .Text(QStringLiteral("{SUBMITTER}"), rs.Field("SubmittedBy").trimmed())
      .Markup(QStringLiteral("{FOOTER}"), NoticeFooter());
  return RenderPage(kApprovalPage, fields);
}

}  // namespace

// Returns HTML, so callers must add it with Markup; Text would show the tags to the reader.
QString NoticeFooter() {
  return QStringLiteral(
      "<font size=1 face=arial>This is an automated notification sent from your Tovu CMMS.</font><br>");
}

QString GetAccountEMail(const QString& name) {
  QString address;
  if (State().HostUserDataPath.trimmed().isEmpty()) return address;
  RetryRead(failure::RM231, [&] {
    // The variable lives outside the retried block, so each attempt starts by emptying it.
    address.clear();
    Database db = Database::Open(QDir(State().HostUserDataPath.trimmed()).filePath(kHostUserDb));
    Recordset rs = db.Query("SELECT EMail FROM EMPS WHERE EmpName = ? ORDER BY empno", {name});
    if (rs.Next()) address = rs.Field(0).trimmed();
  });
  return address;
}

void NotifyApprovers(const QString& number) {
  if (!MailerPresent()) return;
  // Rule rows (by position) whose notice the add-in was handed: a retry
  // after a failure further on does not send them again.
  QSet<int> handled;
  RetryRead(failure::RM230, [&] {
    QString body;
    QStringList accounts;
    {
      // The inner block closes the main database before the first hand-off, so it is not held open
      // during the sends and their pauses.
      Database db = OpenMainDb();
      body = ApprovalBody(db, number);
      // The fixed order matters: `handled` remembers positions, and a retry reads this list again.
      // As long as the rows are unchanged, position 2 is the same account in every attempt.
      Recordset rs = db.Query("SELECT Account FROM NotifyRules WHERE Rule = 'NEEDSAPPROVAL' ORDER BY rowid");
      while (rs.Next()) accounts << rs.Field("Account");
    }
    // With three accounts and a failure while handing over the last, the next attempt skips
    // positions 0 and 1 and resumes at 2.
    for (int i = 0; i < accounts.size(); ++i) {
      if (handled.contains(i)) continue;
      std::unique_ptr<platform::MailerAddIn> mailer = CreateMailer();
      const QString address = GetAccountEMail(accounts[i]);
      // The second test keeps users from being mailed about a requisition when their own address
      // is on the list.
      if (!address.trimmed().isEmpty() && !SameAddress(address, State().UserEMail)) {
        MailToSend mail;
        mail.reference = number;
        mail.toName = accounts[i].trimmed();
        mail.toAddress = address;
        mail.subject = "Approval Required for Requisition #" + number + ".";
        mail.body = body;
        const QString result = HandOffMail(*mailer, mail);
        // Marked before the result is looked at, so a failure while reporting cannot send the mail
        // twice. A refused mail therefore counts as handled too, while a hand-off that throws
        // leaves the position open for the retry.
        handled.insert(i);
        if (!result.trimmed().isEmpty()) ReportRefusedMail(result);
      } else {
        // Skipped accounts are marked as well, which spares a retry from looking them up again.
        handled.insert(i);
      }
      PauseWithEvents();
    }
  });
}

void NotifySubmitter(uint8_t kind, const QString& req, const QString& po) {
  if (!MailerPresent()) return;
  bool handed = false;
  RetryRead(failure::RM232Read, [&] {
    // Reached on a retry after the mail was handed over, for example when the report or the pause
    // failed; there is nothing left to do.
    if (handed) return;
    QString submitter;
    {
      Database db = OpenMainDb();
      // If requisition 15 was approved as order 240, the submitter is looked up under 240, while
      // the subject and the text still speak of 15. Both rejections look under 15.
      Recordset rs = db.Query("SELECT SubmittedBy FROM Header WHERE ItemNumber = ? ORDER BY ID",
                              {kind == uint8_t(SubmitterNotice::Approved) ? po : req});
      // Upper case serves the comparison with the current user below. The same form is then used
      // for the address look-up and as the recipient's name.
      if (rs.Next()) submitter = rs.Field(0).toUpper().trimmed();
    }
    // An empty name covers both a missing header and a blank submitter.
    if (submitter.isEmpty() || submitter == State().UserName.toUpper().trimmed()) return;
    const QString address = GetAccountEMail(submitter);
    std::unique_ptr<platform::MailerAddIn> mailer = CreateMailer();
    if (!address.trimmed().isEmpty()) {
      MailToSend mail;
      mail.reference = req;
      mail.toName = submitter;
      mail.toAddress = address;
      QString page;
      // Subject and page are chosen together. An unknown kind sets neither, and the empty subject
      // is what later stops the hand-off, so a new kind must set both.
      switch (kind) {
        case uint8_t(SubmitterNotice::Approved):
          mail.subject = "Requisition #" + req + " has been APPROVED.";
          page = kApprovedPage;
          break;
        case uint8_t(SubmitterNotice::RejectedSeeReminder):
          mail.subject = "Requisition #" + req + " has been REJECTED.";
          page = kRejectedSeeReminderPage;
          break;
        case uint8_t(SubmitterNotice::RejectedNoReason):
          mail.subject = "Requisition #" + req + " has been REJECTED.";
          page = kRejectedNoReasonPage;
          break;
        default: break;
      }
      PageFields fields;
      fields.Text(QStringLiteral("{REQ}"), req)
          .Text(QStringLiteral("{USER}"), State().UserName)
          .Text(QStringLiteral("{PO}"), po)
          .Markup(QStringLiteral("{FOOTER}"), NoticeFooter());
      mail.body = RenderPage(page, fields);
      if (!mail.subject.isEmpty()) {
        const QString result = HandOffMail(*mailer, mail);
        // Set as soon as the hand-off returns, before the report and the pause, so that a failure
        // in either does not repeat the mail.
        handed = true;
        if (!result.trimmed().isEmpty()) ReportRefusedMail(result);
      }
    }
    PauseWithEvents();
  });
}

}  // namespace veltrane
