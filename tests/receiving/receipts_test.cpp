// Writing a receipt: received totals and history lines, the refusal of a
// receipt computed from quantities another workstation has since changed,
// and all-or-nothing under injected faults.

#include <QLocale>

#include "approval/workflow.h"
#include "receiving/receipts.h"
#include "receiving_fixture.h"
#include "support/db_snapshot.h"

namespace veltrane::test {
namespace {

class Receipts : public ReceivingTest {
 protected:
  // The rows as the receiving window holds them after loading, with the
  // given pending quantities.
  std::vector<ReceiptRow> Rows(const QStringList& pending, const QStringList& slips = {}) {
    const auto order = LoadReceivingOrder(kOrder);
    EXPECT_TRUE(order.has_value());
    std::vector<ReceiptRow> rows;
    // EXPECT_TRUE does not end the function, so the loop tests order again before using it.
    for (size_t i = 0; order && i < order->lines.size(); ++i) {
      const ReceivingLine& l = order->lines[i];
      ReceiptRow r;
      r.detailId = l.detailId;
      r.ordered = l.qty;
      r.received = l.rqty;
      // Keeps the total as it was loaded, apart from received, which a test may edit. WriteReceipt
      // refuses the receipt when the stored total or history has changed since loading.
      r.loadedRQty = l.rqty;
      r.history = l.history;
      // Lists shorter than the order are filled up: a line without a pending quantity receives
      // "0.0" and has no slip.
      r.pending = i < size_t(pending.size()) ? pending[int(i)] : QStringLiteral("0.0");
      r.packingSlip = i < size_t(slips.size()) ? slips[int(i)] : QString();
      rows.push_back(r);
    }
    return rows;
  }
};

TEST_F(Receipts, LoadsTheLinesInOrderWithTheirCosts) {
  Exec("UPDATE Details SET CPU = NULL WHERE LineItem = 3");
  const auto order = LoadReceivingOrder(kOrder);
  ASSERT_TRUE(order.has_value());
  EXPECT_EQ(order->approvalStatus, "APPROVED");
  ASSERT_EQ(order->lines.size(), 3u);
  EXPECT_EQ(order->lines[0].part, "P-100");
  EXPECT_EQ(order->lines[0].cost, "12.50");
  EXPECT_EQ(order->lines[1].cost, "0.00");  // an empty cost
  EXPECT_EQ(order->lines[2].cost, "");      // a missing one
  EXPECT_EQ(order->lines[2].history, "12/01/2026 09:00:00 AM - DANA received QTY. 3.0");
}

TEST_F(Receipts, ASaveStoresTheTotalAndOneHistoryLinePerReceivingLine) {
  const ReceiptOutcome out = WriteReceipt(kOrder, "APPROVED", Rows({"2.5", "0.0", "0.0"}, {"A123", "B9", ""}),
                                          ReceiptCommand::Save, CurrentReceiptStamp());
  EXPECT_EQ(out.result, ReceiptWrite::Written);
  EXPECT_TRUE(out.anyReceived);
  EXPECT_FALSE(out.allComplete);
  // 4 already received plus 2.5 pending gives 6.5.
  EXPECT_EQ(LineField(1, "RQty"), "6.5");
  EXPECT_EQ(LineField(1, "RecvHist"), "12/15/2026 02:05:09 PM - STOREMAN received QTY. 2.5 (PL #A123)");
  // Nothing received: the total is rewritten, the slip and history are not.
  EXPECT_EQ(LineField(2, "RQty"), "0.0");
  EXPECT_EQ(LineField(2, "RecvHist"), "");
  EXPECT_EQ(LineField(3, "RQty"), "3.0");
  // A plain save leaves the reorder requests alone; both rows of the fixture are still there.
  EXPECT_EQ(Count("InvReorder"), 2);
}

TEST_F(Receipts, LaterReceiptsAppendAfterACrLf) {
  State().UserName = "O'HARA";
  const QString stamp = QStringLiteral("12/16/2026 08:00");
  ASSERT_EQ(
      WriteReceipt(kOrder, "APPROVED", Rows({"0", "1234.5", "1"}), ReceiptCommand::ReceiveAllNoClose, stamp).result,
      ReceiptWrite::Written);
  // The stored total has no thousands separator, as it is read back as a number; the history line
  // for people shows the same quantity as 1,234.5.
  EXPECT_EQ(LineField(2, "RQty"), "1234.5");
  EXPECT_EQ(LineField(2, "RecvHist"), "12/16/2026 08:00 - O'HARA received QTY. 1,234.5");
  EXPECT_EQ(LineField(3, "RecvHist"),
            "12/01/2026 09:00:00 AM - DANA received QTY. 3.0\r\n12/16/2026 08:00 - O'HARA received QTY. 1.0");
  EXPECT_EQ(LineField(3, "RQty"), "4.0");
  // Receiving everything without closing clears the order's reorder requests only.
  EXPECT_EQ(Count("InvReorder", "ItemNumber = ?", {kOrder}), 0);
  EXPECT_EQ(Count("InvReorder"), 1);
  // The command's result differs from closing here: the header stays open although its requests
  // are gone.
  EXPECT_EQ(HeaderField("Status"), "OPEN");
}

TEST_F(Receipts, QuantitiesAreStoredWithAPointWhateverTheLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const ReceiptOutcome out =
      WriteReceipt(kOrder, "APPROVED", Rows({"2.5"}, {"A123"}), ReceiptCommand::Save, CurrentReceiptStamp());
  // Restored right after the write, so that the checks below read the stored text under the usual
  // locale.
  QLocale::setDefault(before);
  EXPECT_EQ(out.result, ReceiptWrite::Written);
  EXPECT_EQ(LineField(1, "RQty"), "6.5");
  EXPECT_TRUE(LineField(1, "RecvHist").endsWith("received QTY. 2.5 (PL #A123)"));
}

TEST_F(Receipts, AReceiptOverAnotherWorkstationsIsRefusedAndWritesNothing) {
  struct Case {
    const char* what;
    QString sql;
  };
  const Case cases[] = {
      {"received total", "UPDATE Details SET RQty = '5.0' WHERE LineItem = 1"},
      {"history", "UPDATE Details SET RecvHist = 'x' WHERE LineItem = 2"},
      {"a line added",
       "INSERT INTO Details (ReqHeaderID, LineItem, Qty) VALUES (" + QString::number(headerId_) + ", 4, '1')"},
      {"order closed", "UPDATE Header SET ApprovalStatus = 'CANCELLED', Status = 'CLOSED'"},
  };
  for (const Case& c : cases) {
    // Loaded before the other workstation's change is played in, so these rows are out of date by
    // the time they are written.
    const std::vector<ReceiptRow> rows = Rows({"2.5", "1", "0"});
    Exec(c.sql);
    const QString before = Snapshot(MainDb());
    EXPECT_EQ(WriteReceipt(kOrder, "APPROVED", rows, ReceiptCommand::ReceiveAllNoClose, "x").result,
              ReceiptWrite::Stale)
        << c.what;
    // Comparing the whole database shows that the refusal comes before any row is written,
    // including lines the other workstation did not touch.
    EXPECT_EQ(Snapshot(MainDb()), before) << c.what;
    // Put the order back for the next case.
    Exec("DELETE FROM Details WHERE LineItem = 4");
    // Rows is called again for every case, so each one starts from these restored values and meets
    // only its own change.
    Exec("UPDATE Details SET RQty = '4' WHERE LineItem = 1");
    Exec("UPDATE Details SET RecvHist = NULL WHERE LineItem = 2");
    Exec("UPDATE Header SET ApprovalStatus = 'APPROVED', Status = 'OPEN'");
  }
  // WriteReceipt reports a stale order through its result alone and shows no prompt; telling the
  // user is left to the caller.
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Receipts, ACorrectedTotalIsStoredAlthoughNothingIsReceived) {
  std::vector<ReceiptRow> rows = Rows({});
  // Only the editable total changes. The loaded total still matches the database, so the write is
  // accepted, and with nothing pending no history line is added.
  rows[0].received = "9.0";
  const ReceiptOutcome out = WriteReceipt(kOrder, "APPROVED", rows, ReceiptCommand::Save, "x");
  EXPECT_FALSE(out.anyReceived);
  EXPECT_EQ(LineField(1, "RQty"), "9.0");
  EXPECT_EQ(LineField(1, "RecvHist"), "");
}

// Each command reports its own code: a swapped code sends the user and the
// activity log to the wrong command. Only a line-by-line save stamps the
// packing slip: receiving everything has none to give.
TEST_F(Receipts, AFailureAnywhereLeavesEveryLineAsItWasAndNamesItsCommand) {
  struct Case {
    ReceiptCommand command;
    const char* title;
    const char* lastLine;  // of line 1's history after the clean run
  };
  const Case cases[] = {
      {ReceiptCommand::Save, "RM154 : Update Failed", "x - STOREMAN received QTY. 2.5 (PL #A1)"},
      {ReceiptCommand::ReceiveAllAndClose, "RM204 : Update Failed", "x - STOREMAN received QTY. 2.5"},
      {ReceiptCommand::ReceiveAllNoClose, "RM226 : Update Failed", "x - STOREMAN received QTY. 2.5"},
  };
  ui->SetTolerant(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Loaded afresh: each clean run leaves the order as the next one loads it.
    const std::vector<ReceiptRow> rows = Rows({"2.5", "3", "1"}, {"A1", "", ""});
    const QString before = Snapshot(MainDb());
    // Prompts pile up over the cases, so this marks where those of the current command begin.
    const size_t askedBefore = ui->Asked().size();
    // Declared outside both lambdas, because one sets it and the other checks it after each faulty
    // run.
    ReceiptOutcome out;
    const int points = FaultLoop([&] { out = WriteReceipt(kOrder, "APPROVED", rows, c.command, "x"); },
                                 [&](int n) {
                                   EXPECT_EQ(out.result, ReceiptWrite::Failed) << n;
                                   EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                                 });
    EXPECT_GE(points, 9);  // open, begin, two reads, six updates, commit
    EXPECT_EQ(out.result, ReceiptWrite::Written);
    // Without at least one new prompt the loop over titles below would pass without checking
    // anything.
    ASSERT_GT(ui->Asked().size(), askedBefore);
    for (size_t i = askedBefore; i < ui->Asked().size(); ++i) EXPECT_EQ(ui->Asked()[i].title, c.title);
    // The history grows by one line per case, so only the last one belongs to this command. The
    // slip A1 is given every time but appears only after Save.
    EXPECT_EQ(LineField(1, "RecvHist").split("\r\n").last(), c.lastLine);
  }
  EXPECT_EQ(LineField(3, "RQty"), "6.0");
}

TEST_F(Receipts, OverrideDatesAndOutstandingLines) {
  EXPECT_TRUE(IsValidOverrideDate("12/14/2026 3:00 PM"));
  EXPECT_TRUE(IsValidOverrideDate("12/15/2026 02:05:09 PM"));  // what choosing the override fills in
  // The day 15 cannot be a month, so this text is a date only when read day first.
  State().MonthFirstDates = false;
  EXPECT_TRUE(IsValidOverrideDate("15/12/2026 02:05:09 PM"));
  State().MonthFirstDates = true;
  EXPECT_TRUE(IsValidOverrideDate(" 12/14/2026 "));
  EXPECT_FALSE(IsValidOverrideDate("yesterday"));
  EXPECT_FALSE(IsValidOverrideDate(""));
  std::vector<ReceiptRow> rows = Rows({});
  EXPECT_TRUE(AnyLineOutstanding(rows));
  // Only the first two lines are raised. The third keeps its loaded 3.0 and must already be
  // complete for the check below to hold.
  rows[0].received = "10.0";
  rows[1].received = "3";
  EXPECT_FALSE(AnyLineOutstanding(rows));  // the over-received line is not outstanding
}

class Closing : public ReceivingTest {};

TEST_F(Closing, EachWayStampsTheCloserAndClearsTheReorderRequests) {
  struct Case {
    std::function<bool()> run;
    const char* approval;
  };
  const Case cases[] = {
      {[] { return CloseReceivedItemRow(kOrder) == RowChange::Done; }, "COMPLETE"},
      {[] { return ForceCloseItemRow(kOrder, true) == RowChange::Done; }, "INCOMPLETE"},
      {[] { return ForceCloseItemRow(kOrder, false) == RowChange::Done; }, "COMPLETE"},
      {[] { return CancelItemRow(kOrder) == RowChange::Done; }, "CANCELLED"},
  };
  State().MonthFirstDates = false;  // a day-first workstation still stores month first
  for (const Case& c : cases) {
    // The previous case closed the order, so it is reopened and the closer's columns are emptied;
    // otherwise an old stamp could pass for a new one.
    Exec("UPDATE Header SET Status = 'OPEN', ApprovalStatus = 'APPROVED', ClosedBy = NULL, ClosedOn = NULL");
    // Each way of closing deletes the order's requests, so every case needs a fresh one to delete.
    Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES (?, 'P-100')", {kOrder});
    EXPECT_TRUE(c.run());
    EXPECT_EQ(HeaderField("Status") + "|" + HeaderField("ApprovalStatus") + "|" + HeaderField("ClosedBy") + "|" +
                  HeaderField("ClosedOn"),
              QString("CLOSED|%1|STOREMAN|12/15/2026").arg(c.approval));
    EXPECT_EQ(Count("InvReorder", "ItemNumber = ?", {kOrder}), 0);
    // The remaining row belongs to another order, so the deletion is limited to the one being
    // closed.
    EXPECT_EQ(Count("InvReorder"), 1);
  }
}

TEST_F(Closing, AFailedCloseChangesNothingAndSaysSo) {
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  // Starts as true so that the first faulty run has to set it to false itself.
  bool closed = true;
  FaultLoop([&] { closed = CancelItemRow(kOrder) == RowChange::Done; },
            [&](int n) {
              EXPECT_FALSE(closed) << n;
              EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
            });
  // Holds the result of the loop's last run, which had no fault, and so proves that the close
  // works once nothing interferes.
  EXPECT_TRUE(closed);
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM174 : Update Failed");
  // The loop over titles would also pass with no prompts at all; this makes sure that the failures
  // were reported.
  EXPECT_FALSE(ui->Asked().empty());
}

// Level "2" may receive unless the role override is 1, and an override of 2 changes nothing. Level
// "1" needs the super user flag or the setting for regular users. Level "0" and an unreadable
// level may not, even with that setting. The status has to be APPROVED in each case, compared
// without regard to case or outer blanks.
TEST(ReceiveRight, FollowsTheReceiveCommandsRule) {
  TestScope scope;
  struct Case {
    const char* level;
    int16_t superUser;
    uint8_t k12;
    int16_t roleOverride;
    const char* status;
    bool may;
  };
  const Case cases[] = {
      {"2", 0, 0, 0, "APPROVED", true},  {"2", 0, 0, 1, "APPROVED", false}, {"1", 0, 1, 0, "APPROVED", true},
      {"1", 0, 0, 0, "APPROVED", false}, {"1", -1, 0, 0, "APPROVED", true}, {"0", 0, 1, 0, "APPROVED", false},
      {"2", 0, 0, 0, "COMPLETE", false}, {"2", 0, 0, 0, "approved ", true}, {"x", 0, 1, 0, "APPROVED", false},
      {"2", 0, 0, 2, "APPROVED", true},
  };
  for (const Case& c : cases) {
    State().UserAccessLevel = c.level;
    // Any value other than zero counts as super user, so the -1 of the fifth case does too.
    State().IsSuperUser = c.superUser != 0;
    State().RegularMayReceive = c.k12 != 0;
    State().UserRoleOverride = c.roleOverride;
    EXPECT_EQ(MayReceive(c.status), c.may) << c.level << " " << c.status << " override " << c.roleOverride;
  }
}

}  // namespace
}  // namespace veltrane::test
