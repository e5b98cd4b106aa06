/*
 * Checks how an item's project is read and saved, and how the ordering details of inventoried
 * parts are gathered into one text. Both halves work on real databases and inject faults, to show
 * what is stored, returned and reported when a statement fails. Saves are judged by the rows left
 * behind, and failed reads by the value returned and the message shown.
 */
#include <QDir>

#include "common/file_names.h"
#include "editor/clip_text.h"
#include "platform/platform_databases.h"
#include "records/associations.h"
#include "records_fixture.h"
#include "siblings/inventory_handback.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class Associations : public RecordsTest {
 protected:
  // Joins the rows in the order they were inserted, so a doubled row would show as
  // "VALVES|VALVES".
  QString Projects(const QString& number) {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid", {number});
    QStringList l;
    while (rs.Next()) l << rs.Field(0);
    return l.join("|");
  }
};

}  // namespace

TEST_F(Associations, TheFirstRowOfTheNumberIsTheItemsProject) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', ' pumps '), ('RQ1', 'VALVES'), ('RQ2', '')");
  StoredAssociation a;
  // The number is trimmed and matched without regard to case, and the project comes back as
  // "PUMPS" from the stored " pumps ". The second row of RQ1 is ignored.
  ASSERT_TRUE(ReadAssociation(" rq1 ", &a));
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.project, "PUMPS");
  ASSERT_TRUE(ReadAssociation("RQ2", &a));
  // An empty project still counts as found; only a number without a row does not.
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.project, "");
  ASSERT_TRUE(ReadAssociation("RQ3", &a));
  EXPECT_FALSE(a.found);
}

TEST_F(Associations, SaveKeepsOneRowOrNoneAndStoresAnyCharacter) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'A'), ('RQ1', 'B'), ('RQ2', 'OTHER')");
  struct Case {
    const char* project;
    const char* stored;
  };
  // The cases run one after another on the same rows: the first replaces both A and B, and the
  // blank ones clear what "pumps" left.
  for (const Case& c :
       {Case{" o'neil's site ", "O'NEIL'S SITE"}, Case{"pumps", "PUMPS"}, Case{" ", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.project);
    EXPECT_EQ(SaveAssociationRow(" rq1", ItemTarget::Unsaved, c.project), AssocSave::Done);
    EXPECT_EQ(Projects("RQ1"), c.stored);
  }
  EXPECT_EQ(Projects("RQ2"), "OTHER");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Associations, AProjectLongerThanTheColumnIsRefusedAndNothingChanges) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMPS')");
  // 40 characters is the longest project accepted; 41 is refused and the earlier value stays.
  EXPECT_EQ(SaveAssociationRow("RQ1", ItemTarget::Unsaved, QString(40, 'X')), AssocSave::Done);
  EXPECT_EQ(Projects("RQ1"), QString(40, 'X'));
  EXPECT_EQ(SaveAssociationRow("RQ1", ItemTarget::Unsaved, QString(41, 'Y')), AssocSave::TooLong);
  EXPECT_EQ(Projects("RQ1"), QString(40, 'X'));
}

// Deleting and inserting apart lost the project when the insert failed, and
// a retry after a failed commit doubled the row.
TEST_F(Associations, AFailedSaveLeavesTheStoredProjectAsItWas) {
  AddItem("REQUISITION", "RQ1");
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMPS'), ('RQ2', 'OTHER')");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  int failedRuns = 0;
  // Repeats the save with the fault moved on one step at a time. The callback sees the runs that
  // failed, and the last run succeeds, which is why VALVES is stored afterwards.
  const int points = FaultLoop([] { SaveAssociationRow("RQ1", ItemTarget::Stored, "valves"); },
                               [&](int n) {
                                 ++failedRuns;
                                 EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                               });
  EXPECT_GE(points, 4);  // begin, delete, insert, commit
  EXPECT_EQ(Projects("RQ1"), "VALVES");
  EXPECT_EQ(Projects("RQ2"), "OTHER");
  // One message for each failed run, no more.
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM114 : Update Failed");
}

TEST_F(Associations, WithRetriesLeftAFailedTryIsRunAgainWithoutDoubling) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMPS')");
  // With tries left, a single fault is absorbed: each run must report Done and show no message.
  State().RetryLimit = 3;
  int failedRuns = 0;
  FaultLoop([] { EXPECT_EQ(SaveAssociationRow("RQ1", ItemTarget::Unsaved, "VALVES"), AssocSave::Done); },
            [&](int) { ++failedRuns; }, faults::Kind::Any, 30);
  EXPECT_EQ(Projects("RQ1"), "VALVES");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Associations, AFailedReadIsReportedAndFindsNothing) {
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMPS')");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM115 : Retrieval Error");
  faults::FailAt(1);
  // Filled beforehand, so the checks prove that a failed read clears old values.
  StoredAssociation a{true, "X"};
  EXPECT_FALSE(ReadAssociation("RQ1", &a));
  EXPECT_FALSE(a.found);
  EXPECT_EQ(a.project, "");
}

// --- Ordering details of inventoried parts -------------------------------------

namespace {

class OrderNotes : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    inventory = tmp_.Path() + "/inv";
    platform::CreateInventoryDatabase(QDir(inventory).filePath(kInventoryDb));
    State().InventoryDataPath = inventory;
    Database db = Database::OpenSeparate(QDir(inventory).filePath(kInventoryDb));
    // Covers blanks around the text, an empty text, several lines, and a part stored with a
    // backtick that is asked for with an apostrophe.
    db.Execute(
        "INSERT INTO tItems (Item, OrderDetails) VALUES ('P-1', ' call ahead '), ('P-2', ''), "
        "('O`RING', 'ring note'), ('P-3', 'line one\r\nline two')");
  }
  QString inventory;
};

}  // namespace

TEST_F(OrderNotes, EachPartsDetailsInTheOrderGivenFollowedByAnEmptyLine) {
  // P-2 has no details and "missing" no row, so neither adds anything, not even an empty line.
  // "p-1" is found regardless of case and its text is trimmed.
  EXPECT_EQ(InventoryOrderNotes({"P-3", "P-2", "missing", "p-1", "O'RING"}),
            "line one\r\nline two\r\n\r\ncall ahead\r\n\r\nring note\r\n\r\n");
  EXPECT_EQ(InventoryOrderNotes({}), "");
}

TEST_F(OrderNotes, WithoutTheInventoryAddInNothingIsReadAndTheTextIsEmpty) {
  // A path of blanks counts as no add-in. The result is an empty text, not the nullopt of a failed
  // read.
  State().InventoryDataPath = "  ";
  faults::FailAt(1);  // nothing may be opened
  EXPECT_EQ(InventoryOrderNotes({"P-1"}), "");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(OrderNotes, AFailedReadIsReportedAndKeepsThePreviousText) {
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM176 : Retrieval Error");
  faults::FailAt(1);
  // nullopt tells the caller to keep its text, whereas "" would mean there are no details.
  EXPECT_EQ(InventoryOrderNotes({"P-1"}), std::nullopt);
}
