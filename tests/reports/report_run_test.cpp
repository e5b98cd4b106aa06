// The run frame and the formatters: what a golden text cannot show (retry,
// cancel, a prompt that fails, the catalogue's shape).

#include "reports/report_run.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <thread>

#include "common/database.h"
#include "common/file_names.h"
#include "common/sqlite_backend.h"
#include "platform/platform_databases.h"
#include "reports/report_text.h"
#include "reports/reports_fixture.h"
#include "reports/selection_lists.h"

namespace veltrane::test {
namespace {

TEST(ReportText, FormattersPadCutAndKeepWideFigures) {
  struct Case {
    const char* text;
    int width;
    const char* left;
    const char* right;
  };
  // Left alignment keeps leading blanks and cuts at the width; right alignment strips blanks at
  // both ends and doesn't cut. So " 12.50 " (seven characters) at width 8 gains one blank on the
  // right in the first case, and becomes three blanks and 12.50 in the second.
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
  // Stops the test on a wrong size, since the loop below indexes 38 entries.
  ASSERT_EQ(catalogue.size(), 38u);
  QSet<int> numbers;
  // Indexed directly by group number 1 to 4, so slot 0 stays unused.
  int perGroup[5] = {};
  for (int i = 0; i < 38; ++i) {
    const ReportEntry& e = catalogue[i];
    // The menu number is the position plus one. The tests that fetch an entry by menu number index
    // the catalogue with that number minus one and rely on this.
    EXPECT_EQ(e.menu, i + 1);
    EXPECT_TRUE(e.Text().startsWith(QStringLiteral("[%1]").arg(e.menu, 2, 10, QLatin1Char('0'))));
    numbers << e.reportNumber;
    ++perGroup[e.group];
    // Comparing addresses shows that the lookup returns the catalogue's own entry and not a copy.
    EXPECT_EQ(ReportByKey(e.Key()), &e);
  }
  EXPECT_EQ(numbers.size(), 38);
  EXPECT_EQ(perGroup[1], 25);
  EXPECT_EQ(perGroup[2], 6);
  EXPECT_EQ(perGroup[3], 7);
  EXPECT_EQ(perGroup[4], 0);
  // N1 is the key of a group node in the menu's tree, so it must not be taken for a report.
  EXPECT_EQ(ReportByKey("N1"), nullptr);
  // Report numbers are not menu numbers: report 2 stands at menu position 8.
  EXPECT_EQ(ReportByNumber(2)->Text(), "[08] All OPEN items (REQ/PO) for a selected supplier.");
  EXPECT_FALSE(catalogue[37].Text().endsWith('.'));
}

class ReportRunTest : public ReportsTest {
 protected:
  // Takes a menu number from 1 to 38; there is no range check.
  static const ReportEntry& Menu(int menu) { return ReportCatalogue()[menu - 1]; }
  // Gives the same value to whichever prompt asks and leaves both dates empty. The value is
  // captured by copy, so the asker may outlive the caller's string.
  static ReportPromptAsker Answer(const QString& value) {
    return [value](ReportPrompt) { return PromptAnswer(ReportAnswers{value, {}, {}}); };
  }
};

TEST_F(ReportRunTest, EmptyDatabaseGivesTitlesHeadingTwoRulesAndZero) {
  // An empty asker is enough here because this report has no prompt.
  const ReportRun run = RunReport(Menu(1), Menu(1).Text(), {});
  ASSERT_EQ(run.outcome, ReportRun::Outcome::Done);
  // With no items the two rules meet: one closes the heading, the other opens the total. The time
  // is the fixture's pinned 14:05:09 in twelve-hour form.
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
  // Five items carry this supplier in three spellings: ACME SUPPLY once, Acme Supply three times
  // and acme supply once. The count of 5 shows that letter case is ignored and that closed items
  // are included.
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
  // Dates are stored month first whatever the user prefers, so 03/04/2005 is 4 March and shows as
  // 04/03/2005. The supplier's own lines move the first item down to index 7; in a report without
  // a prompt it is at index 5.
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
    return PromptAnswer();
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.lines.isEmpty());
  // The fault is still armed, which proves that no open was even tried.
  EXPECT_FALSE(faults::Fired());
  EXPECT_TRUE(ui->Asked().empty());
  // The fault never fired, so it must be disarmed here or it would hit the next database open
  // outside this test.
  faults::Clear();
}

TEST_F(ReportRunTest, PromptThatCouldNotBeShownNeverReusesTheEarlierAnswer) {
  AddFifteenItems();
  // An earlier report confirmed a supplier; this prompt fails before it
  // shows and gives no answer.
  ASSERT_EQ(RunReport(Menu(8), Menu(8).Text(), Answer("ACME SUPPLY")).outcome, ReportRun::Outcome::Done);
  // An empty answer is all the run gets from a prompt that failed, so it is treated just like a
  // cancel and no earlier value is looked for.
  const ReportRun run = RunReport(Menu(8), Menu(8).Text(), [](ReportPrompt) { return PromptAnswer(); });
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Cancelled);
  EXPECT_TRUE(run.lines.isEmpty());
}

