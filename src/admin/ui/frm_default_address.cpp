/*
 * Runs the windows that edit the default bill-to and ship-to rows. One constructor builds both
 * kinds, and the bill-to-only controls stay null in a ship-to window, so shared code has to test
 * them. LoadDefaultAddressForm gets or creates the window and hands the store a set of callbacks
 * that fill the lists and the boxes; it has to run before the window is shown. Saving collects the
 * boxes into a DefaultAddressRow for SaveDefaultAddress. Save, Close and Esc set unloaded_, and
 * the next request for the form deletes that window and builds a new one.
 */
#include "admin/ui/frm_default_address.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/process_state.h"
#include "common/text_compare.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "siblings/contacts.h"

namespace veltrane {
namespace {

bool BillTo(AddressDefault which) { return which == AddressDefault::BillTo; }

// The width is a limit in characters, not pixels. NoInsert keeps typed text out of the drop-down
// list, so a company that is not in it can be entered without becoming an entry.
QComboBox* Combo(QWidget* parent, int width) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setMaxLength(width);
  return box;
}

QLineEdit* Box(QWidget* parent, int width) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(width);
  return box;
}

// A sorted list: the blank first, then the entries in text order.
void FillList(QComboBox* box, QStringList entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const QString& a, const QString& b) { return CompareNoCase(a, b) < 0; });
  // clear() wipes the edit line and the first entry added can become the current one, so the text
  // is kept aside and put back last. That way a list can arrive before or after the stored values
  // without changing what the box shows.
  const QString text = box->currentText();
  box->clear();
  box->addItem(QStringLiteral(" "));
  box->addItems(entries);
  box->setEditText(text);
}

// Index -1 leaves the edit line empty while the blank entry stays in the list. A list that never
// arrives therefore still offers the blank.
void Restart(QComboBox* box) {
  box->clear();
  box->addItem(QStringLiteral(" "));
  box->setCurrentIndex(-1);
}

// QPointer turns null when its window is destroyed, whoever deletes it, so the functions below can
// test it instead of keeping a flag of their own.
QPointer<frmBillToDefault>& BillToLoaded() {
  static QPointer<frmBillToDefault> window;
  return window;
}
QPointer<frmShipToDefault>& ShipToLoaded() {
  static QPointer<frmShipToDefault> window;
  return window;
}

}  // namespace

