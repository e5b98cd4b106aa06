// The receipts of a day, the project cost, the cost history of a part and
// the outstanding line items: the cases a golden text does not show.

#include "receiving/receipts.h"
#include "reports/report_run.h"
#include "reports/report_text.h"
#include "reports/reports_fixture.h"

namespace veltrane::test {
namespace {

class ReceiptCostReports : public ReportsTest {
 protected:
  static const ReportEntry& Menu(int menu) { return ReportCatalogue()[menu - 1]; }
  // The lines after the three title lines of a run answered with `value`.
  QStringList Run(int menu, const QString& value = {}) {
    // The one answer serves any prompt of the report, and the date fields stay empty. Cutting
    // three title lines means that row numbers in these tests are three lower than in the full
    // output.
    const ReportRun run = RunReport(Menu(menu), Menu(menu).Text(), [value](ReportPrompt) {
      return PromptAnswer(ReportAnswers{value, {}, {}});
    });
    EXPECT_EQ(run.outcome, ReportRun::Outcome::Done) << menu;
    return run.lines.mid(3);
  }
  // The date part comes from the receiving code itself instead of a literal, so the stored
  // histories look the way that code writes them.
  static QString Stamp(const QDate& day, const char* time) { return ReceiptDateText(day) + ' ' + time; }
};

// --- Received on a date -------------------------------------------------------

TEST_F(ReceiptCostReports, TheTypedDayFindsItsReceiptsAsReceivingWroteThemInEitherDayOrder) {
  const QDate day(2024, 3, 14);
  for (const bool monthFirst : {true, false}) {
    SCOPED_TRACE(monthFirst ? "month first" : "day first");
    UseDateOrder(monthFirst);
    // Both passes add the same item numbers, so rows left from the first pass would be found again
    // in the second.
    Exec("DELETE FROM Details");
    Exec("DELETE FROM Header");
    const qint64 id = AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "Acme Supply"}});
    // One line item carries three receipts: 1 on the day before, then 2 and 1,234.5 on the day
    // itself. The earlier one must be skipped inside the same history text, or the total quantity
    // would be 1,237.5 instead of 1,236.5.
    QString history = ReceiptLineText(Stamp(day.addDays(-1), "09:00:00 AM"), "DANA REYES", 1);
    history = HistoryWithReceipt(history,
                                 ReceiptLineText(Stamp(day, "10:15:00 AM"), "BARTHOLOMEW M WORTHINGTON", 2, "PK-77"));
    history = HistoryWithReceipt(history, ReceiptLineText(Stamp(day, "03:30:00 PM"), "LEE", 1234.5));
    AddLine(id, 1, {{"ItemPN", "BLT-2"}, {"ItemMFGPN", "AC-BLT2"}, {"CPU", "2.5"}, {"RecvHist", history}});
    // Received on another day only.
    const qint64 other = AddItem("PURCHASE ORDER", "PO0000002", {{"Supplier", "Zenith"}});
    AddLine(other, 1, {{"CPU", "1"}, {"RecvHist", ReceiptLineText(Stamp(day.addDays(1), "09:00:00 AM"), "LEE", 5)}});

    const QString detail = QString(11, ' ') + LeftAlignText("Acme Supply", 26) + ' ' + LeftAlignText("BLT-2", 21) +
                           ' ' + LeftAlignText("AC-BLT2", 19) + ' ';
    // Typed with and without leading zeros, in the regional order.
    for (const QString typed :
         monthFirst ? QStringList{"03/14/2024", "3/14/2024"} : QStringList{"14/03/2024", "14/3/2024"}) {
      const QStringList lines = Run(31, typed);
      ASSERT_EQ(lines.size(), 12) << lines.join('\n').toStdString();
      // The heading repeats the text as typed, so "3/14/2024" stays without its zero even though
      // it finds the same receipts.
      EXPECT_EQ(lines[0], "DATE: " + typed);
      EXPECT_EQ(lines[4], "PO0000001");
      // Each receipt of the day has a row of its own, although both belong to one line item. 2 x
      // 2.50 is 5.00 and 1,234.5 x 2.50 is 3,086.25, together 3,091.25.
      EXPECT_EQ(lines[5], detail + "       2.0         2.50            5.00");
      EXPECT_EQ(lines[6], detail + "   1,234.5         2.50        3,086.25");
      EXPECT_EQ(lines[7], "           ----> Total: 3,091.25");
      EXPECT_EQ(lines[8], " ");
      EXPECT_EQ(lines[9], RuleLine());
      EXPECT_EQ(lines[10], "Total Quantity: 1,236.5");
      EXPECT_EQ(lines[11], "Total Cost    : 3,091.25");
    }
  }
}

