/*
 * Checks the printed page of an item from stored rows to finished HTML. A test stores a header and
 * its lines through the shared fixture, sets switches in the process state, then either fills a
 * small template of %F tags or builds the line table directly, and compares the text exactly.
 * Switches are read while a page is made, so a test sets them before the call they should affect.
 * One test compares a whole page with a stored golden file; the others pin single rules for
 * totals, escaping, address blocks, receipts, dates, line ends and the header image.
 */
#include <gtest/gtest.h>

#include "printout_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// The path is fixed at build time and points into the source tree, so an update run rewrites the
// golden file there and not a copy in the build folder.
const QString kGoldenFolder = QStringLiteral(VELTRANE_SOURCE_DIR "/tests/printing/golden");

// Opens without the text flag, so CR LF pairs reach the comparison unchanged. A file that cannot
// be opened fails the expectation but does not stop the test: the caller goes on with an empty
// string.
QString ReadFile(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(f.readAll());
}

class ItemPrintout : public PrintoutTest {
 protected:
  // A taxable purchase order with an inventoried line (all descriptions, a
  // cost centre and an itemized receipt history) and a general line, and
  // markup and tag text in its values.
  void AddFixtureItem() {
    const qint64 id = AddItem("PURCHASE ORDER", "PO0000042",
                              {{"Supplier", " acme <tools> & sons "},
                               {"SAddress1", "12 Forge Lane"},
                               {"SCity", "Dayton"},
                               {"SState", "OH"},
                               {"SZip", "45402"},
                               {"STele", "555-0142"},
                               {"SAttention", "Mo %F2*"},
                               {"BillTo", "Northwind Plant"},
                               {"BAddress1", "1 Mill Road"},
                               {"BFax", "555-0101"},
                               {"ShipTo", "Dock 3"},
                               {"HAddress2", "Gate B"},
                               {"HCountry", "USA"},
                               {"PaymentTerms", "Net 30"},
                               {"ShippingMethod", "Ground"},
                               {"FOB", "Origin"},
                               {"Code", "MRO"},
                               {"DeliverToName", "Lee"},
                               {"DeliverToTele", "x204"},
                               {"DateNeeded", "03/04/2024"},
                               {"Tax", "1"},
                               {"TaxRate", "7.25"},
                               {"MiscCost", "12.5"},
                               {"ShipSameBill", "0"},
                               {"Notes1", "First line\r\nSecond <line>"},
                               {"Notes2", "  kept case  "},
                               {"CreatedBy", "dana reyes"},
                               {"CreatedOn", "02/28/2024"},
                               {"LastUpdatedBy", "Dana Reyes"},
                               {"LastUpdatedOn", "02/29/2024"},
                               {"SubmittedBy", "DANA REYES"},
                               {"SubmittedOn", "03/01/2024"},
                               {"ApprovedBy", "KIM LEE"},
                               {"ApprovedOn", "03/01/2024"},
                               {"OrgReqNum", "RQ0000007"},
                               {"OrderedBy", "kim lee"},
                               {"OrderedOn", "12/31/2024"},
                               {"ApprovalStatus", "APPROVED"}});
    AddLine(id, 2,
            {{"ItemType", "GENERAL ITEM"},
             {"ItemMFGPN", "Gloves <L>"},
             {"Qty", "10"},
             {"UOM", "PR"},
             {"CPU", "4.125"},
             {"RQty", "4"},
             {"CostCenter", "NONE"}});
    AddLine(id, 1,
            {{"ItemType", "INVENTORIED ITEM"},
             {"ItemMFGPN", "BRG-6204"},
             {"ItemPN", "BRG-6204"},
             {"Qty", "2"},
             {"UOM", "EA"},
             {"CPU", "20.5"},
             {"RQty", "2"},
             {"CostCenter", "MAINT"},
             {"Desc1", "Ball bearing"},
             {"Desc2", "Sealed\r\nboth sides"},
             {"Desc3", "   "},
             {"Desc4", "a&b"},
             {"RecvHist",
              "03/01/2024 09:00 AM DANA REYES received QTY. 1\r\n"
              "03/02/2024 10:00 AM KIM LEE received QTY. 1 SLIP 77"}});
    // The project is tied to the item by its number, not by the header id that the lines use, so
    // this number must stay equal to the one given to AddItem.
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('PO0000042', ' shutdown 2024 ')");
  }
};

