/*
 * Turns the editor's controls back into a save request and carries out the Save button, from the
 * first checks to the refreshed listing of the main window. Supplier and tax rate are settled
 * first; then the core save answers with an outcome, and anything but success ends the method with
 * the editor still open. After a success the alerts go out, the dialog closes and the saved item
 * is selected in the listing. The request takes what the controls hold, so hidden labels and grid
 * columns must be right before Save.
 */
#include "editor/ui/editor_save.h"

#include <algorithm>

#include "approval/system_alerts.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "records/item_types.h"
#include "siblings/contacts.h"

namespace veltrane {
namespace {

// The reverse of FillBlock in the load, with the same nine places in the same order. The current
// text covers typed names as well as chosen ones.
AddressBlock BlockOf(const QComboBox* company, const std::array<QLineEdit*, 9>& boxes) {
  AddressBlock block;
  block.company = company->currentText();
  for (size_t i = 0; i < boxes.size(); ++i) block.lines[i] = boxes[i]->text();
  return block;
}

// Used only to choose the wording of messages; the save itself gets the type through the request.
bool IsPurchaseOrder(const frmAdd& w) {
  return w.cboType->currentText().trimmed().toUpper() == ItemTypeText(kTypePurchaseOrder);
}

QString NumberInUse(bool order) {
  return order ? QStringLiteral(
                     "The purchase order number has already been used. Please enter a different purchase "
                     "order number.")
               : QStringLiteral(
                     "The requisition number has already been used. Please enter a different requisition "
                     "number.");
}

}  // namespace

SaveRequest EditorSaveRequest(const frmAdd& w) {
  SaveRequest r;
  r.mode = State().EditorMode;
  EditorItem& item = r.item;
  item.itemType = w.cboType->currentText();
  item.itemNumber = w.lblNumber->text();
  item.status = w.lblStatus->text();
  item.approvalStatus = w.lblApprovalStatus->text();
  item.paymentTerms = w.cboPaymentTerms->currentText();
  item.shippingMethod = w.cboShippingMethods->currentText();
  item.fob = w.cboFOB->currentText();
  item.code = w.cboCode->currentText();
  // The hidden label has the date in its stored form, while the visible box has the form shown to
  // the user.
  item.dateNeededStored = w.lblRealDate->text();
  item.tax = w.chkTax->isChecked() ? 1 : 0;
  item.taxRate = w.txtTaxRate->text();
  item.deliverToName = w.cboDeliverTo->currentText();
  item.deliverToTele = w.txtTelephone->text();
  item.supplier = BlockOf(w.cboSupplier, w.SupplierBoxes());
  item.billTo = BlockOf(w.cboBillTo, w.BillToBoxes());
  item.shipTo = BlockOf(w.cboShipTo, w.ShipToBoxes());
  item.shipSameBill = w.Check1->isChecked() ? 1 : 0;
  const auto notes = w.NoteLabels();
  for (int i = 0; i < 4; ++i) item.notes[i] = notes[i]->text();
  item.miscCost = w.lblMiscCost->text();
  const FlexGrid* g = w.Flx1;
  // Starts below the heading. The columns are numbered as FillEditor writes them, the hidden ones
  // 9 to 11 included, so a change of their order has to be made in both places.
  for (int row = 1; row < g->Rows(); ++row) {
    EditorLine line;
    line.lineNumber = g->TextMatrix(row, 0);
    line.itemType = g->TextMatrix(row, 1);
    line.itemPN = g->TextMatrix(row, 2);
    line.itemMFGPN = g->TextMatrix(row, 3);
    line.description = g->TextMatrix(row, 4);
    line.qty = g->TextMatrix(row, 5);
    line.uom = g->TextMatrix(row, 6);
    line.cpu = g->TextMatrix(row, 7);
    line.costCenter = g->TextMatrix(row, 8);
    line.rqty = g->TextMatrix(row, 9);
    line.vm = g->TextMatrix(row, 10);
    line.recvHist = g->TextMatrix(row, 11);
    item.lines.push_back(line);
  }
  r.currency = w.lblCurrFix->text();
  r.allocatedNumber = w.lblAllocatedNum->text();
  // One of the two is filled, by mode. An edit names the item by its number at the opening,
  // because lblNumber may have been changed since; a new item or a copy has no such number and
  // sends the allocated one.
  r.originalNumber = r.mode == kSaveEdit ? w.lblOrgNumber->text() : QString();
  r.linkNumber = r.mode == kSaveEdit ? QString() : w.lblAllocatedNum->text();
  if (r.mode == kSaveEdit) r.loaded = w.LoadedItem;
  return r;
}

void frmAdd::cmdSave_Click() {
  if (cboSupplier->currentText().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("You must select/enter a supplier before saving the item."), MsgIcon::Critical,
           QStringLiteral("Missing Selection"));
    cboSupplier->setFocus();
    return;
  }
  // Written into the box before the request is built, so the request carries 0, and the changed
  // text also recalculates the totals.
  if (txtTaxRate->text().trimmed().isEmpty()) txtTaxRate->setText(QStringLiteral("0"));
  if (State().EnforceSupplier.On()) {
    const ContactLookup found = ContactExists(cboSupplier->currentText());
    // A look-up that could not be made is kept apart from a supplier that is not there: the first
    // is reported as a failure, the second sends the user back to the list. Both stop the save.
    if (found == ContactLookup::Failed) {
      ReportFailure(failure::RM122, QStringLiteral("Could not successfully create item."));
      return;
    }
    if (found == ContactLookup::Missing) {
      MsgBox(QStringLiteral("The selected supplier does not exist!. Your system is configured to require all "
                            "selected supplier to existing in your Lindqar add-in."),
             MsgIcon::Critical, QStringLiteral("Invalid Supplier"));
      cboSupplier->setFocus();
      return;
    }
  }

