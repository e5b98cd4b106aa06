#pragma once
// Where a shown report goes: the clipboard text, a new workbook and the
// printed page. The window drives them; the work is here.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "printing/item_printout.h"
#include "printing/page_renderer.h"

namespace veltrane {

namespace platform {
class Spreadsheet;
}

// Every line followed by CR LF.
QString ReportClipboardText(const QStringList& lines);

// A new workbook in `sheet` holding the lines in column A from row 1, each
// entered as text in the fixed font "Courier", column A 90 characters
// wide. A line keeps its leading blanks, so its columns stand under the
// heading as in the window; trailing blanks are dropped. `progress` hears the whole percentage done after each
// line. Throws what the spreadsheet throws.
void FillReportSheet(const QStringList& lines, platform::Spreadsheet& sheet,
                     const std::function<void(int percent)>& progress = {});

// A table of texts (the heading row first) as a new workbook, the export of
// the windows that show a grid: row r, column c of the table becomes cell
// (r + 1, c + 1); a CR LF in a text becomes one blank; a text that reads as
// a number goes over as that number, shown as the window shows it, any
// other as text (so is a number written with leading zeros, a line number
// such as "01", which the spreadsheet would shorten). The columns are
// fitted, the table is given the plain format and the heading band A1:BZ1
// is bold in the export fill; then the workbook is written and handed to
// the user (TellWhereWorkbookIs). `progress` hears the whole percentage
// done after each row. A failure of the spreadsheet is stored in
// LastDbError and reported (RM404, no log line); answers whether the
// workbook was written.
bool ExportTableToSpreadsheet(const std::vector<QStringList>& table, platform::Spreadsheet& sheet,
                              const std::function<void(int percent)>& progress = {});

// After a written workbook: when no program opened it, tells the user where
// it is (an information, not a failure: the export worked).
void TellWhereWorkbookIs(const platform::Spreadsheet& sheet);

// The fields every report page shares: the host's company and support
// lines ("%F65*" to "%F77*"), the date and time, the user's lines, the
// version, notice and data folder ("%F78*" to "%F89*"), the record count
// ("%F91*") and the user tag, all as text.
PageFields ReportPageFields(const HostLines& host, int recordCount);

// The report template filled line by line: the host's company and support
// lines, the date, time, user, version and data folder tags, the user's
// name for "////USER\\\\", the own header image for "CMP.JPG" (asked only
// when a line holds it), and the report lines for "*FXXX": the first in
// the tag's place, each further one on a line of its own, then an empty
// line. Every value is escaped; report lines keep their blanks.
QString FillReportPage(const QString& templateText, const QStringList& lines, const HostLines& host,
                       const HeaderImageSource& headerImage);

}  // namespace veltrane
