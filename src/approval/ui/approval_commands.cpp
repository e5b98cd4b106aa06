// The main window's workflow commands (submit, approve, unapprove) and the
// editor's re-open command. They live here because they read the windows
// that start them; those windows' folders do not include this one.

#include "approval/ui/approval_commands.h"

#include "approval/approval_limits.h"
#include "approval/ui/frm_app_rej.h"
#include "approval/workflow.h"
#include "common/activity_log.h"
#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "display/command_rules.h"
#include "editor/ui/frm_add.h"
#include "email/workflow_notices.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/item_commands.h"
#include "mainwindow/ui/listing.h"
#include "mainwindow/ui/main_commands.h"
#include "records/item_checks.h"
#include "records/item_numbering.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

// The originator is taken from the main window's details pane, so the right tests judge the item
// on screen; the other inputs come from the process state unchanged.
CommandInputs InputsForShownItem(const frmMain& main) {
  CommandInputs in = CommandInputsFromState();
  in.originator = main.lblOriginator->text();
  return in;
}

void NotAuthorized(const QString& text) { MsgBox(text, MsgIcon::Critical, QStringLiteral("Invalid Authorization")); }

}  // namespace

QString ShownTypeText(const frmMain& main) {
  // Works on a copy, so the label keeps its colon. Every colon in the text goes, not just a
  // trailing one.
  QString text = main.lblTypeNumber->text();
  text.remove(QLatin1Char(':'));
  return text.trimmed();
}

// Asked twice for a submitted item: once before the approval window opens, and again when Approve
// is clicked in it.
bool ApprovalRightForShownItem(frmMain& main) {
  if (ApprovalRight(InputsForShownItem(main))) return true;
  NotAuthorized(QStringLiteral("You are not authorized to approve items."));
  return false;
}

