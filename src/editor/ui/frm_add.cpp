/*
 * Builds the item editor's window, fills it for a new item, an edit or a copy, and answers its
 * buttons, keys and lists. The process-wide EditorMode steers it: 1 edits a stored item, 3 copies
 * one, another value starts a new one. The constructor builds and connects the controls; Form_Load
 * then fills the lists and, after them, the values. Boxes, hidden labels and the line grid hold
 * the item until the save reads them back. Links of an unsaved item stand under its proposed
 * number, so a change of number in the open window moves them and a cancel deletes them.
 */
#include "editor/ui/frm_add.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "attachments/ui/frm_attach.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/attachment_ui.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add_copy_to_clip.h"
#include "editor/ui/frm_address.h"
#include "editor/ui/frm_associations.h"
#include "editor/ui/frm_cust_number.h"
#include "editor/ui/frm_lookup.h"
#include "editor/ui/frm_notes.h"
#include "editor/ui/pick_list_ui.h"
#include "lineitems/key_rules.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/host_calendar.h"
#include "platform/host_secrets.h"
#include "platform/ui/combo_drop_width.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"
#include "records/default_addresses.h"
#include "records/host_accounts.h"
#include "records/item_numbering.h"
#include "records/item_removal.h"
#include "records/item_save.h"
#include "records/item_types.h"
#include "siblings/contacts.h"
#include "siblings/contacts_addin.h"