// The item is asked for in lower case with blanks around it, although it is stored as PO0000042,
// so the lookup has to tolerate both.
TEST_F(ItemPrintout, GoldenPageForAnItemWithEveryTag) {
  AddFixtureItem();
  ProcessState& s = State();
  s.HtmlLineBreaks = true;
  s.ShowCostCenterOnPrint = true;
  s.PrintReceivedQty = true;
  s.PrintItemizedReceipts = true;
  s.UserTitle = "Planner";
  s.UserEMail = "dana@northwind.example";
  int headerAsked = 0;
  QString page = Fill(ReadFile(kGoldenFolder + "/every_tag.htm"), " po0000042 ", [&] {
    ++headerAsked;
    return std::optional<QString>("/Pictures/Own Logo.JPG");
  });
  EXPECT_EQ(headerAsked, 1);
  // The page can contain the active folder's path. A fixed word in its place keeps the golden file
  // independent of where that folder lies.
  page.replace(s.ActivePath, "$ACTIVEPATH");
  const QString goldenPath = kGoldenFolder + "/every_tag.expected.htm";
  // With the variable set, the page just made becomes the expected file and is then compared with
  // itself, so such a run checks nothing: read the changed golden file before keeping it. The
  // block's end closes the file, which puts the text on disk before it is read back.
  if (qEnvironmentVariableIsSet("VELTRANE_UPDATE_GOLDEN")) {
    QFile out(goldenPath);
    out.open(QIODevice::WriteOnly);
    out.write(page.toUtf8());
  }
  EXPECT_EQ(page, ReadFile(goldenPath));
}

