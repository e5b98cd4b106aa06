// The cost-centre, aging and cost-total reports: the cases a golden text on
// the fifteen items cannot show (ranges at their ends, negative figures,
// ages from today, rounding after months are folded).

#include <tuple>
#include <utility>

#include "reports/report_dates.h"
#include "reports/report_run.h"
#include "reports/report_text.h"
#include "reports/reports_fixture.h"

namespace veltrane::test {
namespace {

TEST(ReportDates, MonthsAndRangesReadFromTheStoredText) {
  StoredDates dates;
  const ReportMonth march = dates.Month("03/31/2024");
  EXPECT_TRUE(march.valid);
  EXPECT_EQ(march.label, "Mar 2024");
  EXPECT_EQ(march.key, 202403);
  // The key is year x 100 + month, so 202312 sorts before 202403; the month number alone would put
  // December after March.
  EXPECT_GT(march.key, dates.Month("12/01/2023").key);
  // A month 13 or a blank text gives an invalid month that the caller can test for, not an error.
  EXPECT_FALSE(dates.Month("13/45/2005").valid);
  EXPECT_FALSE(dates.Month(" ").valid);

  // Both end days belong to the range. The last case has no leading zero: compared as text,
  // "3/31/2024" would sort after "03/31/2024" and fall outside, so the range has to compare dates.
  const auto range = ReportDateRange::FromAnswers({{}, "03/01/2024", "03/31/2024"});
  ASSERT_TRUE(range);
  const struct {
    const char* stored;
    bool inside;
  } cases[] = {{"02/29/2024", false}, {"03/01/2024", true},  {"03/15/2024", true},
               {"03/31/2024", true},  {"04/01/2024", false}, {"3/31/2024", true}};
  for (const auto& c : cases) EXPECT_EQ(range->Contains(*dates.Date(c.stored)), c.inside) << c.stored;
  // With one end blank there is no range at all, rather than one open at that side.
  EXPECT_FALSE(ReportDateRange::FromAnswers({{}, "03/01/2024", ""}));
}

class CostReportsTest : public ReportsTest {
 protected:
  // Menu numbers start at 1 and the catalogue at 0, so menu 20 is entry 19. The number is not
  // checked, so it must be one the catalogue has.
  static const ReportEntry& Menu(int menu) { return ReportCatalogue()[menu - 1]; }
  // Runs a report with the same three answers for whatever prompt it raises; a report that raises
  // none leaves them unread. A run that does not end in Done is recorded as a failure, but its
  // lines still come back, so callers assert the size before they index.
  static QStringList Run(int menu, const QString& value = {}, const QString& start = {}, const QString& end = {}) {
    const ReportRun run = RunReport(Menu(menu), Menu(menu).Text(), [&](ReportPrompt) {
      return PromptAnswer(ReportAnswers{value, start, end});
    });
    EXPECT_EQ(run.outcome, ReportRun::Outcome::Done) << menu;
    return run.lines;
  }
  // An item with one line item under the cost centre.
  qint64 AddCosted(const QString& number, QMap<QString, QString> header, const QString& centre, const QString& qty,
                   const QString& received, const QString& cost) {
    // The cost centre sits on the line item and the status, supplier and dates on the header, so a
    // test can vary the two independently.
    const qint64 id = AddItem("PURCHASE ORDER", number, header);
    AddLine(id, 1, {{"CostCenter", centre}, {"Qty", qty}, {"RQty", received}, {"CPU", cost}});
    return id;
  }
};

TEST_F(CostReportsTest, LineReceivedBeyondItsOrderGivesANegativeCostCentre) {
  const QMap<QString, QString> openApproved{{"ApprovalStatus", "APPROVED"}};
  AddCosted("PO0000001", openApproved, "DOCK", "2", "5", "3");
  // A figure that is no number counts as 0 rather than failing the report.
  AddCosted("PO0000002", openApproved, "DOCK", "abc", "", "2");
  AddCosted("PO0000003", openApproved, "YARD", "4", "1", "0.5");
  // The outstanding quantity is ordered minus received, with its sign kept. DOCK has 2 - 5 = -3 at
  // 3.00, which is -9.00, and the "abc" item adds 0. YARD has 4 - 1 = 3 at 0.50, which is 1.50.
  // The grand total is -9.00 + 1.50 = -7.50, so an excess in one centre lowers the sum of the
  // others.
  const QStringList lines = Run(20);
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[5],
            LeftAlignText("DOCK", 72) + " " + RightAlignText("-3.00", 18) + " " + RightAlignText("-9.00", 26));
  EXPECT_EQ(lines[6], LeftAlignText("YARD", 72) + " " + RightAlignText("3.00", 18) + " " + RightAlignText("1.50", 26));
  EXPECT_EQ(lines[8], "Total Cost Centers: 2");
  EXPECT_EQ(lines[9], "Grand Total       : -7.50");
}

TEST_F(CostReportsTest, DateRangeTakesBothEndDaysAndShowsThePromptsDatesOnADayFirstHost) {
  // Day first changes what is printed. The stored dates and the answers passed to Run stay month
  // first, and the report turns them round in its range line.
  UseDateOrder(false);
  const struct {
    const char* number;
    const char* day;
    const char* status;
    const char* created = nullptr;  // none: the closing day
  } items[] = {{"PO0000001", "02/29/2024", "CLOSED"},
               {"PO0000002", "03/01/2024", "CLOSED"},
               {"PO0000003", "03/31/2024", "CLOSED"},
               {"PO0000004", "04/01/2024", "CLOSED"},
               {"PO0000005", "03/15/2024", "OPEN"},
               // Closed inside the range and created before it, and the other way round.
               {"PO0000006", "03/10/2024", "CLOSED", "02/10/2024"},
               {"PO0000007", "04/10/2024", "CLOSED", "03/10/2024"}};
  for (const auto& i : items) {
    // The item number doubles as the cost centre, so each item forms a group of its own and its
    // number starts a line of the report. That is what lets the helper below read the listed items
    // back from the first nine characters.
    AddCosted(i.number, {{"Status", i.status}, {"ClosedOn", i.day}, {"CreatedOn", i.created ? i.created : i.day}},
              i.number, "1", "1", "1");
  }
  const auto listed = [](const QStringList& lines) {
    QStringList numbers;
    for (const QString& line : lines) {
      if (line.startsWith("PO")) numbers << line.left(9);
    }
    return numbers;
  };
  // Closed within the range: only closed items count.
  const QStringList closed = Run(27, {}, "03/01/2024", "03/31/2024");
  // The range reads in the host's day order, as the report's other dates.
  EXPECT_EQ(closed[3], "DATE RANGE: 01/03/2024 - 31/03/2024");
  EXPECT_EQ(closed[4], " ");
  EXPECT_EQ(listed(closed), QStringList({"PO0000002", "PO0000003", "PO0000006"}));
  // This menu goes by the creation date and takes open items too. PO0000005 therefore appears
  // although it is not closed, PO0000007 replaces PO0000006, and the two border days are still
  // inside.
  const QStringList created = Run(28, {}, "03/01/2024", "03/31/2024");
  EXPECT_EQ(listed(created), QStringList({"PO0000002", "PO0000003", "PO0000005", "PO0000007"}));
  // One day is a range of its own.
  EXPECT_EQ(listed(Run(27, {}, "03/31/2024", "03/31/2024")), QStringList({"PO0000003"}));
}

// The age is the number of days from creation to today, and the weeks are that number divided by 7
// without the rest. From 02/10 to 03/01 in a leap year is 20 days, so 2 weeks; 6 days are still 0
// weeks. The order follows the signed age: an item dated four days ahead has -4 and comes last,
// though 4 is printed.
TEST_F(CostReportsTest, AgesInDaysAndWholeWeeksFromTodayOldestFirst) {
  // Today is 03/01/2024 (the pinned clock, in the afternoon).
  const struct {
    const char* number;
    const char* created;
    const char* days;
    const char* weeks;
  } cases[] = {{"PO0000001", "02/10/2024", "20", "2"},
               {"PO0000002", "02/23/2024", "7", "1"},
               {"PO0000003", "02/24/2024", "6", "0"},
               {"PO0000004", "03/01/2024", "0", "0"},
               {"PO0000005", "03/05/2024", "4", "0"}};  // created after today: listed last, without sign
  // Inserted newest first, so the order comes from the ages.
  for (int i = 4; i >= 0; --i) {
    AddItem(
        "PURCHASE ORDER", cases[i].number,
        {{"ApprovalStatus", "APPROVED"}, {"Supplier", "ACME"}, {"CreatedOn", cases[i].created}, {"CreatedBy", "PAT"}});
  }
  // At 60 days this would be the oldest item, so it would head the list if items that are merely
  // submitted were taken in. The total of 5 leaves it out as well.
  AddItem("PURCHASE ORDER", "PO0000006", {{"ApprovalStatus", "SUBMITTED"}, {"CreatedOn", "01/01/2024"}});
  // The second pass must list the same items with the same ages; a change of day order may alter
  // the printed date and nothing else.
  for (const bool monthFirst : {true, false}) {
    UseDateOrder(monthFirst);
    const QStringList lines = Run(22);
    ASSERT_EQ(lines.size(), 12);
    for (int i = 0; i < 5; ++i) {
      const QString& line = lines[5 + i];
      EXPECT_EQ(line.size(), 117);
      EXPECT_EQ(line.left(9), cases[i].number);
      // The creation date in the host's day order.
      const QString stored = cases[i].created;
      // The stored month and day change places: "02/10/2024" becomes "10/" + "02/" + "2024".
      EXPECT_EQ(line.mid(49, 10), monthFirst ? stored : stored.mid(3, 3) + stored.left(3) + stored.mid(6));
      EXPECT_EQ(line.mid(86, 15).trimmed(), cases[i].days) << cases[i].number;
      EXPECT_EQ(line.mid(102).trimmed(), cases[i].weeks) << cases[i].number;
    }
    EXPECT_EQ(lines.last(), "Total Items: 5");
  }
}

TEST_F(CostReportsTest, LateItemsUnderTheirDateNeededMostOverdueFirstAndDueTodayLeftOut) {
  // Against 03/01/2024 an item needed on 02/22 is 8 days late, which is 1 whole week, and one
  // needed on 02/29 is 1 day late, which is 0 weeks. An item with no date needed cannot be late
  // and is left out like the one due today.
  const struct {
    const char* number;
    const char* needed;
    const char* supplier;
  } items[] = {{"PO0000001", "03/01/2024", "ACME"},  // due today: not late
               {"PO0000002", "02/29/2024", "ACME"},
               {"PO0000003", "02/22/2024", "acme"},
               {"PO0000004", "02/22/2024", "ZENITH"},
               {"PO0000005", "", "ACME"}};
  for (const auto& i : items) {
    AddItem("PURCHASE ORDER", i.number,
            {{"ApprovalStatus", "APPROVED"}, {"Supplier", i.supplier}, {"DateNeeded", i.needed}, {"CreatedBy", "PAT"}});
  }
  const auto detail = [](const char* supplier, const char* number, int days, int weeks) {
    return QString(16, ' ') + LeftAlignText(supplier, 34) + ' ' + LeftAlignText(number, 16) + ' ' +
           LeftAlignText("PAT", 16) + ' ' + RightAlignText(QString::number(days), 17) + ' ' +
           RightAlignText(QString::number(weeks), 15);
  };
  // The items are grouped under the date they were needed, with a blank line before each date. The
  // two items of 02/22 share one heading although their suppliers differ.
  const QStringList all = Run(24);
  const QStringList expected = {" ",
                                "02/22/2024",
                                detail("acme", "PO0000003", 8, 1),
                                detail("ZENITH", "PO0000004", 8, 1),
                                " ",
                                "02/29/2024",
                                detail("ACME", "PO0000002", 1, 0),
                                RuleLine(),
                                "Total Items: 3"};
  EXPECT_EQ(all.mid(5), expected);
  // One supplier, whatever the letter case it is stored in.
  const QStringList acme = Run(25, "ACME");
  // ZENITH drops out but its date still has the "acme" item, so the blank line, the heading and
  // the first detail are the same as in the full report. The total of 2 shows that "acme" and
  // "ACME" both matched.
  EXPECT_EQ(acme.mid(5, 3), expected.mid(0, 3));
  EXPECT_EQ(acme.last(), "Total Items: 2");
}

TEST_F(CostReportsTest, SupplierSumsAreRoundedToCentsOnceTheirMonthIsGathered) {
  const QMap<QString, QString> closed{{"Status", "CLOSED"}, {"ApprovalStatus", "COMPLETE"}, {"Supplier", "ACME"}};
  // Two days of one month, an eighth of a cent each way: 0.25 for the month,
  // where rounding each day first would give 0.26.
  for (const auto& [number, day] : {std::pair{"PO0000001", "03/05/2024"}, std::pair{"PO0000002", "03/20/2024"}}) {
    QMap<QString, QString> h = closed;
    h["ClosedOn"] = day;
    AddCosted(number, h, "A", "1", "1", "0.125");
  }
  const QStringList months = Run(33);
  ASSERT_EQ(months.size(), 10);
  // The two days become one row because the group is month and supplier, and the sum is rounded
  // after both are in it.
  EXPECT_EQ(months[5], LeftAlignText("Mar 2024", 15) + LeftAlignText("ACME", 85) + RightAlignText("0.25", 18));
  EXPECT_EQ(months[6], "");
  EXPECT_EQ(months[7], QString(15, ' ') + LeftAlignText("        Month Total ----------------------->", 45) +
                           RightAlignText("0.25", 18));
  EXPECT_EQ(months[9], "Grand Total: 0.25");
}

TEST_F(CostReportsTest, SupplierTotalsAddTheirSumsAsPrintedInCents) {
  // Two suppliers an eighth of a cent above the half cent each: 0.13 twice
  // on paper, so 0.26 below them where the unrounded sums would give 0.25.
  for (const auto& [number, supplier] : {std::pair{"PO0000001", "ACME"}, std::pair{"PO0000002", "ZENITH"}}) {
    // An eighth can be held exactly in binary floating point, so 0.125 is a true tie and the
    // expected 0.13 shows that ties round away from zero.
    AddCosted(number, {{"Status", "CLOSED"}, {"Supplier", supplier}, {"ClosedOn", "03/05/2024"}}, "A", "1", "1",
              "0.125");
  }
  const QStringList suppliers = Run(32);
  ASSERT_EQ(suppliers.size(), 9);
  EXPECT_EQ(suppliers[5], LeftAlignText("ACME", 100) + RightAlignText("0.13", 18));
  EXPECT_EQ(suppliers[6], LeftAlignText("ZENITH", 100) + RightAlignText("0.13", 18));
  EXPECT_EQ(suppliers[8], "Grand Total: 0.26");

  const QStringList months = Run(33);
  ASSERT_EQ(months.size(), 11);
  EXPECT_EQ(months[5], LeftAlignText("Mar 2024", 15) + LeftAlignText("ACME", 85) + RightAlignText("0.13", 18));
  // The month name stands on the first supplier of its month; later rows have 15 blanks in its
  // place.
  EXPECT_EQ(months[6], QString(15, ' ') + LeftAlignText("ZENITH", 85) + RightAlignText("0.13", 18));
  // The month total and the grand total both add the printed cents, so the column adds up on
  // paper. The cost-centre months of menu 35 follow the opposite rule, so the two kinds of report
  // cannot share one way of summing.
  EXPECT_EQ(months[8].right(4), "0.26");
  EXPECT_EQ(months[10], "Grand Total: 0.26");
}

TEST_F(CostReportsTest, ANameThatDiffersOnlyInCaseIsShownAsItsFirstItemHasIt) {
  // "Shop" is stored first (the lower key) and closed first; "SHOP" later in
  // the same month, so both fall into one group of every report below.
  for (const auto& [number, centre, day] :
       {std::tuple{"PO0000001", "Shop", "03/05/2024"}, std::tuple{"PO0000002", "SHOP", "03/20/2024"}}) {
    // The name goes in as both supplier and cost centre, so one pair of items serves the reports
    // that group by either.
    AddCosted(number, {{"Status", "CLOSED"}, {"Supplier", centre}, {"ClosedOn", day}, {"CreatedOn", day}}, centre, "1",
              "1", "1");
  }
  const struct {
    int menu;
    int row;
    int column;  // where the name starts
  } cases[] = {{26, 5, 0}, {27, 7, 0}, {28, 7, 0}, {32, 5, 0}, {33, 5, 15}, {34, 7, 15}, {35, 5, 15}};
  // Names start in column 15 where the month label comes first. Rows start at 7 instead of 5 in
  // the reports that print a date range and a blank line above their heading.
  for (const auto& c : cases) {
    const QStringList lines = Run(c.menu, {}, "03/01/2024", "03/31/2024");
    ASSERT_GT(lines.size(), c.row) << c.menu;
    // The blank after the name is part of the check, so a longer name cannot pass. The search of
    // the whole text below then rules out a second group under the other spelling.
    EXPECT_EQ(lines[c.row].mid(c.column, 5), "Shop ") << c.menu;
    EXPECT_FALSE(lines.join('\n').contains("SHOP")) << c.menu;
  }
}

TEST_F(CostReportsTest, CostCentreMonthsAddTheirUnroundedSums) {
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000001",
                            {{"Status", "CLOSED"}, {"ApprovalStatus", "COMPLETE"}, {"ClosedOn", "03/05/2024"}});
  // Both products are 0.004 (1 x 0.004 and 2 x 0.002) and print as 0.00. Their unrounded sum 0.008
  // prints as 0.01, where adding the printed figures would give 0.00.
  AddLine(id, 1, {{"CostCenter", "A"}, {"RQty", "1"}, {"CPU", "0.004"}});
  AddLine(id, 2, {{"CostCenter", "B"}, {"RQty", "2"}, {"CPU", "0.002"}});
  const QStringList lines = Run(35);
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines[5].right(4), "0.00");
  EXPECT_EQ(lines[6].right(4), "0.00");
  EXPECT_EQ(lines[8].right(4), "0.01");
  EXPECT_EQ(lines[10], "Grand Total: 0.01");
}