namespace veltrane {

namespace {
QLineEdit* Box(QWidget* parent) { return new QLineEdit(parent); }

// The look-up codes of payment terms, shipping methods, FOB and codes.
const char* const kTermCodes[4] = {"PT", "SM", "FO", "CD"};

QComboBox* Company(QWidget* parent) {
  auto* box = new QComboBox(parent);
  // Names that are not in the list can be typed, which is why the handlers for a chosen entry are
  // kept apart from typing.
  box->setEditable(true);
  // Long company names must not widen the window past the screen; the
  // drop-down still shows them whole.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(10);
  return box;
}

}  // namespace

frmAdd::frmAdd(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  // Comes first because the connections below need the controls. It also connects some buttons
  // itself, among them Save, Cancel, the calendar and the line buttons.
  BuildControls();
  setWindowTitle(State().EditorMode == 1 ? QStringLiteral("Edit Item") : QStringLiteral("Add New Item"));
  // Opens showing every grid column and several lines on a 1024x768 screen.
  resize(1000, 700);

  // activated comes only from a user's choice, so filling the list or setting its index by code
  // proposes no number. SelectType calls the handler itself for that reason.
  connect(cboType, &QComboBox::activated, this, [this] { cboType_Click(); });
  connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
  // toggled also comes when code changes the tick, so a default or a loaded value recalculates the
  // totals too.
  connect(chkTax, &QCheckBox::toggled, this, [this] { chkTax_Click(); });
  connect(txtTaxRate, &QLineEdit::textChanged, this, [this] { txtTaxRate_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  // Choosing a company (not typing one) fills its address.
  connect(cboSupplier, &QComboBox::activated, this, [this] { LoadSupplierAddress(cboSupplier->currentText(), 0); });
  // With the same-address box ticked, ship-to has to follow a newly chosen bill-to company. The
  // address must be in first, because Check1_Click copies what the bill-to boxes hold at that
  // moment.
  connect(cboBillTo, &QComboBox::activated, this, [this] {
    LoadSupplierAddress(cboBillTo->currentText(), 1);
    if (Check1->isChecked()) Check1_Click();
  });
  connect(cboShipTo, &QComboBox::activated, this, [this] { LoadSupplierAddress(cboShipTo->currentText(), 2); });
  // A focused list gets the keys itself and hands them to its text part
  // directly, past that part's filters: both are watched (F2 here, the
  // typing rules by their key filters). The stored company names hold at
  // most 75 characters, the deliver-to name 50; the telephone box stops at
  // its own length. Enter moves on.
  for (QComboBox* box : {cboSupplier, cboBillTo, cboShipTo, cboDeliverTo}) {
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }
  // Makes the step an Enter takes: supplier, bill-to, ship-to, deliver-to, telephone and then
  // payment terms.
  auto focus = [](QWidget* next) { return [next] { next->setFocus(); }; };
  AttachKeyRule(cboSupplier, key_rules::Combo(75), focus(cboBillTo));
  AttachKeyRule(cboBillTo, key_rules::Combo(75), focus(cboShipTo));
  AttachKeyRule(cboShipTo, key_rules::Combo(75), focus(cboDeliverTo));
  AttachKeyRule(cboDeliverTo, key_rules::Combo(50), focus(txtTelephone));
  AttachKeyRule(txtTelephone, key_rules::UpperText(), focus(cboPaymentTerms));
  // Company names run long: their lists drop wider than the boxes.
  for (QComboBox* box : {cboSupplier, cboBillTo, cboShipTo}) SetComboDropWidth(box, 500);
  txtTelephone->installEventFilter(this);
  txtTaxRate->installEventFilter(this);
  // eventFilter sees only the keys of controls registered with it. The date box is registered
  // where it is built.
  Flx1->installEventFilter(this);
  for (QComboBox* box : {cboPaymentTerms, cboShippingMethods, cboFOB, cboCode}) box->installEventFilter(this);
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(cmdAssociate, &QPushButton::clicked, this, [this] { cmdAssociate_Click(); });
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
  // Choosing a person (not typing one) looks up the telephone.
  connect(cboDeliverTo, &QComboBox::activated, this, [this] { cboDeliverTo_Click(); });
  connect(cmdShowSupplier, &QPushButton::clicked, this, [this] { cmdShowSupplier_Click(); });
  connect(cmdShowBillTo, &QPushButton::clicked, this, [this] { ShowCompanyInfo(cboBillTo->currentText()); });
  connect(cmdShowShipTo, &QPushButton::clicked, this, [this] { ShowCompanyInfo(cboShipTo->currentText()); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
}

void frmAdd::ApplyDefaultAddresses() {
  const DefaultAddresses d = ReadDefaultAddresses();
  // The default deliver-to person and telephone come with the bill-to default; without that one
  // they are not applied.
  if (d.billTo) {
    cboBillTo->setEditText(d.billTo->name);
    const auto boxes = BillToBoxes();
    for (int i = 0; i < 9; ++i) boxes[i]->setText(d.billTo->address[i]);
    cboDeliverTo->setEditText(d.deliverTo);
    txtTelephone->setText(d.deliverToTelephone);
  }
  // Ticking the box copies bill-to to ship-to.
  if (d.sameAsBillTo) Check1->setChecked(true);
  // Written after the tick has copied bill-to, so a ship-to default of its own replaces the copied
  // values. In the other order the copy would overwrite it.
  if (d.shipTo) {
    cboShipTo->setEditText(d.shipTo->name);
    const auto boxes = ShipToBoxes();
    for (int i = 0; i < 9; ++i) boxes[i]->setText(d.shipTo->address[i]);
  }
}

void frmAdd::cmdShowSupplier_Click() { ShowCompanyInfo(TypedToStored(cboSupplier->currentText())); }

// Shows the contacts add-in's details of a company. A blank name does nothing, an add-in that
// cannot be created or set up gives one message, and a company without details another.
void frmAdd::ShowCompanyInfo(const QString& strCompany) {
  if (strCompany.trimmed().isEmpty()) return;
  std::unique_ptr<ContactsAddIn> addIn;
  try {
    addIn = platform::CreateObjectAs<ContactsAddIn>(platform::kContactsProgId);
    // The site's data path is handed over only when one is set; otherwise the add-in gets no
    // override.
    if (!State().SiteDataPath.trimmed().isEmpty()) {
      addIn->SetOverride(State().SiteDataPath, platform::SiblingOverrideKey());
    }
  } catch (const std::exception&) {
    MsgBox(QStringLiteral(
               "To select or assign a MANUFACTURER to a record,\r\nyou must have the LINDQAR add-in installed."),
           MsgIcon::Critical, QStringLiteral("Invalid Link"));
    return;
  }
  int result = 0;
  try {
    // A call that throws counts as 0 and so ends in the same message as a company without details.
    result = addIn->CView(QString(), strCompany.trimmed().toUpper());
  } catch (const std::exception&) { result = 0; }
  // Released before the message box, so the add-in is not held while the user reads.
  addIn.reset();
  // Results from 1 to 255 count as shown; 0, a negative value or 256 gives the message.
  if (result < 1 || result > 255) {
    MsgBox(QStringLiteral("Details about this item do not exist."), MsgIcon::Critical,
           QStringLiteral("No Details Available"));
  }
}

void frmAdd::LoadDeliverTo() {
  QStringList names = DeliverToNames();
  // Sorted without regard to case, so "adams" comes before "Baker"; names that differ only in case
  // keep the order they were read in.
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  cboDeliverTo->clear();
  cboDeliverTo->addItem(QStringLiteral(" "));
  cboDeliverTo->addItems(names);
  // The blank entry became current when it was added to the empty list; -1 leaves nobody chosen.
  cboDeliverTo->setCurrentIndex(-1);
}

void frmAdd::LoadTelephone() { txtTelephone->setText(AccountWorkPhone(cboDeliverTo->currentText())); }

// Runs for a chosen entry only, so a telephone typed for a typed name is not replaced. An empty
// entry clears the number without a look-up.
void frmAdd::cboDeliverTo_Click() {
  if (cboDeliverTo->currentText().isEmpty()) {
    txtTelephone->clear();
  } else {
    LoadTelephone();
  }
}

// Shows the address window for party 0 (supplier), 1 (bill-to) or 2 (ship-to). The number indexes
// the tables below unchecked, so no other value may be passed.
void frmAdd::OpenAddress(int party) {
  static const char* const kTypes[3] = {"Supplier Address Information", "Billing Address Information",
                                        "Shipping Address Information"};
  static const char* const kCats[3] = {"Supplier:", "Bill To:", "Ship To:"};
  QComboBox* const lists[3] = {cboSupplier, cboBillTo, cboShipTo};
  const std::array<QLineEdit*, 9> boxes = party == 0 ? SupplierBoxes() : party == 1 ? BillToBoxes() : ShipToBoxes();
  // Created at its first use; its state and country lists stay as first read.
  if (!address_) address_ = new frmAddress(this);
  std::array<QString, 9> values;
  for (int i = 0; i < 9; ++i) values[i] = boxes[i]->text();
  address_->SetValues(values);
  // Carries the party number as text, because the window is otherwise the same for all three.
  address_->lblFlag->setText(QString::number(party));
  address_->lblType->setText(QString::fromLatin1(kTypes[party]));
  address_->lblCat->setText(QString::fromLatin1(kCats[party]));
  const QString name = lists[party]->currentText().trimmed();
  address_->lblName->setText(!name.isEmpty() ? name
                             : party == 0    ? QStringLiteral("(No Supplier Selected)")
                                             : QStringLiteral("(No Company Selected)"));
  // The address of a closed item can be looked at but not saved.
  address_->cmdSave->setEnabled(lblStatus->text() != kStatusClosed);
  Ui().ShowModal(address_);
}

void frmAdd::Command7_Click() { OpenAddress(0); }
void frmAdd::Command8_Click() { OpenAddress(1); }
void frmAdd::Command9_Click() { OpenAddress(2); }

// Returning true swallows a key and false leaves it to the control. The branches go by the watched
// control, with the date box first.
bool frmAdd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == txtDateNeeded) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2) Command5_Click();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) txtTaxRate->setFocus();
    // Enter is swallowed along with F2, so that it does not travel on to the dialog, where it
    // could press a default button.
    return key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Flx1) {
      if (key->key() != Qt::Key_Delete) return false;
      // Delete is swallowed even while the button is disabled, as in a locked window, so the key
      // can do no more than the button.
      if (Command4->isEnabled()) Command4_Click();
      return true;
    }
    if (watched == txtTaxRate) {
      // Both Enter keys go in as character 13, so the key rule decides about them as it does about
      // typed characters.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return txtTaxRate_KeyPress(QChar(13));
      // Backspace, Delete and keys without a character are the box's own.
      if (key->text().isEmpty() || key->text().at(0).unicode() < 32) return false;
      return txtTaxRate_KeyPress(key->text().at(0));
    }
    // The four pick lists: F2 (any shift state) opens the list's look-up
    // window; Enter moves on, the code list to the date needed.
    QComboBox* const terms[4] = {cboPaymentTerms, cboShippingMethods, cboFOB, cboCode};
    QWidget* const next[4] = {cboShippingMethods, cboFOB, cboCode, txtDateNeeded};
    // The position ties a list to its look-up code and to the next control: 1 is the shipping
    // method, code SM, followed by FOB. The three arrays must keep one order.
    for (int i = 0; i < 4; ++i) {
      if (watched != terms[i]) continue;
      auto* press = static_cast<QKeyEvent*>(event);
      if (press->key() == Qt::Key_F2) {
        OpenLookup(QString::fromLatin1(kTermCodes[i]), terms[i], this, nullptr);
        return true;
      }
      if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
        next[i]->setFocus();
        return true;
      }
      return false;
    }
    // F2 in a company list opens its address.
    for (QComboBox* list : {cboSupplier, cboBillTo, cboShipTo}) {
      if (watched != list && watched != list->lineEdit()) continue;
      if (key->key() != Qt::Key_F2) return false;
      OpenAddress(list == cboSupplier ? 0 : list == cboBillTo ? 1 : 2);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

frmAdd::~frmAdd() = default;

// The rows of the window appear in the order of these calls. SetGrid comes last because it needs
// the grid that BuildLinesAndTotals creates.
void frmAdd::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(BuildTypeAndStatus());
  outer->addLayout(BuildTerms());
  BuildAddressBlocks(outer);
  BuildLinesAndTotals(outer);
  outer->addLayout(BuildCommands());
  SetGrid();
}

