/*
 * Reads one item and spreads it over the editor's controls, to edit it or as the start of a copy,
 * and computes the totals under the line grid. The process-wide EditorMode decides: 3 copies,
 * another value edits. The load fills the grid and the shipping label but leaves the final totals
 * to its callers, which run the recalculation right after it. The counter advance of a save and
 * the border of the type frame write to the same window.
 */
#include "editor/ui/editor_load.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "records/editor_item.h"
#include "records/item_checks.h"
#include "records/item_numbering.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

// Selects the entry equal to the stored value (any case); a value the list
// no longer holds is appended and selected. An empty value selects nothing.
void SelectStoredValue(QComboBox* box, const QString& value) {
  if (value.isEmpty()) return;
  int index = box->findText(value, Qt::MatchFixedString);
  if (index < 0) {
    // Sorted in among the list's own entries.
    box->addItem(value);
    box->model()->sort(0);
    // Sorting moves the new entry, so its place is known only after a second search.
    index = box->findText(value, Qt::MatchExactly);
  }
  box->setCurrentIndex(index);
}

// Box i takes line i, so both arrays must keep the same order. Setting the edit text raises no
// activated signal, so no contact address is looked up over the stored one.
void FillBlock(QComboBox* company, const std::array<QLineEdit*, 9>& boxes, const AddressBlock& block) {
  company->setEditText(block.company);
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(block.lines[i]);
}

// Runs inside the retried read and again on a reload, so it can meet a window that is already
// filled: the type list and the grid start again from empty.
void FillEditor(frmAdd& w, const EditorItem& item, EditorLoadMode mode) {
  const bool copy = mode == EditorLoadMode::Copy;

  // Type box.
  const TypeChoice choice = EditorTypeChoice(mode, item.itemType);
  w.cboType->setEnabled(false);
  w.cboType->clear();
  w.cboType->addItems(choice.entries);
  // The first entry added to an empty list becomes the current one. Taking that back leaves no
  // type, rather than the wrong one, when the item's type is not found.
  w.cboType->setCurrentIndex(-1);
  w.cboType->setEnabled(choice.enabled);
  const int typeIndex = w.cboType->findText(choice.selected, Qt::MatchFixedString);
  // A copy takes a newly proposed number with its type; an edited item keeps
  // its own, also when it is loaded again into the shown editor.
  if (copy && typeIndex >= 0) w.SelectType(typeIndex);
  // Raises no activated signal, so cboType_Click does not run and proposes no number.
  if (!copy) w.cboType->setCurrentIndex(typeIndex);
  const QString shown = w.cboType->currentText().trimmed().toUpper();
  ShowTypeBorder(w, ItemTypeCodeOf(shown));
  // The type change stays silent while an edited item opens; the caption
  // must still name the item's own type.
  if (const ItemTypeInfo* type = ItemTypeOfCode(ItemTypeCodeOf(shown))) w.lblTypeNumber->setText(type->editorLabel);

  if (!copy) {
    w.lblNumber->setText(item.itemNumber);
    w.lblAllocatedNum->setText(item.itemNumber.trimmed());
  }
  // EditorSaveRequest sends this along with an edit as the state the item was read in. A copy is
  // saved as a new item and has none.
  if (!copy) w.LoadedItem = item;

  SelectStoredValue(w.cboPaymentTerms, item.paymentTerms);
  SelectStoredValue(w.cboShippingMethods, item.shippingMethod);
  SelectStoredValue(w.cboCode, item.code);
  SelectStoredValue(w.cboFOB, item.fob);

  // A copy leaves both labels as they are: in a new window that is open and not approved, whatever
  // the source's status.
  if (!copy) {
    w.lblStatus->setText(item.status);
    w.lblApprovalStatus->setText(item.approvalStatus);
  }
  if (w.lblStatus->text() == kStatusOpen) {
    w.Shape3->SetBackColor(QColor(255, 255, 192));
  } else {
    w.Shape3->SetBackColor(QColor(64, 64, 64));
    SetForeColor(w.Label7, QColor(255, 255, 255));
    SetForeColor(w.Label8, QColor(255, 255, 255));
    SetForeColor(w.lblStatus, QColor(255, 255, 0));
    SetForeColor(w.lblApprovalStatus, QColor(255, 255, 0));
  }

  w.txtDateNeeded->setText(item.dateNeededShown);
  w.lblRealDate->setText(item.dateNeededStored);
  // A changed box or rate recalculates the totals at once through its signal, while the grid still
  // lacks this item's lines. The caller's RecalcTotals after the load gives the right figures.
  w.chkTax->setChecked(item.tax != 0);
  w.txtTaxRate->setText(item.taxRate);
  w.cboDeliverTo->setEditText(item.deliverToName);
  w.txtTelephone->setText(item.deliverToTele);
  FillBlock(w.cboSupplier, w.SupplierBoxes(), item.supplier);
  FillBlock(w.cboBillTo, w.BillToBoxes(), item.billTo);
  FillBlock(w.cboShipTo, w.ShipToBoxes(), item.shipTo);
  // Set after both blocks: a ticked box makes the ship-to block the bill-to
  // block, whatever the stored ship-to columns hold.
  {
    // Blocked because the signal would come only when the tick changes. The direct call below
    // copies in either case, and does nothing for an unticked box.
    const QSignalBlocker quiet(w.Check1);
    w.Check1->setChecked(item.shipSameBill != 0);
  }
  w.Check1_Click();
  const auto notes = w.NoteLabels();
  for (int i = 0; i < 4; ++i) notes[i]->setText(item.notes[i]);
  w.lblMiscCost->setText(item.miscCost);

  // Lines.
  FlexGrid* g = w.Flx1;
  g->SetRows(1);
  for (const EditorLine& line : item.lines) {
    // The old row count is the new row's index: with the heading alone it is 1, so the first line
    // goes to row 1.
    const int row = g->Rows();
    g->SetRows(row + 1);
    g->SetRow(row);
    auto cell = [&](int col, const QString& text) {
      g->SetCol(col);
      g->SetCellAlignment(flexAlignLeftBottom);
      g->SetText(text);
    };
    cell(0, line.lineNumber);
    cell(1, line.itemType);
    cell(2, line.itemPN);
    cell(3, line.itemMFGPN);
    cell(4, line.description);
    cell(5, line.qty);
    cell(6, line.uom);
    cell(7, line.cpu);
    cell(8, line.costCenter);
    // One label serves the whole item, so it ends with the last line's currency, which the save
    // sends for the item.
    w.lblCurrFix->setText(line.curr);
    // Columns 9 to 11 have no width, but the save reads them back, so they must be filled like the
    // shown ones.
    cell(9, line.rqty);
    cell(10, line.vm);
    cell(11, line.recvHist);
  }
  w.lblTotalCount->setText(QString::number(g->Rows() - 1));
}

}  // namespace