DefaultAddressWindow::DefaultAddressWindow(AddressDefault which, frmMain* main, QWidget* parent)
    : QDialog(parent), which_(which) {
  const bool bill = BillTo(which);
  setWindowTitle(bill ? QStringLiteral("Default Bill To Information") : QStringLiteral("Default Ship To Information"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, bill ? QStringLiteral("BILL TO") : QStringLiteral("SHIP TO"));
  Picture1 = band.logo;
  Picture2 = band.title;
  Picture11 = band.fade;
  CopyMainLogo(main, Picture1);
  CopyMainFade(main, Picture11);

  QFont labelFont(QStringLiteral("Arial"));
  labelFont.setPointSizeF(8.25);
  labelFont.setBold(true);
  QFont boxFont(QStringLiteral("Arial"));
  boxFont.setPointSizeF(8.25);
  const QString navy = QStringLiteral("color: rgb(0, 0, 128);");

  auto* form = new QFormLayout();
  form->setContentsMargins(12, 6, 12, 0);
  form->setVerticalSpacing(4);
  auto add = [&](const char* caption, QWidget* field, const char* tip) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setFont(labelFont);
    label->setStyleSheet(navy);
    field->setFont(boxFont);
    field->setToolTip(QString::fromLatin1(tip));
    form->addRow(label, field);
  };
  cboBillTo = Combo(this, 75);
  add(bill ? "Bill To:" : "Ship To:", cboBillTo, bill ? "Bill to." : "Ship to.");
  add("Address (1):", txtAddress1 = Box(this, 120), "Address (1)");
  add("Address (2):", txtAddress2 = Box(this, 120), "Address (2)");
  add("City:", txtCity = Box(this, 50), "City");
  add("State / Province:", cboState = Combo(this, 50), "State / Province");
  add("ZIP / Postal Code:", txtZip = Box(this, 20), "ZIP / Postal code");
  add("Country:", cboCountry = Combo(this, 50), "Country");
  add("Telephone #:", txtTelephone = Box(this, 30), "Telephone number");
  add("Fax #:", txtFax = Box(this, 30), "Fax number");
  add("Attention:", txtAttention = Box(this, 50), "Attention directive (name)");
  if (bill) {
    add("Deliver To:", cboDeliverTo = Combo(this, 50), "Deliver to person.");
    add("Telephone:", Text1 = Box(this, 20), "Deliver To's telephone number.");
  }
  outer->addLayout(form);
  auto* checks = new QVBoxLayout();
  checks->setContentsMargins(12, 6, 12, 0);
  if (bill) {
    Check1 = new QCheckBox(QStringLiteral("Use this information as the default SHIP TO information."), this);
    Check1->setToolTip(QStringLiteral("Enable/Disable ship to duplication."));
    checks->addWidget(Check1);
  }
  Check2 = new QCheckBox(
      bill ? QStringLiteral("Disable default BILL TO settings.") : QStringLiteral("Disable default SHIP TO settings."),
      this);
  Check2->setToolTip(bill ? QStringLiteral("Enable/Disable default bill to settings.")
                          : QStringLiteral("Enable/Disable default ship to settings."));
  checks->addWidget(Check2);
  for (QCheckBox* c : {Check1, Check2}) {
    if (!c) continue;
    c->setFont(labelFont);
    c->setStyleSheet(navy);
  }
  outer->addLayout(checks);
  outer->addStretch(1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Save default information."));
  Command5 = Button(this, QStringLiteral("Close"), QStringLiteral("Close screen."));
  bottom->addWidget(cmdSave);
  bottom->addStretch(1);
  bottom->addWidget(Command5);
  outer->addLayout(bottom);

  // Without a stored row the boxes show their designed texts.
  for (QLineEdit* b : {txtZip, txtTelephone, txtFax, txtAttention}) b->setText(QStringLiteral(" "));
  // The designed size is a minimum: expandedTo takes the larger width and the larger height
  // separately, so a design of 392 by 400 with a hint of 410 by 380 gives 410 by 400, and larger
  // fonts do not cut off the form.
  const QSize designed(TwipsToPx(5880), TwipsToPx(bill ? 7035 : 6000));
  setFixedSize(designed.expandedTo(sizeHint()));

  // textActivated comes only from the user's choice, not from setEditText or addItems, so loading
  // the stored row does not raise the overwrite question.
  connect(cboBillTo, &QComboBox::textActivated, this, [this] { cboBillTo_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  if (!bill) {
    for (QLineEdit* b : {txtAddress1, txtAddress2, txtAttention, txtCity, txtFax, txtTelephone, txtZip})
      b->installEventFilter(this);
  }
}

bool DefaultAddressWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // After the box's own focus handling, which may select everything.
    QPointer<QLineEdit> box = qobject_cast<QLineEdit*>(watched);
    // The timer is tied to this window and the box is held in a QPointer, so if either is
    // destroyed before the event loop comes round, nothing is touched.
    QTimer::singleShot(0, this, [this, box] {
      if (box) SelectOnFocus(box);
    });
  }
  return QDialog::eventFilter(watched, event);
}

// Trailing blanks stay outside the selection: "Newark  " selects six characters, and a box holding
// a single blank selects none.
void DefaultAddressWindow::SelectOnFocus(QLineEdit* box) { box->setSelection(0, box->text().trimmed().size()); }

void DefaultAddressWindow::cboBillTo_Click() {
  if (State().ContactsDataPath.trimmed().isEmpty()) return;
  if (!txtAddress1->text().trimmed().isEmpty() || !txtAddress2->text().trimmed().isEmpty() ||
      !txtCity->text().isEmpty()) {
    const MsgResult answer =
        MsgBox(QStringLiteral("Information already exists. Do you want to overwrite the existing information?"),
               MsgIcon::Question, QStringLiteral("Overwrite Data?"), MsgButtons::YesNo, 2);
    if (answer != MsgResult::Yes) return;
  }
  const failure::Code code = BillTo(which_) ? failure::RM194 : failure::RM196;
  const std::optional<std::array<QString, 9>> a = ContactAddress(cboBillTo->currentText(), code);
  // When no address comes back, the boxes keep what they had.
  if (!a) return;
  // Address 1, address 2, city, state, zip, country, telephone, fax.
  txtAddress1->setText((*a)[0]);
  txtAddress2->setText((*a)[1]);
  txtCity->setText((*a)[2]);
  cboState->setEditText((*a)[3]);
  txtZip->setText((*a)[4]);
  txtFax->setText((*a)[7]);
  txtTelephone->setText((*a)[6]);
  // The attention name belonged to the address being replaced, so it is emptied rather than
  // carried over.
  txtAttention->clear();
  cboCountry->setEditText((*a)[5]);
}

void DefaultAddressWindow::cmdSave_Click() {
  const QString company = cboBillTo->currentText().trimmed();
  // An empty company becomes a single blank, so the row never carries an empty name; "  North Yard
  // " is saved as "North Yard", and the box shows the text that is saved.
  cboBillTo->setEditText(company.isEmpty() ? QStringLiteral(" ") : company);
  DefaultAddressRow row;
  row.name = cboBillTo->currentText();
  row.addr1 = txtAddress1->text();
  row.addr2 = txtAddress2->text();
  row.city = txtCity->text();
  row.state = cboState->currentText();
  row.zip = txtZip->text();
  row.country = cboCountry->currentText();
  row.telephone = txtTelephone->text();
  row.fax = txtFax->text();
  row.attn = txtAttention->text();
  // A ship-to window has none of these controls, so its row keeps the values DefaultAddressRow
  // starts with.
  if (BillTo(which_)) {
    row.deliverTo = cboDeliverTo->currentText();
    row.deliverToTelephone = Text1->text();
    row.sameAsShip = Check1->isChecked() ? 1 : 0;
  }
  row.enDis = Check2->isChecked() ? 1 : 0;
  if (!SaveDefaultAddress(which_, row)) return;
  // Shown in quiet mode too.
  MsgBox(QStringLiteral("Settings successfully saved."), MsgIcon::Information, QStringLiteral("Defaults Saved"));
  // The window cannot delete itself here, inside its own button's signal; it only marks itself,
  // and the flag is set before done() returns control to the opener.
  unloaded_ = true;
  done(QDialog::Accepted);
}

void DefaultAddressWindow::Command5_Click() {
  unloaded_ = true;
  done(QDialog::Rejected);
}

// QDialog's own reject would hide the window without the flag, and the next opening would find the
// old one.
void DefaultAddressWindow::reject() { Command5_Click(); }

// A window closed since it was loaded goes; the next use loads it afresh.
template <class W>
void DropIfClosed(QPointer<W>& window) {
  if (window && window->Unloaded()) delete window.data();
}

// The reference holds until the window is closed and this is called again, or the forms are
// unloaded, so fetch it anew instead of keeping it.
frmBillToDefault& BillToDefaultForm() {
  DropIfClosed(BillToLoaded());
  if (!BillToLoaded()) BillToLoaded() = new frmBillToDefault(MainWindowIfLoaded());
  return *BillToLoaded();
}

frmShipToDefault& ShipToDefaultForm() {
  DropIfClosed(ShipToLoaded());
  if (!ShipToLoaded()) ShipToLoaded() = new frmShipToDefault(MainWindowIfLoaded());
  return *ShipToLoaded();
}

void UnloadDefaultAddressForms() {
  delete BillToLoaded().data();
  delete ShipToLoaded().data();
}

void LoadDefaultAddressForm(uint8_t which) {
  DefaultAddressWindow& w = which == 0 ? static_cast<DefaultAddressWindow&>(BillToDefaultForm())
                                       : static_cast<DefaultAddressWindow&>(ShipToDefaultForm());
  DefaultAddressSink sink;
  sink.start = [&w] {
    for (QComboBox* list : {w.cboBillTo, w.cboState, w.cboCountry, w.cboDeliverTo}) {
      if (list) Restart(list);
    }
  };
  sink.companies = [&w](const QStringList& names) { FillList(w.cboBillTo, names); };
  // FillList does not test its box, and only the bill-to window has this one, so the employees may
  // be delivered for bill-to only.
  sink.employees = [&w](const QStringList& names) { FillList(w.cboDeliverTo, names); };
  sink.states = [&w](const QStringList& names) { FillList(w.cboState, names); };
  sink.countries = [&w](const QStringList& names) { FillList(w.cboCountry, names); };
  sink.stored = [&w](const DefaultAddressRow& r) {
    // setEditText shows a stored company or state even when the list has no such entry; choosing
    // by index could not.
    w.cboBillTo->setEditText(r.name);
    w.txtAddress1->setText(r.addr1);
    w.txtAddress2->setText(r.addr2);
    w.txtCity->setText(r.city);
    w.cboState->setEditText(r.state);
    w.txtZip->setText(r.zip);
    w.cboCountry->setEditText(r.country);
    w.txtTelephone->setText(r.telephone);
    w.txtFax->setText(r.fax);
    w.txtAttention->setText(r.attn);
    if (w.cboDeliverTo) {
      w.cboDeliverTo->setEditText(r.deliverTo);
      w.Text1->setText(r.deliverToTelephone);
      w.Check1->setChecked(r.sameAsShip == 1);
    }
    w.Check2->setChecked(r.enDis == 1);
  };
  LoadDefaultAddressLists(which == 0 ? AddressDefault::BillTo : AddressDefault::ShipTo, sink);
}

}  // namespace veltrane
