/*
 * Sends linked files to the printer by type and lists their stored paths from the database. A PDF
 * goes straight to PrintPdfFile; Word and Visio files pass through Convert first, and an Excel
 * file is also cut down to one sheet by WriteFirstSheetWorkbook. Intermediate files live in a
 * temporary folder that lasts for one Print call. The printer in use sits in one process-wide
 * slot, which CurrentAttachmentPrinter fills when it is empty and SetAttachmentPrinter replaces.
 */
#include "printing/attachment_printing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "attachments/attachment_links.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/zip_archive.h"
#include "printing/print_command.h"
#include "records/attachment_rows.h"

namespace veltrane {
namespace {

// The slot is returned by reference so that both accessors at the end can assign to it.
std::unique_ptr<AttachmentPrinter>& Installed() {
  static std::unique_ptr<AttachmentPrinter> printer;
  return printer;
}

const QString kNoConverter = QStringLiteral(
    "no office converter is installed: word-processor, spreadsheet and drawing files print after a headless "
    "office suite (its soffice command) has turned them into PDF");

QString OfficeConverter() {
  QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  return office;
}

// Converts `path` into the format `to` ("pdf", "xlsx") in `folder`; the path
// of the file made, or empty with the reason.
QString Convert(const QString& office, const QString& path, const QString& to, const QString& folder, QString& error) {
  if (!RunCommand(
          office,
          {QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), folder, path},
          kNoConverter, error)) {
    return QString();
  }
  // The converter is given only a folder and picks the file name itself, so the name is rebuilt
  // here: plan.v2.docx turned into pdf is plan.v2.pdf, because completeBaseName drops only the
  // last suffix.
  const QString made = QDir(folder).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".") + to);
  // A run that reports success still counts as failed when the expected file is absent.
  if (!QFileInfo::exists(made)) {
    error = QStringLiteral("the office converter could not turn %1 into %2").arg(QFileInfo(path).fileName(), to);
    return QString();
  }
  return made;
}

// The word boundary keeps sheet from matching sheets, and definedName from matching definedNames.
// A match with content ends at the first closing tag of that name, so this suits elements that do
// not nest in themselves. The name enters the pattern unescaped and must hold no pattern
// characters.
QRegularExpression Element(const QString& name) {
  // An element with or without a namespace prefix, empty or not.
  return QRegularExpression(QStringLiteral("<(?:\\w+:)?%1\\b[^>]*?(?:/>|>.*?</(?:\\w+:)?%1>)").arg(name),
                            QRegularExpression::DotMatchesEverythingOption);
}

// The required leading space stops Id from matching inside a longer name such as sheetId. Only
// double-quoted values are found, and a missing attribute gives an empty string just as an empty
// value does.
QString Attribute(const QString& element, const QString& name) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("\\s%1\\s*=\\s*\"([^\"]*)\"").arg(QRegularExpression::escape(name)))
          .match(element);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

