#pragma once
// Printing an item's linked files by their type. The files are handed to a
// print command: PDF files go to the system's print command as they are;
// word-processor documents, spreadsheets and drawings are first turned into
// PDF by a headless office converter when one is installed. Tests install a
// printer of their own that records what it was given.

#include <QString>
#include <QStringList>
#include <memory>

namespace veltrane {

// The types of file that print, in the order of their flags in the
// attachment print types setting.
enum class AttachmentKind { None, Word, Excel, Pdf, Visio };

// The file type of a path: the text after its last ".", trimmed and
// upper-cased (the whole path when it has no "."), looked up among
// DOC/DOCX, XLS/XLSX, PDF and VSD; None for any other.
AttachmentKind AttachmentFileKind(const QString& path);

// Whether the flags (four characters, "1" enabling Word, Excel, PDF and
// drawing files in that order) enable the kind. A missing position disables.
bool AttachmentKindEnabled(AttachmentKind kind, const QString& flags);

// Prints one file. Returns false with `error` set when the file could not be
// handed over (no converter for an office file, a print command that failed).
class AttachmentPrinter {
 public:
  virtual ~AttachmentPrinter() = default;
  virtual bool Print(AttachmentKind kind, const QString& path, QString& error) = 0;
};

// The system's printer: `lp` for PDF files; office files converted to PDF by
// `soffice --headless --convert-to pdf` first. A spreadsheet prints its first
// worksheet only: the converter is given a copy of the workbook that holds
// no other (an .xls workbook is turned into .xlsx for that first).
class CommandAttachmentPrinter : public AttachmentPrinter {
 public:
  bool Print(AttachmentKind kind, const QString& path, QString& error) override;
};

// Writes to `out` a copy of the .xlsx workbook at `path` that holds its
// first worksheet only, shown; false with the reason when the file is no
// workbook this can read.
bool WriteFirstSheetWorkbook(const QString& path, const QString& out, QString& error);

// The installed printer (the command printer unless one was set).
AttachmentPrinter& CurrentAttachmentPrinter();
// Installs a printer; nullptr puts the command printer back.
void SetAttachmentPrinter(std::unique_ptr<AttachmentPrinter> printer);

// The paths of the global attachments, in stored order. Throws DbError.
QStringList GlobalAttachmentPaths();
// The paths of the item's own attachments, in stored order. Throws DbError.
QStringList ItemAttachmentPaths(const QString& itemNumber);

}  // namespace veltrane
