/*
 * Works out where templates and filled pages lie, and turns a filled page into one file that
 * carries its own pictures. WriteSelfContainedPage reads the page, EmbedPagePictures walks its img
 * tags and asks FindPagePicture for the file behind each, and the result goes into the "mail"
 * folder. MailPageName makes a file name from an item number.
 */
#include "printing/print_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "common/process_state.h"

namespace veltrane {

QString TemplateFolder() { return QDir(State().ProgramPath).filePath(QStringLiteral("templates")); }

QString TemplatePath(const QString& fileName) { return QDir(TemplateFolder()).filePath(fileName); }

QString PrintPageFolder() {
  const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                             .filePath(QStringLiteral("veltrane/pages"));
  QDir().mkpath(folder);
  return folder;
}

QString PrintPagePath(const QString& fileName) { return QDir(PrintPageFolder()).filePath(fileName); }

QString FindPagePicture(const QString& pagePath, const QString& reference) {
  QString name = reference.trimmed();
  if (name.isEmpty()) return QString();
  const QUrl url(name);
  // A scheme of one letter is taken for a drive letter, as in "C:/logo.jpg", and goes on as a
  // path.
  if (url.isLocalFile()) {
    name = url.toLocalFile();
  } else if (!url.scheme().isEmpty() && url.scheme().size() > 1) {
    return QString();  // on the web, or already inside the page
  }
  QStringList candidates;
  if (QFileInfo(name).isAbsolute()) {
    candidates << name;
  } else {
    // The name is tried as written and then percent-decoded, so "my%20logo.jpg" also finds "my
    // logo.jpg". For each form the page's folder comes before the templates folder.
    for (const QString& relative : {name, QUrl::fromPercentEncoding(name.toUtf8())}) {
      candidates << QDir(QFileInfo(pagePath).absolutePath()).filePath(relative)
                 << QDir(TemplateFolder()).filePath(relative);
    }
  }
  for (const QString& candidate : candidates) {
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).absoluteFilePath();
  }
  return QString();
}

QString EmbedPagePictures(const QString& html, const QString& pagePath) {
  // Group 1 keeps the tag up to and including the equals sign. The value lands in group 2, 3 or 4,
  // depending on whether it stands in double quotes, single quotes or none.
  static const QRegularExpression source(
      QStringLiteral(R"re((<img\b[^>]*?\bsrc\s*=\s*)(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"),
      QRegularExpression::CaseInsensitiveOption);
  QString page;
  qsizetype from = 0;
  for (const QRegularExpressionMatch& m : source.globalMatch(html)) {
    QString reference = m.captured(2);
    if (reference.isEmpty()) reference = m.captured(3);
    if (reference.isEmpty()) reference = m.captured(4);
    const QString file = FindPagePicture(pagePath, reference);
    QFile picture(file);
    // Skipping leaves the copy position where it is, so the untouched tag is copied along with the
    // text before the next embedded picture, or with the rest of the page.
    if (file.isEmpty() || !picture.open(QIODevice::ReadOnly)) continue;
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    page += html.mid(from, m.capturedStart() - from);
    page += m.captured(1) + QLatin1Char('"') + QStringLiteral("data:") + type + QStringLiteral(";base64,") +
            QString::fromLatin1(picture.readAll().toBase64()) + QLatin1Char('"');
    from = m.capturedEnd();
  }
  page += html.mid(from);
  return page;
}

QString WriteSelfContainedPage(const QString& pagePath, const QString& fileName, QString& error) {
  QFile source(pagePath);
  if (!source.open(QIODevice::ReadOnly)) {
    error = pagePath + QStringLiteral(": ") + source.errorString();
    return QString();
  }
  // The pictures are looked up from the original page's path, because relative names refer to its
  // folder and not to "mail".
  const QString html = EmbedPagePictures(QString::fromUtf8(source.readAll()), pagePath);
  const QString folder = PrintPagePath(QStringLiteral("mail"));
  QDir().mkpath(folder);
  // QSaveFile puts the file in place only at commit, so a failed write leaves an earlier page of
  // the same name as it was.
  QSaveFile page(QDir(folder).filePath(fileName));
  const QByteArray bytes = html.toUtf8();
  if (!page.open(QIODevice::WriteOnly) || page.write(bytes) != bytes.size() || !page.commit()) {
    error = page.fileName() + QStringLiteral(": ") + page.errorString();
    return QString();
  }
  return page.fileName();
}

QString MailPageName(const QString& itemNumber) {
  QString name = itemNumber.trimmed();
  if (name.isEmpty()) return QStringLiteral("Report.htm");
  // Letters and digits of every script stay (the message encodes the name);
  // anything that could leave the folder or upset a mail program does not.
  for (QChar& c : name) {
    // "AB/12 #7" becomes "AB_12__7".
    if (!c.isLetterOrNumber() && c != '.' && c != '_' && c != '-') c = QLatin1Char('_');
  }
  // A leading dot would make a hidden file on Unix, so ".x" becomes "_.x".
  if (name.startsWith(QLatin1Char('.'))) name.prepend(QLatin1Char('_'));
  return name + QStringLiteral(".htm");
}

}  // namespace veltrane
