// The main window's submit, approve and unapprove commands, the approval
// window, and the editor's re-open command, driven as a user would.

#include <memory>

#include "approval/ui/frm_app_rej.h"
#include "approval_test_fixture.h"
#include "common/clock.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/automation.h"
#include "platform/mailer_addin.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"
#include "support/sent_mail.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Drives the main window's commands on items in a temporary database and checks four traces of
// each: the Header row, the log, the prompts and what the window then shows. A test usually adds
// items, lists and selects one with Show, queues the expected prompts in order, and then runs the
// command. Show has to come after the rows are written, since it reloads the list. The rights come
// from the process state, which tests change to play a regular account. Reminders, alerts and
// employee addresses live in a second, host database, read separately from the purchasing data.
class Commands : public ApprovalTest {
 protected:
  // The application object has to exist before the main window is built, and the filters are
  // loaded last because they belong to that window. The fixed clock makes the stamped dates
  // predictable, and the counter makes PO0000020 the next purchase order number.
  void SetUp() override {
    ApprovalTest::SetUp();
    EnsureQtApp();
    SetClock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    State().UserAccessLevel = "2";
    SetPrefix("POPrefix", "PO");
    SetCounter("POCounter", "0000020");
    main = std::make_unique<frmMain>();
    main->lblFilter->clear();
    main->lblFilter2->clear();
    LoadStatusFilters(*main);
  }
  // The window is destroyed before the base fixture clears up, as it may still use what the
  // fixture provides.
  void TearDown() override {
    main.reset();
    ApprovalTest::TearDown();
  }
  // Gives the item a supplier and one line, which approval demands. The line comes to 2 x 10.00 =
  // 20.00, the amount that the approval limits in these tests are set against.
  qint64 AddWithLine(const QString& type, const QString& number, const QString& approval,
                     const QString& createdBy = "zoe adams") {
    const qint64 id =
        AddItem(type, number, {{"ApprovalStatus", approval}, {"Supplier", "ACME"}, {"CreatedBy", createdBy}});
    AddLine(id, 1, {{"Qty", "2"}, {"CPU", "10.00"}});
    return id;
  }
  // Lists the items and shows the one with this number, as a click does.
  void Show(const QString& number) {
    // The list is reloaded first, so rows added or changed directly in the database are seen. An
    // item hidden by the filters is not found.
    LoadListing(*main);
    for (int row = 1; row < main->MF1->Rows(); ++row) {
      if (main->MF1->TextMatrix(row, 2).trimmed() == number) {
        // The row is made current before the click handler is called, since the handler is called
        // without a row.
        main->MF1->SetRow(row);
        main->MF1_Click();
        return;
      }
    }
    // FAIL only leaves this helper. The calling test runs on with whatever item was shown before,
    // so later failures may be mere consequences.
    FAIL() << "not listed: " << number.toStdString();
  }
  // The column name is put into the SQL text because a name can't be bound; the item number is
  // bound.
  QString Field(const QString& field, const QString& number) {
    return Scalar("SELECT " + field + " FROM Header WHERE ItemNumber = ?", {number}).toString();
  }
  std::unique_ptr<frmMain> main;
};

// Forwards every prompt to the test's script, running `before` ahead of each
// message box: what another user does while this one reads a question.
class MeanwhileUi : public UiService {
 public:
  MeanwhileUi(std::unique_ptr<UiService> script, std::function<void(const MessageRequest&)> before)
      : script_(std::move(script)), before_(std::move(before)) {}
  // Hands the script back and leaves this object without one, so it must be replaced before the
  // next prompt.
  std::unique_ptr<UiService> Release() { return std::move(script_); }
  MsgResult MsgBox(const MessageRequest& r) override {
    // Runs first, so the change is already in the database when the scripted answer comes back.
    before_(r);
    return script_->MsgBox(r);
  }
  std::optional<QString> InputBox(const InputRequest& r) override { return script_->InputBox(r); }
  int ShowModal(QObject* w) override { return script_->ShowModal(w); }
  std::optional<QString> FileDialog(const FileRequest& r) override { return script_->FileDialog(r); }
  std::optional<QDate> PickDate(const DateRequest& r) override { return script_->PickDate(r); }
  bool ChoosePrinter(PrintRequest& r) override { return script_->ChoosePrinter(r); }
  bool EditReminder(ReminderRequest& r) override { return script_->EditReminder(r); }

 private:
  std::unique_ptr<UiService> script_;
  std::function<void(const MessageRequest&)> before_;
};

}  // namespace

