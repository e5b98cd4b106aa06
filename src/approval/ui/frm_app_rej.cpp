/*
 * Runs the modal window in which a submitted item is approved, rejected or previewed. The caller
 * fills Label6 and lblNumber before showing it, while the approve and reject handlers read the
 * item from the main window through main_. Approval repeats the right test, adds the limit check
 * and hands over to ApproveSelectedItem. Rejection goes in steps: the item is rejected first, then
 * a reminder may be filed, and last the submitter is notified in words that depend on whether it
 * was.
 */
#include "approval/ui/frm_app_rej.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

#include "approval/approval_limits.h"
#include "approval/system_alerts.h"
#include "approval/ui/approval_commands.h"
#include "common/clock.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "email/workflow_notices.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/item_commands.h"
#include "platform/host_library.h"
#include "platform/ui/controls.h"
#include "printing/ui/item_printout_ui.h"

namespace veltrane {
namespace {

QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QLabel* Band(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("background: white; font-weight: bold;"));
  return label;
}

}  // namespace

frmAppRej::frmAppRej(frmMain* main, QWidget* parent) : QDialog(parent ? parent : main), main_(main) {
  setWindowTitle(QStringLiteral("Approval Menu"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(7335), TwipsToPx(5490));
  setStyleSheet(QStringLiteral("QDialog { background: #E0E0E0; }"));

  auto* outer = new QVBoxLayout(this);
  auto* header = new QHBoxLayout();
  Picture1 = new QLabel(this);
  picFade = new QLabel(this);
  picFade->setScaledContents(true);
  picFade->setFixedHeight(TwipsToPx(120));
  header->addWidget(Picture1);
  header->addStretch(1);
  outer->addLayout(header);
  outer->addWidget(picFade);

  auto* item = new QHBoxLayout();
  Label6 = new QLabel(QStringLiteral("Item:"), this);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  lblNumber = new QLabel(QStringLiteral("00000000"), this);
  // By default a label guesses whether its text is markup; plain text shows the number exactly as
  // it is.
  lblNumber->setTextFormat(Qt::PlainText);
  lblNumber->setToolTip(QStringLiteral("Item number."));
  lblNumber->setFont(QFont(QStringLiteral("Courier New"), 18, QFont::Bold));
  item->addWidget(Label6);
  item->addWidget(lblNumber, 1);
  outer->addLayout(item);
  Label1 = Note(QStringLiteral("You have a choice to approve or reject this requisition. Click the respective button "
                               "to continue."),
                this);
  outer->addWidget(Label1);

  auto* panels = new QHBoxLayout();
  // Builds one choice column. The heading, note and button come in as references to pointers, so
  // the call sets the window's own members, such as cmdApprove, which the connections further down
  // need.
  auto panel = [&](QLabel*& heading, const QString& title, QLabel*& note, const QString& text, QPushButton*& button,
                   const QString& caption, const QString& tip) {
    auto* box = new QWidget(this);
    // A style without a selector also reaches the widgets inside the box, so the note takes this
    // grey while the heading's own style keeps it white.
    box->setStyleSheet(QStringLiteral("background: #C0C0C0;"));
    auto* v = new QVBoxLayout(box);
    heading = Band(title, box);
    note = Note(text, box);
    button = Button(box, caption, tip);
    v->addWidget(heading);
    v->addWidget(note, 1);
    v->addWidget(button);
    panels->addWidget(box);
  };
  panel(Label2, QStringLiteral("APPROVE"), Label4,
        QStringLiteral("Approving a requisition will convert the requisition into an approved purchase order. Items "
                       "then can be received against the PO."),
        cmdApprove, QStringLiteral("Approve"), QStringLiteral("Approve item."));
  panel(Label3, QStringLiteral("REJECT"), Label5,
        QStringLiteral("Rejecting this requisition will mark this requisition as rejected, but it will still be an "
                       "open requisition allowing modifications."),
        cmdReject, QStringLiteral("Reject"), QStringLiteral("Reject item."));
  outer->addLayout(panels, 1);

  auto* bottom = new QHBoxLayout();
  cmdPreview = Button(this, QStringLiteral("Preview"), QStringLiteral("Click to preview item."));
  Command2 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Cancel approval/rejection."));
  bottom->addWidget(cmdPreview);
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);

  connect(cmdApprove, &QPushButton::clicked, this, [this] { cmdApprove_Click(); });
  connect(cmdReject, &QPushButton::clicked, this, [this] { cmdReject_Click(); });
  connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmAppRej::Form_Load() {
  // Without a main window the pictures stay empty, and the approve and reject handlers do nothing
  // either.
  if (!main_) return;
  picFade->setPixmap(main_->picFade->pixmap());
  Picture1->setPixmap(main_->Picture3->pixmap());
}

// The main window's command opens this window without checking the approval limit, so it is
// checked here. ApproveSelectedItem returns no result: the window closes as accepted once it
// returns, even when the user answered No to its question.
void frmAppRej::cmdApprove_Click() {
  if (!main_ || !ApprovalRightForShownItem(*main_)) return;
  if (!CanApproveAmount()) return;
  ApproveSelectedItem(*main_);
  done(QDialog::Accepted);
}

void frmAppRej::cmdReject_Click() {
  if (!main_) return;
  frmMain& m = *main_;
  // The type code is read from the current cell, so column 4 has to be selected before Text() is
  // called below.
  m.MF1->SetCol(4);
  // Read before the rejection, because the refill may change the label. The trimmed capitals are
  // the form compared with the user name and passed to the reminder.
  const QString originator = m.lblOriginator->text().trimmed().toUpper();
  if (m.MF1->Text().trimmed().isEmpty() || m.MF1->Row() == 0) return;
  const QString shown = m.lblNumber->text().trimmed();
  if (MsgBox("Are you sure you want to reject " + ShownTypeText(m) + " #" + shown + "?", MsgIcon::Question,
             QStringLiteral("Reject Item"), MsgButtons::YesNo, 1) != MsgResult::Yes) {
    return;
  }
  // The listing is refilled by the rejection; the item is named by the
  // number remembered here from then on.
  const QString rejected = shown;
  // When the rejection does not go through, the window closes with no reminder offered and no
  // notice sent.
  if (!RejectItem(m, rejected)) {
    done(QDialog::Rejected);
    return;
  }
  const ProcessState& s = State();
  bool reminded = false;
  // No reminder is offered when reminders are switched off or when the user is rejecting an item
  // of their own.
  if (!s.RemindersDisabled.On() && s.UserName != originator) {
    if (MsgBox(QStringLiteral("Would you like to create a reminder to the originator explaining the reason for "
                              "rejection?"),
               MsgIcon::Question, QStringLiteral("Reminder Creation"), MsgButtons::YesNo, 1) == MsgResult::Yes) {
      // Stays false when the reminder was not allowed, was cancelled or failed, so the notice
      // never points to a reminder that does not exist.
      reminded = CreateRejectionReminder(originator);
    }
  }
  // The submitter is sent to the reminder only when it was filed.
  if (s.NotifyOnApproveReject.On()) {
    // A filed reminder gives RejectedSeeReminder; a declined, failed or never offered one gives
    // RejectedNoReason. The last argument carries the new order number on approval and is empty
    // here, as a rejection creates no order.
    NotifySubmitter(uint8_t(reminded ? SubmitterNotice::RejectedSeeReminder : SubmitterNotice::RejectedNoReason),
                    rejected, QString());
  }
  done(QDialog::Accepted);
}

// Works from this window's own labels, which still name the rejected item after the main window
// has been refilled. The result is true only when the host reports the reminder as created.
bool frmAppRej::CreateRejectionReminder(const QString& originator) {
  const QString item = lblNumber->text().trimmed();
  if (item.isEmpty()) return false;
  const ProcessState& s = State();
  // A read-only user needs the separate setting to create reminders. The rejection itself already
  // stands at this point and is not undone.
  if (s.UserAccessLevel.Is(AccessLevel::ReadOnly) && !s.LevelZeroMayCreateReminders.On()) {
    MsgBox(QStringLiteral("You are not allowed to create reminders."), MsgIcon::Critical,
           QStringLiteral("Invalid Access"));
    return false;
  }
  // Any failing host call files no reminder and says nothing.
  try {
    platform::clsTovu lib;
    lib.BSLMS = platform::HostLibraryToken();
    lib.setDTFormat = s.PreferredDateFormat;
    lib.DetUser(s.UserName, s.UserEMail, s.UserTitle, s.UserAccount);
    // With 7 days, a rejection on 03/28 gives a reminder due on 04/04. Without a usable number no
    // reminder is filed, rather than one with a made-up due date.
    const std::optional<int> days = ReminderDueDayCount();
    if (!days) return false;
    // The host reads its reminder dates month first, whatever the region.
    const QDate today = Now().date();
    // Label6 holds the caption with its colon, so "Requisition Number:" and "r1042" become
    // "REJECTED: REQUISITION NUMBER: R1042".
    const QString subject =
        "REJECTED: " + Label6->text().toUpper().trimmed() + " " + lblNumber->text().toUpper().trimmed();
    // The host's reminder window takes the reason; a cancelled window files
    // nothing.
    return lib.RemCreate(s.HostUserDataPath, originator, today.toString(QStringLiteral("MM/dd/yyyy")),
                         today.addDays(*days).toString(QStringLiteral("MM/dd/yyyy")), subject, s.CalendarStyle,
                         QStringLiteral("KORVANTE.CLSMAIN"), item, s.UserAccount, s.HostReminderPath);
  } catch (const std::exception&) { return false; }
}

void frmAppRej::cmdPreview_Click() {
  // Always a preview here, whatever the user's direct-print choice.
  ProcessState& s = State();
  // The user's choice is kept here and the setting turned off just for this call, since the
  // printout code is not told in its arguments to show a preview.
  const auto bypass = s.BypassPrintPreview;
  s.BypassPrintPreview = false;
  RenderItemPrintout(lblNumber->text().trimmed().toUpper(), s.RenderOnly.On(), main_);
  // The state is shared by the whole process, so without this line later printouts would ignore
  // the user's direct-print choice.
  s.BypassPrintPreview = bypass;
}

// Closes without touching the item, which stays submitted and can be opened here again.
void frmAppRej::Command2_Click() { done(QDialog::Rejected); }

}  // namespace veltrane