// The items come in descending order of the first 32767 characters of their
// histories; where those are equal, by item number. Each case adds the lines
// of PO0000002 before those of PO0000001, so the order the lines were added
// in would list PO0000002 first.
TEST_F(ReceiptCostReports, TheDaysItemsComeByTheReadPartOfTheirHistoryThenByItemNumber) {
  const QDate day(2024, 3, 14);
  const QString early = ReceiptLineText(Stamp(day, "09:00:00 AM"), "LEE", 1);
  const QString late = ReceiptLineText(Stamp(day, "10:00:00 AM"), "LEE", 1);
  // A history whose first 32767 characters are the same whatever follows.
  const QString longRead = (early + "\r\n" + QString(40000, 'x')).left(32767);
  struct Case {
    const char* what;
    QString historyOf2, historyOf1;
    QStringList items;
  };
  // The long histories begin with a real receipt of the day, so both items are still found after
  // the padding. Their endings lie past the part that is read: if they were compared, "ZZZ" would
  // put PO0000002 first in descending order. Since they are not, the item number decides.
  const Case cases[] = {
      {"the later stamp first", early, late, {"PO0000001", "PO0000002"}},
      {"the later stamp first, either item", late, early, {"PO0000002", "PO0000001"}},
      {"equal histories by item number", early, early, {"PO0000001", "PO0000002"}},
      {"a difference past the read part counts for nothing",
       longRead + "ZZZ",
       longRead + "AAA",
       {"PO0000001", "PO0000002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the two item numbers, so each must start from empty tables.
    Exec("DELETE FROM Details");
    Exec("DELETE FROM Header");
    const qint64 two = AddItem("PURCHASE ORDER", "PO0000002", {{"Supplier", "Zenith"}});
    const qint64 one = AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "Acme Supply"}});
    AddLine(two, 1, {{"CPU", "1"}, {"RecvHist", c.historyOf2}});
    AddLine(one, 1, {{"CPU", "1"}, {"RecvHist", c.historyOf1}});
    QStringList items;
    // Item numbers start at the left edge while the receipt rows are indented, so this picks out
    // the item headings in printed order.
    for (const QString& line : Run(31, "03/14/2024"))
      if (line.startsWith("PO")) items << line;
    EXPECT_EQ(items, c.items);
  }
}

TEST_F(ReceiptCostReports, ADayWithoutReceiptsGivesTheFrameAndZeroTotals) {
  // With items in the database, the empty body comes from the day asked for and not from a lack of
  // records.
  AddFifteenItems();
  EXPECT_EQ(Run(31, "01/02/2003"),
            QStringList({"DATE: 01/02/2003", " ",
                         "Item       Supplier                   Item (Part No.)       M/V Part No.              Qty.  "
                         "       Cost           Total",
                         RuleLine(), RuleLine(), "Total Quantity: 0.0", "Total Cost    : 0.00"}));
}

TEST_F(ReceiptCostReports, TheDatePromptIsPreparedInTheRegionalOrderBeforeEveryAttempt) {
  for (const bool monthFirst : {true, false}) {
    UseDateOrder(monthFirst);
    // A limit of 2 gives two attempts in all, so the prompt is called twice before the run ends as
    // failed.
    State().RetryLimit = 2;
    QList<FreeTextSetup> asked;
    // A typed text that is no date fails the attempt; the prompt asks again.
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM152 : Retrieval Error");
    // This callback also takes the setup of the free-text prompt, which the shorter form in Run
    // leaves out. It gives the same bad answer both times, so the run cannot recover.
    const ReportRun run = RunReport(Menu(31), Menu(31).Text(), [&](ReportPrompt prompt, const FreeTextSetup& setup) {
      EXPECT_EQ(prompt, ReportPrompt::FreeText);
      asked << setup;
      return PromptAnswer(ReportAnswers{"YESTERDAY", {}, {}});
    });
    EXPECT_EQ(run.outcome, ReportRun::Outcome::Failed);
    // The setup of the second attempt is the one examined: it must hold a fresh default, the day
    // before the clock's date, and not the "YESTERDAY" that was typed the first time.
    ASSERT_EQ(asked.size(), 2);
    // The clock stands at 03/01/2024.
    EXPECT_EQ(asked[1].label, monthFirst ? "Enter Date (mm/dd/yyyy):" : "Enter Date (dd/mm/yyyy):");
    EXPECT_EQ(asked[1].text, monthFirst ? "02/29/2024" : "29/02/2024");
    // The text that could not be read as a date is kept in the error, so the cause can be found
    // after the general message.
    EXPECT_TRUE(State().LastDbError.contains("YESTERDAY"));
  }
}

