/*
 * Prepares messages for the mailer add-in, hands them over and tells the user how it went.
 * MailArgumentsFor joins the message with the user, folder and site data of the process state, and
 * HandOffMail passes the result to an add-in made by CreateMailer. The notices and the pause are
 * separate steps for the caller to use around the hand-over.
 */
#include "email/mail_handoff.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSysInfo>
#include <QThread>

#include "common/activity_log.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "platform/host_library.h"
#include "platform/mail_relay.h"
#include "platform/mailer_addin.h"

namespace veltrane {
namespace {

constexpr std::chrono::milliseconds kPause{300};
// Returns a reference to the one static value, so SetMailPauseForTests and PauseWithEvents share
// it; empty means kPause applies.
std::optional<std::chrono::milliseconds>& PauseOverride() {
  static std::optional<std::chrono::milliseconds> pause;
  return pause;
}

// Adds a closing slash only where there is none: "/data/mail" and "/data/mail/" both give
// "/data/mail/".
QString FolderArgument(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void LetEventsRun() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

// Judged by the configured path alone; blanks count as no path, and the disk is not looked at.
bool MailerPresent() { return !State().MailerProgramPath.trimmed().isEmpty(); }

QString GetMachineName() { return QSysInfo::machineHostName(); }

platform::MailArguments MailArgumentsFor(const MailToSend& mail) {
  const ProcessState& s = State();
  platform::MailArguments a;
  a.accessToken = platform::HostLibraryToken();
  a.mailFolder = FolderArgument(s.HostMailPath);
  a.logFolder = FolderArgument(s.HostLogPath);
  a.program = QStringLiteral("KORVANTE");
  a.reference = mail.reference;
  a.account = s.UserAccount;
  a.userName = s.UserName;
  a.userEMail = s.UserEMail;
  a.machine = GetMachineName();
  a.site = s.HostSiteName;
  a.priority = QStringLiteral("NORMAL");
  a.toName = mail.toName;
  a.toAddress = mail.toAddress;
  // Replies and returned mail both go to the signed-in user's own address.
  a.replyTo = s.UserEMail;
  a.returnPath = s.UserEMail;
  a.subject = mail.subject;
  a.body = mail.body;
  a.html = mail.html;
  a.attachments = mail.attachments;
  return a;
}

std::unique_ptr<platform::MailerAddIn> CreateMailer() {
  return platform::CreateObjectAs<platform::MailerAddIn>(QString::fromLatin1(platform::kMailerProgId));
}

QString HandOffMail(platform::MailerAddIn& mailer, const MailToSend& mail) {
  return mailer.SendMail(MailArgumentsFor(mail));
}

QString MailTakenNotice() {
  // The wording depends on the relay host: with a blank one the mail only lies in the outbox, and
  // the user is told the folder.
  if (!platform::CurrentMailRelay().host.trimmed().isEmpty())
    return QStringLiteral("E-Mail has been sent successfully.");
  return QStringLiteral("E-Mail has been placed in the outbox (") +
         QDir::toNativeSeparators(platform::MailOutboxFolder(State().HostMailPath)) +
         QStringLiteral(").\r\nNo mail relay is set up on this workstation, so it has not been sent.");
}

void ReportRefusedMail(const QString& reason) {
  // Logged in quiet mode too: a message that did not leave must be traceable.
  LogActivity(QStringLiteral("E-Mail was not sent: ") + reason);
  if (State().BypassConfirmations.On()) return;
  MsgBox(QStringLiteral("E-Mail was not sent successfully.\r\n(") + reason + QLatin1Char(')'), MsgIcon::Critical,
         QStringLiteral("Error"));
}

// Waits without freezing the windows. Handlers can run during the wait, so callers must expect
// clicks and timers to change state before this returns.
void PauseWithEvents() {
  LetEventsRun();
  const std::chrono::milliseconds pause = PauseOverride().value_or(kPause);
  QDeadlineTimer deadline(pause);
  while (!deadline.hasExpired()) {
    if (QCoreApplication::instance()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(deadline.remainingTime()));
    }
    // Sleeps for at most 20 ms a round, so the loop neither spins nor runs far past its end: with
    // 7 ms left it sleeps 7.
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(deadline.remainingTime(), 20)));
  }
  LetEventsRun();
}

// Passing an empty value brings back the normal 300 ms.
void SetMailPauseForTests(std::optional<std::chrono::milliseconds> pause) { PauseOverride() = pause; }

}  // namespace veltrane
