/*
 * Edits the nine address values of one party of the editor in a modal-style dialog with its own
 * copies of the fields. The hidden lblFlag names the party and must be set before Save, since it
 * alone picks the editor's boxes that are written. SetValues fills the fields, Enter walks through
 * them, and Save copies them back, passing a bill-to address on to ship-to when the editor's
 * Check1 is ticked. The fields, the captions, the values and the editor's boxes are matched by
 * position, so their order has to stay the same everywhere.
 */
#include "editor/ui/frm_address.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/twips.h"
#include "editor/ui/frm_add.h"
#include "lineitems/key_rules.h"
#include "platform/ui/key_filter.h"
#include "siblings/contacts.h"

namespace veltrane {
namespace {

QLineEdit* Box(QWidget* parent, int limit, const QString& tip) {
  auto* box = new QLineEdit(parent);
  // The limit also cuts text set by code: a value of 130 characters put into a box of 120 loses
  // its last 10, and Save would write back the shortened one.
  box->setMaxLength(limit);
  box->setToolTip(tip);
  return box;
}

QComboBox* List(QWidget* parent, const QString& tip) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  // Typed text that is not in the list is kept as the value, but Enter does not add it to the
  // entries.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setToolTip(tip);
  return box;
}

}  // namespace

frmAddress::frmAddress(frmAdd* editor) : QDialog(editor), editor_(editor) {
  setWindowTitle(QStringLiteral("Address"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(6840), TwipsToPx(5760));

  auto* outer = new QVBoxLayout(this);
  lblType = new QLabel(QStringLiteral("Supplier"), this);
  QFont heading = lblType->font();
  heading.setBold(true);
  lblType->setFont(heading);
  outer->addWidget(lblType);
  auto* party = new QHBoxLayout;
  lblCat = new QLabel(this);
  lblName = new QLabel(this);
  lblName->setTextFormat(Qt::PlainText);
  party->addWidget(lblCat);
  party->addWidget(lblName, 1);
  outer->addLayout(party);
  lblFlag = new QLabel(this);
  lblFlag->hide();

  txtAddress1 = Box(this, 120, QStringLiteral("Address (1)"));
  txtAddress2 = Box(this, 120, QStringLiteral("Address (2)"));
  txtCity = Box(this, 50, QStringLiteral("City"));
  cboState = List(this, QStringLiteral("State / Province"));
  txtZip = Box(this, 20, QStringLiteral("ZIP / Postal code"));
  cboCountry = List(this, QStringLiteral("Country"));
  txtTelephone = Box(this, 30, QStringLiteral("Telephone number"));
  txtFax = Box(this, 30, QStringLiteral("Fax number"));
  txtAttention = Box(this, 50, QStringLiteral("Attention directive (name)"));
  static const char* const kCaptions[9] = {
      "Address (1):", "Address (2):", "City:",  "State / Province:", "ZIP / Postal Code:",
      "Country:",     "Telephone #:", "Fax #:", "Attention:"};
  auto* grid = new QGridLayout;
  // Fields() copies the pointers as they are now, so all nine controls must exist before this
  // call. Entry i belongs to caption i.
  const std::array<QWidget*, 9> fields = Fields();
  for (int i = 0; i < 9; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), this), i, 0);
    grid->addWidget(fields[i], i, 1);
    // "|" dropped, capitals; the state and country lists hold at most 50
    // characters. Enter moves to the next field, after attention to Save
    // when it is available. A text field selects its value on entry.
    const bool list = qobject_cast<QComboBox*>(fields[i]) != nullptr;
    // The callback finds its target when Enter is pressed, not here, which is why it may use
    // cmdSave although that button is built further down. Index 7, the fax, moves to 8, the
    // attention field; from 8 the focus goes to Save.
    AttachKeyRule(
        fields[i], list ? key_rules::Combo(50) : key_rules::UpperText(),
        [this, i] {
          if (i < 8) {
            Fields()[i + 1]->setFocus();
          } else if (cmdSave->isEnabled()) {
            cmdSave->setFocus();
          }
        },
        !list);
  }
  outer->addLayout(grid);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout;
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Click to save address information."));
  // An auto-default button could be pressed by Enter in a field, which would save in the middle of
  // walking through the address.
  cmdSave->setAutoDefault(false);
  cmdExit = new QPushButton(QStringLiteral("Exit"), this);
  cmdExit->setToolTip(QStringLiteral("Click to cancel changes."));
  cmdExit->setAutoDefault(false);
  buttons->addStretch(1);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdExit);
  outer->addLayout(buttons);
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

  LoadStates();
  LoadCountries();
}