// --- Project cost -----------------------------------------------------------------

TEST_F(ReceiptCostReports, ProjectCostCountsEachItemOnceWithItsMiscCostAndTax) {
  struct Item {
    const char* number;
    const char* tax;
    const char* rate;
    const char* misc;
    bool lines;
    const char* cost;
  };
  // Items with lines have 4 x 20 + 2 x 10 = 100, and "many" adds 0. At 8.25% the tax is 8.25, so
  // with 10.00 misc cost the first item comes to 118.25; tax on the misc cost as well would give
  // 119.08. A tax flag of 2 yields no cost at all, not even the misc cost.
  const Item items[] = {
      {"PO0000001", "1", "8.25", "10.00", true, "118.25"},  // taxed: the tax is on the lines only
      {"PO0000002", "0", "8.25", "10.00", true, "110.00"},
      {"PO0000003", "2", "8.25", "10.00", true, "0.00"},  // neither flag: no cost, still counted
      {"PO0000004", "0", "", "7.50", false, "7.50"},      // no line items: its misc cost
      {"PO0000005", "1", "abc", "x", false, "0.00"},      // figures that are no number count as 0
  };
  for (const Item& it : items) {
    const qint64 id = AddItem("PURCHASE ORDER", it.number,
                              {{"Supplier", "Acme"}, {"Tax", it.tax}, {"TaxRate", it.rate}, {"MiscCost", it.misc}});
    if (it.lines) {
      AddLine(id, 1, {{"Qty", "4"}, {"CPU", "20"}});
      AddLine(id, 2, {{"Qty", "2"}, {"CPU", "10"}});
      AddLine(id, 3, {{"Qty", "many"}, {"CPU", "10"}});
    }
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'Pump Overhaul')", {it.number});
  }
  // Linked twice: listed and counted once.
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000001', 'PUMP OVERHAUL')");
  // The large misc cost makes an item of another project stand out at once if it slips into the
  // grand total.
  const qint64 elsewhere = AddItem("PURCHASE ORDER", "PO0000009", {{"MiscCost", "1000"}});
  AddLine(elsewhere, 1, {{"Qty", "1"}, {"CPU", "1"}});
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000009', 'ROOF')");

  // The project is stored as "Pump Overhaul" and asked for in capitals, so the match ignores case.
  // PO0000001 is linked under both spellings; counted per link, it would add its 118.25 a second
  // time and bring the total to 354.00.
  const QStringList lines = Run(36, "PUMP OVERHAUL");
  ASSERT_EQ(lines.size(), 4 + 5 + 3);
  EXPECT_EQ(lines[0], "PROJECT: PUMP OVERHAUL");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lines[4 + i], LeftAlignText(items[i].number, 18) + LeftAlignText("OPEN", 17) +
                                LeftAlignText("NOT APPROVED", 18) + LeftAlignText("Acme", 50) +
                                RightAlignText(items[i].cost, 12));
  }
  EXPECT_EQ(lines[10], "Total Items : 5");
  // 118.25 + 110.00 + 0.00 + 7.50 + 0.00 = 235.75.
  EXPECT_EQ(lines[11], "Grand Total : 235.75");

  EXPECT_EQ(Run(36, "NO SUCH PROJECT"),
            QStringList({"PROJECT: NO SUCH PROJECT", "",
                         "Item              Status           Approval Status   Supplier                            "
                         "                      Cost",
                         RuleLine(), RuleLine(), "Total Items : 0", "Grand Total : 0.00"}));
}

