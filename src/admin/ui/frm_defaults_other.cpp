/*
 * Builds the dialog for line-item colours, currency, number format and a few switches, and carries
 * its values between the settings in memory and the save. The constructor creates and wires the
 * controls, then Form_Load copies the process state into them. From then on the controls hold the
 * pending values: picks and resets only repaint swatches or set a box, and Values reads the
 * controls back when the save runs. Nothing is handed to SaveOtherDefaults before that, so closing
 * drops the edits. Both ways out set unloaded_ before ending the dialog.
 */
#include "admin/ui/frm_defaults_other.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/ui/settings_window.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/settings_table.h"
#include "common/twips.h"
#include "common/ui/stored_color.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

QLabel* Cell(QWidget* parent, int widthTwips) {
  auto* cell = new QLabel(parent);
  cell->setFixedSize(TwipsToPx(widthTwips), TwipsToPx(255));
  return cell;
}

// A colour setting as a colour number; one that is no number shows white.
int ColorNumber(const QString& stored) {
  // A stored colour that cannot be converted must not keep the window from opening, so the DbError
  // ends here. The fallback is 255 + 255 * 256 + 255 * 65536 = 16777215, all three channels full.
  try {
    return StoredColorNumber(ColorSetting(stored));
  } catch (const DbError&) { return 16777215; }
}

}  // namespace

