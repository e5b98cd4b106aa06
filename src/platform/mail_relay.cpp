/*
 * Sends one message at a time over SMTP with vmime and turns whatever goes wrong into a sentence
 * for the user. DeliverFromOutbox copies and checks the settings, then runs Deliver on a thread of
 * its own and waits for it, keeping the windows painted when called on the main thread. Deliver
 * connects, signs in if a user is set, and sends; SilenceLimit and TrustStoreVerifier are called
 * back by vmime meanwhile, and Reason words the failure. An empty string means no failure
 * throughout, and only then is the outbox copy moved.
 */
#include "platform/mail_relay.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <thread>
#include <vmime/net/session.hpp>
#include <vmime/net/smtp/SMTPExceptions.hpp>
#include <vmime/net/timeoutHandler.hpp>
#include <vmime/net/transport.hpp>
#include <vmime/security/cert/certificateChain.hpp>
#include <vmime/security/cert/certificateException.hpp>
#include <vmime/security/cert/certificateVerifier.hpp>
#include <vmime/security/sasl/defaultSASLAuthenticator.hpp>
#include <vmime/vmime.hpp>

#include "platform/host_secrets.h"

namespace veltrane::platform {
namespace {

constexpr std::chrono::milliseconds kSilenceLimit{30000};

// One process-wide state. The delivery thread reads the timeout and the trust file from it while
// it works, so those are to be set before a delivery starts, not during one; the relay itself is
// copied beforehand.
struct RelayState {
  MailRelay relay;
  std::optional<std::chrono::milliseconds> timeout;
  QString trustFile;
};
RelayState& Held() {
  static RelayState state;
  return state;
}

// An unknown word comes back as it is, lower-cased, so that MailRelayProblems can refuse it.
QString SecurityOf(const MailRelay& relay) {
  const QString security = relay.security.trimmed().toLower();
  return security.isEmpty() ? QStringLiteral("starttls") : security;
}

// Relies on MailRelayProblems having passed the settings, since toInt gives 0 for text that is no
// number. With an empty port, " TLS " gives 465 and an empty security gives 587.
int PortOf(const MailRelay& relay) {
  if (!relay.port.trimmed().isEmpty()) return relay.port.trimmed().toInt();
  const QString security = SecurityOf(relay);
  if (security == QLatin1String("tls")) return 465;
  if (security == QLatin1String("none")) return 25;
  return 587;
}

QString RelayName(const MailRelay& relay) {
  return QStringLiteral("%1:%2").arg(relay.host.trimmed()).arg(PortOf(relay));
}

// The relay stays silent no longer than the limit at any one step: vmime
// restarts the count whenever data moves, so a large message on a slow but
// working link is not cut off.
class SilenceLimit : public vmime::net::timeoutHandler {
 public:
  // The limit is read anew at each question, and reaching it exactly already counts as timed out.
  bool isTimeOut() override { return std::chrono::steady_clock::now() - since_ >= MailRelayTimeout(); }
  void resetTimeOut() override { since_ = std::chrono::steady_clock::now(); }
  // False tells vmime to give the operation up, which reaches Reason as operation_timed_out; true
  // would start another wait.
  bool handleTimeOut() override { return false; }

 private:
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

// Makes a new handler at each request, so that no two share a starting time.
class SilenceLimitFactory : public vmime::net::timeoutHandlerFactory {
 public:
  vmime::shared_ptr<vmime::net::timeoutHandler> create() override { return vmime::make_shared<SilenceLimit>(); }
};

// Checks the relay's certificate chain with GnuTLS against the system's
// trust store, for the relay's host as configured (not the name the socket
// finds for the peer's address).
class TrustStoreVerifier : public vmime::security::cert::certificateVerifier {
 public:
  TrustStoreVerifier(std::string host, QString trustFile) : host_(std::move(host)), trustFile_(std::move(trustFile)) {}

