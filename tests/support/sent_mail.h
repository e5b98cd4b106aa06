#pragma once
// Messages the e-mail add-in wrote, read back with Python's own e-mail
// parser (tests/email/read_eml.py), so a test compares what a mail program
// would show rather than the encoded file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace veltrane::test {

struct SentMail {
  QString subject, toName, toAddress, from, replyTo, reference;
  // The part a mail program shows: the HTML one of alternatives, else the
  // first text part; `plainText` is the text/plain alternative beside HTML.
  QString textType, text, plainText;
  QString contentType;  // of the whole message
  std::map<QString, QString> xHeaders;
  QStringList attachmentNames;
  QStringList attachmentTypes;
  std::vector<QByteArray> attachmentData;
  // Pictures beside the HTML part that it names by content id.
  struct Related {
    QString type, id;
    QByteArray data;
  };
  std::vector<Related> related;
  int defects = 0;
};

// Every .eml file of `folder`, by name (the add-in names them by time of
// sending, so oldest first). A file the parser cannot read fails the test.
std::vector<SentMail> ReadSentMails(const QString& folder);

}  // namespace veltrane::test
