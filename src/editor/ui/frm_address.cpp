#include "editor/ui/frm_address.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "common/twips.h"
#include "editor/ui/frm_add.h"
#include "lineitems/key_rules.h"
#include "siblings/contacts.h"

namespace veltrane {
namespace {

QLineEdit* Box(QWidget* parent, int limit, const QString& tip) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(limit);
  box->setToolTip(tip);
  return box;
}

QComboBox* List(QWidget* parent, const QString& tip) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setToolTip(tip);
  return box;
}

KeyRule TextRule() {
  KeyRule r;
  r.upperCase = true;
  r.dropBar = true;
  return r;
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
  const std::array<QWidget*, 9> fields = Fields();
  for (int i = 0; i < 9; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[i]), this), i, 0);
    grid->addWidget(fields[i], i, 1);
    // A focused list gets the keys itself and hands them to its text part
    // directly, past that part's filters: both are watched.
    EditOf(fields[i])->installEventFilter(this);
    if (fields[i] != EditOf(fields[i])) fields[i]->installEventFilter(this);
  }
  outer->addLayout(grid);
  outer->addStretch(1);

  auto* buttons = new QHBoxLayout;
  cmdSave = new QPushButton(QStringLiteral("Save"), this);
  cmdSave->setToolTip(QStringLiteral("Click to save address information."));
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

bool frmAddress::Field_KeyPress(QWidget* field, QChar key) {
  const std::array<QWidget*, 9> fields = Fields();
  int at = -1;
  for (int i = 0; i < 9; ++i) {
    if (fields[i] == field) at = i;
  }
  if (at < 0) return false;
  auto* list = qobject_cast<QComboBox*>(field);
  QLineEdit* edit = EditOf(field);
  const KeyRule rule = list ? key_rules::Combo(50) : TextRule();
  const KeyOutcome outcome = ApplyKeyRule(rule, key, edit->text());
  switch (outcome.action) {
    case KeyAction::Drop: return true;
    case KeyAction::Next:
      if (at < 8) {
        fields[at + 1]->setFocus();
      } else if (cmdSave->isEnabled()) {
        cmdSave->setFocus();
      }
      return true;
    case KeyAction::Insert:
      if (outcome.key == key) return false;
      if (!edit->isReadOnly()) edit->insert(QString(outcome.key));
      return true;
  }
  return false;
}

bool frmAddress::eventFilter(QObject* watched, QEvent* event) {
  for (QWidget* field : Fields()) {
    QLineEdit* edit = EditOf(field);
    if (watched != edit && watched != field) continue;
    if (event->type() == QEvent::FocusIn && !qobject_cast<QComboBox*>(field)) {
      // After Qt's own focus handling, which would otherwise move the cursor:
      // a value without leading blanks is selected whole.
      QTimer::singleShot(0, edit, [edit] { edit->setSelection(0, edit->text().trimmed().size()); });
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) return Field_KeyPress(field, QChar(13));
    if (press->key() == Qt::Key_Backspace || press->text().isEmpty()) return false;
    return Field_KeyPress(field, press->text().at(0));
  }
  return QDialog::eventFilter(watched, event);
}

void frmAddress::cmdSave_Click() {
  const QString flag = lblFlag->text().trimmed();
  std::array<QLineEdit*, 9> target{};
  if (flag == QLatin1String("0")) {
    target = editor_->SupplierBoxes();
  } else if (flag == QLatin1String("1")) {
    target = editor_->BillToBoxes();
  } else if (flag == QLatin1String("2")) {
    target = editor_->ShipToBoxes();
  }
  if (target[0]) {
    const QString values[9] = {txtAddress1->text(),     txtAddress2->text(), txtCity->text(),
                               cboState->currentText(), txtZip->text(),      cboCountry->currentText(),
                               txtTelephone->text(),    txtFax->text(),      txtAttention->text()};
    for (int i = 0; i < 9; ++i) target[i]->setText(values[i].trimmed());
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
