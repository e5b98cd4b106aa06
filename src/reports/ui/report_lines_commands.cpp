/*
 * Builds the list that text reports are shown in and carries its lines to a workbook, the
 * clipboard or a printed page. The windows own the widgets and pass them in, together with their
 * failure codes, so nothing is kept here between calls. Export and print both follow one pattern:
 * show a busy state, do the work, put the window back, and return whether it worked. The text of
 * an error goes into the shared LastDbError before ReportFailure is called.
 */
#include "reports/ui/report_lines_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "platform/spreadsheet.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop_open.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "reports/report_output.h"

namespace veltrane {

QListWidget* ReportLinesList(QWidget* parent) {
  auto* list = new QListWidget(parent);
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setPointSizeF(8.25);
  // If Courier New is not installed, the hint steers Qt to another typewriter face, so columns
  // made of spaces still line up.
  fixed.setStyleHint(QFont::TypeWriter);
  list->setFont(fixed);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = list->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, QColor(0, 0, 0x80));
  list->setPalette(pal);
  return list;
}

// StackAll keeps both layers visible at once, with the current one in front; the default mode
// would hide the notice, and hiding the content would then uncover nothing. The labels belong to
// the notice, so callers must not delete them.
QWidget* OverExportNotice(QWidget* parent, QWidget* content, QLabel*& label1, QLabel*& label2) {
  auto* holder = new QWidget(parent);
  auto* stack = new QStackedLayout(holder);
  stack->setStackingMode(QStackedLayout::StackAll);
  auto* notice = new QWidget(holder);
  auto* column = new QVBoxLayout(notice);
  label1 = new QLabel(QStringLiteral("Exporting Report to Excel... Please wait."), notice);
  label1->setAlignment(Qt::AlignCenter);
  label1->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
  label2 = new QLabel(QStringLiteral("0%"), notice);
  label2->setAlignment(Qt::AlignCenter);
  label2->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
  SetForeColor(label2, Qt::red);
  column->addStretch(1);
  column->addWidget(label1);
  column->addWidget(label2);
  column->addStretch(1);
  stack->addWidget(notice);
  stack->addWidget(content);
  stack->setCurrentWidget(content);
  return holder;
}

// The caller's widgets are hidden for the whole attempt and shown again before any message
// appears, whether the export worked or not.
bool ExportReportLines(const QStringList& lines, const std::vector<QWidget*>& hidden, QLabel* progress,
                       const failure::Code& code, const QString& name) {
  progress->setText(QStringLiteral("0%"));
  for (QWidget* w : hidden) w->hide();
  progress->repaint();
  auto showProgress = [progress](int percent) {
    progress->setText(' ' + QString::number(percent) + '%');
    // Painted at once, because filling does not return to the event loop, where an ordinary update
    // would wait.
    progress->repaint();
  };
  // Filling is tried again with a new workbook while it fails; the workbook
  // is written and opened once, so a failure there is told at once and
  // never leaves a second workbook behind.
  platform::Spreadsheet sheet(OpenWithDesktop, QString(), name);
  bool filled = false;
  // The limit counts tries, not repeats: with a RetryLimit of 3, the third failed fill ends the
  // loop. A limit of 0 or 1 still gives one try, since the test comes after the fill.
  for (int attempts = 0; !filled;) {
    try {
      FillReportSheet(lines, sheet, showProgress);
      filled = true;
    } catch (const platform::SpreadsheetError& e) { State().LastDbError = e.Text(); }
    if (filled) break;
    // Lets the windows repaint and handle waiting events between two tries.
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
  for (QWidget* w : hidden) w->show();
  if (shown) {
    TellWhereWorkbookIs(sheet);
    return true;
  }
  ReportFailure(code, QStringLiteral("An instance of excel could not be started properly."));
  return false;
}

void CopyReportLines(const QListWidget& list) {
  const MsgResult answer =
      MsgBox(QStringLiteral("Do you want to copy the entire report?\r\n(Select NO to only copy the selected entry.)"),
             MsgIcon::Information, QStringLiteral("Copy to Clipboard"), MsgButtons::YesNoCancel);
  // Cancel leaves before the clear below, so the clipboard keeps what it held.
  if (answer == MsgResult::Cancel) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  if (answer == MsgResult::Yes) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
    clipboard->setText(ReportClipboardText(lines));
  } else {
    QListWidgetItem* selected = list.currentItem();
    // A list can have a current row that is not selected, so both are tested; without a selected
    // row the text is empty.
    clipboard->setText(selected && selected->isSelected() ? selected->text() : QString());
  }
  MsgBox(QStringLiteral("Information has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Success"));
}

bool PrintReportLines(const QStringList& lines, QWidget* main, const std::function<void(bool)>& busy,
                      const failure::Code& code) {
  // Each failure after the busy state is set returns through this, so the busy label and the wait
  // cursor are undone in one place.
  const auto failed = [&](const QString& error) {
    busy(false);
    State().LastDbError = error;
    ReportFailure(code, QStringLiteral("Cannot modify template file."), MsgIcon::Exclamation);
    if (main) main->setCursor(Qt::ArrowCursor);
    return false;
  };
  busy(true);
  if (main) main->setCursor(Qt::WaitCursor);
  QApplication::processEvents();

  // The host lines and the template are read in full before the output file is opened, so a
  // failure in either leaves the page of an earlier print untouched.
  HostLines host;
  try {
    host = ReadHostLines();
  } catch (const std::exception& e) { return failed(FailureText(e)); }
  QFile tpl(TemplatePath(QStringLiteral("tblrpt.htm")));
  if (!tpl.open(QIODevice::ReadOnly)) {
    return failed(tpl.fileName() + ": " + QString::number(int(tpl.error())) + ": " + tpl.errorString());
  }
  const QString templateText = QString::fromUtf8(tpl.readAll());
  tpl.close();
  const QString page = FillReportPage(templateText, lines, host, OwnHeaderImage);
  // The page goes to the user's own print folder.
  QFile out(PrintPagePath(QStringLiteral("tbltmp.htm")));
  // Truncate drops the tail of a longer earlier page. The flush pushes buffered text out now, so
  // that an error such as a full disk is caught here and not after the page is shown.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) < 0 || !out.flush()) {
    return failed(out.fileName() + ": " + QString::number(int(out.error())) + ": " + out.errorString());
  }
  // Closed before its name is handed on, so that the page is complete for whoever opens it.
  out.close();
  ShowReportPage(out.fileName(), main);
  busy(false);
  if (main) main->setCursor(Qt::ArrowCursor);
  return true;
}

}  // namespace veltrane
