// The team's work on a site its administrator has set up: requisitions by a
// regular account, approvals by the two approvers within their limits, a
// rejection and a resubmission, the notices each step sends, two desks
// receiving one of the new orders at once, and a stock shortage in the
// inventory add-in turned into a document of the site.

#include <QDir>
#include <QRegularExpression>

#include "road_steps.h"
#include "support/sent_mail.h"

namespace veltrane::test {
namespace {

class TeamRoad : public Road {
 protected:
  // The messages of the host's outbox from the `from`th on, oldest first,
  // as a mail program reads them.
  std::vector<SentMail> MailFrom(qsizetype from) {
    const std::vector<SentMail> all = ReadSentMails(SamplePath("host/mail/outbox"));
    return from < qsizetype(all.size()) ? std::vector<SentMail>(all.begin() + from, all.end())
                                        : std::vector<SentMail>{};
  }
  qsizetype Mailed() const { return OutboxMessages().size(); }

  // The TOTAL: row of the details pane.
  QString ShownTotal() {
    const FlexGrid* grid = Main().grdLineItems;
    for (int r = grid->Rows() - 1; r > 0; --r) {
      if (grid->TextMatrix(r, 4).trimmed() == "TOTAL:") return grid->TextMatrix(r, 5).trimmed();
    }
    return {};
  }
  // An amount as the windows show it ("4,410.00").
  static double Amount(QString text) { return text.remove(',').toDouble(); }

  QString HeaderOf(const QString& number, const QString& fields) {
    return MainValue("SELECT " + fields + " FROM Header WHERE ItemNumber = ?", {number});
  }

