/*
 * Lets the user enter what arrived for one line of the receiving grid and puts the result back
 * into that grid row. grdReceive_DblClick copies the row into the dialog's labels and boxes, runs
 * it modally and tints the row if its variance changed. Saving finds its target through the grid's
 * current row, so that row must not move while the dialog is open. Corrections and entries live in
 * the dialog until Save, and closing it otherwise leaves the grid row as it was.
 */
#include "receiving/ui/frm_rec_item.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "lineitems/key_rules.h"
#include "lineitems/ui/frm_side_dialogs.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/controls.h"
#include "platform/ui/frm_data_zoom.h"
#include "platform/ui/key_filter.h"
#include "receiving/ui/frm_receive.h"

namespace veltrane {
namespace {

// At least one and at most three decimals: 2 becomes "2.0" and 1.25 stays "1.25".
const QString kQty = QStringLiteral("0.0##");
constexpr int kBarWidth = 1455;

}  // namespace

frmRecItem::frmRecItem(frmReceive& receive) : QDialog(&receive), receive_(receive) {
  setWindowTitle(QStringLiteral("Receive Item"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(7725), TwipsToPx(5115));
  auto* outer = new QVBoxLayout(this);

  auto* top = new QWidget(this);
  FillBackground(top, QColor(0x40, 0x40, 0x40));
  auto* topRow = new QHBoxLayout(top);
  Label5 = new QLabel(top);
  Label6 = new QLabel(top);
  Label6->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the click on the item text is caught in eventFilter.
  Label6->installEventFilter(this);
  for (QLabel* l : {Label5, Label6}) {
    l->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    SetForeColor(l, Qt::white);
  }
  topRow->addWidget(new QLabel(QStringLiteral("<font color=white><b>Line Item:</b></font>"), top));
  topRow->addWidget(Label5);
  topRow->addWidget(new QLabel(QStringLiteral("<font color=white><b>Item(s):</b></font>"), top));
  topRow->addWidget(Label6, 1);
  outer->addWidget(top);

  auto* grid = new QGridLayout();
  Label7 = new QLabel(this);
  lblCurr = new QLabel(this);
  Label12 = new QLabel(this);
  lblVar = new QLabel(this);
  Command1 = Button(this, QStringLiteral("CHG"), QStringLiteral("Change the quantity already received."));
  grid->addWidget(BoldLabel(this, QStringLiteral("Quantity Ordered:")), 0, 0);
  grid->addWidget(Label7, 0, 1);
  grid->addWidget(BoldLabel(this, QStringLiteral("Quantity already Received:")), 1, 0);
  grid->addWidget(lblCurr, 1, 1);
  grid->addWidget(Command1, 1, 2);
  grid->addWidget(BoldLabel(this, QStringLiteral("Quantity Pending:")), 2, 0);
  grid->addWidget(Label12, 2, 1);
  grid->addWidget(BoldLabel(this, QStringLiteral("Quantity Variance:")), 3, 0);
  grid->addWidget(lblVar, 3, 1);
  lblPerReceived = BoldLabel(this, QStringLiteral("% RECEIVED"));
  lblPerReceived->setAlignment(Qt::AlignCenter);
  SetForeColor(lblPerReceived, QColor(0, 0, 0xC0));
  grid->addWidget(lblPerReceived, 0, 3);
  Picture6 = new QFrame(this);
  Picture6->setFrameShape(QFrame::Box);
  Picture6->setFixedSize(TwipsToPx(kBarWidth), TwipsToPx(255));
  // The fill is a child of the frame and starts with no width; SetReceivedBar stretches it from
  // the left edge.
  Picture7 = new QFrame(Picture6);
  FillBackground(Picture7, QColor(0x80, 0x80, 0));
  Picture7->setGeometry(0, 0, 0, Picture6->height());
  grid->addWidget(Picture6, 1, 3);
  outer->addLayout(grid);

  auto* entry = new QWidget(this);
  FillBackground(entry, QColor(0x80, 0xFF, 0xFF));
  auto* entryRow = new QGridLayout(entry);
  txtQty = new QLineEdit(entry);
  txtQty->setMaxLength(20);
  txtQty->setToolTip(QStringLiteral("Quantity received."));
  Label8 = new QLabel(entry);
  Text1 = new QLineEdit(entry);
  Text1->setMaxLength(16);
  Text1->setToolTip(QStringLiteral("Packing slip #."));
  entryRow->addWidget(BoldLabel(entry, QStringLiteral("Enter Received Quantity:")), 0, 0);
  entryRow->addWidget(txtQty, 0, 1);
  entryRow->addWidget(Label8, 0, 2);
  entryRow->addWidget(BoldLabel(entry, QStringLiteral("Packing Slip #:")), 1, 0);
  entryRow->addWidget(Text1, 1, 1);
  outer->addWidget(entry);

  auto* commands = new QHBoxLayout();
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Save item."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Close form."));
  commands->addStretch(1);
  commands->addWidget(cmdSave);
  commands->addWidget(Command2);
  outer->addLayout(commands);

  // The quantity box is handed cmdSave_Click as well, so a save started there passes the same
  // over-receipt check as the button.
  AttachKeyRule(
      txtQty, key_rules::Quantity(), [this] { cmdSave_Click(); }, true);
  AttachKeyRule(Text1, key_rules::PackingSlip());
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  KeepMarkupCaptions(this);
}

