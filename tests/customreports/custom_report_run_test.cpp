// The run of a users' report: variables in their fixed order, each prompt
// once, the exact statement built; cancel and failures end it.

#include "customreports/custom_report_run.h"
#include "common/database.h"
#include "common/process_state.h"
#include "reports/reports_fixture.h"

namespace veltrane::test {
namespace {

// Stores definitions in Reports and runs them without windows: Answering stands in for the
// prompts, and the fixture's Header rows supply the data.
class CustomReportRunTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    AddFifteenItems();
  }
  // The title and level go in exactly as given, so a test can store a title in lower case or with
  // blanks around it.
  void Define(const QString& title, const QString& sql, const QString& level = "0") {
    Exec("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)", {title, sql, level});
  }
  // Answers every prompt as given, in order, and records what was asked.
  ReportPromptAsker Answering(std::vector<ReportPrompt>* asked, QMap<ReportPrompt, QString> values,
                              ReportPrompt cancelAt = ReportPrompt::None) {
    // The lambda holds copies of values and cancelAt but just a pointer to the caller's vector,
    // which must therefore outlive the run.
    return [asked, values, cancelAt](ReportPrompt p) -> PromptAnswer {
      // Recorded before the cancel check, so a cancelled prompt counts as asked too.
      asked->push_back(p);
      if (p == cancelAt) return std::nullopt;
      // The date range answers with two dates in the second and third fields; other prompts use
      // the first field, which is empty when the test gave no value.
      if (p == ReportPrompt::DateRange) return ReportAnswers{{}, "01/01/2005", "03/31/2005"};
      return ReportAnswers{values.value(p), {}, {}};
    };
  }
};

// The statement names the code before the date and uses both variables twice, in mixed case. This
// separates the fixed prompt order from the order in the text, and one prompt per variable from
// one per use.
TEST_F(CustomReportRunTest, PromptsOpenInTheFixedOrderOnceEachAndBuildTheExactStatement) {
  Define("BY TYPE",
         "select ItemNumber as [No] from Header h where h.ItemType = ~{seltype}~ and (h.Code = ~{SELCODE}~ or "
         "h.Code = ~{selcode}~) and Supplier <> ~{SELACCOUNT}~ and CDate(CreatedOn) between #{SELDATEEND}# - 100 "
         "and #{SELDATEEND}# order by ItemNumber");
  std::vector<ReportPrompt> asked;
  const CustomReportRun run = RunCustomReportDefinition("by type", CustomReportEntry::RunList,
                                                        Answering(&asked, {{ReportPrompt::ItemType, "PURCHASE ORDER"},
                                                                           {ReportPrompt::Code, "MAINT"},
                                                                           {ReportPrompt::CostCenter, "NONE"}}));
  // The date range comes before the code although the statement has them the other way round.
  // SELACCOUNT is answered by the CostCenter prompt.
  EXPECT_EQ(asked, (std::vector<ReportPrompt>{ReportPrompt::ItemType, ReportPrompt::DateRange, ReportPrompt::Code,
                                              ReportPrompt::CostCenter}));
  ASSERT_EQ(run.outcome, CustomReportRun::Outcome::Done);
  // The whole statement is upper-cased and each "~" becomes an apostrophe, which is why the alias
  // [No] comes back as the column NO below.
  EXPECT_EQ(run.statement,
            "SELECT ITEMNUMBER AS [NO] FROM HEADER H WHERE H.ITEMTYPE = 'PURCHASE ORDER' AND (H.CODE = 'MAINT' OR "
            "H.CODE = 'MAINT') AND SUPPLIER <> 'NONE' AND CDATE(CREATEDON) BETWEEN #03/31/2005# - 100 "
            "AND #03/31/2005# ORDER BY ITEMNUMBER");
  EXPECT_EQ(run.result.grid.columns, QStringList{"NO"});
  // An ASSERT, since the next lines index the two rows.
  ASSERT_EQ(run.result.grid.rows.size(), 2u);  // orders of code maint in any case, since 12/21/2004
  EXPECT_EQ(run.result.grid.rows[0], QStringList{"PO0000004"});
  EXPECT_EQ(run.result.grid.rows[1], QStringList{"PO0000008"});
}

