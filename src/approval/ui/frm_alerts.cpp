/*
 * Lists the stored alert rules in a grid and lets the user add, edit or delete them through a
 * modal rule dialog. The grid is a plain copy of what was last read: after a deletion or a save
 * attempt it is emptied by SetGrid and refilled by LoadAlerts, in that order, because LoadAlerts
 * only appends. The listing tells the dialog what it is editing through three hidden labels, which
 * the save reads back. Reading, saving and deleting rules is left to the functions of
 * approval/system_alerts.h.
 */
#include "approval/ui/frm_alerts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "approval/system_alerts.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// The box is not editable, so its value is either one of the list's entries or no choice at all
// (index -1), which is the case the Save button tests for.
QComboBox* DropList(const QString& tip, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(false);
  c->setToolTip(tip);
  return c;
}

// Selects the entry equal to `text` without regard to case; none when no
// entry is.
void SelectEntry(QComboBox* box, const QString& text) {
  // findText gives -1 when nothing matches, and setting -1 clears the choice. A rule whose account
  // is no longer in the list thus opens with an empty user box, and Save waits until one is
  // picked.
  box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

}  // namespace

// --- The rule dialog ------------------------------------------------------------------

frmAlertNew::frmAlertNew(frmAlerts* listing, QWidget* parent) : QDialog(parent ? parent : listing), listing_(listing) {
  setWindowTitle(QStringLiteral("Alert Condition"));
  // CustomizeWindowHint with only the title hint gives a title bar without a close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  Picture3 = new QLabel(this);
  picFade = new QLabel(this);
  picFade->setScaledContents(true);
  picFade->setFixedHeight(TwipsToPx(120));
  outer->addWidget(Picture3);
  outer->addWidget(picFade);
  auto* form = new QGridLayout();
  Combo1 = DropList(QStringLiteral("Select user."), this);
  Combo2 = DropList(QStringLiteral("Select type."), this);
  Combo3 = DropList(QStringLiteral("Select priority."), this);
  form->addWidget(new QLabel(QStringLiteral("Set an alert for:"), this), 0, 0);
  form->addWidget(Combo1, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("When a record is:"), this), 1, 0);
  form->addWidget(Combo2, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("Set Priority to:"), this), 2, 0);
  form->addWidget(Combo3, 2, 1);
  outer->addLayout(form);
  Label4 = new QLabel(QStringLiteral("--"), this);
  Label5 = new QLabel(QStringLiteral("--"), this);
  Label6 = new QLabel(QStringLiteral("0"), this);
  // These labels carry state rather than text for the user and are in no layout. Label4 holds the
  // event and Label5 the user, the reverse of the order of the boxes above.
  for (QLabel* hidden : {Label4, Label5, Label6}) hidden->hide();
  auto* buttons = new QHBoxLayout();
  Command16 = Button(this, QStringLiteral("Save"), QStringLiteral("Save alert."));
  Command15 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel."));
  buttons->addStretch(1);
  buttons->addWidget(Command16);
  buttons->addWidget(Command15);
  outer->addLayout(buttons);
  resize(TwipsToPx(5400), TwipsToPx(3600));
  connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// Must run before entries are selected, since there is nothing to select until the three lists are
// filled.
void frmAlertNew::Form_Load() {
  LoadAlertUsers();
  FillSorted(Combo2, kAlertTypes);
  FillSorted(Combo3, kAlertPriorities);
}

void frmAlertNew::LoadAlertUsers() {
  QStringList users;
  // The result is not tested: after a failed read the box offers whatever the last try read. If
  // that is nothing, no user can be chosen and Save does not go through.
  ReadAlertUsers(users);
  FillSorted(Combo1, users);
}