bool frmRecItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label6 && event->type() == QEvent::MouseButtonRelease) {
    Label6_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Only an administrator or a super user corrects what a line has already received.
void frmRecItem::Form_Load() { Command1->setVisible(AdministratorOrSuperUser()); }

// The fraction is held within 0 to 1 so the fill cannot run past its frame: 12 received of 10
// ordered gives 1.2, which is drawn and remembered as 1.0.
void frmRecItem::SetReceivedBar(double fraction) {
  fraction_ = std::clamp(fraction, 0.0, 1.0);
  Picture7->setGeometry(0, 0, int(Picture6->width() * fraction_), Picture6->height());
}

void frmRecItem::cmdSave_Click() {
  // Unless over-receipt is allowed, received plus the new entry may reach the ordered quantity but
  // not pass it. With 10 ordered and 4 received, 6 is accepted and 7 is refused, and the dialog
  // stays open for a correction. An empty entry counts as 0 here.
  if (!State().AllowOverReceipt.On() && Val(Label7->text()) < Val(lblCurr->text()) + Val(txtQty->text())) {
    MsgBox(QStringLiteral("Invalid quantity. Received quantity would exceed ordered quantity."), MsgIcon::Exclamation,
           QStringLiteral("Invalid Quantity"));
    txtQty->setFocus();
    return;
  }
  FlexGrid& g = *receive_.grdReceive;
  const int row = g.Row();
  // The received total is written back as well, because Command1_Click may have corrected it in
  // the label.
  g.SetTextMatrix(row, rcReceived, Format(lblCurr->text(), kQty));
  // A blank entry keeps the pending quantity already in the grid; typing 0 is the way to reset it.
  if (!txtQty->text().trimmed().isEmpty()) g.SetTextMatrix(row, rcPending, Format(txtQty->text(), kQty));
  // Computed from the cells just written, so it has to follow both of them. With 10 ordered, 4
  // received and 5 pending the variance is -1.0.
  g.SetTextMatrix(row, rcVariance,
                  FormatNumber(Val(g.TextMatrix(row, rcReceived)) + Val(g.TextMatrix(row, rcPending)) -
                                   Val(g.TextMatrix(row, rcOrdered)),
                               kQty));
  g.SetTextMatrix(row, rcSlip, Text1->text().trimmed());
  g.SetCol(0);
  // Force Close closes the order without writing pending quantities, and Receive All & Close
  // replaces them on short lines. Both are switched off once a line has been entered by hand.
  receive_.cmdForceClose->setEnabled(false);
  receive_.cmdReceiveAll->setEnabled(false);
  done(QDialog::Accepted);
}

// The change dialog works on this dialog's own labels, so lblCurr is read again after it closes.
// The variance uses Label12, the pending quantity at opening, not what is being typed in txtQty.
// The grid sees a correction when cmdSave_Click runs.
void frmRecItem::Command1_Click() {
  frmChangeRec change(Label7, lblCurr, this);
  change.lblCurr->setText(lblCurr->text());
  Ui().ShowModal(&change);
  lblVar->setText(FormatNumber(Val(lblCurr->text()) + Val(Label12->text()) - Val(Label7->text()), kQty));
}

void frmRecItem::Command2_Click() { done(QDialog::Rejected); }

void frmRecItem::Label6_Click() {
  frmDataZoom zoom(this);
  zoom.Text1->setPlainText(Label6->text());
  Ui().ShowModal(&zoom);
}

// Opening a line of the receiving window in the dialog.
void frmReceive::grdReceive_DblClick() {
  FlexGrid& g = *grdReceive;
  // One row means there is nothing but the heading.
  if (g.Rows() < 2) return;
  // With the cursor on the heading, the first line is opened. The row is then made current because
  // frmRecItem::cmdSave_Click writes to the grid's current row.
  const int row = std::max(1, g.Row());
  g.SetRow(row);
  const QString varianceBefore = g.TextMatrix(row, rcVariance);
  frmRecItem dialog(*this);
  dialog.Form_Load();
  dialog.Label5->setText(g.TextMatrix(row, rcLine));
  dialog.Label6->setText(g.TextMatrix(row, rcItem));
  dialog.Label8->setText(g.TextMatrix(row, rcUom));
  dialog.Label12->setText(g.TextMatrix(row, rcPending));
  dialog.Label7->setText(g.TextMatrix(row, rcOrdered));
  dialog.lblCurr->setText(g.TextMatrix(row, rcReceived));
  dialog.lblVar->setText(g.TextMatrix(row, rcVariance));
  dialog.Text1->setText(g.TextMatrix(row, rcSlip));
  const double ordered = Val(dialog.Label7->text());
  // The percentage is not capped as the bar is: 12 of 10 reads 120% beside a full bar. An ordered
  // quantity of zero gives 0% and avoids the division.
  dialog.lblPerReceived->setText(
      ordered > 0 ? FormatNumber(NumberFromDisplay(dialog.lblCurr->text()) / NumberFromDisplay(dialog.Label7->text()),
                                 QStringLiteral("0%")) +
                        QStringLiteral(" RECEIVED")
                  : QStringLiteral("0% RECEIVED"));
  g.SetCol(0);
  // A zero pending quantity is shown as an empty box, ready for typing; if it stays empty, saving
  // leaves the zero in the grid.
  dialog.txtQty->setText(Val(g.TextMatrix(row, rcPending)) == 0 ? QString() : g.TextMatrix(row, rcPending));
  dialog.SetReceivedBar(ordered != 0 ? Val(dialog.lblCurr->text()) / ordered : 0);
  Ui().ShowModal(&dialog);
  // The variance texts are compared, so a save that changed just the packing slip leaves the row's
  // colour alone.
  if (g.TextMatrix(row, rcVariance) != varianceBefore) {
    const int keepCol = g.Col();
    // Back colour is set on the current cell, so the loop steps through the visible columns and
    // then restores the column. The columns after rcVariance have width 0.
    for (int c = 0; c <= rcVariance; ++c) {
      g.SetCol(c);
      g.SetCellBackColor(kRowChanged);
    }
    g.SetCol(keepCol);
  }
}

}  // namespace veltrane
