/*
 * Saves purchase orders, requisitions and quotes through SaveEditorItem and reads the tables back
 * to see what was stored. A new order comes from NewOrder, while an edit starts from
 * ReadEditorItem, whose result serves both as the item to change and as the record of what the
 * editor loaded. The tests then check the outcome, the rows, the number counter and the attachment
 * and project links that follow an item's number. Refused and failed saves are checked by
 * comparing a snapshot of the database from before the call with one from after it, in some tests
 * with a fault injected at one statement after another.
 */
#include <QDate>

#include "attachments/attachment_links.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "records/associations.h"
#include "records/editor_item.h"
#include "records/item_numbering.h"
#include "records/item_removal.h"
#include "records/item_save.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Joins with the separator that SplitDescription cuts at, so a test can give the parts of a
// description cell as a list.
QString Desc(const QStringList& parts) { return parts.join(kDescSeparator); }

EditorLine Line(const QString& n, const QString& pn, const QString& desc, const QString& qty, const QString& cpu,
                const QString& rqty = "0.0", const QString& hist = {}) {
  EditorLine l;
  l.lineNumber = n;
  l.itemType = "GENERAL ITEM";
  l.itemPN = pn;
  l.itemMFGPN = "M-" + pn;
  l.description = desc;
  l.qty = qty;
  l.uom = "EA";
  l.cpu = cpu;
  l.costCenter = "CC1";
  l.rqty = rqty;
  l.vm = "M";
  l.recvHist = hist;
  return l;
}

// Adds a ready-made order and a compact way to read rows back to the records fixture.
class ItemSave : public RecordsTest {
 protected:
  // A new purchase order as the editor holds it after three lines were added.
  SaveRequest NewOrder(const QString& proposal = "PO0000001") {
    SaveRequest r;
    r.mode = kSaveNew;
    r.item.itemType = "PURCHASE ORDER";
    // The proposal goes into three fields. A test that changes item.itemNumber alone therefore has
    // a custom number, while the other two still name the number the editor was offered and the
    // one its links were stored under.
    r.item.itemNumber = proposal;
    r.allocatedNumber = proposal;
    r.linkNumber = proposal;
    r.item.status = "OPEN";
    r.item.approvalStatus = "NOT APPROVED";
    // The blanks and the apostrophe are deliberate: the stored name is trimmed and has a backtick
    // in place of the apostrophe.
    r.item.supplier.company = " O'Neil Supply ";
    r.item.supplier.lines[2] = "Springfield";
    r.item.billTo.company = "Plant 2";
    r.item.shipTo.company = "Dock";
    r.item.dateNeededStored = "03/04/2027";
    r.item.tax = 1;
    // An empty rate must be stored as 0, and the grouped cost "1,234.5" on the next line as
    // 1234.50.
    r.item.taxRate = "";
    r.item.miscCost = "1,234.5";
    r.currency = "USD";
    // The three descriptions cover a cell with exactly four parts, one with a fifth part and a
    // padded one, and one whose parts are all empty.
    r.item.lines = {Line("001", "P1", Desc({"Pump", "seal", "", ""}), "2.0", "10.00"),
                    Line("002", "P2", Desc({"a", " b ", "c", "d", "e"}), "1.5", "3.1234"),
                    Line("003", "P3", Desc({"", "", "", ""}), "1.0", "0.00")};
    return r;
  }
  // Reads through a connection of its own, so it sees what the save has committed. Cells are
  // joined with "|" and rows with a line break; no rows give an empty text. A query that can
  // return several rows needs an ORDER BY, or the comparison depends on the order the database
  // picks.
  QString Row(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query(sql, params);
    QStringList rows;
    while (rs.Next()) {
      QStringList cells;
      for (int i = 0; i < rs.FieldCount(); ++i) cells << rs.Field(i);
      rows << cells.join("|");
    }
    return rows.join("\n");
  }
};

