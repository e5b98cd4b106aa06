/*
 * Lists the built-in reports as a tree and runs the one selected. The opener constructs the menu,
 * may set its two pictures, and then calls Form_Load, which reads the saved check box choice and
 * fills the tree from the catalogue. The Run button, Enter and a double click all end in
 * RunSelectedReport, which creates a report window, lets it load and shows it only if loading
 * succeeded. Registry reads and writes pass their values through the shared process state, so its
 * fields must be set up before each call. Every way of closing goes through Command2_Click, which
 * saves the check box.
 */
#include "reports/ui/frm_reports.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/registry.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "reports/report_catalogue.h"
#include "reports/ui/frm_rep_display.h"

namespace veltrane {
namespace {
const QString kPreference = QStringLiteral("Pr_RepMax");
}  // namespace

frmReports::frmReports(QWidget* mainWindow) : QDialog(mainWindow), main_(mainWindow) {
  setObjectName(QStringLiteral("frmReports"));
  setWindowTitle(QStringLiteral("Reports"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(9945), TwipsToPx(7755));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 6);

  const HeaderBand header = AddHeaderBand(this, outer, QStringLiteral("REPORTS"), BandStyle::Navy);
  Picture3 = header.logo;
  Picture11 = header.fade;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(8, 0, 8, 0);
  Label1 = new QLabel(QStringLiteral("Available Reports:"), this);
  Label1->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  body->addWidget(Label1);
  TV1 = new TreeView(this);
  TV1->setHeaderHidden(true);
  // The longest report texts scroll sideways rather than being cut.
  TV1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A stretched last section would override the resize mode above, and this tree's column would
  // then follow the width of the view instead of its longest text.
  TV1->header()->setStretchLastSection(false);
  images_.Add(QStringLiteral("group"), QIcon(QStringLiteral(":/icons/tree/appstatus.svg")));
  images_.Add(QStringLiteral("report"), QIcon(QStringLiteral(":/icons/cmd/reports.svg")));
  // Form_Load picks a node's picture by the names "group" and "report" added above, so the names
  // must match in both places.
  TV1->SetImageList(&images_);
  // The filter sees the tree's key presses before the tree does, which lets Enter run a report.
  TV1->installEventFilter(this);
  body->addWidget(TV1, 1);

  auto* row = new QHBoxLayout();
  Command4 = Button(this, QStringLiteral("Run"), QStringLiteral("Click to run selected report."));
  cmdExpandAll = Button(this, QStringLiteral("Expand"), QStringLiteral("Expand all nodes."));
  cmdCollapseAll = Button(this, QStringLiteral("Collapse"), QStringLiteral("Collapse all nodes."));
  Check1 = new QCheckBox(QStringLiteral("Maximize output screen."), this);
  Label3 = new QLabel(QStringLiteral("Generating report... please wait."), this);
  SetForeColor(Label3, QColor(0x80, 0, 0));
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/swirl.svg")).pixmap(16, 16));
  Label3->hide();
  Picture4->hide();
  Command1 = Button(this, QStringLiteral("Custom"), QStringLiteral("Click for custom report menu."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close report menu."));
  row->addWidget(Command4);
  row->addWidget(cmdExpandAll);
  row->addWidget(cmdCollapseAll);
  row->addWidget(Check1);
  row->addStretch(1);
  row->addWidget(Command1);
  row->addWidget(Command2);
  // The busy indicators keep a line of their own, so showing them moves
  // nothing and cuts nothing.
  auto* busy = new QWidget(this);
  busy->setFixedHeight(TwipsToPx(300));
  auto* busyRow = new QHBoxLayout(busy);
  busyRow->setContentsMargins(0, 0, 0, 0);
  busyRow->addWidget(Picture4);
  busyRow->addWidget(Label3);
  busyRow->addStretch(1);
  body->addWidget(busy);
  body->addLayout(row);
  outer->addLayout(body, 1);

  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(cmdExpandAll, &QPushButton::clicked, this, [this] { cmdExpandAll_Click(); });
  connect(cmdCollapseAll, &QPushButton::clicked, this, [this] { cmdCollapseAll_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(TV1, &TreeView::NodeDblClick, this, [this] { TV1_DblClick(); });
}

void frmReports::Form_Load() {
  TV1->Clear();
  ProcessState& s = State();
  // The registry read answers through these two shared fields, so whatever an earlier read left in
  // them is cleared first.
  s.RegistryValueMissing = false;
  s.RegistryValue.clear();
  ReadRegistrySetting(kPreferencesSubKey, kPreference);
  bool ok = false;
  // The box is ticked only for a value that reads as the number 1: "1" and " 1 " tick it, while
  // "0", "abc" or a missing value leave it clear.
  Check1->setChecked(!s.RegistryValueMissing.On() && s.RegistryValue.trimmed().toDouble(&ok) == 1 && ok);
  // Users' reports: administrators always, everybody else when the
  // permission switch allows it.
  Command1->setEnabled(IsAdministratorLevel() || s.CustomReportsForAll.On());
  // The opener hands over the main window's fade strip; alone, the menu
  // draws its own.
  if (Picture11->pixmap().isNull()) Picture11->setPixmap(QPixmap(QStringLiteral(":/icons/fade.svg")));

  TreeView::Batch batch(*TV1);
  // A group is added before its reports because they name its key as their parent. The whole
  // catalogue is walked once for each group, so reports keep their catalogue order within a group
  // even if the catalogue mixes the groups.
  for (const ReportGroup& g : ReportGroups()) {
    TV1->Add(QString(), tvwLast, g.Key(), QString::fromUtf8(g.caption), QStringLiteral("group"));
    for (const ReportEntry& e : ReportCatalogue()) {
      if (e.group != g.group) continue;
      TreeNode* node = TV1->Add(g.Key(), tvwChild, e.Key(), e.Text(), QStringLiteral("report"));
      // A report not offered yet keeps its place in the menu, greyed.
      if (!e.build) node->setFlags(node->flags() & ~Qt::ItemIsEnabled);
    }
  }
}

// Returning true for Enter ends the key press here, so neither the tree nor the dialog's own Enter
// handling acts on it a second time. Other keys go on as usual.
bool frmReports::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TV1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TV1_KeyDown(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmReports::ShowBusy(bool busy) {
  Label3->setVisible(busy);
  Picture4->setVisible(busy);
}

// An underscore in the key tells a report from a group. On a group the button only gives the focus
// back to the tree.
void frmReports::Command4_Click() {
  TreeNode* node = TV1->SelectedItem();
  if (!node) return;
  if (!node->Key().contains(QLatin1Char('_'))) {
    TV1->setFocus();
    return;
  }
  RunSelectedReport();
}

void frmReports::TV1_KeyDown(int keyCode) {
  if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) Command4_Click();
}

void frmReports::TV1_DblClick() {
  // A group only opens or closes, as the tree does by itself.
  TreeNode* node = TV1->SelectedItem();
  if (node && node->Key().contains(QLatin1Char('_'))) RunSelectedReport();
}

// Checks the entry again because several handlers lead here: a report without a build function, or
// one whose node is greyed, does nothing.
void frmReports::RunSelectedReport() {
  TreeNode* node = TV1->SelectedItem();
  const ReportEntry* entry = node ? ReportByKey(node->Key()) : nullptr;
  if (!entry || !entry->build || !(node->flags() & Qt::ItemIsEnabled)) return;
  {
    // The inner block destroys the report window before the busy sign is cleared. Form_Load must
    // come before ShowModal, since a false result means the window is never shown.
    frmRepDisplay display(*this);
    if (display.Form_Load()) Ui().ShowModal(&display);
  }
  ShowBusy(false);
}

// The tree is hidden while its nodes change so that it does not redraw for each one. Node numbers
// run from 1 up to and including Count.
void frmReports::SetAllExpanded(bool expanded) {
  TV1->hide();
  QApplication::processEvents();
  for (int i = 1; i <= TV1->Count(); ++i) TV1->Node(i)->SetExpanded(expanded);
  TV1->show();
}

void frmReports::cmdExpandAll_Click() { SetAllExpanded(true); }
void frmReports::cmdCollapseAll_Click() { SetAllExpanded(false); }

// SaveRegistrySetting takes no arguments: the key, name and data must be in the shared state
// before the call. The window closes with done and not reject, because reject calls this method
// and would recurse without end.
void frmReports::Command2_Click() {
  ProcessState& s = State();
  s.RegistryKeyName = kPreferencesKeyName;
  s.RegistryValueName = kPreference;
  s.RegistryValueData = Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  SaveRegistrySetting();
  done(QDialog::Accepted);
}

// QDialog sends Esc here, so leaving by the keyboard saves the check box too.
void frmReports::reject() { Command2_Click(); }

}  // namespace veltrane