// The type and number box beside the status panel.
QHBoxLayout* frmAdd::BuildTypeAndStatus() {
  Shape2 = new ShapeFrame(this);
  auto* typeRow = new QHBoxLayout(Shape2);
  cboType = new QComboBox(Shape2);
  lblTypeNumber = new QLabel(ItemTypes()[kTypeRequisition].editorLabel, Shape2);
  // As wide as the longest type caption: the window keeps its width when the
  // type changes.
  lblTypeNumber->setMinimumWidth(
      lblTypeNumber->fontMetrics().horizontalAdvance(ItemTypes()[kTypePurchaseOrder].editorLabel) + 8);
  lblNumber = new QLabel(QStringLiteral("00000000"), Shape2);
  Command1 = new QPushButton(QStringLiteral("#"), Shape2);
  Command1->setToolTip(QStringLiteral("Change item number."));
  cboType->setToolTip(QStringLiteral("Item type."));
  lblNumber->setToolTip(QStringLiteral("Item number."));
  QFont numberFont = lblNumber->font();
  numberFont.setFamily(QStringLiteral("Courier New"));
  numberFont.setStyleHint(QFont::Monospace);
  lblNumber->setFont(numberFont);
  typeRow->addWidget(cboType);
  typeRow->addWidget(lblTypeNumber);
  typeRow->addWidget(lblNumber);
  typeRow->addWidget(Command1);
  // These two labels are storage, not display: the allocated number and the number at the opening,
  // both read by the save.
  lblAllocatedNum = HiddenLabel(this);
  lblOrgNumber = HiddenLabel(this);

  // Status panel.
  Shape3 = new ShapeFrame(this);
  Shape3->SetBackColor(QColor(255, 255, 192));
  auto* statusRow = new QHBoxLayout(Shape3);
  Label7 = new QLabel(QStringLiteral("Status:"), Shape3);
  // A new item and a copy keep these two starting values; the load of an edited item writes the
  // stored ones over them.
  lblStatus = new QLabel(kStatusOpen, Shape3);
  Label8 = new QLabel(QStringLiteral("Approval Status:"), Shape3);
  lblApprovalStatus = new QLabel(kNotApproved, Shape3);
  lblStatus->setToolTip(QStringLiteral("Status."));
  lblApprovalStatus->setToolTip(QStringLiteral("Approval status."));
  statusRow->addWidget(Label7);
  statusRow->addWidget(lblStatus);
  statusRow->addWidget(Label8);
  statusRow->addWidget(lblApprovalStatus);

  auto* top = new QHBoxLayout();
  top->addWidget(Shape2);
  top->addWidget(Shape3);
  return top;
}

