// Reorder requests of the inventory add-in: filing, the stock check, the
// processing run and the automatic document it makes.

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/process_state.h"
#include "host/cls_main.h"
#include "siblings/reorder_document.h"
#include "siblings/reorder_requests.h"
#include "siblings/siblings_fixture.h"
#include "siblings/ui/associated_view.h"
#include "support/db_snapshot.h"

namespace veltrane::test {
namespace {

// Fixes the clock and the add-in defaults that the expected documents are derived from, and
// records every raised alert as kind and number, such as "0:PO0000001". Tests file requests, run
// the processing and then read the database back.
class Reorder : public SiblingsTest {
 protected:
  void SetUp() override {
    SiblingsTest::SetUp();
    // Dates in the tests hang on this day: 14 default days give a needed date of 03/24/2026, and a
    // batch received on 01/01/2026 is 68 days old.
    SetClock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    State().AutoRequestsAsOrders = true;
    State().DefaultDaysNeeded = "14";
    State().DefaultTaxable = true;
    State().DefaultTaxRate = "6.5";
    SetSystemAlertRaiser([this](int kind, const QString& number) { alerts << QString::number(kind) + ":" + number; });
  }
  // A part below its point at MAIN/A1 with a maker and a cheaper vendor.
  void BearingBelowPoint() {
    AddPart("BRG-6205", "ball bearing 25mm", "ea", "NO", "maint-100");
    // Type 1 is a maker and type 2 a vendor. The vendor wins although 12.50 is more than 9.00,
    // because a vendor is preferred to a maker before cost is looked at.
    AddSupplier("BRG-6205", "BEARCO", "BC-6205", "9.00", "1", "2");
    AddSupplier("BRG-6205", "O'NEIL SUPPLY", "ON-6205", "12.50", "2", "4", "zz-1");
    // 2 in stock against a reorder point of 5 puts the part below its point.
    AddStock("BRG-6205", "MAIN", "A1", "2", "5");
    AddCompany("O'NEIL SUPPLY", "3", "cleveland");
  }
  // Rows come back in part order, not in the order of filing. The document number stands first, so
  // a pending request, which has none yet, starts with a bare bar: "|BRG-6205|MAIN|A1|5".
  QStringList Requests() {
    QStringList rows;
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query("SELECT ItemNumber, Item, WH, SL, RQ FROM InvReorder ORDER BY Item");
    while (rs.Next()) {
      rows << QStringList{rs.Field("ItemNumber"), rs.Field("Item"), rs.Field("WH"), rs.Field("SL"), rs.Field("RQ")}
                  .join('|');
    }
    return rows;
  }
  QStringList alerts;
};

TEST_F(Reorder, InvOrderFilesOneRequestPerPartTrimmedAndUpperCased) {
  InstallSiblingRequestHandlers();
  State().ProgramPath = tmp_.Path();
  State().SiteDataPath = DataFolder();  // DLOC answers the data folder
  clsMain main;
  QString item = " brg-6205 ", wh = " main", sl = "a1 ", rq = " 5 ";
  EXPECT_TRUE(main.InvOrder(item, wh, sl, rq));
  // Another place and another quantity for the same part. The call still answers true, but the
  // first row stays as it was, so the part alone decides what counts as a duplicate.
  QString again = "BRG-6205", wh2 = "NORTH", sl2 = "B2", rq2 = "9";
  EXPECT_TRUE(main.InvOrder(again, wh2, sl2, rq2));  // on file already
  // Apostrophes in both the part and the location must reach the table intact, which fails if the
  // values are pasted into the SQL text unescaped.
  QString quoted = "o'ring-12", wh3 = "main", sl3 = "c'3", rq3 = "2.5";
  EXPECT_TRUE(main.InvOrder(quoted, wh3, sl3, rq3));
  EXPECT_EQ(Requests(), QStringList({"|BRG-6205|MAIN|A1|5", "|O'RING-12|MAIN|C'3|2.5"}));

  // A handled request also blocks a new one for its part.
  Exec("UPDATE InvReorder SET ItemNumber = 'PO0000007' WHERE Item = 'BRG-6205'");
  EXPECT_TRUE(main.InvOrder(again, wh2, sl2, rq2));
  EXPECT_EQ(Count("InvReorder", "Item = 'BRG-6205'"), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Reorder, InvOrderAnswersFalseWhenTheRequestCannotBeWritten) {
  InstallSiblingRequestHandlers();
  State().ProgramPath = tmp_.Path();
  // The folder does not exist, so the request has nowhere to be written. The caller learns of it
  // from the false answer alone: no message box is shown.
  State().SiteDataPath = tmp_.Path() + "/no-such-folder";
  clsMain main;
  QString item = "P1", wh = "W", sl = "S", rq = "1";
  EXPECT_FALSE(main.InvOrder(item, wh, sl, rq));
  State().ActivePath = DataFolder();
  EXPECT_EQ(Count("InvReorder"), 0);
  EXPECT_TRUE(ui->Asked().empty());
}

// Every request is filed as passed. At the run, one whose quantity no line
// can order (not a number, not above 0 as a line stores it, or too long for
// a line) makes no document: it is logged with its quantity and goes.
TEST_F(Reorder, ARequestWhoseQuantityNoLineCanOrderIsLoggedAndRemoved) {
  // 311 digits exceed the largest double, about 1.8e308. The 51 ones in the table still fit a
  // double, so only their length can rule them out.
  const QString huge(311, '9');
  struct Case {
    QString quantity;
    bool ordered;
    const char* storedQty;
  };
  // The accepted rows show how a line stores a quantity, with a leading zero and one decimal: .5
  // becomes 0.5 and 12 becomes 12.0. 1E3 is refused although number parsers commonly read it as
  // 1000.
  const Case cases[] = {
      {"-5", false, ""},    {"ABC", false, ""},  {"", false, ""},
      {huge, false, ""},    {"0", false, ""},    {"0.0001", false, ""},  // 0.0 as a line stores it
      {"5X", false, ""},    {"1E3", false, ""},  {QString(51, '1'), false, ""},
      {"2.5", true, "2.5"}, {".5", true, "0.5"}, {"12", true, "12.0"},
  };
  InstallSiblingRequestHandlers();
  State().ProgramPath = tmp_.Path();
  State().SiteDataPath = DataFolder();
  clsMain main;
  int n = 0;
  for (const Case& c : cases) {
    // Each case needs a part of its own, since a second request for the same part would not be
    // filed.
    const QString part = QString("P-%1").arg(++n);
    AddPart(part, "part");
    AddSupplier(part, "BEARCO", "BC-" + part, "9.00", "1");
    // Nothing in stock against a point of 5, and a supplier on hand: every part qualifies for a
    // document, so the quantity alone decides the outcome.
    AddStock(part, "MAIN", "A1", "0", "5");
    QString item = part, wh = "MAIN", sl = "A1", rq = c.quantity;
    EXPECT_TRUE(main.InvOrder(item, wh, sl, rq)) << c.quantity.left(20).toStdString();
  }
  EXPECT_EQ(Count("InvReorder"), n) << "every request is filed";

  ProcessReorderRequests();
  // Restarting the count rebuilds the same names, P-1 onwards, in the same order, which ties each
  // case to the request filed for it above.
  n = 0;
  for (const Case& c : cases) {
    const QString part = QString("P-%1").arg(++n);
    SCOPED_TRACE(c.quantity.left(20).toStdString());
    const QString made = Scalar("SELECT ItemNumber FROM InvReorder WHERE Item = ?", {part}).toString();
    if (c.ordered) {
      // Must stop here on failure: without a document number the line look-up below would have
      // nothing to search for.
      ASSERT_FALSE(made.isEmpty());
      EXPECT_EQ(Line(made, "Qty"), c.storedQty);
    } else {
      EXPECT_EQ(Count("InvReorder", "Item = '" + part + "'"), 0);
      EXPECT_EQ(Count("Details", "ItemPN = '" + part + "'"), 0);
      EXPECT_TRUE(Log().contains("reorder request for part " + part + " at MAIN A1 removed: its quantity \"" +
                                 c.quantity.toUpper() + "\""))
          << Log().toStdString();
    }
  }
  // One document for each accepted quantity, 2.5, .5 and 12. Requests handled in one run are not
  // gathered into a shared document.
  EXPECT_EQ(Count("Header"), 3);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Reorder, StockCheck) {
  AddPart("P-ON", "non expiring");
  AddStock("P-ON", "MAIN", "A1", "3", "5");
  // Rows at one place are added up: 3 + 2 gives 5. The first case then compares 5 with a point of
  // 5, which is not below while the option is 0.
  AddStock("P-ON", "MAIN", "A1", "2", "4");  // total 5, point 5
  AddStock("P-ON", "MAIN", "B1", "4", "5");
  // Batches of this part count for 30 days. On the test's day one received on 03/01/2026 is 9 days
  // old and counts, while one from 01/01/2026 does not. NORTH therefore has 2 against a point of
  // 5, although 102 are on its rows.
  AddPart("P-EXP", "expiring", "EA", "NO", "", "YES", "30");
  AddStock("P-EXP", "MAIN", "A1", "100", "5", "01/01/2026");   // stale: 68 days old
  AddStock("P-EXP", "NORTH", "A1", "2", "5", "03/01/2026");    // fresh, below
  AddStock("P-EXP", "NORTH", "A1", "100", "5", "01/01/2026");  // stale, not counted
  AddStock("P-EXP", "EAST", "A1", "9", "5", "03/01/2026");     // fresh, above
  struct Case {
    const char* part;
    const char* wh;
    const char* sl;
    // Empty stands for "cannot be told", which the processing run treats differently from false:
    // the request waits instead of being removed.
    std::optional<bool> below;
  } cases[] = {
      {"P-ON", "MAIN", "A1", false},                                  // at the point, option 0
      {"P-ON", "MAIN", "B1", true},                                   // below
      {"P-ON", "main", "b1", true},                                   // places compare without regard to case
      {"P-ON", "MAIN", "C9", false},                                  // never stocked there
      {"P-EXP", "MAIN", "A1", true},                                  // only stale batches
      {"P-EXP", "NORTH", "A1", true},                                 // the stale batch does not count
      {"P-EXP", "EAST", "A1", false}, {"P-EXP", "WEST", "A1", true},  // no batch at all
      {"  ", "MAIN", "A1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBelowReorderPoint(c.part, c.wh, c.sl), c.below) << c.part << c.wh << c.sl;

  Control("REQOPT", "1.4");  // rounds to 1: at the point counts
  EXPECT_EQ(IsBelowReorderPoint("P-ON", "MAIN", "A1"), true);

  // A folder that cannot be read gives no answer, even for a place that was below its point a
  // moment ago. A blank path is another matter: it means no inventory is set, and the answer is
  // true.
  State().InventoryDataPath = tmp_.Path() + "/gone";
  EXPECT_EQ(IsBelowReorderPoint("P-ON", "MAIN", "B1"), std::nullopt);
  State().InventoryDataPath = " ";
  EXPECT_EQ(IsBelowReorderPoint("P-ON", "MAIN", "B1"), true);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Reorder, OneRunMakesOneDocumentAndASecondRunNothing) {
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  // The blanks around the name must be gone from the document's BillTo. SameAsShip 0 lets the
  // ship-to address come from DefST, and EnDis 0 means the row is in use.
  Exec(
      "INSERT INTO DefBT (Name, Addr1, Addr2, City, State, ZIP, Country, Telephone, Fax, Attn, DeliverTo, DTele, "
      "SameAsShip, EnDis) VALUES (' Plant One ', 'Dock 4', '', 'Akron', 'OH', '44301', 'USA', '555-1', '555-2', "
      "'Payables', 'Receiving', '555-3', '0', '0')");
  Exec(
      "INSERT INTO DefST (Name, Addr1, Addr2, City, State, ZIP, Country, Telephone, Fax, Attn, EnDis) "
      "VALUES ('Plant One Stores', 'Gate 2', '', 'Akron', 'OH', '44302', 'USA', '555-4', '', 'Stores', '0')");
  // The supplier is spelled with a backtick because the document stores O'NEIL that way, and the
  // default attachments are found under the stored spelling. With a plain apostrophe the row would
  // not match.
  Exec(
      "INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES ('O`NEIL SUPPLY', ' Terms ', "
      "' /docs/terms.pdf ', 6)");
  Database settings = Database::OpenSeparate(QDir(DataFolder()).filePath(kSettingsDb));
  // With this setting at 0 the supplier's default attachment is copied to the new document, which
  // the Attach check below relies on.
  settings.Execute("UPDATE eKeys SET Value = '0' WHERE Variable = 'ATTACHASSOC'");

  ProcessReorderRequests();
  ASSERT_EQ(Count("Header"), 1);
  const QString number = Scalar("SELECT ItemNumber FROM Header").toString();
  EXPECT_EQ(number, "PO0000001");
  // The counter holds the next number to give out: 0000001 went into the document, so it now
  // stands at 0000002.
  EXPECT_EQ(Counter("POCounter"), "0000002");
  struct Field {
    const char* name;
    const char* value;
  };
  // Supplier fields come from the contacts listing in upper case, so the city entered as
  // "cleveland" reads CLEVELAND. The bill-to and ship-to fields keep the case of DefBT and DefST
  // and are only trimmed.
  const Field header[] = {
      {"ItemType", "PURCHASE ORDER"},
      {"Supplier", "O`NEIL SUPPLY"},
      {"SAddress1", "1 MAIN ST"},
      {"SCity", "CLEVELAND"},
      {"SState", "OH"},
      {"STele", "555-0100"},
      {"SAttention", ""},
      {"BillTo", "Plant One"},
      {"BAddress1", "Dock 4"},
      {"BAttention", "Payables"},
      {"ShipTo", "Plant One Stores"},
      {"HAddress1", "Gate 2"},
      {"DeliverToName", "Receiving"},
      {"DeliverToTele", "555-3"},
      {"Status", "OPEN"},
      {"ApprovalStatus", "NOT APPROVED"},
      {"DateNeeded", "03/24/2026"},
      {"CreatedOn", "03/10/2026"},
      {"CreatedBy", "SYSTEM"},
      {"Tax", "1"},
      {"TaxRate", "6.5"},
      {"ShipSameBill", "0"},
      {"MiscCost", "0.00"},
      {"PaymentTerms", ""},
  };
  for (const Field& f : header) EXPECT_EQ(Header(number, f.name), f.value) << f.name;
  // The maker's part number, cost and VM belong to the chosen supplier's row, the rest of the
  // description to the part. The request's 5 is stored as 5.0, and nothing is received yet.
  const Field line[] = {
      {"LineItem", "1"},
      {"ItemType", "INVENTORIED ITEM"},
      {"ItemPN", "BRG-6205"},
      {"ItemMfgPN", "ON-6205"},
      {"Desc1", "BRG-6205 : BALL BEARING 25MM"},
      {"Desc2", "MODEL: ZZ-1"},
      {"Qty", "5.0"},
      {"UOM", "EA"},
      {"CPU", "12.50"},
      {"Curr", "USD"},
      {"CostCenter", "MAINT-100"},
      {"RQty", "0"},
      {"VM", "V"},
  };
  for (const Field& f : line) EXPECT_EQ(Line(number, f.name), f.value) << f.name;
  EXPECT_EQ(
      Scalar("SELECT AttachTitle || '|' || AttachPath || '|' || AttachPic FROM Attach WHERE ItemNumber = ?", {number})
          .toString(),
      "Terms|/docs/terms.pdf|6");
  // This flag is process-wide state, so the run must not leave it on for whatever creates the next
  // document.
  EXPECT_FALSE(State().BypassAttachAssociations.On());
  EXPECT_EQ(Requests(), QStringList({number + "|BRG-6205|MAIN|A1|5"}));
  EXPECT_EQ(alerts, QStringList({"0:" + number}));

  // The request now carries the document's number and that document is open, so the row survives
  // the clean-up but is no longer pending. No second document, line or alert may appear.
  ProcessReorderRequests();
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_EQ(Count("Details"), 1);
  EXPECT_EQ(alerts.size(), 1);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Reorder, RequestsNotBelowOrAlreadyOnOrderGo) {
  AddPart("P-OK", "stocked");
  AddStock("P-OK", "MAIN", "A1", "50", "5");
  AddRequest("P-OK", "MAIN", "A1", "5");
  AddRequest("P-OK", "NORTH", "A1", "5");  // every pending row of the part goes
  AddRequest("P-OK", "EAST", "A1", "5", "PO0000100");
  AddItem("PURCHASE ORDER", "PO0000100");  // keeps the handled row alive

  AddPart("P-ORD", "on order");
  AddStock("P-ORD", "MAIN", "A1", "1", "5");
  AddRequest("P-ORD", "MAIN", "A1", "5");
  const qint64 open = AddItem("REQUISITION", "RQ0000050", {{"ApprovalStatus", "SUBMITTED"}});
  // 3 ordered and 1 received leaves 2 still to come, so the part counts as on order and its
  // request is removed although the stock of 1 is below the point of 5.
  AddLine(open, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "P-ORD"}, {"Qty", "3"}, {"RQty", "1"}});

  AddPart("P-REC", "received in full");
  AddStock("P-REC", "MAIN", "A1", "1", "5");
  AddRequest("P-REC", "MAIN", "A1", "2");
  // Neither line of this part holds the request back: here 3 of 3 have arrived, and the line below
  // has nothing received but sits on a closed order. The part is therefore ordered.
  AddLine(open, 2, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "P-REC"}, {"Qty", "3"}, {"RQty", "3"}});
  const qint64 closed = AddItem("PURCHASE ORDER", "PO0000060", {{"Status", "CLOSED"}});
  AddLine(closed, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "P-REC"}, {"Qty", "3"}, {"RQty", "0"}});

  // A request without a part cannot be ordered and is removed by the run.
  AddRequest("", "MAIN", "A1", "1");

  // With this off the run makes requisitions instead of purchase orders, so the number comes from
  // the RQ series.
  State().AutoRequestsAsOrders = false;
  ProcessReorderRequests();
  EXPECT_EQ(Requests(), QStringList({"PO0000100|P-OK|EAST|A1|5", "RQ0000001|P-REC|MAIN|A1|2"}));
  EXPECT_EQ(Header("RQ0000001", "ItemType"), "REQUISITION");
  EXPECT_EQ(Line("RQ0000001", "Qty"), "2.0");
  // This part has no supplier row. The document is still made, with the placeholder supplier and
  // this marker in place of a supplier's part number.
  EXPECT_EQ(Line("RQ0000001", "ItemMfgPN"), "IPN ERR = P-REC");
  EXPECT_EQ(Header("RQ0000001", "Supplier"), "(No Supplier Selected)");
  EXPECT_TRUE(ui->Asked().empty());
}

