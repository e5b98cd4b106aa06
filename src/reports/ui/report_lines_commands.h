#pragma once
// The three ways a shown text report leaves its window: a new workbook, the
// clipboard and the printed page. The report viewer and the cost history
// share them; each window names its own failure codes.

#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "common/failure_codes.h"

namespace veltrane {

// The list a text report is read in: fixed-pitch navy lines on white,
// scrolling sideways for lines wider than the window.
QListWidget* ReportLinesList(QWidget* parent);

// A holder that lays `content` over the export notice ("Exporting Report to
// Excel... Please wait." above the percentage): hiding what `content` shows
// uncovers the notice. The notice's two labels are returned in `label1` and
// `label2`.
QWidget* OverExportNotice(QWidget* parent, QWidget* content, QLabel*& label1, QLabel*& label2);

// Fills a new workbook with the lines (FillReportSheet), trying again with a
// new workbook while filling fails, then writes it (its file named from
// `name`) and opens it, or says where it is (TellWhereWorkbookIs). The `hidden` widgets are
// hidden meanwhile, which uncovers the export notice lying under them, and
// `progress` shows the percentage done. After the last failed try: the
// critical message "An instance of excel could not be started properly."
// titled "<code> : Object Creation Error", then its log line. false then.
bool ExportReportLines(const QStringList& lines, const std::vector<QWidget*>& hidden, QLabel* progress,
                       const failure::Code& code, const QString& name);

// Asks whether to copy the whole report (Yes), the selected line (No) or
// nothing (Cancel), copies, and says "Information has been copied to your
// clipboard.".
void CopyReportLines(const QListWidget& list);

// Fills the text-report template with the lines into the user's print page
// and shows it in the print window (or prints it at once when the preview is
// bypassed). `busy` shows and hides the window's busy label; `main`, when
// there is one, wears the hourglass meanwhile. A failure logs and shows
// "Cannot modify template file." titled "<code> : Conversion Error"; it is
// not tried again. false then.
bool PrintReportLines(const QStringList& lines, QWidget* main, const std::function<void(bool)>& busy,
                      const failure::Code& code);

}  // namespace veltrane