  const bool order = IsPurchaseOrder(*this);
  // Kept beyond the save: its mode, type and approval status are still needed for the alerts and
  // the listing.
  const SaveRequest request = EditorSaveRequest(*this);
  const SaveResult result = SaveEditorItem(request);
  switch (result.outcome) {
    case SaveOutcome::Saved: break;
    case SaveOutcome::NoCounter:
      if (order) {
        MsgBox(QStringLiteral("Could not increment PO Counter."), MsgIcon::Critical, QStringLiteral("Error"));
      } else {
        MsgBox(QStringLiteral("Could not update item counter."), MsgIcon::Critical, QStringLiteral("Critical Error"));
      }
      return;
    case SaveOutcome::NoNumber:
      MsgBox(QStringLiteral("This item has no number, so it was not saved: its number could not be read when the "
                            "editor opened. Close the editor and add the item again, or give it a number of your "
                            "own."),
             MsgIcon::Exclamation, QStringLiteral("No Item Number"));
      return;
    case SaveOutcome::Duplicate:
      MsgBox(NumberInUse(order), MsgIcon::Exclamation, QStringLiteral("Duplicate Item Number"));
      return;
    case SaveOutcome::Renamed:
      // Nothing in this method enables the button again, so the window can no longer update the
      // item.
      cmdSave->setEnabled(false);
      MsgBox(order ? QStringLiteral("This purchase order has been renamed by someone else.\r\n"
                                    "Updating this purchase order is now prohibited.")
                   : QStringLiteral("This requisition has been renamed by someone else.\r\n"
                                    "Updating this requisition is now prohibited."),
             MsgIcon::Critical, QStringLiteral("Item Renamed"));
      return;
    case SaveOutcome::NotFound:
      ReportFailure(failure::RM120, QStringLiteral("Could not retrieve ID information for this item."));
      return;
    case SaveOutcome::ChangedMeanwhile:
      MsgBox(QStringLiteral("This item was changed by another user since you opened it, so your changes were not "
                            "saved.\r\n\r\n"
                            "The editor now shows the item as it is stored."),
             MsgIcon::Exclamation, QStringLiteral("Item Changed"));
      // Reloads under the number from the opening, as the item is stored under that one and not
      // under a number entered since. A successful load also renews LoadedItem, so the next save
      // sends the state just read and not the outdated one.
      SetGrid();
      LoadItemIntoEditor(*this, lblOrgNumber->text().trimmed());
      RecalcTotals(*this);
      // Closed meanwhile: the item is now only to be viewed.
      if (lblStatus->text() == kStatusClosed) LockWindow();
      return;
    case SaveOutcome::Failed: return;  // reported by the save (RM122)
  }

  // The save may have given another number than the proposed one, so the labels follow its result
  // before the notice appears.
  lblNumber->setText(result.number);
  lblAllocatedNum->setText(result.number);
  if (result.bumped) {
    const QString what = order ? QStringLiteral("purchase order") : QStringLiteral("requisition");
    MsgBox("Please note that the assigned " + what + " number had to be bumped because the current " + what +
               " number has been used.\r\n\r\nThis usually occurs if multiple users are creating a " + what +
               " at the same time.",
           MsgIcon::Exclamation, QStringLiteral("Notice"));
  }
  // Raised only after a success and with the number from the result, so a bumped item is announced
  // under its real number.
  RaiseSystemAlerts(request.mode == kSaveEdit ? kAlertEdited : kAlertAdded, result.number);
  ConfirmSuccess(QStringLiteral("Item has been saved successfully."));
  // Ends the dialog but not this method, which goes on to the main window when there is one.
  accept();
  if (!main_) return;
  frmMain& m = *main_;
  LoadListing(m);
  // Row 0 is the heading, so 0 can stand for not found. The search stops at the first match and
  // ignores case and outer blanks.
  int found = 0;
  for (int row = 1; row < m.MF1->Rows() && found == 0; ++row) {
    if (m.MF1->TextMatrix(row, 2).trimmed().compare(result.number, Qt::CaseInsensitive) == 0) found = row;
  }
  // A new item the filters leave out is still listed, at the end until the
  // next fill, so that the user sees what was saved.
  if (found == 0 && request.mode != kSaveEdit) {
    ListingRecord record;
    record.ItemNumber = result.number;
    record.ItemType = request.item.itemType.trimmed();
    record.ApprovalStatus = request.item.approvalStatus;
    record.LineCount = result.linesWritten;
    found = AppendListingRow(m, record);
    m.MF1->SetRow(found);
    UpdateListingPanes(m);
  }
  // An edited item that the filters leave out is not appended, so the listing stays as it was
  // filled.
  if (found == 0) return;
  // Keeps the row above the item in view where there is one: for row 5 the top row is 4, for row 1
  // it stays 1.
  m.MF1->SetTopRow(std::max(found - 1, 1));
  m.MF1->SetRow(found);
  // Setting the row by code is no click, so the handler is run by hand to treat the item as picked
  // by the user.
  m.MF1_Click();
  m.MF1->SetCol(2);
}

}  // namespace veltrane