// A regular account submits here, with submission switched on. The expected date is the fixture's
// fixed clock, and the details pane must follow without another click.
TEST_F(Commands, SubmitAsksStampsConfirmsAndLogs) {
  State().RequireSubmission = true;
  State().UserAccessLevel = "1";
  AddWithLine("REQUISITION", "RQ0000001", "NOT APPROVED");
  Show("RQ0000001");
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to submit requisition #RQ0000001 for approval?",
                   "Approve PO?");
  ui->ExpectMsgBox(MsgResult::OK, "Item has been submitted.", "Success");
  main->cmdSubmit_Click();
  EXPECT_EQ(Field("ApprovalStatus", "RQ0000001"), "SUBMITTED");
  EXPECT_EQ(Field("SubmittedBy", "RQ0000001"), "Dana Reyes");
  EXPECT_EQ(Field("SubmittedOn", "RQ0000001"), "03/05/2024");
  EXPECT_TRUE(Log().contains("Submitted item RQ0000001 for approval. (Veltrane)"));
  EXPECT_EQ(main->lblShowStat->text(), "SUBMITTED");
}

TEST_F(Commands, RightsAreCheckedAgainWhenTheCommandRuns) {
  State().RequireSubmission = true;
  State().UserAccessLevel = "1";
  // With this set, the account Dana Reyes may not submit an item created by someone else, although
  // submission itself is on.
  State().CreatorOnlySubmits = true;
  AddWithLine("REQUISITION", "RQ0000001", "NOT APPROVED", "Someone Else");
  Show("RQ0000001");
  ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to submit items.", "Invalid Authorization");
  main->cmdSubmit_Click();
  EXPECT_EQ(Field("ApprovalStatus", "RQ0000001"), "NOT APPROVED");

  // A regular account may approve only with K11, or its own items with K13.
  AddWithLine("PURCHASE ORDER", "PO0000002", "NOT APPROVED", "dana reyes");
  Show("PO0000002");
  ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to approve items.", "Invalid Authorization");
  main->cmdApprove_Click();
  // The creator is stored as "dana reyes" and the account is "Dana Reyes": ownership is matched
  // without regard to case. The total of 20.00 is within the limit of 100.00 added below.
  State().ApproveOwnOnly = true;
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('Dana Reyes', '100.00')");
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to approve Purchase Order Number #PO0000002?",
                   "Approve Purchase Order?");
  ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully approved.");
  main->cmdApprove_Click();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000002"), "APPROVED");
}

TEST_F(Commands, ApprovingARequisitionConvertsItUnderTheNumberShown) {
  AddWithLine("REQUISITION", "RQ0000001", "NOT APPROVED");
  AddWithLine("REQUISITION", "RQ0000002", "NOT APPROVED");
  Show("RQ0000001");
  ui->ExpectMsgBox(MsgResult::Yes,
                   "Are you sure you want to approve Requisition Number #RQ0000001?\r\n\r\n"
                   "(Requisition will be converted into Purchase Order #PO0000020)",
                   "Approve Requisition?");
  ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully approved.", "Success");
  main->cmdApprove_Click();
  // The item is looked up under its new number, and OrgReqNum keeps the requisition it came from.
  EXPECT_EQ(Field("OrgReqNum", "PO0000020"), "RQ0000001");
  EXPECT_EQ(Field("ApprovalStatus", "PO0000020"), "APPROVED");
  // Number 20 has been used, so the counter stands at the next free one.
  EXPECT_EQ(Counter("POCounter"), "0000021");
  EXPECT_TRUE(Log().contains("Approved item RQ0000001 (Veltrane)"));
  EXPECT_FALSE(main->cmdApprove->isEnabled());
}