void frmAlertNew::Command16_Click() {
  // The first box without a choice gets the focus and nothing is saved; no message is shown.
  for (QComboBox* box : {Combo1, Combo2, Combo3}) {
    if (box->currentIndex() < 0) {
      box->setFocus();
      return;
    }
  }
  const bool close = SaveAlert();
  // The listing is refreshed after a refused or failed save too, so rules that others changed
  // meanwhile show up behind the dialog while it stays open.
  if (listing_) {
    listing_->SetGrid();
    listing_->LoadAlerts();
  }
  if (close) done(QDialog::Accepted);
}

bool frmAlertNew::SaveAlert() {
  // Any text other than "0" counts as an edit.
  const bool editing = Label6->text().trimmed() != QLatin1String("0");
  // The fields are filled by position: event, user, priority. The event comes from Combo2 and the
  // user from Combo1, so swapping the two would store an account name as the event.
  const AlertRule chosen{Combo2->currentText(), Combo1->currentText(), Combo3->currentText()};
  // The labels name the rule as it was, the boxes what it is to become. Changing ADDED to EDITED
  // for CLERK1 is refused when CLERK1 already has an EDITED rule, while changing just the priority
  // keeps the pair and replaces the rule.
  switch (SaveAlertRule(editing, Label5->text(), Label4->text(), chosen)) {
    case AlertSave::Saved: return true;
    case AlertSave::Exists:
      MsgBox(QStringLiteral("An alert already exists for this user and type."), MsgIcon::Critical,
             QStringLiteral("Alert Exists"));
      return false;
    case AlertSave::Failed: return false;
  }
  return false;
}

// Leaves without refreshing the listing, as nothing was saved.
void frmAlertNew::Command15_Click() { done(QDialog::Rejected); }

// --- The rules window -----------------------------------------------------------------