bool WriteFirstSheetWorkbook(const QString& path, const QString& out, QString& error) {
  std::optional<ZipMembers> members = ReadZip(path, error);
  if (!members) return false;
  // The pointer leads into `members`, so writing through it changes what WriteZip stores at the
  // end.
  const auto member = [&](const QString& name) -> QByteArray* {
    for (auto& [n, content] : *members) {
      if (n == name) return &content;
    }
    return nullptr;
  };
  QByteArray* workbook = member(QStringLiteral("xl/workbook.xml"));
  QByteArray* links = member(QStringLiteral("xl/_rels/workbook.xml.rels"));
  if (!workbook || !links) {
    error = path + QStringLiteral(": not a workbook");
    return false;
  }
  QString book = QString::fromUtf8(*workbook);
  const QString rels = QString::fromUtf8(*links);
  // The relationships that lead to worksheets (not chart sheets).
  QStringList worksheets;
  for (const QRegularExpressionMatch& m : Element(QStringLiteral("Relationship")).globalMatch(rels)) {
    if (Attribute(m.captured(0), QStringLiteral("Type")).endsWith(QLatin1String("/worksheet"))) {
      worksheets << Attribute(m.captured(0), QStringLiteral("Id"));
    }
  }
  const QRegularExpressionMatch list = Element(QStringLiteral("sheets")).match(book);
  if (!list.hasMatch()) {
    error = path + QStringLiteral(": the workbook lists no sheets");
    return false;
  }
  QString kept;
  int index = -1;
  int position = 0;
  // Sheets are walked in the workbook's own order, and `position` counts chart sheets too, because
  // localSheetId below numbers the entries of this whole list.
  for (const QRegularExpressionMatch& m : Element(QStringLiteral("sheet")).globalMatch(list.captured(0))) {
    const QString sheet = m.captured(0);
    QString id;
    for (const QString& attribute : {QStringLiteral("r:id"), QStringLiteral("relationships:id")}) {
      if (id.isEmpty()) id = Attribute(sheet, attribute);
    }
    // The prefix is whatever the workbook bound to the relationships namespace, so as a last
    // resort any prefixed id is accepted. sheetId has no colon and cannot match.
    if (id.isEmpty()) {
      const QRegularExpressionMatch any =
          QRegularExpression(QStringLiteral("\\s\\w+:id\\s*=\\s*\"([^\"]*)\"")).match(sheet);
      if (any.hasMatch()) id = any.captured(1);
    }
    if (worksheets.contains(id)) {
      kept = sheet;
      index = position;
      break;
    }
    ++position;
  }
  if (kept.isEmpty()) {
    error = path + QStringLiteral(": the workbook has no worksheet");
    return false;
  }
  // The first worksheet prints even when it is hidden in the workbook.
  kept.replace(QRegularExpression(QStringLiteral("\\sstate\\s*=\\s*\"[^\"]*\"")), QString());
  // The original opening and closing tags are reused so that their prefix and attributes survive.
  // The offsets in `list` are still valid because `book` has not changed since the match.
  const QString opening = list.captured(0).left(list.captured(0).indexOf(QLatin1Char('>')) + 1);
  const QString closing = list.captured(0).mid(list.captured(0).lastIndexOf(QLatin1Char('<')));
  book.replace(list.capturedStart(0), list.capturedLength(0), opening + kept + closing);
  // Names that belong to the sheets left out go; the kept sheet's move to its
  // new place, the first.
  QString names;
  // With sheets Chart, Data and More, Data is kept and `index` is 1: names with localSheetId 1 get
  // 0, those with 0 or 2 are dropped, and names without one stay as they are.
  for (const QRegularExpressionMatch& m : Element(QStringLiteral("definedName")).globalMatch(book)) {
    const QString local = Attribute(m.captured(0), QStringLiteral("localSheetId"));
    if (local.isEmpty()) {
      names += m.captured(0);
    } else if (local.toInt() == index) {
      names += QString(m.captured(0))
                   .replace(QStringLiteral("localSheetId=\"") + local + QStringLiteral("\""),
                            QStringLiteral("localSheetId=\"0\""));
    }
  }
  const QRegularExpressionMatch definedNames = Element(QStringLiteral("definedNames")).match(book);
  if (definedNames.hasMatch()) {
    const QString whole = definedNames.captured(0);
    const QString replacement = names.isEmpty() ? QString()
                                                : whole.left(whole.indexOf(QLatin1Char('>')) + 1) + names +
                                                      whole.mid(whole.lastIndexOf(QLatin1Char('<')));
    book.replace(definedNames.capturedStart(0), definedNames.capturedLength(0), replacement);
  }
  // These attributes are positions in the old sheet list and could point past the single sheet
  // left.
  book.replace(QRegularExpression(QStringLiteral("\\s(activeTab|firstSheet)\\s*=\\s*\"[^\"]*\"")), QString());
  *workbook = book.toUtf8();
  // Only xl/workbook.xml has changed; the other members, sheet parts included, are written back as
  // read.
  return WriteZip(out, *members, error);
}