TEST_F(Commands, ANumberTakenWhileTheQuestionIsOpenIsPassedOverAndTold) {
  AddWithLine("REQUISITION", "RQ0000001", "NOT APPROVED");
  Show("RQ0000001");
  // The wrapper takes over the script, and ui still reaches it, so expectations can be queued as
  // before.
  SetUi(std::make_unique<MeanwhileUi>(TakeUi(), [this](const MessageRequest& r) {
    // Only the conversion question matches this text, so the rival order is inserted once, between
    // the offer of PO0000020 and the answer to it.
    if (r.text.contains("converted into Purchase Order #PO0000020")) {
      Exec("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'PO0000020')");
    }
  }));
  ui->ExpectMsgBox(MsgResult::Yes, "(Requisition will be converted into Purchase Order #PO0000020)");
  ui->ExpectMsgBox(MsgResult::OK, "The new purchase order number is PO0000021.", "Notice");
  ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully approved.");
  main->cmdApprove_Click();
  // Release runs before SetUi replaces the wrapper, so the fixture gets its own script back for
  // the rest of the test and the clean-up.
  SetUi(dynamic_cast<MeanwhileUi&>(Ui()).Release());
  EXPECT_EQ(Field("OrgReqNum", "PO0000021"), "RQ0000001");
  // PO0000020 was taken and PO0000021 used, so the counter moves on by two, from 20 to 22.
  EXPECT_EQ(Counter("POCounter"), "0000022");
}

// Three items stop at three different points: no lines, no supplier, and a No to the question. The
// first two must be refused before the question is asked.
TEST_F(Commands, DecliningOrMissingChecksChangeNothing) {
  AddItem("REQUISITION", "RQ0000001", {{"Supplier", "ACME"}});  // no lines
  AddWithLine("REQUISITION", "RQ0000002", "NOT APPROVED");
  Exec("UPDATE Header SET Supplier = '(NO SUPPLIER SELECTED)' WHERE ItemNumber = 'RQ0000002'");
  AddWithLine("PURCHASE ORDER", "PO0000003", "NOT APPROVED");
  // Taken after the supplier is blanked by hand, so that only the commands could make a
  // difference.
  const QString before = Snapshot(MainDb());
  Show("RQ0000001");
  ui->ExpectMsgBox(MsgResult::OK, "does not contain any line items.", "Approval Aborted");
  main->cmdApprove_Click();
  Show("RQ0000002");
  ui->ExpectMsgBox(MsgResult::OK, "does not have an assigned supplier.", "Missing Item");
  main->cmdApprove_Click();
  Show("PO0000003");
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to approve Purchase Order Number #PO0000003?");
  main->cmdApprove_Click();
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(Commands, ASubmittedItemIsRejectedInTheApprovalWindowWithAReminder) {
  State().UserAccessLevel = "1";
  // Lets the regular account approve, and so reach the window for a submitted item.
  State().RegularMayApprove = true;
  AddWithLine("REQUISITION", "RQ0000001", "SUBMITTED", "zoe adams");
  AddWithLine("REQUISITION", "RQ0000002", "NOT APPROVED");
  Show("RQ0000001");
  ui->ExpectModalOf<frmAppRej>([this](frmAppRej& w) {
    EXPECT_EQ(w.Label6->text(), "Requisition Number:");
    EXPECT_EQ(w.lblNumber->text(), "RQ0000001");
    // These are queued inside the callback, while the window is open, in the order they must come:
    // question, result, offer of a reminder, reminder window.
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to reject Requisition Number #RQ0000001?", "Reject Item");
    ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully rejected.");
    ui->ExpectMsgBox(MsgResult::Yes, "Would you like to create a reminder to the originator", "Reminder Creation");
    ui->ExpectReminder([](ReminderRequest& r) {
      EXPECT_EQ(r.forWhom, "ZOE ADAMS");
      EXPECT_EQ(r.subject, "REJECTED: REQUISITION NUMBER: RQ0000001");
      // The request is passed by reference: the test types its text into it, and returning true
      // files the reminder.
      r.text = "Over budget: split it over two quarters.";
      return true;
    });
    w.cmdReject_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return 1;
  });
  main->cmdApprove_Click();
  EXPECT_EQ(Field("ApprovalStatus", "RQ0000001"), "NOT APPROVED");
  Database db = Database::OpenSeparate(userDb_);
  Recordset rs = db.Query("SELECT * FROM tReminders");
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field("RemUser"), "ZOE ADAMS");
  EXPECT_EQ(rs.Field("Subject"), "REJECTED: REQUISITION NUMBER: RQ0000001");
  EXPECT_EQ(rs.Field("ItemRef"), "RQ0000001");
  EXPECT_EQ(rs.Field("StartDate"), "03/05/2024");
  // The due date lies three days after the start date of 03/05/2024.
  EXPECT_EQ(rs.Field("DueDate"), "03/08/2024");
  EXPECT_EQ(rs.Field("ProgId"), "KORVANTE.CLSMAIN");
  EXPECT_EQ(rs.Field("Account"), "DREYES");
  EXPECT_EQ(rs.Field("ReminderFolder"), "/host/reminders");
  EXPECT_EQ(rs.Field("RemText"), "Over budget: split it over two quarters.");
  EXPECT_FALSE(rs.Next());
}

