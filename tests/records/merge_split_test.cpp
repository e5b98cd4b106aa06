/*
 * Exercises splitting ticked parts of an item off into a new item and merging one item into
 * another, first through the row functions and then through the dialog opened over the main
 * window. The tests share the fixture's database, counters, pinned clock and scripted message
 * boxes, so an expected box is queued before the call that raises it. Successful runs are checked
 * table by table, while refusals and failures are checked by comparing a snapshot taken just
 * before the call with one taken after it. The dialog tests first show an item in the main window,
 * because the dialog is built from what is displayed there.
 */
#include <QListWidgetItem>
#include <functional>

#include "common/clock.h"
#include "common/retry.h"
#include "common/twips.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "records/item_removal.h"
#include "records/merge_split.h"
#include "records/ui/frm_merge_split.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// One line item to store. The trailing members may be left out: {"A"} gives a part with an empty
// type and no inventory number, and AddItemWithLines then stores it as a general item.
struct Line {
  QString part;       // ItemMFGPN
  QString itemType;   // "GENERAL ITEM" or "INVENTORIED ITEM"
  QString inventory;  // ItemPN
};

class MergeSplit : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // The split stamps the new item from the clock, so the date is pinned: the 03/04/2026 expected
    // in CreatedOn and LastUpdatedOn is this day in month-first form.
    SetClock(QDateTime(QDate(2026, 3, 4), QTime(9, 30)));
  }

  // Stores a header and its lines, numbered from 1 in the order given, and returns the header's
  // ID. The lines hang on that ID rather than on the item number, which is why the ID is passed on
  // to AddLine.
  qint64 AddItemWithLines(const QString& type, const QString& number, const std::vector<Line>& lines,
                          QMap<QString, QString> fields = {}) {
    const qint64 id = AddItem(type, number, fields);
    int n = 0;
    for (const Line& line : lines) {
      AddLine(id, ++n,
              {{"ItemMFGPN", line.part},
               {"ItemType", line.itemType.isEmpty() ? "GENERAL ITEM" : line.itemType},
               {"ItemPN", line.inventory},
               {"Qty", "1"}});
    }
    return id;
  }
  qint64 IdOf(const QString& number) {
    return Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number}).toLongLong();
  }
  // "part:line" of the item's lines by line number.
  QString LinesOf(const QString& number) {
    // The join on Header leaves out lines whose header is gone, so orphaned lines do not show
    // here; a test that cares counts Details as well. DetailID settles the order when two lines
    // share a number, so a numbering mistake shows up as, say, "A:1 B:1".
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query(
        "SELECT d.ItemMFGPN, d.LineItem FROM Details d JOIN Header h ON h.ID = d.ReqHeaderID "
        "WHERE h.ItemNumber = ? ORDER BY d.LineItem, d.DetailID",
        {number});
    QStringList out;
    while (rs.Next()) out << rs.Field(0) + ":" + rs.Field(1);
    return out.join(" ");
  }
  QString Field(const QString& number, const QString& field) {
    // A column name cannot be bound as a parameter, so it is joined into the statement and must be
    // a plain column name from the test itself. A Null column comes back as empty text, so an
    // expected "" matches both.
    return Scalar("SELECT " + field + " FROM Header WHERE ItemNumber = ?", {number}).toString();
  }
  // Finds the request by inventory number alone, so a test should keep one InvReorder row for each
  // inventory number it asks about; with two, the answer could be either.
  QString ReorderItemOf(const QString& item) {
    return Scalar("SELECT ItemNumber FROM InvReorder WHERE Item = ?", {item}).toString();
  }
  void AddReorder(const QString& number, const QString& item) {
    Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES (?, ?, 'MAIN', 'A1', '5')", {number, item});
  }
  void AddProject(const QString& number, const QString& project) {
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {number, project});
  }

  // A purchase order PO0000003 with three lines, the second an inventoried
  // bolt and the third an inventoried nut, each with a reorder request, a
  // project, two attachments and a full header.
  void AddThreeLineOrder() {
    // Supplier, project and one attachment title are stored with blanks around them on purpose:
    // the split tests expect the trimmed text in the new item. The submit, order and creation
    // fields are filled so that a test can tell copied values from ones reset or stamped afresh.
    AddItemWithLines(
        "PURCHASE ORDER", "PO0000003",
        {{"P-100", "GENERAL ITEM", ""}, {"B-200", "INVENTORIED ITEM", "BOLT"}, {"N-300", "INVENTORIED ITEM", "NUT"}},
        {{"ApprovalStatus", "SUBMITTED"},
         {"Supplier", " ACME SUPPLY "},
         {"SAddress1", "1 MILL ROAD"},
         {"HCity", "RIVERTON"},
         {"DeliverToName", "DOCK A"},
         {"PaymentTerms", "NET 30"},
         {"DateNeeded", "04/01/2026"},
         {"Tax", "1"},
         {"TaxRate", "7.5"},
         {"Notes1", "CALL FIRST"},
         {"CreatedBy", "someone else"},
         {"CreatedOn", "01/02/2026"},
         {"SubmittedBy", "someone else"},
         {"SubmittedOn", "01/03/2026"},
         {"OrgReqNum", "RQ0000009"},
         {"MiscCost", "25.00"},
         {"PTY", "1"},
         {"OrderedOn", "01/04/2026"}});
    AddReorder("PO0000003", "BOLT");
    AddReorder("PO0000003", "NUT");
    AddProject("PO0000003", " PUMPS ");
    AddAttachment("PO0000003", " Drawing ", "/files/d.pdf", 6);
    AddAttachment("PO0000003", "Photo", "/files/p.png", 2);
    // The counter holds the next number to give out, not the last one used: a split now takes
    // PO0000005 and leaves 0000006.
    SetCounter("POCounter", "0000005");
  }
};

}  // namespace