// The checks run in a fixed order: supplier, type code, line items, then the question. The item
// row is not marked or converted until the user answers Yes, so each return before that point
// leaves the item as it was.
void ApproveSelectedItem(frmMain& main) {
  FlexGrid* grid = main.MF1;
  const QString shown = main.lblNumber->text().trimmed();
  if (!HasSupplier(shown)) {
    MsgBox(QStringLiteral("You cannot approve this item because it does not have an assigned supplier."),
           MsgIcon::Critical, QStringLiteral("Missing Item"));
    grid->setFocus();
    return;
  }
  // Text() reads the current cell, so the column must be moved to 4, which holds the type code,
  // before the read. An empty code or row 0, the heading row, means no item is selected, and the
  // command ends without a message.
  grid->SetCol(4);
  const QString code = grid->Text().trimmed();
  if (code.isEmpty() || grid->Row() == 0) return;
  if (!HasLineItems(main.lblNumber->text())) {
    MsgBox(QStringLiteral("You cannot approve this item because it does not contain any line items."),
           MsgIcon::Critical, QStringLiteral("Approval Aborted"));
    grid->setFocus();
    return;
  }
  // Just the exact code "PO" is approved in place; any other code takes the conversion route
  // below.
  const bool order = code == QLatin1String("PO");
  grid->SetCol(0);

  QString question = "Are you sure you want to approve " + ShownTypeText(main) + " #" + shown + "?";
  QString proposed;
  if (!order) {
    // This number is a proposal for the question only. The conversion returns the number it really
    // assigned, and the two are compared afterwards.
    proposed = (GetNumberPrefix(kTypePurchaseOrder) + GetNextNumber(kTypePurchaseOrder)).trimmed();
    question += "\r\n\r\n(Requisition will be converted into Purchase Order #" + proposed + ")";
  }
  if (MsgBox(question, MsgIcon::Question,
             order ? QStringLiteral("Approve Purchase Order?") : QStringLiteral("Approve Requisition?"),
             MsgButtons::YesNo, 1) != MsgResult::Yes) {
    grid->setFocus();
    return;
  }

  // Remembered before LoadListing refills the grid, because the selection is restored from it at
  // the end.
  const int row = grid->Row();
  if (order) {
    // A row that is gone or could not be changed leaves here, before the success message, the
    // refill and the log entry.
    switch (MarkItemApprovedRow(shown)) {
      case RowChange::Missing: ReportItemMissing(main); return;
      case RowChange::Failed: return;
      case RowChange::Done: break;
    }
  } else {
    // True only when submission is required and the status reads exactly "NOT APPROVED". An item
    // approved from the approval window reads "SUBMITTED" and so passes false.
    const bool awaitSubmission =
        State().RequireSubmission.On() && main.lblShowStat->text() == QLatin1String("NOT APPROVED");
    const Conversion done = ConvertRequisitionToPO(shown, awaitSubmission);
    switch (done.outcome) {
      case ConversionOutcome::NoCounter:
        LogActivity(failure::RM187.LogLine());
        MsgBox(QStringLiteral("Could not approve PO because PO counter could not be incremented."), MsgIcon::Critical,
               failure::RM187.Message());
        return;
      case ConversionOutcome::Missing: ReportItemMissing(main); return;
      case ConversionOutcome::Failed: return;
      case ConversionOutcome::Converted: break;
    }
    // The submitter is told of a conversion only, with both the requisition's number and the new
    // order number. A purchase order approved in place sends no notice from here.
    if (State().NotifyOnApproveReject.On()) {
      NotifySubmitter(uint8_t(SubmitterNotice::Approved), shown, done.poNumber);
    }
    // With "1042" in the question and "1043" assigned, the user is told of the change; a
    // difference in letter case alone does not count.
    if (done.poNumber.compare(proposed, Qt::CaseInsensitive) != 0) {
      // Another approver or editor took the number shown in the question.
      MsgBox(QStringLiteral("Please note that the assigned purchase order number had to be bumped because the "
                            "current purchase order number has been used.\r\n\r\nThis usually occurs if multiple "
                            "users are creating a purchase order at the same time.\r\n\r\nThe new purchase order "
                            "number is ") +
                 done.poNumber + ".",
             MsgIcon::Exclamation, QStringLiteral("Notice"));
    }
  }
  ConfirmSuccess(QStringLiteral("Item has been successfully approved."));
  LoadListing(main);
  // Uses the copy taken at the start, since the refill may put another item in the label. For a
  // converted requisition the log therefore names the requisition, not the new order.
  LogActivity("Approved item " + shown);
  // The item that now stands in the remembered row; a row past the end of
  // the refilled listing leaves its last row shown.
  if (row > 0 && row < grid->Rows()) {
    // With Rows() at 5 the last valid row is 4, so a remembered row 5 is skipped. The click
    // handler is called by hand after the move.
    grid->SetRow(row);
    main.MF1_Click();
  }
  grid->setFocus();
}

// Two separate tests guard the command: SubmitAllowed ends it without a message from here, while a
// missing submission right is reported. The number and the row are both copied before the listing
// is refilled.
void frmMain::cmdSubmit_Click() {
  if (!SubmitAllowed(*this)) return;
  const int row = MF1->Row();
  if (!SubmissionRight(InputsForShownItem(*this))) {
    MF1->SetCol(0);
    NotAuthorized(QStringLiteral("You are not authorized to submit items."));
    return;
  }
  const QString shown = lblNumber->text().trimmed();
  if (MsgBox("Are you sure you want to submit requisition #" + shown + " for approval?", MsgIcon::Question,
             QStringLiteral("Approve PO?"), MsgButtons::YesNo, 1) != MsgResult::Yes) {
    MF1->SetCol(0);
    MF1->setFocus();
    return;
  }
  switch (SubmitItemRow(shown)) {
    case RowChange::Missing: ReportItemMissing(*this); return;
    case RowChange::Failed: MF1->SetCol(0); return;
    case RowChange::Done: break;
  }
  // Approvers are notified only once the row change is done, so a failed or missing item never
  // sends them a notice.
  NotifyApprovers(shown);
  ConfirmSuccess(QStringLiteral("Item has been submitted."));
  LogActivity("Submitted item " + shown + " for approval.");
  LoadListing(*this);
  RefreshListRow(*this, int16_t(row));
  MF1->SetCol(0);
  MF1_SelChange();
}

