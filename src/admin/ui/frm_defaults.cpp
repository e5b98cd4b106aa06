/*
 * Shows the program-wide defaults for editing and stores them together on save. The constructor
 * builds the controls and the typing rules, then FillDefaults copies the process state into them
 * and passes the numbering to SetNumberingShown, which remembers it. Values reads the controls
 * back and compares the counters with that remembered numbering, so FillDefaults has to run before
 * the window is used. cmdSaveDef_Click checks the entries and hands the result of Values to
 * SaveDefaultSettings. The other buttons along the bottom open separate windows that are no part
 * of this save.
 */
#include "admin/ui/frm_defaults.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "admin/ui/frm_attach_defaults.h"
#include "admin/ui/frm_default_address.h"
#include "admin/ui/frm_defaults_other.h"
#include "admin/ui/frm_limits.h"
#include "admin/ui/settings_window.h"
#include "attachments/ui/frm_attach_assoc.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/settings_table.h"
#include "common/twips.h"
#include "common/ui/stored_color.h"
#include "common/ui_service.h"
#include "email/ui/frm_mail_notify.h"
#include "lineitems/key_rules.h"
#include "platform/ui/controls.h"
#include "platform/ui/key_filter.h"

namespace veltrane {
namespace {

QLineEdit* Box(QWidget* parent, int length, const char* tip = nullptr) {
  auto* box = new QLineEdit(parent);
  box->setMaxLength(length);
  if (tip) box->setToolTip(QString::fromLatin1(tip));
  return box;
}

QComboBox* List(QWidget* parent, const QStringList& entries, const char* tip) {
  auto* box = new QComboBox(parent);
  // Sorting puts CLOSED before OPEN whatever order the caller wrote, so entries are chosen by
  // their text and not by position. Index -1 leaves nothing chosen until FillDefaults.
  QStringList sorted = entries;
  std::sort(sorted.begin(), sorted.end());
  box->addItems(sorted);
  box->setCurrentIndex(-1);
  box->setToolTip(QString::fromLatin1(tip));
  return box;
}

QLabel* Swatch(QWidget* parent) {
  auto* swatch = new QLabel(parent);
  swatch->setFixedSize(TwipsToPx(615), TwipsToPx(255));
  return swatch;
}

// A combo box shows the setting only when it is one of its entries.
void ChooseText(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }

}  // namespace

frmDefaults::frmDefaults(frmMain* main, QWidget* parent) : QDialog(parent), main_(main) {
  auto* outer = new QVBoxLayout(this);
  SettingsWindowHead(this, main, QStringLiteral("Defaults"), QStringLiteral("DEFAULTS"), outer)
      .Into(Picture1, Picture4, Picture2);

  auto* columns = new QGridLayout();
  columns->setContentsMargins(8, 4, 8, 0);
  columns->setSpacing(6);
  outer->addLayout(columns);

  // Report matrix preferences.
  QGroupBox* report = SettingsFrame(this, " Report Matrix Preferences ");
  auto* rg = new QGridLayout(report);
  rg->setVerticalSpacing(2);
  Text2 = Box(report, 2, "Default font size for report output.");
  Text3 = Box(report, 5, "Default column width for report output.");
  rg->addWidget(new QLabel(QStringLiteral("Report output font size:"), report), 0, 0);
  rg->addWidget(Text2, 0, 1);
  rg->addWidget(new QLabel(QStringLiteral("Default column width:"), report), 1, 0);
  rg->addWidget(Text3, 1, 1);
  // The table holds the addresses of the pointer members, not their values, because the widgets do
  // not exist yet; the loop creates each one and writes it into the member.
  struct ColorRow {
    QLabel** swatch;
    QPushButton** button;
    const char* label;
    const char* caption;
    const char* tip;
  };
  const ColorRow colorRows[5] = {
      {&Picture5, &Command3, "Report background:", "CHA&NGE", "Click to select report background color."},
      {&Picture6, &Command4, "Report foreground:", "CHAN&GE", "Click to select report foreground color."},
      {&Picture7, &Command6, "Heading background:", "&CHANGE", "Click to select heading background color."},
      {&Picture8, &Command7, "Heading foreground:", "CHANG&E", "Click to select heading foreground color."},
      {&Picture9, &Command8, "Output background:", "CHANGE", "Click to select output background color."},
  };
  // The two text boxes take grid rows 0 and 1, so the colours run from row 2 to row 6 (i = 4 gives
  // 6) and the reset button follows in row 7. A further colour would need that button moved down.
  for (int i = 0; i < 5; ++i) {
    const ColorRow& c = colorRows[i];
    *c.swatch = Swatch(report);
    *c.button = Button(report, QString::fromLatin1(c.caption), QString::fromLatin1(c.tip));
    rg->addWidget(new QLabel(QString::fromLatin1(c.label), report), 2 + i, 0);
    rg->addWidget(*c.swatch, 2 + i, 1);
    rg->addWidget(*c.button, 2 + i, 2);
  }
  cmdReset =
      Button(report, QStringLiteral("RESET"), QStringLiteral("Click to reset settings to their default values."));
  rg->addWidget(cmdReset, 7, 2);
  columns->addWidget(report, 0, 0);

  // Start-up.
  QGroupBox* startup = SettingsFrame(this, " Startup ");
  auto* sg = new QGridLayout(startup);
  sg->setVerticalSpacing(2);
  // FillDefaults looks the stored settings up among these texts letter for letter, case included,
  // so an entry reworded here would no longer match a setting saved earlier.
  cboReqStatus = List(startup, {"ALL", "OPEN", "CLOSED"}, "Item status.");
  cboStatus = List(startup, {"ALL", "NOT APPROVED", "APPROVED", "CANCELLED", "COMPLETE", "INCOMPLETE", "SUBMITTED"},
                   "Approval status.");
  sg->addWidget(new QLabel(QStringLiteral("Item Status:"), startup), 0, 0);
  sg->addWidget(cboReqStatus, 0, 1);
  sg->addWidget(new QLabel(QStringLiteral("Approval Status:"), startup), 1, 0);
  sg->addWidget(cboStatus, 1, 1);
  Check1 = new QCheckBox(QStringLiteral("Start with details window locked."), startup);
  Check1->setToolTip(QStringLiteral("Detail window lock."));
  sg->addWidget(Check1, 2, 0, 1, 2);
  sg->addWidget(new QLabel(QStringLiteral("Automatic part requests should be generated as:"), startup), 3, 0, 1, 2);
  // Both buttons have the group box as parent, which makes Qt treat them as one exclusive pair;
  // the layout they sit in plays no part. Another radio button with that parent would join the
  // pair.
  optAutoGenPO = new QRadioButton(QStringLiteral("Purchase Orders"), startup);
  optAutoGenReq = new QRadioButton(QStringLiteral("Requisitions"), startup);
  auto* kinds = new QHBoxLayout();
  kinds->addWidget(optAutoGenPO);
  kinds->addWidget(optAutoGenReq);
  sg->addLayout(kinds, 4, 0, 1, 2);
  columns->addWidget(startup, 1, 0);

  QGroupBox* receiving = SettingsFrame(this, " Receiving ");
  auto* recv = new QVBoxLayout(receiving);
  recv->setSpacing(2);
  chkRecExd = new QCheckBox(QStringLiteral("Allow receiving quantities greater than quantity ordered."), receiving);
  chkOverride = new QCheckBox(QStringLiteral("Allow any receiver to use the date override option."), receiving);
  recv->addWidget(chkRecExd);
  recv->addWidget(chkOverride);
  columns->addWidget(receiving, 2, 0);

  // Item numbering.
  QGroupBox* numbering = SettingsFrame(this, "  Item Numbering ");
  auto* ng = new QGridLayout(numbering);
  ng->setVerticalSpacing(2);
  Text1 = Box(numbering, 2, "Requisition prefix.");
  Text4 = Box(numbering, 7, "Next requisition number.");
  Text5 = Box(numbering, 2, "Purchase Order prefix.");
  Text6 = Box(numbering, 7, "Next purchase order number.");
  Picture12 = new QLabel(numbering);
  Picture12->setPixmap(QIcon(QStringLiteral(":/icons/type/po.svg")).pixmap(TwipsToPx(480), TwipsToPx(480)));
  // Each block takes two grid rows, captions above and boxes below, with the picture and heading
  // spanning both. Starting at 0 and 3 leaves row 2 for the dividing line.
  auto numberingRows = [&](int row, const char* heading, QLabel* picture, QLineEdit* prefix, QLineEdit* counter) {
    if (picture) ng->addWidget(picture, row, 0, 2, 1);
    ng->addWidget(new QLabel(QString::fromLatin1(heading), numbering), row, 1, 2, 1);
    ng->addWidget(new QLabel(QStringLiteral("Prefix:"), numbering), row, 2);
    ng->addWidget(new QLabel(QStringLiteral("Next Number:"), numbering), row, 3);
    ng->addWidget(prefix, row + 1, 2);
    ng->addWidget(counter, row + 1, 3);
  };
  numberingRows(0, "Requisitions:", nullptr, Text1, Text4);
  auto* dotted = new QFrame(numbering);
  dotted->setFrameShape(QFrame::HLine);
  dotted->setFrameShadow(QFrame::Plain);
  ng->addWidget(dotted, 2, 0, 1, 4);
  numberingRows(3, "Purchase Orders:", Picture12, Text5, Text6);
  columns->addWidget(numbering, 0, 1);

  // Item defaults.
  QGroupBox* item = SettingsFrame(this, " Item Defaults ");
  auto* ig = new QGridLayout(item);
  ig->setVerticalSpacing(2);
  Check2 = new QCheckBox(QStringLiteral("Default new items to taxable"), item);
  Check2->setToolTip(QStringLiteral("Default new items to taxable."));
  ig->addWidget(Check2, 0, 0, 1, 3);
  Text8 = Box(item, 5, "Default tax rate.");
  ig->addWidget(new QLabel(QStringLiteral("Default tax rate:"), item), 1, 0);
  ig->addWidget(Text8, 1, 1);
  ig->addWidget(new QLabel(QStringLiteral("(i.e. 1.5 = 1.5%)"), item), 1, 2);
  Text7 = Box(item, 3, "Default date needed + days.");
  ig->addWidget(new QLabel(QStringLiteral("Default date needed + days:"), item), 2, 0);
  ig->addWidget(Text7, 2, 1);
  Check3 = new QCheckBox(QStringLiteral("Use large fonts on printouts"), item);
  Check3->setToolTip(QStringLiteral("Use large fonts on printouts."));
  Check4 = new QCheckBox(QStringLiteral("Show Cost Center on View"), item);
  Check4->setToolTip(QStringLiteral("Show cost center on view."));
  Check5 = new QCheckBox(QStringLiteral("Show Cost Center on Printout"), item);
  Check5->setToolTip(QStringLiteral("Show cost center on printout."));
  Check6 = new QCheckBox(QStringLiteral("Default to Multi-Key Search"), item);
  int row = 3;
  for (QCheckBox* box : {Check3, Check4, Check5, Check6}) ig->addWidget(box, row++, 0, 1, 3);
  columns->addWidget(item, 1, 1);

  QGroupBox* creation = SettingsFrame(this, " Item Creation");
  auto* cg = new QVBoxLayout(creation);
  chkEnforce = new QCheckBox(QStringLiteral("Enforce Supplier selection with Lindqar entry."), creation);
  cg->addWidget(chkEnforce);
  columns->addWidget(creation, 2, 1);

  // The buttons along the bottom.
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(8, 6, 8, 8);
  cmdSaveDef = Button(this, QStringLiteral("Save"), QStringLiteral("Save default settings."));
  Command1 = Button(this, QStringLiteral("Bill To"), QStringLiteral("Set default bill to information."));
  Command2 = Button(this, QStringLiteral("Ship To"), QStringLiteral("Set default ship to information."));
  Command5 = Button(this, QStringLiteral("Overrides"), QStringLiteral("Role limitation overrides."));
  Command9 = Button(this, QStringLiteral("More"), QStringLiteral("Additional defaults."));
  cmdAttachPrint = Button(this, QStringLiteral("Printing"), QStringLiteral("Attachment options."));
  Command10 = Button(this, QStringLiteral("Associations"), QStringLiteral("Attachment associations."));
  Command11 = Button(this, QStringLiteral("E-Mail"), QStringLiteral("E-Mail Notifications"));
  cmdExitFilter = Button(this, QStringLiteral("Close"), QStringLiteral("Close the defaults menu."));
  for (QPushButton* b : {cmdSaveDef, Command1, Command2, Command5, Command9, cmdAttachPrint, Command10, Command11}) {
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  buttons->addWidget(cmdExitFilter);
  outer->addLayout(buttons);

  connect(cmdSaveDef, &QPushButton::clicked, this, [this] { cmdSaveDef_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  connect(cmdAttachPrint, &QPushButton::clicked, this, [this] { cmdAttachPrint_Click(); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(cmdExitFilter, &QPushButton::clicked, this, [this] { cmdExitFilter_Click(); });

  // The boxes' typing rules; a paste or a drop goes in as typing it would.
  // Enter walks the numbering and item-default boxes and lands on the save;
  // in the report boxes it does nothing.
  auto focus = [](QWidget* next) { return [next] { next->setFocus(); }; };
  // The path is Text1, Text4, Text5, Text6, Check2, Text8, Text7 and then the save button. Check2
  // is no line edit, so its step to Text8 is made in eventFilter; moving a box in the chain means
  // changing the one before it as well.
  AttachKeyRule(Text1, key_rules::Prefix(), focus(Text4));
  AttachKeyRule(Text4, key_rules::Digits(), focus(Text5));
  AttachKeyRule(Text5, key_rules::Prefix(), focus(Text6));
  AttachKeyRule(Text6, key_rules::Digits(), focus(Check2));
  AttachKeyRule(Text8, key_rules::Quantity(), focus(Text7));
  AttachKeyRule(Text7, key_rules::Digits(), focus(cmdSaveDef));
  for (QLineEdit* box : {Text2, Text3}) AttachKeyRule(box, key_rules::Digits(), [] {});
  Check2->installEventFilter(this);
  // The size hint counts only what is already in the layouts, so this has to stay after the last
  // widget is added.
  setFixedSize(sizeHint());
}

bool frmDefaults::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Check2 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning false lets the check box handle other keys itself, so the space bar still toggles
    // it. Enter is taken here, since passed on it would reach the dialog, where it can click a
    // default button.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    Text8->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// When no colour is chosen the swatch is left alone. The swatch itself holds the colour until
// Values reads it back, so nothing is stored before the save.
void frmDefaults::PickSwatch(QLabel* swatch) {
  if (const std::optional<int> chosen = ChooseColor()) SetSwatchColor(swatch, *chosen);
}

void frmDefaults::Command3_Click() { PickSwatch(Picture5); }
void frmDefaults::Command4_Click() { PickSwatch(Picture6); }
void frmDefaults::Command6_Click() { PickSwatch(Picture7); }
void frmDefaults::Command7_Click() { PickSwatch(Picture8); }
void frmDefaults::Command8_Click() { PickSwatch(Picture9); }

// Puts back the report group only, and only on screen: the defaults are stored once the window is
// saved, and closing it drops them.
void frmDefaults::cmdReset_Click() {
  Text2->setText(SettingDefault("OUTFONT"));
  Text3->setText(SettingDefault("OUTCELLWIDTH"));
  // The swatches must stand in the order of kReportColorKeys, because the index alone links a
  // swatch to its key. Values and FillDefaults list the five in this same order.
  const std::array<QLabel*, 5> swatches = {Picture5, Picture6, Picture7, Picture8, Picture9};
  for (size_t i = 0; i < swatches.size(); ++i) SetSwatchColor(swatches[i], SettingDefault(kReportColorKeys[i]).toInt());
}

// Collects the controls into one DefaultSettings without checking them; the checks are in
// cmdSaveDef_Click, which has to run them first. Texts go in as typed, blanks included.
DefaultSettings frmDefaults::Values() const {
  DefaultSettings d;
  d.fontSize = Text2->text();
  d.columnWidth = Text3->text();
  d.colors = {SwatchColor(Picture5), SwatchColor(Picture6), SwatchColor(Picture7), SwatchColor(Picture8),
              SwatchColor(Picture9)};
  d.statusFilter = cboReqStatus->currentText();
  d.approvalFilter = cboStatus->currentText();
  d.detailsLocked = Check1->isChecked();
  d.taxable = Check2->isChecked();
  d.taxRate = Text8->text();
  d.daysNeeded = Text7->text();
  d.costCenterOnView = Check4->isChecked();
  d.costCenterOnPrint = Check5->isChecked();
  d.multiKeySearch = Check6->isChecked();
  d.overReceipt = chkRecExd->isChecked();
  d.anyReceiverOverride = chkOverride->isChecked();
  d.enforceSupplier = chkEnforce->isChecked();
  d.largeFonts = Check3->isChecked();
  d.requestsAsOrders = optAutoGenPO->isChecked();
  d.numbering.reqPrefix = Text1->text();
  d.numbering.poPrefix = Text5->text();
  // A counter box counts when the number it spells is not the one shown at
  // opening ("0015" for 15 is no change).
  auto changed = [](const QLineEdit* box, const QString& shown) -> std::optional<QString> {
    // Both sides are compared as numbers: with 15 shown, "15" gives nullopt, while "16" is
    // returned as typed. Here nullopt means that the user left the counter alone.
    if (Val(box->text().trimmed()) == Val(shown)) return std::nullopt;
    return box->text();
  };
  // Without numbering read at opening there is nothing to compare with, so a default-built one is
  // used; in that case SetNumberingShown has disabled the save button.
  const NumberingDefaults shown = numberingShown_.value_or(NumberingDefaults());
  d.numbering.reqCounter = changed(Text4, shown.reqCounter);
  d.numbering.poCounter = changed(Text6, shown.poCounter);
  return d;
}

void frmDefaults::SetNumberingShown(const std::optional<NumberingDefaults>& numbering) {
  numberingShown_ = numbering;
  if (numbering) {
    Text1->setText(numbering->reqPrefix);
    Text5->setText(numbering->poPrefix);
    Text4->setText(numbering->reqCounter);
    Text6->setText(numbering->poCounter);
  } else {
    // The numbering boxes are still blank in a new window at this point, and a save would pass
    // those blanks on as the prefixes.
    DisableSave(QStringLiteral("The item numbering could not be read: close the window and open it again to save."));
  }
}

// Nothing in this window enables the button again, so the save stays off until a new window is
// built. The reason goes into the tooltip, which Qt also shows for a disabled button.
void frmDefaults::DisableSave(const QString& reason) {
  cmdSaveDef->setEnabled(false);
  cmdSaveDef->setToolTip(reason);
}

// Runs the checks in order and stops at the first empty or invalid value, with the focus on the
// box to correct; nothing is stored until the checks have been passed.
void frmDefaults::cmdSaveDef_Click() {
  if (Text7->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("A value must be entered for the 'date needed' default."), MsgIcon::Critical,
           QStringLiteral("Missing Value"));
    Text7->setFocus();
    return;
  }
  // Every custom report's columns take this width: at 0 they show nothing.
  if (Val(Text3->text().trimmed()) <= 0) {
    MsgBox(QStringLiteral("The default column width must be greater than 0."), MsgIcon::Critical,
           QStringLiteral("Invalid Value"));
    Text3->setFocus();
    return;
  }
  // Trimming and upper case make "po" and "PO " the same prefix, and two empty prefixes also count
  // as the same. This is a question and not a refusal: Yes goes back to the window, No saves the
  // equal prefixes.
  if (Text1->text().trimmed().toUpper() == Text5->text().trimmed().toUpper()) {
    const MsgResult answer = MsgBox(
        QStringLiteral("Since your requisition and purchase order prefixes are the same, the next available number "
                       "assigned to an item may be incremented automatically to ensure the number is unique. If you "
                       "wish to use a sequential order, your prefixes should differ between requisitions and "
                       "purchase orders.\r\n\r\nDo you wish to change prefixes before continuing?"),
        MsgIcon::Question, QStringLiteral("Notice"), MsgButtons::YesNo);
    if (answer == MsgResult::Yes) return;
  }
  // A failed save leaves the window open with the user's entries still in it.
  if (!SaveDefaultSettings(Values())) return;
  unloaded_ = true;
  done(QDialog::Accepted);
}

// The order matters: loading first replaces a window closed earlier and fills the new one, and
// BillToDefaultForm then returns that same window, because it has not been closed since. A new
// window shown without the load would have empty lists. Command2_Click does the same with 1 for
// ship-to.
void frmDefaults::Command1_Click() {
  LoadDefaultAddressForm(0);
  Ui().ShowModal(&BillToDefaultForm());
}

void frmDefaults::Command2_Click() {
  LoadDefaultAddressForm(1);
  Ui().ShowModal(&ShipToDefaultForm());
}

void frmDefaults::Command5_Click() { OpenRoleOverrides(main_, this); }

// The window lives on the stack for one showing, so each opening builds it anew. The address
// windows differ: they outlive their closing and are replaced at the next use.
void frmDefaults::Command9_Click() {
  frmDefaultsOther window(main_, this);
  Ui().ShowModal(&window);
}

void frmDefaults::cmdAttachPrint_Click() {
  frmAttachDefaults window(main_, this);
  Ui().ShowModal(&window);
}

void frmDefaults::Command10_Click() {
  frmAttachAssoc window(this);
  window.Check1->setChecked(State().BypassAttachAssociations.On());
  Ui().ShowModal(&window);
}

void frmDefaults::Command11_Click() {
  frmMailNotify window(this);
  Ui().ShowModal(&window);
}

// Drops everything changed in this window, colours and reset values included, since only
// cmdSaveDef_Click stores them. An address already saved in the Bill To or Ship To window stays
// saved.
void frmDefaults::cmdExitFilter_Click() {
  unloaded_ = true;
  done(QDialog::Rejected);
}

void frmDefaults::reject() { cmdExitFilter_Click(); }

// Copies the settings in the process state into the controls; only the numbering comes from a read
// of its own. Call it on a new window before showing it: until then the lists have nothing chosen
// and the counters have no opening value to be compared with.
void FillDefaults(frmDefaults& w) {
  const ProcessState& s = State();
  ChooseText(w.cboReqStatus, s.DefaultStatusFilter);
  ChooseText(w.cboStatus, s.DefaultApprovalFilter);
  // The two arrays pair up by index, so the settings must follow the swatches: background,
  // foreground, heading background, heading foreground, output background.
  const QString* colors[5] = {&s.ReportBackColor, &s.ReportForeColor, &s.ReportHeadingBackColor,
                              &s.ReportHeadingForeColor, &s.ReportOutputBackColor};
  QLabel* swatches[5] = {w.Picture5, w.Picture6, w.Picture7, w.Picture8, w.Picture9};
  for (int i = 0; i < 5; ++i) {
    // A stored colour that is no number leaves its swatch as it was.
    try {
      // The try is inside the loop so that one unreadable colour does not keep the others from
      // being shown. Only DbError is caught; another exception would end the filling here.
      SetSwatchColor(swatches[i], StoredColorNumber(ColorSetting(*colors[i])));
    } catch (const DbError&) {}
  }
  w.Text3->setText(s.ReportColumnWidth);
  w.Text2->setText(s.ReportFontSize);
  w.Check1->setChecked(s.StartDetailsLocked.On());
  w.Check3->setChecked(s.LargePrintFonts.On());
  w.Check4->setChecked(s.ShowCostCenterOnView.On());
  w.Check5->setChecked(s.ShowCostCenterOnPrint.On());
  w.Check6->setChecked(s.MultiKeySearchDefault.On());
  // A failed read arrives as nullopt, and SetNumberingShown then switches the save off while the
  // rest of the window is still filled.
  w.SetNumberingShown(ReadNumberingDefaults());
  w.Check2->setChecked(s.DefaultTaxable.On());
  w.Text8->setText(s.DefaultTaxRate);
  w.Text7->setText(s.DefaultDaysNeeded);
  (s.AutoRequestsAsOrders.On() ? w.optAutoGenPO : w.optAutoGenReq)->setChecked(true);
  w.chkRecExd->setChecked(s.AllowOverReceipt.On());
  w.chkOverride->setChecked(s.AnyReceiverMayOverrideDate.On());
  w.chkEnforce->setChecked(s.EnforceSupplier.On());
}

}  // namespace veltrane