  // Approves the shown submitted requisition in the approval window; returns
  // the order number the approval's question announced.
  QString ApproveShownRequisition() {
    const QString req = ShownNumber();
    InWindow<frmAppRej>([&](frmAppRej& w) {
      EXPECT_EQ(w.lblNumber->text().trimmed(), req);
      Answer(MsgResult::Yes, "Are you sure you want to approve Requisition Number #" + req + "?",
             "Approve Requisition?");
      ExpectOk("Item has been successfully approved.", "Success");
      Click(w.cmdApprove);
    });
    NewPrompts();
    Click(Main().cmdApprove);
    for (const AskedPrompt& p : NewPrompts()) {
      static const QRegularExpression announced(R"(converted into Purchase Order #(\S+)\))");
      const QRegularExpressionMatch m = announced.match(p.text);
      if (m.hasMatch()) return m.captured(1);
    }
    ADD_FAILURE() << "no approval question named the order\n" << Prompts().toStdString();
    return {};
  }
};

// A notice as its reader sees it: recipient, subject and the text a mail
// program shows beside the HTML (the footer left out).
struct Notice {
  QString toName, toAddress, subject, text;
};

void ExpectNotices(const std::vector<SentMail>& sent, const std::vector<Notice>& expected) {
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE("notice " + std::to_string(i + 1) + ": " + expected[i].subject.toStdString());
    EXPECT_EQ(sent[i].toName, expected[i].toName);
    EXPECT_EQ(sent[i].toAddress, expected[i].toAddress);
    EXPECT_EQ(sent[i].subject, expected[i].subject);
    EXPECT_EQ(sent[i].plainText.trimmed(),
              expected[i].text + "\n\nThis is an automated notification sent from your Tovu CMMS.");
    EXPECT_EQ(sent[i].defects, 0);
  }
}

const QString kJonas = QStringLiteral("Jonas Merrow");
const QString kJonasMail = QStringLiteral("jonas.merrow@riverside.example");
const QString kMarco = QStringLiteral("Marco Ortega");
const QString kMarcoMail = QStringLiteral("marco.ortega@riverside.example");

TEST_F(TeamRoad, TwoRequisitionsAreApprovedWithinEachApproversLimitAfterARejectionAndReceivedAtTwoDesks) {
  SetUpSite();
  const double stockBefore = StockOf("BRG-6205-2RS");

  // --- A regular account writes two requisitions and submits them --------------
  StartAs(Account::Regular);
  const QString overhaul =
      CreateRequisitionOf({{"GENERAL ITEM", {}, "COMP-OVH-75", "AIR COMPRESSOR OVERHAUL 75 HP", "1", "4200"},
                           {"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, "2", {}}});
  const QString bearings = CreateRequisitionOf({{"INVENTORIED ITEM", "BRG-6205-2RS", {}, {}, "6", {}},
                                                {"GENERAL ITEM", {}, "SEAL-KIT-GBX", "GEARBOX SEAL KIT", "2", "140"}});
  ASSERT_TRUE(overhaul.startsWith(kSiteRequisitionPrefix)) << overhaul.toStdString() << "\n" << Prompts().toStdString();
  ASSERT_TRUE(bearings.startsWith(kSiteRequisitionPrefix)) << bearings.toStdString();
  ASSERT_NE(overhaul, bearings);
  EXPECT_EQ(ShownNumber(), bearings) << "the saved requisition is shown";
  EXPECT_TRUE(Listed().contains(overhaul));
  EXPECT_TRUE(Listed().contains(bearings));
  // The date the submissions' notices give.
  const QString overhaulNeeded = HeaderOf(overhaul, "DateNeeded").trimmed();
  const QString bearingsNeeded = HeaderOf(bearings, "DateNeeded").trimmed();

  SelectListed(overhaul);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  EXPECT_EQ(Main().lblTypeNumber->text(), "Requisition Number:");
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"COMP-OVH-75", "BRG-6205-2RS-V1001"}));
  const QString overhaulTotal = ShownTotal();
  EXPECT_GT(Amount(overhaulTotal), Amount(kCappedApproverLimit))
      << "above the capped approver's limit: " << overhaulTotal.toStdString();
  const qsizetype mailedBefore = Mailed();
  SubmitShown();
  EXPECT_EQ(ShownNumber(), overhaul);
  EXPECT_EQ(ShownStatus(), "SUBMITTED");

  SelectListed(bearings);
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"BRG-6205-2RS-V1001", "SEAL-KIT-GBX"}));
  const QString bearingsTotal = ShownTotal();
  SubmitShown();
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  EXPECT_EQ(MainRows("SELECT ItemNumber, ApprovalStatus, SubmittedBy, CreatedBy FROM Header WHERE ItemNumber IN (?, ?) "
                     "ORDER BY ID",
                     {overhaul, bearings}),
            (QStringList{overhaul + "|SUBMITTED|" + kMarco + "|" + kMarco,
                         bearings + "|SUBMITTED|" + kMarco + "|" + kMarco}));

  EXPECT_EQ(Mailed(), mailedBefore + 2) << "the capped approver hears of each submission";

  // --- The capped approver: one refused and rejected, one approved --------------
  StartAs(Account::LimitedApprover);
  ASSERT_EQ(State().UserName, kJonas);
  SelectListed(overhaul);
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  EXPECT_EQ(ShownTotal(), overhaulTotal);
  InWindow<frmAppRej>([&](frmAppRej& w) {
    Answer(MsgResult::OK, "You are not authorized to approve an item for this amount.", "Invalid Authorization");
    Click(w.cmdApprove);
    EXPECT_TRUE(w.isVisible()) << "the refusal leaves the window open";
    EXPECT_EQ(HeaderOf(overhaul, "ApprovalStatus"), "SUBMITTED");

    Answer(MsgResult::Yes, "Are you sure you want to reject Requisition Number #" + overhaul + "?", "Reject Item");
    ExpectOk("Item has been successfully rejected.");
    Answer(MsgResult::Yes, "Would you like to create a reminder to the originator explaining the reason for rejection?",
           "Reminder Creation");
    ui->ExpectReminder([](ReminderRequest& r) {
      r.text = "Over my limit: the administrator approves it.";
      return true;
    });
    Click(w.cmdReject);
  });
  Click(Main().cmdApprove);
  EXPECT_EQ(HeaderOf(overhaul, "ItemType || '|' || Status || '|' || ApprovalStatus"), "REQUISITION|OPEN|NOT APPROVED");
  EXPECT_TRUE(Listed().contains(overhaul));
  SelectListed(overhaul);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  EXPECT_EQ(RowsOf(HostUserDb(), "SELECT RemUser, Subject, RemText FROM tReminders WHERE ItemRef = ?", {overhaul}),
            QStringList{kMarco.toUpper() + "|REJECTED: REQUISITION NUMBER: " + overhaul +
                        "|Over my limit: the administrator approves it."});
  EXPECT_EQ(Mailed(), mailedBefore + 3) << "the submitter hears of the rejection";

  SelectListed(bearings);
  EXPECT_EQ(ShownTotal(), bearingsTotal);
  EXPECT_LE(Amount(bearingsTotal), Amount(kCappedApproverLimit));
  const QString bearingsOrder = ApproveShownRequisition();
  ASSERT_TRUE(bearingsOrder.startsWith(kSiteOrderPrefix)) << bearingsOrder.toStdString();
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, ApprovedBy, OrgReqNum FROM Header WHERE ItemNumber = ?",
                     {bearingsOrder}),
            QStringList{"PURCHASE ORDER|OPEN|APPROVED|" + kJonas + "|" + bearings});
  EXPECT_EQ(CountOf("Header", "ItemNumber = ?", {bearings}), 0);
  EXPECT_TRUE(Listed().contains(bearingsOrder));
  EXPECT_FALSE(Listed().contains(bearings));
  EXPECT_EQ(Mailed(), mailedBefore + 4) << "the submitter hears of the approval";

  // --- The regular account resubmits the rejected requisition ---------------------
  StartAs(Account::Regular);
  SelectListed(overhaul);
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  SubmitShown();
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  EXPECT_EQ(Mailed(), mailedBefore + 5) << "the capped approver hears of the resubmission";

  // --- The administrator approves it within the higher limit ---------------------
  StartAs(Account::Approver);
  ASSERT_EQ(State().UserName, kAdministrator);
  SelectListed(overhaul);
  EXPECT_EQ(ShownStatus(), "SUBMITTED");
  const QString overhaulOrder = ApproveShownRequisition();
  ASSERT_TRUE(overhaulOrder.startsWith(kSiteOrderPrefix)) << overhaulOrder.toStdString();
  EXPECT_NE(overhaulOrder, bearingsOrder);
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, ApprovedBy, OrgReqNum FROM Header WHERE ItemNumber = ?",
                     {overhaulOrder}),
            QStringList{"PURCHASE ORDER|OPEN|APPROVED|" + kAdministrator + "|" + overhaul});
  EXPECT_EQ(Mailed(), mailedBefore + 6) << "the submitter hears of the approval";

  // Every notice, as its reader sees it: the approver is named as the
  // notification rules hold the account, the submitter as stamped.
  const QString rule = MainValue("SELECT Account FROM NotifyRules WHERE Rule = 'NEEDSAPPROVAL'").trimmed();
  ASSERT_EQ(rule.toUpper(), kJonas.toUpper());
  const auto needsApproval = [&](const QString& number, const QString& needed) {
    return Notice{rule, kJonasMail, "Approval Required for Requisition #" + number + ".",
                  "Requisition #" + number + " requires your approval.\n\nSupplier:\nNORTHFIELD BEARING CO\n\n" +
                      "Date Needed:\n" + needed + "\n\nSubmitted By:\n" + kMarco};
  };
  const auto approved = [&](const QString& req, const QString& by, const QString& po) {
    return Notice{kMarco.toUpper(), kMarcoMail, "Requisition #" + req + " has been APPROVED.",
                  "Requisition #" + req + " has been approved by " + by +
                      ".\n\nThe requisition has been converted into PO #" + po + "."};
  };
  ExpectNotices(
      MailFrom(mailedBefore),
      {needsApproval(overhaul, overhaulNeeded),
       needsApproval(bearings, bearingsNeeded),
       {kMarco.toUpper(), kMarcoMail, "Requisition #" + overhaul + " has been REJECTED.",
        "Requisition #" + overhaul + " has been rejected by " + kJonas +
            ".\n\nPlease check your REMINDERS from your Tovu Console to review the reason for the rejection."},
       approved(bearings, kJonas, bearingsOrder),
       needsApproval(overhaul, overhaulNeeded),
       approved(overhaul, kAdministrator, overhaulOrder)});

  SelectListed(overhaulOrder);
  EXPECT_EQ(Main().lblTypeNumber->text(), "Purchase Order Number:");
  EXPECT_EQ(ShownStatus(), "APPROVED");
  EXPECT_EQ(ShownPartNumbers(), (QStringList{"COMP-OVH-75", "BRG-6205-2RS-V1001"}));
  EXPECT_EQ(ShownTotal(), overhaulTotal);

  // --- Two desks receive on the capped approver's order at once ------------------
  SelectListed(bearingsOrder);
  EXPECT_EQ(ShownStatus(), "APPROVED");
  ProgramRun other;
  InWindow<frmReceive>([&](frmReceive& w) {
    EXPECT_EQ(w.lblType->text().trimmed(), "Purchase Order Number: " + bearingsOrder);
    ASSERT_EQ(w.grdReceive->TextMatrix(1, rcOrdered), "6.0");
    EnterReceipt(w, {1, "4", "PS-FRONT-1"});
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "4.0");
    // Meanwhile the regular account receives 1 on the same line at the
    // back desk, and saves first.
    other = RunExecutable(QStringLiteral(ROAD_WORKSTATION),
                          {ContextFileOf(Account::Regular), bearingsOrder, "1", "1", "PS-BACK-1"});
    ASSERT_TRUE(other.finished);
    Answer(MsgResult::OK, "This item was changed by another user. It will be reloaded.", "Item Changed");
    Click(w.cmdSave);
    EXPECT_TRUE(w.isVisible()) << "the refused receipt leaves the window open, reloaded";
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcReceived), "1.0");
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "0.0");

    // Entered again on what the other desk left: the rest of the bearings.
    EnterReceipt(w, {1, "5", "PS-FRONT-2"});
    ExpectOk("Item(s) have been successfully received.");
    Click(w.cmdSave);
  });
  Click(Main().cmdReceive);
  EXPECT_EQ(other.exitCode, 0) << other.out.toStdString() << other.err.toStdString();
  EXPECT_TRUE(other.out.contains("\"Item(s) have been successfully received.\"")) << other.out.toStdString();
  EXPECT_FALSE(other.out.contains("changed by another user")) << other.out.toStdString();

  const QStringList history = HistoryOf(bearingsOrder, 1);
  ASSERT_EQ(history.size(), 2) << history.join("\n").toStdString();
  EXPECT_TRUE(history[0].endsWith(kMarco + " received QTY. 1.0 (PL #PS-BACK-1)")) << history[0].toStdString();
  EXPECT_TRUE(history[1].endsWith(kAdministrator + " received QTY. 5.0 (PL #PS-FRONT-2)")) << history[1].toStdString();
  EXPECT_EQ(MainRows("SELECT d.RQty FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                     "WHERE h.ItemNumber = ? ORDER BY d.LineItem",
                     {bearingsOrder}),
            (QStringList{"6.0", "0.0"}));
  EXPECT_EQ(RowsOf(InventoryDb(), "SELECT Item, Qty FROM tRecv WHERE DocNumber = ? ORDER BY rowid", {bearingsOrder}),
            (QStringList{"BRG-6205-2RS|1.0", "BRG-6205-2RS|5.0"}))
      << "each desk's receipt is booked into stock once, the refused one never";
  EXPECT_DOUBLE_EQ(StockOf("BRG-6205-2RS"), stockBefore + 6);
  EXPECT_EQ(ShownNumber(), bearingsOrder);
  ASSERT_EQ(ShownLines().size(), 2u);
  EXPECT_EQ(ShownLines()[0].qty, "6.0");
  // The listing's received share: the 6 bearings of the 8 units ordered.
  EXPECT_EQ(Main().MF1->TextMatrix(ListedRow(bearingsOrder), 3).trimmed(), "75%");
  EXPECT_EQ(HeaderOf(bearingsOrder, "Status || '|' || ApprovalStatus"), "OPEN|APPROVED")
      << "the seal kits are still to come";
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