// Terms, date and tax.
QGridLayout* frmAdd::BuildTerms() {
  auto* terms = new QGridLayout();
  cboPaymentTerms = new QComboBox(this);
  cboShippingMethods = new QComboBox(this);
  cboFOB = new QComboBox(this);
  cboCode = new QComboBox(this);
  txtDateNeeded = new QLineEdit(this);
  // The stored date comes from the calendar only: a typed date would be
  // shown but never saved.
  ShowReadOnly(txtDateNeeded);
  txtDateNeeded->setToolTip(QStringLiteral("Date needed."));
  txtDateNeeded->installEventFilter(this);
  Command5 = new QPushButton(QStringLiteral("..."), this);
  Command5->setToolTip(QStringLiteral("Calendar lookup."));
  // In a dialog Enter can press a push button that is an automatic default, so this is switched
  // off here and on other buttons.
  Command5->setAutoDefault(false);
  Command5->setFixedWidth(TwipsToPx(420));
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  lblRealDate = HiddenLabel(this);
  chkTax = new QCheckBox(QStringLiteral("Taxable?"), this);
  txtTaxRate = new QLineEdit(this);
  // Five characters are enough for 12.75 but not for 12.755.
  txtTaxRate->setMaxLength(5);
  txtTaxRate->setToolTip(QStringLiteral("Tax rate."));
  // Typing is filtered key by key; a pasted text that is no rate is refused
  // whole rather than read as the number it begins with.
  txtTaxRate->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), txtTaxRate));
  Label20 = new QLabel(QStringLiteral("(i.e. 1.5 = 1.5%)"), this);
  cboDeliverTo = Company(this);
  cboDeliverTo->setToolTip(QStringLiteral("Deliver to person."));
  txtTelephone = Box(this);
  txtTelephone->setMaxLength(20);
  txtTelephone->setToolTip(QStringLiteral("Deliver To's telephone number."));
  // One row of the terms grid. The lists already exist, but the buttons are made in the loop, so
  // the row has the address of the member that is to receive its button.
  struct Term {
    QComboBox* box;
    QPushButton** button;
    const char* label;
    const char* tip;
    const char* buttonTip;
  };
  const Term rows[4] = {
      {cboPaymentTerms, &Command10, "Payment Terms:", "Payment terms.", "Payment Terms lookup table."},
      {cboShippingMethods, &Command11, "Shipping Method:", "Shipping method.", "Shipping method lookup table."},
      {cboFOB, &Command12, "Freight on Board (FOB):", "Freight on Board (FOB).",
       "Freight on Board (FOB) lookup table."},
      {cboCode, &Command13, "Code:", "Code.", "Code lookup table."},
  };
  int r = 0;
  for (const Term& t : rows) {
    t.box->setToolTip(QString::fromLatin1(t.tip));
    *t.button = new QPushButton(QStringLiteral("..."), this);
    (*t.button)->setToolTip(QString::fromLatin1(t.buttonTip));
    (*t.button)->setAutoDefault(false);
    (*t.button)->setFixedWidth(TwipsToPx(420));
    terms->addWidget(new QLabel(QString::fromLatin1(t.label), this), r, 0);
    terms->addWidget(t.box, r, 1);
    terms->addWidget(*t.button, r++, 2);
  }
  // Back to the top row: date, tax box, tax rate and deliver-to take columns 3 to 5 beside the
  // four terms, so both halves use rows 0 to 3.
  r = 0;
  terms->addWidget(new QLabel(QStringLiteral("Date Needed:"), this), r, 3);
  terms->addWidget(txtDateNeeded, r, 4);
  terms->addWidget(Command5, r++, 5, Qt::AlignLeft);
  terms->addWidget(chkTax, r++, 4);
  terms->addWidget(new QLabel(QStringLiteral("Tax Rate:"), this), r, 3);
  terms->addWidget(txtTaxRate, r, 4);
  terms->addWidget(Label20, r++, 5);
  terms->addWidget(new QLabel(QStringLiteral("Deliver To:"), this), r, 3);
  terms->addWidget(cboDeliverTo, r, 4);
  terms->addWidget(txtTelephone, r++, 5);
  // Only the two columns with the entry controls take up extra width; captions and buttons keep
  // theirs.
  terms->setColumnStretch(1, 1);
  terms->setColumnStretch(4, 1);
  return terms;
}

// The three address blocks, the same-address box and the hidden notes.
void frmAdd::BuildAddressBlocks(QVBoxLayout* outer) {
  auto* blocks = new QHBoxLayout();
  // Each block in two columns of captioned boxes, so the three blocks leave
  // the line grid room for its rows at 768 pixels of screen height.
  auto block = [&](const QString& title, QComboBox*& company, QPushButton*& address, QPushButton*& details,
                   const QString& detailsTip, std::array<QLineEdit**, 9> boxes) {
    // In the order of the boxes passed in. The second caption is empty because address 2 sits
    // right below address 1 and shares its caption.
    static const char* const kCaptions[9] = {
        "Address:", "", "City:", "State:", "Zip:", "Country:", "Tel:", "Fax:", "Attn:"};
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(4, 2, 4, 2);
    // company, address and details are references to the window's members, so the block fills
    // those as it builds.
    company = Company(group);
    grid->addWidget(new QLabel(QStringLiteral("Company:"), group), 0, 0);
    address = new QPushButton(QStringLiteral("..."), group);
    address->setAutoDefault(false);
    address->setFixedWidth(address->sizeHint().height() + 8);
    details = new QPushButton(QStringLiteral("?"), group);
    details->setToolTip(detailsTip);
    details->setAutoDefault(false);
    details->setFixedWidth(address->width());
    auto* line = new QHBoxLayout();
    line->addWidget(company, 1);
    line->addWidget(details);
    line->addWidget(address);
    grid->addLayout(line, 0, 1, 1, 3);
    // The array holds addresses of member pointers, so each new box lands in its member. Its order
    // must match the captions.
    for (QLineEdit** b : boxes) {
      *b = Box(group);
      // Shown only: the address window (F2, the button) keeps its limits,
      // capitals and refused characters.
      (*b)->setReadOnly(true);
    }
    grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[0]), group), 1, 0);
    grid->addWidget(*boxes[0], 1, 1, 1, 3);
    grid->addWidget(*boxes[1], 2, 1, 1, 3);
    // City and state, zip and country, telephone and fax side by side;
    // attention on a row of its own.
    int row = 3;
    // i = 2 puts city and state in row 3, 4 puts zip and country in row 4, and 6 telephone and fax
    // in row 5. row then stands at 6 for attention.
    for (int i = 2; i < 8; i += 2, ++row) {
      grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), group), row, 0);
      grid->addWidget(*boxes[i], row, 1);
      grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i + 1]), group), row, 2);
      grid->addWidget(*boxes[i + 1], row, 3);
    }
    grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[8]), group), row, 0);
    grid->addWidget(*boxes[8], row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    blocks->addWidget(group);
  };
  block(QStringLiteral("Supplier"), cboSupplier, Command7, cmdShowSupplier, QStringLiteral("Details about supplier."),
        {&txtAddress1Sup, &txtAddress2Sup, &txtCitySup, &txtStateSup, &txtZipSup, &txtCountrySup, &txtTelephoneSup,
         &txtFaxSup, &txtAttentionSup});
  block(QStringLiteral("Bill To"), cboBillTo, Command8, cmdShowBillTo,
        QStringLiteral("Details about Bill To selection."),
        {&txtAddress1Bill, &txtAddress2Bill, &txtCityBill, &txtStateBill, &txtZipBill, &txtCountryBill,
         &txtTelephoneBill, &txtFaxBill, &txtAttentionBill});
  block(QStringLiteral("Ship To"), cboShipTo, Command9, cmdShowShipTo,
        QStringLiteral("Details about Ship To selection."),
        {&txtAddress1Ship, &txtAddress2Ship, &txtCityShip, &txtStateShip, &txtZipShip, &txtCountryShip,
         &txtTelephoneShip, &txtFaxShip, &txtAttentionShip});
  outer->addLayout(blocks);
  cboSupplier->setToolTip(QStringLiteral("Supplier."));
  cboBillTo->setToolTip(QStringLiteral("Bill to."));
  cboShipTo->setToolTip(QStringLiteral("Ship to."));
  Command7->setToolTip(QStringLiteral("Supplier address information."));
  Command8->setToolTip(QStringLiteral("Bill To address information."));
  Command9->setToolTip(QStringLiteral("Ship To address information."));
  Check1 = new QCheckBox(QStringLiteral("Same as Bill To"), this);
  Check1->setToolTip(QStringLiteral("Enable to set Ship To information to the same as Bill To information."));
  outer->addWidget(Check1);
  // The notes have no visible control here: the load fills these labels, the notes window starts
  // from them and the save reads them.
  lblNotes1 = HiddenLabel(this);
  lblNotes2 = HiddenLabel(this);
  lblNotes3 = HiddenLabel(this);
  lblNotes4 = HiddenLabel(this);
}

