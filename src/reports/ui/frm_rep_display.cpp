#include "reports/ui/frm_rep_display.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/activity_log.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/header_band.h"
#include "platform/spreadsheet.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop_open.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "reports/report_output.h"
#include "reports/report_run.h"
#include "reports/ui/frm_reports.h"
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
  auto* stackHolder = new QWidget(this);
  auto* stack = new QStackedLayout(stackHolder);
  stack->setStackingMode(QStackedLayout::StackAll);
  List1 = new QListWidget(stackHolder);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPointSizeF(8.25);
  fixed.setStyleHint(QFont::TypeWriter);
  List1->setFont(fixed);
  List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette listPal = List1->palette();
  listPal.setColor(QPalette::Base, Qt::white);
  listPal.setColor(QPalette::Text, QColor(0, 0, 0x80));
  List1->setPalette(listPal);
  auto* notice = new QWidget(stackHolder);
  auto* noticeCol = new QVBoxLayout(notice);
  Label1 = new QLabel(QStringLiteral("Exporting Report to Excel... Please wait."), notice);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
  Label2 = new QLabel(QStringLiteral("0%"), notice);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
  SetForeColor(Label2, Qt::red);
  noticeCol->addStretch(1);
  noticeCol->addWidget(Label1);
  noticeCol->addWidget(Label2);
  noticeCol->addStretch(1);
  stack->addWidget(notice);
  stack->addWidget(List1);
  stack->setCurrentWidget(List1);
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

bool frmRepDisplay::Form_Load() {
  Picture11->setPixmap(menu_.Picture11->pixmap());
  if (QWidget* main = menu_.MainWindow(); main && State().AutoSizeForms) {
    resize(std::max(200, main->width() - TwipsToPx(600)), std::max(150, main->height() - TwipsToPx(600)));
  }
  if (menu_.Check1->isChecked()) setWindowState(windowState() | Qt::WindowMaximized);
  menu_.ShowBusy(true);
  QApplication::processEvents();

  TreeNode* node = menu_.TV1->SelectedItem();
  const ReportEntry* entry = node ? ReportByKey(node->Key()) : nullptr;
  if (!entry) {
    menu_.ShowBusy(false);
    return false;
  }
  const ReportRun run = RunReport(*entry, node->Text(), [this](ReportPrompt p) { ShowReportPrompt(p, &menu_); });
  menu_.ShowBusy(false);
  if (run.outcome == ReportRun::Outcome::Cancelled) return false;
  List1->clear();
  List1->addItems(run.lines);
  if (run.outcome == ReportRun::Outcome::Done) Picture3->setPixmap(menu_.Picture3->pixmap());
  return true;
}

void frmRepDisplay::Command1_Click() {
  const QStringList lines = Lines();
  Label2->setText(QStringLiteral("0%"));
  List1->hide();
  Label2->repaint();
  auto showProgress = [this](int percent) {
    Label2->setText(' ' + QString::number(percent) + '%');
    Label2->repaint();
  };
  // Filling is tried again with a new workbook while it fails; the workbook
  // is written and opened once, so a failure there is told at once and
  // never leaves a second workbook behind.
  platform::Spreadsheet sheet(OpenWithDesktop);
  bool filled = false;
  for (int attempts = 0; !filled;) {
    try {
      FillReportSheet(lines, sheet, showProgress);
      filled = true;
    } catch (const platform::SpreadsheetError& e) { State().LastDbError = e.Text(); }
    if (filled) break;
    QApplication::processEvents();
    if (++attempts >= State().RetryLimit) break;
  }
  bool shown = false;
  if (filled) {
    try {
      sheet.SetVisible(true);
      shown = true;
    } catch (const platform::SpreadsheetError& e) { State().LastDbError = e.Text(); }
  }
  List1->show();
  Label3->setText(QString());
  if (shown) return;
  MsgBox("An instance of excel could not be started properly.\r\n(" + State().LastDbError + ")", MsgIcon::Critical,
         QStringLiteral("RM406 : Object Creation Error"));
  LogActivity(QStringLiteral("ERROR: RM406 : Object Creation Error"));
}

void frmRepDisplay::Command3_Click() {
  const MsgResult answer =
      MsgBox(QStringLiteral("Do you want to copy the entire report?\r\n(Select NO to only copy the selected entry.)"),
             MsgIcon::Information, QStringLiteral("Copy to Clipboard"), MsgButtons::YesNoCancel);
  if (answer == MsgResult::Cancel) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  if (answer == MsgResult::Yes) {
    clipboard->setText(ReportClipboardText(Lines()));
  } else {
    QListWidgetItem* selected = List1->currentItem();
    clipboard->setText(selected && selected->isSelected() ? selected->text() : QString());
  }
  MsgBox(QStringLiteral("Information has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Success"));
}

void frmRepDisplay::ShowPrintBusy(bool busy) {
  Label3->setVisible(busy);
  Picture4->setVisible(busy);
}

void frmRepDisplay::PrintFailed(const QString& error) {
  LogActivity(QStringLiteral("ERROR: RM405 : Conversion Error"));
  ShowPrintBusy(false);
  MsgBox("Cannot modify template file.\r\n(" + error + ")", MsgIcon::Exclamation,
         QStringLiteral("RM405 : Conversion Error"));
  if (QWidget* main = menu_.MainWindow()) main->setCursor(Qt::ArrowCursor);
}

void frmRepDisplay::Command8_Click() {
  QWidget* main = menu_.MainWindow();
  ShowPrintBusy(true);
  if (main) main->setCursor(Qt::WaitCursor);
  QApplication::processEvents();

  HostLines host;
  try {
    host = ReadHostLines();
  } catch (const std::exception& e) { return PrintFailed("Veltrane: 0: " + QString::fromUtf8(e.what())); }
  QFile tpl(TemplatePath(QStringLiteral("tblrpt.htm")));
  if (!tpl.open(QIODevice::ReadOnly)) {
    return PrintFailed(tpl.fileName() + ": " + QString::number(int(tpl.error())) + ": " + tpl.errorString());
  }
  const QString templateText = QString::fromUtf8(tpl.readAll());
  tpl.close();
  const QString page = FillReportPage(templateText, Lines(), host, []() -> std::optional<QString> {
    LoadReportHeaderOptions();
    frmRepHdr& header = RepHdrForm();
    if (header.Option2->isChecked()) return header.Text1->text();
    return std::nullopt;
  });
  // The page goes to the user's own print folder.
  QFile out(PrintPagePath(QStringLiteral("tbltmp.htm")));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush()) {
    return PrintFailed(out.fileName() + ": " + QString::number(int(out.error())) + ": " + out.errorString());
  }
  out.close();

  QPointer<frmPrint> form = &PrintForm(main);
  form->Label1->setText(FormatNumber(double(QFileInfo(out.fileName()).size()), QStringLiteral("0,000 Bytes")));
  form->wb->Navigate(out.fileName());
  State().PrintAttachmentsNow = 0;
  ProcessState& s = State();
  if (SwitchOn(s.BypassPrintPreview)) {
    s.PrintInProgress = -1;
    s.BypassPrintPreview = 1;
    form->PlaceOffScreen();
    Ui().ShowModal(form.data());
    s.PrintInProgress = 0;
  } else {
    form->PlaceForPreview();
    Ui().ShowModal(form.data());
  }
  ShowPrintBusy(false);
  if (main) main->setCursor(Qt::ArrowCursor);
}

void frmRepDisplay::Command2_Click() { done(QDialog::Accepted); }

}  // namespace veltrane
