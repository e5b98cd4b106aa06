#pragma once
// The e-mail add-in's automation class: the family's members plus SendMail,
// through which every e-mail of the system leaves. The stand-in builds each
// message as a standard MIME file (.eml), attachments included, and writes
// it into the "outbox" folder of the mail folder it is given; where the host
// environment names a mail relay, it then delivers it there (mail_relay.h).
// An HTML message (a page file, or a text with markup) goes as text/html with
// a plain-text alternative; a plain text as text/plain.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/automation.h"

namespace veltrane::platform {

// The arguments of one SendMail call, in the order of its positional form.
struct MailArguments {
  QString accessToken;  // 1: the host library's token
  QString mailFolder;   // 2: the host's mail folder, ending in "/"
  QString logFolder;    // 3: the host's log folder, ending in "/"
  QString program;      // 4: the calling program
  QString reference;    // 5
  QString account;      // 6: sender's account
  QString userName;     // 7: sender's name
  QString userEMail;    // 8: sender's address
  QString machine;      // 9: sending computer
  QString site;         // 10
  QString priority;     // 11: "NORMAL"
  QString toName;       // 12
  QString toAddress;    // 13
  QString replyTo;      // 14
  QString returnPath;   // 15
  QString copyTo;       // 16: Cc, may be empty
  QString blindCopyTo;  // 17: Bcc, may be empty
  QString subject;      // 18
  QString body;         // 19: the text, or the path of an HTML file when html is 1
  int16_t html = 0;     // 20
  // 21 to 25: absent in the 20-argument form; empty entries are skipped.
  std::optional<std::vector<QString>> attachments;
};

class MailerAddIn : public SiblingAddIn {
 public:
  using SiblingAddIn::SiblingAddIn;

  // Writes the message as <mailFolder>/outbox/<unique name>.eml and, with a
  // mail relay, delivers it. Returns "" when written (and delivered), else
  // the reason it was not (a wrong token, no recipient, an unreadable page
  // or attachment, an unwritable outbox, the relay's refusal or silence).
  QString SendMail(const MailArguments& args);
};

// Whether a message given as text (HTML flag 0) is HTML: it holds a tag of
// the kinds messages are written with (the notices' <b>, <br>, <font>). A
// comment typed as plain text is not.
bool LooksLikeHtml(const QString& body);

// The plain-text alternative of an HTML message: lines where the markup
// breaks them, no tags, character references read.
QString HtmlToPlainText(const QString& html);

// The outbox of a mail folder.
QString MailOutboxFolder(const QString& mailFolder);

// Tests make the add-in refuse or fail: the `nth` SendMail call from now
// (1 = the next) answers `reason` when it is not empty, else raises
// AutomationError as a failing automation call does. 0 switches it off.
void FailSendMailForTests(int nth, const QString& reason = QString());
// How many SendMail calls were made since the last FailSendMailForTests.
int SendMailCallsForTests();

}  // namespace veltrane::platform
