#pragma once
// The hand-off of one e-mail to the e-mail add-in: every sender (the
// workflow notices, the waiting-for-parts notice, the send window) fills in
// what it sends and this fills in the sender's own arguments from the
// process state, so all of them reach the add-in alike.

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/mailer_addin.h"

namespace veltrane {

// What one sender hands over.
struct MailToSend {
  QString reference;
  QString toName;
  QString toAddress;
  QString subject;
  QString body;
  int16_t html = 0;
  // Omitted by the notices; the send window passes five paths, empty where
  // it has fewer files.
  std::optional<std::vector<QString>> attachments;
};

// The e-mail add-in is installed: its program folder is known.
bool MailerPresent();

// The computer's name, "" when it cannot be read.
QString GetMachineName();

// The arguments of the hand-off: the sender's from the process state, the
// rest from `mail`.
platform::MailArguments MailArgumentsFor(const MailToSend& mail);

// A new instance of the add-in; throws AutomationError when it cannot be
// created.
std::unique_ptr<platform::MailerAddIn> CreateMailer();

// Hands the mail to the add-in and returns its answer ("" = sent). Throws
// what the add-in raises.
QString HandOffMail(platform::MailerAddIn& mailer, const MailToSend& mail);

// What the sender is told when the add-in took a message: "E-Mail has been
// sent successfully." when a mail relay delivered it; without a relay the
// message only reached the outbox, and the text says so and where it is.
QString MailTakenNotice();

// The add-in's refusal: "E-Mail was not sent successfully." CR LF
// "(" reason ")", critical, titled "Error"; not shown in quiet mode. The
// reason goes into the activity log either way.
void ReportRefusedMail(const QString& reason);

// Lets pending events run, waits the notices' pause, lets them run again.
void PauseWithEvents();
// Tests shorten the pause; nullopt restores 300 ms.
void SetMailPauseForTests(std::optional<std::chrono::milliseconds> pause);

}  // namespace veltrane