// With the part-number check bypassed, a part below its point is ordered
// although an open item still waits for it.
TEST_F(Reorder, TheBypassedPartCheckOrdersAPartAlreadyOnOrder) {
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  const qint64 open = AddItem("REQUISITION", "RQ0000050");
  // All 3 are still to come, which would remove the request if the check were on.
  AddLine(open, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "BRG-6205"}, {"Qty", "3"}, {"RQty", "0"}});
  State().BypassPartNumberCheck = true;
  ProcessReorderRequests();
  EXPECT_EQ(Requests(), QStringList({"PO0000001|BRG-6205|MAIN|A1|5"}));
  EXPECT_EQ(Header("PO0000001", "ItemType"), "PURCHASE ORDER");
}

TEST_F(Reorder, PurgeKeepsRequestsOfOpenDocumentsOnly) {
  AddItem("PURCHASE ORDER", "PO0000002", {{"OrgReqNum", "RQ0000001"}});  // converted, still open
  AddItem("PURCHASE ORDER", "PO0000003", {{"OrgReqNum", "PO0000003"}});  // approved in place
  AddItem("REQUISITION", "RQ0000004");
  AddItem("PURCHASE ORDER", "PO0000005", {{"Status", "CLOSED"}});
  AddItem("PURCHASE ORDER", "PO0000007", {{"OrgReqNum", "RQ0000006"}, {"Status", "CLOSED"}});  // converted, closed
  // Filed under the requisition's number, kept while the order made from it is open.
  AddRequest("A", "W", "S", "1", "RQ0000001");
  AddRequest("B", "W", "S", "1", "PO0000003");
  AddRequest("C", "W", "S", "1", "RQ0000004");
  AddRequest("D", "W", "S", "1", "PO0000005");
  AddRequest("E", "W", "S", "1", "PO0000099");
  AddRequest("F", "W", "S", "1", "RQ0000006");
  AddRequest("G", "W", "S", "1", "PO0000002");  // the converted order's own number
  ProcessReorderRequests();
  EXPECT_EQ(Requests(),
            QStringList({"RQ0000001|A|W|S|1", "PO0000003|B|W|S|1", "RQ0000004|C|W|S|1", "PO0000002|G|W|S|1"}));
}

