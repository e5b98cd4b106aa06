/*
 * Lets the user tick field groups of the item open in the editor and puts them on the clipboard as
 * one plain text. The constructor builds one box per entry of the group table, and a box's index
 * is also its group's index in everything that follows. On Copy, the ticks are read, ReadEditor
 * takes the values from the editor's controls, and the grid lines and the project are added only
 * if their groups are ticked. BuildClipText then turns ticks, title choice and values into the
 * text.
 */
#include "editor/ui/frm_add_copy_to_clip.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_associations.h"
#include "platform/ui/controls.h"

namespace veltrane {

frmAddCopytoClip::frmAddCopytoClip(frmAdd* editor, QWidget* parent)
    : QDialog(parent ? parent : editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Copy to Clipboard"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FillBackground(this, kGreyBody);
  auto* outer = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Select the fields you want to copy:"), this);
  heading->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
  outer->addWidget(heading);
  auto* boxes = new QGridLayout();
  boxes->setVerticalSpacing(0);
  for (int i = 0; i < kClipGroups; ++i) {
    const ClipGroup& g = ClipGroups()[i];
    Check[i] = new QCheckBox(QString::fromLatin1(g.caption), this);
    Check[i]->setToolTip(QString::fromLatin1(g.tooltip));
    Check[i]->setChecked(g.tickedAtOpening);
    // Boxes fill the grid column by column, eleven to a column: index 10 lands in row 10 of column
    // 0, index 11 in row 0 of column 1.
    boxes->addWidget(Check[i], i % 11, i / 11);
  }
  outer->addLayout(boxes);
  auto* buttons = new QHBoxLayout();
  cmdYesSel = new QPushButton(QStringLiteral("All"), this);
  cmdYesSel->setToolTip(QStringLiteral("Click to select all fields."));
  cmdNoSel = new QPushButton(QStringLiteral("None"), this);
  cmdNoSel->setToolTip(QStringLiteral("Click to deselect all fields."));
  cmdGo = new QPushButton(QStringLiteral("Copy"), this);
  cmdGo->setToolTip(QStringLiteral("Click to copy the selected information to your clipboard."));
  cmdExit = new QPushButton(QStringLiteral("Close"), this);
  cmdExit->setToolTip(QStringLiteral("Click to close the copy screen."));
  // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed on a tick
  // box could set one of them off.
  for (QPushButton* b : {cmdYesSel, cmdNoSel, cmdGo, cmdExit}) b->setAutoDefault(false);
  buttons->addWidget(cmdYesSel);
  buttons->addWidget(cmdNoSel);
  buttons->addWidget(cmdGo);
  buttons->addStretch(1);
  buttons->addWidget(cmdExit);
  outer->addLayout(buttons);
  // At least its design width; wider where the captions need it.
  setMinimumWidth(TwipsToPx(5385));
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(cmdYesSel, &QPushButton::clicked, this, [this] { cmdYesSel_Click(); });
  connect(cmdNoSel, &QPushButton::clicked, this, [this] { cmdNoSel_Click(); });
  connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmAddCopytoClip::cmdYesSel_Click() {
  for (QCheckBox* b : Check) b->setChecked(true);
}

void frmAddCopytoClip::cmdNoSel_Click() {
  for (QCheckBox* b : Check) b->setChecked(false);
}

void frmAddCopytoClip::cmdExit_Click() { reject(); }

// Reads the simple fields whatever is ticked, and leaves the lines and the project to cmdGo_Click,
// because those depend on the ticks. Without an editor the result is an empty ClipSource.
ClipSource frmAddCopytoClip::ReadEditor() {
  ClipSource s;
  if (!editor_) return s;
  const frmAdd& e = *editor_;
  s.itemType = e.cboType->currentText();
  s.status = e.lblStatus->text();
  s.approvalStatus = e.lblApprovalStatus->text();
  s.supplier = e.cboSupplier->currentText();
  s.billTo = e.cboBillTo->currentText();
  s.shipTo = e.cboShipTo->currentText();
  const auto sup = e.SupplierBoxes(), bill = e.BillToBoxes(), ship = e.ShipToBoxes();
  // The three parties keep their nine boxes in the same order, so one index serves all of them.
  for (int i = 0; i < 9; ++i) {
    s.supplierAddress[i] = sup[i]->text();
    s.billToAddress[i] = bill[i]->text();
    s.shipToAddress[i] = ship[i]->text();
  }
  s.deliverTo = e.cboDeliverTo->currentText();
  s.telephone = e.txtTelephone->text();
  s.paymentTerms = e.cboPaymentTerms->currentText();
  s.shippingMethod = e.cboShippingMethods->currentText();
  s.fob = e.cboFOB->currentText();
  s.code = e.cboCode->currentText();
  s.dateNeeded = e.txtDateNeeded->text();
  // Only a full tick counts as taxable; a partly checked box reads as false.
  s.taxable = e.chkTax->checkState() == Qt::Checked;
  s.taxRate = e.txtTaxRate->text();
  const auto notes = e.NoteLabels();
  for (int i = 0; i < 4; ++i) s.notes[i] = notes[i]->text();
  s.subTotal = e.lblSubTotal->text();
  s.tax = e.lblTax->text();
  s.shipping = e.lblMiscCost->text();
  s.total = e.lblTotal->text();
  return s;
}

void frmAddCopytoClip::cmdGo_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The old contents go before the question is asked, so they are lost whatever the answer.
  clipboard->clear();
  // The answer decides about titles only. Any result other than Yes still copies, with the values
  // alone.
  const bool titles = MsgBox(QStringLiteral("Do you want field titles to accompany the data?"), MsgIcon::Information,
                             QStringLiteral("Copy to Clipboard"), MsgButtons::YesNo, 1) == MsgResult::Yes;
  std::array<bool, kClipGroups> groups{};
  for (int i = 0; i < kClipGroups; ++i) groups[i] = Check[i]->isChecked();
  ClipSource item = ReadEditor();
  if (editor_) {
    FlexGrid* grid = editor_->Flx1;
    // The current row is noted before the grid is read and set again afterwards; the current
    // column ends at 0 even when the lines were not asked for.
    const int row = grid->Row();
    if (groups[18]) {
      // Row 0 is left out: a grid with Rows() of 4 gives three lines, from rows 1 to 3, and one
      // with a single row gives none.
      for (int r = 1; r < grid->Rows(); ++r) {
        std::array<QString, 9> cells;
        for (int c = 0; c < 9; ++c) cells[c] = grid->TextMatrix(r, c);
        item.lines.push_back(cells);
      }
    }
    grid->SetCol(0);
    grid->SetRow(row);
    if (groups[20]) {
      // The association window's own load fills its project box; nothing is
      // saved. An item that is not open shows its project in the window's
      // label only, and that is what is copied.
      frmAssociations associations(editor_);
      // The window is not shown here, and its constructor leaves the list empty, so the load has
      // to be called by hand before a control is read.
      associations.Form_Load();
      if (editor_->lblStatus->text() == QLatin1String("OPEN")) {
        // With no stored project the load leaves nothing selected, so the text copied is empty.
        item.project = associations.cboProject->currentText();
      } else {
        const QString shown = associations.Label2->text();
        // The label starts as "(none)" and becomes "(None)" when the stored name is blank. Both
        // stand for no project and must not reach the clipboard as a name.
        if (shown != QLatin1String("(none)") && shown != QLatin1String("(None)")) item.project = shown;
      }
    }
  }
  clipboard->setText(BuildClipText(groups, titles, item));
}

}  // namespace veltrane
