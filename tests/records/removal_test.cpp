/*
 * Tests deleting and rejecting items on two levels: the functions that change the rows, and the
 * main window commands built on them. The row tests compare snapshots of the database taken before
 * and after, and repeat an operation with a fault at one point after another to show that it
 * happens completely or not at all. The command tests add what the user sees: the selected row,
 * the confirmation, the alert raised and the log entry.
 */
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/item_commands.h"
#include "mainwindow/ui/listing.h"
#include "records/item_removal.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class Removal : public RecordsTest {
 protected:
  // An item with ten lines, two attachments, a project and a reorder request.
  void AddFullItem(const QString& type, const QString& number) {
    // The item gets rows in five tables, each of which a delete has to clear. Lines hang on the
    // header's ID; attachments, associations and reorder requests hang on the item number.
    const qint64 id = AddItem(type, number);
    for (int line = 1; line <= 10; ++line) AddLine(id, line);
    AddAttachment(number, "Drawing", "/files/" + number + ".pdf", 6);
    AddAttachment(number, "Photo", "/files/" + number + ".png", 2);
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'PUMPS')", {number});
    Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES (?, 'BOLT', 'MAIN', 'A1', '5')", {number});
  }
};

}  // namespace

TEST_F(Removal, DeleteRemovesExactlyTheItemsRows) {
  AddFullItem("PURCHASE ORDER", "PO0000001");
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('', 'NUT')");  // a request with no document yet
  // Taken before the second item exists, so it is exactly what the database must look like once
  // that item has been deleted again.
  const QString others = Snapshot(MainDb());
  AddFullItem("REQUISITION", "RQ0000002");
  EXPECT_EQ(DeleteItemRows("RQ0000002"), RowChange::Done);
  EXPECT_EQ(Snapshot(MainDb()), others);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Removal, AFailedDeleteLeavesEveryRowInPlace) {
  AddFullItem("PURCHASE ORDER", "PO0000001");
  AddFullItem("REQUISITION", "RQ0000002");
  const QString before = Snapshot(MainDb());
  // The failure messages are not scripted one by one, so they have to be tolerated here; they are
  // checked through Asked() at the end.
  ui->SetTolerant(true);
  int failedRuns = 0;
  // The second function runs after each failed attempt and finds the database unchanged. The final
  // attempt meets no fault, so the item is gone when the loop ends.
  const int points = FaultLoop([] { DeleteItemRows("RQ0000002"); },
                               [&](int n) {
                                 ++failedRuns;
                                 EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                               });
  EXPECT_GE(points, 7);  // open, begin, look-up, five deletes, commit
  EXPECT_EQ(Count("Header", "ItemNumber = 'RQ0000002'"), 0);
  // Of twenty lines and four attachments, the ten and two of the purchase order remain.
  EXPECT_EQ(Count("Details"), 10);
  EXPECT_EQ(Count("Attach"), 2);
  // Every failed run told the user once, under its failure code.
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM159 : Update Failed");
}