TEST_F(CustomReportRunTest, CancelOrAnUnshownPromptEndsTheRunWithNothing) {
  Define("TWO", "SELECT * FROM Header WHERE ItemType = '{SELTYPE}' AND Supplier = '{SELSUPPLIER}'");
  std::vector<ReportPrompt> asked;
  CustomReportRun run =
      RunCustomReportDefinition("TWO", CustomReportEntry::RunList,
                                Answering(&asked, {{ReportPrompt::ItemType, "QUOTE"}}, ReportPrompt::Supplier));
  EXPECT_EQ(run.outcome, CustomReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.result.grid.rows.empty());
  // The item type was answered and the supplier cancelled: two prompts, and no statement run after
  // them.
  EXPECT_EQ(asked.size(), 2u);
  // A prompt whose list could not be read opens nothing and answers nothing:
  // the run ends instead of inserting the last run's answer.
  run = RunCustomReportDefinition("TWO", CustomReportEntry::RunList, [](ReportPrompt) { return PromptAnswer(); });
  EXPECT_EQ(run.outcome, CustomReportRun::Outcome::Cancelled);
}

TEST_F(CustomReportRunTest, FixedVariablesTakeTheUserTheDateAndTheTime) {
  State().UserAccount = "d'reyes";
  State().UserName = "Dana O'Reyes";
  State().UserTitle = "buyer";
  State().UserClass = "Class o'One";
  // An apostrophe becomes a backquote, so a name such as O'Reyes cannot close a quoted text in the
  // statement. The surrounding text and the other values are upper-cased, while the user class
  // keeps its case.
  EXPECT_EQ(SubstituteFixedVariables("x _!df_ _!CD_ _!CT_ _!CU_ _!UN_ _!UT_ _!UC_"),
            "X MM/DD/YYYY 03/01/2024 02:05:09 PM D`REYES DANA O`REYES BUYER Class o`One");
  // Half past midnight checks the 12-hour clock: hour 0 must read 12 AM, not 00.
  SetClock(QDateTime(QDate(2024, 3, 1), QTime(0, 30, 0)));
  EXPECT_EQ(SubstituteFixedVariables("_!CT_"), "12:30:00 AM");
}

TEST_F(CustomReportRunTest, AnInputThatAddsAStatementIsRefusedAndHeaderStays) {
  Define("BY ID", "SELECT ItemNumber FROM Header WHERE ID = {INPUT}");
  const qint64 before = Count("Header");
  std::vector<ReportPrompt> asked;
  // Queued before the run, because the box opens while the run is executing. The expected text may
  // be a part of the message. A failed statement is RM149 from the run list and RM151 from the
  // editor.
  ui->ExpectMsgBox(MsgResult::OK, "A report may only read data", "RM149 : Retrieval Failed");
  // The answer goes into the statement as typed, giving WHERE ID = 1; DROP TABLE HEADER.
  const CustomReportRun run = RunCustomReportDefinition(
      "BY ID", CustomReportEntry::RunList, Answering(&asked, {{ReportPrompt::FreeText, "1; DROP TABLE HEADER"}}));
  EXPECT_EQ(run.outcome, CustomReportRun::Outcome::StatementFailed);
  EXPECT_EQ(Count("Header"), before);
  EXPECT_TRUE(Log().contains("ERROR: RM149 : Retrieval Failed"));

  ui->ExpectMsgBox(MsgResult::OK, "A report may only read data", "RM151 : Retrieval Failed");
  // No prompt is involved here: a single stored statement that writes is refused as well.
  Define("WIPE", "DELETE FROM HEADER");
  EXPECT_EQ(RunCustomReportDefinition("WIPE", CustomReportEntry::Editor, Answering(&asked, {})).outcome,
            CustomReportRun::Outcome::StatementFailed);
  EXPECT_EQ(Count("Header"), before);
}

