/*
 * Edits who is notified of requisitions awaiting approval and the switches of two further notices,
 * with a second dialog for picking the accounts. The main window's list works as the draft: it is
 * filled from the stored accounts, handed to the picker as the names to tick, and rewritten by the
 * picker's OK. Cancelling the picker leaves the draft alone. Only the main window's Save collects
 * the list and both boxes into a NotificationSettings and stores them. Both dialogs fill
 * themselves at the end of their constructors, once their controls exist.
 */
#include "email/ui/frm_mail_notify.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/process_state.h"
#include "common/ui_service.h"
#include "email/notify_rules.h"
#include "email/ui/frm_mail_config.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// Sets the caption, flags and modality shared by both dialogs; the fixed size comes from the
// layout constraint in each constructor. Call it before the dialog is shown, because
// setWindowFlags hides a visible window.
void FixedDialog(QDialog* dialog, const QString& caption) {
  dialog->setWindowTitle(caption);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog->setModal(true);
}

}  // namespace

frmMailNotify::frmMailNotify(QWidget* parent) : QDialog(parent) {
  FixedDialog(this, QStringLiteral("E-Mail Notifications"));
  auto* outer = new QVBoxLayout(this);
  Label6 = new QLabel(
      QStringLiteral("When a Requisition is SUBMITTED and requires approval, notify the following users:"), this);
  Label6->setWordWrap(true);
  outer->addWidget(Label6);
  auto* listRow = new QHBoxLayout();
  List1 = new QListWidget(this);
  List1->setMinimumHeight(160);
  listRow->addWidget(List1, 1);
  auto* side = new QVBoxLayout();
  cmdEdit = Button(this, QStringLiteral("Edit..."), QStringLiteral("Click to EDIT the listing."));
  side->addWidget(cmdEdit);
  side->addStretch(1);
  listRow->addLayout(side);
  outer->addLayout(listRow);
  lblCount = new QLabel(this);
  lblCount->setToolTip(QStringLiteral("Displays the number of accounts to be notified."));
  outer->addWidget(lblCount);
  Check1 =
      new QCheckBox(QStringLiteral("Notifiy submitting user when a requisition has been approved or rejected."), this);
  // A check box does not wrap its caption; on one line this one would
  // widen the window past a 1024-pixel screen, so it breaks before the note.
  Check2 = new QCheckBox(QStringLiteral("Send notification when receiving items associated to a Work Order marked "
                                        "\"Waiting on Parts.\"\n(Notification will be sent to the user who applied "
                                        "the status to the work order.)"),
                         this);
  outer->addWidget(Check1);
  outer->addWidget(Check2);
  auto* buttons = new QHBoxLayout();
  Command1 =
      Button(this, QStringLiteral("E-Mail Parameters..."), QStringLiteral("Configure manual e-mail parameters."));
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Click to SAVE notification settings."));
  cmdClose = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close notification menu."));
  buttons->addWidget(Command1);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);
  outer->addLayout(buttons);
  // Ties the window to the layout's size hint, so the user cannot resize it and it follows its
  // contents.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  Form_Load();
}

// The accounts are read through the rule loader, while the two switches come from the process
// state already in memory.
void frmMailNotify::Form_Load() {
  LoadNotifyAccounts();
  Check1->setChecked(State().NotifyOnApproveReject.On());
  Check2->setChecked(State().WaitingOnPartsNotice.On());
}

// Clears first, so a repeated call replaces the rows instead of doubling them.
void frmMailNotify::LoadNotifyAccounts() {
  List1->clear();
  // The qualifier is required: inside the class the bare name means this void method, not the free
  // function that returns the accounts.
  List1->addItems(veltrane::LoadNotifyAccounts());
  ShowCount();
  if (List1->count() > 0) List1->setCurrentRow(0);
}

// Reads the rows as they stand on screen, unsaved changes included. The picker uses the result for
// its ticks and cmdSave_Click for what it stores.
QStringList frmMailNotify::Accounts() const {
  QStringList accounts;
  for (int i = 0; i < List1->count(); ++i) accounts << List1->item(i)->text();
  return accounts;
}

// Nothing calls this automatically when List1 changes, so code that alters the list must call it
// afterwards, as LoadNotifyAccounts and the picker's OK do.
void frmMailNotify::ShowCount() { lblCount->setText(QString::number(List1->count())); }

// The picker writes straight into List1 when the user presses OK, so no result is checked here. It
// lives on the stack, which relies on ShowModal returning only after the dialog has closed.
void frmMailNotify::cmdEdit_Click() {
  frmSelAccounts select(this);
  Ui().ShowModal(&select);
}