std::array<QWidget*, 9> frmAddress::Fields() const {
  return {txtAddress1, txtAddress2, txtCity, cboState, txtZip, cboCountry, txtTelephone, txtFax, txtAttention};
}

QLineEdit* frmAddress::EditOf(QWidget* field) const {
  if (auto* list = qobject_cast<QComboBox*>(field)) return list->lineEdit();
  return qobject_cast<QLineEdit*>(field);
}

// When no states come back the list is left as it is and the user can still type one. After
// filling, the index is set to -1 because a combo box selects the first entry added to it, which
// would show a state nobody chose.
void frmAddress::LoadStates() {
  const QStringList states = ContactStates();
  if (states.isEmpty()) return;
  cboState->clear();
  cboState->addItems(states);
  cboState->setCurrentIndex(-1);
}

void frmAddress::LoadCountries() {
  const QStringList countries = ContactCountries();
  if (countries.isEmpty()) return;
  cboCountry->clear();
  cboCountry->addItems(countries);
  cboCountry->setCurrentIndex(-1);
}

// The two lists take their value as edit text, so a state or country missing from the list is
// still shown. The lists have to be filled before this runs, since resetting their index clears
// the edit text.
void frmAddress::SetValues(const std::array<QString, 9>& values) {
  txtAddress1->setText(values[0]);
  txtAddress2->setText(values[1]);
  txtCity->setText(values[2]);
  cboState->setEditText(values[3]);
  txtZip->setText(values[4]);
  cboCountry->setEditText(values[5]);
  txtTelephone->setText(values[6]);
  txtFax->setText(values[7]);
  txtAttention->setText(values[8]);
}

void frmAddress::cmdSave_Click() {
  const QString flag = lblFlag->text().trimmed();
  // The pointers start as null, so a flag other than 0, 1 or 2 leaves target[0] null: nothing is
  // written, yet the dialog still closes as accepted.
  std::array<QLineEdit*, 9> target{};
  if (flag == QLatin1String("0")) {
    target = editor_->SupplierBoxes();
  } else if (flag == QLatin1String("1")) {
    target = editor_->BillToBoxes();
  } else if (flag == QLatin1String("2")) {
    target = editor_->ShipToBoxes();
  }
  if (target[0]) {
    // For the editable lists currentText() is what stands in the edit part, so a typed value that
    // is not an entry is saved too.
    const QString values[9] = {txtAddress1->text(),     txtAddress2->text(), txtCity->text(),
                               cboState->currentText(), txtZip->text(),      cboCountry->currentText(),
                               txtTelephone->text(),    txtFax->text(),      txtAttention->text()};
    for (int i = 0; i < 9; ++i) target[i]->setText(values[i].trimmed());
    // Saving bill-to with Check1 ticked makes ship-to follow, company name included. The bill-to
    // boxes are read again after the loop above, so ship-to receives the new, trimmed values.
    // Saving the supplier or ship-to does not copy anything further.
    if (flag == QLatin1String("1") && editor_->Check1->isChecked()) {
      editor_->cboShipTo->setEditText(editor_->cboBillTo->currentText());
      const auto bill = editor_->BillToBoxes();
      const auto ship = editor_->ShipToBoxes();
      for (int i = 0; i < 9; ++i) ship[i]->setText(bill[i]->text());
    }
  }
  accept();
}

void frmAddress::cmdExit_Click() { reject(); }

}  // namespace veltrane