// The order matters at the end: Form_Load dereferences the controls, so it runs after all of them
// exist, and the fixed size is taken last, when the combo boxes already hold their entries.
frmDefaultsOther::frmDefaultsOther(frmMain* main, QWidget* parent) : QDialog(parent) {
  auto* outer = new QVBoxLayout(this);
  SettingsWindowHead(this, main, QStringLiteral("Additional Defaults"), QStringLiteral("ADDITIONAL DEFAULTS"), outer)
      .Into(Picture1, Picture4, Picture2);

  auto* body = new QGridLayout();
  body->setContentsMargins(8, 4, 8, 0);
  outer->addLayout(body);

  QGroupBox* theme = SettingsFrame(this, " Theme ");
  auto* tg = new QGridLayout(theme);
  tg->setVerticalSpacing(3);
  struct Row {
    QLabel** swatch;
    QPushButton** button;
    const char* label;
    const char* tip;
  };
  // The table holds the addresses of the member pointers, so the loop below fills the members
  // themselves. The row order is a contract: 0 primary, 1 secondary, 2 totals, as SetLineColor,
  // Pick, Form_Load and the reset index them.
  const Row rows[3] = {
      {&Picture11, &Command3, "Primary Line Item Color:", "Click to select primary line item color."},
      {&Picture12, &Command1, "Secondary Line Item Color:", "Click to select secondary line item color."},
      {&Picture13, &Command2, "Total Summary Color:", "Click to select total line item color."},
  };
  for (int i = 0; i < 3; ++i) {
    tg->addWidget(new QLabel(QString::fromLatin1(rows[i].label), theme), i, 0);
    *rows[i].swatch = Cell(theme, 615);
    tg->addWidget(*rows[i].swatch, i, 1);
    *rows[i].button = Button(theme, QStringLiteral("CHA&NGE"), QString::fromLatin1(rows[i].tip));
    tg->addWidget(*rows[i].button, i, 2);
  }
  cmdReset = Button(theme, QStringLiteral("RESET"), QStringLiteral("Click to reset settings to their default values."));
  tg->addWidget(cmdReset, 3, 2);
  chkUI = new QCheckBox(QStringLiteral("Use UI interface enhancements."), theme);
  tg->addWidget(chkUI, 4, 0, 1, 3);
  // The preview, as alternating line items and the totals.
  auto* preview = new QVBoxLayout();
  preview->setSpacing(0);
  preview->addWidget(new QLabel(QStringLiteral("Preview:"), theme));
  auto* picture3 = new QFrame(theme);
  picture3->setFrameShape(QFrame::Box);
  auto* pv = new QVBoxLayout(picture3);
  pv->setContentsMargins(2, 2, 2, 2);
  pv->setSpacing(0);
  // Stacked in this order the cells alternate because SetLineColor gives Picture5 and Picture7 the
  // colour of row 0, and Picture6 and Picture8 that of row 1.
  for (QLabel** cell : {&Picture5, &Picture6, &Picture7, &Picture8}) {
    *cell = Cell(picture3, 2655);
    pv->addWidget(*cell);
  }
  for (QLabel** cell : {&Picture9, &Picture10}) {
    *cell = Cell(picture3, 975);
    pv->addWidget(*cell, 0, Qt::AlignRight);
  }
  preview->addWidget(picture3);
  preview->addStretch(1);
  // Column 3, spanning grid rows 0 to 4, puts the preview beside the three colour rows, the reset
  // button and the check box.
  tg->addLayout(preview, 0, 3, 5, 1);
  body->addWidget(theme, 0, 0, 1, 2);

  QGroupBox* more = SettingsFrame(this, " Additional Defaults ");
  auto* mg = new QGridLayout(more);
  Check3 = new QCheckBox(QStringLiteral("Bypass Confirmation Messages"), more);
  mg->addWidget(Check3, 0, 0, 1, 2);
  cboCurrency = new QComboBox(more);
  mg->addWidget(new QLabel(QStringLiteral("Default Currency on General Items:"), more), 1, 0);
  mg->addWidget(cboCurrency, 1, 1);
  cboFormat = new QComboBox(more);
  mg->addWidget(new QLabel(QStringLiteral("Line Item Number Format:"), more), 2, 0);
  mg->addWidget(cboFormat, 2, 1);
  body->addWidget(more, 1, 0, 1, 2);

  QGroupBox* autoSize = SettingsFrame(this, " Form Auto-Size ");
  auto* ag = new QVBoxLayout(autoSize);
  Check1 = new QCheckBox(QStringLiteral("Enable Auto-Size to expand sizeable forms."), autoSize);
  ag->addWidget(Check1);
  body->addWidget(autoSize, 2, 0);

  QGroupBox* sort = SettingsFrame(this, " Item Sort ");
  auto* sg = new QHBoxLayout(sort);
  // Radio buttons exclude each other among siblings of one parent. Each pair has its own group box
  // as parent, so choosing a sort order leaves the deliver-to choice alone.
  optAsc = new QRadioButton(QStringLiteral("Ascending"), sort);
  optAsc->setToolTip(QStringLiteral("Sort in ascending order (oldest first)"));
  optDesc = new QRadioButton(QStringLiteral("Descending"), sort);
  optDesc->setToolTip(QStringLiteral("Sort in descending order (newest first)"));
  sg->addWidget(optAsc);
  sg->addWidget(optDesc);
  body->addWidget(sort, 2, 1);

  QGroupBox* deliver = SettingsFrame(this, " Deliver To Default ");
  auto* dg = new QVBoxLayout(deliver);
  Option1 = new QRadioButton(QStringLiteral("Use Default Value"), deliver);
  Option2 =
      new QRadioButton(QStringLiteral("Set to name of user creating the requisition or purchase order."), deliver);
  // Form_Load touches this pair only to check Option2 when the setting is on, so the off state
  // depends on this line.
  Option1->setChecked(true);
  dg->addWidget(Option1);
  dg->addWidget(Option2);
  body->addWidget(deliver, 3, 0, 1, 2);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 6, 8, 8);
  cmdSaveDef = Button(this, QStringLiteral("Save"), QStringLiteral("Save default settings."));
  cmdExitFilter = Button(this, QStringLiteral("Close"), QStringLiteral("Close the defaults menu."));
  buttons->addWidget(cmdSaveDef);
  buttons->addStretch(1);
  buttons->addWidget(cmdExitFilter);
  outer->addLayout(buttons);

  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(cmdSaveDef, &QPushButton::clicked, this, [this] { cmdSaveDef_Click(); });
  connect(cmdExitFilter, &QPushButton::clicked, this, [this] { cmdExitFilter_Click(); });

  Form_Load();
  setFixedSize(sizeHint());
}

// Reads the process state, not the database, except for the currency list, which LoadDefCurrency
// fetches.
void frmDefaultsOther::Form_Load() {
  const ProcessState& s = State();
  SetLineColor(0, ColorNumber(s.LineItemColor1));
  SetLineColor(1, ColorNumber(s.LineItemColor2));
  SetLineColor(2, ColorNumber(s.LineTotalsColor));
  LoadDefCurrency();
  // The list has to be filled first, as findText searches its entries. A currency that is not
  // among them gives index -1: the box then shows no selection and Values reads an empty text.
  cboCurrency->setCurrentIndex(cboCurrency->findText(s.DefaultCurrency));
  Check3->setChecked(s.BypassConfirmations.On());
  Check1->setChecked(s.AutoSizeForms.On());
  if (s.DeliverToDefault.On()) Option2->setChecked(true);
  (s.SortDescending.On() ? optDesc : optAsc)->setChecked(true);
  // Clearing first keeps a repeated load from adding the three formats twice. The entry text
  // itself is the value, compared here with the stored format and returned by Values.
  cboFormat->clear();
  cboFormat->addItems({QStringLiteral("#"), QStringLiteral("0#"), QStringLiteral("00#")});
  cboFormat->setCurrentIndex(cboFormat->findText(s.LineNumberFormat));
  chkUI->setChecked(s.UiEnhancements.On());
}