// A second statement hidden behind a quote in a comment is refused, and the
// message says why: a report only reads.
TEST_F(CustomReportRunTest, ASecondStatementBehindACommentIsRefusedAsMoreThanReading) {
  // The "~" turns into an apostrophe inside the comment. Read as the start of a quoted text, it
  // would hide the line break and the semicolon, and with them the DELETE. The comment really ends
  // at the line break, so the DELETE is a second statement.
  Define("BUYERS", "SELECT ItemNumber FROM Header -- the buyer~s list\n; DELETE FROM Header");
  const qint64 before = Count("Header");
  std::vector<ReportPrompt> asked;
  ui->ExpectMsgBox(MsgResult::OK, "Could not process request.\r\nA report may only read data",
                   "RM149 : Retrieval Failed");
  EXPECT_EQ(RunCustomReportDefinition("BUYERS", CustomReportEntry::RunList, Answering(&asked, {})).outcome,
            CustomReportRun::Outcome::StatementFailed);
  EXPECT_EQ(Count("Header"), before);
  EXPECT_TRUE(Log().contains("ERROR: RM149 : Retrieval Failed"));
  // A statement that is only wrong keeps its own message.
  Define("TYPO", "SELECT ItemNumber FROM Headr");
  // This statement does read but names no existing table, so the box must blame the SQL and not
  // say that a report may only read.
  ui->ExpectMsgBox(MsgResult::OK, "There is a problem with your SQL statement.", "RM151 : Retrieval Failed");
  EXPECT_EQ(RunCustomReportDefinition("TYPO", CustomReportEntry::Editor, Answering(&asked, {})).outcome,
            CustomReportRun::Outcome::StatementFailed);
}

// The lists show a stored title trimmed and upper-cased; the run finds the
// definition under that title.
TEST_F(CustomReportRunTest, ATitleStoredWithBlanksAroundItRunsUnderItsListedTitle) {
  Define("  closed ones ", "SELECT ItemNumber FROM Header WHERE Status = ~CLOSED~ ORDER BY ItemNumber");
  std::vector<ReportPrompt> asked;
  const CustomReportRun run =
      RunCustomReportDefinition("CLOSED ONES", CustomReportEntry::RunList, Answering(&asked, {}));
  ASSERT_EQ(run.outcome, CustomReportRun::Outcome::Done);
  // The row count shows that the stored filter was applied: five of the fixture's items are
  // closed.
  EXPECT_EQ(run.result.grid.rows.size(), 5u);
}

TEST_F(CustomReportRunTest, AMissingDefinitionIsReportedAfterTheRetries) {
  // A definition that cannot be loaded ends as DefinitionFailed, apart from StatementFailed, with
  // its own codes: RM148 from the run list and RM150 from the editor.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM148 : Retrieval Failed");
  std::vector<ReportPrompt> asked;
  EXPECT_EQ(RunCustomReportDefinition("GONE", CustomReportEntry::RunList, Answering(&asked, {})).outcome,
            CustomReportRun::Outcome::DefinitionFailed);
  Define("NULL SQL", "x");
  // Define takes the statement as text, so the NULL is put in by an update afterwards.
  Exec("UPDATE Reports SET RepSQL = NULL WHERE RepTitle = 'NULL SQL'");
  ui->ExpectMsgBox(MsgResult::OK, "Invalid use of Null", "RM150 : Retrieval Failed");
  EXPECT_EQ(RunCustomReportDefinition("NULL SQL", CustomReportEntry::Editor, Answering(&asked, {})).outcome,
            CustomReportRun::Outcome::DefinitionFailed);
}

}  // namespace
}  // namespace veltrane::test