// --- Split ---------------------------------------------------------------------

TEST_F(MergeSplit, SplitMovesTheTickedPartsIntoANewItemCopiedFromTheSource) {
  AddThreeLineOrder();
  // The arguments are the source number, whether it is a requisition, the ticked parts and whether
  // to copy the attachments. The first two of the three parts are ticked, so one line stays
  // behind.
  const SplitResult result = SplitItemRows({"PO0000003", false, {"P-100", "B-200"}, true});
  ASSERT_EQ(result.outcome, SplitOutcome::Done);
  EXPECT_EQ(result.newNumber, "PO0000005");
  EXPECT_EQ(Counter("POCounter"), "0000006");

  EXPECT_EQ(LinesOf("PO0000005"), "P-100:1 B-200:2");
  // The remaining line was number 3 and becomes 1, since the split renumbers the source as well as
  // the new item.
  EXPECT_EQ(LinesOf("PO0000003"), "N-300:1");
  // A reorder request follows its line by the inventory number, not the part number: part B-200
  // carries BOLT and moves, so BOLT's request points to the new item, while NUT stays with N-300.
  EXPECT_EQ(ReorderItemOf("BOLT"), "PO0000005");
  EXPECT_EQ(ReorderItemOf("NUT"), "PO0000003");

  // Three kinds of column are mixed here: those copied from the source, those stamped with the
  // current user and day, and those left blank because the new item has not been through that
  // step. ApprovalStatus is copied even though SubmittedBy and SubmittedOn are not.
  struct Expect {
    const char* field;
    const char* value;
  } expected[] = {
      {"ItemType", "PURCHASE ORDER"},
      {"Status", "OPEN"},
      {"ApprovalStatus", "SUBMITTED"},
      {"Supplier", "ACME SUPPLY"},
      {"SAddress1", "1 MILL ROAD"},
      {"HCity", "RIVERTON"},
      {"DeliverToName", "DOCK A"},
      {"PaymentTerms", "NET 30"},
      {"DateNeeded", "04/01/2026"},
      {"Tax", "1"},
      {"TaxRate", "7.5"},
      {"Notes1", "CALL FIRST"},
      {"OrgReqNum", "RQ0000009"},
      {"MiscCost", "25.00"},
      {"CreatedBy", "Dana Reyes"},
      {"CreatedOn", "03/04/2026"},
      {"LastUpdatedBy", "Dana Reyes"},
      {"LastUpdatedOn", "03/04/2026"},
      {"SubmittedBy", ""},
      {"SubmittedOn", ""},
      {"ApprovedBy", ""},
      {"ClosedOn", ""},
      {"PTY", ""},
      {"OrderedOn", ""},
  };
  for (const Expect& e : expected) EXPECT_EQ(Field("PO0000005", e.field), e.value) << e.field;
  // The source keeps its header, shipping cost included.
  EXPECT_EQ(Field("PO0000003", "MiscCost"), "25.00");
  EXPECT_EQ(Field("PO0000003", "SubmittedBy"), "someone else");

  EXPECT_EQ(Scalar("SELECT Project FROM Assoc WHERE ItemNumber = 'PO0000005'").toString(), "PUMPS");
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000003'"), 1);
  // The exact title shows that the copy was trimmed, as the source row was stored as " Drawing ".
  // Attachments are copied, not moved, so both items end up with two.
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000005' AND AttachTitle = 'Drawing' AND AttachPic = 6"), 1);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000005'"), 2);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000003'"), 2);
  EXPECT_TRUE(ui->Asked().empty());
}

// The requisition flag picks the counter and the new number's prefix, while the item type is
// carried over unchanged. A split quote therefore stays a QUOTE but is numbered PO0000005. The
// order of the cases matters: the invoice gets PO0000006 because the quote before it advanced the
// same counter.
TEST_F(MergeSplit, SplitNumbersByRequisitionOrOrderCounterAndCopiesAttachmentsOnlyWhenAsked) {
  struct Case {
    const char* type;
    const char* number;
    bool requisition;
    bool attachments;
    const char* expectNumber;
  } cases[] = {
      {"REQUISITION", "RQ0000050", true, false, "RQ0000007"},
      {"QUOTE", "QT0000051", false, true, "PO0000005"},  // a quote takes the order counter
      {"INVOICE", "IN0000052", false, false, "PO0000006"},
  };
  SetCounter("ReqCounter", "0000007");
  SetCounter("POCounter", "0000005");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    AddItemWithLines(c.type, c.number, {{"A"}, {"B"}});
    AddAttachment(c.number, "Spec", "/s.pdf", 6);
    AddProject(c.number, "DAM");
    // The tick is given as "b" while the stored part is "B", so the match has to ignore case. With
    // case taken into account no line would move.
    const SplitResult result = SplitItemRows({c.number, c.requisition, {"b"}, c.attachments});
    ASSERT_EQ(result.outcome, SplitOutcome::Done);
    EXPECT_EQ(result.newNumber, c.expectNumber);
    EXPECT_EQ(Field(c.expectNumber, "ItemType"), c.type);
    EXPECT_EQ(LinesOf(c.expectNumber), "B:1");
    EXPECT_EQ(Count("Attach", "ItemNumber = ?", {c.expectNumber}), c.attachments ? 1 : 0);
    // The project link is copied whether or not attachments were asked for.
    EXPECT_EQ(Count("Assoc", "ItemNumber = ? AND Project = 'DAM'", {c.expectNumber}), 1);
  }
}