frmAlerts::frmAlerts(frmMain* main, QWidget* parent) : QDialog(parent ? parent : main), main_(main) {
  setWindowTitle(QStringLiteral("Alert Conditions"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  Picture3 = new QLabel(this);
  picFade = new QLabel(this);
  picFade->setScaledContents(true);
  picFade->setFixedHeight(TwipsToPx(120));
  outer->addWidget(Picture3);
  outer->addWidget(picFade);
  outer->addWidget(new QLabel(QStringLiteral("Active Alerts:"), this));
  m1 = new FlexGrid(this);
  // Key presses go to the grid while it has the focus, so the dialog has to watch the grid to see
  // them.
  m1->installEventFilter(this);
  outer->addWidget(m1, 1);
  auto* buttons = new QHBoxLayout();
  Command14 = Button(this, QStringLiteral("Add"), QStringLiteral("Click here to ADD a new alert."));
  Command12 = Button(this, QStringLiteral("Edit"), QStringLiteral("Click here to EDIT the selected alert."));
  Command13 = Button(this, QStringLiteral("Delete"), QStringLiteral("Click here to DELETE the selected alert."));
  Command15 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close the alert conditions screen."));
  for (QPushButton* b : {Command14, Command12, Command13}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(Command15);
  outer->addLayout(buttons);
  resize(TwipsToPx(6000), TwipsToPx(5400));
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
  connect(m1, &FlexGrid::DblClick, this, [this] { Command12_Click(); });
}

void frmAlerts::Form_Load() {
  SetGrid();
  LoadAlerts();
  // The main window is optional, as the constructor's default shows; without it the band stays
  // empty.
  if (main_) picFade->setPixmap(main_->picFade->pixmap());
}

// Leaves only the heading, which is row 0, so the other methods treat row 0 as no rule. The column
// order event, user, priority is relied on wherever a rule is read back from the grid.
void frmAlerts::SetGrid() {
  m1->Clear();
  m1->SetCols(3);
  m1->SetRows(1);
  m1->SetFixedRows(1);
  m1->SetFixedCols(0);
  static const int kWidths[3] = {1000, 1500, 2300};
  static const char* const kHeadings[3] = {"Action", "Notify", "Priority"};
  for (int c = 0; c < 3; ++c) {
    m1->SetColWidth(c, kWidths[c]);
    m1->SetTextMatrix(0, c, QString::fromLatin1(kHeadings[c]));
  }
}

// Appends below the existing rows: with only the heading, Rows() is 1, so the first rule goes into
// row 1 and the count becomes 2. Called without SetGrid first, it would list the rules a second
// time.
void frmAlerts::LoadAlerts() {
  std::vector<AlertRule> rules;
  ReadAlertRules(rules);
  for (const AlertRule& r : rules) {
    const int row = m1->Rows();
    m1->SetRows(row + 1);
    m1->SetTextMatrix(row, 0, r.type);
    m1->SetTextMatrix(row, 1, r.user);
    m1->SetTextMatrix(row, 2, r.priority);
  }
}

// Form_Load has to come before the selections because it fills the lists. Label4 and Label5 keep
// the rule's old event and user while the user changes the boxes, which is how the save finds the
// rule to replace.
void frmAlerts::ShowRuleDialog(bool editing) {
  frmAlertNew dialog(this);
  dialog.Picture3->setPixmap(Picture3->pixmap());
  dialog.picFade->setPixmap(picFade->pixmap());
  dialog.Form_Load();
  dialog.Label6->setText(editing ? QStringLiteral("1") : QStringLiteral("0"));
  if (editing) {
    const int row = m1->Row();
    dialog.Label4->setText(m1->TextMatrix(row, 0).trimmed().toUpper());
    dialog.Label5->setText(m1->TextMatrix(row, 1).trimmed().toUpper());
    // The heading row stands for no rule: the dialog opens empty.
    if (row > 0) {
      SelectEntry(dialog.Combo1, dialog.Label5->text());
      SelectEntry(dialog.Combo2, dialog.Label4->text());
      SelectEntry(dialog.Combo3, m1->TextMatrix(row, 2).trimmed().toUpper());
    }
  }
  Ui().ShowModal(&dialog);
}

void frmAlerts::Command14_Click() { ShowRuleDialog(false); }

void frmAlerts::Command12_Click() { ShowRuleDialog(true); }

void frmAlerts::Command13_Click() {
  const int row = m1->Row();
  if (row == 0 || m1->Text().trimmed().isEmpty()) return;
  // Copied from the grid before the refill, so the question and the deletion name the same rule.
  const AlertRule rule{m1->TextMatrix(row, 0), m1->TextMatrix(row, 1), m1->TextMatrix(row, 2)};
  if (MsgBox("Delete the following alert:\r\n" + rule.type + " - " + rule.user + " - " + rule.priority + "?",
             MsgIcon::Question, QStringLiteral("Delete Alert?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  // The grid is refilled whatever the outcome, and before any message, so the user sees the
  // current rules behind it. A failure gets no message here because DeleteAlertRule reports it.
  const RowChange deleted = DeleteAlertRule(rule);
  SetGrid();
  LoadAlerts();
  if (deleted == RowChange::Done) ConfirmSuccess(QStringLiteral("Alert successfully deleted."));
  if (deleted == RowChange::Missing) {
    MsgBox(QStringLiteral("This alert has already been deleted by another user."), MsgIcon::Information,
           QStringLiteral("Alert Missing"));
  }
}

// Saves and deletions are stored as they are made, so closing with Rejected undoes nothing.
void frmAlerts::Command15_Click() { done(QDialog::Rejected); }

// Delete respects the state of its button; Enter opens the edit dialog. The event filter passes
// only the named Qt keys, so the plain numbers matter only to a direct caller.
void frmAlerts::m1_KeyDown(int keyCode) {
  if ((keyCode == Qt::Key_Delete || keyCode == 46) && Command13->isEnabled()) Command13_Click();
  if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == 13) Command12_Click();
}

// Returning true ends the handling of these keys, so the grid does not act on them as well and
// Enter cannot go on to press one of the dialog's buttons. Other keys and events pass through
// unchanged.
bool frmAlerts::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
      m1_KeyDown(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace veltrane