TEST_F(ItemSave, NewOrderWritesItsRowsAndAdvancesTheCounterOnce) {
  // The counter holds the next number to give out: 1 stands for PO0000001, and after the save it
  // reads 0000002, padded to seven digits.
  SetCounter("POCounter", "1");
  SaveRequest r = NewOrder();
  const SaveResult result = SaveEditorItem(r);
  ASSERT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_EQ(result.number, "PO0000001");
  // The number drawn equals the proposal, so the user has no change of number to be told about.
  EXPECT_FALSE(result.bumped);
  EXPECT_EQ(result.linesWritten, 3);
  EXPECT_EQ(Counter("POCounter"), "0000002");
  // The two empty cells before the cost are LastUpdatedBy and ApprovedBy: a new item carries a
  // creation stamp but no update or approval stamp.
  EXPECT_EQ(Row("SELECT ItemType, ItemNumber, Supplier, SCity, BillTo, ShipTo, Status, ApprovalStatus, DateNeeded, "
                "Tax, TaxRate, ShipSameBill, CreatedBy, CreatedOn, LastUpdatedBy, ApprovedBy, MiscCost FROM Header"),
            "PURCHASE ORDER|PO0000001|O`Neil Supply|Springfield|Plant 2|Dock|OPEN|NOT APPROVED|03/04/2027|1|0|0|"
            "Dana Reyes|" +
                TodayStored() + "|||1234.50");
  // Details has four description columns, so the fifth part stays in the last one behind its
  // separator: "d" and "e" are stored together in Desc4. Qty keeps its text "2.0", whereas the
  // received quantity "0.0" is reduced to "0".
  EXPECT_EQ(Row("SELECT LineItem, ItemPN, Desc1, Desc2, Desc3, Desc4, Qty, CPU, Curr, RQty, VM, RecvHist "
                "FROM Details ORDER BY DetailID"),
            "1|P1|Pump|seal|||2.0|10.00|USD|0|M|\n"
            "2|P2|a|b|c|d" +
                kDescSeparator +
                "e|1.5|3.1234|USD|0|M|\n"
                "3|P3|||||1.0|0.00|USD|0|M|");
  // Lines belong to a header by its ID, not by item number, so this shows that the three rows hang
  // on the header just written.
  EXPECT_EQ(Count("Details", "ReqHeaderID = (SELECT ID FROM Header WHERE ItemNumber = 'PO0000001')"), 3);
  EXPECT_TRUE(Log().contains("Generated item PO0000001"));
}

TEST_F(ItemSave, DescriptionAndQuantityTexts) {
  struct Case {
    QString cell;
    std::array<QString, 4> parts;
  };
  const QString d = kDescSeparator;
  // The cut is made at the first three separators and each piece is trimmed at its ends. In the
  // second case the doubled separator gives an empty third part, and the fourth keeps its inner
  // separator and the blank before "e" but loses the blank after it.
  for (const Case& c : {Case{"a" + d + "b" + d + "c" + d + "d", {"a", "b", "c", "d"}},
                        Case{" a " + d + " b " + d + d + "d" + d + " e ", {"a", "b", "", "d" + d + " e"}},
                        Case{"only", {"only", "", "", ""}}, Case{"", {"", "", "", ""}}}) {
    EXPECT_EQ(SplitDescription(c.cell), c.parts) << c.cell.toStdString();
  }
  // Trailing zeros go, an empty cell counts as 0, and reading stops at the first character that is
  // not part of the number, so " 3.125x" gives 3.125.
  for (const auto& [cell, stored] : std::vector<std::pair<QString, QString>>{
           {"2.50", "2.5"}, {"1.0", "1"}, {"0.0", "0"}, {"", "0"}, {" 3.125x", "3.125"}}) {
    EXPECT_EQ(StoredQuantity(cell), stored) << cell.toStdString();
  }
}