// Lines and totals.
void frmAdd::BuildLinesAndTotals(QVBoxLayout* outer) {
  Flx1 = new FlexGrid(this);
  // Room for the heading and at least five lines, whatever the window's height.
  Flx1->setMinimumHeight(fontMetrics().height() * 9);
  outer->addWidget(Flx1, 1);
  // The double-click and the Enter shortcuts below test the button's state themselves, since they
  // do not pass through the button.
  connect(Flx1, &FlexGrid::DblClick, this, [this] {
    if (cmdEdit->isEnabled()) cmdEdit_Click();
  });
  // The main Enter and the keypad's are two keys in Qt, so each gets its own shortcut. The widget
  // context limits them to the focused grid, and Enter elsewhere edits no line.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(QKeySequence(key), Flx1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      if (cmdEdit->isEnabled()) cmdEdit_Click();
    });
  }
  // Holds the currency of the loaded lines for the save.
  lblCurrFix = HiddenLabel(this);
  auto* totals = new QHBoxLayout();
  lblTotalCount = new QLabel(QStringLiteral("0"), this);
  lblSubTotal = new QLabel(QStringLiteral("0.00"), this);
  lblTax = new QLabel(QStringLiteral("0.00"), this);
  // More than a display: RecalcTotals reads the shipping amount from this label, and the save
  // stores its text.
  lblMiscCost = new QLabel(QStringLiteral("0.00"), this);
  lblMiscCost->setToolTip(QStringLiteral("S&H amount."));
  lblTotal = new QLabel(QStringLiteral("0.00"), this);
  totals->addWidget(new QLabel(QStringLiteral("Line Items:"), this));
  totals->addWidget(lblTotalCount);
  totals->addStretch(1);
  totals->addWidget(new QLabel(QStringLiteral("Sub-Total:"), this));
  totals->addWidget(lblSubTotal);
  totals->addWidget(new QLabel(QStringLiteral("Tax:"), this));
  totals->addWidget(lblTax);
  totals->addWidget(new QLabel(QStringLiteral("Shipping:"), this));
  totals->addWidget(lblMiscCost);
  totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
  totals->addWidget(lblTotal);
  outer->addLayout(totals);
}

QHBoxLayout* frmAdd::BuildCommands() {
  auto* commands = new QHBoxLayout();
  Command6 = new QPushButton(QStringLiteral("Attachments"), this);
  Command6->setToolTip(QStringLiteral("Attachments."));
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  // Keeps an Enter in some other control from saving the item.
  cmdSave->setAutoDefault(false);
  cmdSave->setToolTip(QStringLiteral("Save item."));
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  Command2 = new QPushButton(QStringLiteral("Cancel"), this);
  Command2->setToolTip(QStringLiteral("Close form."));
  Command2->setAutoDefault(false);
  // reject is virtual, so this reaches the override at the end, which also deletes the links of an
  // unsaved item.
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  Command3 = new QPushButton(QStringLiteral("Add Line"), this);
  Command3->setToolTip(QStringLiteral("Add a line item."));
  cmdEdit = new QPushButton(QStringLiteral("Edit Line"), this);
  cmdEdit->setToolTip(QStringLiteral("Edit the selected line item."));
  Command4 = new QPushButton(QStringLiteral("Delete Line"), this);
  Command4->setToolTip(QStringLiteral("Delete selected line item."));
  Command4->setAutoDefault(false);
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  Command15 = new QPushButton(QStringLiteral("Shipping"), this);
  Command15->setToolTip(QStringLiteral("Shipping cost."));
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
  cmdAssociate = new QPushButton(QStringLiteral("Project"), this);
  cmdAssociate->setToolTip(QStringLiteral("Associated items."));
  Command14 = new QPushButton(QStringLiteral("Notes"), this);
  Command14->setToolTip(QStringLiteral("Note information."));
  cmdCopy = new QPushButton(QStringLiteral("Copy"), this);
  cmdCopy->setToolTip(QStringLiteral("Copy to clipboard."));
  for (QPushButton* b : {cmdAssociate, Command14, cmdCopy}) b->setAutoDefault(false);
  commands->addWidget(Command6);
  commands->addWidget(cmdAssociate);
  commands->addWidget(Command14);
  commands->addWidget(cmdCopy);
  commands->addWidget(Command3);
  commands->addWidget(cmdEdit);
  commands->addWidget(Command4);
  commands->addWidget(Command15);
  cmdReOpen = new QPushButton(QStringLiteral("Re-Open"), this);
  cmdReOpen->setToolTip(QStringLiteral("Re-open this item."));
  cmdReOpen->setAutoDefault(false);
  // Stays hidden until Form_Load finds a closed item and a user who is an administrator or super
  // user.
  cmdReOpen->hide();
  connect(cmdReOpen, &QPushButton::clicked, this, [this] { cmdReOpen_Click(); });
  commands->addStretch(1);
  commands->addWidget(cmdReOpen);
  commands->addWidget(cmdSave);
  commands->addWidget(Command2);
  return commands;
}