// An inventory add-in whose databases cannot be read cannot say whether a
// part is below its point: its pending requests wait for the next run.
TEST_F(Reorder, AnUnreadableInventoryLeavesPendingRequestsForTheNextRun) {
  AddPart("P-OK", "stocked");
  AddStock("P-OK", "MAIN", "A1", "50", "5");
  AddRequest("P-OK", "MAIN", "A1", "5");
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  const QString inventory = State().InventoryDataPath;
  // The path is set but leads nowhere, so the stock check has no answer. Both requests must stay,
  // including the one for P-OK, which has 50 against a point of 5 and would otherwise be removed.
  State().InventoryDataPath = tmp_.Path() + "/unreachable";
  ProcessReorderRequests();
  EXPECT_EQ(Requests(), QStringList({"|BRG-6205|MAIN|A1|5", "|P-OK|MAIN|A1|5"}));
  EXPECT_EQ(Count("Header"), 0);
  EXPECT_TRUE(ui->Asked().empty());

  // Readable again: the next run handles them.
  State().InventoryDataPath = inventory;
  ProcessReorderRequests();
  // P-OK is now seen to be stocked and goes. The bearing gets PO0000001, which shows that the
  // earlier run used up no number.
  EXPECT_EQ(Requests(), QStringList({"PO0000001|BRG-6205|MAIN|A1|5"}));
}