void LoadItemIntoEditor(frmAdd& editor, const QString& number) {
  const EditorLoadMode mode = State().EditorMode == 3 ? EditorLoadMode::Copy : EditorLoadMode::Edit;
  bool missing = false;
  RetryRead(failure::RM192, [&] {
    // Reset for each attempt, so that only the last one's finding counts.
    missing = false;
    Database db = OpenMainDb();
    const std::optional<EditorItem> item = ReadEditorItem(db, number, mode);
    if (!item) {
      missing = true;
      return;
    }
    FillEditor(editor, *item, mode);
  });
  if (missing) {
    // Form_Load also takes the disabled button as the sign that a copy's source was not loaded,
    // and then copies no links.
    editor.cmdSave->setEnabled(false);
    MsgBox(QStringLiteral("The item details could not be loaded because this item no longer exists.\r\n"
                          "(Item may have been deleted or renamed by another user.)\r\n\r\n"
                          "Please click on the REFRESH button to refresh your item listing."),
           MsgIcon::Critical, QStringLiteral("Missing Item"));
  }
}

void RecalcTotals(frmAdd& editor) {
  FlexGrid* g = editor.Flx1;
  const bool redraw = g->Redraw();
  g->SetRedraw(false);
  const int row = g->Row();
  TotalsInput in;
  // Row 0 is the heading. Only quantity (column 5) and unit cost (column 7) count.
  for (int r = 1; r < g->Rows(); ++r) in.lines.push_back({g->TextMatrix(r, 5), g->TextMatrix(r, 7)});
  in.taxable = editor.chkTax->isChecked();
  in.taxRate = editor.txtTaxRate->text();
  in.shipping = editor.lblMiscCost->text();
  const Totals t = ComputeTotals(in);
  editor.lblSubTotal->setText(t.subTotal);
  editor.lblTax->setText(t.tax);
  // Shipping is both input and result: the label takes the text ComputeTotals gives back, and the
  // next run reads that.
  editor.lblMiscCost->setText(t.shipping);
  editor.lblTotal->setText(t.total);
  if (g->Cols() > 0) g->SetCol(0);
  if (row < g->Rows()) g->SetRow(row);
  // The earlier state is restored, not simply switched on, so a caller that paused drawing keeps
  // it paused.
  g->SetRedraw(redraw);
}

bool AdvanceEditorCounter(frmAdd& editor, int typeCode) {
  const QString number = editor.lblNumber->text().trimmed();
  QString assigned;
  bool ok = false;
  if (typeCode == kTypeRequisition) ok = IncrementReqCounter(number, &assigned);
  if (typeCode == kTypePurchaseOrder) ok = IncrementPOCounter(number, &assigned);
  // Without a bump the labels already show the number that was used. A type other than the two
  // leaves ok false and changes nothing.
  if (ok && State().NumberWasBumped.On()) {
    editor.lblNumber->setText(assigned);
    editor.lblAllocatedNum->setText(assigned);
  }
  return ok;
}

void ShowTypeBorder(frmAdd& editor, int typeCode) {
  const ItemTypeInfo* type = ItemTypeOfCode(typeCode);
  if (type && type->editorBorder) editor.Shape2->SetBorderColor(QColor::fromRgb(*type->editorBorder));
}

}  // namespace veltrane
