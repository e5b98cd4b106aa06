#pragma once
// Where a shown report goes: the clipboard text, a new workbook and the
// printed page. The window drives them; the work is here.

#include <QString>
#include <QStringList>
#include <functional>

#include "printing/item_printout.h"

namespace veltrane {

namespace platform {
class Spreadsheet;
}

// Every line followed by CR LF.
QString ReportClipboardText(const QStringList& lines);

// A new workbook in `sheet` holding the lines in column A from row 1, each
// trimmed and entered as text in the fixed font "Courier", column A 90
// characters wide. `progress` hears the whole percentage done after each
// line. Throws what the spreadsheet throws.
void FillReportSheet(const QStringList& lines, platform::Spreadsheet& sheet,
                     const std::function<void(int percent)>& progress = {});

// The report template filled line by line: the host's company and support
// lines, the date, time, user, version and data folder tags, the user's
// name for "////USER\\\\", the own header image for "CMP.JPG" (asked only
// when a line holds it), and the report lines for "*FXXX": the first in
// the tag's place, each further one on a line of its own, then an empty
// line. Every value is escaped; report lines keep their blanks.
QString FillReportPage(const QString& templateText, const QStringList& lines, const HostLines& host,
                       const HeaderImageSource& headerImage);

}  // namespace veltrane