// --- Cost history ----------------------------------------------------------------

TEST_F(ReceiptCostReports, CostHistoryListsTheNewestOfEachRunOfOneCost) {
  // Added out of date order: the dates order the lines.
  const struct {
    const char* created;
    const char* cost;
  } bought[] = {{"03/02/2024", "10.00"}, {"03/04/2024", "12.00"}, {"03/01/2024", "12.00"}, {"03/03/2024", "12.00"}};
  int n = 0;
  for (const auto& b : bought) {
    const qint64 id =
        AddItem("PURCHASE ORDER", QString("PO%1").arg(++n, 7, 10, QChar('0')), {{"CreatedOn", b.created}});
    // The part number is stored in small letters and asked for in capitals, so these items are
    // found only if case is ignored.
    AddLine(id, 1, {{"ItemPN", "bolt-7"}, {"ItemMFGPN", "MV-7"}, {"CPU", b.cost}});
  }
  // Another line of the same day and cost: no second line.
  AddLine(AddItem("QUOTE", "QT0000001", {{"CreatedOn", "03/04/2024"}}), 1, {{"ItemPN", "BOLT-7"}, {"CPU", "12.00"}});
  const auto row = [](const QString& date, const QString& cost) {
    return LeftAlignText(date, 92) + ' ' + RightAlignText(cost, 25);
  };
  for (const bool monthFirst : {true, false}) {
    UseDateOrder(monthFirst);
    const QStringList lines = Run(37, "BOLT-7");
    // Four lines come before the rows, then one row for each of the three runs, then the rule and
    // the note.
    ASSERT_EQ(lines.size(), 4 + 3 + 2);
    EXPECT_EQ(lines[0], "ITEM: BOLT-7 - ");
    EXPECT_EQ(lines[4], row(monthFirst ? "03/04/2024" : "04/03/2024", "12.00"));
    EXPECT_EQ(lines[5], row(monthFirst ? "03/02/2024" : "02/03/2024", "10.00"));
    EXPECT_EQ(lines[6], row(monthFirst ? "03/01/2024" : "01/03/2024", "12.00"));
    EXPECT_EQ(lines[8], "Note: Only dates where the unit cost has changed is listed on this report.");
  }
  // This menu looks in the M/V part number instead of the item's own. "MV-7" finds the same three
  // runs, while "BOLT-7", which stands only in the other field, finds nothing and leaves the frame
  // with its note.
  EXPECT_EQ(Run(38, "MV-7").size(), 4 + 3 + 2);
  EXPECT_EQ(Run(38, "BOLT-7"),
            QStringList({"ITEM: BOLT-7 - ", "", "Date" + QString(101, ' ') + "Cost per Unit", RuleLine(), RuleLine(),
                         "Note: Only dates where the unit cost has changed is listed on this report."}));
}

// --- Outstanding line items -------------------------------------------------------

