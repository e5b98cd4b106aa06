/*
 * Lets the user pick a recipient and a format for one document, then makes the page, collects the
 * files and hands the mail to the add-in. The constructor builds the controls and loads lists and
 * defaults, and the two opening functions adjust the finished window before showing it. Sending
 * reads the choices straight from the controls, so their checked and enabled states are the
 * window's real data. The process state supplies the defaults and the disabled recipient kinds,
 * and its MailWindowOpen flag tells the send step whether a preview's page is already there.
 */
#include "email/ui/frm_email.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>
#include <optional>

#include "common/process_state.h"
#include "common/ui_service.h"
#include "email/mail_handoff.h"
#include "email/send_lists.h"
#include "platform/ui/controls.h"
#include "printing/print_files.h"

namespace veltrane {
namespace {

ItemPageRenderer& Renderer() {
  // Created on first use, so the renderer can be connected at any point of start-up.
  static ItemPageRenderer renderer;
  return renderer;
}

}  // namespace

void SetItemPageRenderer(ItemPageRenderer renderer) { Renderer() = std::move(renderer); }
bool HasItemPageRenderer() { return static_cast<bool>(Renderer()); }

QString MailPagePath() { return PrintPagePath(QStringLiteral("tbltmp.htm")); }

// PagePath and PageName start out as the shown item's own page; ShowSendWindowFromPreview replaces
// both after construction.
frmEMail::frmEMail(QWidget* parent, const QString& itemNumber, const QString& supplier)
    : QDialog(parent),
      PagePath(MailPagePath()),
      PageName(MailPageName(itemNumber.toUpper())),
      itemNumber_(itemNumber),
      supplier_(supplier) {
  setWindowTitle(QStringLiteral("E-Mail"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("You have selected to e-mail the following item:"), this);
  lblMsg = BoldLabel(this);
  outer->addWidget(Label1);
  outer->addWidget(lblMsg);

  auto* recipients = new QGridLayout();
  Option3 = new QRadioButton(QStringLiteral("Send to supplier/contact:"), this);
  Combo1 = new QComboBox(this);
  Option4 = new QRadioButton(QStringLiteral("Send to Account:"), this);
  Combo2 = new QComboBox(this);
  Option5 = new QRadioButton(QStringLiteral("Send to someone else: (Enter a valid e-mail address):"), this);
  Text1 = new QLineEdit(this);
  Combo1->setMinimumWidth(360);
  // Names only: each entry's address lies beyond the visible width.
  Combo2->setMinimumWidth(360);
  Combo2->setMaximumWidth(360);
  Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo2->setMinimumContentsLength(40);
  // The open list would otherwise widen to its longest entry and show the
  // addresses after all.
  Combo2->view()->parentWidget()->setMaximumWidth(360);
  Combo2->view()->setTextElideMode(Qt::ElideRight);
  // The group keeps the three recipient kinds exclusive and gives Form_Load a handle to lift that
  // rule for a moment.
  auto* kinds = new QButtonGroup(this);
  int row = 0;
  for (auto [option, input] : std::initializer_list<std::pair<QRadioButton*, QWidget*>>{
           {Option3, Combo1}, {Option4, Combo2}, {Option5, Text1}}) {
    kinds->addButton(option);
    recipients->addWidget(option, row++, 0);
    recipients->addWidget(input, row++, 0);
  }
  outer->addLayout(recipients);

  // Radio buttons exclude each other per parent. This separate parent keeps the format pair
  // independent of the recipient kinds.
  auto* Picture1 = new QWidget(this);
  auto* formats = new QVBoxLayout(Picture1);
  formats->setContentsMargins(0, 0, 0, 0);
  Option1 = new QRadioButton(QStringLiteral("Send as an HTML e-mail."), Picture1);
  Option2 = new QRadioButton(QStringLiteral("Send as an attachment."), Picture1);
  formats->addWidget(Option1);
  formats->addWidget(Option2);
  outer->addWidget(Picture1);
  Label3 = new QLabel(QStringLiteral("Comments:"), this);
  txtNotes = new QPlainTextEdit(this);
  txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtNotes->setFixedHeight(90);
  outer->addWidget(Label3);
  outer->addWidget(txtNotes);
  chkAttach = new QCheckBox(QStringLiteral("Include attachments."), this);
  outer->addWidget(chkAttach);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  cmdSend = Button(this, QStringLiteral("Send"), QStringLiteral("Click to send e-mail."));
  cmdClose = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close e-mail menu."));
  buttons->addWidget(cmdSend);
  buttons->addWidget(cmdClose);
  outer->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The design state.
  Option3->setChecked(true);
  Combo2->setEnabled(false);
  Text1->setEnabled(false);
  Option1->setChecked(true);
  txtNotes->setEnabled(false);
  SetBoxColor(txtNotes, QColor(0xE0, 0xE0, 0xE0));

  // These signals come from clicks, not from setChecked, so code that changes an option must run
  // its handler as well.
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
  connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
  connect(Option5, &QRadioButton::clicked, this, [this] { Option5_Click(); });
  connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  // Comes last because it uses the controls and lists built above. Whatever an opener changes
  // afterwards overrides the defaults set here.
  Form_Load();
}

void frmEMail::LoadTovuAccounts() { FillSorted(Combo2, HostAccountEntries()); }

void frmEMail::LoadContactAccounts() { FillSorted(Combo1, ContactEntries()); }

// Needs Combo1 filled first. When the supplier has no entry in the list, for instance because it
// has no address, the current selection stays.
void frmEMail::SetDefault(const QString& company) {
  const QString entry = SupplierEntry(company);
  if (entry.isEmpty()) return;
  const int index = Combo1->findText(entry, Qt::MatchExactly);
  if (index >= 0) Combo1->setCurrentIndex(index);
}

// Checks an option and runs its click handler, since setChecked alone would leave the input fields
// in the state of the previous choice.
void frmEMail::Select(QRadioButton* option) {
  option->setChecked(true);
  if (option == Option1) Option1_Click();
  if (option == Option2) Option2_Click();
  if (option == Option3) Option3_Click();
  if (option == Option4) Option4_Click();
  if (option == Option5) Option5_Click();
}

// The order matters. The lists are filled before SetDefault searches them, and the defaults are
// selected before the disabled kinds are greyed out, because an option's handler enables its input
// and would undo the greying.
void frmEMail::Form_Load() {
  const ProcessState& s = State();
  LoadTovuAccounts();
  LoadContactAccounts();
  SetDefault(supplier_);
  Select(s.MailDefaultHtml.On() ? Option1 : Option2);
  chkAttach->setChecked(s.MailDefaultAttach.On());
  Select(s.MailDefaultToAccount.On() ? Option4 : s.MailDefaultToFreeAddress.On() ? Option5 : Option3);
  const std::pair<QRadioButton*, QWidget*> kinds[] = {{Option3, Combo1}, {Option4, Combo2}, {Option5, Text1}};
  const bool disabled[] = {s.MailToSupplierDisabled.On(), s.MailToAccountDisabled.On(),
                           s.MailToFreeAddressDisabled.On()};
  for (int i = 0; i < 3; ++i) {
    if (!disabled[i]) continue;
    kinds[i].first->setEnabled(false);
    kinds[i].second->setEnabled(false);
    // A disabled kind is never the selected one, so with the default kind
    // disabled no kind is selected.
    if (kinds[i].first->isChecked()) {
      QButtonGroup* group = kinds[i].first->group();
      // An exclusive group does not let its checked button be unchecked, so the rule is lifted
      // around the change. With suppliers both default and disabled, Option3 ends up unchecked and
      // the user has to pick another kind.
      group->setExclusive(false);
      kinds[i].first->setChecked(false);
      group->setExclusive(true);
    }
  }
}

// An HTML mail has the page as its body and carries no comments, so the box is greyed. Text
// already typed stays in it and returns to use with Option2.
void frmEMail::Option1_Click() {
  txtNotes->setEnabled(false);
  SetBoxColor(txtNotes, QColor(0xE0, 0xE0, 0xE0));
}

void frmEMail::Option2_Click() {
  txtNotes->setEnabled(true);
  SetBoxColor(txtNotes, Qt::white);
}

// This handler and the next two each enable their own input and disable the other two, so only the
// chosen kind can be edited.
void frmEMail::Option3_Click() {
  Combo1->setEnabled(true);
  Combo2->setEnabled(false);
  Text1->setEnabled(false);
}

void frmEMail::Option4_Click() {
  Combo2->setEnabled(true);
  Combo1->setEnabled(false);
  Text1->setEnabled(false);
}

void frmEMail::Option5_Click() {
  Text1->setEnabled(true);
  Combo1->setEnabled(false);
  Combo2->setEnabled(false);
}

// Runs in stages: check the choices, confirm, collect attachments, get the page, make it
// self-contained, hand over. Each stage that fails returns without closing the window, and only a
// mail the add-in took reaches accept.
void frmEMail::cmdSend_Click() {
  ProcessState& s = State();
  if (!Option3->isEnabled() && !Option4->isEnabled() && !Option5->isEnabled()) {
    MsgBox(QStringLiteral("No available selections for sending e-mail(s). Please contact your administrator."),
           MsgIcon::Critical, QStringLiteral("Invalid Configuration"));
    return;
  }
  const std::pair<QRadioButton*, QWidget*> kinds[] = {{Option3, Combo1}, {Option4, Combo2}, {Option5, Text1}};
  for (const auto& [option, input] : kinds) {
    // The inputs other than Text1 are both combo boxes, which is what makes the cast valid. An
    // empty input gets the focus without a message.
    const QString text = input == Text1 ? Text1->text() : static_cast<QComboBox*>(input)->currentText();
    if (option->isChecked() && option->isEnabled() && text.trimmed().isEmpty()) {
      input->setFocus();
      return;
    }
  }
  // Happens when Form_Load unchecked a disabled default kind and the user has not picked another.
  if (!Option3->isChecked() && !Option4->isChecked() && !Option5->isChecked()) {
    MsgBox(QStringLiteral("Please select a sender option."), MsgIcon::Critical, QStringLiteral("Invalid Selection"));
    return;
  }
  // Only the typed address is tested, and only for an "@". Addresses taken from the lists go on as
  // they are.
  if (Option5->isChecked() && !Text1->text().contains(QLatin1Char('@'))) {
    MsgBox(QStringLiteral("System cannot send e-mail because it doesn't appear a valid e-mail address has been "
                          "entered."),
           MsgIcon::Critical, QStringLiteral("Invalid Address"));
    Text1->setFocus();
    Text1->selectAll();
    return;
  }
  // With confirmations bypassed the first test already decides, and the question is not shown.
  if (!s.BypassConfirmations.On() &&
      MsgBox(QStringLiteral("Are you sure you want to send this item via e-mail?"), MsgIcon::Question,
             QStringLiteral("Confirm"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }

  const QString number = itemNumber_.toUpper().trimmed();
  // Collected before the page is rendered, so an unreadable list ends the send before any page is
  // made.
  const std::optional<std::vector<QString>> paths = CollectAttachmentSlots(number, chkAttach->isChecked());
  // Unreadable attachment lists were reported; the mail would go without
  // files the user expects.
  if (!paths) return;

  // The page: the preview's when the window was opened from there, else
  // rendered now when the printing part is connected.
  bool havePage = s.MailWindowOpen.On();
  if (!havePage && Renderer()) {
    // RenderOnly is on just for the renderer's call, so that a later printout is not affected by
    // this send.
    s.PrintAttachmentsNow = true;
    s.RenderOnly = true;
    havePage = Renderer()(number, PagePath);
    s.RenderOnly = false;
    // Pending events run, but clicks and keys wait, so a second press of Send cannot start another
    // send inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The printout could not be made (the renderer told why): the page file
    // may hold an earlier printout, of another item, so nothing is sent.
    if (!havePage) return;
  }

  QString address;
  // One kind is checked by now, so one of these three lines sets the address. Account addresses
  // keep their case, while supplier and contact addresses come back lower-cased.
  if (Option5->isChecked()) address = Text1->text().trimmed();
  if (Option4->isChecked()) address = EntryAddress(Combo2->currentText(), false);
  if (Option3->isChecked()) address = EntryAddress(Combo1->currentText(), true);

  // What leaves is a page of its own, named after the item, with its
  // pictures inside it: the supplier cannot reach the pictures that lie
  // beside this program.
  QString page;
  if (havePage) {
    QString error;
    // An empty result means failure, with the reason in error.
    page = WriteSelfContainedPage(PagePath, PageName, error);
    // The window stays open with what was typed, for another try.
    if (page.isEmpty()) {
      ReportRefusedMail(error);
      return;
    }
  }

  MailToSend mail;
  // The caption serves as both reference and subject, and the address also stands in for the
  // recipient's name.
  mail.reference = lblMsg->text();
  mail.toName = address;
  mail.toAddress = address;
  mail.subject = lblMsg->text();
  std::vector<QString> attachments = *paths;
  if (Option1->isChecked()) {
    mail.html = 1;
    // The body holds the path of the page file, not its text.
    mail.body = page.isEmpty() ? PagePath : page;
  } else {
    mail.html = 0;
    mail.body = txtNotes->toPlainText();
    if (havePage) {
      // The page goes first; the fifth collected path is not sent.
      attachments.insert(attachments.begin(), page);
      // Brings the six entries back to the five slots the add-in call expects: A, B and three
      // empty slots become page, A, B and two empty ones.
      attachments.resize(kMailAttachmentSlots);
    }
  }
  mail.attachments = attachments;

  QString result;
  try {
    std::unique_ptr<platform::MailerAddIn> mailer = CreateMailer();
    // An empty answer means the mail was taken. Refusals and exceptions both end up as text in
    // result, so one test below covers them.
    result = HandOffMail(*mailer, mail);
  } catch (const std::exception& e) {
    // The add-in cannot be created or its call fails: the user learns the
    // mail did not leave, as from a refusal.
    result = QString::fromUtf8(e.what());
  }
  if (!result.trimmed().isEmpty()) {
    // Not sent: the window stays open with the address and the comments as
    // typed, so the user can try again without typing them anew.
    ReportRefusedMail(result);
    return;
  }
  ConfirmSuccess(MailTakenNotice());
  accept();
}

// Names the base class on purpose: a plain reject() would come back here through the override and
// never end.
void frmEMail::cmdClose_Click() { QDialog::reject(); }

// Escape and closing the window arrive here, so they take the same path as the Close button.
void frmEMail::reject() { cmdClose_Click(); }

// The caption has to be set before the window is shown, because sending reads it back from the
// label. The item's page is rendered only when the user sends.
void ShowSendWindow(QWidget* parent, const QString& itemNumber, const QString& supplier, const QString& caption) {
  frmEMail window(parent, itemNumber, supplier);
  window.lblMsg->setText(caption);
  // Without a page the HTML form would send an empty message.
  if (!HasItemPageRenderer()) {
    // Form_Load may have chosen HTML from the settings, so the choice is moved to the plain form
    // here, and the handler is called to open the comments box.
    window.Option1->setEnabled(false);
    window.Option2->setChecked(true);
    window.Option2_Click();
  }
  Ui().ShowModal(&window);
}

void ShowSendWindowFromPreview(QWidget* parent, const QString& caption, const QString& itemNumber,
                               const QString& supplier, const QString& pagePath, const QString& pageItemNumber) {
  ProcessState& s = State();
  // Both refusals come before the window is built, so no recipient list is read in vain.
  // ShowSendWindow makes neither test itself.
  if (!MailerPresent()) {
    MsgBox(QStringLiteral("Cannot send e-mail. The Sarvik add-in needs to be installed."), MsgIcon::Critical,
           QStringLiteral("Missing Add-in"));
    return;
  }
  if (s.MailDisabled.On()) {
    MsgBox(QStringLiteral("Your administrator has disabled e-mail capabilities. Please contact your administrator "
                          "for assistance."),
           MsgIcon::Information, QStringLiteral("Disabled Feature"));
    return;
  }
  frmEMail window(parent, itemNumber, supplier);
  window.lblMsg->setText(caption);
  // Replaces the path set by the constructor, so the mail carries the page the preview shows.
  window.PagePath = pagePath;
  window.PageName = MailPageName(pageItemNumber.toUpper());
  // Disabling alone would not do: Form_Load may have ticked the box, and sending reads the tick
  // even when the box is greyed. Global attachments still go along when they are switched on.
  window.chkAttach->setChecked(false);
  window.chkAttach->setEnabled(false);
  // Tells cmdSend_Click that the page exists and must not be rendered. It is cleared once the
  // window closes; left on, a later send from the main window would skip rendering and take
  // whatever page file was there.
  s.MailWindowOpen = true;
  Ui().ShowModal(&window);
  s.MailWindowOpen = false;
}

}  // namespace veltrane