TEST_F(ReportRunTest, RetryRebuildsTheLinesAndAsksAgain) {
  AddFifteenItems();
  State().RetryLimit = 3;
  // A run without faults serves as the reference. Lines left over from the failed attempt would
  // make the retried report longer than this one, and the pinned clock keeps the time line equal
  // in both.
  const ReportRun clean = RunReport(Menu(8), Menu(8).Text(), Answer("ACME SUPPLY"));
  ASSERT_EQ(clean.outcome, ReportRun::Outcome::Done);

  // The first attempt fails after its parameter and heading lines were made.
  faults::FailAt(1, faults::Kind::Statement);
  int asked = 0;
  const ReportRun retried = RunReport(Menu(8), Menu(8).Text(), [&](ReportPrompt p) {
    ++asked;
    return Answer("ACME SUPPLY")(p);
  });
  EXPECT_TRUE(faults::Fired());
  // The prompt belongs to the attempt, so two attempts ask twice.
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
  // The title, the time and the blank line survive; whatever the failed attempts added after them
  // is dropped.
  ASSERT_EQ(run.lines.size(), 3);
  EXPECT_EQ(run.lines[0], "[14] TOTAL ITEMS (REQ/PO) BY SUPPLIER; SORTED BY COUNT.");
  EXPECT_TRUE(Log().contains("ERROR: RM152 : Retrieval Error"));
}

// The user's time in a prompt is not the read's: the read after a slow
// answer still has its whole wait for locks, also when a failed attempt
// asks again.
TEST_F(ReportRunTest, TheReadAfterASlowPromptHasItsWholeWaitBudget) {
  AddFifteenItems();
  State().RetryLimit = 3;
  // The whole wait is 200 ms and the prompt below takes 300 ms. If the prompt's time were counted,
  // nothing would be left when the read starts, and the checks for more than 100 ms would fail.
  dbwait::SetOperationWaitForTests(200);
  // Static so that the build function below can reach it without a capture; cleared because a
  // static keeps its content when the test is repeated in one process.
  static std::vector<int> budgetLeft;
  budgetLeft.clear();
  // A copy, so that replacing the build function leaves the catalogue's entry alone.
  ReportEntry entry = Menu(8);
  // Notes the wait left at the start of each attempt, fails the first one as a lock would, and
  // hands the second to the real report. The size is 1 only during the first attempt, because the
  // push comes before the test.
  entry.build = [](int number, const ReportAnswers& answers, QStringList& lines) {
    budgetLeft.push_back(dbwait::RemainingMs());
    if (budgetLeft.size() == 1) throw DbError("Test", 1, "the first attempt meets a lock");
    Menu(8).build(number, answers, lines);
  };
  int asked = 0;
  const ReportRun run = RunReport(entry, entry.Text(), [&](ReportPrompt) {
    ++asked;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the user takes their time
    return PromptAnswer(ReportAnswers{"ACME SUPPLY", {}, {}});
  });
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Done);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(budgetLeft.size(), 2u);
  EXPECT_GT(budgetLeft[0], 100);
  EXPECT_GT(budgetLeft[1], 100);
  EXPECT_EQ(run.lines.last(), "Total Items:  3");
}