// Address 1, address 2, city, state, zip, country, telephone, fax, attention. Loading, saving,
// default and contact addresses copy by index, so this list and the two below must keep one order.
std::array<QLineEdit*, 9> frmAdd::SupplierBoxes() const {
  return {txtAddress1Sup, txtAddress2Sup,  txtCitySup, txtStateSup,    txtZipSup,
          txtCountrySup,  txtTelephoneSup, txtFaxSup,  txtAttentionSup};
}
std::array<QLineEdit*, 9> frmAdd::BillToBoxes() const {
  return {txtAddress1Bill, txtAddress2Bill,  txtCityBill, txtStateBill,    txtZipBill,
          txtCountryBill,  txtTelephoneBill, txtFaxBill,  txtAttentionBill};
}
std::array<QLineEdit*, 9> frmAdd::ShipToBoxes() const {
  return {txtAddress1Ship, txtAddress2Ship,  txtCityShip, txtStateShip,    txtZipShip,
          txtCountryShip,  txtTelephoneShip, txtFaxShip,  txtAttentionShip};
}
std::array<QLabel*, 4> frmAdd::NoteLabels() const { return {lblNotes1, lblNotes2, lblNotes3, lblNotes4}; }

// Leaves the grid with its heading row alone, so it serves as first set-up and as reset before a
// reload. The column numbers set here are the ones the load, the save and the totals rely on.
void frmAdd::SetGrid() {
  static const char* const kHeadings[12] = {"#",   "Item Type", "Item (PN)",   "M/V Part #", "Description", "Qty.",
                                            "UOM", "CPU",       "Cost Center", "RQty",       "MV",          ""};
  Flx1->SetRedraw(false);
  Flx1->Clear();
  Flx1->SetCols(12);
  Flx1->SetRows(1);
  Flx1->SetFixedRows(1);
  Flx1->SetFixedCols(0);
  // SetText writes to the current cell, so the row is set once and the loop moves the column.
  Flx1->SetRow(0);
  for (int c = 0; c < 12; ++c) {
    Flx1->SetCol(c);
    Flx1->SetText(QString::fromLatin1(kHeadings[c]));
    if (c >= 1 && c <= 10) Flx1->SetCellFontBold(true);
  }
  Flx1->SetCol(0);
  static const int kWidths[9] = {400, 1605, 1690, 1795, 2205, 840, 730, 890, 1730};
  for (int c = 0; c < 9; ++c) Flx1->SetColWidth(c, kWidths[c]);
  // Received quantity, M/V flag and receipt history stay in the grid without width, so they move
  // and are saved with their line.
  for (int c = 9; c < 12; ++c) Flx1->SetColWidth(c, 0);
  Flx1->SetRedraw(true);
}

void frmAdd::Form_Load() {
  const int mode = State().EditorMode;
  // The lists are filled before any value is set: a stored value is selected in its list, and
  // filling the list afterwards would clear it again.
  LoadSuppliers();
  LoadDeliverTo();
  LoadPaymentTermList(*this);
  LoadShipMethodList(*this);
  LoadFOBList(*this);
  LoadCodeList(*this);
  SetGrid();
  if (mode == 1 || mode == 3) {
    const QString source = main_ ? main_->lblNumber->text() : QString();
    LoadItemIntoEditor(*this, source);
    // The signals during the load ran before the lines were in the grid, so the totals are
    // computed again here.
    RecalcTotals(*this);
    // A copy takes the source's attachments and project under its new
    // number; there is nothing to copy when the source could not be loaded.
    if (mode == 3 && cmdSave->isEnabled()) CopyItemLinks(source.trimmed(), lblNumber->text().trimmed());
    if (main_) ShowAttachmentState(lblNumber->text(), 1, *main_, this);
    if (lblStatus->text() == kStatusClosed) LockWindow();
    // Only an edit has a number from the opening. LinkNumber and the save use it to find the
    // stored item after the number label has changed.
    if (mode == 1) lblOrgNumber->setText(lblNumber->text().trimmed());
  } else {
    const TypeChoice choice = NewItemTypeChoice();
    cboType->clear();
    cboType->addItems(choice.entries);
    cboType->setEnabled(choice.enabled);
    // Runs the click handler too, which puts a proposed number of the type into the labels. The
    // attachment look-up below needs that number.
    SelectType(cboType->findText(choice.selected));
    cboDeliverTo->setEditText(State().UserName.trimmed().toUpper());
    chkTax->setChecked(State().DefaultTaxable.On());
    txtTaxRate->setText(State().DefaultTaxRate);
    const double days = Val(State().DefaultDaysNeeded.trimmed());
    // A setting that reads as 0 means 30 days. A fraction is cut off, so 7.9 gives 7 days.
    const QString needed = ToStoredDate(Today().addDays(days == 0 ? 30 : qint64(days)));
    lblRealDate->setText(needed);
    txtDateNeeded->setText(StoredToDisplay(needed));
    RecalcTotals(*this);
    if (main_) ShowAttachmentState(lblNumber->text(), 1, *main_, this);
    // Comes after the user's name was put into deliver-to, so a default person that comes with the
    // bill-to address replaces it. The setting tested below has the last word and puts the user
    // back.
    ApplyDefaultAddresses();
    if (State().DeliverToDefault.On()) {
      cboDeliverTo->setEditText(State().UserName);
      txtTelephone->setText(State().UserWorkPhone);
    }
  }
  lblAllocatedNum->setText(lblNumber->text().trimmed());
  // Remembers whether this opening allows a change of type, after a closed item has been locked.
  // The attachment handler needs it, because it may disable the list and must not enable one that
  // was closed from the start.
  typeListOpen_ = cboType->isEnabled();
  cmdReOpen->setVisible(lblStatus->text() == kStatusClosed && AdministratorOrSuperUser());
  ShowTextBeginnings(this);
}