  // Accepts the chain by returning and refuses it by throwing certificateException, whose text
  // Reason puts into the user's message.
  void verify(vmime::shared_ptr<vmime::security::cert::certificateChain> chain, const vmime::string&) override {
    using vmime::security::cert::certificateException;
    if (!chain || chain->getCount() == 0) throw certificateException("the relay sent no certificate");

    gnutls_x509_trust_list_t trust = nullptr;
    if (gnutls_x509_trust_list_init(&trust, 0) < 0) throw certificateException("the trust store cannot be opened");
    std::vector<gnutls_x509_crt_t> certs;
    // The GnuTLS handles are plain pointers that nothing frees by itself, so each way out below
    // calls this once before it throws or goes on. The relay's certificates are not part of the
    // trust list and are freed one by one; the 1 frees the authorities loaded into the list along
    // with it.
    const auto release = [&] {
      for (gnutls_x509_crt_t cert : certs) gnutls_x509_crt_deinit(cert);
      gnutls_x509_trust_list_deinit(trust, 1);
    };
    const int loaded = trustFile_.isEmpty()
                           ? gnutls_x509_trust_list_add_system_trust(trust, 0, 0)
                           : gnutls_x509_trust_list_add_trust_file(trust, QFile::encodeName(trustFile_).constData(),
                                                                   nullptr, GNUTLS_X509_FMT_PEM, 0, 0);
    // Both loaders answer the number of authorities added, or a negative error. Zero is refused as
    // well, because with no authority to check against no chain could be verified.
    if (loaded <= 0) {
      release();
      throw certificateException("no trusted certificate authority could be read");
    }
    // Keeps the chain's order, because GnuTLS expects the relay's own certificate first and its
    // issuers after it.
    for (size_t i = 0; i < chain->getCount(); ++i) {
      const vmime::byteArray der = chain->getAt(i)->getEncoded();
      gnutls_x509_crt_t cert = nullptr;
      gnutls_x509_crt_init(&cert);
      // Listed before the import, so that release also frees a certificate that cannot be read.
      certs.push_back(cert);
      gnutls_datum_t data{const_cast<unsigned char*>(der.data()), static_cast<unsigned int>(der.size())};
      if (gnutls_x509_crt_import(cert, &data, GNUTLS_X509_FMT_DER) < 0) {
        release();
        throw certificateException("the relay's certificate cannot be read");
      }
    }
    // Asks for two things besides a valid chain: that the certificate names the configured host
    // and that it may be used for a TLS server. A size of 0 marks the data as null-terminated
    // text.
    gnutls_typed_vdata_st purpose[2] = {
        {GNUTLS_DT_DNS_HOSTNAME, reinterpret_cast<unsigned char*>(const_cast<char*>(host_.c_str())), 0},
        {GNUTLS_DT_KEY_PURPOSE_OID, reinterpret_cast<unsigned char*>(const_cast<char*>(GNUTLS_KP_TLS_WWW_SERVER)), 0},
    };
    unsigned int status = 0;
    const int verified = gnutls_x509_trust_list_verify_crt2(
        trust, certs.data(), static_cast<unsigned int>(certs.size()), purpose, 2, 0, &status, nullptr);
    release();
    // Two separate answers: a negative result means the check itself could not be carried out,
    // while a check that ran and failed sets bits in status. A wrong host name or purpose shows up
    // only in status, so testing the result alone would accept it.
    if (verified < 0) throw certificateException(gnutls_strerror(verified));
    if (status != 0) {
      // GnuTLS allocates this text; it is copied into why before it is freed. If no text can be
      // made, the general wording above stands.
      gnutls_datum_t text{nullptr, 0};
      std::string why = "the certificate is not trusted";
      if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &text, 0) == 0) {
        why = std::string(reinterpret_cast<const char*>(text.data), text.size);
        gnutls_free(text.data);
      }
      throw certificateException(why);
    }
  }