// Both copies of an item's attachments (a split that keeps them, an item
// copied in the editor) store the rows as the attachment window writes
// them: a Null title or path of an older row becomes empty text, a Null
// picture code 0, never a Null that a comparison with "" would miss.
TEST_F(MergeSplit, BothCopiesOfAnItemsAttachmentsStoreTextAndPictureCodesNeverNull) {
  struct Case {
    const char* how;
    std::function<QString()> copy;  // returns the number given the copies
  } cases[] = {
      {"split",
       [] {
         SplitResult r = SplitItemRows({"PO0000003", false, {"b"}, true});
         EXPECT_EQ(r.outcome, SplitOutcome::Done);
         return r.newNumber;
       }},
      {"editor copy",
       [] {
         // No header is stored under PO0000009, which CopyItemLinks needs: it refuses to add links
         // to a number that a saved item already holds.
         EXPECT_TRUE(CopyItemLinks("PO0000003", "PO0000009"));
         return QStringLiteral("PO0000009");
       }},
  };
  SetCounter("POCounter", "0000005");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AddItemWithLines("PURCHASE ORDER", "PO0000003", {{"A"}, {"B"}});
    // Between them the rows cover a Null title, a Null path together with a Null picture code, and
    // text with blanks around it.
    Exec(
        "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES "
        "('PO0000003', NULL, '/p.pdf', 2), ('PO0000003', ' Spec ', NULL, NULL), ('PO0000003', 'Quote', ' /q ', 6)");
    const QString copied = c.copy();
    Database db = Database::OpenSeparate(MainDb());
    // Ordering by rowid keeps the copies in the order they were written, which the single joined
    // string compared below depends on.
    Recordset rs =
        db.Query("SELECT AttachTitle, AttachPath, AttachPic FROM Attach WHERE ItemNumber = ? ORDER BY rowid", {copied});
    QStringList rows;
    while (rs.Next()) {
      QStringList cells;
      // Brackets make empty text visible as [] and keep it apart from Null, which is printed as a
      // bare word. Field alone would not show that difference.
      for (int i = 0; i < 3; ++i) cells << (rs.Value(i).isValid() ? "[" + rs.Field(i) + "]" : QStringLiteral("Null"));
      rows << cells.join(' ');
    }
    EXPECT_EQ(rows.join(" | "), "[] [/p.pdf] [2] | [Spec] [] [0] | [Quote] [/q] [6]");
    // Both cases store PO0000003 again, so the rows must go between them. With the three
    // attachments left over, the second copy would find six rows and produce twice the expected
    // text.
    Exec("DELETE FROM Attach");
    Exec("DELETE FROM Details");
    Exec("DELETE FROM Header");
  }
}

TEST_F(MergeSplit, EveryLineOfATickedPartMovesAndTheRestAreNumberedFromOne) {
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000003");
  // Stored out of order: the remaining lines keep their order, renumbered.
  AddLine(id, 7, {{"ItemMFGPN", "X"}});
  AddLine(id, 2, {{"ItemMFGPN", "DUP"}});
  AddLine(id, 9, {{"ItemMFGPN", "DUP"}});
  AddLine(id, 4, {{"ItemMFGPN", "Y"}});
  // Ticking DUP takes both of its lines, 2 and 9, which become 1 and 2 in the new item. Left
  // behind are Y at 4 and X at 7, which become 1 and 2 in that order although X was stored first.
  const SplitResult result = SplitItemRows({"PO0000003", false, {"DUP"}, true});
  ASSERT_EQ(result.outcome, SplitOutcome::Done);
  EXPECT_EQ(LinesOf(result.newNumber), "DUP:1 DUP:2");
  EXPECT_EQ(LinesOf("PO0000003"), "Y:1 X:2");
}