void frmDefaultsOther::LoadDefCurrency() {
  std::optional<QStringList> currencies = LoadDefaultCurrencies();
  // Without the add-in the list keeps its entries; a failed read too.
  if (!currencies || State().EquipmentDataPath.trimmed().isEmpty()) return;
  // Sorted before the blank goes in, so the blank stays on top whatever the names are. QString
  // compares by character code, which puts capitals before small letters.
  std::sort(currencies->begin(), currencies->end());
  cboCurrency->clear();
  cboCurrency->addItem(QStringLiteral(" "));
  cboCurrency->addItems(*currencies);
}

// Keeps a swatch and its preview cells in step; for example row 1 paints Picture12, Picture6 and
// Picture8. The row is not range-checked and must be 0, 1 or 2. Changing a swatch elsewhere would
// leave the preview behind.
void frmDefaultsOther::SetLineColor(int row, int color) {
  const std::array<std::array<QLabel*, 3>, 3> boxes = {
      {{Picture11, Picture5, Picture7}, {Picture12, Picture6, Picture8}, {Picture13, Picture9, Picture10}}};
  for (QLabel* box : boxes[row]) SetSwatchColor(box, color);
}

// Without a chosen colour the row keeps the one it has.
void frmDefaultsOther::Pick(int row) {
  if (const std::optional<int> chosen = ChooseColor()) SetLineColor(row, *chosen);
}

// The button numbers do not follow the rows: Command3 is row 0, Command1 row 1 and Command2 row 2.
void frmDefaultsOther::Command3_Click() { Pick(0); }
void frmDefaultsOther::Command1_Click() { Pick(1); }
void frmDefaultsOther::Command2_Click() { Pick(2); }

// Resets the colours and the interface switch, the controls of the theme frame; the other frames
// keep their edits. The position of a key in kLineColorKeys is used as the row number, so that
// list must keep the order of the rows and hold no more than three keys.
void frmDefaultsOther::cmdReset_Click() {
  for (size_t i = 0; i < kLineColorKeys.size(); ++i) SetLineColor(int(i), SettingDefault(kLineColorKeys[i]).toInt());
  chkUI->setChecked(SwitchDefault("UIFONTS"));
}

OtherDefaults frmDefaultsOther::Values() const {
  OtherDefaults d;
  // The swatches are the only place where the window keeps the chosen colours, so they are read
  // back from the labels.
  d.lineColors = {SwatchColor(Picture11), SwatchColor(Picture12), SwatchColor(Picture13)};
  d.bypassConfirmations = Check3->isChecked();
  d.currency = cboCurrency->currentText();
  d.lineNumberFormat = cboFormat->currentText();
  d.autoSizeForms = Check1->isChecked();
  d.deliverToRequester = Option2->isChecked();
  d.uiEnhancements = chkUI->isChecked();
  // Derived from the ascending button alone, so anything other than ascending counts as
  // descending.
  d.sortDescending = !optAsc->isChecked();
  return d;
}

void frmDefaultsOther::cmdSaveDef_Click() {
  // A save that reports failure leaves the window open with the edits still in the controls.
  if (!SaveOtherDefaults(Values())) return;
  // Set before done(), so that code reacting to the end of the dialog already sees Unloaded() as
  // true.
  unloaded_ = true;
  done(QDialog::Accepted);
}

void frmDefaultsOther::cmdExitFilter_Click() {
  unloaded_ = true;
  done(QDialog::Rejected);
}

// Qt calls reject() for Esc and for closing the window frame. Sending both through the close
// button's handler sets unloaded_ there too; that handler calls done() directly, so it does not
// come back here.
void frmDefaultsOther::reject() { cmdExitFilter_Click(); }

}  // namespace veltrane
