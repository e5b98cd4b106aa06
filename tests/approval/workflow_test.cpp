// The workflow's state writes and the conversion of an item into a purchase
// order: each is whole or not at all, and two approvers never share a number.

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "approval/workflow.h"
#include "common/clock.h"
#include "platform/host_secrets.h"
#include "records/records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Drives an item through its states and through conversion into a purchase order, then compares
// the stored rows. Each operation is tried on a good item and most also at successive fault
// points, where a snapshot of the main database must come out unchanged. Conversion draws its
// number from a counter, so the last part starts two copies of this program on one data folder and
// checks that the numbers stay distinct and without gaps. The fixture fixes the day that the
// stamps carry and builds items with a row in each dependent table.
class Workflow : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    SetClock(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  }
  // The column name is joined into the statement because a column cannot be a bound value, so pass
  // only literal names. The item number is bound.
  QString Field(const QString& field, const QString& number) {
    return Scalar("SELECT " + field + " FROM Header WHERE ItemNumber = ?", {number}).toString();
  }
  // An item with a line, an attachment, a project and two reorder requests.
  qint64 AddFullItem(const QString& type, const QString& number, QMap<QString, QString> fields = {}) {
    // A supplier given by the test wins; otherwise ACME is filled in.
    if (!fields.contains("Supplier")) fields["Supplier"] = "ACME";
    const qint64 id = AddItem(type, number, fields);
    // Lines hang on the header's ID, while the attachment, project and reorder rows below carry
    // the item number. Conversion keeps the ID but changes the number, so the latter have to be
    // rewritten with it.
    AddLine(id, 1, {{"Qty", "4"}, {"RQty", "1"}});
    AddAttachment(number, "Drawing", "/files/a.pdf", 6);
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'PUMPS')", {number});
    Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES (?, 'BOLT')", {number});
    Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES (?, 'NUT')", {number});
    return id;
  }
};

}  // namespace

// Runs each row of the table on fresh items. The closing transitions, cancel included, remove the
// item's reorder rows; the others leave both in place.
TEST_F(Workflow, EachTransitionWritesItsStateAndStampsAndKeepsTheOthers) {
  struct Case {
    const char* name;
    QString fromStatus, fromApproval;
    std::function<RowChange(const QString&)> run;
    QString status, approval;
    QStringList stamped;  // by-field, on-field pairs written
    qint64 reorderLeft;
  };
  const std::vector<Case> cases = {
      {"submit", "OPEN", "NOT APPROVED", SubmitItemRow, "OPEN", "SUBMITTED", {"SubmittedBy", "SubmittedOn"}, 2},
      {"approve in place",
       "OPEN",
       "SUBMITTED",
       MarkItemApprovedRow,
       "OPEN",
       "APPROVED",
       {"ApprovedBy", "ApprovedOn"},
       2},
      {"unapprove", "OPEN", "APPROVED", UnapproveItemRow, "OPEN", "NOT APPROVED", {}, 2},
      {"close", "OPEN", "APPROVED", CloseReceivedItemRow, "CLOSED", "COMPLETE", {"ClosedBy", "ClosedOn"}, 0},
      {"force close, outstanding",
       "OPEN",
       "APPROVED",
       [](const QString& n) { return ForceCloseItemRow(n, true); },
       "CLOSED",
       "INCOMPLETE",
       {"ClosedBy", "ClosedOn"},
       0},
      {"force close, nothing outstanding",
       "OPEN",
       "APPROVED",
       [](const QString& n) { return ForceCloseItemRow(n, false); },
       "CLOSED",
       "COMPLETE",
       {"ClosedBy", "ClosedOn"},
       0},
      {"cancel", "OPEN", "APPROVED", CancelItemRow, "CLOSED", "CANCELLED", {"ClosedBy", "ClosedOn"}, 0},
      {"re-open", "CLOSED", "CANCELLED", ReopenItemRow, "OPEN", "APPROVED", {}, 2},
  };
  // An apostrophe in the user's name is stored as it is.
  State().UserName = "Pat O'Hara";
  // Dates are stored month first in a day-first region too.
  State().MonthFirstDates = false;
  const QStringList stamps = {"SubmittedBy", "SubmittedOn", "ApprovedBy", "ApprovedOn", "ClosedBy", "ClosedOn"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the two tables counted below are emptied. Lines, attachments and project links of
    // earlier cases stay behind and are not looked at.
    Exec("DELETE FROM Header");
    Exec("DELETE FROM InvReorder");
    QMap<QString, QString> fields{{"Status", c.fromStatus}, {"ApprovalStatus", c.fromApproval}};
    // Each stamp starts as old, so one that is wrongly written or cleared shows up. Unapprove and
    // re-open must leave all six as they are.
    for (const QString& s : stamps) fields[s] = "old";
    fields["OrgReqNum"] = "RQ0000001";
    AddFullItem("PURCHASE ORDER", "PO0000001", fields);
    AddFullItem("PURCHASE ORDER", "PO0000002", fields);
    EXPECT_EQ(c.run("PO0000001"), RowChange::Done);
    EXPECT_EQ(Field("Status", "PO0000001"), c.status);
    EXPECT_EQ(Field("ApprovalStatus", "PO0000001"), c.approval);
    for (const QString& s : stamps) {
      const bool written = c.stamped.contains(s);
      // Untouched stamps keep old, written By fields hold the user, and written On fields hold the
      // fixed day.
      const QString expected = !written ? "old" : s.endsWith("By") ? "Pat O'Hara" : "03/05/2024";
      EXPECT_EQ(Field(s, "PO0000001"), expected) << s.toStdString();
    }
    EXPECT_EQ(Field("OrgReqNum", "PO0000001"), "RQ0000001");
    EXPECT_EQ(Count("InvReorder", "ItemNumber = 'PO0000001'"), c.reorderLeft);
    // The other item is untouched.
    EXPECT_EQ(Field("ApprovalStatus", "PO0000002"), c.fromApproval);
    EXPECT_EQ(Count("InvReorder", "ItemNumber = 'PO0000002'"), 2);
    // A write that finds no row has to say so rather than count as done.
    EXPECT_EQ(c.run("PO0000009"), RowChange::Missing);
  }
  EXPECT_TRUE(ui->Asked().empty());
}

