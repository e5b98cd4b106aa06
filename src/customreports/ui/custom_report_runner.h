#pragma once
// Running a users' report from a window: the run list's Run and the report
// editor's Run both come here. The run asks its prompts over `owner`,
// reports its own failures, and hands back the output window filled with
// the rows and its column widths set, not yet shown.

#include <QPixmap>
#include <memory>

#include "customreports/custom_report_run.h"
#include "customreports/ui/frm_output.h"

namespace veltrane {

// nullptr when the run ended early: a prompt cancelled (no message), or the
// definition unreadable (RM148 / RM150). A refused or failing statement
// (RM149 / RM151) gives the run list an empty output window, as it always
// has, and the editor nothing.
std::unique_ptr<frmOutput> RunCustomReport(const QString& title, CustomReportEntry entry, QWidget* owner);

struct OutputPresentation {
  QPixmap logo;
  bool maximise = false;          // the report menu's box
  QWidget* mainWindow = nullptr;  // sizes the window when windows take the main window's size
  bool sizeFromMain = true;       // the editor's run keeps the window's own size
};

// Caption "Report (Output) - " + title, logo, the grid's font size and
// colours from the report settings, the size; then shows it modally.
void PresentCustomReportOutput(frmOutput& window, const QString& title, const OutputPresentation& how);

}  // namespace veltrane
