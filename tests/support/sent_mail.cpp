#include "support/sent_mail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace veltrane::test {

std::vector<SentMail> ReadSentMails(const QString& folder) {
  QDir outbox(folder);
  const QStringList names = outbox.entryList({"*.eml"}, QDir::Files, QDir::Name);
  std::vector<SentMail> mails;
  if (names.isEmpty()) return mails;
  QStringList args{QStringLiteral(VELTRANE_EML_READER)};
  for (const QString& name : names) args << outbox.filePath(name);
  QProcess python;
  python.start("python3", args);
  if (!python.waitForFinished(30000) || python.exitCode() != 0) {
    ADD_FAILURE() << "python3 could not read the messages: " << python.readAllStandardError().toStdString();
    return mails;
  }
  const QJsonArray parsed = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
  for (const QJsonValue& v : parsed) {
    const QJsonObject o = v.toObject();
    SentMail m;
    m.subject = o["subject"].toString();
    m.toName = o["to_name"].toString();
    m.toAddress = o["to_address"].toString();
    m.from = o["from"].toString();
    m.replyTo = o["reply_to"].toString();
    m.reference = o["reference"].toString();
    m.defects = o["defects"].toInt();
    m.contentType = o["content_type"].toString();
    const QJsonObject headers = o["x_headers"].toObject();
    for (auto h = headers.begin(); h != headers.end(); ++h) m.xHeaders[h.key()] = h.value().toString();
    const QJsonArray texts = o["texts"].toArray();
    for (const QJsonValue& t : texts) {
      const QString type = t.toObject()["type"].toString();
      if (m.textType.isEmpty() || (type == "text/html" && m.textType != "text/html")) {
        if (m.textType == "text/plain") m.plainText = m.text;
        m.textType = type;
        m.text = t.toObject()["text"].toString();
      } else if (type == "text/plain" && m.textType == "text/html") {
        m.plainText = t.toObject()["text"].toString();
      }
    }
    for (const QJsonValue& a : o["attachments"].toArray()) {
      m.attachmentNames << a.toObject()["name"].toString();
      m.attachmentTypes << a.toObject()["type"].toString();
      m.attachmentData.push_back(QByteArray::fromBase64(a.toObject()["data"].toString().toLatin1()));
    }
    for (const QJsonValue& r : o["related"].toArray()) {
      const QJsonObject part = r.toObject();
      m.related.push_back(
          {part["type"].toString(), part["id"].toString(), QByteArray::fromBase64(part["data"].toString().toLatin1())});
    }
    mails.push_back(m);
  }
  return mails;
}

}  // namespace veltrane::test