// Empty and Null both count as having no original number and take the item's own; RQ0000007 is
// kept.
TEST_F(Workflow, ApprovalInPlaceFillsAnEmptyOriginalNumberOnly) {
  AddFullItem("PURCHASE ORDER", "PO0000001", {{"OrgReqNum", ""}});
  AddFullItem("PURCHASE ORDER", "PO0000002");  // Null
  AddFullItem("PURCHASE ORDER", "PO0000003", {{"OrgReqNum", "RQ0000007"}});
  for (const char* n : {"PO0000001", "PO0000002", "PO0000003"}) EXPECT_EQ(MarkItemApprovedRow(n), RowChange::Done);
  EXPECT_EQ(Field("OrgReqNum", "PO0000001"), "PO0000001");
  EXPECT_EQ(Field("OrgReqNum", "PO0000002"), "PO0000002");
  EXPECT_EQ(Field("OrgReqNum", "PO0000003"), "RQ0000007");
}

TEST_F(Workflow, AFailedStateChangeLeavesTheItemAsItWas) {
  struct Case {
    const char* name;
    const char* code;
    std::function<void()> run;
  };
  // The code is the one that the prompt's title must show when that operation fails.
  const std::vector<Case> cases = {
      {"submit", "RM177", [] { SubmitItemRow("PO0000001"); }},
      {"approve", "RM181", [] { MarkItemApprovedRow("PO0000001"); }},
      {"force close", "RM173", [] { ForceCloseItemRow("PO0000001", true); }},
      {"cancel", "RM174", [] { CancelItemRow("PO0000001"); }},
      {"re-open", "RM203", [] { ReopenItemRow("PO0000001"); }},
  };
  ui->SetTolerant(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM Header");
    Exec("DELETE FROM InvReorder");
    // With an empty original number, approval has that field to fill as well, so a failure around
    // it is covered too.
    AddFullItem("PURCHASE ORDER", "PO0000001", {{"OrgReqNum", ""}});
    const QString before = Snapshot(MainDb());
    // Prompts pile up across the cases, so each case looks only at those after this mark.
    const size_t askedBefore = ui->Asked().size();
    int failedRuns = 0;
    const int points = FaultLoop(c.run, [&](int n) {
      ++failedRuns;
      EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
    });
    // A loop that met hardly any fault points would prove little. The changed snapshot below shows
    // that the operation did go through in the end.
    EXPECT_GE(points, 4);
    EXPECT_NE(Snapshot(MainDb()), before);
    ASSERT_EQ(ui->Asked().size() - askedBefore, size_t(failedRuns));
    for (size_t i = askedBefore; i < ui->Asked().size(); ++i) {
      EXPECT_EQ(ui->Asked()[i].title, QString(c.code) + " : Update Failed");
    }
  }
}

// --- Conversion into a purchase order ---------------------------------------------

