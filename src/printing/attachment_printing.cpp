#include "printing/attachment_printing.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "attachments/attachment_links.h"
#include "common/database.h"
#include "common/main_db.h"
#include "records/attachment_rows.h"

namespace veltrane {
namespace {

std::unique_ptr<AttachmentPrinter>& Installed() {
  static std::unique_ptr<AttachmentPrinter> printer;
  return printer;
}

// Runs a program to its end; false with the reason when it cannot start,
// crashes or ends with a non-zero code.
bool Run(const QString& program, const QStringList& arguments, QString& error) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(10000)) {
    error = program + QStringLiteral(": ") + process.errorString();
    return false;
  }
  process.waitForFinished(120000);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    error = program + QStringLiteral(": ") + QString::number(process.exitCode()) + QStringLiteral(": ") +
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}

}  // namespace

AttachmentKind AttachmentFileKind(const QString& path) {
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
  return position < flags.size() && flags.at(position) == QLatin1Char('1');
}

bool CommandAttachmentPrinter::Print(AttachmentKind kind, const QString& path, QString& error) {
  if (kind == AttachmentKind::Pdf) return Run(QStringLiteral("lp"), {path}, error);
  QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  if (office.isEmpty()) {
    error = QStringLiteral("no office converter is installed");
    return false;
  }
  QTemporaryDir out;
  if (!Run(office,
           {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
            QStringLiteral("--outdir"), out.path(), path},
           error)) {
    return false;
  }
  const QStringList made = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
  if (made.isEmpty()) {
    error = QStringLiteral("the office converter made no PDF file");
    return false;
  }
  return Run(QStringLiteral("lp"), {QDir(out.path()).filePath(made.first())}, error);
}

AttachmentPrinter& CurrentAttachmentPrinter() {
  if (!Installed()) Installed() = std::make_unique<CommandAttachmentPrinter>();
  return *Installed();
}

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
