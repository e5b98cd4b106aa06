// The roads a purchasing team travels, driven through the windows from a
// fresh sample environment: each step is one helper call below, each check
// looks where a user would look and at the rows the step wrote.

#include "road_steps.h"

namespace veltrane::test {
namespace {

// Runs on the environment's default numbering, so the new number starts with RQ; the roads that
// call SetUpSite get the site's own prefixes instead. CreateRequisition works through the editor
// and returns the number, which the checks then follow through the listing, the details pane and
// the database rows.
TEST_F(Road, ARegularAccountCreatesARequisitionOfThreeLinesThatIsListedAndShown) {
  StartAs(Account::Regular);
  // Taken before anything is created, so that the number can be shown to be new to the listing and
  // not one of the sample's.
  const QStringList before = Listed();

  const QString number = CreateRequisition();

  // Stops the test here if nothing was saved, as the queries below look the item up by this
  // number. The prompts are printed because they show what the windows said instead.
  ASSERT_TRUE(number.startsWith("RQ")) << number.toStdString() << "\n" << Prompts().toStdString();
  EXPECT_FALSE(before.contains(number));
  EXPECT_TRUE(Listed().contains(number));
  EXPECT_EQ(ShownNumber(), number) << "the saved item is selected";
  // Column 2 of the listing grid holds the item number; the other roads read it from the same
  // column.
  EXPECT_EQ(Main().MF1->TextMatrix(Main().MF1->Row(), 2).trimmed(), number);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  EXPECT_EQ(Main().lblTypeNumber->text(), "Requisition Number:");
  EXPECT_EQ(Main().txtSupp1->text(), "NORTHFIELD BEARING CO");
  // The pane shows the manufacturer part numbers. The first line also has a stock number,
  // BRG-6205-2RS, which appears only in the row check below.
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
  EXPECT_EQ(ShownLines().back().qty, "12.5");

  // MainRows gives one string for a row, with its columns joined by '|' in the order of the
  // SELECT.
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, Supplier, CreatedBy FROM Header WHERE ItemNumber = ?",
                     {number}),
            QStringList{"REQUISITION|OPEN|NOT APPROVED|NORTHFIELD BEARING CO|Marco Ortega"});
  // Lines hang on the header's ID through ReqHeaderID, not on the item number. The two general
  // lines have no stock number, hence the empty field in "GENERAL ITEM||REWIND-10HP|1.0".
  EXPECT_EQ(MainRows("SELECT d.ItemType, d.ItemPN, d.ItemMFGPN, d.Qty FROM Details d INNER JOIN Header h "
                     "ON h.ID = d.ReqHeaderID WHERE h.ItemNumber = ? ORDER BY d.LineItem",
                     {number}),
            (QStringList{"INVENTORIED ITEM|BRG-6205-2RS|BRG-6205-2RS-V1001|4.0", "GENERAL ITEM||REWIND-10HP|1.0",
                         "GENERAL ITEM||HOSE-CUT-050|12.5"}));
  EXPECT_EQ(AttachmentsOf(number), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(ActivityLog().contains("Generated item " + number)) << ActivityLog().toStdString();
  // An answer prepared for a prompt that never came stays in Unused, so an empty list shows that
  // the expected prompts did appear.
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// A split moves lines and a merge moves them back, so the same three lines are followed from one
// number to two and back to one. The attachment stays with the original throughout.
TEST_F(Road, ARequisitionSplitWithoutItsAttachmentsMergesBackWhole) {
  StartAs(Account::Regular);
  const QString original = CreateRequisition();
  ASSERT_FALSE(original.isEmpty());
  NewPrompts();

  SelectListed(original);
  // Lines to move are named by manufacturer part number, as the pane shows them. The split acts on
  // the item now shown, so the original has to be selected first.
  const QString split = SplitShown({"HOSE-CUT-050"}, /*copyAttachments=*/false);
  ASSERT_TRUE(split.startsWith("RQ")) << Prompts().toStdString();
  EXPECT_NE(split, original);
  EXPECT_TRUE(Listed().contains(original));
  EXPECT_TRUE(Listed().contains(split));
  // The hose line must be gone here as well as present in the split: three lines become two and
  // one, with no quantity counted twice.
  EXPECT_EQ(LinesOf(original), (QStringList{"BRG-6205-2RS-V1001|4.0", "REWIND-10HP|1.0"}));
  EXPECT_EQ(LinesOf(split), QStringList{"HOSE-CUT-050|12.5"});
  EXPECT_EQ(AttachmentsOf(original), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(AttachmentsOf(split).isEmpty()) << "the attachments were not to be copied";
  EXPECT_EQ(MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {split}), "NORTHFIELD BEARING CO");
  EXPECT_TRUE(ActivityLog().contains("Split item " + original)) << ActivityLog().toStdString();

  SelectListed(split);
  EXPECT_EQ(ShownPartNumbers(), QStringList{"HOSE-CUT-050"});
  // Direction matters: the shown item is absorbed into the one named. The split is therefore
  // selected first, and it is the split's number that disappears.
  MergeShownInto(original);
  EXPECT_FALSE(Listed().contains(split));
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {split}), 0);
  // The returning line comes last, which was also its place before the split, so the list equals
  // the one the requisition started with.
  EXPECT_EQ(LinesOf(original), (QStringList{"BRG-6205-2RS-V1001|4.0", "REWIND-10HP|1.0", "HOSE-CUT-050|12.5"}));
  // Still a single title: the merge neither drops the original's attachment nor doubles it.
  EXPECT_EQ(AttachmentsOf(original), QStringList{"SCOPE OF WORK"});
  EXPECT_TRUE(ActivityLog().contains("Merged items " + split + " with " + original)) << ActivityLog().toStdString();
  SelectListed(original);
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(Road, TheApproverDeletesAQuoteOfTheSample) {
  StartAs(Account::Approver);
  const QString quote = MainValue("SELECT ItemNumber FROM Header WHERE ItemType = 'QUOTE' ORDER BY ID");
  ASSERT_FALSE(quote.isEmpty());
  // The header's ID is read while the header exists. The lines are keyed by it, so after the
  // deletion there would be no way to ask whether they went too.
  const QString id = MainValue("SELECT ID FROM Header WHERE ItemNumber = ?", {quote});
  // Without lines to begin with, the later count of 0 would prove nothing about their deletion.
  ASSERT_GT(CountOf("Details", "ReqHeaderID = ?", {id}), 0);
  SelectListed(quote);
  const int row = ListedRow(quote);
  // Row 0 is the heading, so a quote in row 1 has no item above it and the text stays empty. A
  // quote in row 3 gives the number in row 2. The neighbour must be read now, as the rows shift
  // once the quote is gone.
  const QString above = row > 1 ? Main().MF1->TextMatrix(row - 1, 2).trimmed() : QString();

  // Both answers are prepared before the click, because the deletion runs through its prompts
  // before Click returns.
  Answer(MsgResult::Yes, "Are you sure you want to delete ", "Delete Item?");
  ExpectOk("Item successfully deleted.");
  Click(Main().cmdDelete);

  EXPECT_FALSE(Listed().contains(quote));
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {quote}), 0);
  EXPECT_EQ(CountOf("Details", "ReqHeaderID = ?", {id}), 0);
  EXPECT_TRUE(ActivityLog().contains("Deleted item " + quote)) << ActivityLog().toStdString();
  if (!above.isEmpty()) { EXPECT_EQ(ShownNumber(), above) << "the row above the deleted one is shown"; }
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// Copies through the editor and compares lines and supplier with the source. Only the number and
// the approval differ: the source is chosen as APPROVED and the copy must come out NOT APPROVED,
// so that an approval is not inherited.
TEST_F(Road, TheApproverCopiesAnOrderUnderANewNumber) {
  StartAs(Account::Approver);
  // Ordering by ID keeps the choice the same from run to run.
  const QString source = MainValue(
      "SELECT ItemNumber FROM Header WHERE ItemType = 'PURCHASE ORDER' AND Status = 'OPEN' "
      "AND ApprovalStatus = 'APPROVED' ORDER BY ID");
  ASSERT_FALSE(source.isEmpty());
  // Kept from before the copy and used three times: for the editor's row count, for the copy's
  // lines and to show that the source did not change.
  const QStringList sourceLines = LinesOf(source);
  ASSERT_FALSE(sourceLines.isEmpty());
  SelectListed(source);

  // Filled inside the window's step and read after it. If the editor never opened or got no order
  // number, it fails the PO check below.
  QString copy;
  // InWindow only prepares the step; it runs when the click on Command3 further down opens the
  // editor, and that click returns after the editor has closed.
  InWindow<frmAdd>([&](frmAdd& editor) {
    // The grid counts its heading as a row, so an order of three lines shows four rows.
    EXPECT_EQ(editor.Flx1->Rows() - 1, sourceLines.size()) << "the copy opens with the source's lines";
    // Requisitions are required here: a copy starts as one, and the
    // administrator turns it into an order.
    EXPECT_EQ(editor.cboType->currentText(), "REQUISITION");
    // Changing the type renumbers the copy at once, before it is saved: the label must already
    // show an order number, and not the source's.
    Choose(editor.cboType, "PURCHASE ORDER");
    EXPECT_TRUE(editor.lblNumber->text().startsWith("PO"));
    EXPECT_NE(editor.lblNumber->text().trimmed(), source);
    SaveEditor(editor);
    // Read after saving, so that the checks below use the number the item was saved under.
    copy = editor.lblNumber->text().trimmed();
  });
  Click(Main().Command3);

  ASSERT_TRUE(copy.startsWith("PO")) << copy.toStdString() << " from " << source.toStdString() << "\n"
                                     << Prompts().toStdString();
  EXPECT_NE(copy, source);
  EXPECT_TRUE(Listed().contains(copy));
  EXPECT_EQ(ShownNumber(), copy);
  EXPECT_EQ(LinesOf(copy), sourceLines);
  EXPECT_EQ(LinesOf(source), sourceLines) << "the source is left as it was";
  EXPECT_EQ(MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {copy}),
            MainValue("SELECT Supplier FROM Header WHERE ItemNumber = ?", {source}));
  EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {copy}), "NOT APPROVED");
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// Does the split and merge on an item that is already waiting for approval, where the status has
// to survive: the split must not fall back to NOT APPROVED the way a copy does.
TEST_F(Road, TheApproverSplitsASubmittedRequisitionOfTheSampleAndTheSplitStaysSubmitted) {
  StartAs(Account::Approver);
  // More than one line is required so that the original still has at least one after a line has
  // been moved out.
  const QString submitted = MainValue(
      "SELECT h.ItemNumber FROM Header h WHERE h.ItemType = 'REQUISITION' AND h.Status = 'OPEN' "
      "AND h.ApprovalStatus = 'SUBMITTED' AND (SELECT COUNT(*) FROM Details d WHERE d.ReqHeaderID = h.ID) > 1 "
      "ORDER BY h.ID");
  ASSERT_FALSE(submitted.isEmpty()) << "the sample holds a submitted requisition of several lines";
  const QStringList lines = LinesOf(submitted);
  // LinesOf gives "part|quantity", and the first section is the part: "HOSE-CUT-050|12.5" would
  // give "HOSE-CUT-050".
  const QString moved = lines.last().section('|', 0, 0);

  // A file attached through the editor; leaving the editor keeps it.
  SelectListed(submitted);
  const QString drawing = MakeFile("drawing.txt", "Guard per drawing G-114.");
  InWindow<frmAdd>([&](frmAdd& editor) {
    // The editor is left through Command2 without a save step, so the check after it shows that
    // the attachment was stored on its own.
    AttachFile(editor, drawing, "DRAWING");
    Click(editor.Command2);
  });
  Click(Main().cmdEdit);
  ASSERT_EQ(AttachmentsOf(submitted), QStringList{"DRAWING"});

  SelectListed(submitted);
  const QString split = SplitShown({moved}, /*copyAttachments=*/false);
  ASSERT_TRUE(split.startsWith("RQ")) << Prompts().toStdString();
  EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {split}), "SUBMITTED");
  EXPECT_EQ(LinesOf(split), QStringList{lines.last()});
  // All lines but the last: of three, mid(0, 2) keeps the first two.
  EXPECT_EQ(LinesOf(submitted), lines.mid(0, lines.size() - 1));
  EXPECT_TRUE(AttachmentsOf(split).isEmpty());
  EXPECT_EQ(AttachmentsOf(submitted), QStringList{"DRAWING"});

  SelectListed(split);
  MergeShownInto(submitted);
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {split}), 0);
  // The comparison includes the order of the lines. It can hold because the last line was the one
  // moved, so coming back at the end puts it in its old place.
  EXPECT_EQ(LinesOf(submitted), lines);
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// Follows one item through its whole life across two accounts. It begins under a requisition
// number and continues under an order number, so the queries switch from req to po after the
// approval. The bearing line carries the arithmetic: 10 ordered, 2.5 received first, 7.5 at
// closing. Each stage needs the state the previous one left, so the order of the blocks cannot
// change.
TEST_F(Road, ASubmittedRequisitionIsApprovedMailedOrderedReceivedInTwoStepsAndClosed) {
  // The site books receipts into the inventory add-in's stock, tells the
  // capped approver of requisitions waiting for approval and tells
  // submitters how their requisitions fared.
  SetUpSite();
  // Stock is compared as a difference from this figure, so the test does not depend on what the
  // sample holds.
  const double stockBefore = StockOf("BRG-6205-2RS");

  // A regular account creates the requisition and submits it.
  StartAs(Account::Regular);
  // Raises the bearing line from its usual 4 to 10, so that it can be received in two parts. The
  // order then totals 10 + 1 + 12.5 = 23.5 units.
  const QString req = CreateRequisition("10");
  ASSERT_TRUE(req.startsWith(kSiteRequisitionPrefix)) << Prompts().toStdString();
  SelectListed(req);
  NewPrompts();
  // NewMessages reports what was added since this snapshot, so it has to be taken before the
  // submission sends its notice.
  QStringList outbox = OutboxMessages();
  SubmitShown();
  QStringList notices = NewMessages(outbox);
  // Exactly one message is required before notices[0] is read; an empty list has no such element.
  ASSERT_EQ(notices.size(), 1) << "the approver hears of the submission";
  EXPECT_TRUE(notices[0].contains("Approval Required for Requisition #" + req + "."));
  EXPECT_TRUE(notices[0].contains("jonas.merrow@riverside.example"));
  EXPECT_EQ(ShownNumber(), req);
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  EXPECT_EQ(MainRows("SELECT ApprovalStatus, SubmittedBy FROM Header WHERE ItemNumber = ?", {req}),
            QStringList{"SUBMITTED|Marco Ortega"});
  EXPECT_TRUE(ActivityLog().contains("Submitted item " + req + " for approval.")) << ActivityLog().toStdString();

  // The approver, whose approvals are capped, approves it within the cap:
  // it becomes a purchase order under the next order number.
  StartAs(Account::LimitedApprover);
  EXPECT_EQ(State().UserName, "Jonas Merrow");
  // The limit is stored under the account's user name. Checking it first shows that the approval
  // below really happens under a cap.
  EXPECT_EQ(MainValue("SELECT AppLimit FROM AppLimits WHERE Account = ?", {State().UserName}), kCappedApproverLimit);
  SelectListed(req);
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  InWindow<frmAppRej>([&](frmAppRej& w) {
    EXPECT_EQ(w.Label6->text(), "Requisition Number:");
    EXPECT_EQ(w.lblNumber->text().trimmed(), req);
    // The answers are prepared inside the window's step because its own approve button raises
    // these prompts, not the button that opens the window.
    Answer(MsgResult::Yes, "Are you sure you want to approve Requisition Number #" + req + "?", "Approve Requisition?");
    ExpectOk("Item has been successfully approved.", "Success");
    Click(w.cmdApprove);
  });
  // A fresh snapshot, so that the earlier submission notice is not counted as the approval's.
  outbox = OutboxMessages();
  Click(Main().cmdApprove);
  // The old number no longer finds the item, but the order keeps it in OrgReqNum, which is the way
  // from requisition to order.
  const QString po = MainValue("SELECT ItemNumber FROM Header WHERE OrgReqNum = ?", {req});
  ASSERT_TRUE(po.startsWith(kSiteOrderPrefix)) << Prompts().toStdString();
  notices = NewMessages(outbox);
  ASSERT_EQ(notices.size(), 1) << "the submitter hears of the approval";
  EXPECT_TRUE(notices[0].contains("Requisition #" + req + " has been APPROVED."));
  EXPECT_TRUE(notices[0].contains("marco.ortega@riverside.example"));
  // The order number is not known until the approval has happened, so this part of the prompt is
  // checked afterwards and not in the prepared answer.
  EXPECT_TRUE(WasAsked("(Requisition will be converted into Purchase Order #" + po + ")")) << Prompts().toStdString();
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, ApprovedBy FROM Header WHERE ItemNumber = ?", {po}),
            QStringList{"PURCHASE ORDER|OPEN|APPROVED|Jonas Merrow"});
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {req}), 0);
  EXPECT_EQ(AttachmentsOf(po), (QStringList{kSupplierAttachmentTitle, "SCOPE OF WORK"}))
      << "the attachments follow the new number";
  EXPECT_TRUE(Listed().contains(po));
  EXPECT_FALSE(Listed().contains(req));
  // Approve follows the item now shown: offered only while it waits for approval.
  const QString shown = Main().lblNumber->text().trimmed();
  EXPECT_EQ(Main().cmdApprove->isEnabled(),
            MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {shown}) == "SUBMITTED")
      << shown.toStdString();
  EXPECT_TRUE(ActivityLog().contains("Approved item " + req)) << ActivityLog().toStdString();

  // The order, printed to a PDF file from its print preview.
  SelectListed(po);
  EXPECT_EQ(Main().lblTypeNumber->text(), "Purchase Order Number:");
  EXPECT_EQ(ShownStatus(), "APPROVED");
  // Declared outside the step because the file is opened after the preview has closed.
  QString pdf;
  InWindow<frmPrint>([&](frmPrint& preview) {
    const QString page = preview.wb->toPlainText();
    EXPECT_TRUE(page.contains(po)) << page.left(1500).toStdString();
    EXPECT_TRUE(page.contains("MOTOR REWIND 10 HP")) << page.left(1500).toStdString();
    pdf = PrintToPdf("order.pdf");
    Click(preview.Picture4);
  });
  Click(Main().Command20);
  ASSERT_FALSE(pdf.isEmpty());
  QFile printed(pdf);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << Prompts().toStdString();
  // The first five bytes are enough: a PDF file begins with "%PDF-".
  EXPECT_TRUE(printed.read(5).startsWith("%PDF")) << "the printout is a PDF file";

  // E-mailed to the supplier as an attachment: the printout and the item's
  // own attachments go with it.
  const MailParts mail = MailShown([&](frmEMail& w) {
    EXPECT_EQ(w.lblMsg->text().trimmed(), "Purchase Order Number: " + po);
    // The default is checked before Option2 is clicked, as the click changes the choice.
    EXPECT_TRUE(w.Option3->isChecked()) << "the supplier is offered first";
    EXPECT_FALSE(w.Combo1->currentText().trimmed().isEmpty());
    Click(w.Option2);
    Type(w.txtNotes, "Please confirm the delivery date.");
    SetTicked(w.chkAttach, true);
  });
  EXPECT_TRUE(mail.text.contains("Purchase Order Number: " + po)) << mail.text.left(2000).toStdString();
  EXPECT_TRUE(mail.text.contains("Please confirm the delivery date.")) << mail.text.left(2000).toStdString();
  ASSERT_TRUE(mail.attachments.contains("scope.txt")) << mail.attachments.keys().join(", ").toStdString();
  EXPECT_EQ(mail.attachments["scope.txt"], "Rewind and balance the motor.");
  QString printout;
  // The printout is found by its ending, as its full name is not fixed here. Without such an
  // attachment the text stays empty and the check below fails, listing the names that were sent.
  for (auto it = mail.attachments.begin(); it != mail.attachments.end(); ++it)
    if (it.key().endsWith(".htm")) printout = it.value();
  EXPECT_TRUE(printout.contains(po) && printout.contains("MOTOR REWIND 10 HP"))
      << "the printout is attached: " << mail.attachments.keys().join(", ").toStdString();

  // Marked ordered by the approver, today.
  InWindow<frmOrdered>([&](frmOrdered& w) {
    EXPECT_EQ(w.cboAccounts->currentText().toUpper(), "JONAS MERROW");
    Click(w.cmdSave);
  });
  ChooseMenu(Main().menOrdered2);
  // OrderedBy is stored in capitals, unlike ApprovedBy above, and the date as month/day/year text.
  EXPECT_EQ(MainRows("SELECT OrderedBy, OrderedOn FROM Header WHERE ItemNumber = ?", {po}),
            QStringList{"JONAS MERROW|" + Today().toString("MM/dd/yyyy")});
  // isHidden asks about the field's own state. isVisible would also be false if a window or pane
  // around it were not on screen.
  EXPECT_FALSE(Main().txtDateOrdered->isHidden()) << "the details pane shows the ordered mark";

  // 2.5 of the 10 parts arrive, with their packing slip.
  InWindow<frmReceive>([&](frmReceive& w) {
    EXPECT_EQ(w.lblType->text().trimmed(), "Purchase Order Number: " + po);
    // The heading and three lines make four rows. This is settled before cells are read, and it
    // makes row 1 the bearing line.
    ASSERT_EQ(w.grdReceive->Rows(), 4);
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcOrdered), "10.0");
    EnterReceipt(w, {1, "2.5", "PS-1001"});
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "2.5");
    // Variance is received plus pending less ordered: 0 + 2.5 - 10 = -7.5.
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcVariance), "-7.5");
    EXPECT_FALSE(w.cmdReceiveAll->isEnabled()) << "receive all is not offered after a line was entered";
    ExpectOk("Item(s) have been successfully received.");
    Click(w.cmdSave);
  });
  Click(Main().cmdReceive);
  // With 7.5 bearings and both other lines outstanding, the order must stay open.
  EXPECT_EQ(MainRows("SELECT Status, ApprovalStatus FROM Header WHERE ItemNumber = ?", {po}),
            QStringList{"OPEN|APPROVED"});
  // A receipt leaves the ordered quantity alone; what has arrived is kept apart in RQty. Lowering
  // Qty instead would lose what was ordered.
  EXPECT_EQ(LinesOf(po), (QStringList{"BRG-6205-2RS-V1001|10.0", "REWIND-10HP|1.0", "HOSE-CUT-050|12.5"}));
  EXPECT_EQ(MainValue("SELECT d.RQty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                      "WHERE h.ItemNumber = ? AND d.LineItem = 1",
                      {po}),
            "2.5");
  QStringList history = HistoryOf(po, 1);
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history[0].endsWith("Jonas Merrow received QTY. 2.5 (PL #PS-1001)")) << history[0].toStdString();
  EXPECT_TRUE(HistoryOf(po, 2).isEmpty());
  EXPECT_TRUE(ActivityLog().contains("Received items on item " + po)) << ActivityLog().toStdString();
  EXPECT_DOUBLE_EQ(StockOf("BRG-6205-2RS"), stockBefore + 2.5);
  EXPECT_EQ(ShownNumber(), po) << "the received order stays shown";
  EXPECT_EQ(ShownStatus(), "APPROVED");
  // The listing's received share: 2.5 of the 23.5 units ordered.
  EXPECT_EQ(Main().MF1->TextMatrix(ListedRow(po), 3).trimmed(), "11%");

  // The receiving window opened again: the rest, and the order closed.
  InWindow<frmReceive>([&](frmReceive& w) {
    // What was pending in the last visit now counts as received, and pending starts again from
    // zero. Had it stayed at 2.5, saving again would book the same parts twice.
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcReceived), "2.5");
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "0.0");
    Answer(MsgResult::Yes, "Mark all items as received and close this Purchase Order? ", "All Received Closure");
    ExpectOk("Purchase Order has been closed.", "P.O. Completed");
    Click(w.cmdReceiveAll);
  });
  Click(Main().cmdReceive);
  EXPECT_EQ(MainRows("SELECT Status, ApprovalStatus FROM Header WHERE ItemNumber = ?", {po}),
            QStringList{"CLOSED|COMPLETE"});
  // Each line is now received in full, equal to its ordered quantity, although only the bearing
  // had an earlier receipt.
  EXPECT_EQ(MainRows("SELECT d.RQty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                     "WHERE h.ItemNumber = ? ORDER BY d.LineItem",
                     {po}),
            (QStringList{"10.0", "1.0", "12.5"}));
  history = HistoryOf(po, 1);
  ASSERT_EQ(history.size(), 2) << "both receipts stay in the line's history";
  EXPECT_TRUE(history[0].endsWith("(PL #PS-1001)"));
  // Receive all books the remainder, 10 - 2.5 = 7.5, and not the full 10. No packing slip was
  // entered, so the text ends at the quantity.
  EXPECT_TRUE(history[1].endsWith("Jonas Merrow received QTY. 7.5")) << history[1].toStdString();
  // Nothing had arrived on the hose line before, so it has one entry for its whole 12.5.
  EXPECT_EQ(HistoryOf(po, 3).size(), 1);
  EXPECT_TRUE(HistoryOf(po, 3)[0].endsWith("received QTY. 12.5"));
  // The increase is measured from the start of the test: 2.5 + 7.5 = 10. Booking the full line at
  // closing would give 12.5.
  EXPECT_DOUBLE_EQ(StockOf("BRG-6205-2RS"), stockBefore + 10);
  EXPECT_EQ(RowsOf(InventoryDb(), "SELECT Item, Qty FROM tRecv WHERE DocNumber = ? ORDER BY rowid", {po}),
            (QStringList{"BRG-6205-2RS|2.5", "BRG-6205-2RS|7.5"}))
      << "only the inventoried line is booked into stock";
  EXPECT_TRUE(ActivityLog().contains("Received and closed item " + po)) << ActivityLog().toStdString();
  // The closed order leaves the open listing; the closed one shows it.
  EXPECT_FALSE(Listed().contains(po));
  EXPECT_NE(ShownNumber(), po);
  // The filter has to change before the order is selected, as SelectListed looks for it in the
  // listing.
  Choose(Main().cboReqStatus, "CLOSED");
  SelectListed(po);
  EXPECT_EQ(ShownStatus(), "COMPLETE");
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "REWIND-10HP", "HOSE-CUT-050"}));
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

