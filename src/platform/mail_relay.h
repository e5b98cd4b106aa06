#pragma once
// The outgoing mail relay of the workstation, as the host environment names
// it, and the delivery of the e-mail add-in's messages through it over SMTP.
// Without a relay the add-in only keeps its messages in the outbox of the
// host's mail folder, for a mail program to send.
//
// With a relay, each message is written to the outbox first and stays there
// while it is being sent; once the relay has taken it, it moves to the
// "sent" folder beside the outbox. A message the relay did not take stays
// in the outbox and the add-in answers why.
//
// A relay that asks for a password gets the host environment's mail
// password (host_secrets.h), only over an encrypted connection: the relay's
// certificate is checked against the system's trust store and its name
// against the relay's host.

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

namespace vmime {
class message;
}

namespace veltrane::platform {

struct MailRelay {
  QString host;      // empty: no relay
  QString port;      // empty: the usual port of the security (587, 465 or 25)
  QString security;  // "starttls" (also when empty), "tls" or "none"
  QString user;      // empty: the relay takes mail without signing in
};

// What is wrong with settings, each item named as in its file with what it
// must be: the items missing, and those given but not valid.
struct SettingProblems {
  QStringList missing;
  QStringList invalid;
  bool Empty() const { return missing.isEmpty() && invalid.isEmpty(); }
  // "it lacks A, B; C is not valid; D is not valid"
  QString Sentence() const;
};

// What is wrong with a relay's settings (the context file's [Mail]
// section); empty when it can be used (or when no relay is named at all).
SettingProblems MailRelayProblems(const MailRelay& relay);

// The relay the add-in delivers through; a host-less relay switches
// delivery off.
void SetMailRelay(const MailRelay& relay);
MailRelay CurrentMailRelay();

// The sent folder of a mail folder, beside its outbox.
QString MailSentFolder(const QString& mailFolder);

// Delivers `message`, already written to `outboxCopy` in the outbox of
// `mailFolder`, through the current relay, and moves the copy to the sent
// folder once the relay has taken it. Returns "" when delivered (or when no
// relay is named: the copy then stays in the outbox), else the reason the
// relay did not take it; the reason never holds the password.
QString DeliverFromOutbox(const QString& mailFolder, const QString& outboxCopy,
                          const std::shared_ptr<vmime::message>& message);

// How long the relay may stay silent before a delivery gives up: 30 s.
// Tests shorten it; nullopt restores it.
void SetMailRelayTimeoutForTests(std::optional<std::chrono::milliseconds> timeout);
std::chrono::milliseconds MailRelayTimeout();
// Tests trust the certificates of this PEM file instead of the system's
// store; empty restores the system's.
void SetMailTrustFileForTests(const QString& pemFile);

}  // namespace veltrane::platform