TEST_F(Reorder, TheDefaultAddressRules) {
  struct Case {
    const char* name;
    const char* bill;  // DefBT: name, SameAsShip, EnDis; "" no row
    const char* ship;  // DefST: name, EnDis; "" no row
    const char* billTo;
    const char* shipTo;
    const char* deliverTo;
  } cases[] = {
      {"both in use", "BT|0|0", "ST|0", "BT", "ST", "DEL"},
      {"ship follows bill", "BT|1|0", "ST|0", "BT", "BT", "DEL"},
      {"disabled bill still followed", "BT|1|1", "ST|0", "", "BT", ""},
      {"disabled bill, own ship", "BT|0|1", "ST|0", "", "ST", ""},
      {"no bill row", "", "ST|0", "", "ST", ""},
      {"ship disabled", "BT|0|0", "ST|1", "BT", "", "DEL"},
  };
  // Without an inventory path the document is made with a header only, which leaves the addresses
  // as the one thing under test.
  State().InventoryDataPath.clear();  // no line, no supplier
  for (const Case& c : cases) {
    Exec("DELETE FROM DefBT");
    Exec("DELETE FROM DefST");
    if (*c.bill) {
      const QStringList b = QString(c.bill).split('|');
      Exec("INSERT INTO DefBT (Name, Addr1, DeliverTo, SameAsShip, EnDis) VALUES (?, 'x', 'DEL', ?, ?)",
           {b[0], b[1], b[2]});
    }
    if (*c.ship) {
      const QStringList s = QString(c.ship).split('|');
      Exec("INSERT INTO DefST (Name, Addr1, EnDis) VALUES (?, 'y', ?)", {s[0], s[1]});
    }
    ASSERT_TRUE(CreateReorderDocument("P", "1", "W", "S")) << c.name;
    // Documents pile up from case to case, so the highest ID picks the one just made.
    const QString number = Scalar("SELECT ItemNumber FROM Header ORDER BY ID DESC LIMIT 1").toString();
    EXPECT_EQ(Header(number, "BillTo"), c.billTo) << c.name;
    EXPECT_EQ(Header(number, "ShipTo"), c.shipTo) << c.name;
    EXPECT_EQ(Header(number, "DeliverToName"), c.deliverTo) << c.name;
    // Stays 0 even where the ship-to address was taken from the bill-to row.
    EXPECT_EQ(Header(number, "ShipSameBill"), "0") << c.name;
    EXPECT_EQ(Header(number, "Supplier"), "(No Supplier Selected)") << c.name;
    EXPECT_EQ(Count("Details"), 0) << c.name;
  }
}