 private:
  std::string host_;
  QString trustFile_;
};

QString Text(const std::string& text) { return QString::fromUtf8(text.c_str()).trimmed(); }

// The innermost cause vmime gives ("Connection refused"), else its own text.
QString Cause(const vmime::exception& e) {
  const vmime::exception* inner = &e;
  while (inner->other()) inner = inner->other();
  return Text(inner->what());
}

QString Dropped(const QString& name, const QString& cause) {
  return QStringLiteral(
             "The mail relay %1 closed the connection before it confirmed the message (%2); it may or may not "
             "have taken it.")
      .arg(name, cause);
}

// The reason in the user's terms, for the caller's failure message.
// `reached`: the relay took the connection, so a connection that breaks
// then was not "cannot reach": the relay may even have the message.
QString Reason(const MailRelay& relay, const std::exception_ptr& failure, bool reached) {
  const QString name = RelayName(relay);
  // Rethrowing lets the catch clauses sort the failure by its type. The first clause that fits
  // wins, so they must run from special to general: SMTPCommandError is itself a command_error,
  // and vmime::exception placed higher would take the cases below it.
  try {
    std::rethrow_exception(failure);
  } catch (const vmime::security::cert::certificateException& e) {
    return QStringLiteral("The mail relay %1 was refused: its certificate cannot be trusted (%2).")
        .arg(name, Text(e.what()));
  } catch (const vmime::exceptions::operation_timed_out&) {
    // Shown in whole seconds, cut down: 30000 ms reads as 30 and 1500 ms as 1.
    return QStringLiteral("The mail relay %1 did not answer within %2 seconds.")
        .arg(name)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(MailRelayTimeout()).count());
  } catch (const vmime::exceptions::authentication_error&) {
    return QStringLiteral("The mail relay %1 refused the sign-in of %2.").arg(name, relay.user.trimmed());
  } catch (const vmime::net::smtp::SMTPCommandError& e) {
    return QStringLiteral("The mail relay %1 refused the message (%2: %3 %4).")
        .arg(name, Text(e.command()))
        .arg(e.statusCode())
        .arg(Text(e.response()));
  } catch (const vmime::exceptions::command_error& e) {
    return QStringLiteral("The mail relay %1 refused the message (%2: %3).")
        .arg(name, Text(e.command()), Text(e.response()));
  } catch (const vmime::exceptions::connection_greeting_error& e) {
    return QStringLiteral("The mail relay %1 did not accept the connection (%2).").arg(name, Cause(e));
  } catch (const vmime::exceptions::connection_error& e) {
    // The same exception type means different things by moment: raised by connect it is a relay
    // out of reach, raised by send it is a connection lost with the outcome unknown.
    if (reached) return Dropped(name, Text(e.what()));
    // vmime reports every failed connect as timed out, refused or not; the
    // failure to resolve the name is worth showing as it is.
    if (e.other()) return QStringLiteral("Cannot reach the mail relay %1: no connection could be made.").arg(name);
    return QStringLiteral("Cannot reach the mail relay %1 (%2).").arg(name, Text(e.what()));
  } catch (const vmime::exceptions::tls_exception& e) {
    return QStringLiteral("The secure connection to the mail relay %1 failed (%2).").arg(name, Cause(e));
  } catch (const vmime::exceptions::socket_exception& e) {
    if (reached) return Dropped(name, Cause(e));
    return QStringLiteral("Cannot reach the mail relay %1 (%2).").arg(name, Cause(e));
  } catch (const vmime::exception& e) {
    // Past the sign-in, what breaks the exchange is the connection.
    if (reached) return Dropped(name, Cause(e));
    return QStringLiteral("The mail relay %1 did not take the message (%2).").arg(name, Cause(e));
  } catch (const std::exception& e) {
    return QStringLiteral("The mail relay %1 did not take the message (%2).").arg(name, Text(e.what()));
  }
}

// Hands failures of the exchange back as text because it runs on a std::thread, where an exception
// leaving the thread function would end the program.
QString Deliver(const MailRelay& relay, const std::shared_ptr<vmime::message>& message) {
  const QString security = SecurityOf(relay);
  // Fetched outside the try block so that the handler at the end can still strike it from the
  // reason.
  const QString password = MailRelayPassword();
  bool reached = false;
  try {
    vmime::shared_ptr<vmime::net::session> session = vmime::net::session::create();
    // The scheme decides how the connection begins: smtps is encrypted from the first byte, smtp
    // starts in plain text and may switch later. A relay with only a host set is thus reached by
    // smtp on port 587.
    vmime::utility::url url(security == QLatin1String("tls") ? "smtps" : "smtp", relay.host.trimmed().toStdString(),
                            PortOf(relay));
    vmime::shared_ptr<vmime::net::transport> transport =
        session->getTransport(url, vmime::make_shared<vmime::security::sasl::defaultSASLAuthenticator>());
    transport->setTimeoutHandlerFactory(vmime::make_shared<SilenceLimitFactory>());
    transport->setCertificateVerifier(
        vmime::make_shared<TrustStoreVerifier>(relay.host.trimmed().toStdString(), Held().trustFile));
    // The first property asks for the switch to TLS, the second makes the connection fail when the
    // relay does not offer it, instead of going on in plain text. Both are false for "tls", where
    // the smtps scheme already encrypts.
    const bool startTls = security == QLatin1String("starttls");
    transport->setProperty("connection.tls", startTls);
    transport->setProperty("connection.tls.required", startTls);
    // Without a user the password is not given to vmime at all, even if the environment holds one.
    const bool signIn = !relay.user.trimmed().isEmpty();
    transport->setProperty("options.need-authentication", signIn);
    if (signIn) {
      transport->setProperty("auth.username", relay.user.trimmed().toStdString());
      transport->setProperty("auth.password", password.toStdString());
    }
    transport->connect();
    // Set only once connect has returned, which takes in the greeting, the TLS handshake and the
    // sign-in. A failure in one of those is therefore not reported as a message that may have been
    // taken.
    reached = true;
    try {
      transport->send(message);
    } catch (...) {
      // Saved before the disconnect, which can throw an exception of its own; that one is
      // discarded and the first failure goes on to Reason.
      const std::exception_ptr failure = std::current_exception();
      try {
        transport->disconnect();
      } catch (const std::exception&) {
        // The relay is already gone; what it refused is the reason.
      }
      std::rethrow_exception(failure);
    }
    transport->disconnect();
    return QString();
  } catch (...) {
    QString reason = Reason(relay, std::current_exception(), reached);
    // Defence in depth: a relay's answer is outside text and could echo what
    // it was sent; the reason goes into messages and the log.
    if (!password.isEmpty()) reason.replace(password, QStringLiteral("********"));
    return reason;
  }
}

}  // namespace

