#pragma once
// The output window's spreadsheet and print exports of a users' report (the
// CSV export is ExportReportCsv in customreports/report_export.h).

#include <QString>
#include <functional>

#include "customreports/report_grid.h"

class QWidget;

namespace veltrane {

// Command1 of the output window: the grid into a new workbook, its file
// named after the report's title, handed to the desktop's spreadsheet
// program, numbers as numbers and every other text as text, the heading
// band bold and filled. `percent` hears the whole percentage of rows done
// after each row (the window's Label2, "N%"). A failure is reported (RM404)
// and stored in LastDbError. Answers whether the workbook was written.
bool ExportReportToSpreadsheet(const ReportGrid& grid, const QString& title,
                               const std::function<void(int percent)>& percent = {});

// Command10 of the output window: the grid filled into rptpnt.htm, written
// to the user's print folder as tbltmp.htm and shown in the print window
// (previewed, or printed at once with BypassPrintPreview on). `title` is
// the report's title (for "%F92*"); `mainWindow` carries the busy pointer.
// `status` hears "Generating Report... please wait. (N%)" per record (the
// window's Label3, which the caller shows before and hides after). A
// failure is logged and reported (RM133) and nothing is shown.
void PrintReportGrid(const ReportGrid& grid, const QString& title, QWidget* mainWindow,
                     const std::function<void(const QString& text)>& status = {});

}  // namespace veltrane