// The submitter's notice sends them to their reminders only when a reminder
// was filed; a declined or failed one gets the notice without a reason.
TEST_F(Commands, TheRejectionNoticePointsToAReminderOnlyWhenOneWasFiled) {
  ProcessState& s = State();
  s.UserAccessLevel = "1";
  s.RegularMayApprove = true;
  s.NotifyOnApproveReject = true;
  s.HostMailPath = tmp_.File("mail");
  s.MailerProgramPath = tmp_.File("mailer");
  platform::InstallAddIn({platform::kMailerProgId, s.MailerProgramPath, tmp_.File("mailerdata")});
  {
    Database host = Database::Open(userDb_);
    // The notice is sent to the address kept in the host's employee table, so the submitter needs
    // one there.
    host.Execute("UPDATE EMPS SET EMail = 'zoe@plant.example' WHERE empno = 1");
  }
  struct Case {
    const char* number;
    MsgResult remind;
    const char* dueDays;  // a count that is no number files no reminder
    bool window;          // the host's reminder window opens (and is filed)
    int reminders;        // on file afterwards
    const char* notice;
  };
  // The reminder count is cumulative: the first case files one, and it stays at 1 because the
  // other two add none. In the third case the answer is Yes, but "soon" is not a number of days,
  // so no window opens.
  const Case cases[] = {
      {"RQ0000001", MsgResult::Yes, "3", true, 1, "Please check your REMINDERS"},
      {"RQ0000002", MsgResult::No, "3", false, 1, "No reason for rejection was given."},
      {"RQ0000003", MsgResult::Yes, "soon", false, 1, "No reason for rejection was given."},
  };
  for (const Case& c : cases) AddWithLine("REQUISITION", c.number, "SUBMITTED", "zoe adams");
  // Has no WHERE clause on purpose: all three items get the same submitter, who receives the
  // notices.
  Exec("UPDATE Header SET SubmittedBy = 'ZOE ADAMS'");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    s.ReminderDueDays = c.dueDays;
    Show(c.number);
    ui->ExpectModalOf<frmAppRej>([this, &c](frmAppRej& w) {
      ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to reject", "Reject Item");
      ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully rejected.");
      ui->ExpectMsgBox(c.remind, "Would you like to create a reminder to the originator", "Reminder Creation");
      // The reminder window is scripted only where it should open.
      if (c.window) {
        ui->ExpectReminder([](ReminderRequest& r) {
          r.text = "Over budget.";
          return true;
        });
      }
      w.cmdReject_Click();
      return 1;
    });
    main->cmdApprove_Click();
    EXPECT_EQ(HostScalar("SELECT count(*) FROM tReminders").toInt(), c.reminders);
  }
  // The outbox holds the notices in the order they were sent.
  const std::vector<SentMail> mails = ReadSentMails(platform::MailOutboxFolder(s.HostMailPath));
  // Stops the test on a wrong count, since the loop below pairs mails and cases by index.
  ASSERT_EQ(mails.size(), std::size(cases));
  for (size_t i = 0; i < mails.size(); ++i) {
    SCOPED_TRACE(cases[i].number);
    EXPECT_EQ(mails[i].toAddress, "zoe@plant.example");
    EXPECT_EQ(mails[i].subject, QString("Requisition #%1 has been REJECTED.").arg(cases[i].number));
    EXPECT_TRUE(mails[i].text.contains(cases[i].notice)) << mails[i].text.toStdString();
  }
}

TEST_F(Commands, TheApprovalWindowStaysOpenWhenTheLimitRefuses) {
  AddWithLine("PURCHASE ORDER", "PO0000001", "SUBMITTED");
  // The limit of 5.00 is below the item's total of 20.00. The account is stored in another case
  // than the one signed in and must still be found.
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('DANA REYES', '5.00')");
  Show("PO0000001");
  ui->ExpectModalOf<frmAppRej>([this](frmAppRej& w) {
    ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to approve an item for this amount.");
    w.cmdApprove_Click();
    // An accepted window would have the result 1; 0 shows that the refusal did not accept it.
    EXPECT_EQ(w.result(), 0);
    return 0;
  });
  main->cmdApprove_Click();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "SUBMITTED");
}