// After the last failed attempt the menu's busy notice goes first, then the
// failure is logged, then shown.
TEST_F(ReportRunTest, TheBusyNoticeGoesBeforeTheFailureIsLoggedAndShown) {
  State().RetryLimit = 2;
  RemoveDatabase(MainDb());
  int hidden = 0;
  bool loggedBefore = false;
  size_t shownBefore = 0;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM152 : Retrieval Error");
  // The callback notes what had been logged and shown at the moment it ran, since the order can't
  // be told once the run is over.
  const ReportRun run = RunReport(Menu(14), Menu(14).Text(), {}, [&] {
    ++hidden;
    loggedBefore = Log().contains("RM152");
    shownBefore = ui->Asked().size();
  });
  EXPECT_EQ(run.outcome, ReportRun::Outcome::Failed);
  // Two attempts fail, yet the notice is taken down once.
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(loggedBefore);
  EXPECT_EQ(shownBefore, 0u);
  EXPECT_TRUE(Log().contains("ERROR: RM152 : Retrieval Error"));
}

// The prompts read the host's and the add-ins' files and change nothing of
// them, not even their journal: no side files appear beside them.
TEST_F(ReportRunTest, PromptListsReadTheHostAndAddInFilesWithoutChangingThem) {
  const QString host = tmp_.File("host"), tasks = tmp_.File("maintenance"), equipment = tmp_.File("equipment");
  for (const QString& folder : {host, tasks, equipment}) QDir().mkpath(folder);
  // One row for each prompt list: the file it reads, how to create that file, one entry stored in
  // lower case, and the upper-case form the list must give.
  struct Case {
    ReportPrompt kind;
    QString file;
    void (*create)(const QString&);
    const char* insert;
    QString entry;
  };
  const Case cases[] = {
      {ReportPrompt::User, QDir(host).filePath(kHostUserDb), platform::CreateHostUserDatabase,
       "INSERT INTO EMPS (empno, EmpName) VALUES (1, 'zoe adams')", "ZOE ADAMS"},
      {ReportPrompt::Project, QDir(tasks).filePath(kMaintenanceDb), platform::CreateMaintenanceDatabase,
       "INSERT INTO Projects (PrjName) VALUES ('pump house')", "PUMP HOUSE"},
      {ReportPrompt::CostCenter, QDir(equipment).filePath(kEquipmentDb), platform::CreateEquipmentDatabase,
       "INSERT INTO CostCenters (Account) VALUES ('maint-100')", "MAINT-100"},
  };
  for (const Case& c : cases) {
    c.create(c.file);
    Database::OpenSeparate(c.file).Execute(c.insert);
  }
  // SQLite can't leave WAL mode while another connection holds the file, so all are closed before
  // the journal is switched.
  Database::CloseConnections();
  // The host's own files keep the rollback journal.
  for (const Case& c : cases) SqliteUseRollbackJournal(c.file);
  State().HostUserDataPath = host;
  State().SiteDataPath = "";
  State().MaintenanceDataPath = tasks;
  State().EquipmentDataPath = equipment;
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSelectionEntries(c.kind), QStringList{c.entry}) << c.file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.file + "-wal")) << c.file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(c.file + "-shm")) << c.file.toStdString();
    QFile f(c.file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte 18 of an SQLite file header is the write version: 1 for the rollback journal, 2 for
    // WAL. It would reveal a switch even after the side files had been removed again.
    EXPECT_EQ(int(f.read(20).at(18)), 1) << "switched to WAL: " << c.file.toStdString();
  }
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
  // Both items fall into one row: "not a date" and 29 February of a year that has none. The label
  // columns are blank and the count is 2, so no item is lost from the totals.
  EXPECT_EQ(months.lines[5], QString(109, ' ') + " 2");
}

}  // namespace
}  // namespace veltrane::test