TEST_F(Workflow, ConversionGivesTheNextNumberAndCarriesTheDependants) {
  SetPrefix("POPrefix", "PO");
  // The counter holds the next number to try, as seven padded digits.
  SetCounter("POCounter", "0000041");
  AddItem("PURCHASE ORDER", "PO0000041");  // in use: skipped
  const qint64 id = AddFullItem("REQUISITION", "RQ0000005");
  AddFullItem("REQUISITION", "RQ0000006");
  State().UserName = "Pat O'Hara";

  // 41 is taken, so the order gets 42 and the counter moves on to 43. With false the order is
  // approved at once and stamped with the approver.
  const Conversion c = ConvertRequisitionToPO("RQ0000005", false);
  ASSERT_EQ(c.outcome, ConversionOutcome::Converted);
  EXPECT_EQ(c.poNumber, "PO0000042");
  EXPECT_EQ(Counter("POCounter"), "0000043");
  EXPECT_EQ(Count("Header", "ItemNumber = 'RQ0000005'"), 0);
  EXPECT_EQ(Field("ItemType", "PO0000042"), "PURCHASE ORDER");
  EXPECT_EQ(Field("OrgReqNum", "PO0000042"), "RQ0000005");
  EXPECT_EQ(Field("ApprovalStatus", "PO0000042"), "APPROVED");
  EXPECT_EQ(Field("ApprovedBy", "PO0000042"), "Pat O'Hara");
  EXPECT_EQ(Field("ApprovedOn", "PO0000042"), "03/05/2024");
  EXPECT_EQ(Field("Status", "PO0000042"), "OPEN");
  // The row is changed in place. Its key must survive, since the item's lines find their header
  // through it.
  EXPECT_EQ(Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000042'").toLongLong(), id);
  for (const char* table : {"Attach", "Assoc", "InvReorder"}) {
    EXPECT_EQ(Count(table, "ItemNumber = 'RQ0000005'"), 0) << table;
    EXPECT_EQ(Count(table, "ItemNumber = 'PO0000042'"), QString(table) == "InvReorder" ? 2 : 1) << table;
    // The neighbouring requisition has the same kinds of rows, and they must not be swept along.
    EXPECT_EQ(Count(table, "ItemNumber = 'RQ0000006'"), QString(table) == "InvReorder" ? 2 : 1) << table;
  }
  EXPECT_EQ(Count("Details", "ReqHeaderID = ?", {id}), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Workflow, ConversionAwaitingSubmissionStampsTheSubmitterAndWithoutPrefixUsesTheDigits) {
  // Without a prefix row the number is the counter's digits alone.
  Exec("DELETE FROM Prefixes");
  SetCounter("POCounter", "0000007");
  AddFullItem("INVOICE", "IN0000003");
  // With true the order is left SUBMITTED with the submitter's stamps, and the approver stays
  // empty. An INVOICE converts the same way.
  const Conversion c = ConvertRequisitionToPO("IN0000003", true);
  ASSERT_EQ(c.outcome, ConversionOutcome::Converted);
  EXPECT_EQ(c.poNumber, "0000007");
  EXPECT_EQ(Field("ApprovalStatus", "0000007"), "SUBMITTED");
  EXPECT_EQ(Field("SubmittedBy", "0000007"), "Dana Reyes");
  EXPECT_EQ(Field("SubmittedOn", "0000007"), "03/05/2024");
  EXPECT_EQ(Field("ApprovedBy", "0000007"), "");
}

TEST_F(Workflow, ConversionWithoutACounterRowOrItemWritesNothing) {
  AddFullItem("REQUISITION", "RQ0000005");
  const QString before = Snapshot(MainDb());
  EXPECT_EQ(ConvertRequisitionToPO("RQ0000009", false).outcome, ConversionOutcome::Missing);
  EXPECT_EQ(Snapshot(MainDb()), before);  // no number used up for a missing item
  Exec("DELETE FROM Counters");
  const QString noCounter = Snapshot(MainDb());
  // The item exists this time, so the outcome stems from the missing counter row.
  EXPECT_EQ(ConvertRequisitionToPO("RQ0000005", false).outcome, ConversionOutcome::NoCounter);
  EXPECT_EQ(Snapshot(MainDb()), noCounter);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Workflow, AFailedConversionLeavesItemCounterAndDependantsAsTheyWere) {
  SetPrefix("POPrefix", "PO");
  SetCounter("POCounter", "0000010");
  AddFullItem("REQUISITION", "RQ0000005");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  int failedRuns = 0;
  const int points = FaultLoop([] { ConvertRequisitionToPO("RQ0000005", false); },
                               [&](int n) {
                                 ++failedRuns;
                                 // The snapshot is of the whole main database, so a number drawn
                                 // by a failed run has to be given back with the rest.
                                 EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                               });
  EXPECT_GE(points, 10);  // open, begin, look-up, counter, number test, five updates, commit ...
  // The run that succeeds after all the failures still gets 10, the number the counter started
  // with.
  EXPECT_EQ(Field("OrgReqNum", "PO0000010"), "RQ0000005");
  EXPECT_EQ(Counter("POCounter"), "0000011");
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM184 : Update Failed");
}

// --- Two approvers at once --------------------------------------------------------
//
// Two copies of this program convert requisitions of their own on one data
// folder at the same time; the unique index on ItemNumber is dropped, so only
// the conversion's own drawing keeps the numbers apart.

namespace {
// Forty each and eighty together, all drawn from one counter.
constexpr int kConversionsPerChild = 40;
// The parent hands over the data folder and the side through the environment. In an ordinary run
// the folder is unset and the child test skips itself.
const char* const kChildFolderVar = "VELTRANE_APPROVAL_CHILD_FOLDER";
const char* const kChildSideVar = "VELTRANE_APPROVAL_CHILD_SIDE";
}  // namespace

// Has no fixture, because it must work on the parent's data folder instead of setting one up.
TEST(ApprovalChild, ConvertRequisitions) {
  const QString folder = qEnvironmentVariable(kChildFolderVar);
  if (folder.isEmpty()) GTEST_SKIP() << "runs as a child of TwoApproversNeverTakeTheSameNumber";
  ResetProcessState();
  // The server asks for a password: handed over as the host does.
  platform::SetSharedDatabasePassword(test::ServerPassword());
  State().ActivePath = folder;
  State().HostLogPath = folder;
  // A try can fail while the other process holds the database, so the limit leaves room for many
  // such turns.
  State().RetryLimit = 50;
  State().UserName = "Approver " + qEnvironmentVariable(kChildSideVar);
  ScriptedUiScope ui;  // any prompt fails the child
  // Goes to stderr, the channel the parent reads, since the test runner prints its own output on
  // stdout. It has to come before the first conversion, because the parent opens the gate only
  // after both lines have arrived.
  std::fputs("ready\n", stderr);
  std::fflush(stderr);
  // The items are A0 to A39 or B0 to B39, so the children compete for numbers and not for
  // requisitions.
  for (int i = 0; i < kConversionsPerChild; ++i) {
    const QString number = qEnvironmentVariable(kChildSideVar) + QString::number(i);
    ASSERT_EQ(ConvertRequisitionToPO(number, false).outcome, ConversionOutcome::Converted) << number.toStdString();
  }
}

TEST_F(Workflow, TwoApproversNeverTakeTheSameNumber) {
  EnsureQtApp();
  SetPrefix("POPrefix", "PO");
  SetCounter("POCounter", "0000100");
  for (const char* side : {"A", "B"}) {
    for (int i = 0; i < kConversionsPerChild; ++i) AddItem("REQUISITION", side + QString::number(i));
  }
  Exec("DROP INDEX HeaderItemNumber");
  // The children are this same test program, found through Linux's /proc.
  const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
  Database gate = Database::OpenSeparate(MainDb());
  // Held open until both children report ready, so that neither can run through its work before
  // the other has started. The pointer lets the transaction end in the middle of the test.
  auto hold = std::make_unique<Transaction>(gate);
  QProcess children[2];
  const char* sides[2] = {"A", "B"};
  for (int k = 0; k < 2; ++k) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildFolderVar, DataFolder());
    env.insert(kChildSideVar, sides[k]);
    children[k].setProcessEnvironment(env);
    // canReadLine and readLine work on the selected channel, and the ready line arrives on stderr.
    children[k].setReadChannel(QProcess::StandardError);
    // The filter keeps a child from running the other tests, this one included, which would start
    // further children.
    children[k].start(self, {QStringLiteral("--gtest_filter=ApprovalChild.ConvertRequisitions")});
    ASSERT_TRUE(children[k].waitForStarted());
  }
  // Waits without a time limit until each child has sent a whole line.
  for (QProcess& child : children) {
    while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(-1));
    EXPECT_EQ(child.readLine().trimmed(), "ready");
  }
  // Ending the transaction lets both children go at about the same time.
  hold->Commit();
  hold.reset();
  for (QProcess& child : children) {
    ASSERT_TRUE(child.waitForFinished(-1));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();
  }
  EXPECT_EQ(Count("Header", "ItemType = 'PURCHASE ORDER'"), 2 * kConversionsPerChild);
  // Conversion changes rows in place, so the table still holds just the eighty items, and eighty
  // distinct numbers mean that none was given twice.
  EXPECT_EQ(Scalar("SELECT count(DISTINCT ItemNumber) FROM Header").toLongLong(), 2 * kConversionsPerChild);
  // Eighty distinct numbers from PO0000100 to PO0000179 leave no gap, so none was drawn and lost.
  // The counter then stands at 0000180.
  EXPECT_EQ(Scalar("SELECT min(ItemNumber) FROM Header").toString(), "PO0000100");
  EXPECT_EQ(Scalar("SELECT max(ItemNumber) FROM Header").toString(),
            QString("PO%1").arg(100 + 2 * kConversionsPerChild - 1, 7, 10, QChar('0')));
  EXPECT_EQ(Counter("POCounter"), QString("%1").arg(100 + 2 * kConversionsPerChild, 7, 10, QChar('0')));
}