TEST_F(Removal, DeletingAMissingItemChangesNothing) {
  AddFullItem("REQUISITION", "RQ0000002");
  const QString before = Snapshot(MainDb());
  EXPECT_EQ(DeleteItemRows("RQ0000003"), RowChange::Missing);
  // The whole text must be taken as one item number, which matches nothing. Pasted into the SQL,
  // its OR would be true for every row.
  EXPECT_EQ(DeleteItemRows("RQ0000002' OR '1'='1"), RowChange::Missing);
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(Removal, RejectSetsOnlyTheApprovalStatusAndReportsAMissingItem) {
  AddItem("REQUISITION", "RQ1", {{"Status", "OPEN"}, {"ApprovalStatus", "SUBMITTED"}, {"Supplier", "ACME"}});
  EXPECT_EQ(RejectItemRow("RQ1"), RowChange::Done);
  // Joining the columns checks in one read that the approval status changed while the status and
  // supplier did not.
  EXPECT_EQ(Scalar("SELECT ApprovalStatus || '|' || Status || '|' || Supplier FROM Header").toString().toStdString(),
            "NOT APPROVED|OPEN|ACME");
  EXPECT_EQ(RejectItemRow("RQ9"), RowChange::Missing);
}

TEST_F(Removal, EditorLinksOfAnUnsavedItemAreRemovedAndCopied) {
  AddAttachment("RQ5", "A", "/a", 1);
  AddAttachment("RQ6", "B", "/b", 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ5', 'P1'), ('RQ6', 'P2')");
  // No header row exists for these numbers: links can be copied and removed before the item is
  // saved. Copying leaves the links of RQ5 in place.
  EXPECT_TRUE(CopyItemLinks("RQ5", "RQ7"));
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ7' AND AttachTitle = 'A' AND AttachPath = '/a'"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'RQ7' AND Project = 'P1'"), 1);
  EXPECT_TRUE(DeleteItemAttachments("RQ5"));
  EXPECT_TRUE(DeleteItemAssociations("RQ5"));
  // Having nothing to delete counts as success.
  EXPECT_TRUE(DeleteItemAttachments("NONE"));
  // Two rows, plus one copied to RQ7, less the one deleted from RQ5, leaves two in each table.
  EXPECT_EQ(Count("Attach"), 2);
  EXPECT_EQ(Count("Assoc"), 2);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ6'"), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Removal, AFailedLinkCopyCopiesNothing) {
  AddAttachment("RQ5", "A", "/a", 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ5', 'P1')");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  int failedRuns = 0;
  // Attachments and associations are copied in one transaction, so a fault after the first copy
  // must take that copy back too.
  const int points = FaultLoop([] { CopyItemLinks("RQ5", "RQ7"); },
                               [&](int n) {
                                 ++failedRuns;
                                 EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                               });
  EXPECT_GE(points, 4);  // begin, two copies, commit
  // Exactly one: a row left behind by a failed attempt would make it more.
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ7'"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'RQ7'"), 1);
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM118 : Update Failed");
}

// --- The main window's delete and reject -------------------------------------

namespace {

// Adds a main window to the item rows, so that the commands can be run against a real listing.
class RemovalCommands : public Removal {
 protected:
  void SetUp() override {
    Removal::SetUp();
    EnsureQtApp();
    // The window displays each item it selects, which reads the user's level.
    State().UserAccessLevel = "1";
    main = std::make_unique<frmMain>();
    main->lblFilter->clear();
    main->lblFilter2->clear();
    LoadStatusFilters(*main);
  }
  // Lists the items and makes `row` current, as a click on it does.
  void ListAndSelect(int row) {
    LoadListing(*main);
    main->MF1->SetRow(row);
    main->MF1_Click();
  }
  // Stands in for the alert sender and notes each call as kind:number, such as 2:RQ0000001 for a
  // delete. The function captures the fixture and must not outlive it.
  RaiseAlerts Recorder() {
    return [this](int kind, const QString& number) { alerts << QString::number(kind) + ":" + number; };
  }
  std::unique_ptr<frmMain> main;
  QStringList alerts;
};

}  // namespace

TEST_F(RemovalCommands, DeletingShowsTheRowAboveTheDeletedOne) {
  for (int i = 1; i <= 5; ++i) AddItem("REQUISITION", QString("RQ000000%1").arg(i));
  // A middle row: on the last one the row above and the same row cut to the
  // shorter listing are the same.
  ListAndSelect(3);
  // Column 2 holds the item number. Both numbers are read from the grid, so the test does not
  // depend on the order of the listing.
  const QString deleted = main->MF1->TextMatrix(3, 2).trimmed();
  const QString above = main->MF1->TextMatrix(2, 2).trimmed();
  ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.", "Success");
  DeleteItem(*main, deleted, Recorder());
  // The heading and the four items left. The selection moves from row 3 to row 2, whose item did
  // not change.
  EXPECT_EQ(main->MF1->Rows(), 5);
  EXPECT_EQ(main->MF1->Row(), 2);
  EXPECT_EQ(main->lblNumber->text(), above);
  EXPECT_EQ(alerts, QStringList{"2:" + deleted});
  EXPECT_TRUE(Log().contains("Deleted item " + deleted + " (Veltrane)"));
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);
}

TEST_F(RemovalCommands, DeletingTheFirstItemShowsTheNewFirstItemNotTheHeading) {
  for (int i = 1; i <= 3; ++i) AddItem("REQUISITION", QString("RQ000000%1").arg(i));
  ListAndSelect(1);
  State().BypassConfirmations = true;  // quiet: no confirmation
  DeleteItem(*main, "RQ0000001", Recorder());
  // The row above row 1 is the heading, which must not be selected, so the selection stays at 1,
  // where RQ0000002 has moved up.
  EXPECT_EQ(main->MF1->Row(), 1);
  EXPECT_EQ(main->lblNumber->text().toStdString(), "RQ0000002");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(RemovalCommands, DeletingTheOnlyItemLeavesNoRowSelected) {
  AddItem("REQUISITION", "RQ0000001");
  ListAndSelect(1);
  ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.");
  DeleteItem(*main, "RQ0000001", Recorder());
  // Only the heading is left, so there is no item to select and the window shows its no-items
  // picture instead. The alert is still raised.
  EXPECT_EQ(main->MF1->Rows(), 1);
  EXPECT_FALSE(main->picNoItems->isHidden());
  EXPECT_EQ(alerts, QStringList{"2:RQ0000001"});
}

TEST_F(RemovalCommands, AnItemDeletedByAnotherUserIsReportedAndNothingElseHappens) {
  AddItem("REQUISITION", "RQ0000001");
  AddItem("REQUISITION", "RQ0000002");
  ListAndSelect(2);
  // The row goes behind the window's back, so the grid still lists the item when the command runs.
  Exec("DELETE FROM Header WHERE ItemNumber = 'RQ0000002'");
  ui->ExpectMsgBox(MsgResult::OK, "This item has already been deleted by another user.", "Item Missing");
  DeleteItem(*main, "RQ0000002", Recorder());
  EXPECT_EQ(main->MF1->Rows(), 2);  // refilled
  // Neither an alert nor a log entry may claim a delete that this user did not make.
  EXPECT_TRUE(alerts.isEmpty());
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(RemovalCommands, RejectConfirmsAndReportsAnItemThatIsGone) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"ApprovalStatus", "SUBMITTED"}});
  ListAndSelect(1);
  ui->ExpectMsgBox(MsgResult::OK, "Item has been successfully rejected.", "Success");
  RejectItem(*main, "PO0000001");
  EXPECT_TRUE(Log().contains("Rejected item PO0000001 (Veltrane)"));
  EXPECT_EQ(Scalar("SELECT ApprovalStatus FROM Header").toString().toStdString(), "NOT APPROVED");

  ui->ExpectMsgBox(MsgResult::OK, "This item has already been deleted by another user.", "Item Missing");
  // No item has this number. It gets the same message as a deleted one, and the log still holds
  // only the first rejection.
  RejectItem(*main, "PO0000009");
  EXPECT_EQ(Log().count("Rejected item"), 1);

  // Quiet mode: rejected and logged without a confirmation.
  Exec("UPDATE Header SET ApprovalStatus = 'SUBMITTED'");
  State().BypassConfirmations = true;
  // The prompts from the earlier steps are still in Asked(), so quiet mode is checked by the count
  // not growing.
  const size_t asked = ui->Asked().size();
  RejectItem(*main, "PO0000001");
  EXPECT_EQ(ui->Asked().size(), asked);
  EXPECT_EQ(Log().count("Rejected item"), 2);
  EXPECT_EQ(Scalar("SELECT ApprovalStatus FROM Header").toString().toStdString(), "NOT APPROVED");
}