TEST_F(TeamRoad, AShortageInTheInventoryAddInBecomesOneOrderOfTheSiteThatIsApprovedAndReceivedIntoStock) {
  SetUpSite();
  // The contactors at the main store, which no open item waits for, and the
  // fuses, stocked well above their re-order point.
  const QString part = QStringLiteral("CTR-40A-3P"), refilled = QStringLiteral("FUSE-30A-J");
  const QString warehouse = QStringLiteral("MAIN");
  struct Place {
    QString location;
    double quantity = 0, point = 0;
  };
  const auto placeOf = [&](const QString& item) {
    const QStringList rows =
        RowsOf(InventoryDb(), "SELECT StockLoc, Quantity, ReOrderPT FROM Inventory WHERE Item = ? AND Warehouse = ?",
               {item, warehouse});
    EXPECT_EQ(rows.size(), 1) << item.toStdString() << " is stocked once at the main store";
    const QStringList f = rows.value(0).split('|');
    return Place{f.value(0), f.value(1).toDouble(), f.value(2).toDouble()};
  };
  const Place store = placeOf(part), fuses = placeOf(refilled);
  ASSERT_GT(store.quantity, store.point) << "not short before the stores issue them";
  ASSERT_GT(fuses.quantity, fuses.point);
  for (const QString& item : {part, refilled}) {
    ASSERT_EQ(MainValue("SELECT COUNT(*) FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
                        "WHERE d.ItemPN = ? AND h.Status = 'OPEN'",
                        {item}),
              "0")
        << item.toStdString() << " is on no open item";
    ASSERT_EQ(CountOf("InvReorder", "Item = ?", {item}), 0);
  }

  // The stores issue contactors through the inventory add-in: its stock at
  // the place falls below the re-order point, and the add-in asks for 6.
  // The fuses' request comes from a count since corrected upward.
  {
    Database inventory = Database::Open(InventoryDb());
    inventory.Execute("UPDATE Inventory SET Quantity = ? WHERE Item = ? AND Warehouse = ? AND StockLoc = ?",
                      {QString::number(store.point - 2), part, warehouse, store.location});
  }
  const double shortStock = StockOf(part);
  StartAs(Account::Regular);
  const QStringList before = Listed();
  for (const QString& item : {part, refilled}) {
    const QString at = item == part ? store.location : fuses.location;
    const ProgramRun request =
        RunProgram({"--context", ContextFileOf(Account::Regular), "--invorder", item, warehouse, at, "6"});
    ASSERT_TRUE(request.finished);
    EXPECT_EQ(request.exitCode, 0) << request.err.toStdString();
    EXPECT_EQ(request.out.trimmed(), "True") << item.toStdString();
  }
  EXPECT_EQ(MainRows("SELECT ItemNumber, Item, RQ FROM InvReorder ORDER BY Item"),
            (QStringList{"|" + part + "|6", "|" + refilled + "|6"}));
  EXPECT_EQ(Listed(), before) << "the requests wait for the next refresh";

  // The next refresh makes the contactors' order (the site's automatic
  // documents are orders), numbered as the site numbers its orders, and
  // drops the fuses' request.
  NewPrompts();
  Refresh();
  EXPECT_TRUE(NewPrompts().empty()) << Prompts().toStdString();
  const QString order = MainValue("SELECT ItemNumber FROM InvReorder WHERE Item = ?", {part});
  ASSERT_TRUE(order.startsWith(kSiteOrderPrefix)) << order.toStdString();
  EXPECT_EQ(CountOf("InvReorder", "Item = ?", {refilled}), 0) << "the fuses are not short";
  EXPECT_EQ(Listed().size(), before.size() + 1) << "one document, for the contactors only";
  EXPECT_TRUE(Listed().contains(order));
  const QString supplier = HeaderOf(order, "Supplier");
  const QString vendorPart =
      RowsOf(InventoryDb(), "SELECT OrgPartNo FROM MfgVend WHERE mItem = ? AND CompName = ?", {part, supplier})
          .value(0);
  ASSERT_FALSE(vendorPart.isEmpty()) << "addressed to a supplier of the part: " << supplier.toStdString();
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, CreatedBy FROM Header WHERE ItemNumber = ?", {order}),
            QStringList{"PURCHASE ORDER|OPEN|NOT APPROVED|SYSTEM"});
  SelectListed(order);
  EXPECT_EQ(Main().lblTypeNumber->text(), "Purchase Order Number:");
  EXPECT_EQ(ShownStatus(), "NOT APPROVED");
  EXPECT_EQ(Main().txtSupp1->text(), supplier);
  EXPECT_FALSE(Main().picSysGen->isHidden()) << "the order is marked as the system's";
  ASSERT_EQ(ShownLines().size(), 1u);
  EXPECT_EQ(ShownLines()[0].mfgPn, vendorPart);
  EXPECT_EQ(ShownLines()[0].qty, "6.0");

  // The capped approver approves it in place, within the cap; nobody
  // submitted it, so nobody is told.
  StartAs(Account::LimitedApprover);
  SelectListed(order);
  EXPECT_LE(Amount(ShownTotal()), Amount(kCappedApproverLimit)) << ShownTotal().toStdString();
  const qsizetype mailed = Mailed();
  Answer(MsgResult::Yes, "Are you sure you want to approve Purchase Order Number #" + order + "?",
         "Approve Purchase Order?");
  ExpectOk("Item has been successfully approved.", "Success");
  Click(Main().cmdApprove);
  EXPECT_EQ(MainRows("SELECT ItemType, Status, ApprovalStatus, ApprovedBy FROM Header WHERE ItemNumber = ?", {order}),
            QStringList{"PURCHASE ORDER|OPEN|APPROVED|" + kJonas});
  EXPECT_EQ(Mailed(), mailed);
  SelectListed(order);
  EXPECT_EQ(ShownStatus(), "APPROVED");
  EXPECT_EQ(MainRows("SELECT ItemNumber, Item FROM InvReorder"), QStringList{order + "|" + part});

  // Still short while the order is open, the add-in asks again: the request
  // on file stands, and the refresh makes no second document.
  const ProgramRun again = RunProgram(
      {"--context", ContextFileOf(Account::LimitedApprover), "--invorder", part, warehouse, store.location, "6"});
  ASSERT_TRUE(again.finished);
  EXPECT_EQ(again.out.trimmed(), "True");
  const QStringList ordered = Listed();
  Refresh();
  EXPECT_EQ(Listed(), ordered);
  EXPECT_EQ(MainRows("SELECT ItemNumber, Item FROM InvReorder"), QStringList{order + "|" + part});

  // The contactors arrive: received in full, the order closes, the stock
  // is booked and the request is done with.
  SelectListed(order);
  InWindow<frmReceive>([&](frmReceive& w) {
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcOrdered), "6.0");
    Answer(MsgResult::Yes, "Mark all items as received and close this Purchase Order? ", "All Received Closure");
    ExpectOk("Purchase Order has been closed.", "P.O. Completed");
    Click(w.cmdReceiveAll);
  });
  Click(Main().cmdReceive);
  EXPECT_EQ(HeaderOf(order, "Status || '|' || ApprovalStatus"), "CLOSED|COMPLETE");
  EXPECT_FALSE(Listed().contains(order));
  EXPECT_EQ(CountOf("InvReorder", "Item = ?", {part}), 0);
  EXPECT_DOUBLE_EQ(StockOf(part), shortStock + 6);
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

}  // namespace
}  // namespace veltrane::test