void frmAdd::LoadSuppliers() {
  // Read once for the three lists, which then hold the same names after a blank entry and start
  // with nothing chosen.
  const QStringList names = ContactCompanies();
  for (QComboBox* box : {cboSupplier, cboShipTo, cboBillTo}) {
    box->clear();
    box->addItem(QStringLiteral(" "));
    box->addItems(names);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  }
}

void frmAdd::LoadSupplierAddress(const QString& company, int party) {
  // A blank name, or one the contacts do not give an address for, leaves the boxes as they are, so
  // an address already there is not wiped. A found address replaces all nine boxes, with empty
  // text where a part is empty.
  if (party < 0 || party > 2 || company.trimmed().isEmpty()) return;
  const std::optional<std::array<QString, 9>> address = ContactAddress(company);
  if (!address) return;
  const std::array<QLineEdit*, 9> boxes = party == 0 ? SupplierBoxes() : party == 1 ? BillToBoxes() : ShipToBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText((*address)[i]);
  ShowTextBeginnings(this);
}

// Makes the window one for viewing. Buttons that are not in the list, such as Edit Line, Notes and
// Copy, are left as they are, so a closed item can still be looked into.
void frmAdd::LockWindow() {
  locked_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{
           cboType,      Command1,    cboPaymentTerms, cboShippingMethods, cboFOB, cboCode,    Command10,
           Command11,    Command12,   Command13,       txtDateNeeded,      chkTax, txtTaxRate, cboDeliverTo,
           txtTelephone, cboSupplier, cboBillTo,       cboShipTo,          Check1, cmdSave,    Command3,
           Command4}) {
    w->setEnabled(false);
  }
  for (const auto& boxes : {SupplierBoxes(), BillToBoxes(), ShipToBoxes()}) {
    for (QLineEdit* b : boxes) b->setReadOnly(true);
  }
}

// Setting the index by code does not raise activated, so the handler that proposes the number is
// called directly.
void frmAdd::SelectType(int index) {
  cboType->setCurrentIndex(index);
  cboType_Click();
}

// Gives the item the next number of the chosen type, the type's prefix followed by its counter, in
// both number labels. The counter itself is advanced by the save.
void frmAdd::cboType_Click() {
  // While an edited item is loaded into the hidden window, its own number must not be replaced by
  // a proposed one.
  if (!isVisible() && State().EditorMode == 1) return;
  const QString type = cboType->currentText().trimmed().toUpper();
  const int code = ItemTypeCodeOf(type);
  // The code is an index into the type table below, so a text that names no type has to stop here.
  if (code < 0) return;
  // Taken before the label changes, because the links of an unsaved item still stand under the old
  // number.
  const QString before = lblNumber->text();
  lblTypeNumber->setText(ItemTypes()[code].editorLabel);
  lblNumber->setText((GetNumberPrefix(code).trimmed() + GetNextNumber(code)));
  ShowTypeBorder(*this, code);
  lblAllocatedNum->setText(lblNumber->text());
  NumberChanged(before);
}

void frmAdd::NumberChanged(const QString& before) {
  // While the window opens no link has been written under the number yet.
  const int mode = State().EditorMode;
  if (!isVisible() || (mode != 0 && mode != 3)) return;
  // Takes attachments and project along to the new number. This is for new items and copies alone:
  // the links of a stored item stay under its number from the opening, as LinkNumber gives it.
  MoveUnsavedItemLinks(before, lblNumber->text());
}

void frmAdd::Check1_Click() {
  // Unticking changes nothing: ship-to keeps the copied text.
  if (!Check1->isChecked()) return;
  cboShipTo->setEditText(cboBillTo->currentText());
  const auto bill = BillToBoxes();
  const auto ship = ShipToBoxes();
  // Copies the present text once and creates no lasting tie, so a later change of bill-to needs
  // another call, as its list's handler makes.
  for (size_t i = 0; i < bill.size(); ++i) ship[i]->setText(bill[i]->text());
  ShowTextBeginnings(this);
}

void frmAdd::chkTax_Click() { RecalcTotals(*this); }
void frmAdd::txtTaxRate_Change() { RecalcTotals(*this); }

// Returns true when the key has been dealt with here, and eventFilter then keeps it from the box.
bool frmAdd::txtTaxRate_KeyPress(QChar key) {
  // The number boxes' rule: read as a number the rate stops at a comma
  // ("7,5" would be 7), so a comma is the decimal point where the system's
  // numbers use one and is refused aloud elsewhere.
  const KeyOutcome outcome = ApplyKeyRule(key_rules::Quantity(), key, txtTaxRate->text());
  switch (outcome.action) {
    case KeyAction::Drop:
      // Only a refused key is explained to the user; other dropped keys vanish silently.
      if (outcome.refused) {
        MsgBox(State().DecimalSeparator == QLatin1Char(',')
                   ? RefusedKeyText()
                   : QStringLiteral("The tax rate takes a point as its decimal mark (i.e. 7.5 = 7.5%)."),
               MsgIcon::Exclamation, QStringLiteral("Tax Rate"));
      }
      return true;
    case KeyAction::Next: Flx1->setFocus(); return true;
    case KeyAction::Insert:
      // insert() is a change by program and would write into a read-only box too, so the state is
      // checked first.
      if (txtTaxRate->isReadOnly() || !txtTaxRate->isEnabled()) return true;
      // Inserts the rule's character, not the typed one: where the system's numbers use a comma, a
      // typed comma goes in as a point. The changed text then recalculates the totals.
      txtTaxRate->insert(QString(outcome.key));
      return true;
  }
  return false;
}

