/*
 * Builds three small dialogs that edit values held in their opener's controls. The constructors
 * lay out the boxes and wire the buttons but fill in no starting values. Accepting writes the
 * result into the opener's controls and closes with Accepted; cancelling closes with Rejected and
 * leaves those controls alone. The dialogs hold plain pointers to the opener's objects, so these
 * must outlive them.
 */
#include "lineitems/ui/frm_side_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "common/formats.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"

#include "lineitems/ui/frm_line_item.h"
#include "platform/ui/key_filter.h"

namespace veltrane {

// The line editor must not be null, since accepting uses it unchecked. It also becomes the parent
// when none is given.
frmXPandNotes::frmXPandNotes(frmLineItem* line, QWidget* parent) : QDialog(parent ? parent : line), line_(line) {
  setWindowTitle(QStringLiteral("Expanded Notes"));
  // These hints leave the title bar without a close box. Esc still rejects through QDialog, with
  // the same result as Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Line Items (1-4):"), this));
  // Looping over the members' addresses puts each new box into its member as well as into the
  // layout, in line order.
  for (QPlainTextEdit** box : {&Text1, &Text2, &Text3, &Text4}) {
    *box = new QPlainTextEdit(this);
    (*box)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AttachKeyRule(*box, key_rules::ExpandedDescription());
    // Each box stands for a description line: it takes no more than the line
    // holds, so nothing typed here is lost when it goes back.
    LimitLength(*box, kDescriptionLength);
    outer->addWidget(*box);
  }
  auto* commands = new QHBoxLayout();
  Command17 = new QPushButton(QStringLiteral("OK"), this);
  Command17->setToolTip(QStringLiteral("Accept notes."));
  Command15 = new QPushButton(QStringLiteral("Cancel"), this);
  Command15->setToolTip(QStringLiteral("Cancel."));
  commands->addStretch(1);
  commands->addWidget(Command17);
  commands->addWidget(Command15);
  outer->addLayout(commands);
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
}

// All four lines are replaced, edited or not, so a box that is empty on OK clears its line.
void frmXPandNotes::Command17_Click() {
  line_->txtDesc1->setText(Text1->toPlainText());
  line_->txtDesc2->setText(Text2->toPlainText());
  line_->txtDesc3->setText(Text3->toPlainText());
  line_->txtDesc4->setText(Text4->toPlainText());
  done(QDialog::Accepted);
}

void frmXPandNotes::Command15_Click() { done(QDialog::Rejected); }

}  // namespace veltrane

namespace veltrane {

// --- Shipping cost ---------------------------------------------------------------

frmMiscCost::frmMiscCost(frmAdd* editor, QWidget* parent) : QDialog(parent ? parent : editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Shipping Cost"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Enter new Shipping cost:"), this));
  Text1 = new QLineEdit(this);
  // The sign and the point count too: -9999.99 takes all 8 places.
  Text1->setMaxLength(8);
  outer->addWidget(Text1);
  auto* commands = new QHBoxLayout();
  Command2 = new QPushButton(QStringLiteral("OK"), this);
  Command2->setToolTip(QStringLiteral("Accept new S&H cost."));
  cmdClose = new QPushButton(QStringLiteral("Cancel"), this);
  cmdClose->setToolTip(QStringLiteral("Cancel."));
  commands->addStretch(1);
  commands->addWidget(Command2);
  commands->addWidget(cmdClose);
  outer->addLayout(commands);
  // Enter accepts as OK does. The handler is called directly, not through the button, so it has to
  // check for itself that OK is enabled. The final true selects the old cost on focus, so that
  // typing replaces it.
  AttachKeyRule(
      Text1, key_rules::SignedAmount(),
      [this] {
        if (Command2->isEnabled()) Command2_Click();
      },
      true);
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmMiscCost::Command2_Click() {
  if (Text1->text().trimmed().isEmpty()) Text1->setText(QStringLiteral("0"));
  // The cost is cut to two decimals first and grouped afterwards: 1234.5 becomes 1234.50 and is
  // shown as 1,234.50.
  const QString fixed = FormatNumber(Val(Text1->text()), QStringLiteral("0.00"));
  editor_->lblMiscCost->setText(FormatNumber(Val(fixed), QStringLiteral("#,###,##0.00")));
  // The call passes nothing but the editor, so the label has to hold the new cost before it.
  RecalcTotals(*editor_);
  done(QDialog::Accepted);
}

void frmMiscCost::cmdClose_Click() { done(QDialog::Rejected); }

// --- Received quantity -------------------------------------------------------------

frmChangeRec::frmChangeRec(QLabel* orderedQty, QLabel* receivedQty, QWidget* parent)
    : QDialog(parent), ordered_(orderedQty), received_(receivedQty) {
  // Both labels belong to the opener and may be null; saving checks each one before using it.
  setWindowTitle(QStringLiteral("Change Already Received Quantity"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  auto* reminder =
      new QLabel(QStringLiteral("REMINDER: Adjustments may require that you manually modify your existing inventory "
                                "(if applicable.) "),
                 this);
  reminder->setWordWrap(true);
  outer->addWidget(reminder);
  auto* current = new QHBoxLayout();
  current->addWidget(new QLabel(QStringLiteral("Current quantity of items already received:"), this));
  lblCurr = new QLabel(this);
  current->addWidget(lblCurr);
  outer->addLayout(current);
  auto* entry = new QHBoxLayout();
  entry->addWidget(new QLabel(QStringLiteral("Enter new quantity of items already received:"), this));
  txtQty = new QLineEdit(this);
  txtQty->setMaxLength(20);
  txtQty->setToolTip(QStringLiteral("Quantity received."));
  entry->addWidget(txtQty);
  outer->addLayout(entry);
  auto* commands = new QHBoxLayout();
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Save change."));
  Command2 = new QPushButton(QStringLiteral("Close"), this);
  Command2->setToolTip(QStringLiteral("Close form."));
  commands->addStretch(1);
  commands->addWidget(cmdSave);
  commands->addWidget(Command2);
  outer->addLayout(commands);
  AttachKeyRule(
      txtQty, key_rules::Quantity(), [this] { cmdSave_Click(); }, true);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmChangeRec::cmdSave_Click() {
  const QString typed = txtQty->text().trimmed();
  // A blank box is not taken as zero: the dialog stays open with the focus in the box, and a zero
  // has to be typed.
  if (typed.isEmpty()) {
    txtQty->setFocus();
    return;
  }
  const QString ordered = ordered_ ? ordered_->text() : QString();
  // Whatever the over-receipt setting says, the correction stays within
  // what was ordered.
  if (Val(ordered) < Val(typed)) {
    // An equal quantity passes: with 10 ordered, 10 is accepted and 11 ends here. The received
    // label stays unchanged and the dialog stays open for another try.
    MsgBox("Quantity cannot exceed the total quantity (" + ordered.trimmed() + ").", MsgIcon::Critical,
           QStringLiteral("Invalid Quantity"));
    txtQty->setFocus();
    return;
  }
  // Shows one to three decimals: 5 becomes 5.0, while 2.125 stays as it is.
  if (received_) received_->setText(FormatNumber(Val(typed), QStringLiteral("0.0##")));
  done(QDialog::Accepted);
}

void frmChangeRec::Command2_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