QString SettingProblems::Sentence() const {
  QStringList parts;
  if (!missing.isEmpty()) parts << QStringLiteral("it lacks ") + missing.join(QStringLiteral(", "));
  for (const QString& item : invalid) parts << item + QStringLiteral(" is not valid");
  return parts.join(QStringLiteral("; "));
}

SettingProblems MailRelayProblems(const MailRelay& relay) {
  SettingProblems problems;
  const bool named = !relay.host.trimmed().isEmpty();
  if (!named) {
    // With the host blank, any other setting filled in means a half-written section and is
    // reported. All four blank means that no relay is wanted, which is no problem.
    if (!relay.port.trimmed().isEmpty() || !relay.security.trimmed().isEmpty() || !relay.user.trimmed().isEmpty()) {
      problems.missing << QStringLiteral("[Mail] host (the mail relay's name or address)");
    }
    return problems;
  }
  const QString security = SecurityOf(relay);
  if (security != QLatin1String("starttls") && security != QLatin1String("tls") && security != QLatin1String("none")) {
    problems.invalid << QStringLiteral("[Mail] security (starttls, tls or none)");
  } else if (security == QLatin1String("none") && !relay.user.trimmed().isEmpty()) {
    problems.invalid << QStringLiteral(
        "[Mail] security (starttls or tls when a user signs in: a password never travels "
        "unencrypted)");
  }
  // A blank port passes, as PortOf then chooses one. "25a" fails the conversion, and "70000"
  // converts but lies outside the range.
  if (!relay.port.trimmed().isEmpty()) {
    bool ok = false;
    const int port = relay.port.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) problems.invalid << QStringLiteral("[Mail] port (a number from 1 to 65535)");
  }
  return problems;
}

// Stores the settings unchecked; DeliverFromOutbox checks them at each delivery.
void SetMailRelay(const MailRelay& relay) { Held().relay = relay; }
MailRelay CurrentMailRelay() { return Held().relay; }

QString MailSentFolder(const QString& mailFolder) { return QDir(mailFolder).filePath(QStringLiteral("sent")); }

QString DeliverFromOutbox(const QString& mailFolder, const QString& outboxCopy,
                          const std::shared_ptr<vmime::message>& message) {
  // A copy, so that the check, the delivery and the messages share the same settings even if
  // SetMailRelay is called while the loop below handles events.
  const MailRelay relay = CurrentMailRelay();
  if (relay.host.trimmed().isEmpty()) return QString();
  const SettingProblems problems = MailRelayProblems(relay);
  if (!problems.Empty())
    return QStringLiteral("The mail relay's settings cannot be used: %1.").arg(problems.Sentence());
  // The relay may take up to its time limit to answer: the delivery runs on
  // a thread of its own while the windows keep painting.
  QString reason;
  std::atomic<bool> done = false;
  // The thread uses this function's own variables by reference, so it must be joined before they
  // go out of scope. It writes reason before it sets done.
  std::thread delivery([&] {
    reason = Deliver(relay, message);
    done = true;
  });
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object, or on another thread, the loop only sleeps and handles no
  // events.
  const bool mainThread = app && QThread::currentThread() == app->thread();
  while (!done) {
    // User input stays queued until the delivery ends; handled here, a click could start a second
    // send inside this one.
    if (mainThread) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    QThread::msleep(10);
  }
  // After the join the thread can no longer touch reason, so it can be read without a lock.
  delivery.join();
  if (!reason.isEmpty()) return reason;
  // The relay has the message: a copy that cannot move stays in the outbox,
  // but the message is not reported unsent (a retry would send it twice).
  const QString sent = MailSentFolder(mailFolder);
  // The copy keeps its file name. QFile::rename does not overwrite, so a file of that name already
  // in the sent folder leaves the copy in the outbox.
  if (QDir().mkpath(sent)) QFile::rename(outboxCopy, QDir(sent).filePath(QFileInfo(outboxCopy).fileName()));
  return QString();
}

void SetMailRelayTimeoutForTests(std::optional<std::chrono::milliseconds> timeout) { Held().timeout = timeout; }
std::chrono::milliseconds MailRelayTimeout() { return Held().timeout.value_or(kSilenceLimit); }
void SetMailTrustFileForTests(const QString& pemFile) { Held().trustFile = pemFile; }

}  // namespace veltrane::platform