TEST_F(MergeSplit, AFailedSplitLeavesEverythingAsItWas) {
  AddThreeLineOrder();
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  const int points = FaultLoop(
      [] {
        SplitItemRows({"PO0000003", false, {"P-100", "B-200"}, true});
      },
      [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // A lower bound on the points reached, so the test cannot pass merely because the split stopped
  // early or the faults missed it. The loop ends with a run that goes through, hence the two
  // headers: the source and one new item.
  EXPECT_GE(points, 12);
  EXPECT_EQ(Count("Header"), 2);
}

TEST_F(MergeSplit, ARetriedSplitStartsCleanAndMakesOneItem) {
  AddThreeLineOrder();
  // More than one try must be allowed, or the single injected fault would end the split as a
  // failure instead of starting it over.
  State().RetryLimit = 3;
  // A statement well inside the split: the item row is written by then.
  faults::FailAt(10, faults::Kind::Statement);
  const SplitResult result = SplitItemRows({"PO0000003", false, {"P-100", "B-200"}, true});
  // Guards the test itself: if the split ever ran fewer statements than the fault position, no
  // fault would occur and the checks below would prove nothing about retrying.
  EXPECT_TRUE(faults::Fired());
  ASSERT_EQ(result.outcome, SplitOutcome::Done);
  EXPECT_EQ(result.newNumber, "PO0000005");
  EXPECT_EQ(Count("Header"), 2);
  // One step on from 0000005, not two: the number drawn by the failed try was rolled back with the
  // rest, so the second try draws PO0000005 again.
  EXPECT_EQ(Counter("POCounter"), "0000006");
  EXPECT_EQ(LinesOf("PO0000005"), "P-100:1 B-200:2");
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000005'"), 2);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000005'"), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(MergeSplit, ASplitOfAVanishedItemFailsUnderItsCodeAndGivesTheNumberBack) {
  SetCounter("POCounter", "0000005");
  ui->ExpectMsgBox(MsgResult::OK, kRetrieveFailed, "RM139 : Update Failed");
  EXPECT_EQ(SplitItemRows({"PO0000003", false, {"A"}, true}).outcome, SplitOutcome::Failed);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  // The counter is where it started, so a failed split leaves no gap and the next one still gets
  // PO0000005.
  EXPECT_EQ(Counter("POCounter"), "0000005");
  EXPECT_TRUE(Log().contains("ERROR: RM139 : Update Failed"));
}

// --- Merge ---------------------------------------------------------------------

TEST_F(MergeSplit, MergeAppendsTheSourcesLinesAndLinksToTheTargetAndRemovesTheSource) {
  AddItemWithLines("PURCHASE ORDER", "PO0000001", {{"T1"}, {"T2"}},
                   {{"Supplier", "ACME"}, {"MiscCost", "5.00"}, {"ApprovalStatus", "SUBMITTED"}});
  AddItemWithLines("PURCHASE ORDER", "PO0000002", {{"S1"}, {"S2", "INVENTORIED ITEM", "BOLT"}, {"S3"}},
                   {{"Supplier", " acme "}, {"MiscCost", "9.00"}});
  AddReorder("PO0000002", "BOLT");
  // A control row: its request belongs to a number outside the merge and must keep it, which would
  // fail if the merge repointed requests without looking at the source number.
  AddReorder("PO0000009", "NUT");
  AddAttachment("PO0000002", "Quote", "/q.pdf", 6);
  AddAttachment("PO0000001", "Drawing", "/d.pdf", 6);
  AddProject("PO0000001", "Pumps");
  // The two projects differ in case and in a trailing blank, yet count as the same one; otherwise
  // the merge would be refused as an association conflict. The suppliers "ACME" and " acme " match
  // in the same way.
  AddProject("PO0000002", "PUMPS ");

  // The source comes first and the target, which survives, second. Blanks around the source number
  // are ignored.
  EXPECT_EQ(MergeItemRows(" PO0000002 ", "PO0000001"), MergeOutcome::Done);
  // Appended lines carry on from the target's last number: with T1 and T2 at 1 and 2, the source's
  // three lines become 3, 4 and 5.
  EXPECT_EQ(LinesOf("PO0000001"), "T1:1 T2:2 S1:3 S2:4 S3:5");
  EXPECT_EQ(Count("Header", "ItemNumber = 'PO0000002'"), 0);
  // Two lines plus three. Counting the whole table catches lines left without a header, which
  // LinesOf would not list.
  EXPECT_EQ(Count("Details"), 5);
  EXPECT_EQ(ReorderItemOf("BOLT"), "PO0000001");
  EXPECT_EQ(ReorderItemOf("NUT"), "PO0000009");
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000001'"), 2);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000002'"), 0);
  // The shared project stays as a single row; moving the source's row across as well would give
  // two.
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000001'"), 1);
  // The target's header is its own.
  EXPECT_EQ(Field("PO0000001", "MiscCost"), "5.00");
  EXPECT_EQ(Field("PO0000001", "ApprovalStatus"), "SUBMITTED");
  EXPECT_TRUE(ui->Asked().empty());
}

// Works through the merge rules pair by pair. An inventoried source line demands the same supplier
// even when the target has no lines, while general lines do not. Parts clash only when both number
// and line type agree. Projects must match or be absent on both sides, so a project on one side
// alone is a conflict. Attachment titles are compared without case or outer blanks.
TEST_F(MergeSplit, MergeRefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<Line> source, target;
    const char* sourceSupplier;
    const char* targetSupplier;
    const char* sourceProject;
    const char* targetProject;
    const char* sourceAttachment;
    const char* targetAttachment;
    MergeOutcome expected;
  } cases[] = {
      {"inventoried source, other supplier, empty target",
       {{"A", "INVENTORIED ITEM", "A"}},
       {},
       "ACME",
       "BOLT CO",
       "",
       "",
       "",
       "",
       MergeOutcome::SupplierMismatch},
      {"general source, other supplier", {{"A"}}, {{"B"}}, "ACME", "BOLT CO", "", "", "", "", MergeOutcome::Done},
      {"inventoried source, same supplier in other case",
       {{"A", "INVENTORIED ITEM", "A"}},
       {},
       "Acme ",
       "ACME",
       "",
       "",
       "",
       "",
       MergeOutcome::Done},
      {"general part on both", {{"p-1"}}, {{"P-1"}}, "", "", "", "", "", "", MergeOutcome::DuplicateItems},
      {"same part, other line type",
       {{"P-1", "INVENTORIED ITEM", "P"}},
       {{"P-1"}},
       "",
       "",
       "",
       "",
       "",
       "",
       MergeOutcome::Done},
      {"one project", {{"A"}}, {{"B"}}, "", "", "PUMPS", "", "", "", MergeOutcome::AssociationConflict},
      {"other projects", {{"A"}}, {{"B"}}, "", "", "PUMPS", "DAM", "", "", MergeOutcome::AssociationConflict},
      {"attachment titles differ in case",
       {{"A"}},
       {{"B"}},
       "",
       "",
       "",
       "",
       "Quote ",
       "QUOTE",
       MergeOutcome::DuplicateAttachments},
      {"attachment titles differ", {{"A"}}, {{"B"}}, "", "", "", "", "Quote", "Quote 2", MergeOutcome::Done},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter runs on through the cases, two numbers to a case: RQ0000001 and RQ0000002, then
    // RQ0000003 and RQ0000004. Rows of earlier cases are not cleared, so a reused number would
    // collide with them.
    const QString s = QString("RQ%1").arg(++n, 7, 10, QChar('0'));
    const QString t = QString("RQ%1").arg(++n, 7, 10, QChar('0'));
    AddItemWithLines("REQUISITION", s, c.source, {{"Supplier", c.sourceSupplier}});
    AddItemWithLines("REQUISITION", t, c.target, {{"Supplier", c.targetSupplier}});
    // An empty string in the table means that no row is stored at all, which is not the same as a
    // row with an empty project or title.
    if (*c.sourceProject) AddProject(s, c.sourceProject);
    if (*c.targetProject) AddProject(t, c.targetProject);
    if (*c.sourceAttachment) AddAttachment(s, c.sourceAttachment, "/a", 1);
    if (*c.targetAttachment) AddAttachment(t, c.targetAttachment, "/b", 1);
    // Taken after the case's own rows are stored, so a difference can come only from the merge.
    const QString before = Snapshot(MainDb());
    EXPECT_EQ(MergeItemRows(s, t), c.expected);
    if (c.expected == MergeOutcome::Done) {
      EXPECT_EQ(Count("Header", "ItemNumber = ?", {s}), 0);
    } else {
      EXPECT_EQ(Snapshot(MainDb()), before);
    }
  }
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(MergeSplit, MergeOfAMissingItemSaysWhich) {
  AddItemWithLines("REQUISITION", "RQ0000001", {{"A"}});
  EXPECT_EQ(MergeItemRows("RQ0000009", "RQ0000001"), MergeOutcome::SourceMissing);
  EXPECT_EQ(MergeItemRows("RQ0000001", "RQ0000009"), MergeOutcome::TargetMissing);
  // The quotes are part of the number looked up, so the lookup finds no item. Were the text joined
  // into the statement instead, the condition would match the stored requisition.
  EXPECT_EQ(MergeItemRows("RQ0000001' OR '1'='1", "RQ0000001"), MergeOutcome::SourceMissing);
  EXPECT_EQ(Count("Header"), 1);
}

TEST_F(MergeSplit, AFailedMergeLeavesBothItemsAsTheyWere) {
  AddItemWithLines("PURCHASE ORDER", "PO0000001", {{"T1"}, {"T2"}});
  AddItemWithLines("PURCHASE ORDER", "PO0000002", {{"S1"}, {"S2", "INVENTORIED ITEM", "BOLT"}, {"S3"}});
  AddReorder("PO0000002", "BOLT");
  AddAttachment("PO0000002", "Quote", "/q.pdf", 6);
  AddProject("PO0000001", "PUMPS");
  AddProject("PO0000002", "PUMPS");
  const QString before = Snapshot(MainDb());
  ui->SetTolerant(true);
  int failedRuns = 0;
  const int points = FaultLoop([] { MergeItemRows("PO0000002", "PO0000001"); },
                               [&](int n) {
                                 ++failedRuns;
                                 EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n;
                               });
  EXPECT_GE(points, 15);
  EXPECT_EQ(LinesOf("PO0000001"), "T1:1 T2:2 S1:3 S2:4 S3:5");
  // The callback runs once for each failed run, so equal counts mean that a failed merge shows one
  // box and the final, successful run shows none.
  EXPECT_EQ(ui->Asked().size(), size_t(failedRuns));
  for (const AskedPrompt& m : ui->Asked()) EXPECT_EQ(m.title, "RM140 : Update Failed");
}

TEST_F(MergeSplit, TargetsAreOpenItemsOfTheSameTypeClassButTheSource) {
  // Stored in lower case to show that the list returns numbers in upper case. Its SUBMITTED status
  // also shows that a target need not have the same approval status as the source.
  AddItem("PURCHASE ORDER", "po0000004", {{"ApprovalStatus", "SUBMITTED"}});
  AddItem("PURCHASE ORDER", "PO0000002");
  AddItem("PURCHASE ORDER", "PO0000003", {{"ApprovalStatus", "APPROVED"}});
  AddItem("PURCHASE ORDER", "PO0000005", {{"Status", "CLOSED"}});  // not tested for
  AddItem("QUOTE", "QT0000001");
  AddItem("REQUISITION", "RQ0000001");
  AddItem("REQUISITION", "RQ0000002", {{"ApprovalStatus", "SUBMITTED"}});
  EXPECT_EQ(MergeTargets("NOT APPROVED", false, "PO0000002"), QStringList({"PO0000004", "PO0000005"}));
  // The status passed is the source's own, and blanks around it are ignored. RQ0000002 is left out
  // as the source itself, and the orders because requisitions merge only with requisitions.
  EXPECT_EQ(MergeTargets(" SUBMITTED ", true, "RQ0000002"), QStringList({"RQ0000001"}));
  // A quote is merged as an order: into purchase orders only.
  EXPECT_EQ(MergeTargets("NOT APPROVED", false, "QT0000001").size(), 3);
  // Sources in these states, or with no status, get no targets at all, even though orders that
  // could take a merge are stored.
  for (const char* status : {"APPROVED", "COMPLETE", "CANCELLED", ""}) {
    EXPECT_TRUE(MergeTargets(status, false, "PO0000009").isEmpty()) << status;
  }
}

// --- The window ----------------------------------------------------------------

namespace {

// Adds a main window to the fixture, since the dialog takes its item, lines and status from there.
class MergeSplitWindow : public MergeSplit {
 protected:
  void SetUp() override {
    MergeSplit::SetUp();
    // Qt needs its application object before the first widget is built, so this has to come before
    // the main window.
    EnsureQtApp();
    // The item display reads the user's level.
    State().UserAccessLevel = "2";
    main = std::make_unique<frmMain>();
  }
  void TearDown() override {
    main.reset();
    MergeSplit::TearDown();
  }

  // The listing filled with every item, `number` selected and its lines in
  // the line grid as the display shows them: a row per line with its part
  // and quantity, a description row and the totals rows without one.
  void ShowItem(const QString& number) {
    LoadStatusFilters(*main);
    main->cboReqStatus->setCurrentIndex(main->cboReqStatus->findText("ALL"));
    main->cboStatus->setCurrentIndex(main->cboStatus->findText("ALL"));
    LoadListing(*main);
    // Row 0 holds the headings, so the search starts at 1; column 2 holds the item number.
    for (int r = 1; r < main->MF1->Rows(); ++r) {
      if (main->MF1->TextMatrix(r, 2) == number) main->MF1->SetRow(r);
    }
    main->MF1_Click();
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // whatever is displayed.
    ASSERT_EQ(main->lblNumber->text(), number);
    main->lblShowStat->setText(Field(number, "ApprovalStatus").toUpper());
    SetLineItemGrid(*main);
    FlexGrid* grid = main->grdLineItems;
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs =
        db.Query("SELECT ItemMFGPN, Qty FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem", {IdOf(number)});
    // Only the part rows get a quantity. The dialog's part list is expected to show those alone
    // and to pass over the description and totals rows.
    while (rs.Next()) {
      grid->AddItem("\t" + rs.Field(0) + "\t" + rs.Field(1));
      grid->AddItem("\tlong description\t");
    }
    grid->AddItem("\tSub-Total:\t");
    grid->AddItem("\tTotal:\t");
  }
  // Ticks by text and leaves the other entries as they are. A text that is not in the list is
  // skipped silently, so a misspelt part shows up later as a wrong split.
  static void Tick(QListWidget* list, const QStringList& entries) {
    for (int i = 0; i < list->count(); ++i) {
      if (entries.contains(list->item(i)->text())) list->item(i)->setCheckState(Qt::Checked);
    }
  }
  static QStringList Entries(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }

  // Held by pointer so that it is built in SetUp, after the application object, and not together
  // with the fixture.
  std::unique_ptr<frmMain> main;
};

}  // namespace

TEST_F(MergeSplitWindow, LoadShowsTheItemItsLinesAndTheTargets) {
  AddThreeLineOrder();
  AddItem("PURCHASE ORDER", "PO0000001");
  AddItem("REQUISITION", "RQ0000002");
  ShowItem("PO0000003");
  frmMergeSplit w(*main);
  EXPECT_EQ(w.windowTitle(), "Merge / Split Items");
  EXPECT_EQ(w.Label4->text(), "Purchase Order Number: PO0000003");
  // The list is sorted by part, not by line number: the lines were stored as P-100, B-200, N-300.
  // Tests that pick an entry by index rely on this order.
  EXPECT_EQ(Entries(w.List1), QStringList({"B-200", "N-300", "P-100"}));
  EXPECT_EQ(Entries(w.List2), QStringList({"PO0000001"}));
  EXPECT_TRUE(w.Check1->isChecked());
  EXPECT_TRUE(w.Option1->isChecked());
  // The dialog is not shown here, so isVisible would be false for the widgets on both pages;
  // isHidden tells which one was hidden explicitly.
  EXPECT_FALSE(w.Picture1->isHidden());
  EXPECT_TRUE(w.Picture2->isHidden());
  EXPECT_FALSE(w.Picture9->isHidden());
  EXPECT_TRUE(w.Picture10->isHidden());
}

TEST_F(MergeSplitWindow, SplitRefusalsKeepTheWindowOpenAndWriteNothing) {
  AddItemWithLines("PURCHASE ORDER", "PO0000003", {{"A"}, {"B"}, {"C"}});
  AddItemWithLines("PURCHASE ORDER", "PO0000004", {{"A"}});
  const QString before = Snapshot(MainDb());
  ShowItem("PO0000003");
  {
    frmMergeSplit w(*main);
    ui->ExpectMsgBox(MsgResult::OK, "You must select at least one item to perform a split.", "Split Aborted");
    w.Command1_Click();
    Tick(w.List1, {"A", "B", "C"});
    ui->ExpectMsgBox(MsgResult::OK, "All items have been selected. You must deselect at least one item.",
                     "Split Aborted");
    w.Command1_Click();
    // Unticks A and leaves B and C, so the split passes both selection checks and gets as far as
    // the question.
    w.List1->item(0)->setCheckState(Qt::Unchecked);
    ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to split this item?", "Split Item?");
    w.Command1_Click();
    EXPECT_EQ(w.result(), 0);
    const AskedPrompt& question = ui->Asked().back();
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    // The second button of a Yes/No box is No, so pressing Enter by habit does not split the item.
    EXPECT_EQ(question.defaultButton, 2);
  }
  ShowItem("PO0000004");
  frmMergeSplit one(*main);
  Tick(one.List1, {"A"});
  // Ticking the sole line also ticks the whole list, so this check has to win over the one that
  // asks to deselect an item, advice that could not help here.
  ui->ExpectMsgBox(MsgResult::OK, "A split cannot be performed because there is only one line item.", "Split Aborted");
  one.Command1_Click();
  for (const AskedPrompt& m : ui->Asked()) {
    if (m.title == "Split Aborted") EXPECT_EQ(m.icon, MsgIcon::Information);
  }
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(MergeSplitWindow, TheMergeSplitCommandSplitsLogsConfirmsInQuietModeAndKeepsTheRow) {
  AddThreeLineOrder();
  AddItem("PURCHASE ORDER", "PO0000004");
  ShowItem("PO0000003");
  const int row = main->MF1->Row();
  State().BypassConfirmations = true;
  // Runs when OpenMergeSplit opens the dialog, so the boxes scripted after it are in place before
  // the click inside it raises them.
  ui->ExpectModalOf<frmMergeSplit>([&](frmMergeSplit& w) {
    Tick(w.List1, {"P-100", "B-200"});
    // Sorted, row 0 is B-200. The log entry names this current row, not the ticked parts, which is
    // why it mentions B-200 alone although P-100 moves too.
    w.List1->setCurrentRow(0);
    w.Check1->setChecked(false);
    w.Command1_Click();
    return w.result();
  });
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to split this item?");
  ui->ExpectMsgBox(MsgResult::OK, "Split has been successfully completed.\r\nNew Purchase Order number: PO0000005.",
                   "Success");
  OpenMergeSplit(*main);
  EXPECT_EQ(LinesOf("PO0000005"), "P-100:1 B-200:2");
  EXPECT_EQ(LinesOf("PO0000003"), "N-300:1");
  EXPECT_EQ(ReorderItemOf("BOLT"), "PO0000005");
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000005'"), 0);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'PO0000005'"), 1);
  EXPECT_TRUE(Log().contains("Split item PO0000003: B-200 to item PO0000005 (Veltrane)")) << Log().toStdString();
  // The listing was refilled and the same row shown again.
  EXPECT_EQ(main->MF1->Rows(), 4);
  // The selection is kept by row position, so the label is compared with whatever number now
  // stands in that row.
  EXPECT_EQ(main->MF1->Row(), row);
  EXPECT_EQ(main->lblNumber->text(), main->MF1->TextMatrix(row, 2));
}

TEST_F(MergeSplitWindow, TheMergeAsksMergesAndRefreshes) {
  AddItemWithLines("REQUISITION", "RQ0000001", {{"T1"}, {"T2"}});
  AddItemWithLines("REQUISITION", "RQ0000002", {{"S1"}, {"S2"}, {"S3"}});
  ShowItem("RQ0000002");
  State().BypassConfirmations = true;
  frmMergeSplit w(*main);
  w.Option2_Click();
  EXPECT_TRUE(w.Picture1->isHidden());
  EXPECT_FALSE(w.Picture2->isHidden());
  ASSERT_EQ(Entries(w.List2), QStringList({"RQ0000001"}));
  // The first target is already selected, so the merge button works without a choice being made.
  EXPECT_EQ(w.List2->currentRow(), 0);
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to merge these items?", "Merge Items?");
  w.Command3_Click();
  EXPECT_EQ(Count("Header"), 2);
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to merge these items?", "Merge Items?");
  ui->ExpectMsgBox(MsgResult::OK, "Merge has been successfully completed.", "Success");
  w.Command3_Click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(LinesOf("RQ0000001"), "T1:1 T2:2 S1:3 S2:4 S3:5");
  EXPECT_TRUE(Log().contains("Merged items RQ0000002 with RQ0000001 (Veltrane)")) << Log().toStdString();
  EXPECT_EQ(main->MF1->Rows(), 2);
  // The merged requisition's row is gone from the listing, leaving the headings and one item, so
  // the display has moved to the target.
  EXPECT_EQ(main->lblNumber->text(), "RQ0000001");
}

TEST_F(MergeSplitWindow, MergeRefusalsAndMissingItemsAreToldOnce) {
  AddItemWithLines("PURCHASE ORDER", "PO0000002", {{"A"}, {"K", "INVENTORIED ITEM", "KIT"}}, {{"Supplier", "ACME"}});
  AddAttachment("PO0000002", "quote", "/q.pdf", 6);
  AddItemWithLines("PURCHASE ORDER", "PO0000001", {{"A"}}, {{"Supplier", "ACME"}});
  AddItemWithLines("PURCHASE ORDER", "PO0000003", {{"B"}}, {{"Supplier", "ACME"}});
  AddProject("PO0000003", "PUMPS");
  AddItemWithLines("PURCHASE ORDER", "PO0000004", {{"B"}}, {{"Supplier", "BOLT CO"}});
  // Each target is set up to break a single rule. This one shares no part, matches the supplier
  // and has no project, so only the attachment title, equal but for case, can cause the refusal.
  AddItemWithLines("PURCHASE ORDER", "PO0000006", {{"B"}}, {{"Supplier", "ACME"}});
  AddAttachment("PO0000006", "Quote", "/other.pdf", 6);
  AddItem("PURCHASE ORDER", "PO0000009");
  ShowItem("PO0000002");
  frmMergeSplit w(*main);
  w.Option2_Click();
  Exec("DELETE FROM Header WHERE ItemNumber = 'PO0000009'");  // gone since the list was filled
  struct Case {
    const char* target;
    const char* text;
    const char* title;
  } cases[] = {
      {"PO0000001", "at least one item appears on both items", "Duplicate Items"},
      {"PO0000003", "the associated project differs", "Association Conflict"},
      {"PO0000004", "can only merge\r\nwith other items with that have the same supplier.", "Supplier Mismatch"},
      {"PO0000006", "the items have attachments with identical names.", "Duplicate Attachments"},
      {"PO0000009", "Could not retrieve ID for this item.", "RM142 : Retrieval Failed"},
  };
  const QString before = Snapshot(MainDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // value(0) gives a null pointer when the target is not listed, where indexing an empty list
    // would be out of bounds.
    w.List2->setCurrentItem(w.List2->findItems(c.target, Qt::MatchExactly).value(0));
    ui->ExpectMsgBox(MsgResult::Yes, "merge these items");
    ui->ExpectMsgBox(MsgResult::OK, c.text, c.title);
    w.Command3_Click();
    EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  }
  EXPECT_TRUE(Log().contains("ERROR: RM142 : Retrieval Failed"));
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_EQ(w.result(), 0);

  // The shown item itself gone meanwhile.
  Exec("DELETE FROM Header WHERE ItemNumber = 'PO0000002'");
  // PO0000001 was refused above for a duplicate part. The missing source is now reported instead,
  // so its lookup comes before the comparison. RM141 stands for a missing source, RM142 for a
  // missing target.
  w.List2->setCurrentItem(w.List2->findItems("PO0000001", Qt::MatchExactly).value(0));
  ui->ExpectMsgBox(MsgResult::Yes, "merge these items");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve ID for this item.", "RM141 : Retrieval Failed");
  w.Command3_Click();
  EXPECT_TRUE(Log().contains("ERROR: RM141 : Retrieval Failed"));
}

TEST_F(MergeSplitWindow, AFailedSplitIsReportedAndLeavesTheWindowOpen) {
  AddItemWithLines("PURCHASE ORDER", "PO0000003", {{"A"}, {"B"}});
  ShowItem("PO0000003");
  frmMergeSplit w(*main);
  Tick(w.List1, {"A"});
  Exec("DELETE FROM Header WHERE ItemNumber = 'PO0000003'");  // deleted by another user
  const QString before = Snapshot(MainDb());
  // Two tries are allowed, yet the user is to be asked once and told once, which the count of two
  // boxes checks.
  State().RetryLimit = 2;
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to split this item?");
  ui->ExpectMsgBox(MsgResult::OK, kRetrieveFailed, "RM139 : Update Failed");
  w.Command1_Click();
  EXPECT_EQ(ui->Asked().size(), 2u);  // asked once, told once
  EXPECT_EQ(w.result(), 0);
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_FALSE(Log().contains("Split item"));
}

TEST_F(MergeSplitWindow, NothingToMergeIntoAndClosingChangeNothing) {
  AddItemWithLines("PURCHASE ORDER", "PO0000001", {{"A"}, {"B"}}, {{"ApprovalStatus", "APPROVED"}});
  AddItemWithLines("PURCHASE ORDER", "PO0000002", {{"C"}});
  ShowItem("PO0000001");
  const QString before = Snapshot(MainDb());
  frmMergeSplit w(*main);
  EXPECT_EQ(w.List2->count(), 0);
  Tick(w.List1, {"B"});
  w.Check1->setChecked(false);
  w.Option2_Click();
  w.Command3_Click();  // no target: nothing, not even a question
  w.Option1_Click();
  // Entry 1 is B, ticked before the switch to the merge page; going there and back must not refill
  // the list or reset the attachment box.
  EXPECT_EQ(w.List1->item(1)->checkState(), Qt::Checked);
  EXPECT_FALSE(w.Check1->isChecked());
  w.Command2_Click();
  EXPECT_EQ(w.result(), QDialog::Rejected);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(MergeSplitWindow, TitlePicturesMoveOnlyWithLargeFonts) {
  AddItemWithLines("REQUISITION", "RQ0000001", {{"A"}, {"B"}});
  ShowItem("RQ0000001");
  struct Case {
    double dpi;
    bool moved;
  } cases[] = {{96, false}, {120, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // The dialog is built at the case's resolution, then 96 is restored before the reference is
    // built, so the two differ only in that setting. At 120 the pictures must sit elsewhere than
    // in the reference; at 96 the positions must agree.
    SetScreenDpi(c.dpi, c.dpi);
    frmMergeSplit w(*main);
    SetScreenDpi(96, 96);
    frmMergeSplit reference(*main);
    const QPoint designed = reference.Picture9->pos();
    EXPECT_EQ(w.Picture9->pos() != designed, c.moved);
    EXPECT_EQ(w.Picture10->pos() != reference.Picture10->pos(), c.moved);
    EXPECT_EQ(w.Picture6->pos() != reference.Picture6->pos(), c.moved);
  }
}
