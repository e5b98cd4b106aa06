#pragma once
// The ways a users' report leaves the program: a CSV file, a new workbook
// and a printed page. Each takes the report as its output window shows it
// (ReportGrid) and never queries the database again.
//
// The output window's buttons call, in this order of its controls:
//   Command3 (CSV):          ExportReportCsv(grid)
//   Command1 (spreadsheet):  ExportReportToSpreadsheet(grid, title, percent)   (customreports/ui/report_export_ui.h)
//   Command10 (print):       PrintReportGrid(grid, title, main, status) (customreports/ui/report_export_ui.h)

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "customreports/report_grid.h"
#include "printing/item_printout.h"

namespace veltrane {

// The grid as CSV, quoted as RFC 4180 quotes: the heading line, then one
// line per record, every field followed by a comma (the last one too),
// every line ended by CR LF. A field holding a
// comma, a double quote, an apostrophe, a CR or a LF is written between
// double quotes with its own double quotes doubled, so a cell's line breaks
// stay inside its field. UTF-8.
QByteArray ReportCsvBytes(const ReportGrid& grid);

// Writes the CSV to `path` through a temporary file beside it that takes
// the old file's place only once complete: a failure leaves any earlier file
// whole. On failure answers false with `error` as "source: number:
// description".
bool WriteReportCsv(const ReportGrid& grid, const QString& path, QString& error);

// The CSV export as the user runs it: asks for the file (a cancelled dialog,
// or the name "*.csv" itself, does nothing), writes it and says "Data
// successfully exported." (shown in quiet mode too), or logs and reports
// RM210.
void ExportReportCsv(const ReportGrid& grid);

// The grid as the rows of a table: the headings first, then the records.
std::vector<QStringList> ReportTable(const ReportGrid& grid);

// The printed page: `templateText` (rptpnt.htm) with the report page fields
// (ReportPageFields), the report title for "%F92*", the own header image for
// "CMP.JPG" (asked only when the template names it) and, for every "_!_",
// the grid as a table: per record, one row per column with the heading and
// the value, records shaded in turn with AlternateRowColor and divided by
// a rule. Every cell text is escaped; a CR LF in it becomes a line break.
// `progress` hears the percentage of records done.
QString FillReportGridPage(const QString& templateText, const ReportGrid& grid, const QString& title,
                           const HostLines& host, const HeaderImageSource& headerImage,
                           const std::function<void(int percent)>& progress = {});

}  // namespace veltrane