TEST_F(ReceiptCostReports, OutstandingLinesShowTheQuantityAndValueStillDue) {
  const qint64 acme =
      AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "Acme Supply"}, {"ApprovalStatus", "APPROVED"}});
  // What is due is ordered minus received: 10 - 4 = 6 at 2.50 is 15.00, and 2 - 0.5 = 1.5 at 4.00
  // is 6.00.
  AddLine(acme, 1, {{"ItemPN", "BLT-2"}, {"ItemMFGPN", "AC-BLT2"}, {"Qty", "10"}, {"RQty", "4"}, {"CPU", "2.5"}});
  AddLine(acme, 2, {{"ItemPN", "NUT-4"}, {"ItemMFGPN", "AC-NUT4"}, {"Qty", "2"}, {"RQty", "0.5"}, {"CPU", "4"}});
  AddLine(acme, 3, {{"ItemPN", "FULL"}, {"Qty", "5"}, {"RQty", "5"}, {"CPU", "1"}});  // received in full
  // This line must drop out and not count as -4, which would pull the totals down to 3.5 and
  // 17.00. The cost-centre report keeps such a negative figure, so the two reports treat an excess
  // differently.
  AddLine(acme, 4, {{"ItemPN", "OVER"}, {"Qty", "3"}, {"RQty", "7"}, {"CPU", "1"}});  // received beyond
  // Not approved, or closed: not waited for.
  AddLine(AddItem("PURCHASE ORDER", "PO0000002", {{"Supplier", "Acme Supply"}}), 1, {{"Qty", "9"}, {"CPU", "1"}});
  AddLine(AddItem("PURCHASE ORDER", "PO0000003",
                  {{"Supplier", "Acme Supply"}, {"Status", "CLOSED"}, {"ApprovalStatus", "APPROVED"}}),
          1, {{"Qty", "9"}, {"CPU", "1"}});

  const QString heading =
      "Supplier        Item Number      Item (Part No.)             M/V Part No.                      Qty.     "
      "Outstanding Cost";
  const QString lead = QString(16, ' ') + LeftAlignText("PO0000001", 16) + ' ';
  // "Total Items" adds quantities, not rows: 6 + 1.5 = 7.5.
  const QStringList expected = {heading,
                                RuleLine(),
                                " ",
                                "Acme Supply",
                                lead + LeftAlignText("BLT-2", 27) + ' ' + LeftAlignText("AC-BLT2", 21) + ' ' +
                                    RightAlignText("6.0", 16) + ' ' + RightAlignText("15.00", 20),
                                lead + LeftAlignText("NUT-4", 27) + ' ' + LeftAlignText("AC-NUT4", 21) + ' ' +
                                    RightAlignText("1.5", 16) + ' ' + RightAlignText("6.00", 20),
                                RuleLine(),
                                "Total Items: 7.5",
                                "Grand Total: 21.00"};
  EXPECT_EQ(Run(29), expected);
  // Asking for the one supplier gives the same report, with the name printed as it is stored and
  // not as it was typed.
  EXPECT_EQ(Run(30, "ACME SUPPLY"), expected);
  EXPECT_EQ(expected[4].size(), 120);
  EXPECT_EQ(Run(30, "ZENITH"), QStringList({heading, RuleLine(), RuleLine(), "Total Items: 0.0", "Grand Total: 0.00"}));

  // Without a supplier: first and under no heading. Without an item number:
  // no line, but counted. A received quantity that is no number, or none at
  // all, is nothing received.
  const qint64 none = AddItem("PURCHASE ORDER", "PO0000004", {{"ApprovalStatus", "APPROVED"}});
  AddLine(none, 1, {{"ItemPN", "X"}, {"Qty", "2"}, {"RQty", "abc"}, {"CPU", "1"}});
  const qint64 blank = AddItem("PURCHASE ORDER", "PO0000005", {{"Supplier", "Zenith"}, {"ApprovalStatus", "APPROVED"}});
  // The number is blanked after the item has been added, and the row is found by its ID, which is
  // also what the line added next refers to.
  Exec("UPDATE Header SET ItemNumber = '' WHERE ID = ?", {blank});
  AddLine(blank, 1, {{"ItemPN", "Y"}, {"Qty", "1"}, {"CPU", "3"}});
  const QStringList all = Run(29);
  // The three extra lines are the row without a supplier and, for Zenith, a blank line and a
  // heading. The heading appears even though no row follows it.
  ASSERT_EQ(all.size(), expected.size() + 3) << all.join("\n").toStdString();
  EXPECT_TRUE(all[2].startsWith(QString(16, ' ') + "PO0000004"));
  EXPECT_EQ(all[3], " ");
  EXPECT_EQ(all[4], "Acme Supply");
  EXPECT_EQ(all[7], " ");
  EXPECT_EQ(all[8], "Zenith");
  // The 2 without a supplier and the 1 without an item number join the earlier 7.5. Their values,
  // 2.00 and 3.00, bring 21.00 to 26.00.
  EXPECT_EQ(all[10], "Total Items: 10.5");
  EXPECT_EQ(all[11], "Grand Total: 26.00");
}

TEST_F(ReceiptCostReports, ACancelledSupplierPromptLeavesNoReport) {
  // An answer built without values means that the user cancelled. The run then reports Cancelled,
  // which is distinct from Failed, and hands back no lines, not even the titles.
  const ReportRun run = RunReport(Menu(30), Menu(30).Text(), [](ReportPrompt) { return PromptAnswer(); });
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.lines.isEmpty());
}

}  // namespace
}  // namespace veltrane::test