AttachmentKind AttachmentFileKind(const QString& path) {
  // Plan.v2.DocX with a trailing blank gives DOCX and so Word; a bare pdf without a dot gives PDF.
  const QString trimmed = path.trimmed();
  const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
  const QString type = (dot < 0 ? trimmed : trimmed.mid(dot + 1)).trimmed().toUpper();
  if (type == QLatin1String("DOC") || type == QLatin1String("DOCX")) return AttachmentKind::Word;
  if (type == QLatin1String("XLS") || type == QLatin1String("XLSX")) return AttachmentKind::Excel;
  if (type == QLatin1String("PDF")) return AttachmentKind::Pdf;
  if (type == QLatin1String("VSD")) return AttachmentKind::Visio;
  return AttachmentKind::None;
}

bool AttachmentKindEnabled(AttachmentKind kind, const QString& flags) {
  int position = 0;
  switch (kind) {
    case AttachmentKind::Word: position = 0; break;
    case AttachmentKind::Excel: position = 1; break;
    case AttachmentKind::Pdf: position = 2; break;
    case AttachmentKind::Visio: position = 3; break;
    case AttachmentKind::None: return false;
  }
  // Flags 101 enable Word and PDF; Visio looks at position 3, past the end, and is disabled.
  return position < flags.size() && flags.at(position) == QLatin1Char('1');
}

bool CommandAttachmentPrinter::Print(AttachmentKind kind, const QString& path, QString& error) {
  if (!QFileInfo(path).isFile()) {
    error = path + QStringLiteral(": no such file");
    return false;
  }
  if (kind == AttachmentKind::Pdf) return PrintPdfFile(path, QString(), 1, error);
  const QString office = OfficeConverter();
  if (office.isEmpty()) {
    error = kNoConverter;
    return false;
  }
  // The folder and its contents are deleted when this object goes out of scope, so PrintPdfFile
  // must no longer need the PDF once it has returned.
  QTemporaryDir work;
  if (!work.isValid()) {
    error = work.errorString();
    return false;
  }
  QString document = path;
  if (kind == AttachmentKind::Excel) {
    QString workbook = path;
    if (path.trimmed().section(QLatin1Char('.'), -1).trimmed().toUpper() == QLatin1String("XLS")) {
      // The converted and the trimmed workbook share one file name, so each gets its own folder;
      // in a single folder the second would overwrite the first.
      const QDir converted(work.filePath(QStringLiteral("xlsx")));
      QDir().mkpath(converted.path());
      workbook = Convert(office, path, QStringLiteral("xlsx"), converted.path(), error);
      if (workbook.isEmpty()) return false;
    }
    // The copy keeps the workbook's name: the converter names its PDF by it.
    const QDir trimmed(work.filePath(QStringLiteral("first")));
    QDir().mkpath(trimmed.path());
    document = trimmed.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx"));
    if (!WriteFirstSheetWorkbook(workbook, document, error)) return false;
  }
  const QString pdf = Convert(office, document, QStringLiteral("pdf"), work.path(), error);
  if (pdf.isEmpty()) return false;
  return PrintPdfFile(pdf, QString(), 1, error);
}

AttachmentPrinter& CurrentAttachmentPrinter() {
  if (!Installed()) Installed() = std::make_unique<CommandAttachmentPrinter>();
  return *Installed();
}

// Assigning destroys the previous printer, so references obtained earlier from
// CurrentAttachmentPrinter become invalid.
void SetAttachmentPrinter(std::unique_ptr<AttachmentPrinter> printer) { Installed() = std::move(printer); }

QStringList GlobalAttachmentPaths() {
  Database db = OpenMainDb();
  QStringList paths;
  for (const AttachmentRow& row : ReadGlobalAttachments(db)) paths << row.path;
  return paths;
}

QStringList ItemAttachmentPaths(const QString& itemNumber) {
  Database db = OpenMainDb();
  QStringList paths;
  for (const AttachmentRow& row : ReadAttachments(db, itemNumber)) paths << row.path;
  return paths;
}

}  // namespace veltrane