TEST_F(Commands, UnapproveMarksTheRowAndKeepsTheStamps) {
  AddItem("PURCHASE ORDER", "PO0000001",
          {{"ApprovalStatus", "APPROVED"}, {"Supplier", "ACME"}, {"ApprovedBy", "X"}, {"OrgReqNum", "RQ0000009"}});
  Show("PO0000001");
  ui->ExpectMsgBox(MsgResult::Yes,
                   "Are you sure you want to unapprove purchase order #PO0000001?\r\n"
                   "(Any items already received will be unaffected.)",
                   "Unapproved PO?");
  ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been unapproved.", "PO Unapproved");
  main->UnapprovePurchaseOrder();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "NOT APPROVED");
  // Only the approval status is taken back; who approved the order and which requisition it came
  // from are kept.
  EXPECT_EQ(Field("ApprovedBy", "PO0000001"), "X");
  EXPECT_EQ(Field("OrgReqNum", "PO0000001"), "RQ0000009");
  EXPECT_TRUE(Log().contains("Unapproved PO#PO0000001 (Veltrane)"));
  // The mark is a picture in the first column of the item's row, which is also left as the current
  // cell.
  EXPECT_EQ(main->MF1->Col(), 0);
  EXPECT_FALSE(main->MF1->CellPicture().isNull());

  // A regular account that reaches the entry is refused.
  State().UserAccessLevel = "1";
  // Approved again directly in the table, so that the refusal can come only from the account's
  // level.
  Exec("UPDATE Header SET ApprovalStatus = 'APPROVED'");
  Show("PO0000001");
  ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to unapprove purchase orders.");
  main->UnapprovePurchaseOrder();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "APPROVED");
}

TEST_F(Commands, ReOpenMakesAClosedItemOpenAndApprovedAndClosesTheEditor) {
  AddItem("PURCHASE ORDER", "PO0000001",
          {{"Status", "CLOSED"}, {"ApprovalStatus", "CANCELLED"}, {"Supplier", "ACME"}, {"ClosedBy", "X"}});
  // Both filters are set to ALL so that Show can find an item that is closed and cancelled.
  for (QComboBox* filter : {main->cboReqStatus, main->cboStatus}) filter->setCurrentIndex(filter->findText("ALL"));
  Show("PO0000001");
  frmAdd editor(main.get());
  // The number is padded on purpose: the command must find the item all the same.
  editor.lblNumber->setText(" PO0000001 ");
  ui->ExpectMsgBox(MsgResult::No, "You are about to re-open this item. Are you sure you want this?", "Re-Open Item");
  editor.cmdReOpen_Click();
  EXPECT_EQ(Field("Status", "PO0000001"), "CLOSED");
  ui->ExpectMsgBox(MsgResult::Yes, "You are about to re-open this item.");
  ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully re-opened.", "Success");
  editor.cmdReOpen_Click();
  EXPECT_EQ(Field("Status", "PO0000001"), "OPEN");
  // The item was CANCELLED before; re-opening sets it to APPROVED and does not restore an earlier
  // status. The ClosedBy stamp stays.
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "APPROVED");
  EXPECT_EQ(Field("ClosedBy", "PO0000001"), "X");
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_EQ(main->lblShowStat->text(), "APPROVED");
}

TEST_F(Commands, SavingInTheEditorRaisesTheAddedAndEditedAlerts) {
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Zoe Adams', 'ADDED', 'HIGH')");
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Pat O''Hara', 'EDITED', 'LOW')");
  // With confirmations off, both saves must run without a prompt, and none is queued.
  State().BypassConfirmations = true;
  // The editor adds a new item in mode 0 and edits an existing one in mode 1. The mode is set
  // before each window is built.
  State().EditorMode = 0;
  frmAdd added(nullptr);
  added.Form_Load();
  added.cboSupplier->setEditText("ACME");
  added.cmdSave_Click();
  // The number is read from the window because the test does not choose it; the second half loads
  // the same item by it.
  const QString number = added.lblNumber->text();
  ASSERT_EQ(Count("Header", "ItemNumber = ?", {number}), 1);

  State().EditorMode = 1;
  frmAdd edited(nullptr);
  LoadItemIntoEditor(edited, number);
  edited.lblOrgNumber->setText(number);
  edited.lblAllocatedNum->setText(number);
  edited.cboSupplier->setEditText("OTHER");
  edited.cmdSave_Click();
  ASSERT_EQ(edited.result(), QDialog::Accepted);

  Database db = Database::OpenSeparate(userDb_);
  // Sorted by AlertID so that the alert for the added item comes before the one for the edit.
  Recordset rs = db.Query("SELECT Recipient, ItemRef, Priority, Message FROM tAlerts ORDER BY AlertID");
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field(0), "ZOE ADAMS");
  EXPECT_EQ(rs.Field(1), number);
  EXPECT_TRUE(rs.Field(3).contains("has been added:"));
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field(0), "PAT O'HARA");
  EXPECT_EQ(rs.Field(1), number);
  // LOW is filed as priority 4; the deletion test below shows MEDIUM as 3.
  EXPECT_EQ(rs.Number("Priority"), 4);
  EXPECT_TRUE(rs.Field(3).contains("Edited by Dana Reyes on: 03/05/2024"));
  EXPECT_FALSE(rs.Next());
}