void frmAdd::Command1_Click() {
  // Read before the window opens, since lblNumber may hold another number when it closes. If it is
  // left as it was, NumberChanged gets the same number twice.
  const QString before = lblNumber->text();
  frmCustNumber window(this);
  window.move(x() + TwipsToPx(3025), y() + TwipsToPx(680));
  Ui().ShowModal(&window);
  NumberChanged(before);
}

void frmAdd::Command5_Click() {
  const auto picked = platform::PickDateForBoxes(txtDateNeeded->text(), lblRealDate->text(), failure::RM401);
  // Without a picked date both stay as they were. Otherwise box and label change together, since
  // the user sees the one and the save reads the other.
  if (!picked) return;
  txtDateNeeded->setText(picked->shown);
  lblRealDate->setText(picked->stored);
}

// The number under which attachments are kept. A stored item opened as 100 and given the number
// 200 in the window still answers 100; an unsaved item answers 200, because its links move with
// the number.
QString frmAdd::LinkNumber() const {
  const QString atOpening = lblOrgNumber->text().trimmed();
  return LinkTarget() == ItemTarget::Stored && !atOpening.isEmpty() ? atOpening : lblNumber->text().trimmed();
}

ItemTarget frmAdd::LinkTarget() const { return State().EditorMode == 1 ? ItemTarget::Stored : ItemTarget::Unsaved; }

void frmAdd::Command6_Click() {
  frmAttach window;
  LoadAttachmentTree(window, LinkNumber());
  window.SaveTarget = LinkTarget();
  // For a closed item three of the attachment window's buttons go off, while its tree is filled as
  // usual.
  if (lblStatus->text().trimmed() == kStatusClosed) {
    window.Command26->setEnabled(false);
    window.Command5->setEnabled(false);
    window.Command3->setEnabled(false);
  }
  // Saved attachments stay under the number: the type list, which would
  // propose another, opens again only when none is left, and only where this
  // opening let the type change at all (never for an edited item).
  connect(&window, &frmAttach::Saved, this, [this, &window](bool hasAttachments) {
    // This editor's own change is no change by another user.
    if (LoadedItem) LoadedItem->mark.attachments = window.SavedMark;
    if (main_) ShowAttachmentState(LinkNumber(), 1, *main_, this);
    cboType->setEnabled(typeListOpen_ && !hasAttachments);
  });
  // Modal, so the local window, which the handler above captured by reference, still exists
  // whenever Saved is raised.
  Ui().ShowModal(&window);
}

// These four use the same look-up codes as F2 in the lists, so button and key open the same table.
void frmAdd::Command10_Click() { OpenLookup(QStringLiteral("PT"), cboPaymentTerms, this, nullptr); }
void frmAdd::Command11_Click() { OpenLookup(QStringLiteral("SM"), cboShippingMethods, this, nullptr); }
void frmAdd::Command12_Click() { OpenLookup(QStringLiteral("FO"), cboFOB, this, nullptr); }
void frmAdd::Command13_Click() { OpenLookup(QStringLiteral("CD"), cboCode, this, nullptr); }

void frmAdd::cmdAssociate_Click() {
  frmAssociations window(this);
  window.Form_Load();
  Ui().ShowModal(&window);
}

void frmAdd::Command14_Click() {
  frmNotes window(this);
  window.Form_Load();
  const auto labels = NoteLabels();
  const auto lines = window.Lines();
  // Filled after Form_Load, so the window opens with the labels' text, including notes changed
  // since the item was read.
  for (int i = 0; i < 4; ++i) lines[i]->setText(labels[i]->text());
  if (lblStatus->text().trimmed().toUpper() == kStatusClosed) window.cmdSave->setEnabled(false);
  Ui().ShowModal(&window);
}

void frmAdd::Command4_Click() {
  FlexGrid* g = Flx1;
  if (g->Rows() <= 1) return;
  const int current = g->Row();
  // Leaves the heading alone, as well as a row whose first column does not read as a line number.
  if (current < 1 || current >= g->Rows() || Val(g->TextMatrix(current, 0)) == 0) return;
  if (MsgBox("Are you sure you want to delete line item #" + g->TextMatrix(current, 0).trimmed() + "?",
             MsgIcon::Exclamation, QStringLiteral("Delete Line Item?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  g->SetRedraw(false);
  // Each following line moves up whole, its hidden received quantity, M/V
  // flag and receipt history with it.
  for (int row = current + 1; row < g->Rows(); ++row) {
    for (int col = 0; col < g->Cols(); ++col) g->SetTextMatrix(row - 1, col, g->TextMatrix(row, col));
  }
  g->SetRows(g->Rows() - 1);
  // Numbers the lines from 1 again, so that column 0 equals the row after the gap is closed.
  for (int row = 1; row < g->Rows(); ++row) g->SetTextMatrix(row, 0, QString::number(row));
  // Selects the line that moved up, or the new last one when the last was deleted. With no line
  // left this is the heading row, 0.
  g->SetRow(std::min(current, g->Rows() - 1));
  g->SetRedraw(true);
  lblTotalCount->setText(QString::number(g->Rows() - 1));
  RecalcTotals(*this);
}

void frmAdd::cmdCopy_Click() {
  frmAddCopytoClip window(this);
  Ui().ShowModal(&window);
}

// Cancel, Esc and the window's close box all come here. Links of a new item or a copy were written
// although no item was saved, so they are deleted under the present number. An edited item's links
// belong to the stored item and stay.
void frmAdd::reject() {
  const int mode = State().EditorMode;
  if (mode == 0 || mode == 3) DeleteUnsavedItemLinks(lblNumber->text().trimmed());
  QDialog::reject();
}

}  // namespace veltrane