TEST_F(ItemSave, AnEditKeepsStampsAndReceiptsAndGetsANewId) {
  // The names are entered in mixed or lower case because the saved row is expected to hold them in
  // upper case after an edit, unlike the creation stamp of a new order.
  const qint64 old = AddItem("PURCHASE ORDER", "PO0000007",
                             {{"CreatedBy", "Lee Park"},
                              {"CreatedOn", "01/02/2026"},
                              {"ApprovedBy", "boss"},
                              {"ApprovedOn", "01/03/2026"},
                              {"OrgReqNum", "RQ0000003"},
                              {"PTY", "1"},
                              {"OrderedBy", "X"},
                              {"ClosedOn", ""},
                              {"Supplier", "ACME"}});
  AddLine(old, 1, {{"ItemPN", "P1"}, {"Qty", "4"}, {"RQty", "2.5"}, {"RecvHist", "01/05/2026 2.5"}});
  Database db = OpenMainDb();
  std::optional<EditorItem> loaded = ReadEditorItem(db, "PO0000007", EditorLoadMode::Edit);
  ASSERT_TRUE(loaded);
  SaveRequest r;
  r.mode = kSaveEdit;
  // The item is a copy, so changing the supplier leaves the loaded state untouched for the
  // comparison the save makes.
  r.item = *loaded;
  r.item.supplier.company = "ACME 2";
  r.allocatedNumber = r.originalNumber = "PO0000007";
  r.loaded = loaded;
  r.currency = "USD";
  const SaveResult result = SaveEditorItem(r);
  ASSERT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_EQ(Count("Header"), 1);
  // An edit replaces the header and its lines, so no line may be left behind under the old ID.
  EXPECT_EQ(Count("Details", "ReqHeaderID = ?", {old}), 0);
  EXPECT_EQ(Row("SELECT Supplier, CreatedBy, CreatedOn, LastUpdatedBy, LastUpdatedOn, ApprovedBy, OrgReqNum, PTY, "
                "OrderedBy FROM Header"),
            "ACME 2|LEE PARK|01/02/2026|DANA REYES|" + TodayStored() + "|BOSS|RQ0000003|1|X");
  // The new ID is what lets another editor notice a save that wrote the same values again.
  EXPECT_NE(Scalar("SELECT ID FROM Header").toLongLong(), old);
  // The join goes through the new header, proving that the partial receipt of 2.5 and its history
  // were carried over to the new line.
  EXPECT_EQ(Row("SELECT d.LineItem, d.RQty, d.RecvHist FROM Details d JOIN Header h ON h.ID = d.ReqHeaderID"),
            "1|2.5|01/05/2026 2.5");
  EXPECT_TRUE(Log().contains("Edited item PO0000007"));
}

// Each case loads an item, lets someone else change one thing, and then saves. The save must
// refuse even where the change is in a field or table the editor did not touch.
TEST_F(ItemSave, AnEditRefusesWhenAnotherUserChangedTheItem) {
  struct Case {
    const char* name;
    QString sql;
    QString more;  // a second statement of the same change, if any
  };
  for (const Case& c :
       {Case{"receipt", "UPDATE Details SET RQty = '1'"},
        Case{"approval", "UPDATE Header SET ApprovalStatus = 'APPROVED'"},
        Case{"status", "UPDATE Header SET Status = 'CLOSED'"},
        Case{"supplier", "UPDATE Header SET Supplier = 'ZENITH'"},
        Case{"notes", "UPDATE Header SET Notes2 = 'call first'"},
        Case{"order mark", "UPDATE Header SET OrderedBy = 'LEE', OrderedOn = '01/02/2026'"},
        Case{"priority", "UPDATE Header SET PTY = '1'"}, Case{"line quantity", "UPDATE Details SET Qty = '9'"},
        Case{"line added",
             "INSERT INTO Details (ReqHeaderID, LineItem, ItemType) SELECT ID, 2, 'GENERAL ITEM' FROM Header"},
        Case{"line removed", "DELETE FROM Details"},
        // Another editor's save wrote the same values under a new ID.
        Case{"saved again", "UPDATE Header SET ID = ID + 100", "UPDATE Details SET ReqHeaderID = ReqHeaderID + 100"},
        Case{"attachment",
             "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES "
             "('RQ0000002', 'QUOTE', '/q.pdf', 6)"},
        Case{"project", "INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ0000002', 'DAM')"}}) {
    SCOPED_TRACE(c.name);
    // Emptying the four tables gives each case one header and one line to start from, so a change
    // made by an earlier case cannot cause the refusal.
    for (const char* table : {"Header", "Details", "Attach", "Assoc"}) Exec(QString("DELETE FROM ") + table);
    const qint64 id = AddItem("REQUISITION", "RQ0000002");
    AddLine(id, 1, {{"RQty", "0"}});
    Database db = OpenMainDb();
    std::optional<EditorItem> loaded = ReadEditorItem(db, "RQ0000002", EditorLoadMode::Edit);
    ASSERT_TRUE(loaded);
    Exec(c.sql);
    // The "saved again" case needs both statements: header ID and line reference move by 100
    // together, so the line still belongs to its header and nothing but the IDs differs from what
    // was loaded.
    if (!c.more.isEmpty()) Exec(c.more);
    // Taken after the other user's change, so the comparison at the end also proves that this
    // change survives the refused save.
    const QString before = Snapshot(MainDb());
    SaveRequest r;
    r.mode = kSaveEdit;
    // The item is sent back unedited, so the refusal can come only from the difference between the
    // loaded state and the database.
    r.item = *loaded;
    r.allocatedNumber = r.originalNumber = "RQ0000002";
    r.loaded = loaded;
    EXPECT_EQ(SaveEditorItem(r).outcome, SaveOutcome::ChangedMeanwhile);
    EXPECT_EQ(Snapshot(MainDb()), before);
  }
}