// A submitted item goes to the approval window, where it can also be rejected and where the limit
// check is made on Approve. Any other status is approved directly, so the limit check has to be
// made here.
void frmMain::cmdApprove_Click() {
  if (!ApprovalRightForShownItem(*this)) return;
  if (lblShowStat->text() == QLatin1String("SUBMITTED")) {
    // The window lives only for the modal call. Its two labels must be filled before it is shown,
    // because its reminder and preview read the item number from them.
    frmAppRej window(this);
    window.Form_Load();
    window.Label6->setText(lblTypeNumber->text());
    window.lblNumber->setText(lblNumber->text());
    Ui().ShowModal(&window);
    return;
  }
  if (CanApproveAmount()) ApproveSelectedItem(*this);
}

// The status is tested before the user's right, so a user without the right still gets the status
// message first for an item that is not approved. A heading row, an empty type code or an empty
// supplier ends the command silently.
void frmMain::UnapprovePurchaseOrder() {
  MF1->SetCol(4);
  if (MF1->Row() == 0 || MF1->Text().trimmed().isEmpty()) return;
  if (txtSupp1->text().trimmed().isEmpty()) return;
  if (lblShowStat->text().trimmed().toUpper() != QLatin1String("APPROVED")) {
    MsgBox(QStringLiteral("Only Purchase Orders that are OPEN and APPROVED may be unapproved."), MsgIcon::Information,
           QStringLiteral("Invalid Status"));
    return;
  }
  if (!AdministratorOrSuperUser()) {
    NotAuthorized(QStringLiteral("You are not authorized to unapprove purchase orders."));
    return;
  }
  const QString shown = lblNumber->text();
  if (MsgBox("Are you sure you want to unapprove purchase order #" + shown +
                 "?\r\n(Any items already received will be unaffected.)",
             MsgIcon::Question, QStringLiteral("Unapproved PO?"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  switch (UnapproveItemRow(shown.trimmed())) {
    case RowChange::Missing: ReportItemMissing(*this); return;
    case RowChange::Failed: return;
    case RowChange::Done: break;
  }
  // The listing is not reloaded here; only the status picture is repainted. SetCellPicture acts on
  // the current cell, so column 0 must be selected first.
  MF1->SetCol(0);
  MF1->SetCellPicture(QIcon(picStatOpen->pixmap()));
  LogActivity("Unapproved PO#" + shown);
  if (!State().BypassConfirmations.On()) {
    MsgBox(QStringLiteral("Purchase Order has been unapproved."), MsgIcon::Information,
           QStringLiteral("PO Unapproved"));
  }
}

// The editor can run without a main window. The row then counts as 0 and the item is still
// re-opened, but no listing is refreshed.
void frmAdd::cmdReOpen_Click() {
  frmMain* main = MainWindow();
  const int row = main ? main->MF1->Row() : 0;
  if (MsgBox(QStringLiteral("You are about to re-open this item. Are you sure you want this?"), MsgIcon::Question,
             QStringLiteral("Re-Open Item"), MsgButtons::YesNo, 2) != MsgResult::Yes) {
    return;
  }
  if (!AdministratorOrSuperUser()) {
    NotAuthorized(QStringLiteral("You are not authorized to re-open items."));
    return;
  }
  // A failure keeps the editor open for another try. A missing item closes the editor first and is
  // then reported on the main window.
  switch (ReopenItemRow(lblNumber->text().trimmed())) {
    case RowChange::Failed: return;
    case RowChange::Missing:
      accept();
      if (main) ReportItemMissing(*main);
      return;
    case RowChange::Done: break;
  }
  ConfirmSuccess(QStringLiteral("Item has been successfully re-opened."));
  if (main) LoadListing(*main);
  accept();
  if (!main) return;
  FlexGrid* grid = main->MF1;
  grid->setFocus();
  grid->SetCol(0);
  // Row 0 is the heading, and it also stands for "no main window" above, so neither leads to a
  // selection.
  if (row > 0 && row < grid->Rows()) {
    grid->SetRow(row);
    grid->setFocus();
    main->MF1_Click();
  }
}

}  // namespace veltrane
