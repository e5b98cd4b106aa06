/*
 * Shows the lines of one report in a list and passes them on to a workbook, the clipboard or the
 * printer. The constructor only builds the controls; Form_Load then runs the report selected in
 * the menu and fills the list, and its result tells the caller whether to show the window. Export,
 * copy and print take their text from the list's rows and do not run the report again. The menu is
 * held by reference and read for its tree, check box and pictures, so it must outlive this window.
 */
#include "reports/ui/frm_rep_display.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "reports/report_run.h"
#include "reports/ui/frm_reports.h"
#include "reports/ui/report_lines_commands.h"
#include "reports/ui/report_prompts.h"

namespace veltrane {

frmRepDisplay::frmRepDisplay(frmReports& menu) : QDialog(&menu), menu_(menu) {
  setWindowTitle(QStringLiteral("Report Viewer"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
  resize(TwipsToPx(13050), TwipsToPx(8235));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 6);

  const HeaderBand header = AddHeaderBand(this, outer, QStringLiteral("REPORT VIEWER"), BandStyle::Navy);
  Picture3 = header.logo;
  Picture11 = header.fade;

  // The export notice lies under the list: hiding the list uncovers it.
  List1 = ReportLinesList(this);
  // List1 must exist before this call, which lays it over the notice and sets Label1 and Label2
  // through their reference parameters.
  QWidget* stackHolder = OverExportNotice(this, List1, Label1, Label2);
  auto* body = new QVBoxLayout();
  body->setContentsMargins(6, 0, 6, 0);
  body->addWidget(stackHolder, 1);

  auto* row = new QHBoxLayout();
  Command1 = Button(this, QStringLiteral("Excel"), QStringLiteral("Click to export report to an excel spreadsheet."));
  Command3 = Button(this, QStringLiteral("Copy"),
                    QStringLiteral("Click to copy selected cell information to your clipboard."));
  Command8 = Button(this, QStringLiteral("Print"), QStringLiteral("Click to print report."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the report viewer."));
  Command1->setIcon(QIcon(QStringLiteral(":/icons/cmd/view_list.svg")));
  Command3->setIcon(QIcon(QStringLiteral(":/icons/cmd/clipboard.svg")));
  Command8->setIcon(QIcon(QStringLiteral(":/icons/cmd/print.svg")));
  Label3 = new QLabel(QStringLiteral("Generating report... please wait."), this);
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/swirl.svg")).pixmap(16, 16));
  Label3->hide();
  Picture4->hide();
  row->addWidget(Command1);
  row->addWidget(Command3);
  row->addWidget(Command8);
  row->addWidget(Picture4);
  row->addWidget(Label3);
  row->addStretch(1);
  row->addWidget(Command2);
  body->addLayout(row);
  outer->addLayout(body, 1);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

QStringList frmRepDisplay::Lines() const {
  QStringList lines;
  for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
  return lines;
}

// Runs before the window is shown, so the busy sign and the prompts belong to the menu, which is
// already on screen. False covers a selection with no report behind it as well as a cancelled run;
// a failed run still returns true, with whatever lines it gave.
bool frmRepDisplay::Form_Load() {
  Picture11->setPixmap(menu_.Picture11->pixmap());
  if (QWidget* main = menu_.MainWindow(); main && State().AutoSizeForms.On()) {
    // The floors of 200 by 150 pixels keep a small main window from giving a tiny or negative
    // size.
    resize(std::max(200, main->width() - TwipsToPx(600)), std::max(150, main->height() - TwipsToPx(600)));
  }
  if (menu_.Check1->isChecked()) setWindowState(windowState() | Qt::WindowMaximized);
  menu_.ShowBusy(true);
  // Lets the busy sign paint now, because the run below is a plain call that may keep this thread
  // from the event loop for a while.
  QApplication::processEvents();

  TreeNode* node = menu_.TV1->SelectedItem();
  const ReportEntry* entry = node ? ReportByKey(node->Key()) : nullptr;
  if (!entry) {
    menu_.ShowBusy(false);
    return false;
  }
  // The busy notice goes before the failure's message is shown.
  const ReportRun run = RunReport(
      *entry, node->Text(),
      [this](ReportPrompt p, const FreeTextSetup& setup) { return ShowReportPrompt(p, &menu_, setup); },
      [this] { menu_.ShowBusy(false); });
  menu_.ShowBusy(false);
  if (run.outcome == ReportRun::Outcome::Cancelled) return false;
  List1->clear();
  List1->addItems(run.lines);
  // Only a run that ended as Done takes over the menu's logo; another outcome that gets this far
  // leaves the header band as it was built.
  if (run.outcome == ReportRun::Outcome::Done) Picture3->setPixmap(menu_.Picture3->pixmap());
  return true;
}

// An empty list gives an empty name here, because value(0) does not fail when there is no first
// line.
void frmRepDisplay::Command1_Click() {
  // A report's first line is its title.
  ExportReportLines(Lines(), {List1}, Label2, failure::RM406, Lines().value(0));
  Label3->setText(QString());
}

void frmRepDisplay::Command3_Click() { CopyReportLines(*List1); }

void frmRepDisplay::ShowPrintBusy(bool busy) {
  Label3->setVisible(busy);
  Picture4->setVisible(busy);
}

void frmRepDisplay::Command8_Click() {
  PrintReportLines(
      Lines(), menu_.MainWindow(), [this](bool busy) { ShowPrintBusy(busy); }, failure::RM405);
}

void frmRepDisplay::Command2_Click() { done(QDialog::Accepted); }

}  // namespace veltrane