// The editor's own attachment and project windows write at once; their
// writes renew the loaded mark, so they never pass for another user's.
TEST_F(ItemSave, AnEditSavesOverLinksItsOwnWindowsWrote) {
  // Both window calls are handed the matching part of the loaded mark to renew. Without that, this
  // save would end as ChangedMeanwhile, like the attachment and project cases above.
  const qint64 id = AddItem("REQUISITION", "RQ0000002");
  AddLine(id, 1);
  AddAttachment("RQ0000002", "OLD", "/old.pdf", 6);
  Database db = OpenMainDb();
  std::optional<EditorItem> loaded = ReadEditorItem(db, "RQ0000002", EditorLoadMode::Edit);
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(
      SaveItemAttachments("RQ0000002", ItemTarget::Stored, {{"NEW", "/new.pdf", 6}}, &loaded->mark.attachments));
  ASSERT_EQ(SaveAssociationRow("RQ0000002", ItemTarget::Stored, "DAM", &loaded->mark.projects), AssocSave::Done);
  SaveRequest r;
  r.mode = kSaveEdit;
  r.item = *loaded;
  r.item.supplier.company = "ZENITH";
  r.allocatedNumber = r.originalNumber = "RQ0000002";
  // Must be assigned after the two window calls, since the request takes a copy of the loaded
  // state and needs the renewed marks.
  r.loaded = loaded;
  ASSERT_EQ(SaveEditorItem(r).outcome, SaveOutcome::Saved);
  EXPECT_EQ(Row("SELECT Supplier FROM Header"), "ZENITH");
  EXPECT_EQ(Row("SELECT AttachTitle FROM Attach"), "NEW");

  // A second edit from the same load is another user's change now.
  EXPECT_EQ(SaveEditorItem(r).outcome, SaveOutcome::ChangedMeanwhile);
}