TEST_F(ItemPrintout, TotalsFollowTheTaxFlagAndShippingCost) {
  struct Case {
    QString tax, rate, misc;
    QStringList lines;  // qty*cpu pairs
    QString expected;   // F42|F43|F92|F44|F51|F52
  };
  // Row one: 1 x 100 is 100.00, 7.25% of it is 7.25, and 12.50 shipping makes 119.75. The flag
  // counts as a number equal to 1, so "1.0" and "01" tax the order while "YES" and "2" do not; the
  // rate prints either way. A shipping cost that is no number prints as typed and adds nothing. In
  // the fourth row two amounts of 0.004 give 0.008, shown as 0.01; rounding each line first would
  // give 0.00.
  const std::vector<Case> cases = {
      {"1", "7.25", "12.5", {"1", "100"}, "100.00|7.25|12.50|119.75|YES|7.250%"},
      {"0", "7.25", "12.5", {"1", "100"}, "100.00|0.00|12.50|112.50|NO|7.250%"},
      {"1.0", "1.5", "", {"2", "1000"}, "2,000.00|30.00||2,030.00|YES|1.500%"},
      {"01", "10", "abc", {"1", "0.004", "1", "0.004"}, "0.01|0.00|abc|0.01|YES|10.000%"},
      {"YES", "5", "0", {}, "0.00|0.00|0.00|0.00|NO|5.000%"},
      {"2", "5", "1", {"3", "1"}, "3.00|0.00|1.00|4.00|NO|5.000%"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Pads the counter to seven digits, as in PO0000001. Every case gets its own number because
    // the items of earlier cases stay in the database.
    const QString number = QString("PO%1").arg(++n, 7, 10, QChar('0'));
    SCOPED_TRACE(number.toStdString());
    const qint64 id = AddItem("PURCHASE ORDER", number, {{"Tax", c.tax}, {"TaxRate", c.rate}, {"MiscCost", c.misc}});
    // Takes the list two entries at a time, so the line numbers run 1, 3 and so on: unique and
    // rising, which is enough here. An empty list adds no line.
    for (int i = 0; i + 1 < c.lines.size(); i += 2) {
      AddLine(id, i + 1, {{"Qty", c.lines[i]}, {"CPU", c.lines[i + 1]}});
    }
    EXPECT_EQ(Fill("%F42*|%F43*|%F92*|%F44*|%F51*|%F52*", number), c.expected + "\r\n");
  }
}

// The value is put in upper case before it is escaped: the letter in the tag becomes B while the
// entities stay lower case. The tags inside the supplier survive because filled text is not
// searched again. Eight backslashes in the source are four in the text. Only the <BR> that the
// address block adds itself is real markup.
TEST_F(ItemPrintout, ValuesAreEscapedAndNeverReadAsTags) {
  AddItem("REQUISITION", "RQ0000001", {{"Supplier", "<b>A&B</b> %F2* ////USER\\\\\\\\"}, {"SAddress1", "X"}});
  EXPECT_EQ(Fill("%F1*|%F93*", "rq0000001"),
            "&lt;B&gt;A&amp;B&lt;/B&gt; %F2* ////USER\\\\\\\\|&lt;B&gt;A&amp;B&lt;/B&gt; %F2* "
            "////USER\\\\\\\\<BR>X<BR>\r\n");
}

TEST_F(ItemPrintout, AddressBlocksHoldFilledFieldsOnly) {
  AddItem("REQUISITION", "RQ0000001",
          {{"Supplier", "  lower name "},
           {"STele", "555"},
           {"BFax", "9"},
           {"HAttention", "ann"},
           {"ShipTo", " "},
           {"SAddress2", "  "}});
  EXPECT_EQ(Fill("[%F93*][%F94*][%F95*][%F95*]", "RQ0000001"),
            "[LOWER NAME<BR>TELEPHONE: 555<BR>][FAX: 9<BR>][ATTENTION: ANN<BR>][ATTENTION: ANN<BR>]\r\n");
  // With no field filled the block is empty text, without even a line break, so the letters around
  // the tag meet.
  AddItem("REQUISITION", "RQ0000002");
  EXPECT_EQ(Fill("a%F93*b", "RQ0000002"), "ab\r\n");
}

TEST_F(ItemPrintout, LineTableEdges) {
  const qint64 empty = AddItem("REQUISITION", "RQ0000001");
  Database db = OpenMainDb();
  LineItemsTable none = BuildLineItemsTable(db, QString::number(empty), 7);
  EXPECT_EQ(none.html, "<TABLE BORDER='0' CELLPADDING='0' CELLSPACING='0' WIDTH='660'></TABLE>");
  EXPECT_EQ(none.subTotal, 0);

  // The line-number pattern only pads; unrounded amounts add up.
  const qint64 id = AddItem("REQUISITION", "RQ0000002");
  AddLine(id, 1234, {{"Qty", "1"}, {"CPU", "0.004"}, {"UOM", "<EA>"}});
  AddLine(id, 7, {{"Qty", "1"}, {"CPU", "0.004"}, {"Desc1", "x\r\ny"}});
  State().HtmlLineBreaks = false;
  LineItemsTable two = BuildLineItemsTable(db, QString::number(id), 7);
  EXPECT_DOUBLE_EQ(two.subTotal, 0.008);
  EXPECT_LT(two.html.indexOf(">007</FONT>"), two.html.indexOf(">1234</FONT>"));
  EXPECT_TRUE(two.html.contains("&lt;EA&gt;"));
  EXPECT_TRUE(two.html.contains("<I>x\r\ny</I>"));  // breaks kept as stored without the switch
  EXPECT_EQ(two.html.count("<TR>"), 5);             // two item rows, one note, two spacers

  // A line whose quantity is Null cannot be priced.
  const qint64 bad = AddItem("REQUISITION", "RQ0000003");
  // Leaving Qty out of the column list is what makes it Null.
  Exec("INSERT INTO Details (ReqHeaderID, LineItem, ItemType, CPU) VALUES (?, 1, 'GENERAL ITEM', '1')", {bad});
  EXPECT_THROW(BuildLineItemsTable(db, QString::number(bad), 7), DbError);
}

// Unit costs show at least two and at most three decimals, while the amount comes from the stored
// cost. 8000 x 11.984 is 95,872.00; a cost shown as 11.98 would suggest 95,840.00.
TEST_F(ItemPrintout, UnitCostShowsItsThirdDecimalSoPriceTimesQuantityIsTheAmount) {
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000036");
  struct Case {
    const char *qty, *cpu, *unitCost, *amount;
  };
  const Case cases[] = {{"8000", "11.984", "11.984", "95,872.00"},
                        {"3", "20.5", "20.50", "61.50"},
                        {"2", "7", "7.00", "14.00"},
                        {"1", "2.123456", "2.123", "2.12"}};
  int line = 0;
  for (const Case& c : cases) AddLine(id, ++line, {{"Qty", c.qty}, {"CPU", c.cpu}});
  Database db = OpenMainDb();
  const QString html = BuildLineItemsTable(db, QString::number(id), 7).html;
  for (const Case& c : cases) {
    // Ties each cost to the amount in the very next cell, and the angle brackets at both ends make
    // the whole cell text count. The markup between them is literal, so a change to the table's
    // cell width, font or alignment must be repeated here.
    const QString cells = QStringLiteral(
                              ">%1</FONT></SPAN></B></TD><TD WIDTH='16%'><P ALIGN='RIGHT'><B><SPAN "
                              "STYLE='Font-Size : 7pt'><FONT COLOR='black' FACE='Arial, Times New Roman'>%2<")
                              .arg(c.unitCost, c.amount);
    EXPECT_TRUE(html.contains(cells)) << c.cpu;
  }
}

TEST_F(ItemPrintout, ReceiptRowsByReceivedState) {
  struct Case {
    QString qty, rqty, hist;
    int itemized;
    QString expected;  // the note texts after the item row, joined by "|"
  };
  // A received quantity equal to the ordered one gives the all-received row, even for 0 of 0; 3 of
  // 2 does not. Otherwise the itemized switch chooses between the quantity row and the history
  // under its dashed line, which appears even when the history is empty. With equal quantities and
  // the switch on, both the all-received row and the history are printed.
  const std::vector<Case> cases = {
      {"0", "0", "", 0, "*** ALL ITEMS RECEIVED ***"},
      {"2", "3", "", 0, "Actual Quantity Received: 3.0"},
      {"2", "", "", 0, "Actual Quantity Received: "},
      {"2", "1", "", -1, "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -<br>"},
      {"1", "1", "D1 U received QTY. 1", -1,
       "*** ALL ITEMS RECEIVED ***|- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -<br>D1 U  "
       "<br>&nbsp;&nbsp;&#10551; QTY.  1"},
      // The history holds the receivers' names and packing slips as typed: text, never markup.
      {"2", "1", "D1 <b>O'HARA</b> & SON received QTY. 1 (PL #<img src=x>)", -1,
       "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - -<br>D1 &lt;b&gt;O&#39;HARA&lt;/b&gt; &amp; SON  "
       "<br>&nbsp;&nbsp;&#10551; QTY.  1 (PL #&lt;img src=x&gt;)"},
  };
  State().PrintReceivedQty = true;
  Database db = OpenMainDb();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    const qint64 id = AddItem("REQUISITION", QString("RQ%1").arg(++n, 7, 10, QChar('0')));
    AddLine(id, 1, {{"Qty", c.qty}, {"CPU", "1"}, {"RQty", c.rqty}, {"RecvHist", c.hist}});
    State().PrintItemizedReceipts = c.itemized != 0;
    const QString html = BuildLineItemsTable(db, QString::number(id), 7).html;
    QStringList notes;
    // Notes are the italic texts of the table. Those holding only a hard space are spacers and are
    // skipped, so the joined text shows just the rows that say something.
    const QString open = "<I>", close = "</I></FONT>";
    for (qsizetype at = html.indexOf(open); at >= 0; at = html.indexOf(open, at + 1)) {
      const qsizetype end = html.indexOf(close, at);
      const QString note = html.mid(at + open.size(), end - at - open.size());
      if (note != "&nbsp;") notes << note;
    }
    EXPECT_EQ(notes.join("|"), c.expected);
  }
}