TEST_F(Reorder, ACounterThatCannotMoveWritesNothing) {
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  // With no counter row there is no number to draw, and everything else depends on it: no header
  // is written, no alert goes out and the request stays pending.
  Exec("DELETE FROM Counters");
  ui->ExpectMsgBox(MsgResult::OK, "Could not approve PO because PO counter could not be incremented.",
                   "RM191 : Update Failed");
  ProcessReorderRequests();
  EXPECT_EQ(Count("Header"), 0);
  EXPECT_EQ(Requests(), QStringList({"|BRG-6205|MAIN|A1|5"}));
  EXPECT_TRUE(alerts.isEmpty());
}

// Drawing the number, the rows and the stamp are one unit: any failure
// leaves the database as it was, counter included.
TEST_F(Reorder, AFailureAnywhereLeavesNothingBehind) {
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  Exec("INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES ('O`NEIL SUPPLY', 'T', 'p', 6)");
  Database settings = Database::OpenSeparate(QDir(DataFolder()).filePath(kSettingsDb));
  settings.Execute("UPDATE eKeys SET Value = '0' WHERE Variable = 'ATTACHASSOC'");
  QString before = Snapshot(MainDb());
  // A fault can strike at different steps and bring up different messages, so none is scripted in
  // advance.
  ui->SetTolerant(true);
  bool made = false;
  // The second function judges the database after a faulted pass and, if a document was made in
  // spite of the fault, puts the starting state back. The checks after the loop still find a
  // document, so they describe the last pass, which is not cleaned up.
  FaultLoop([&] { made = CreateReorderDocument("BRG-6205", "5", "MAIN", "A1"); },
            [&](int n) {
              // Alerts add up across passes. Clearing them here makes the final count of 1 speak
              // for the last pass alone.
              alerts.clear();
              if (!made) {
                // The snapshot includes the counter, so a number drawn and then lost would show up
                // as a difference.
                EXPECT_EQ(Snapshot(MainDb()), before) << "fault " << n;
                return;
              }
              // A look-up that failed on its own (the supplier choice) does
              // not stop the document; it is whole, and goes for the next run.
              EXPECT_EQ(Count("Header"), 1) << n;
              EXPECT_EQ(Count("InvReorder", "ItemNumber = 'PO0000001'"), 1) << n;
              EXPECT_EQ(Counter("POCounter"), "0000002") << n;
              Exec("DELETE FROM Details");
              Exec("DELETE FROM Attach");
              Exec("DELETE FROM Header");
              Exec("UPDATE InvReorder SET ItemNumber = ''");
              // The next pass must draw PO0000001 again, because the checks above name that
              // number.
              SetCounter("POCounter", "0000001");
              // Taken anew because inserting and deleting rows need not bring the database back to
              // exactly the earlier snapshot.
              before = Snapshot(MainDb());
            });
  EXPECT_TRUE(made);
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_EQ(Count("Attach"), 1);
  EXPECT_EQ(Counter("POCounter"), "0000002");
  EXPECT_EQ(alerts.size(), 1);
}

TEST_F(Reorder, APersistentFailureIsReportedAndTheRequestStaysPending) {
  BearingBelowPoint();
  AddRequest("BRG-6205", "MAIN", "A1", "5");
  // Limits the attempts, since a missing table will not come back however often the write is
  // repeated.
  State().RetryLimit = 3;
  // The header can be written but its line cannot. The checks below then prove the undo: no header
  // remains and the counter is back at 0000001.
  Exec("DROP TABLE Details");
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM190 : Update Failed");
  EXPECT_FALSE(CreateReorderDocument("BRG-6205", "5", "MAIN", "A1"));
  EXPECT_EQ(Count("Header"), 0);
  EXPECT_EQ(Counter("POCounter"), "0000001");
  EXPECT_EQ(Requests(), QStringList({"|BRG-6205|MAIN|A1|5"}));
  EXPECT_TRUE(Log().contains("ERROR: RM190 : Update Failed"));
}

}  // namespace
}  // namespace veltrane::test
