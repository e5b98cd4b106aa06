/*
 * Edits per-account approval limits as lines in a sorted list, which is itself the working copy:
 * adding, changing and deleting touch only the list, and Save turns its lines back into records
 * and stores them together. Form_Load has to run after construction to fill the images, the hint
 * and the list. Selecting a line copies it into the editor, and Accept replaces that line with the
 * edited one. Add opens a second window holding the eligible accounts not yet listed, which hands
 * back each pick through a callback while it stays open.
 */
#include "approval/ui/frm_approval_limits.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSet>
#include <QVBoxLayout>

#include "approval/approval_limits.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"
#include "platform/ui/sorted_list.h"
#include "records/host_accounts.h"

namespace veltrane {
namespace {

QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Qt::Key_Return is not 13, so the carriage-return character code is accepted beside the two Qt
// key codes.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == 13; }

}  // namespace

// --- Account selection ----------------------------------------------------------------

frmAccts::frmAccts(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Account Selection"));
  // CustomizeWindowHint with only the title hint leaves out the system menu and close box, so the
  // window is left through Close or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Double-Click on an account to select:"), this));
  List1 = new QListWidget(this);
  List1->setSortingEnabled(true);
  List1->setToolTip(QStringLiteral("Select account by double-clicking on it."));
  List1->installEventFilter(this);
  outer->addWidget(List1, 1);
  auto* row = new QHBoxLayout();
  Label20 = new QLabel(QStringLiteral("0"), this);
  Label20->setToolTip(QStringLiteral("Displays the number of accounts."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close account listing."));
  row->addWidget(Label20);
  row->addStretch(1);
  row->addWidget(Command2);
  outer->addLayout(row);
  resize(TwipsToPx(4200), TwipsToPx(5400));
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// Qt does not call this by itself: the opener calls it after filling List1 and before showing the
// window. Selecting the first row gives Enter a line to act on at once.
void frmAccts::Form_Activate() {
  Label20->setText(QString::number(List1->count()));
  if (List1->count() > 0) List1->setCurrentRow(0);
}

void frmAccts::List1_DblClick() {
  QListWidgetItem* item = List1->currentItem();
  if (!item) return;
  // The text is copied before the item is deleted, because the callback below still needs it.
  // takeItem hands ownership of the line to the caller, hence the delete.
  const QString account = item->text();
  delete List1->takeItem(List1->row(item));
  Label20->setText(QString::number(List1->count()));
  if (Chosen) Chosen(account);
}

void frmAccts::Command2_Click() { done(QDialog::Rejected); }

bool frmAccts::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps Enter from travelling on to the dialog, where it can press a default
  // button.
  if (watched == List1 && event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent*>(event)->key())) {
    List1_DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- Approval limits ----------------------------------------------------------------

frmApprovalLimits::frmApprovalLimits(frmMain* main, QWidget* parent) : QDialog(parent ? parent : main), main_(main) {
  setWindowTitle(QStringLiteral("Approval Limits"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(9900), TwipsToPx(7710));

  auto* outer = new QVBoxLayout(this);
  Picture1 = new QLabel(this);
  picFade = new QLabel(this);
  picFade->setScaledContents(true);
  picFade->setFixedHeight(TwipsToPx(120));
  outer->addWidget(Picture1);
  outer->addWidget(picFade);

  auto* body = new QHBoxLayout();
  auto* left = new QVBoxLayout();
  left->addWidget(new QLabel(QStringLiteral("Account Listing:"), this));
  List1 = new QListWidget(this);
  List1->setSortingEnabled(true);
  List1->installEventFilter(this);
  left->addWidget(List1, 1);
  Label20 = new QLabel(QStringLiteral("0"), this);
  Label20->setToolTip(QStringLiteral("Displays the number of accounts."));
  auto* listButtons = new QHBoxLayout();
  cmdAdd = Button(this, QStringLiteral("Add"), QStringLiteral("ADD a new account."));
  cmdDelete = Button(this, QStringLiteral("Delete"), QStringLiteral("DELETE the selected account."));
  listButtons->addWidget(Label20);
  listButtons->addStretch(1);
  listButtons->addWidget(cmdAdd);
  listButtons->addWidget(cmdDelete);
  left->addLayout(listButtons);
  body->addLayout(left, 1);

  auto* right = new QVBoxLayout();
  right->addWidget(new QLabel(QStringLiteral("Approval Limit:"), this));
  auto* editor = new QGridLayout();
  editor->addWidget(new QLabel(QStringLiteral("Account:"), this), 0, 0);
  lblAccount = new QLabel(this);
  // A QLabel guesses the format of its text by default; plain text shows an account name literally
  // even when it looks like markup.
  lblAccount->setTextFormat(Qt::PlainText);
  QFont bold = lblAccount->font();
  bold.setBold(true);
  lblAccount->setFont(bold);
  editor->addWidget(lblAccount, 0, 1, 1, 2);
  editor->addWidget(new QLabel(QStringLiteral("Maximum Approval Level:"), this), 1, 0);
  txtAppLimit = new QLineEdit(this);
  txtAppLimit->setMaxLength(20);
  ShowWholeAmounts(txtAppLimit);
  txtAppLimit->installEventFilter(this);
  Command3 = Button(this, QStringLiteral("Accept"), QStringLiteral("Accept approval level."));
  editor->addWidget(txtAppLimit, 1, 1);
  editor->addWidget(Command3, 1, 2);
  right->addLayout(editor);
  Label5 = Note(QStringLiteral("Your system is currently configured to NOT allow REGULAR accounts to approve items. "
                               "Only system administrators and super users will be able to approve items."),
                this);
  Label7 = Note(QStringLiteral("Super user accounts that do not appear in this listing will be able to approve any "
                               "item of any value."),
                this);
  Label4 = Note(QStringLiteral("System Administrator accounts that do not appear in this list are able to approve "
                               "any item of any value."),
                this);
  right->addWidget(Label5);
  right->addWidget(Label7);
  right->addWidget(Label4);
  right->addStretch(1);
  body->addLayout(right, 1);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  Command1 = Button(this, QStringLiteral("Save"), QStringLiteral("Save approval limits."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Close approval limits screen."));
  bottom->addStretch(1);
  bottom->addWidget(Command1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);

  connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
  // The row signal covers arrow keys and selection from code. The click signal is needed as well,
  // because clicking the line that is already current changes no row but should still reload the
  // editor from it.
  connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmApprovalLimits::Form_Load() {
  // Without a main window the two picture labels stay empty; the hint and the list are still
  // loaded.
  if (main_) {
    picFade->setPixmap(main_->picFade->pixmap());
    Picture1->setPixmap(main_->Picture3->pixmap());
  }
  // The constructor's text describes the setting when it is off, so it is replaced only when
  // regular accounts may approve.
  if (State().RegularMayApprove.On()) {
    Label5->setText(
        QStringLiteral("Your system is currently configured to allow REGULAR accounts to approve items. "
                       "Regular accounts that do not appear in this listing will not be able to approve "
                       "ANY items."));
  }
  LoadLimits();
}

void frmApprovalLimits::LoadLimits() {
  List1->clear();
  std::vector<ApprovalLimit> limits;
  const bool ok = ReadApprovalLimits(limits);
  for (const ApprovalLimit& l : limits) AddSortedLine(List1, LimitLine(l.account, l.limit));
  if (!ok) return;
  SelectLine(0);
  ShowCount();
}

// An index outside the list is ignored, so callers may pass -1 or a row of an empty list.
void frmApprovalLimits::SelectLine(int index) {
  if (index < 0 || index >= List1->count()) return;
  List1->setCurrentRow(index);
  // setCurrentRow emits no signal when the row is already current, for instance after a removal
  // has moved the selection there. The direct call fills the editor in that case too.
  List1_Click();
}

void frmApprovalLimits::ShowCount() { Label20->setText(QString::number(List1->count())); }

void frmApprovalLimits::List1_Click() {
  QListWidgetItem* item = List1->currentItem();
  // The current item is null while the list is being emptied or has no selection; the editor then
  // keeps what it shows.
  if (!item || item->text().trimmed().isEmpty()) return;
  const ApprovalLimit line = SplitLimitLine(item->text());
  lblAccount->setText(line.account);
  txtAppLimit->setText(line.limit);
}

void frmApprovalLimits::List1_KeyDown(int keyCode) {
  // The event filter forwards only Qt::Key_Delete, so typing a full stop, whose Qt key code is 46,
  // in the list deletes nothing.
  if (keyCode == Qt::Key_Delete || keyCode == 46) cmdDelete_Click();
}

bool frmApprovalLimits::txtAppLimit_KeyPress(int keyAscii) {
  if (!IsEnter(keyAscii)) return false;
  Command3_Click();
  List1->setFocus();
  return true;
}

void frmApprovalLimits::Command3_Click() {
  // The account and limit are copied out of the editor before the list is touched. Removing the
  // current line makes a neighbour current, which runs List1_Click and overwrites both editor
  // fields.
  const QString account = lblAccount->text().trimmed();
  if (account.isEmpty()) return;
  if (txtAppLimit->text().trimmed().isEmpty()) {
    txtAppLimit->setFocus();
    return;
  }
  const QString limit = NormalizeLimitText(txtAppLimit->text());
  int index = List1->currentRow();
  // The line is replaced by removal and insertion, not edited in place. Its text starts with the
  // account, so a changed limit normally sorts back to the same row and the old index finds it
  // again.
  if (index >= 0) delete List1->takeItem(index);
  AddSortedLine(List1, LimitLine(account, limit));
  if (index < 0) index = 0;
  // The clamp keeps the index within the list, which has at least the line just added.
  SelectLine(std::min(index, List1->count() - 1));
}

void frmApprovalLimits::cmdAdd_Click() {
  QStringList accounts;
  // If the accounts cannot be read, the selection window is not opened at all.
  if (!ReadEligibleAccounts(failure::RM239, accounts)) return;
  QSet<QString> listed;
  // Listed accounts are folded once into a set, so each eligible account needs one lookup instead
  // of a pass over the list. With "ADMIN" listed, "admin" is not offered again.
  for (int i = 0; i < List1->count(); ++i) listed.insert(SplitLimitLine(List1->item(i)->text()).account.toCaseFolded());
  frmAccts window(this);
  for (const QString& a : accounts) {
    // Accounts compare without regard to case, as the check reads them.
    if (!listed.contains(a.trimmed().toCaseFolded())) AddSortedLine(window.List1, a);
  }
  // Picks reach this window's list one at a time while the selection window is open. Its result is
  // not looked at, so leaving it with Close keeps the accounts already picked.
  window.Chosen = [this](const QString& account) { AddAccount(account); };
  window.Form_Activate();
  Ui().ShowModal(&window);
}

void frmApprovalLimits::AddAccount(const QString& account) {
  AddSortedLine(List1, LimitLine(account, QStringLiteral("0.00")));
  ShowCount();
}

// Removes the selected line from the working copy; the stored limits change only when
// Command1_Click saves.
void frmApprovalLimits::cmdDelete_Click() {
  QListWidgetItem* item = List1->currentItem();
  if (!item || item->text().trimmed().isEmpty()) return;
  const int index = List1->currentRow();
  delete List1->takeItem(index);
  // Removing the line may already have loaded a neighbour into the editor. Clearing comes after
  // that, so the editor ends up empty when no line is left.
  lblAccount->clear();
  txtAppLimit->clear();
  ShowCount();
  // The selection moves to the line above: deleting row 3 selects row 2, while deleting row 0
  // selects the new row 0.
  if (List1->count() > 0) SelectLine(index > 0 ? index - 1 : 0);
}

// Only the list lines are collected, so a limit typed into the editor counts once Accept has put
// it into its line. The window stays open after saving.
void frmApprovalLimits::Command1_Click() {
  std::vector<ApprovalLimit> limits;
  for (int i = 0; i < List1->count(); ++i) limits.push_back(SplitLimitLine(List1->item(i)->text()));
  if (!SaveApprovalLimits(limits)) return;
  MsgBox(QStringLiteral("Approval limits have been updated successfully."), MsgIcon::Information,
         QStringLiteral("Success"));
}

void frmApprovalLimits::Command2_Click() { done(QDialog::Rejected); }

bool frmApprovalLimits::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == txtAppLimit && txtAppLimit_KeyPress(key)) return true;
    // Delete is taken over for the list alone; in the limit field it goes on to the QLineEdit and
    // erases text as usual.
    if (watched == List1 && key == Qt::Key_Delete) {
      List1_KeyDown(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace veltrane