TEST_F(Commands, DeletingAnItemRaisesTheDeletedAlertsWithoutTheItem) {
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Zoe Adams', 'DELETED', 'MEDIUM')");
  AddWithLine("REQUISITION", "RQ0000001", "NOT APPROVED");
  AddWithLine("REQUISITION", "RQ0000002", "NOT APPROVED");
  Show("RQ0000002");
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to delete Requisition #RQ0000002?");
  ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.");
  // Two requisitions exist and the second is shown, so the count of 1 below proves that only the
  // shown one went.
  DeleteCommand(*main);
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_EQ(HostScalar("SELECT count(*) FROM tAlerts").toInt(), 1);
  // The item reference is empty because the item no longer exists; its number appears only in the
  // message. A NULL in one of these columns would make the whole joined value NULL, so the
  // reference must be an empty string.
  EXPECT_EQ(HostScalar("SELECT Recipient || '|' || ItemRef || '|' || Priority FROM tAlerts").toString(),
            "ZOE ADAMS||3");
  EXPECT_TRUE(HostScalar("SELECT Message FROM tAlerts").toString().contains("RQ0000002\r\nDeleted by Dana Reyes"));
}

// The details pane and the command states follow every command on the shown
// item, without another click on its row.
TEST_F(Commands, TheShownItemIsShownAsItNowIsAfterUnapprovingOrApproving) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"ApprovalStatus", "APPROVED"}, {"Supplier", "ACME"}});
  // Relies on the item just added having the id 1, as the first row in Header.
  AddLine(1, 1, {{"Qty", "2"}, {"CPU", "10.00"}});
  // Needed for the visibility check below: in a window that was never shown, txtDateApproved would
  // count as hidden whatever the command did.
  main->show();
  Show("PO0000001");
  ASSERT_EQ(main->lblShowStat->text(), "APPROVED");
  ASSERT_FALSE(main->cmdApprove->isEnabled());
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to unapprove purchase order #PO0000001?");
  ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been unapproved.");
  // Triggering a disabled action does nothing, so this also requires the menu entry to be enabled
  // for an approved order.
  main->menUnapprovePO2->trigger();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "NOT APPROVED");
  EXPECT_EQ(main->lblNumber->text(), "PO0000001");
  EXPECT_EQ(main->lblShowStat->text(), "NOT APPROVED");
  EXPECT_FALSE(main->txtDateApproved->isVisible());
  EXPECT_FALSE(main->menUnapprovePO->isEnabled());
  EXPECT_FALSE(main->menUnapprovePO2->isEnabled());
  EXPECT_TRUE(main->cmdApprove->isEnabled());

  // Approving in the approval window shows the next submitted item, which
  // stands in the approved one's row, ready to be approved in its turn.
  Exec("UPDATE Header SET ApprovalStatus = 'SUBMITTED'");
  AddWithLine("PURCHASE ORDER", "PO0000002", "SUBMITTED");
  // With this filter the approved order drops out of the list, and PO0000002 moves up into its
  // row.
  main->cboStatus->setCurrentIndex(main->cboStatus->findText("SUBMITTED"));
  Show("PO0000001");
  ui->ExpectModalOf<frmAppRej>([this](frmAppRej& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to approve Purchase Order Number #PO0000001?");
    ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully approved.");
    w.cmdApprove->click();
    // Passes on the window's real result, so the main window sees an acceptance only if the
    // approval went through.
    return w.result();
  });
  main->cmdApprove->click();
  EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), "APPROVED");
  EXPECT_EQ(main->lblNumber->text(), "PO0000002");
  EXPECT_EQ(main->lblShowStat->text(), "SUBMITTED");
  EXPECT_TRUE(main->cmdApprove->isEnabled());
}