// Dates are stored month first. 03/04/2024 is valid in both orders, so the swap shows only in the
// output: 04/03/2024 with the switch off. A blank date prints as nothing, but text that is no date
// stops the page with an error.
TEST_F(ItemPrintout, DatesFollowTheSystemDayOrder) {
  AddItem("REQUISITION", "RQ0000001", {{"DateNeeded", "03/04/2024"}, {"ClosedOn", "  "}});
  EXPECT_EQ(Fill("%F38*|%F63*", "RQ0000001"), "04/03/2024|\r\n");
  State().MonthFirstDates = true;
  EXPECT_EQ(Fill("%F38*|%F63*", "RQ0000001"), "03/04/2024|\r\n");
  State().MonthFirstDates = false;
  AddItem("REQUISITION", "RQ0000002", {{"DateNeeded", "soon"}});
  EXPECT_THROW(Fill("%F38*", "RQ0000002"), DbError);
  EXPECT_THROW(Fill("%F1*", "RQ0009999"), DbError);  // no such item
}

// A lone CR, a lone LF and a CR LF pair each count as one line end. A last line without one gets
// it, a finished line gets no second, and empty text stays empty, which is why the filled pages in
// these tests end in CR LF.
TEST_F(ItemPrintout, TemplateLinesEndInCrLf) {
  EXPECT_EQ(TemplateLines("a\rb\r\nc\nd"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(TemplateLines("a\r\n"), "a\r\n");
  EXPECT_EQ(TemplateLines(""), "");
}

TEST_F(ItemPrintout, TheHeaderImageIsAskedOnlyWhenTheTemplateNamesIt) {
  AddItem("REQUISITION", "RQ0000001");
  int asked = 0;
  const HeaderImageSource own = [&] {
    ++asked;
    return std::optional<QString>("/x/Mine.jpg");
  };
  // Answering with no value means the standard image: the name in the template then stays as it
  // is.
  const HeaderImageSource standard = [&] {
    ++asked;
    return std::nullopt;
  };
  EXPECT_EQ(Fill("no image", "RQ0000001", own), "no image\r\n");
  EXPECT_EQ(asked, 0);
  // The image name is matched by case, so the lower-case one is left alone.
  EXPECT_EQ(Fill("cmp.jpg CMP.JPG", "RQ0000001", own), "cmp.jpg /x/Mine.jpg\r\n");
  EXPECT_EQ(Fill("CMP.JPG", "RQ0000001", standard), "CMP.JPG\r\n");
  EXPECT_EQ(asked, 2);
}

TEST_F(ItemPrintout, TheTagCatalogueListsEveryTag) {
  const QStringList tags = ReplacementTagCatalogue();
  // Stops the test here on a wrong count, before the entries are read by position. The 98 entries
  // fit the user tag plus %F1* to %F97*. The list in the report header window is expected to hold
  // 98 as well, in print_flow_test.cpp, so a new tag changes both numbers.
  ASSERT_EQ(tags.size(), 98);
  EXPECT_EQ(tags.first(), "////USER\\\\\\\\ = User Name");
  EXPECT_EQ(tags.at(1), "%F1* = Supplier");
  EXPECT_TRUE(tags.contains("%F91* = Record Count"));
  EXPECT_EQ(tags.last(), "%F97* = Ordered On");
}

}  // namespace