TEST_F(ItemSave, ACustomNumberInAnEditMovesLinksAndReorderRequests) {
  const qint64 id = AddItem("REQUISITION", "RQ0000002");
  // The part number equals the reorder request's item. Without a matching line the request would
  // be dropped by the save instead of moving to the new number.
  AddLine(id, 1, {{"ItemPN", "AB"}});
  AddAttachment("RQ0000002", "t", "/f", 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ0000002', 'PUMPS')");
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('RQ0000002', 'AB')");
  Database db = OpenMainDb();
  std::optional<EditorItem> loaded = ReadEditorItem(db, "RQ0000002", EditorLoadMode::Edit);
  SaveRequest r;
  r.mode = kSaveEdit;
  r.item = *loaded;
  // Typed in lower case and stored as MY-1; the header, attachments, projects and reorder requests
  // must all agree on that form.
  r.item.itemNumber = "my-1";
  r.allocatedNumber = r.originalNumber = "RQ0000002";
  r.loaded = loaded;
  ASSERT_EQ(SaveEditorItem(r).outcome, SaveOutcome::Saved);
  EXPECT_EQ(Row("SELECT ItemNumber FROM Header"), "MY-1");
  EXPECT_EQ(Row("SELECT ItemNumber FROM Attach"), "MY-1");
  EXPECT_EQ(Row("SELECT ItemNumber FROM Assoc"), "MY-1");
  EXPECT_EQ(Row("SELECT ItemNumber, Item FROM InvReorder"), "MY-1|AB");
}

// The type is kept from the loaded item and not worked out from the number, so Q-2 stays a quote
// without the usual QT prefix.
TEST_F(ItemSave, AnEditedQuoteTakesACustomNumber) {
  AddItem("QUOTE", "QT0000001");
  Database db = OpenMainDb();
  std::optional<EditorItem> loaded = ReadEditorItem(db, "QT0000001", EditorLoadMode::Edit);
  SaveRequest r;
  r.mode = kSaveEdit;
  r.item = *loaded;
  r.item.itemNumber = "Q-2";
  r.allocatedNumber = r.originalNumber = "QT0000001";
  r.loaded = loaded;
  ASSERT_EQ(SaveEditorItem(r).outcome, SaveOutcome::Saved);
  EXPECT_EQ(Row("SELECT ItemType, ItemNumber FROM Header"), "QUOTE|Q-2");
}

TEST_F(ItemSave, ReorderRequestsWithoutAWholeMatchingLineAreDropped) {
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000001', 'P1')");
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000001', 'P9')");
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000001', 'P')");  // only part of "P1"
  // This one belongs to another order. It has no matching line either, yet it must stay, because
  // the clean-up is limited to the number being saved.
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000005', 'P9')");
  ASSERT_EQ(SaveEditorItem(NewOrder()).outcome, SaveOutcome::Saved);
  EXPECT_EQ(Row("SELECT ItemNumber, Item FROM InvReorder ORDER BY ItemNumber, Item"), "PO0000001|P1\nPO0000005|P9");
}

// Links added before the first save are stored under the proposed number. They have to follow the
// item when it ends up with another number, whether the counter or the user chose it.
TEST_F(ItemSave, ABumpedOrCustomNumberTakesTheProposalsLinks) {
  AddAttachment("PO0000001", "spec", "/s.pdf", 2);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000001', 'PUMPS')");
  {
    // Another user draws the proposal for a document not written yet.
    ASSERT_EQ(DrawNumber(kTypePurchaseOrder), "PO0000001");
  }
  const SaveResult result = SaveEditorItem(NewOrder());
  ASSERT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_TRUE(result.bumped);
  EXPECT_EQ(result.number, "PO0000002");
  EXPECT_EQ(Row("SELECT ItemNumber FROM Attach"), "PO0000002");
  EXPECT_EQ(Row("SELECT ItemNumber FROM Assoc"), "PO0000002");
  EXPECT_EQ(Counter("POCounter"), "0000003");

  SaveRequest custom = NewOrder("PO0000003");
  // The custom number is stored as X-7 and draws nothing, which leaves PO0000003 for the next
  // order.
  custom.item.itemNumber = "x-7";
  AddAttachment("PO0000003", "t", "/t", 1);
  ASSERT_EQ(SaveEditorItem(custom).outcome, SaveOutcome::Saved);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'X-7'"), 1);
  EXPECT_EQ(Counter("POCounter"), "0000003");  // a custom number leaves it
}

// Here a saved header does hold the proposal, so the attachment under it belongs to that item. The
// new order takes the next number and must leave the attachment alone.
TEST_F(ItemSave, AProposalSavedByAnotherUserIsBumpedAndKeepsTheirLinks) {
  AddItem("PURCHASE ORDER", "PO0000001");
  AddAttachment("PO0000001", "theirs", "/t", 1);
  const SaveResult result = SaveEditorItem(NewOrder());
  ASSERT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_TRUE(result.bumped);
  EXPECT_EQ(result.number, "PO0000002");
  EXPECT_EQ(Row("SELECT ItemNumber FROM Attach"), "PO0000001");
  // The save reports the bump in its result; the shared flag stays off.
  EXPECT_FALSE(State().NumberWasBumped.On());
}

TEST_F(ItemSave, RefusalsWriteNothing) {
  AddItem("REQUISITION", "RQ0000009");
  const qint64 edited = AddItem("PURCHASE ORDER", "PO0000004");
  AddLine(edited, 1);
  struct Case {
    const char* name;
    std::function<void(SaveRequest&)> change;
    SaveOutcome outcome;
  };
  // Numbers are compared without regard to case and across item types: "rq0000009" on a purchase
  // order collides with the stored requisition. The edits here carry no loaded state, so their
  // refusals do not depend on it.
  const std::vector<Case> cases = {
      {"duplicate custom number of another type", [](SaveRequest& r) { r.item.itemNumber = "rq0000009"; },
       SaveOutcome::Duplicate},
      {"edit to another item's number",
       [](SaveRequest& r) {
         r.mode = kSaveEdit;
         r.item.itemNumber = "RQ0000009";
         r.allocatedNumber = r.originalNumber = "PO0000004";
         r.linkNumber.clear();
       },
       SaveOutcome::Duplicate},
      {"renamed by someone else",
       [](SaveRequest& r) {
         // PO0000008 does not exist. With a changed number the result is Renamed; the next case
         // keeps the number as it was and gets NotFound.
         r.mode = kSaveEdit;
         r.item.itemNumber = "NEW-1";
         r.allocatedNumber = r.originalNumber = "PO0000008";
         r.linkNumber.clear();
       },
       SaveOutcome::Renamed},
      {"deleted by someone else",
       [](SaveRequest& r) {
         r.mode = kSaveEdit;
         r.item.itemNumber = r.allocatedNumber = r.originalNumber = "PO0000008";
         r.linkNumber.clear();
       },
       SaveOutcome::NotFound},
      // An editor opened while its number could not be read holds none.
      {"a new item whose number could not be read",
       [](SaveRequest& r) { r.item.itemNumber = r.allocatedNumber = r.linkNumber = ""; }, SaveOutcome::NoNumber},
      {"a copy whose number could not be read",
       [](SaveRequest& r) {
         // Blanks alone count as no number, just as an empty text does.
         r.mode = kSaveCopy;
         r.item.itemNumber = r.allocatedNumber = r.linkNumber = "  ";
       },
       SaveOutcome::NoNumber},
      {"a number cleared by hand", [](SaveRequest& r) { r.item.itemNumber = " "; }, SaveOutcome::NoNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = Snapshot(MainDb());
    SaveRequest r = NewOrder();
    c.change(r);
    EXPECT_EQ(SaveEditorItem(r).outcome, c.outcome);
    EXPECT_EQ(Snapshot(MainDb()), before);
  }
  // A new order needs its counter row even though it already carries a proposal. The snapshot is
  // taken again because this deletion itself changes the database.
  Exec("DELETE FROM Counters");
  const QString before = Snapshot(MainDb());
  EXPECT_EQ(SaveEditorItem(NewOrder()).outcome, SaveOutcome::NoCounter);
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(ItemSave, AFailedSaveLeavesTheDatabaseAsItWas) {
  // An unrelated saved order, so the snapshot would also show damage to rows the save has no
  // business with.
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000004", {{"CreatedBy", "Lee"}});
  AddLine(id, 1, {{"ItemPN", "P1"}});
  AddAttachment("PO0000001", "spec", "/s.pdf", 2);
  // The supplier is keyed here in stored form, with the backtick and in upper case, and must still
  // match the name as the request spells it.
  Exec("INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES (?, 'd', '/d', 3)",
       {"O`NEIL SUPPLY"});
  Exec("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000001', 'P9')");
  State().BypassAttachAssociations = false;
  ui->SetTolerant(true);
  const QString before = Snapshot(MainDb());
  SaveRequest r = NewOrder();
  r.item.itemNumber = "X-1";  // links move, defaults copied, reorder pruned
  // Each pass fails at a later point, and the database must then equal the snapshot. The last pass
  // meets no fault, which is why the item exists below.
  const int points = FaultLoop([&] { SaveEditorItem(r); },
                               [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // Guards against a loop that passes because it hardly reached any statement.
  EXPECT_GE(points, 8);
  EXPECT_EQ(Count("Header", "ItemNumber = 'X-1'"), 1);
  // One attachment moved over from the proposed number and the other was copied from the
  // supplier's defaults; both must appear once, however many passes failed before.
  EXPECT_EQ(Row("SELECT ItemNumber, AttachTitle FROM Attach ORDER BY AttachTitle"), "X-1|d\nX-1|spec");
}

TEST_F(ItemSave, ARetriedSaveWritesOneItemAndAdvancesTheCounterOnce) {
  State().RetryLimit = 3;
  SetCounter("POCounter", "1");
  const QString before = Snapshot(MainDb());
  SaveRequest r = NewOrder();
  // Find the fault point of the third Details insert: the points a two-line
  // save passes, plus one.
  SaveRequest two = NewOrder();
  two.item.lines.resize(2);
  // The point lies far beyond the end of the save, so nothing fails and the call serves to count
  // the points passed. The count is read before Clear.
  faults::FailAt(100000, faults::Kind::Statement);
  ASSERT_EQ(SaveEditorItem(two).outcome, SaveOutcome::Saved);
  const int twoLinePoints = faults::PointsSeen();
  faults::Clear();
  // Undoes the measuring save by hand; the assertion below confirms that the later saves start
  // from the same data.
  Exec("DELETE FROM Header");
  Exec("DELETE FROM Details");
  SetCounter("POCounter", "1");
  ASSERT_EQ(Snapshot(MainDb()), before);
  // A two-line save ends with its second line's insert, the supplier's
  // default attachments and the reorder prune: the third line's insert
  // comes where the defaults stood.
  const int third = twoLinePoints - 1;
  // With a limit of 1 the single fault ends the save. Had the two-line save passed 10 points, the
  // defaults would be point 9 and the prune point 10, so the third insert would be point 9.
  State().RetryLimit = 1;
  ui->SetTolerant(true);
  faults::FailAt(third, faults::Kind::Statement);
  EXPECT_EQ(SaveEditorItem(r).outcome, SaveOutcome::Failed);
  // Shows that the failure came from the injected fault and not from something else.
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(Snapshot(MainDb()), before);

  // The same fault now leads to a second attempt. The first had already written the header and two
  // lines, so without a full rollback there would be two headers and five lines, and a counter
  // advanced twice.
  State().RetryLimit = 3;
  faults::FailAt(third, faults::Kind::Statement);
  const SaveResult result = SaveEditorItem(r);
  ASSERT_EQ(result.outcome, SaveOutcome::Saved);
  EXPECT_EQ(result.number, "PO0000001");
  EXPECT_FALSE(result.bumped);
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_EQ(Count("Details"), 3);
  EXPECT_EQ(Counter("POCounter"), "0000002");
}

// Two attachments and a project put the removal across several rows and two tables, so a fault can
// fall between them; none may be gone unless all are.
TEST_F(ItemSave, AFailedLinkRemovalLeavesEveryLink) {
  AddAttachment("PO0000001", "a", "/a", 1);
  AddAttachment("PO0000001", "b", "/b", 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000001', 'PUMPS')");
  ui->SetTolerant(true);
  const QString before = Snapshot(MainDb());
  FaultLoop([] { DeleteUnsavedItemLinks("PO0000001"); },
            [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // The last pass runs without a fault and removes all three.
  EXPECT_EQ(Count("Attach") + Count("Assoc"), 0);
}

// An unsaved item's links move to its new number all together or not at
// all, and never from or onto a number a saved item holds.
TEST_F(ItemSave, AnUnsavedItemsLinksMoveToItsNewNumberInOneUnit) {
  AddAttachment("PO0000001", "a", "/a", 1);
  AddAttachment("PO0000001", "b", "/b", 1);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000001', 'PUMPS')");
  ui->SetTolerant(true);
  const QString before = Snapshot(MainDb());
  FaultLoop([] { MoveUnsavedItemLinks("PO0000001", "RQ0000001"); },
            [&](int n) { EXPECT_EQ(Snapshot(MainDb()), before) << "fault point " << n; });
  // Two attachments and one project, all moved by the pass that met no fault.
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ0000001'") + Count("Assoc", "ItemNumber = 'RQ0000001'"), 3);
  ui->SetTolerant(false);

  // A saved item's number: its rows stay, whichever side it stands on.
  AddItem("REQUISITION", "RQ0000001");
  // True means that nothing failed, not that links were moved: leaving a saved item's links where
  // they are counts as success.
  EXPECT_TRUE(MoveUnsavedItemLinks("RQ0000001", "PO0000002"));
  EXPECT_TRUE(MoveUnsavedItemLinks("PO0000002", "RQ0000001"));
  AddAttachment("PO0000003", "c", "/c", 1);
  EXPECT_TRUE(MoveUnsavedItemLinks("PO0000003", "RQ0000001"));
  // Still the two moved earlier: "c" was not added to the saved item and, as the next check shows,
  // stays under its old number.
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ0000001'"), 2);
  EXPECT_EQ(Count("Attach", "ItemNumber = 'PO0000003'"), 1);
}

}  // namespace
