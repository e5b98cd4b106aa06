/*
 * Runs a stored report and dresses the window that shows it, in two calls the caller makes in
 * order. RunCustomReport asks the prompts, runs the definition and moves the resulting rows and
 * snapshot into a new window. PresentCustomReportOutput then applies title, logo, colours and
 * size, and blocks until the window closes. Both take their settings from the shared ProcessState.
 */
#include "customreports/ui/custom_report_runner.h"

#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui/stored_color.h"
#include "common/ui_service.h"
#include "reports/ui/report_prompts.h"

namespace veltrane {

namespace {

// A stored colour setting; one that is no number leaves the grid's colour
// as it is.
QColor GridColor(const QString& stored) {
  // An invalid QColor stands for "no setting"; PresentCustomReportOutput tests isValid() before
  // applying each colour.
  return IsNumeric(stored) ? ColorFromNumber(static_cast<int>(NumberFromDisplay(stored))) : QColor();
}

void SetColumnWidths(FlexGrid& grid) {
  grid.SetColWidth(0, 200);
  const int width = static_cast<int>(Val(State().ReportColumnWidth));
  // Columns after the twentieth keep the grid's own width.
  for (int c = 1; c <= 20 && c < grid.Cols(); ++c) grid.SetColWidth(c, width);
}

}  // namespace

std::unique_ptr<frmOutput> RunCustomReport(const QString& title, CustomReportEntry entry, QWidget* owner) {
  CustomReportRun run =
      RunCustomReportDefinition(title, entry, [owner](ReportPrompt p) { return ShowReportPrompt(p, owner); });
  using Outcome = CustomReportRun::Outcome;
  if (run.outcome == Outcome::Cancelled || run.outcome == Outcome::DefinitionFailed) return nullptr;
  if (run.outcome == Outcome::StatementFailed && entry == CustomReportEntry::Editor) return nullptr;
  auto window = std::make_unique<frmOutput>(owner);
  // ShowRows sets the grid's column count, which bounds the loop in SetColumnWidths, so the widths
  // have to come after it.
  window->ShowRows(ShownReportGrid(std::move(run.result.grid)));
  window->KeepSnapshot(std::move(run.result.snapshot));
  SetColumnWidths(*window->MFG1);
  return window;
}

void PresentCustomReportOutput(frmOutput& window, const QString& title, const OutputPresentation& how) {
  const ProcessState& s = State();
  window.setWindowTitle("Report (Output) - " + title);
  window.SetReport(title, how.mainWindow);
  if (!how.logo.isNull()) window.Picture1->setPixmap(how.logo);
  FlexGrid& grid = *window.MFG1;
  if (const double size = Val(s.ReportFontSize); size > 0) grid.SetFontSize(size);
  if (QColor c = GridColor(s.ReportBackColor); c.isValid()) grid.SetBackColor(c);
  if (QColor c = GridColor(s.ReportForeColor); c.isValid()) grid.SetForeColor(c);
  if (QColor c = GridColor(s.ReportHeadingForeColor); c.isValid()) grid.SetForeColorFixed(c);
  if (QColor c = GridColor(s.ReportHeadingBackColor); c.isValid()) grid.SetBackColorFixed(c);
  if (QColor c = GridColor(s.ReportOutputBackColor); c.isValid()) grid.SetBackColorBkg(c);
  // Maximising wins over sizing from the main window. At 15 twips to the pixel, 600 twips are 40
  // pixels: a main window of 1280 by 900 gives 1240 by 860.
  if (how.maximise) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  } else if (s.AutoSizeForms.On() && how.mainWindow && how.sizeFromMain) {
    window.resize(how.mainWindow->width() - TwipsToPx(600), how.mainWindow->height() - TwipsToPx(600));
  }
  Ui().ShowModal(&window);
}

}  // namespace veltrane
