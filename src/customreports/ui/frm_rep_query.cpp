/*
 * Builds the window in which a user picks a stored report title and runs it, and fills its list of
 * titles. The list should be loaded before the window is shown, since the first show selects the
 * top row. Run and double-click take the same path: the current title goes to the runner, and the
 * output window it returns is then presented. Close and Esc share one handler, which also re-arms
 * the first selection.
 */
#include "customreports/ui/frm_rep_query.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "customreports/report_definitions.h"
#include "customreports/ui/custom_report_runner.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/sorted_list.h"

namespace veltrane {

frmRepQuery::frmRepQuery(QWidget* owner, const QCheckBox* maximise, QWidget* mainWindow)
    : QDialog(owner), maximise_(maximise), mainWindow_(mainWindow) {
  setWindowTitle(QStringLiteral("Custom Reports"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  setFixedSize(TwipsToPx(7230), TwipsToPx(7455));
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("CUSTOM REPORTS"));
  Picture3 = band.logo;
  Picture4 = band.title;
  Picture5 = band.fade;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(120), 0, TwipsToPx(120), TwipsToPx(60));
  Label7 = new QLabel(QStringLiteral("Available Reports:"), this);
  List1 = new QListWidget(this);
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Report listing."));
  body->addWidget(Label7);
  body->addWidget(List1, 1);

  auto* row = new QHBoxLayout();
  Command4 = Button(this, QStringLiteral("Run"), QStringLiteral("Click to run selected report."));
  Command4->setIcon(QIcon(QStringLiteral(":/icons/cmd/reports.svg")));
  Command4->setDefault(true);
  Label2 = new QLabel(QStringLiteral("0"), this);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setToolTip(QStringLiteral("Displays the number of custom reports."));
  // A label does not fill its own background by default, so without this the dark blue set below
  // would not appear.
  Label2->setAutoFillBackground(true);
  QPalette count = Label2->palette();
  count.setColor(QPalette::Window, QColor(0, 0, 0x80));
  count.setColor(QPalette::WindowText, Qt::white);
  Label2->setPalette(count);
  Label2->setMinimumWidth(TwipsToPx(800));
  Command5 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the reports screen."));
  Command5->setIcon(QIcon(QStringLiteral(":/icons/cmd/exit.svg")));
  row->addWidget(Command4);
  row->addStretch(1);
  row->addWidget(Label2);
  row->addStretch(1);
  row->addWidget(Command5);
  body->addLayout(row);
  outer->addLayout(body, 1);

  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
}

void frmRepQuery::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

// Selects the top row once per opening. A show event can come again while the window is in use,
// for example after minimising, and the flag then keeps the user's own selection. An empty list
// uses up the turn too.
void frmRepQuery::Form_Activate() {
  if (firstSelected_) return;
  if (List1->count() > 0) List1->setCurrentRow(0);
  firstSelected_ = true;
}

void frmRepQuery::Command4_Click() {
  QListWidgetItem* item = List1->currentItem();
  const QString title = item ? item->text() : QString();
  if (title.trimmed().isEmpty()) return;
  // No window: a prompt was cancelled or the definition could not be read.
  std::unique_ptr<frmOutput> output = RunCustomReport(title, CustomReportEntry::RunList, this);
  if (!output) return;
  OutputPresentation how;
  how.logo = Picture3->pixmap();
  // The box is read at each run, so a tick changed between two runs counts; without a box the
  // output is not maximised.
  how.maximise = maximise_ && maximise_->isChecked();
  how.mainWindow = mainWindow_;
  PresentCustomReportOutput(*output, title, how);
}

void frmRepQuery::List1_DblClick() { Command4_Click(); }

// Names the base class's reject because the override below leads back here: an unqualified call
// would recurse without end.
void frmRepQuery::Command5_Click() {
  firstSelected_ = false;
  QDialog::reject();
}

void frmRepQuery::reject() { Command5_Click(); }

void LoadCustomReportList(frmRepQuery& window) {
  // The block may run more than once, so it empties the list first; otherwise a second try could
  // repeat titles the first had added.
  RetryRead(failure::RM147, [&] {
    window.List1->clear();
    const QStringList titles = ReadRunnableReportTitles(State().UserAccessLevel.Text());
    for (const QString& t : titles) AddSortedLine(window.List1, t);
  });
}

}  // namespace veltrane
