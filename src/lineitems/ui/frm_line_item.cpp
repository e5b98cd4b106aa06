/*
 * Edits one line of the editor window's grid Flx1: a new one when State().LineMode is 0, the
 * grid's current row when it is 1. The constructor only builds the controls. Form_Load, called
 * separately, fills the lists and in mode 1 copies the row into the fields. Choosing an item type
 * loads the supplier's parts, choosing a part fills the fields from the inventory database, and
 * cmdSave_Click checks the fields and writes them into the grid's cells. The databases are read
 * here, while a saved line goes to the grid.
 */
#include "lineitems/ui/frm_line_item.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_notes.h"
#include "lineitems/inventory_reads.h"
#include "lineitems/part_entry.h"
#include "lineitems/ui/frm_generic_hier.h"
#include "lineitems/ui/frm_side_dialogs.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/automation.h"
#include "platform/host_secrets.h"
#include "platform/inventory_addin.h"
#include "platform/ui/combo_drop_width.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/key_filter.h"
#include "printing/ui/frm_big_logo.h"

namespace veltrane {
namespace {

// These texts are stored in column 1 of the grid and compared when a line is opened again, so
// changing one would leave existing lines unrecognized.
const QString kInventoried = QStringLiteral("INVENTORIED ITEM");
const QString kGeneral = QStringLiteral("GENERAL ITEM");

QLineEdit* Box(QWidget* parent, const QString& tip, int maxLength) {
  auto* box = new QLineEdit(parent);
  box->setToolTip(tip);
  box->setMaxLength(maxLength);
  return box;
}

QComboBox* Combo(QWidget* parent, const QString& tip, bool editable) {
  auto* box = new QComboBox(parent);
  box->setToolTip(tip);
  box->setEditable(editable);
  // Typed text stays in the edit field and does not become a list entry on Enter.
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  // The window keeps its own width whatever the lists hold: sized to its
  // longest entry, the part list widened the window with every supplier's
  // longer descriptions. The drop-down lists are widened on their own.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(8);
  return box;
}

}  // namespace

frmLineItem::frmLineItem(frmAdd* editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setWindowTitle(QStringLiteral("Add Line Item"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(TwipsToPx(8895), TwipsToPx(6885));
  BuildControls();
}

frmLineItem::~frmLineItem() = default;

void frmLineItem::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  picFade = new QLabel(this);
  picFade->setFixedHeight(TwipsToPx(120));
  picFade->setScaledContents(true);
  outer->addWidget(picFade);
  auto* header = new QHBoxLayout();
  Picture1 = new QLabel(this);
  auto* heading = new QLabel(QStringLiteral("<b>Line Item</b>"), this);
  header->addWidget(Picture1);
  Image3 = new QLabel(this);
  Image3->setToolTip(QStringLiteral("Click to view image at normal size."));
  Image3->setFixedSize(TwipsToPx(1305), TwipsToPx(825));
  Image3->setScaledContents(true);
  header->addWidget(heading);
  header->addStretch(1);
  header->addWidget(Image3);
  outer->addLayout(header);

  auto* box = new QFrame(this);
  box->setStyleSheet(QStringLiteral("QFrame { background: #e4e4e4; }"));
  auto* boxRow = new QHBoxLayout(box);
  boxRow->addWidget(new QLabel(QStringLiteral("<b>Supplier:</b>"), box));
  lblSupplier = new QLabel(QStringLiteral("Unknown"), box);
  QFont big = lblSupplier->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() + 2);
  lblSupplier->setFont(big);
  boxRow->addWidget(lblSupplier, 1);
  boxRow->addWidget(new QLabel(QStringLiteral("<b>Line Item:</b>"), box));
  lblCount = new QLabel(QStringLiteral("0 of 0"), box);
  boxRow->addWidget(lblCount);
  outer->addWidget(box);

  auto* grid = new QGridLayout();
  int row = 0;
  // Places the caption in the current row without moving on. The control added after it advances
  // the row, so the caption has to come first.
  auto caption = [&](const QString& text) {
    grid->addWidget(new QLabel("<b>" + text + "</b>", this), row, 0, Qt::AlignTop);
  };
  caption(QStringLiteral("Item Type:"));
  cboItemType = Combo(this, QStringLiteral("Item Type"), false);
  grid->addWidget(cboItemType, row++, 1, 1, 3);

  caption(QStringLiteral("Item:"));
  auto* itemRow = new QHBoxLayout();
  picOR = new QLabel(QStringLiteral("\u270E"), this);
  picOR->setToolTip(QStringLiteral("Part entry added by hand."));
  picOR->hide();
  cboItem = Combo(this, QStringLiteral("Item (Part Number)"), false);
  cboItem->setEnabled(false);
  cmdShowDetails = new QPushButton(QStringLiteral("?"), this);
  cmdShowDetails->setToolTip(QStringLiteral("Details about the item."));
  cmdShowDetails->setEnabled(false);
  cmdHier = new QPushButton(QStringLiteral("\u2630"), this);
  cmdHier->setToolTip(QStringLiteral("View item hierarchy."));
  cmdHier->setEnabled(false);
  itemRow->addWidget(picOR);
  itemRow->addWidget(cboItem, 1);
  itemRow->addWidget(cmdShowDetails);
  itemRow->addWidget(cmdHier);
  grid->addLayout(itemRow, row++, 1, 1, 3);
  Check2 = new QCheckBox(QStringLiteral("Enable &multi-key search."), this);
  grid->addWidget(Check2, row++, 1, 1, 3);

  grid->addWidget(new QLabel(QStringLiteral("<b>M/V Part Number:</b>"), this), row, 0);
  txtMfgPN = Box(this, QStringLiteral("Mfg. Part Number"), 50);
  grid->addWidget(txtMfgPN, row++, 1, 1, 3);

  auto* descCaption = new QVBoxLayout();
  descCaption->addWidget(new QLabel(QStringLiteral("<b>Description:</b>"), this));
  descCaption->addWidget(new QLabel(QStringLiteral("(up to 4 lines)"), this));
  Command1 = new QPushButton(QStringLiteral("..."), this);
  Command1->setToolTip(QStringLiteral("Expand note fields."));
  descCaption->addWidget(Command1, 0, Qt::AlignLeft);
  descCaption->addStretch(1);
  // Spans the four rows of the description boxes. The row does not advance here but in the loop
  // that adds the boxes.
  grid->addLayout(descCaption, row, 0, 4, 1);
  txtDesc1 = Box(this, QStringLiteral("Description (1)"), kDescriptionLength);
  txtDesc2 = Box(this, QStringLiteral("Description (2)"), kDescriptionLength);
  txtDesc3 = Box(this, QStringLiteral("Description (3)"), kDescriptionLength);
  txtDesc4 = Box(this, QStringLiteral("Description (4)"), kDescriptionLength);
  for (QLineEdit* d : {txtDesc1, txtDesc2, txtDesc3, txtDesc4}) grid->addWidget(d, row++, 1, 1, 3);

  caption(QStringLiteral("Quantity:"));
  txtQty = Box(this, QStringLiteral("Quantity"), 50);
  grid->addWidget(txtQty, row++, 1);
  caption(QStringLiteral("Unit:"));
  cboUOM = Combo(this, QStringLiteral("Unit of Measurement"), true);
  grid->addWidget(cboUOM, row++, 1);
  caption(QStringLiteral("Cost per Unit:"));
  txtCost = Box(this, QStringLiteral("Cost per Unit"), 50);
  cboCurrency = Combo(this, QStringLiteral("Currency"), true);
  // Cost and currency share a row, so only the currency box advances it.
  grid->addWidget(txtCost, row, 1);
  grid->addWidget(cboCurrency, row++, 2);
  caption(QStringLiteral("Cost Center:"));
  cboCostCenter = Combo(this, QStringLiteral("Cost Center"), false);
  grid->addWidget(cboCostCenter, row++, 1);
  grid->setColumnStretch(1, 1);
  outer->addLayout(grid);
  outer->addStretch(1);

  auto* commands = new QHBoxLayout();
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Save line item."));
  Command14 = new QPushButton(QStringLiteral("Notes"), this);
  Command14->setToolTip(QStringLiteral("Notes."));
  Check1 = new QCheckBox(QStringLiteral("&Keep form visible after saving."), this);
  cmdClose = new QPushButton(QStringLiteral("Cancel"), this);
  cmdClose->setToolTip(QStringLiteral("Cancel."));
  // Enter moves between fields; no button is pressed by it.
  for (QPushButton* b : {cmdSave, cmdClose, Command14, Command1, cmdShowDetails, cmdHier}) b->setAutoDefault(false);
  commands->addWidget(cmdSave);
  commands->addWidget(Command14);
  commands->addWidget(Check1);
  commands->addStretch(1);
  commands->addWidget(cmdClose);
  outer->addLayout(commands);

  // Tab follows the fields in the order they are filled; the buttons and
  // check boxes come after them, so a key meant for a field never presses
  // a button beside it. Save comes right after the last field, as Enter
  // there leads to it.
  QWidget* const tabOrder[] = {cboItemType, cboItem,  txtMfgPN, txtDesc1,       txtDesc2,      txtDesc3, txtDesc4,
                               txtQty,      cboUOM,   txtCost,  cboCurrency,    cboCostCenter, cmdSave,  Command14,
                               Check1,      cmdClose, Check2,   cmdShowDetails, cmdHier,       Command1};
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // Typing rules and where Enter moves.
  AttachKeyRule(cboItemType, key_rules::EnterOnly(),
                [this] { Focus(cboItem->isEnabled() ? static_cast<QWidget*>(cboItem) : txtMfgPN); });
  AttachKeyRule(cboItem, key_rules::Combo(70), [this] { Focus(txtMfgPN); });
  AttachKeyRule(
      txtMfgPN, key_rules::UpperText(), [this] { Focus(txtDesc1); }, true);
  AttachKeyRule(
      txtDesc1, key_rules::Description(), [this] { Focus(txtDesc2); }, true);
  AttachKeyRule(
      txtDesc2, key_rules::Description(), [this] { Focus(txtDesc3); }, true);
  AttachKeyRule(
      txtDesc3, key_rules::Description(), [this] { Focus(txtDesc4); }, true);
  AttachKeyRule(
      txtDesc4, key_rules::Description(), [this] { Focus(txtQty); }, true);
  AttachKeyRule(
      txtQty, key_rules::Quantity(), [this] { Focus(cboUOM); }, true);
  AttachKeyRule(cboUOM, key_rules::Combo(50), [this] { Focus(txtCost); });
  AttachKeyRule(
      txtCost, key_rules::SignedAmount(), [this] { Focus(cboCurrency); }, true);
  AttachKeyRule(cboCurrency, key_rules::Combo(30), [this] { Focus(cboCostCenter); });
  AttachKeyRule(cboCostCenter, key_rules::Combo(20), [this] { Focus(cmdSave); });
  // The filter gives the part list its F2 key and its focus-lost handling, and makes the picture
  // label clickable.
  cboItem->installEventFilter(this);
  Image3->installEventFilter(this);

  // Qt sends activated for a choice by the user and not for setCurrentIndex. That is why
  // SelectItemType and SelectItem call the click handlers themselves.
  connect(cboItemType, &QComboBox::activated, this, [this] { cboItemType_Click(); });
  connect(cboItem, &QComboBox::activated, this, [this] { cboItem_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command14, &QPushButton::clicked, this, [this] {
    if (editor_) OpenNotesForLine(*editor_, cboItemType->currentText(), PartNumberOfEntry(cboItem->currentText()));
  });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
  connect(cmdShowDetails, &QPushButton::clicked, this, [this] { cmdShowDetails_Click(); });
  connect(cmdHier, &QPushButton::clicked, this, [this] { cmdHier_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  ShowPicture(Picture::Placeholder);
  KeepMarkupCaptions(this);
}

void frmLineItem::Focus(QWidget* w) {
  // A disabled control is passed over and the focus stays where it is, so callers need not check
  // for locked fields.
  if (w && w->isEnabled()) w->setFocus();
}

bool frmLineItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image3 && event->type() == QEvent::MouseButtonRelease) {
    Image3_Click();
    return true;
  }
  // The event is not consumed, as the combo box still needs it for its own focus handling.
  if (watched == cboItem && event->type() == QEvent::FocusOut) cboItem_LostFocus();
  if (watched == cboItem && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F2) {
      // 113 is the code that cboItem_KeyDown tests for.
      cboItem_KeyDown(113, 0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmLineItem::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

// Inserts after entries that compare equal, so "ea" goes right behind an existing "EA" and
// duplicates are kept. The place is right only if the list is already in this order, which holds
// while it is filled through this method.
void frmLineItem::AddSorted(QComboBox* box, const QString& text) {
  int at = 0;
  while (at < box->count() && QString::compare(box->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
  box->insertItem(at, text);
}

// Returns false and changes nothing when the type is not on offer. On success the click handler
// empties and reloads the part list, so a part has to be selected after the type and not before.
bool frmLineItem::SelectItemType(const QString& text) {
  const int at = cboItemType->findText(text, Qt::MatchExactly);
  if (at < 0) return false;
  cboItemType->setCurrentIndex(at);
  cboItemType_Click();
  return true;
}

bool frmLineItem::SelectItem(const QString& text) {
  // A list box finds its entry without regard to case, as the line's own
  // entry is rebuilt from the part's description as stored.
  const int at = cboItem->findText(text, Qt::MatchFixedString);
  if (at < 0) return false;
  cboItem->setCurrentIndex(at);
  // For an inventoried part this also fills the description, cost and other fields from the
  // database. A caller with values of its own has to write them afterwards.
  cboItem_Click();
  return true;
}

// --- Load ------------------------------------------------------------------------

void frmLineItem::Form_Load() {
  const QString supplier = editor_->cboSupplier->currentText();
  lblSupplier->setText(supplier.trimmed().isEmpty() ? QStringLiteral("(No Supplier Selected)") : supplier);

  cboItemType->clear();
  const FlexGrid* grid = editor_->Flx1;
  // Row 0 holds the headings, so a selected line starts at 1. The upper bound guards against a
  // current row past the end of the grid.
  const bool selectedInventoried = grid->Row() > 0 && grid->Row() < grid->Rows() &&
                                   grid->TextMatrix(grid->Row(), 1).trimmed().toUpper() == kInventoried;
  const bool inventoryPresent = !State().InventoryDataPath.trimmed().isEmpty();
  // The inventoried type stays on offer for a line that already has it, even without an inventory
  // path. Otherwise LoadGridLine could not select the line's type.
  if (inventoryPresent || selectedInventoried) AddSorted(cboItemType, kInventoried);
  AddSorted(cboItemType, kGeneral);
  // A new line starts with a default type. An existing one gets its type in LoadGridLine.
  if (State().LineMode == 0) SelectItemType(inventoryPresent ? kInventoried : kGeneral);

  LoadCurrency();
  LoadUnits();
  LoadCC();
  if (const frmMain* main = editor_->MainWindow()) {
    picFade->setPixmap(main->picFade->pixmap());
    Picture1->setPixmap(main->Picture3->pixmap());
  }
  // Has to follow the three list loads: they clear their boxes, and the line's cost center can
  // only be selected once it is in the list.
  if (State().LineMode == 1) LoadGridLine();
  SetComboDropWidth(cboItem, 500);
  SetComboDropWidth(cboCostCenter, 300);
  ShowTextBeginnings(this);
}

void frmLineItem::Form_Activate() {
  // Runs at each show but sets the first focus once. The flag lives in the shared state and not in
  // the window, so saving and closing have to reset it, or the next window would open without this
  // focus.
  if (State().LineWindowActivated.On()) return;
  Focus(cboItemType->currentText() == kInventoried ? static_cast<QWidget*>(cboItem) : txtMfgPN);
  State().LineWindowActivated = true;
}

void frmLineItem::LoadGridLine() {
  FlexGrid* grid = editor_->Flx1;
  // As row 0 holds the headings, the row number is also the line number: row 3 of five lines reads
  // "3 of 5".
  const int r = grid->Row();
  auto col = [&](int c) { return grid->TextMatrix(r, c); };
  lblCount->setText(QString::number(r) + " of " + QString::number(int(Val(editor_->lblTotalCount->text()))));
  // Selecting the type loads the supplier's parts, which the search for the line's own entry below
  // depends on.
  SelectItemType(col(1));
  const bool inventoried = col(1).trimmed().toUpper() == kInventoried;
  const bool closed = editor_->lblStatus->text().trimmed().toUpper() == QLatin1String("CLOSED");
  if (closed) {
    // A closed order offers just the line's own part, without link letter and cost.
    cboItem->clear();
    if (inventoried) {
      cboItem->addItem(col(2) + " : " + GetInventoryPartDesc(col(2).trimmed()));
      SelectItem(cboItem->itemText(0));
    }
  } else if (inventoried) {
    // Rebuilds the entry as the part list writes it. Part AB1 with description "Bolt", letter M
    // and cost 2.50 gives "AB1 : Bolt · [M @ 2.50]". If the supplier's cost has become 2.75 since,
    // nothing matches, and the line's own entry is added and marked.
    const QString head =
        col(2).trimmed() + " : " + GetInventoryPartDesc(col(2).trimmed()) + " " + kMiddleDot + " [" + col(10) + " @ ";
    if (!SelectItem(head + FormatNumber(Val(col(7)), QStringLiteral("0.00####")) + "]")) {
      const QString own = head + col(7) + "]";
      AddSorted(cboItem, own);
      SelectItem(own);
      picOR->show();
    }
  }
  // The stored values are written after the part was selected, because that selection can fill the
  // same boxes from the inventory database. In the other order the line would show today's data
  // instead of what was saved.
  txtMfgPN->setText(col(3));
  // Kept for BelowReceived, which needs the number the line had when it was opened, even after the
  // box has been edited.
  storedMfgPN_ = col(3);
  // Each remainder after a dot is trimmed; the fourth box takes all that
  // follows the third dot.
  QString rest = TrimmedToStored(col(4));
  QLineEdit* boxes[] = {txtDesc1, txtDesc2, txtDesc3};
  // "BOLT·M8" gives "BOLT", "M8" and two empty boxes. "A·B·C·D·E" gives "A", "B", "C" and, in the
  // fourth box, "D·E".
  for (QLineEdit* box : boxes) {
    const int dot = rest.indexOf(kMiddleDot);
    box->setText(dot < 0 ? rest : rest.left(dot));
    rest = dot < 0 ? QString() : rest.mid(dot + 1).trimmed();
  }
  txtDesc4->setText(rest);
  txtQty->setText(col(5));
  cboUOM->setCurrentText(col(6));
  txtCost->setText(col(7));
  const QString cc = col(8).trimmed();
  // An empty cell and "NONE" both show as the blank entry. Saving turns the blank back into
  // "NONE", so the line survives the round trip.
  if (cc.isEmpty() || cc == QLatin1String("NONE")) {
    const int blank = cboCostCenter->findText(QStringLiteral(" "), Qt::MatchExactly);
    if (blank >= 0) cboCostCenter->setCurrentIndex(blank);
  } else {
    const int at = cboCostCenter->findText(cc, Qt::MatchExactly);
    if (at >= 0) cboCostCenter->setCurrentIndex(at);
  }
  cboCurrency->setCurrentText(editor_->lblCurrFix->text());
  // The row count includes the heading, so more than two rows means at least two lines. They share
  // the currency in lblCurrFix, and one line must not change it for the others.
  if (grid->Rows() > 2) cboCurrency->setEnabled(false);
  // A line of which something has been received keeps its M/V part number:
  // the received check finds the stored line by it.
  if (Val(col(9)) > 0) txtMfgPN->setReadOnly(true);
}

void frmLineItem::LockFields() {
  cmdSave->setEnabled(false);
  // Read-only text can still be selected and copied. QComboBox has no read-only mode, so the lists
  // are disabled. Command1_Click passes on the state of txtDesc1 and of Save to the expanded view.
  for (QLineEdit* box : {txtMfgPN, txtCost, txtQty, txtDesc1, txtDesc2, txtDesc3, txtDesc4}) box->setReadOnly(true);
  for (QComboBox* box : {cboItemType, cboItem, cboCostCenter, cboCurrency, cboUOM}) box->setEnabled(false);
}

// --- Reference lists -------------------------------------------------------------

void frmLineItem::LoadCurrency() {
  RetryRead(failure::RM109, [&] {
    const QString path = EquipmentDbPath();
    if (path.isEmpty()) return;
    Database db = Database::Open(path);
    // The list is read before the box is cleared, so a failed read leaves the old entries in
    // place, and a repeated attempt does not add them twice.
    const QStringList values = ReadReferenceList(db, ReferenceList::Currencies);
    cboCurrency->clear();
    for (const QString& v : values) AddSorted(cboCurrency, v);
  });
}

void frmLineItem::LoadUnits() {
  RetryRead(failure::RM110, [&] {
    const QString path = EquipmentDbPath();
    if (path.isEmpty()) return;
    Database db = Database::Open(path);
    // Read first and cleared after, as in LoadCurrency, for the same reason.
    const QStringList values = ReadReferenceList(db, ReferenceList::Units);
    cboUOM->clear();
    for (const QString& v : values) AddSorted(cboUOM, v);
  });
}

void frmLineItem::LoadCC() {
  RetryRead(failure::RM111, [&] {
    // Cleared before the path is checked, as the branch without a database fills the box too. A
    // read that fails leaves the list empty.
    cboCostCenter->clear();
    const QString path = EquipmentDbPath();
    if (path.isEmpty()) {
      cboCostCenter->addItem(QStringLiteral("NONE"));
      cboCostCenter->setCurrentIndex(0);
      return;
    }
    Database db = Database::Open(path);
    const QStringList values = ReadReferenceList(db, ReferenceList::CostCenters);
    // LoadGridLine, LoadItemDetails and the hierarchy picker look this entry up as exactly one
    // blank, so its text must not change.
    AddSorted(cboCostCenter, QStringLiteral(" "));
    // Without any cost centers "NONE" is selected at once, as there is nothing to choose.
    if (values.isEmpty()) {
      AddSorted(cboCostCenter, QStringLiteral("NONE"));
      cboCostCenter->setCurrentIndex(cboCostCenter->findText(QStringLiteral("NONE")));
      return;
    }
    for (const QString& v : values) AddSorted(cboCostCenter, v);
    // Qt selects the first entry put into an empty combo box. Taking the selection back keeps a
    // cost center nobody chose from being saved.
    cboCostCenter->setCurrentIndex(-1);
  });
}

// --- Item type and parts -----------------------------------------------------------

void frmLineItem::cboItemType_Click() {
  // Emptied for both types, so a part chosen under the former type does not stay behind. A general
  // item leaves the list empty and disabled.
  cboItem->clear();
  const QString type = cboItemType->currentText();
  if (type == kGeneral) {
    cmdShowDetails->setEnabled(false);
    cmdHier->setEnabled(false);
    cboItem->setEnabled(false);
    cboItem->setStyleSheet(QStringLiteral("QComboBox { background: rgb(224,224,224); }"));
    Check2->setEnabled(false);
    ShowPicture(Picture::Placeholder);
    State().LineItemImagePath.clear();
    // The default fills a blank box only, so a currency already chosen stays when the type
    // changes.
    if (cboCurrency->currentText().trimmed().isEmpty()) cboCurrency->setCurrentText(State().DefaultCurrency);
  } else if (type == kInventoried) {
    LoadSupplierItems();
    cmdShowDetails->setEnabled(true);
    cmdHier->setEnabled(true);
    cboItem->setEnabled(true);
    cboItem->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
    Check2->setEnabled(true);
  }
  // Depends on the enabled state set above: an inventoried item goes on to the part list, a
  // general one to the M/V part number.
  Focus(cboItem->isEnabled() ? static_cast<QWidget*>(cboItem) : txtMfgPN);
}

void frmLineItem::LoadSupplierItems() {
  RetryRead(failure::RM107, [&] {
    const QString path = InventoryDbPath();
    if (path.isEmpty()) return;
    Database db = Database::Open(path);
    const QString supplier = TypedToStored(editor_->cboSupplier->currentText()).trimmed();
    const QStringList entries = ReadSupplierPartEntries(db, supplier);
    cboItem->clear();
    for (const QString& e : entries) AddSorted(cboItem, e);
    // Undoes the selection Qt makes on the first insert, so that no part looks chosen before the
    // user picks one.
    cboItem->setCurrentIndex(-1);
  });
}

// The picture follows the selection in all cases, the other fields only when this window is to
// fill them. While the picker is open it fills them itself. With multi-key search on, loading
// waits until the list loses the focus, because moving to the quantity now would end the search
// after its first match.
void frmLineItem::cboItem_Click() {
  LoadInvPicture();
  if (pickerOpen) return;
  if (Check2->isChecked()) return;
  if (cboItemType->currentText() == kInventoried && !cboItem->currentText().trimmed().isEmpty()) {
    LoadItemDetails();
    Focus(txtQty);
  }
}

void frmLineItem::cboItem_LostFocus() {
  // The counterpart of the check in cboItem_Click, so that one of the two handlers loads the
  // details for a given search mode.
  if (!Check2->isChecked()) return;
  if (cboItemType->currentText() == kInventoried && !cboItem->currentText().trimmed().isEmpty()) {
    LoadItemDetails();
    Focus(txtQty);
  }
}

void frmLineItem::cboItem_KeyDown(int keyCode, int) {
  if (keyCode == 113) cmdShowDetails_Click();
}

// Works in two steps. The part record gives description, currency, unit, cost center and picture,
// and the link gives M/V part number, cost and model. If one of the two is not found, its fields
// keep their contents while the other step still runs.
void frmLineItem::LoadItemDetails() {
  RetryRead(failure::RM108, [&] {
    const QString path = InventoryDbPath();
    if (path.isEmpty()) return;
    const QString entry = cboItem->currentText();
    const QString part = PartNumberOfEntry(entry);
    Database db = Database::Open(path);
    if (const std::optional<InventoryPart> p = ReadInventoryPart(db, part)) {
      txtDesc1->setText(part + " : " + p->desc.trimmed());
      txtDesc2->clear();
      txtDesc3->clear();
      txtDesc4->clear();
      const QString currency = p->currency.trimmed();
      if (cboCurrency->isEnabled()) cboCurrency->setCurrentText(currency);
      // An enabled editable box has just taken the currency. So with a currency at hand this
      // applies to a locked box that is still empty, which gets its value here.
      if (cboCurrency->currentText().trimmed().isEmpty() && !currency.isEmpty()) {
        AddSorted(cboCurrency, currency);
        cboCurrency->setCurrentText(currency);
      }
      cboUOM->setCurrentText(p->unit.trimmed());
      // "NO" means the part brings its own cost center. If the list lacks it, it is added only
      // while none is chosen, and a choice already made stands. Any other value selects the blank
      // entry.
      if (p->useWHCC.trimmed() == QLatin1String("NO")) {
        const QString cc = p->costCenter.trimmed();
        const int at = cboCostCenter->findText(cc, Qt::MatchExactly);
        if (at >= 0) {
          cboCostCenter->setCurrentIndex(at);
        } else if (cboCostCenter->currentText().trimmed().isEmpty() && !cc.isEmpty()) {
          AddSorted(cboCostCenter, cc);
          cboCostCenter->setCurrentIndex(cboCostCenter->findText(cc, Qt::MatchExactly));
        }
      } else {
        const int blank = cboCostCenter->findText(QStringLiteral(" "), Qt::MatchExactly);
        if (blank >= 0) cboCostCenter->setCurrentIndex(blank);
      }
      const QString image = p->imagePath.trimmed();
      if (!image.isEmpty()) {
        // The marker goes up before the load because a missing or unreadable file makes the second
        // call return without a change. In the other order the marker would replace a picture that
        // did load.
        ShowPicture(Picture::Marker);
        State().LineItemImagePath = image;
        ShowPicture(Picture::Loaded, image);
      } else {
        ShowPicture(Picture::Placeholder);
        State().LineItemImagePath.clear();
      }
    }
    const QString supplier = TypedToStored(editor_->cboSupplier->currentText().trimmed().toUpper());
    // The same part can be linked to several suppliers, and to one as both maker and vendor, so
    // part number, type code and supplier together pick the link. An entry with "[V" asks for type
    // "2".
    if (const std::optional<PartLink> link = ReadPartLink(db, part, TypeCodeOfEntry(entry), supplier)) {
      txtMfgPN->setText(link->orgPartNo.trimmed());
      txtCost->setText(link->cpu.trimmed());
      // Fills the second description line, which the part step has just cleared, so the two steps
      // cannot change places.
      if (!link->model.trimmed().isEmpty()) txtDesc2->setText("MODEL: " + link->model.trimmed());
    }
    ShowTextBeginnings(this);
  });
}

void frmLineItem::ShowPicture(Picture picture, const QString& path) {
  if (picture == Picture::Loaded) {
    QPixmap pixmap;
    // Both the image and picture_ stay as they were, so picture_ does not claim a loaded picture
    // that is not on screen.
    if (!QFileInfo(path).isFile() || !pixmap.load(path)) return;  // the marker stays
    Image3->setPixmap(pixmap);
    picture_ = Picture::Loaded;
    return;
  }
  const QString resource = picture == Picture::Placeholder ? QStringLiteral(":/icons/lineitem/no_picture.svg")
                                                           : QStringLiteral(":/icons/lineitem/linked_picture.svg");
  Image3->setPixmap(QPixmap(resource));
  picture_ = picture;
}

void frmLineItem::LoadInvPicture() {
  const QString path = InventoryDbPath();
  if (path.isEmpty()) return;
  const QString part = PartNumberOfEntry(cboItem->currentText());
  // Caught here and not run through RetryRead, so a failed picture lookup shows the marker and
  // does not interrupt the selection with a message.
  try {
    Database db = Database::Open(path);
    const std::optional<InventoryPart> p = ReadInventoryPart(db, part);
    if (p && !p->imagePath.trimmed().isEmpty()) {
      State().LineItemImagePath = p->imagePath.trimmed();
      ShowPicture(Picture::Marker);
      ShowPicture(Picture::Loaded, State().LineItemImagePath);
    } else {
      ShowPicture(Picture::Placeholder);
      State().LineItemImagePath.clear();
    }
  } catch (const DbError&) { ShowPicture(Picture::Marker); }
}

void frmLineItem::cmdShowDetails_Click() {
  // Without an inventory path or a chosen part there is nothing to show, and the add-in is not
  // started.
  if (State().InventoryDataPath.trimmed().isEmpty() || cboItem->currentText().trimmed().isEmpty()) return;
  QString part = PartNumberOfEntry(cboItem->currentText());
  std::unique_ptr<platform::InventoryAddIn> addIn;
  try {
    // Creating the add-in and setting its override share one handler, so a failure in either ends
    // in the same message.
    addIn = platform::CreateObjectAs<platform::InventoryAddIn>(platform::kInventoryProgId);
    if (!State().SiteDataPath.trimmed().isEmpty()) {
      addIn->SetOverride(State().SiteDataPath, platform::SiblingOverrideKey());
    }
  } catch (const std::exception&) {
    MsgBox(QStringLiteral("To select or assign inventory to an item, you must\r\nhave the HOLTSPAR add-in installed."),
           MsgIcon::Critical, QStringLiteral("Invalid Link"));
    return;
  }
  const int result = addIn->iView(part);
  // Released before the message box, so the add-in is not held while the box waits for an answer.
  addIn.reset();
  if (result == 0) {
    MsgBox(QStringLiteral("Information for this item has been removed."), MsgIcon::Critical,
           QStringLiteral("Missing Information"));
  }
}

void frmLineItem::cmdHier_Click() {
  frmGenericHier picker(this);
  if (State().AutoSizeForms.On() && editor_->MainWindow()) {
    picker.resize(picker.width(), editor_->MainWindow()->height() - TwipsToPx(600));
  }
  // Makes cboItem_Click stop after the picture. The picker fills the fields from the link under
  // the supplier it was picked from, which can differ from the order's supplier that
  // LoadItemDetails would use. It has to be cleared again after the modal call, or later
  // selections would load no details.
  pickerOpen = true;
  Ui().ShowModal(&picker);
  pickerOpen = false;
  txtQty->setFocus();
}

void frmLineItem::Check2_Click() { Focus(cboItem); }

void frmLineItem::Image3_Click() { ShowImageZoom(Image3->pixmap(), this); }

void frmLineItem::Command1_Click() {
  frmXPandNotes expander(this);
  QLineEdit* desc[] = {txtDesc1, txtDesc2, txtDesc3, txtDesc4};
  QPlainTextEdit* boxes[] = {expander.Text1, expander.Text2, expander.Text3, expander.Text4};
  for (int i = 0; i < 4; ++i) {
    boxes[i]->setPlainText(desc[i]->text());
    // All four follow the first box, since LockFields changes them together.
    boxes[i]->setReadOnly(txtDesc1->isReadOnly());
  }
  expander.Command17->setEnabled(cmdSave->isEnabled());
  Ui().ShowModal(&expander);
}

// --- Save and cancel -----------------------------------------------------------------

bool frmLineItem::BelowReceived(QString& received) {
  // A failed read and a quantity that is too low both return true and stop the save. This flag
  // lets cmdSave_Click tell them apart, so it is reset on each call.
  receivedCheckFailed_ = false;
  bool below = false;
  QString found;
  // An existing line is looked up by the number it was opened with, because the box may have been
  // edited since. A new line has just the box.
  const QString mfgPN = TypedToStored((State().LineMode == 1 ? storedMfgPN_ : txtMfgPN->text()).toUpper().trimmed());
  const bool ok = RetryRead(failure::RM153, [&] {
    // Reset inside the block, so a repeated attempt does not keep an earlier result.
    below = false;
    const std::optional<double> rqty = ReadReceivedQuantity(mfgPN, editor_->lblNumber->text().toUpper().trimmed());
    // No received quantity on record means that any quantity is accepted.
    if (!rqty) return;
    // With 5 received, a quantity of 3 is refused and 5 is accepted. The text handed back for the
    // message is then "5.0".
    if (Val(txtQty->text()) < *rqty) {
      below = true;
      found = FormatNumber(*rqty, QStringLiteral("0.0##"));
    }
  });
  if (!ok) {
    receivedCheckFailed_ = true;
    return true;
  }
  if (below) received = found;
  return below;
}

// Compares the M/V part number in column 3, not the inventory part in column 2. The argument has
// to come upper-cased and trimmed, as only the cell's text is converted here.
bool frmLineItem::IsDuplicatePart(const QString& partNumber) {
  FlexGrid* grid = editor_->Flx1;
  const int remembered = grid->Row();
  bool duplicate = false;
  for (int i = 1; i < grid->Rows(); ++i) {
    // The line being edited would match itself. A new line has no row yet, so in that mode all
    // rows count.
    if (State().LineMode == 1 && i == remembered) continue;
    if (grid->TextMatrix(i, 3).toUpper().trimmed() == partNumber) duplicate = true;
  }
  grid->SetCol(0);
  // In edit mode cmdSave_Click writes to the grid's current row, so this call has to leave it on
  // the line being edited.
  grid->SetRow(remembered);
  return duplicate;
}

// All checks come before the first write to a cell. A check that fails puts the focus into the
// field concerned and returns, so a refused save leaves the grid's contents as they were.
void frmLineItem::cmdSave_Click() {
  const QString type = cboItemType->currentText().trimmed();
  if (type.isEmpty()) {
    Focus(cboItemType);
    return;
  }
  QString received;
  if (BelowReceived(received)) {
    // A failed read has already shown its own box; there is no quantity to name.
    if (!receivedCheckFailed_) {
      MsgBox(
          "Invalid quantity entered. Quantity received exceeds the edited quantity.\r\n"
          "(You've already received a quantity of " +
              received + " of this item.)",
          MsgIcon::Critical, QStringLiteral("Invalid Quantity"));
    }
    Focus(txtQty);
    return;
  }
  if (type == kInventoried && cboItem->currentText().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("For inventoried item types, you must select or enter a part number."), MsgIcon::Critical,
           QStringLiteral("Missing Item"));
    Focus(cboItem);
    return;
  }
  if (txtMfgPN->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("You must enter a Manufacturer's part number before saving the line item."),
           MsgIcon::Critical, QStringLiteral("Missing Item"));
    Focus(txtMfgPN);
    return;
  }
  if (IsDuplicatePart(txtMfgPN->text().toUpper().trimmed())) {
    MsgBox(QStringLiteral("The item you selected already exists in the line item listing."), MsgIcon::Critical,
           QStringLiteral("Duplicate Item"));
    Focus(txtMfgPN);
    return;
  }
  const QString cost = txtCost->text().trimmed();
  // "-25.00" passes, while "25.00-" and "25-00" are refused.
  if (cost.contains(QLatin1Char('-')) && !cost.startsWith(QLatin1Char('-'))) {
    MsgBox(QStringLiteral("Invalid cost. The negative indicator must preceed the value (i.e. -25.00)."),
           MsgIcon::Critical, QStringLiteral("Invalid Cost"));
    Focus(txtCost);
    return;
  }

  // A cost or quantity that reads as zero gets a plain zero text, so the box does not go on
  // showing something the grid will not hold.
  if (Val(txtCost->text().trimmed()) == 0) txtCost->setText(QStringLiteral("0.00"));
  if (Val(txtQty->text().trimmed()) == 0) txtQty->setText(QStringLiteral("0"));
  const QString chosenCC = cboCostCenter->currentText().trimmed();
  const QString costCenter =
      chosenCC.isEmpty() || chosenCC == QLatin1String("NONE") ? QStringLiteral("NONE") : chosenCC;
  const QString dot(kMiddleDot);
  // The three dots are written even between empty boxes. "BOLT" alone is stored as "BOLT···",
  // which LoadGridLine splits back into one filled and three empty boxes.
  const QString desc = txtDesc1->text() + dot + txtDesc2->text() + dot + txtDesc3->text() + dot + txtDesc4->text();

  FlexGrid* grid = editor_->Flx1;
  // A new line gets a row at the end, which becomes the current one. With a heading and two lines
  // the count goes from 3 to 4, the new row is 3, and so is the line number in column 0. In edit
  // mode the current row is already the line.
  if (State().LineMode == 0) {
    grid->SetRows(grid->Rows() + 1);
    grid->SetRow(grid->Rows() - 1);
    grid->SetTextMatrix(grid->Row(), 0, QString::number(grid->Rows() - 1));
  }
  const bool inventoried = type.toUpper() == kInventoried;
  const QString entry = cboItem->currentText();
  // The order is that of columns 1 to 8, the same that LoadGridLine reads back. Moving an entry
  // means changing both places.
  const QString cells[] = {
      type,
      inventoried ? PartNumberOfEntry(entry) : QString(),
      TrimmedToStored(txtMfgPN->text()),
      TrimmedToStored(desc),
      FormatNumber(Val(txtQty->text().trimmed()), QStringLiteral("0.0##")),
      cboUOM->currentText().trimmed(),
      FormatNumber(Val(txtCost->text().trimmed()), QStringLiteral("0.00####")),
      costCenter,
  };
  const int row = grid->Row();
  // The loop ends before column 9, which holds what has been received and is not this window's to
  // change. The link letter goes to column 10 on its own.
  for (int c = 1; c <= 8; ++c) {
    grid->SetCol(c);
    grid->SetCellAlignment(flexAlignLeftBottom);
    grid->SetTextMatrix(row, c, cells[c - 1]);
  }
  grid->SetCol(10);
  grid->SetCellAlignment(flexAlignLeftBottom);
  // LoadGridLine needs this letter to rebuild the part's entry. A general item has no link and
  // gets an empty cell.
  grid->SetTextMatrix(row, 10, inventoried ? LinkLetterOfEntry(entry) : QString());
  editor_->lblTotalCount->setText(QString::number(grid->Rows() - 1));
  // The label reads so when the order's sole line was opened for editing. Then the line's currency
  // becomes that of the order, while with more lines it stays fixed.
  if (lblCount->text() == QLatin1String("1 of 1")) editor_->lblCurrFix->setText(cboCurrency->currentText().trimmed());

  // Unit, currency and cost center are not cleared, so they carry over to the next line entered.
  if (Check1->isChecked()) {
    for (QLineEdit* box : {txtQty, txtDesc1, txtDesc2, txtDesc3, txtDesc4, txtMfgPN, txtCost}) box->clear();
    // Does not send activated, so emptying the selection loads no details into the fields just
    // cleared.
    cboItem->setCurrentIndex(-1);
    Focus(cboItemType->currentText() == kInventoried ? static_cast<QWidget*>(cboItem) : txtMfgPN);
  } else {
    grid->SetCol(0);
    done(QDialog::Accepted);
  }
  // Reset on both ways out, so the next show sets the first focus again.
  State().LineWindowActivated = false;
}

void frmLineItem::cmdClose_Click() {
  editor_->Flx1->SetCol(0);
  State().LineWindowActivated = false;
  // The base class is named because reject() is overridden below to call this method. An
  // unqualified call would go round without end.
  QDialog::reject();
}

// Qt calls this for the Escape key, so that way out also resets the grid column and the activation
// flag.
void frmLineItem::reject() { cmdClose_Click(); }

}  // namespace veltrane