// Takes the refused approval and the rejection in one visit to the window. The refusal must change
// nothing, neither the status nor the order counter; the rejection then returns the requisition to
// NOT APPROVED, mails the submitter and files the reminder.
TEST_F(Road, AnApprovalAboveTheLimitIsRefusedAndTheRejectionLeavesTheOriginatorAReminder) {
  // Submitters hear how their requisitions fared.
  SetUpSite();
  StartAs(Account::Regular);
  const QString req =
      CreateRequisitionOf({{"GENERAL ITEM", {}, "CHILLER-300T", "CENTRIFUGAL CHILLER 300 TON", "1", "260000"}});
  ASSERT_TRUE(req.startsWith(kSiteRequisitionPrefix)) << Prompts().toStdString();
  SelectListed(req);
  SubmitShown();

  StartAs(Account::LimitedApprover);
  ASSERT_EQ(MainValue("SELECT AppLimit FROM AppLimits WHERE Account = ?", {State().UserName}), kCappedApproverLimit);
  // Read before the attempt, so that an order number used up by the refused approval would show as
  // a difference.
  const QString counter = MainValue("SELECT POCounter FROM Counters");
  SelectListed(req);
  NewPrompts();
  InWindow<frmAppRej>([&](frmAppRej& w) {
    Answer(MsgResult::OK, "You are not authorized to approve an item for this amount.", "Invalid Authorization");
    Click(w.cmdApprove);
    EXPECT_TRUE(w.isVisible()) << "a refused approval leaves the window open";
    // Checked between the two clicks: after the rejection the status changes, and it could no
    // longer be seen that the refusal left it alone.
    EXPECT_EQ(MainValue("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?", {req}), "SUBMITTED");

    Answer(MsgResult::Yes, "Are you sure you want to reject Requisition Number #" + req + "?", "Reject Item");
    ExpectOk("Item has been successfully rejected.");
    Answer(MsgResult::Yes, "Would you like to create a reminder to the originator explaining the reason for rejection?",
           "Reminder Creation");
    // Stands in for the user typing the reminder. The text set here must come out unchanged as
    // RemText, the last field of the stored row.
    ui->ExpectReminder([](ReminderRequest& r) {
      r.text = "Above my limit: please split the order.";
      return true;
    });
    Click(w.cmdReject);
  });
  // The submission's notice is already in the outbox by now, and the window's step runs only at
  // the next click, so just the rejection's message counts as new.
  const QStringList outbox = OutboxMessages();
  Click(Main().cmdApprove);

  const QStringList notices = NewMessages(outbox);
  ASSERT_EQ(notices.size(), 1) << "the submitter hears of the rejection";
  EXPECT_TRUE(notices[0].contains("Requisition #" + req + " has been REJECTED."));
  EXPECT_TRUE(notices[0].contains("marco.ortega@riverside.example"));
  // A rejection has no approval status of its own: the item stays an open requisition and reads
  // the same as one never submitted.
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus FROM Header WHERE ItemNumber = ?", {req}),
            QStringList{"REQUISITION|OPEN|NOT APPROVED"});
  EXPECT_EQ(MainValue("SELECT POCounter FROM Counters"), counter) << "no order number was taken";
  EXPECT_TRUE(Listed().contains(req));
  SelectListed(req);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  // The host's reminder, for the originator, naming the rejected item.
  const QDate today = Today();
  bool daysOk = false;
  // The setting is text. A failed conversion gives 0, which would quietly expect the reminder to
  // fall due today, so the flag is checked before the number is used.
  const int days = State().ReminderDueDays.trimmed().toInt(&daysOk);
  ASSERT_TRUE(daysOk) << State().ReminderDueDays.toStdString();
  // The due date is the start date plus the setting: with 3 days, a start on 05/10 falls due on
  // 05/13. The person appears in three forms across the row: RemUser is the originator in
  // capitals, Account the approver's login name and CreatedBy the approver's full name.
  EXPECT_EQ(RowsOf(HostUserDb(),
                   "SELECT RemUser, StartDate, DueDate, Subject, CalStyle, ProgId, ItemRef, Account, CreatedBy, "
                   "ReminderFolder, RemText FROM tReminders WHERE ItemRef = ?",
                   {req}),
            QStringList{"MARCO ORTEGA|" + today.toString("MM/dd/yyyy") + "|" +
                        today.addDays(days).toString("MM/dd/yyyy") + "|REJECTED: REQUISITION NUMBER: " + req + "|" +
                        QString::number(State().CalendarStyle) + "|KORVANTE.CLSMAIN|" + req + "|JMERROW|Jonas Merrow|" +
                        State().HostReminderPath + "|Above my limit: please split the order."});
  EXPECT_TRUE(ActivityLog().contains("Rejected item " + req)) << ActivityLog().toStdString();
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

