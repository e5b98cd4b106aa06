/*
 * Takes a report grid out of the output window by two routes: into a workbook through the shared
 * table export, or into an HTML page that the print window shows. The print route reads its inputs
 * first, the host lines and then the template, fills the page in memory and only then opens the
 * output file. A failed read therefore leaves an earlier page as it was.
 */
#include "customreports/ui/report_export_ui.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "customreports/report_export.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "reports/report_output.h"

namespace veltrane {
namespace {

const QString kTemplate = QStringLiteral("rptpnt.htm");
const QString kPage = QStringLiteral("tbltmp.htm");

QString FileError(const QFileDevice& f) {
  return f.fileName() + ": " + QString::number(int(f.error())) + ": " + f.errorString();
}

}  // namespace

bool ExportReportToSpreadsheet(const ReportGrid& grid, const QString& title,
                               const std::function<void(int percent)>& percent) {
  platform::Spreadsheet sheet(OpenWithDesktop, QString(), title);
  return ExportTableToSpreadsheet(ReportTable(grid), sheet, percent);
}

void PrintReportGrid(const ReportGrid& grid, const QString& title, QWidget* mainWindow,
                     const std::function<void(const QString& text)>& status) {
  if (mainWindow) mainWindow->setCursor(Qt::WaitCursor);
  // Lets the wait pointer appear before the work below holds up the event loop.
  QApplication::processEvents();
  // Undoes the busy pointer and clears the print flag on each early exit; it returns void so that
  // `return fail(...)` can leave this function in one step.
  const auto fail = [&](const QString& error) {
    if (mainWindow) mainWindow->setCursor(Qt::ArrowCursor);
    State().LastDbError = error;
    ReportFailure(failure::RM133, QStringLiteral("Cannot modify template file."), MsgIcon::Exclamation);
    State().PrintInProgress = false;
  };

  HostLines host;
  try {
    host = ReadHostLines();
  } catch (const std::exception& e) { return fail(FailureText(e)); }
  QFile tpl(TemplatePath(kTemplate));
  if (!tpl.open(QIODevice::ReadOnly)) return fail(FileError(tpl));
  const QString templateText = QString::fromUtf8(tpl.readAll());
  tpl.close();

  const auto progress = [&](int percent) {
    if (status) status("Generating Report... please wait. (" + QString::number(percent) + "%)");
  };
  const QString page = FillReportGridPage(templateText, grid, title, host, OwnHeaderImage, progress);
  // The page goes to the user's own print folder.
  QFile out(PrintPagePath(kPage));
  // The flush belongs to the test: write may only fill the buffer, and a full disk can first show
  // when the bytes go out.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush()) {
    return fail(FileError(out));
  }
  out.close();
  ShowReportPage(out.fileName(), mainWindow);
  if (mainWindow) mainWindow->setCursor(Qt::ArrowCursor);
}

}  // namespace veltrane
