/*
 * Builds the modal window for the manual e-mail settings and moves them between its controls and a
 * MailSettings value. The constructor creates the controls, connects the two buttons and runs
 * Form_Load last, which copies the current settings into the controls. Save makes the opposite
 * trip: it builds a MailSettings from the controls and closes the window only when
 * SaveMailSettings returns true. Cancel and Escape both end in QDialog::reject, which stores
 * nothing.
 */
#include "email/ui/frm_mail_config.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "email/mail_settings.h"
#include "platform/ui/controls.h"

namespace veltrane {
namespace {

// The tool tip repeats the caption. Captions must be Latin-1, since fromLatin1 turns each byte
// into one character.
QCheckBox* Box(QWidget* parent, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setToolTip(box->text());
  return box;
}
// Makes a single radio button; the constructor's button group is what ties the three together.
QRadioButton* Option(QWidget* parent, const char* caption) {
  auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
  option->setToolTip(option->text());
  return option;
}

}  // namespace

frmMailConfig::frmMailConfig(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Manual E-Mail Parameters"));
  // CustomizeWindowHint drops the default title bar controls and only the title is asked for
  // again, so the window is left through its own buttons or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("These parameters only apply when sending e-mails manually and do not impact "
                                     "notifications sent automatically."),
                      this);
  // The window takes its size from the layout, so an unwrapped note would stretch it to the length
  // of the whole text.
  Label1->setWordWrap(true);
  outer->addWidget(Label1);

  auto* options = new QGroupBox(QStringLiteral(" Options "), this);
  auto* optionsLayout = new QVBoxLayout(options);
  Check1 = Box(options, "Disable e-mail capabilities.");
  Check2 = Box(options, "Disable supplier/contact dropdown when sending e-mail.");
  Check3 = Box(options, "Disable account dropdown when sending e-mail.");
  Check4 = Box(options, "Disable free-form address field when sending e-mail.");
  Check7 = Box(options, "Allow regular accounts to use e-mail capabilities.");
  Check8 = Box(options, "Allow read-only accounts to use e-mail capabilities.");
  for (QCheckBox* box : {Check1, Check2, Check3, Check4, Check7, Check8}) optionsLayout->addWidget(box);
  outer->addWidget(options);

  auto* defaults = new QGroupBox(QStringLiteral(" Defaults "), this);
  auto* defaultsLayout = new QVBoxLayout(defaults);
  Option1 = Option(defaults, "Default to User Account.");
  Option2 = Option(defaults, "Default to free-form address field.");
  Option3 = Option(defaults, "Default to Supplier / Contract.");
  // The group is exclusive by default: checking one option clears the other two, which lets
  // Form_Load set just one. Check5 and Check6 share the box but stay outside the group, so they
  // tick independently.
  auto* group = new QButtonGroup(this);
  for (QRadioButton* option : {Option1, Option2, Option3}) {
    group->addButton(option);
    defaultsLayout->addWidget(option);
  }
  Check5 = Box(defaults, "Default to HTML messages.");
  Check6 = Box(defaults, "Default to include attachments.");
  defaultsLayout->addWidget(Check5);
  defaultsLayout->addWidget(Check6);
  outer->addWidget(defaults);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cmdSave = Button(this, QStringLiteral("Save"), QStringLiteral("Save changes."));
  cmdClose = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel changes."));
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdClose);
  outer->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  Form_Load();
}

// Needs every control to exist already, as the pointers are null until the constructor has filled
// them.
void frmMailConfig::Form_Load() {
  const MailSettings m = CurrentMailSettings();
  Check1->setChecked(m.mailDisabled);
  Check2->setChecked(m.toSupplierDisabled);
  Check3->setChecked(m.toAccountDisabled);
  Check4->setChecked(m.toFreeAddressDisabled);
  Check7->setChecked(m.forRegular);
  Check8->setChecked(m.forReadOnly);
  switch (m.defaultKind) {
    case DefaultRecipientKind::Account: Option1->setChecked(true); break;
    case DefaultRecipientKind::FreeAddress: Option2->setChecked(true); break;
    case DefaultRecipientKind::SupplierOrContact: Option3->setChecked(true); break;
  }
  Check5->setChecked(m.defaultHtml);
  Check6->setChecked(m.defaultAttach);
}

void frmMailConfig::cmdSave_Click() {
  // Starts from a fresh MailSettings, not the current one. A field added to that type needs a line
  // here and in Form_Load, or a save passes on its initial value instead of the user's choice.
  MailSettings m;
  m.mailDisabled = Check1->isChecked();
  m.toSupplierDisabled = Check2->isChecked();
  m.toAccountDisabled = Check3->isChecked();
  m.toFreeAddressDisabled = Check4->isChecked();
  m.forRegular = Check7->isChecked();
  m.forReadOnly = Check8->isChecked();
  // SupplierOrContact is the fallback: it is taken whenever neither Option1 nor Option2 is
  // checked, without asking Option3.
  m.defaultKind = Option1->isChecked()   ? DefaultRecipientKind::Account
                  : Option2->isChecked() ? DefaultRecipientKind::FreeAddress
                                         : DefaultRecipientKind::SupplierOrContact;
  m.defaultHtml = Check5->isChecked();
  m.defaultAttach = Check6->isChecked();
  // On false the window stays open with the entries as they are, so the user can try again or
  // cancel.
  if (SaveMailSettings(m)) accept();
}

// The qualified call is needed: a plain reject() would reach the override below, which calls this
// method again without end.
void frmMailConfig::cmdClose_Click() { QDialog::reject(); }

// QDialog calls this for Escape, so the key takes the same path as the Cancel button.
void frmMailConfig::reject() { cmdClose_Click(); }

}  // namespace veltrane