// The request comes in from a separate program run and only waits as a row in InvReorder. The
// window's next refresh turns that row into a document and writes the document's number back into
// it, which is how the test finds what was made.
TEST_F(Road, AReorderRequestOfTheInventoryAddInBecomesAnAutomaticDocumentAtTheNextRefresh) {
  StartAs(Account::Approver);
  // A stocked part that no open item waits for and that has no request yet.
  QString part, warehouse, place;
  for (const QString& row : RowsOf(InventoryDb(),
                                   "SELECT i.Item, i.Warehouse, i.StockLoc FROM Inventory i INNER JOIN tItems t "
                                   "ON t.Item = i.Item INNER JOIN MfgVend m ON m.mItem = i.Item ORDER BY i.Item")) {
    const QStringList f = row.split('|');
    // Counts lines for the part on open items of whatever type. The part must have none, so that
    // the document found later can only stem from this request.
    const int waiting = MainValue(
                            "SELECT COUNT(*) FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                            "WHERE d.ItemPN = ? AND h.Status = 'OPEN'",
                            {f[0]})
                            .toInt();
    if (waiting == 0 && CountOf("InvReorder", "Item = ?", {f[0]}) == 0) {
      part = f[0], warehouse = f[1], place = f[2];
      break;
    }
  }
  ASSERT_FALSE(part.isEmpty()) << "the sample has a stocked part that no open item waits for";
  // Its stock at that place falls below the re-order point, as the
  // inventory add-in finds before it asks for more.
  {
    Database inventory = Database::Open(InventoryDb());
    inventory.Execute("UPDATE Inventory SET Quantity = '0' WHERE Item = ? AND Warehouse = ? AND StockLoc = ?",
                      {part, warehouse, place});
  }
  const QStringList before = Listed();

  // The arguments after --invorder are part, warehouse, place and quantity, in that order, all
  // passed as text.
  const ProgramRun request =
      RunProgram({"--context", ContextFileOf(Account::Approver), "--invorder", part, warehouse, place, "6"});
  ASSERT_TRUE(request.finished);
  EXPECT_EQ(request.exitCode, 0) << request.err.toStdString();
  EXPECT_EQ(request.out.trimmed(), "True");
  // The row begins with '|' because ItemNumber is still empty, which marks a request not yet
  // turned into a document.
  EXPECT_EQ(MainRows("SELECT ItemNumber, Item, WH, SL, RQ FROM InvReorder WHERE Item = ?", {part}),
            QStringList{"|" + part + "|" + warehouse + "|" + place + "|6"});
  EXPECT_EQ(Listed(), before) << "the request waits for the next refresh";

  // Sets the mark for the check at the end, which then counts only prompts raised since here and
  // shows that the refresh asks the user nothing.
  NewPrompts();
  Refresh();
  const QString made = MainValue("SELECT ItemNumber FROM InvReorder WHERE Item = ?", {part});
  ASSERT_FALSE(made.isEmpty()) << "the refresh handled the request\n" << Prompts().toStdString();
  EXPECT_FALSE(before.contains(made));
  EXPECT_TRUE(Listed().contains(made));
  EXPECT_EQ(MainRows("SELECT Status, ApprovalStatus, CreatedBy FROM Header WHERE ItemNumber = ?", {made}),
            QStringList{"OPEN|NOT APPROVED|SYSTEM"});
  // The requested "6" becomes an ordered quantity of "6.0" on a single inventoried line.
  EXPECT_EQ(MainRows("SELECT d.ItemType, d.ItemPN, d.Qty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                     "WHERE h.ItemNumber = ?",
                     {made}),
            QStringList{"INVENTORIED ITEM|" + part + "|6.0"});
  SelectListed(made);
  // Settled before the first line is read, as an empty list would have no element 0.
  ASSERT_EQ(ShownLines().size(), 1u);
  EXPECT_EQ(ShownLines()[0].qty.toDouble(), 6.0);
  EXPECT_TRUE(NewPrompts().empty()) << Prompts().toStdString();
  EXPECT_TRUE(ui->Unused().isEmpty());
}

