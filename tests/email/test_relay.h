#pragma once
// A local mail relay for the delivery tests: smtp_relay.py under Debian's
// Python (whose aiosmtpd the install script brings), listening on the
// loopback interface on a port the system chooses. It keeps what it takes
// in a folder and stops when the test lets go of it.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <vector>

#include "platform/mail_relay.h"

namespace veltrane::test {

// Debian's interpreter: the one its python3-aiosmtpd package is for.
inline constexpr const char* kDebianPython = "/usr/bin/python3";

struct RelayEnvelope {
  QString mailFrom;
  QStringList recipients;
  QString login;
};

class TestRelay {
 public:
  // `options` as smtp_relay.py takes them; `folder` is the relay's own.
  TestRelay(const QString& folder, const QStringList& options) : folder_(folder) {
    QDir().mkpath(folder_);
    const qsizetype cert = options.indexOf("--make-cert");
    if (cert >= 0 && cert + 1 < options.size()) certFile_ = QDir(options[cert + 1]).filePath("cert.pem");
    process_.setProgram(QString::fromLatin1(kDebianPython));
    process_.setArguments(QStringList{QStringLiteral(VELTRANE_SMTP_RELAY), "--out", Received(), "--lifetime", "120"} +
                          options);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    QDeadlineTimer deadline(20000);
    QByteArray line;
    while (!deadline.hasExpired() && !line.endsWith('\n')) {
      if (!process_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
        if (process_.state() == QProcess::NotRunning) break;
        continue;
      }
      line += process_.readLine();
    }
    if (line.startsWith("PORT ")) port_ = line.mid(5).trimmed().toInt();
    if (port_ <= 0) {
      ADD_FAILURE() << "the test relay did not start: " << process_.readAllStandardError().toStdString();
    }
  }
  ~TestRelay() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  int Port() const { return port_; }
  QString Received() const { return QDir(folder_).filePath("received"); }
  // The self-signed certificate it made (--make-cert).
  QString CertFile() const { return certFile_; }

  // The relay setting that points at this relay.
  platform::MailRelay Setting(const QString& security, const QString& user = {}) const {
    return {QStringLiteral("127.0.0.1"), QString::number(port_), security, user};
  }

  // The envelopes of the messages taken, in order.
  std::vector<RelayEnvelope> Envelopes() const {
    std::vector<RelayEnvelope> envelopes;
    const QDir dir(Received());
    for (const QString& name : dir.entryList({"*.json"}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
      RelayEnvelope e;
      e.mailFrom = o["mail_from"].toString();
      for (const QJsonValue& r : o["rcpt_tos"].toArray()) e.recipients << r.toString();
      e.login = o["login"].toString();
      envelopes.push_back(e);
    }
    return envelopes;
  }
  // The data of the messages taken, as received, in order.
  std::vector<QByteArray> RawMessages() const {
    std::vector<QByteArray> messages;
    const QDir dir(Received());
    for (const QString& name : dir.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::ReadOnly)) messages.push_back(file.readAll());
    }
    return messages;
  }

 private:
  QString folder_;
  QString certFile_;
  QProcess process_;
  int port_ = 0;
};

// A loopback port nothing listens on: the system's choice, let go at once.
inline int UnusedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace veltrane::test