void frmMailNotify::cmdSave_Click() {
  NotificationSettings settings;
  settings.notifyOnApproveReject = Check1->isChecked();
  settings.waitingOnPartsNotice = Check2->isChecked();
  settings.accounts = Accounts();
  // The window closes only after a successful save; otherwise the draft list and the ticks remain
  // on screen.
  if (SaveNotificationSettings(settings)) accept();
}

// That window saves for itself, so its changes stay stored even if this one is then closed without
// saving.
void frmMailNotify::Command1_Click() {
  frmMailConfig config(this);
  Ui().ShowModal(&config);
}

// Calls the base class by name, since reject() is overridden to come back here.
void frmMailNotify::cmdClose_Click() { QDialog::reject(); }

// Escape arrives here and so drops the draft just as the Close button does.
void frmMailNotify::reject() { cmdClose_Click(); }

// --- frmSelAccounts ------------------------------------------------------------------

frmSelAccounts::frmSelAccounts(frmMailNotify* opener) : QDialog(opener), opener_(opener) {
  FixedDialog(this, QStringLiteral("Select Users"));
  auto* outer = new QVBoxLayout(this);
  Label6 = new QLabel(QStringLiteral("Select all applicable accounts:"), this);
  outer->addWidget(Label6);
  List1 = new QListWidget(this);
  // Each item is put in its sorted place as it is added, so the names may arrive in any order. OK
  // copies the ticked rows in this order, which then becomes the order of the opener's list.
  List1->setSortingEnabled(true);
  List1->setMinimumSize(260, 220);
  outer->addWidget(List1);
  auto* buttons = new QHBoxLayout();
  cmdYesSel = Button(this, QStringLiteral("All"), QStringLiteral("Click to select all accounts."));
  cmdNoSel = Button(this, QStringLiteral("None"), QStringLiteral("Click to deselect all accounts."));
  cmdSave = Button(this, QStringLiteral("OK"), QStringLiteral("Click to continue."));
  cmdClose = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel changes."));
  // Makes OK the dialog's default button for the Enter key.
  cmdSave->setDefault(true);
  buttons->addWidget(cmdYesSel);
  buttons->addWidget(cmdNoSel);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);
  outer->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdYesSel, &QPushButton::clicked, this, [this] { cmdYesSel_Click(); });
  connect(cmdNoSel, &QPushButton::clicked, this, [this] { cmdNoSel_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  LoadAccountList();
}

// The rows come from the host's accounts and the ticks from the opener's current list, so
// reopening the picker before a save shows the last choice and not the stored one.
void frmSelAccounts::LoadAccountList() {
  List1->clear();
  // Without an opener the list of names is empty and every account starts unticked.
  const QStringList listed = opener_ ? opener_->Accounts() : QStringList();
  for (const QString& name : veltrane::LoadAccountList()) {
    // Passing List1 to the constructor inserts the item and makes the list its owner, so it is
    // never deleted here.
    auto* item = new QListWidgetItem(name, List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Exactly as listed, letter case included.
    item->setCheckState(listed.contains(name, Qt::CaseSensitive) ? Qt::Checked : Qt::Unchecked);
  }
  if (List1->count() > 0) List1->setCurrentRow(0);
}

// Rebuilds the opener's list from the ticked rows alone. With Adams and Clark ticked and Baker
// not, the opener ends up with Adams, Clark and a count of 2. With nothing ticked it is left
// empty.
void frmSelAccounts::cmdSave_Click() {
  if (opener_) {
    // Two lists share a name here: opener_->List1 is the draft being replaced, the plain List1
    // holds the tick boxes. Without the clear, accounts already in the draft would appear twice.
    opener_->List1->clear();
    for (int i = 0; i < List1->count(); ++i) {
      if (List1->item(i)->checkState() == Qt::Checked) opener_->List1->addItem(List1->item(i)->text());
    }
    opener_->ShowCount();
  }
  accept();
}

// Changes only the ticks in this dialog; the opener's list is untouched until OK.
void frmSelAccounts::cmdYesSel_Click() {
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Checked);
}

void frmSelAccounts::cmdNoSel_Click() {
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(Qt::Unchecked);
}

// Leaves without writing to opener_, so the draft list keeps its earlier entries. The base call
// avoids looping through the override below.
void frmSelAccounts::cmdClose_Click() { QDialog::reject(); }

void frmSelAccounts::reject() { cmdClose_Click(); }

}  // namespace veltrane
