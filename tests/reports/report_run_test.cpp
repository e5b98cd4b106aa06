// The run frame and the formatters: what a golden text cannot show (retry,
// cancel, a prompt that fails, the catalogue's shape).

#include "reports/report_run.h"
#include "common/database.h"
#include "reports/report_text.h"
#include "reports/reports_fixture.h"

namespace veltrane::test {
namespace {

TEST(ReportText, FormattersPadCutAndKeepWideFigures) {
  struct Case {
    const char* text;
    int width;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"ABCDEF", 4, "ABCD", "ABCDEF"},  // a figure wider than its column still shows whole
      {"ABCDEF", 8, "ABCDEF  ", "  ABCDEF"},
      {" AB", 4, " AB ", "  AB"},
      {" 12.50 ", 8, " 12.50  ", "   12.50"},
      {"", 3, "   ", "   "},
      {"10,000,000.00", 12, "10,000,000.0", "10,000,000.00"},
      {"ABC", 0, "", "ABC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeftAlignText(c.text, c.width), c.left) << c.text << "/" << c.width;
    EXPECT_EQ(RightAlignText(c.text, c.width), c.right) << c.text << "/" << c.width;
  }
  // Never more than 116 blanks are added.
  EXPECT_EQ(LeftAlignText("", 130).size(), 116);
  EXPECT_EQ(RuleLine(), QString(120, '-'));
}

TEST(ReportCatalogueTable, ThirtyEightReportsInFourGroupsWithDistinctKeys) {
  const auto catalogue = ReportCatalogue();
  ASSERT_EQ(catalogue.size(), 38u);
  QSet<int> numbers;
  int perGroup[5] = {};
  for (int i = 0; i < 38; ++i) {
    const ReportEntry& e = catalogue[i];
    EXPECT_EQ(e.menu, i + 1);
    EXPECT_TRUE(e.Text().startsWith(QStringLiteral("[%1]").arg(e.menu, 2, 10, QLatin1Char('0'))));
    numbers << e.reportNumber;
    ++perGroup[e.group];
    EXPECT_EQ(ReportByKey(e.Key()), &e);
  }
  EXPECT_EQ(numbers.size(), 38);
  EXPECT_EQ(perGroup[1], 25);
  EXPECT_EQ(perGroup[2], 6);
  EXPECT_EQ(perGroup[3], 7);
  EXPECT_EQ(perGroup[4], 0);
  EXPECT_EQ(ReportByKey("N1"), nullptr);
  EXPECT_EQ(ReportByNumber(2)->Text(), "[08] All OPEN items (REQ/PO) for a selected supplier.");
  EXPECT_FALSE(catalogue[37].Text().endsWith('.'));
}

class ReportRunTest : public ReportsTest {
 protected:
  static const ReportEntry& Menu(int menu) { return ReportCatalogue()[menu - 1]; }
  static ReportPromptAsker Answer(const QString& value) {
    return [value](ReportPrompt) {
      State().PromptStatus = "x";
      State().PromptValue = value;
    };
  }
};

TEST_F(ReportRunTest, EmptyDatabaseGivesTitlesHeadingTwoRulesAndZero) {
  const ReportRun run = RunReport(Menu(1), Menu(1).Text(), {});
  ASSERT_EQ(run.outcome, ReportRun::Outcome::Done);
  const QStringList expected = {"[01] ALL OPEN ITEMS (REQ/PO).",
                                "03/01/2024 02:05:09 PM",
                                " ",
                                "Req/PO #           Created On               Created By                   Status"
                                "              Approval Status",
                                RuleLine(),
                                RuleLine(),
                                "Total Items:  0"};
  EXPECT_EQ(run.lines, expected);
}

TEST_F(ReportRunTest, MixedCaseSupplierAndBackQuotedValueMatchAndStayBound) {
  AddFifteenItems();
  const ReportRun acme = RunReport(Menu(7), Menu(7).Text(), Answer("ACME SUPPLY"));
  EXPECT_EQ(acme.lines.last(), "Total Items:  5");
  // The value is bound: the back-quote is part of the name, and a quote in
  // a typed value can never end the statement's text.
  const ReportRun oneil = RunReport(Menu(7), Menu(7).Text(), Answer("O`NEIL PARTS"));
  EXPECT_EQ(oneil.lines[3], "Supplier: O`NEIL PARTS");
  EXPECT_EQ(oneil.lines.last(), "Total Items:  2");
  const ReportRun injected = RunReport(Menu(7), Menu(7).Text(), Answer("X' OR '1'='1"));
  EXPECT_EQ(injected.outcome, ReportRun::Outcome::Done);
  EXPECT_EQ(injected.lines.last(), "Total Items:  0");
}

TEST_F(ReportRunTest, DayFirstUserSeesStoredMarchDateDayFirstAndCountedInMarch) {
  UseDateOrder(false);
  AddItem("PURCHASE ORDER", "PO0000001", {{"Supplier", "ACME"}, {"CreatedOn", "03/04/2005"}});
  const ReportRun listing = RunReport(Menu(7), Menu(7).Text(), Answer("ACME"));
  EXPECT_EQ(listing.lines[7].mid(17, 10), "04/03/2005");
  const ReportRun months = RunReport(Menu(17), Menu(17).Text(), {});
  EXPECT_TRUE(months.lines[5].startsWith("Mar 2005 ")) << months.lines[5].toStdString();
}

TEST_F(ReportRunTest, CancelledPromptEndsTheRunWithoutOpeningTheDatabase) {
  AddFifteenItems();
  faults::FailAt(1, faults::Kind::Open);  // any database open would fail and report
  int asked = 0;
  const ReportRun run = RunReport(Menu(8), Menu(8).Text(), [&](ReportPrompt) {
    ++asked;
    State().PromptStatus = " ";
    State().PromptValue = " ";
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.lines.isEmpty());
  EXPECT_FALSE(faults::Fired());
  EXPECT_TRUE(ui->Asked().empty());
  faults::Clear();
}

TEST_F(ReportRunTest, PromptThatCouldNotBeShownNeverReusesTheEarlierAnswer) {
  AddFifteenItems();
  // An earlier report confirmed a supplier; this prompt fails before it
  // shows and leaves the results as they were.
  State().PromptStatus = "x";
  State().PromptValue = "ACME SUPPLY";
  const ReportRun run = RunReport(Menu(8), Menu(8).Text(), [](ReportPrompt) {});
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.lines.isEmpty());
}

TEST_F(ReportRunTest, RetryRebuildsTheLinesAndAsksAgain) {
  AddFifteenItems();
  State().RetryLimit = 3;
  const ReportRun clean = RunReport(Menu(8), Menu(8).Text(), Answer("ACME SUPPLY"));
  ASSERT_EQ(clean.outcome, ReportRun::Outcome::Done);

  // The first attempt fails after its parameter and heading lines were made.
  faults::FailAt(1, faults::Kind::Statement);
  int asked = 0;
  const ReportRun retried = RunReport(Menu(8), Menu(8).Text(), [&](ReportPrompt p) {
    ++asked;
    Answer("ACME SUPPLY")(p);
  });
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(retried.outcome, ReportRun::Outcome::Done);
  EXPECT_EQ(retried.lines, clean.lines);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(ReportRunTest, LastFailedAttemptReportsRM152AndKeepsOnlyTheTitles) {
  State().RetryLimit = 2;
  RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM152 : Retrieval Error");
  const ReportRun run = RunReport(Menu(14), Menu(14).Text(), {});
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Failed);
  ASSERT_EQ(run.lines.size(), 3);
  EXPECT_EQ(run.lines[0], "[14] TOTAL ITEMS (REQ/PO) BY SUPPLIER; SORTED BY COUNT.");
  EXPECT_TRUE(Log().contains("ERROR: RM152 : Retrieval Error"));
}

TEST_F(ReportRunTest, DatesThatAreNoDatesNeverFailAReport) {
  AddItem("PURCHASE ORDER", "PO0000001", {{"CreatedOn", "not a date"}, {"ClosedOn", "99/99/9999"}});
  AddItem("PURCHASE ORDER", "PO0000002", {{"CreatedOn", "02/29/2005"}});  // no such day
  for (int menu : {1, 16, 17, 18, 19}) {
    const ReportRun run = RunReport(Menu(menu), Menu(menu).Text(), {});
    EXPECT_EQ(run.outcome, ReportRun::Outcome::Done) << menu;
  }
  // The months group them under an empty label, counted.
  const ReportRun months = RunReport(Menu(17), Menu(17).Text(), {});
  ASSERT_EQ(months.lines.size(), 7);
  EXPECT_EQ(months.lines[5], QString(109, ' ') + " 2");
}

}  // namespace
}  // namespace veltrane::test
