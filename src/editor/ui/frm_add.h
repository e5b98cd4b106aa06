#pragma once
// The document editor: creates, copies and edits a requisition or purchase
// order. The controls are public members under their own names: the loading,
// totals, numbering and pick-list procedures fill and read them directly.
//
// EditorMode (process state) says how the window was opened: 0 new, 1 edit,
// 3 copy. The opener constructs the window, runs Form_Load and shows it.
//
// Handlers defined beside the windows they open, whose folders include this
// one:
//   lineitems/ui/line_openers.cpp        Command3_Click (add a line),
//                                        cmdEdit_Click (edit a line),
//                                        Command15_Click (shipping cost)
//   approval/ui/approval_commands.cpp    cmdReOpen_Click

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "records/editor_item.h"
#include "records/item_writes.h"

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace veltrane {

class frmAddress;
class frmMain;

class frmAdd : public QDialog {
  Q_OBJECT

 public:
  // `main` is the main window the editor was opened from; its shown number,
  // pictures and fade strip are read from it. May be null (nothing is read).
  explicit frmAdd(frmMain* main, QWidget* parent = nullptr);
  ~frmAdd() override;

  frmMain* MainWindow() const { return main_; }

  // --- Type and number ---------------------------------------------------------
  QComboBox* cboType = nullptr;       // drop-down list of item types
  ShapeFrame* Shape2 = nullptr;       // frame of the type box
  QLabel* lblTypeNumber = nullptr;    // "Requisition #" ...
  QLabel* lblNumber = nullptr;        // the number shown and saved
  QLabel* lblAllocatedNum = nullptr;  // hidden: the number the system proposed
  QLabel* lblOrgNumber = nullptr;     // hidden: the number when opened for editing
  QPushButton* Command1 = nullptr;    // custom number

  // --- Pick lists ----------------------------------------------------------------
  QComboBox* cboPaymentTerms = nullptr;
  QComboBox* cboShippingMethods = nullptr;
  QComboBox* cboFOB = nullptr;
  QComboBox* cboCode = nullptr;
  QPushButton* Command10 = nullptr;  // look-up window: payment terms
  QPushButton* Command11 = nullptr;  // look-up window: shipping methods
  QPushButton* Command12 = nullptr;  // look-up window: FOB
  QPushButton* Command13 = nullptr;  // look-up window: codes

  // --- Status --------------------------------------------------------------------
  ShapeFrame* Shape3 = nullptr;         // status panel
  QLabel* Label7 = nullptr;             // "Status:"
  QLabel* Label8 = nullptr;             // "Approval Status:"
  QLabel* lblStatus = nullptr;          // "OPEN"
  QLabel* lblApprovalStatus = nullptr;  // "NOT APPROVED"

  // --- Header values -------------------------------------------------------------
  QLineEdit* txtDateNeeded = nullptr;  // shown only: set through the calendar
  QLabel* lblRealDate = nullptr;       // hidden: the stored date "MM/DD/YYYY"
  QPushButton* Command5 = nullptr;     // the calendar (also F2 in the date box)
  QCheckBox* chkTax = nullptr;         // "Taxable?"
  QLineEdit* txtTaxRate = nullptr;     // "Tax Rate:" (percent), at most 5 characters
  QLabel* Label20 = nullptr;           // the tax rate's hint
  QComboBox* cboDeliverTo = nullptr;   // editable
  QLineEdit* txtTelephone = nullptr;

  QComboBox* cboSupplier = nullptr;  // editable company boxes
  QComboBox* cboBillTo = nullptr;
  QComboBox* cboShipTo = nullptr;
  QLineEdit *txtAddress1Sup = nullptr, *txtAddress2Sup = nullptr, *txtCitySup = nullptr, *txtStateSup = nullptr,
            *txtZipSup = nullptr, *txtCountrySup = nullptr, *txtTelephoneSup = nullptr, *txtFaxSup = nullptr,
            *txtAttentionSup = nullptr;
  QLineEdit *txtAddress1Bill = nullptr, *txtAddress2Bill = nullptr, *txtCityBill = nullptr, *txtStateBill = nullptr,
            *txtZipBill = nullptr, *txtCountryBill = nullptr, *txtTelephoneBill = nullptr, *txtFaxBill = nullptr,
            *txtAttentionBill = nullptr;
  QLineEdit *txtAddress1Ship = nullptr, *txtAddress2Ship = nullptr, *txtCityShip = nullptr, *txtStateShip = nullptr,
            *txtZipShip = nullptr, *txtCountryShip = nullptr, *txtTelephoneShip = nullptr, *txtFaxShip = nullptr,
            *txtAttentionShip = nullptr;
  QCheckBox* Check1 = nullptr;                                                                    // "Same as Bill To"
  QLabel *lblNotes1 = nullptr, *lblNotes2 = nullptr, *lblNotes3 = nullptr, *lblNotes4 = nullptr;  // hidden

  // --- Lines and totals ----------------------------------------------------------
  FlexGrid* Flx1 = nullptr;         // 12 columns, the last three hidden
  QLabel* lblCurrFix = nullptr;     // hidden: the item's one currency
  QLabel* lblTotalCount = nullptr;  // line count
  QLabel* lblSubTotal = nullptr;
  QLabel* lblTax = nullptr;
  QLabel* lblMiscCost = nullptr;  // shipping cost "#,###,##0.00"
  QLabel* lblTotal = nullptr;

  // Edit: the item as it was loaded, to tell whether another user changed
  // it before the save. The editor's own windows that write links renew
  // its mark's part for them.
  std::optional<EditorItem> LoadedItem;

  // The number the item's links are read and written under while it is in
  // the editor, and what that number stands for. An edited item's links stay
  // under its stored number (the number at opening) until the save moves
  // them to a custom number; a new or copied item's stand under the number
  // shown, which no saved item holds.
  QString LinkNumber() const;
  ItemTarget LinkTarget() const;

  // --- Commands ------------------------------------------------------------------
  QPushButton* cmdSave = nullptr;
  QPushButton* Command2 = nullptr;         // cancel: closes without saving
  QPushButton* Command6 = nullptr;         // attachments
  QPushButton* Command3 = nullptr;         // add a line
  QPushButton* cmdEdit = nullptr;          // edit the selected line
  QPushButton* Command4 = nullptr;         // delete the selected line
  QPushButton* Command15 = nullptr;        // shipping cost
  QPushButton* Command7 = nullptr;         // supplier address
  QPushButton* Command8 = nullptr;         // bill-to address
  QPushButton* Command9 = nullptr;         // ship-to address
  QPushButton* cmdShowSupplier = nullptr;  // the company's record in the contacts add-in
  QPushButton* cmdShowBillTo = nullptr;
  QPushButton* cmdShowShipTo = nullptr;
  // Re-open: shown for a CLOSED item to administrators and super users.
  QPushButton* cmdReOpen = nullptr;
  // Asks, re-opens the item as OPEN / APPROVED, refills the listing and
  // closes the editor. Defined beside the approval windows.
  void cmdReOpen_Click();
  QPushButton* cmdAssociate = nullptr;  // the project association
  QPushButton* Command14 = nullptr;     // notes
  QPushButton* cmdCopy = nullptr;       // copy to the clipboard

  // The nine address boxes of a block, in stored order (address 1, address 2,
  // city, state, zip, country, telephone, fax, attention).
  std::array<QLineEdit*, 9> SupplierBoxes() const;
  std::array<QLineEdit*, 9> BillToBoxes() const;
  std::array<QLineEdit*, 9> ShipToBoxes() const;
  std::array<QLabel*, 4> NoteLabels() const;

  // Clears the line grid to its heading row and 12 columns.
  void SetGrid();
  // Edit and copy: fills the pick lists, sets up the grid, loads the item
  // shown in the main window, computes the totals, copies the source's links
  // (copy), shows the attachment button's state and locks a closed item.
  void Form_Load();
  // Selects a type entry from code and runs the type box's handling.
  void SelectType(int index);
  void cboType_Click();
  void Check1_Click();
  void chkTax_Click();
  void txtTaxRate_Change();
  // A key typed into the tax rate: digits and one decimal point; a comma is
  // the decimal point where the regional format writes one so, and is
  // refused with a word otherwise; Enter moves to the line grid. True when
  // the key was handled here, false when the box takes it as typed.
  bool txtTaxRate_KeyPress(QChar key);
  // Opens the custom number window.
  void Command1_Click();
  // The host calendar on the date needed: a picked date goes into the date
  // box (preferred format) and the stored date; nothing picked changes
  // nothing (RM401 when the calendar cannot be shown).
  void Command5_Click();
  // Opens the attachment window on the editor's number. Its save gives the
  // attachments button its picture and, while attachments are saved, keeps
  // the type list closed.
  void Command6_Click();
  // Fills the three company lists from the contacts add-in: a blank entry,
  // then the active companies in alphabetical order.
  void LoadSuppliers();
  // Fills one party's address boxes (0 supplier, 1 bill-to, 2 ship-to) from
  // the company of that name; an unknown name changes nothing.
  void LoadSupplierAddress(const QString& company, int party);
  // Saves the item (checks, numbering and rows in one unit of work), then
  // closes the editor and brings the main window's listing up to date.
  void cmdSave_Click();
  // Open the line editor to add a line or to edit the grid's current line,
  // then recompute the totals. Defined beside the line editor, which reads
  // this window's controls.
  void Command3_Click();
  void cmdEdit_Click();
  // Deletes the grid's current line after asking, moves the lines below it
  // up whole, numbers the lines 1 to n and recomputes the totals; the
  // stored lines change when the item is saved. Also the Delete key in the
  // grid.
  void Command4_Click();
  // Opens the shipping-cost dialog (beside the line editor as well).
  void Command15_Click();

  // Cancel (the button and Escape): a new or copied item's links go with it.
  void reject() override;

  // A new item: the administrator's enabled default bill-to (with its
  // deliver-to and the "Same as Bill To" tick) and ship-to.
  void ApplyDefaultAddresses();
  // Fills the deliver-to list from the host's accounts: a blank entry, then
  // the names in alphabetical order.
  void LoadDeliverTo();
  // The telephone of the person named in the deliver-to list.
  void LoadTelephone();
  // A person chosen from the list (typing is no choice): the telephone.
  void cboDeliverTo_Click();
  // The address window on one party's values (0 supplier, 1 bill-to,
  // 2 ship-to); F2 in that party's company list does the same. Save is
  // unavailable for a closed item.
  void OpenAddress(int party);
  void Command7_Click();
  // The company's record in the contacts add-in; a blank name does nothing.
  // The supplier's apostrophes reach the add-in as back-quotes.
  void ShowCompanyInfo(const QString& strCompany);
  void cmdShowSupplier_Click();
  void Command8_Click();
  void Command9_Click();

  // The look-up window of payment terms, shipping methods, freight on board
  // and codes; F2 in a list does the same.
  void Command10_Click();
  void Command11_Click();
  void Command12_Click();
  void Command13_Click();
  // The association window, the notes window and the copy window, modally.
  void cmdAssociate_Click();
  void Command14_Click();
  void cmdCopy_Click();

  // Whether the window was locked because the item is closed.
  bool Locked() const { return locked_; }

 private:
  void BuildControls();
  QHBoxLayout* BuildTypeAndStatus();
  QGridLayout* BuildTerms();
  void BuildAddressBlocks(QVBoxLayout* outer);
  void BuildLinesAndTotals(QVBoxLayout* outer);
  QHBoxLayout* BuildCommands();
  void LockWindow();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // A new or copied item's links follow its number when it changes.
  void NumberChanged(const QString& before);

  frmMain* main_;
  frmAddress* address_ = nullptr;  // a child, made at its first use
  bool locked_ = false;
  bool typeListOpen_ = false;  // the type table lets this opening change the type
};

}  // namespace veltrane
