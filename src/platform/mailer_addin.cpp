/*
 * Turns the arguments of one call into a MIME message, files it in the outbox and hands the filed
 * message on for delivery. The arguments are checked first; then the builder takes addresses,
 * subject, text and attachments, the remaining headers are set on the constructed message, and the
 * file is committed before delivery starts. Refusals and VMime's exceptions come back as text
 * rather than as exceptions. Two pieces of process-wide state stand beside this: the test hook,
 * which also counts the calls, and the sequence number used in outbox names.
 */
#include "platform/mailer_addin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <mutex>
#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

#include "platform/host_library.h"
#include "platform/mail_relay.h"

namespace veltrane::platform {
namespace {

// The variable is there for its initializer, which runs during static initialization and registers
// a factory; the factory builds a new MailerAddIn at each call.
const bool kRegistered = [] {
  RegisterAutomationClass(kMailerProgId,
                          [](const InstalledAddIn& installed) { return std::make_unique<MailerAddIn>(installed); });
  return true;
}();

// With nth at 0 no call is made to fail, but calls still counts. An empty reason selects the
// exception instead of a returned text.
struct FailureHook {
  int nth = 0;
  QString reason;
  int calls = 0;
};
// Returned by reference, so that the test functions and SendMail work on the same object.
FailureHook& Hook() {
  static FailureHook hook;
  return hook;
}

// VMime needs a platform handler before it builds messages. The once flag keeps later or
// concurrent calls from setting it again.
void UsePosixPlatform() {
  static std::once_flag once;
  std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

std::string Utf8(const QString& text) { return text.toStdString(); }
// The charset goes with the bytes, so that VMime can encode a header with text beyond ASCII
// correctly.
vmime::text Text(const QString& text) { return vmime::text(Utf8(text), vmime::charsets::UTF_8); }
// A name that only repeats the address is left out rather than shown twice.
vmime::mailbox Mailbox(const QString& name, const QString& address) {
  const vmime::emailAddress email(Utf8(address.trimmed()));
  // Both sides are compared without outer blanks and without regard to case.
  if (name.trimmed().isEmpty() || name.trimmed().compare(address.trimmed(), Qt::CaseInsensitive) == 0) {
    return vmime::mailbox(email);
  }
  return vmime::mailbox(Text(name.trimmed()), email);
}

// Gives nullopt when the file cannot be opened, while an empty file gives an empty string. Callers
// rely on the difference: an empty attachment is still attached.
std::optional<std::string> ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Unique within the outbox: time of sending and a sequence number.
QString NewMessagePath(const QString& outbox) {
  // Keeps rising through the life of the process, so two messages within one millisecond get
  // different names. The loop below covers names already left there by an earlier run. The number
  // is padded to four digits (7 becomes 0007) and simply grows longer beyond 9999.
  static int sequence = 0;
  const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
  QString path;
  do {
    path = QDir(outbox).filePath(QStringLiteral("%1-%2.eml").arg(stamp).arg(++sequence, 4, 10, QChar('0')));
  } while (QFileInfo::exists(path));
  return path;
}

// The media type of an attached file by its name: a page goes as a page, a
// PDF as a PDF, anything unknown as plain bytes.
vmime::mediaType AttachmentType(const QString& path) {
  // Matching by extension alone means the file's content plays no part in the choice.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  const QString name = type.isValid() && !type.isDefault() ? type.name() : QStringLiteral("application/octet-stream");
  return vmime::mediaType(Utf8(name));
}

// Pictures put into a page as data URIs go into the message as parts of
// their own that the page names by content id: mail programs show those,
// and many refuse pictures inside the page's text.
std::string EmbedPicturesAsParts(const std::string& html, vmime::htmlTextPart& part) {
  // Group 1 is the tag up to the address, 2 the quote mark, 3 the media type and 4 the base64
  // data. The closing \2 demands the same quote mark that opened the value. Pictures with an
  // ordinary address do not match and stay as they are.
  static const QRegularExpression picture(
      QStringLiteral(R"re((<img\b[^>]*?\bsrc\s*=\s*)(["'])data:([\w.+-]+/[\w.+-]+);base64,([A-Za-z0-9+/=\s]*)\2)re"),
      QRegularExpression::CaseInsensitiveOption);
  const QString text = QString::fromUtf8(html.data(), qsizetype(html.size()));
  QString out;
  qsizetype from = 0;
  for (const QRegularExpressionMatch& m : picture.globalMatch(text)) {
    // Blanks and line breaks, which the pattern lets into the data, are skipped by the decoder.
    const QByteArray data = QByteArray::fromBase64(m.captured(4).toLatin1());
    // The object is added to the very part whose text the caller sets afterwards; the reference
    // written into the page would otherwise point to nothing. A picture that occurs twice becomes
    // two objects.
    const vmime::shared_ptr<const vmime::htmlTextPart::embeddedObject> object = part.addObject(
        vmime::make_shared<vmime::stringContentHandler>(std::string(data.constData(), size_t(data.size()))),
        vmime::encoding(vmime::encodingTypes::BASE64), vmime::mediaType(Utf8(m.captured(3))));
    out += text.mid(from, m.capturedStart() - from);
    out += m.captured(1) + m.captured(2) + QString::fromStdString(object->getReferenceId()) + m.captured(2);
    from = m.capturedEnd();
  }
  // The rest after the last picture, or the whole page when there was none.
  out += text.mid(from);
  return Utf8(out);
}

}  // namespace

bool LooksLikeHtml(const QString& body) {
  // The word boundary after the name keeps longer words out: "<b>" and "</font>" match, "<bold>"
  // and "2 < 3" do not.
  static const QRegularExpression tag(
      QStringLiteral("<\\s*/?\\s*(html|body|br|p|b|i|u|em|strong|font|div|span|table|tr|td|th|a|h[1-6]|ul|ol|li|hr|"
                     "img|center)\\b[^<>]*>"),
      QRegularExpression::CaseInsensitiveOption);
  return tag.match(body).hasMatch();
}

// Works by successive replacements whose order matters: whole elements go first, then source line
// ends, then markup becomes line breaks, and character references are read only once the tags are
// gone.
QString HtmlToPlainText(const QString& html) {
  using RE = QRegularExpression;
  const RE::PatternOptions options = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;
  QString text = html;
  // Removed with their content, since the general tag removal below would leave style rules and
  // scripts standing as text.
  text.remove(RE(QStringLiteral("<(head|style|script)\\b.*?</\\1\\s*>"), options));
  // Taken out before the other tags because a comment may itself contain ">".
  text.remove(RE(QStringLiteral("<!--.*?-->"), options));
  // Line ends in the source are blanks in HTML; the markup makes the lines.
  text.replace(RE(QStringLiteral("\\s+")), QStringLiteral(" "));
  // Line breaks are put in after the blanks were collapsed; earlier they would have been collapsed
  // too.
  text.replace(RE(QStringLiteral("<br\\b[^>]*>"), options), QStringLiteral("\n"));
  text.replace(RE(QStringLiteral("<li\\b[^>]*>"), options), QStringLiteral("\n- "));
  text.replace(RE(QStringLiteral("</?(p|div|tr|table|h[1-6]|ul|ol|hr|center)\\b[^>]*>"), options),
               QStringLiteral("\n"));
  text.replace(RE(QStringLiteral("</t[dh]\\s*>"), options), QStringLiteral(" "));
  // Must precede the reading of references: "&lt;b&gt;" is text to be shown, and decoded first it
  // would be removed here as a tag.
  text.remove(RE(QStringLiteral("<[^>]*>")));
  // Character references, "&amp;" last so that "&amp;lt;" stays "&lt;".
  static const std::pair<const char*, const char*> kNamed[] = {{"&nbsp;", " "},  {"&lt;", "<"},   {"&gt;", ">"},
                                                               {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
  for (const auto& [name, character] : kNamed) {
    text.replace(QLatin1String(name), QLatin1String(character), Qt::CaseInsensitive);
  }
  QString decoded;
  qsizetype from = 0;
  for (const QRegularExpressionMatch& m : RE(QStringLiteral("&#(x?)([0-9a-f]+);"), options).globalMatch(text)) {
    bool ok = false;
    // "&#65;" is read in base 10 and "&#x41;" in base 16, both giving "A". A number that does not
    // parse, such as "&#4a;", and one that is zero or beyond Unicode's range stay as written.
    const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
    decoded += text.mid(from, m.capturedStart() - from);
    decoded += ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1)
                                                  : m.captured(0);
    from = m.capturedEnd();
  }
  decoded += text.mid(from);
  decoded.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
  QStringList lines = decoded.split(QLatin1Char('\n'));
  // Trimming comes before the joining, so that lines holding only blanks count as empty when runs
  // of three or more line ends shrink to two.
  for (QString& line : lines) line = line.trimmed();
  QString joined = lines.join(QLatin1Char('\n'));
  joined.replace(RE(QStringLiteral("\n{3,}")), QStringLiteral("\n\n"));
  return joined.trimmed();
}

QString MailOutboxFolder(const QString& mailFolder) { return QDir(mailFolder).filePath(QStringLiteral("outbox")); }

// Replaces the whole hook, which also sets the call count back to 0.
void FailSendMailForTests(int nth, const QString& reason) { Hook() = FailureHook{nth, reason, 0}; }
int SendMailCallsForTests() { return Hook().calls; }

QString MailerAddIn::SendMail(const MailArguments& args) {
  FailureHook& hook = Hook();
  // Counted before any check, so refused and failing calls are included.
  ++hook.calls;
  // Equality makes just this one call fail; the calls after it go through normally. The exception
  // is thrown outside the try block below and reaches the caller.
  if (hook.nth > 0 && hook.calls == hook.nth) {
    if (!hook.reason.isEmpty()) return hook.reason;
    throw AutomationError(QString::fromLatin1(kMailerProgId));
  }
  if (args.accessToken != HostLibraryToken()) return QStringLiteral("Access denied: invalid token.");
  if (args.toAddress.trimmed().isEmpty()) return QStringLiteral("No recipient address.");
  if (args.mailFolder.trimmed().isEmpty()) return QStringLiteral("No mail folder.");
  UsePosixPlatform();
  try {
    vmime::messageBuilder mb;
    mb.setExpeditor(Mailbox(args.userName, args.userEMail));
    mb.getRecipients().appendAddress(vmime::make_shared<vmime::mailbox>(Mailbox(args.toName, args.toAddress)));
    if (!args.copyTo.trimmed().isEmpty()) {
      mb.getCopyRecipients().appendAddress(vmime::make_shared<vmime::mailbox>(Mailbox({}, args.copyTo)));
    }
    if (!args.blindCopyTo.trimmed().isEmpty()) {
      mb.getBlindCopyRecipients().appendAddress(vmime::make_shared<vmime::mailbox>(Mailbox({}, args.blindCopyTo)));
    }
    mb.setSubject(Text(args.subject));

    std::optional<std::string> html;
    // Only the value 1 makes the body a path. With any other value the body is the message itself,
    // and its markup decides between HTML and plain text.
    if (args.html == 1) {
      html = ReadAll(args.body);
      if (!html) return QStringLiteral("Cannot read the message page %1.").arg(args.body);
    } else if (LooksLikeHtml(args.body)) {
      // The notices write their message with markup: it is read as HTML.
      html = Utf8(args.body);
    }
    if (html) {
      // The text part has to be constructed with its type before it is fetched; the type is what
      // makes the cast to htmlTextPart succeed.
      mb.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_HTML));
      auto part = vmime::dynamicCast<vmime::htmlTextPart>(mb.getTextPart());
      part->setCharset(vmime::charsets::UTF_8);
      // The pictures join the part while its text is being prepared. The plain alternative is made
      // from the original page, where the picture tags drop out together with their data.
      part->setText(vmime::make_shared<vmime::stringContentHandler>(EmbedPicturesAsParts(*html, *part)));
      // Mail programs that show no HTML show the same message as text.
      part->setPlainText(vmime::make_shared<vmime::stringContentHandler>(
          Utf8(HtmlToPlainText(QString::fromUtf8(html->data(), qsizetype(html->size()))))));
    } else {
      mb.constructTextPart(vmime::mediaType(vmime::mediaTypes::TEXT, vmime::mediaTypes::TEXT_PLAIN));
      auto part = mb.getTextPart();
      part->setCharset(vmime::charsets::UTF_8);
      part->setText(vmime::make_shared<vmime::stringContentHandler>(Utf8(args.body)));
    }

    if (args.attachments) {
      for (const QString& path : *args.attachments) {
        if (path.trimmed().isEmpty()) continue;
        const std::optional<std::string> data = ReadAll(path.trimmed());
        // One unreadable attachment ends the call before anything is written to the outbox.
        if (!data) return QStringLiteral("Cannot read the attachment %1.").arg(path.trimmed());
        mb.appendAttachment(vmime::make_shared<vmime::defaultAttachment>(
            vmime::make_shared<vmime::stringContentHandler>(*data), vmime::encoding(vmime::encodingTypes::BASE64),
            AttachmentType(path.trimmed()), vmime::text(),
            vmime::word(Utf8(QFileInfo(path.trimmed()).fileName()), vmime::charsets::UTF_8)));
      }
    }

    vmime::shared_ptr<vmime::message> message = mb.construct();
    vmime::shared_ptr<vmime::header> header = message->getHeader();
    if (!args.replyTo.trimmed().isEmpty()) { header->ReplyTo()->setValue(Mailbox(args.userName, args.replyTo)); }
    if (!args.returnPath.trimmed().isEmpty()) {
      // Split at the first "@": the part before it is the local part, all after it the domain.
      // Without an "@" the domain is empty.
      header->ReturnPath()->setValue(vmime::path(Utf8(args.returnPath.trimmed().section('@', 0, 0)),
                                                 Utf8(args.returnPath.trimmed().section('@', 1))));
    }
    // A blank value leaves the header out altogether instead of writing it empty.
    const auto custom = [&](const char* name, const QString& value) {
      if (value.trimmed().isEmpty()) return;
      // Written as the standard fields are: text beyond ASCII is encoded.
      vmime::shared_ptr<vmime::headerField> field = vmime::headerFieldFactory::getInstance()->create(name);
      field->setValue(Text(value.trimmed()));
      header->appendField(field);
    };
    // "NORMAL" in any case becomes 3; another value is passed on as given.
    custom("X-Priority",
           args.priority.trimmed().toUpper() == QLatin1String("NORMAL") ? QStringLiteral("3") : args.priority);
    custom("X-Mailer", args.program);
    custom("X-Reference", args.reference);
    custom("X-Sender-Account", args.account);
    custom("X-Sender-Machine", args.machine);
    custom("X-Sender-Site", args.site);

    const QString outbox = MailOutboxFolder(args.mailFolder);
    if (!QDir().mkpath(outbox)) return QStringLiteral("Cannot make the outbox folder %1.").arg(outbox);
    // QSaveFile writes to a temporary file and renames it on commit, so an unfinished message
    // never appears under its .eml name.
    QSaveFile file(NewMessagePath(outbox));
    if (!file.open(QIODevice::WriteOnly))
      return QStringLiteral("Cannot write to the outbox: %1.").arg(file.errorString());
    const std::string text = message->generate();
    // The result needs no check here, because commit fails when an earlier write did.
    file.write(text.data(), static_cast<qint64>(text.size()));
    if (!file.commit()) return QStringLiteral("Cannot write to the outbox: %1.").arg(file.errorString());
    // Reached only with the file in place. What delivery answers becomes the answer of the whole
    // call, so a refused message can still have its file in the outbox.
    return DeliverFromOutbox(args.mailFolder, file.fileName(), message);
  } catch (const vmime::exception& e) {
    return QStringLiteral("Cannot build the message: %1").arg(QString::fromStdString(e.what()));
  }
}

}  // namespace veltrane::platform