// The add-in's texts reach the request as they are, "-5" and "" too: each
// call answers True and is filed. No document is made for such a quantity;
// the refresh logs the request with it and removes it.
TEST_F(Road, AReorderRequestOfAnyQuantityIsFiledAndOneNoLineCanOrderGoesAtTheRefresh) {
  StartAs(Account::Approver);
  QStringList parts;
  for (const QString& row : RowsOf(InventoryDb(), "SELECT Item FROM tItems ORDER BY Item")) {
    if (CountOf("InvReorder", "Item = ?", {row}) == 0) parts << row;
  }
  // Two parts are needed, one for each quantity, since they are addressed by index below.
  ASSERT_GE(parts.size(), 2);
  const QStringList before = Listed();
  const QString quantities[] = {"-5", ""};
  for (int i = 0; i < 2; ++i) {
    // Names the quantity in a failure message, as both rounds run the same checks.
    SCOPED_TRACE(quantities[i].toStdString());
    const ProgramRun request = RunProgram(
        {"--context", ContextFileOf(Account::Approver), "--invorder", parts[i], "MAIN", "E-01-01", quantities[i]});
    ASSERT_TRUE(request.finished);
    EXPECT_EQ(request.exitCode, 0) << request.err.toStdString();
    EXPECT_EQ(request.out.trimmed(), "True");
    // The quantity is stored as it was sent: for the empty one the row simply ends with '|' after
    // the place.
    EXPECT_EQ(MainRows("SELECT ItemNumber, Item, WH, SL, RQ FROM InvReorder WHERE Item = ?", {parts[i]}),
              QStringList{"|" + parts[i] + "|MAIN|E-01-01|" + quantities[i]});
  }

  NewPrompts();
  Refresh();
  EXPECT_EQ(Listed(), before) << "no document for either request";
  for (int i = 0; i < 2; ++i) {
    // These rows are deleted, whereas a request that led to a document keeps its row and gets the
    // document's number.
    EXPECT_EQ(CountOf("InvReorder", "Item = ?", {parts[i]}), 0) << parts[i].toStdString();
    // The quantity is quoted in the log, so the empty one still shows, as "".
    EXPECT_TRUE(ActivityLog().contains("reorder request for part " + parts[i] +
                                       " at MAIN E-01-01 removed: its quantity \"" + quantities[i] + "\""))
        << ActivityLog().toStdString();
  }
  EXPECT_TRUE(NewPrompts().empty()) << Prompts().toStdString();
}

