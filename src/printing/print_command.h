#pragma once
// The system's print command. Pages and attached files reach a printer as
// PDF files handed to `lp` (CUPS), which answers whether the job was taken:
// with no printer, or a printer that does not accept jobs, it says why.

#include <QString>
#include <QStringList>

namespace veltrane {

// Runs a program to its end. False with the reason in `error` when it cannot
// start (`missing` then names what is not installed), crashes or ends with a
// non-zero code (its own error output, else its exit code).
bool RunCommand(const QString& program, const QStringList& arguments, const QString& missing, QString& error);

// Hands a PDF file to the print command: to `printerName`, or to the system's
// default printer when it is empty, `copies` times. False with the reason
// when the job was not taken.
bool PrintPdfFile(const QString& path, const QString& printerName, int copies, QString& error);

// The queue a job for `printerName` (empty: the system's default printer)
// went to, when the print system (`lpstat`) reports it stopped: a job sent
// there was taken, and waits until the printer is resumed. Empty when the
// queue runs, or when the print system cannot say.
QString StoppedPrintQueue(const QString& printerName);

}  // namespace veltrane