TEST_F(CostReportsTest, GrandTotalIsGroupedWithTwoDecimalsAndEmptyReportsCloseWithZero) {
  // No item exists yet. The report by month still closes a month block with a zero total, while
  // the supplier report goes straight to the rule and the grand total.
  const QStringList empty = Run(33);
  const QStringList expected = {
      "",
      QString(15, ' ') + LeftAlignText("        Month Total ----------------------->", 45) + RightAlignText("0.00", 18),
      RuleLine(), "Grand Total: 0.00"};
  EXPECT_EQ(empty.mid(5), expected);
  EXPECT_EQ(Run(32).mid(5), QStringList({RuleLine(), "Grand Total: 0.00"}));

  AddCosted("PO0000001", {{"Status", "CLOSED"}, {"Supplier", "ACME"}, {"ClosedOn", "03/05/2024"}}, "A", "1", "1",
            "12345.6");
  const QStringList lines = Run(32);
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[5], LeftAlignText("ACME", 100) + RightAlignText("12,345.60", 18));
  EXPECT_EQ(lines[7], "Grand Total: 12,345.60");
}

TEST_F(CostReportsTest, ClosingDateRangeTakesBothEndDaysOnADayFirstHost) {
  UseDateOrder(false);
  const struct {
    const char* number;
    const char* day;
  } items[] = {{"PO0000001", "02/29/2024"},
               {"PO0000002", "03/01/2024"},
               {"PO0000003", "03/31/2024"},
               {"PO0000004", "04/01/2024"}};
  for (const auto& i : items) {
    // The item number is also the supplier, so each item in the range gets a row that names it.
    AddCosted(i.number, {{"Status", "CLOSED"}, {"Supplier", i.number}, {"ClosedOn", i.day}}, "A", "1", "1", "1");
  }
  const QStringList lines = Run(34, {}, "03/01/2024", "03/31/2024");
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines[3], "DATE RANGE: 01/03/2024 - 31/03/2024");
  EXPECT_EQ(lines[4], " ");
  EXPECT_EQ(lines[7].left(24), "Mar 2024       PO0000002");
  EXPECT_EQ(lines[8].left(24), "               PO0000003");
  // The two items on the end days cost 1.00 each. Those one day outside would bring the total to
  // 4.00.
  EXPECT_EQ(lines[12], "Grand Total: 2.00");
}

}  // namespace
}  // namespace veltrane::test