// Both desks start from the same stored quantity. The one that saves second must be refused,
// because writing its own total would wipe out the other's receipt. The other desk runs as a
// separate process with its own windows.
TEST_F(Road, TwoWorkstationsReceivingOneOrderAtOnceOverwriteNothing) {
  // An approved open order with a line still outstanding, and that line's
  // row in the receiving grid (the lines in their order).
  QString po;
  int row = 0;
  QString id;
  for (const QString& number : MainRows("SELECT ItemNumber FROM Header WHERE ItemType = 'PURCHASE ORDER' AND "
                                        "Status = 'OPEN' AND ApprovalStatus = 'APPROVED' ORDER BY ID")) {
    const QStringList lines = MainRows(
        "SELECT d.DetailID, d.Qty, d.RQty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
        "WHERE h.ItemNumber = ? ORDER BY d.LineItem",
        {number});
    for (int i = 0; i < lines.size() && po.isEmpty(); ++i) {
      const QStringList f = lines[i].split('|');
      // The line needs room for a whole unit: 9.5 received of 10 is passed over, since 10.5 would
      // exceed the order. Grid row 0 is the heading, so line index 0 is row 1.
      if (f[2].toDouble() + 1 <= f[1].toDouble()) po = number, row = i + 1, id = f[0];
    }
    if (!po.isEmpty()) break;
  }
  ASSERT_FALSE(po.isEmpty()) << "the sample has an approved order with a line outstanding";
  // Queries anew at each call, so the same expression gives the line before and after the two
  // receipts. It goes by DetailID, which names one line whatever its position.
  const auto lineNow = [&] { return MainRows("SELECT RQty, RecvHist FROM Details WHERE DetailID = ?", {id}); };
  const QStringList before = lineNow();
  const double receivedBefore = before[0].section('|', 0, 0).toDouble();

  StartAs(Account::Approver);
  SelectListed(po);
  ProgramRun other;
  InWindow<frmReceive>([&](frmReceive& w) {
    // The entry is typed before the other desk starts, so this window holds quantities that are
    // out of date by the time it is saved.
    EnterReceipt(w, {row, "1", "PS-DESK-1"});
    ASSERT_EQ(w.grdReceive->TextMatrix(row, rcPending), "1.0");
    // Meanwhile a regular account at another desk receives on the same
    // line through its own windows, and saves first.
    other = RunExecutable(QStringLiteral(ROAD_WORKSTATION),
                          {ContextFileOf(Account::Regular), po, QString::number(row), "1", "PS-DESK-2"});
    ASSERT_TRUE(other.finished);
    Answer(MsgResult::OK, "This item was changed by another user. It will be reloaded.", "Item Changed");
    Click(w.cmdSave);
    EXPECT_TRUE(w.isVisible()) << "the refused receipt leaves the window open, reloaded";
    // The reload brings in the other desk's unit and drops the entry typed here. Pending must be
    // 0.0, or a second click on save would book a unit nobody confirmed against the new figures.
    EXPECT_EQ(NumberFromDisplay(w.grdReceive->TextMatrix(row, rcReceived)), receivedBefore + 1);
    EXPECT_EQ(w.grdReceive->TextMatrix(row, rcPending), "0.0");
    // Leaves without saving again, so the other desk's receipt remains the only one.
    Click(w.Command2);
  });
  Click(Main().cmdReceive);

  EXPECT_EQ(other.exitCode, 0) << other.out.toStdString() << other.err.toStdString();
  EXPECT_TRUE(other.out.contains("\"Item(s) have been successfully received.\"")) << other.out.toStdString();
  EXPECT_FALSE(other.out.contains("changed by another user")) << other.out.toStdString();
  const QStringList after = lineNow();
  ASSERT_EQ(after.size(), 1);
  // With 2 received before, the result is 3; had this desk's unit been added as well, it would be
  // 4.
  EXPECT_EQ(after[0].section('|', 0, 0).toDouble(), receivedBefore + 1) << "one receipt of 1, not two";
  // Takes everything after the first '|', so a history that contains the separator itself is not
  // cut short.
  const QString history = after[0].section('|', 1);
  // New receipts are added behind the old text, so the earlier history must still be its
  // beginning.
  EXPECT_TRUE(history.startsWith(before[0].section('|', 1).trimmed())) << "the older receipts stay";
  EXPECT_TRUE(history.endsWith("Marco Ortega received QTY. 1.0 (PL #PS-DESK-2)")) << history.toStdString();
  EXPECT_FALSE(history.contains("PS-DESK-1"));
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

}  // namespace
}  // namespace veltrane::test
