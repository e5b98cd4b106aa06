// The archived item's text in the viewer: every block as written for a full
// item, the totals, the items of other types, the lines without values, a
// missing item, and an archive that cannot be opened.

#include "archive/archive_detail.h"
#include "archive/archive_view.h"
#include "archive_view_fixture.h"

namespace veltrane::test {
namespace {

// Sixty dashes. The tests compare this as a whole line, both under each block heading and above
// the totals, so a rule of any other length fails them.
const QString kRule(60, '-');

// Tests reach the text in two ways: Detail asks ArchivedItemDetail directly, while the first and
// last tests drive frmArchiveViewer and read its List2.
class ArchivedItemDetailTest : public ArchiveViewTest {
 protected:
  void SetUp() override {
    ArchiveViewTest::SetUp();
    State().LineNumberFormat = "00#";
  }

  // The text of one item of an archive made of `items`.
  QStringList Detail(const std::vector<ArchivedItem>& items, const QString& number) {
    // Each call gets its own file, PO_ARCHIVE_T1.MDB, then T2 and so on, because several tests
    // call Detail more than once and must not write into an archive made earlier.
    const QString path = ArchivePath("PO_ARCHIVE_T" + QString::number(++made_) + ".MDB");
    MakeArchive(path, items);
    Database db = OpenArchive(path);
    return ArchivedItemDetail(db, number, State().LineNumberFormat).lines;
  }

  // The four lines of the totals.
  static QStringList Totals(const QStringList& lines) { return lines.mid(lines.size() - 4); }

 private:
  // Counts the archives made by one test. It starts at 0 for each test, since googletest builds a
  // new fixture object every time, and is raised before use, so the first file is number 1.
  int made_ = 0;
};

// Goes through the window and compares the complete list, so the order of the blocks, the blank
// lines and the padding of the labels are all held here. The tests below mostly look for single
// lines.
TEST_F(ArchivedItemDetailTest, TheViewerShowsEveryBlockOfAnArchivedOrder) {
  // Several values must change on the way to the screen: PTY "1" becomes YES, " PAT " loses its
  // blanks and "jdoe" becomes JDOE. Fields left out, such as SAddress2, must still give their
  // label. The closed and approved states and the closing date are not set here; they come with
  // the fixture's data.
  QVariantMap more{{"OrgReqNum", "RQ0000045"},
                   {"PTY", "1"},
                   {"SAddress1", "1 DOCK RD"},
                   {"SCity", "PORTSMOUTH"},
                   {"SState", "NH"},
                   {"SZip", "03801"},
                   {"SCountry", "USA"},
                   {"STele", "555-0100"},
                   {"SAttention", " PAT "},
                   {"BillTo", "HEAD OFFICE"},
                   {"BAddress1", "9 MAIN ST"},
                   {"BCity", "DOVER"},
                   {"HAddress1", "PIER 4"},
                   {"HCity", "KITTERY"},
                   {"DeliverToName", "DOCK A"},
                   {"DeliverToTele", "x12"},
                   {"PaymentTerms", "NET 30"},
                   {"ShippingMethod", "UPS"},
                   {"FOB", "ORIGIN"},
                   {"Code", "MAINT"},
                   {"DateNeeded", "03/15/2004"},
                   {"Tax", "1"},
                   {"TaxRate", "7.5"},
                   {"Notes1", "CALL FIRST"},
                   {"Notes3", "GATE 4"},
                   {"CreatedOn", "01/02/2024"},
                   {"CreatedBy", "jdoe"},
                   {"SubmittedBy", "jdoe"},
                   {"ApprovedBy", "Dana Reyes"},
                   {"MiscCost", "12"}};
  // Two projects are stored but only the first, DAM REPAIR, is expected. Desc2 and Desc4 are
  // filled without Desc1 and Desc3, so the texts must close up with no empty line between them.
  // RecvHist is stored too, yet no expected line shows it. The sums are 2 x 100.00 = 200.00, 7.5%
  // of that = 15.00, and with 12 of other cost 227.00.
  ArchivedItem order{Header("PO0000123", "PURCHASE ORDER", "HARBOR TOOLS", more),
                     {{{"ItemType", "GENERAL ITEM"},
                       {"ItemPN", "GX-1"},
                       {"ItemMFGPN", "M-77"},
                       {"Desc2", "VALVE SEAT"},
                       {"Desc4", "BRASS"},
                       {"Qty", "2"},
                       {"UOM", "EA"},
                       {"CPU", "100.00"},
                       {"Curr", "USD"},
                       {"CostCenter", "CC-7"},
                       {"RQty", "2"},
                       {"RecvHist", "01/10/2024 RECEIVED 2"}}},
                     {"DAM REPAIR", "OTHER"},
                     {}};
  // The order under test is second, so that the window has to replace the first item's text and
  // not merely show what it displays on connecting.
  MakeArchive(ArchivePath(), {{Header("PO0000100", "PURCHASE ORDER", "FIRST")}, order});
  frmArchiveViewer w;
  w.show();
  Connect(w, ArchivePath());
  w.List1->setCurrentRow(1);
  QStringList shown;
  for (int i = 0; i < w.List2->count(); ++i) shown << w.List2->item(i)->text();
  // Labels are padded so that values start in column 20; a second note has no label and is
  // indented by the same 19 blanks. An empty value leaves the blank after the colon in place, so
  // the trailing blanks in these texts count.
  const QStringList expected = {
      "Purchase Order # : PO0000123",
      "Org. Req. #      : RQ0000045",
      "Status           : CLOSED",
      "Approval Status  : APPROVED",
      "High Priority    : YES",
      "",
      "Supplier:",
      kRule,
      "Supplier         : HARBOR TOOLS",
      "Address (1)      : 1 DOCK RD",
      "Address (2)      : ",
      "City             : PORTSMOUTH",
      "State            : NH",
      "Postal Code/ZIP  : 03801",
      "Country          : USA",
      "Telephone        : 555-0100",
      "Fax              : ",
      "Attention        : PAT",
      "",
      "Bill To:",
      kRule,
      "Address (1)      : 9 MAIN ST",
      "Address (2)      : ",
      "City             : DOVER",
      "State            : ",
      "Postal Code/ZIP  : ",
      "Country          : ",
      "Telephone        : ",
      "Fax              : ",
      "Attention        : ",
      "",
      "Ship To:",
      kRule,
      "Address (1)      : PIER 4",
      "Address (2)      : ",
      "City             : KITTERY",
      "State            : ",
      "Postal Code/ZIP  : ",
      "Country          : ",
      "Telephone        : ",
      "Fax              : ",
      "Attention        : ",
      "",
      "Details:",
      kRule,
      "Deliver To       : DOCK A",
      "Telephone #      : x12",
      "Payment Terms    : NET 30",
      "Shipping Method  : UPS",
      "F.O.B.           : ORIGIN",
      "Code             : MAINT",
      "Project          : DAM REPAIR",
      "Date Needed      : 03/15/2004",
      "Taxable?         : YES",
      "Tax Rate         : 7.5%",
      "Notes            : CALL FIRST",
      "                   GATE 4",
      "",
      "Dates:",
      kRule,
      "Created On       : 01/02/2024",
      "Created By       : JDOE",
      "Last Updated On  : ",
      "Last Updated By  : ",
      "Submitted On     : ",
      "Submitted By     : JDOE",
      "Approved On      : ",
      "Approved By      : DANA REYES",
      "Ordered On       : ",
      "Ordered By       : ",
      "Closed On        : 01/15/2024",
      "Closed By        : DANA REYES",
      "",
      "Line Items:",
      kRule,
      "001 : GENERAL ITEM",
      "|Item (PN)       : GX-1",
      "|M/V Part #      : M-77",
      "|Description     : VALVE SEAT",
      "|                : BRASS",
      "|Cost per Unit   : 100.00 USD",
      "|Cost Center     : CC-7",
      "|UOM             : EA",
      "|Ordered Qty.    : 2",
      "|Received Qty.   : 2",
      "",
      kRule,
      "Sub-Total        : 200.00",
      "Tax              : 15.00",
      "Shipping         : 12.00",
      "Total            : 227.00",
  };
  EXPECT_EQ(shown, expected);
}

// Stored dates read month first and show in the user's format, as in every
// other window; a text that is no date shows as stored.
TEST_F(ArchivedItemDetailTest, DatesShowInTheUsersFormat) {
  // The user's day-first setting must govern only the output. Stored "01/02/2024" is 2 January and
  // shows as 02/01/2024; were the setting used for reading as well, it would come out unchanged as
  // 01/02/2024, and 03/15/2004 would be no date at all.
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  // "soon" cannot be read as a date, so it is not converted, but like other texts it appears in
  // capitals. An empty date leaves the bare label.
  const QVariantMap dates{{"DateNeeded", "03/15/2004"}, {"CreatedOn", "01/02/2024"}, {"SubmittedOn", "soon"},
                          {"ApprovedOn", ""},           {"OrderedOn", "12/31/2023"}, {"ClosedOn", "01/15/2024"}};
  const QStringList lines = Detail({{Header("PO0000123", "PURCHASE ORDER", "HARBOR TOOLS", dates)}}, "PO0000123");
  // Looks for each line anywhere in the text; the place of the dates is already held by the full
  // comparison above.
  for (const char* expected :
       {"Date Needed      : 15/03/2004", "Created On       : 02/01/2024", "Submitted On     : SOON",
        "Approved On      : ", "Ordered On       : 31/12/2023", "Closed On        : 15/01/2024"}) {
    EXPECT_TRUE(lines.contains(expected)) << expected;
  }
}

// The tax follows the stored rate alone; amounts that are no numbers count
// nothing; the total is formed from the unrounded amounts.
TEST_F(ArchivedItemDetailTest, TheTotalsFollowTheRateTheLinesAndTheMiscCost) {
  struct Case {
    const char* what;
    QVariantMap header;
    std::vector<QVariantMap> lines;
    QStringList totals;  // sub-total, tax, shipping, total
  };
  // Tax is taken on the sub-total only: 7.5% of 200.00 is 15.00, and the cost of 12 is added
  // untaxed. In the fourth case "2.0" counts as 2, giving 25.00, while a missing or unreadable
  // quantity and a missing price each make their line worth nothing. In the last, 8.25% of 0.12 is
  // 0.0099, shown as 0.01; rounding the tax line by line would turn 0.00495 into 0.00 twice.
  const Case cases[] = {
      {"a taxed order",
       {{"Tax", "1"}, {"TaxRate", "7.5"}, {"MiscCost", "12"}},
       {{{"Qty", "2"}, {"CPU", "100.00"}}},
       {"200.00", "15.00", "12.00", "227.00"}},
      {"not taxable, the rate still counts",
       {{"Tax", "0"}, {"TaxRate", "7.5"}, {"MiscCost", "12"}},
       {{{"Qty", "2"}, {"CPU", "100.00"}}},
       {"200.00", "15.00", "12.00", "227.00"}},
      {"no lines", {{"TaxRate", "5"}, {"MiscCost", "4.5"}}, {}, {"0.00", "0.00", "4.50", "4.50"}},
      {"quantities that are no numbers",
       {{"TaxRate", "10"}},
       {{{"Qty", "2.0"}, {"CPU", "12.50"}}, {{"CPU", "3.00"}}, {{"Qty", "abc"}, {"CPU", "1"}}, {{"Qty", "4"}}},
       {"25.00", "2.50", "0.00", "27.50"}},
      {"a rate and a misc. cost that are no numbers",
       {{"TaxRate", "high"}, {"MiscCost", "n/a"}},
       {{{"Qty", "1"}, {"CPU", "9.99"}}},
       {"9.99", "0.00", "0.00", "9.99"}},
      {"small amounts",
       {{"TaxRate", "8.25"}},
       {{{"Qty", "1"}, {"CPU", "0.06"}}, {{"Qty", "1"}, {"CPU", "0.06"}}},
       {"0.12", "0.01", "0.00", "0.13"}},
  };
  for (const Case& c : cases) {
    const QStringList lines =
        Detail({{Header("PO0000001", "PURCHASE ORDER", "ACME", c.header), c.lines, {}, {}}}, "PO0000001");
    EXPECT_EQ(Totals(lines), QStringList({"Sub-Total        : " + c.totals[0], "Tax              : " + c.totals[1],
                                          "Shipping         : " + c.totals[2], "Total            : " + c.totals[3]}))
        << c.what;
  }
}

TEST_F(ArchivedItemDetailTest, EachKindOfItemAndEachEmptyValueIsWrittenAsTheRulesSay) {
  // All three items go into every archive made below, so Detail must also pick the right one by
  // its number and keep the others' lines out.
  const std::vector<ArchivedItem> items = {
      {Header("RQ0000001", "Requisition", "ACME", {{"Tax", ""}, {"TaxRate", ""}, {"Notes3", "ONLY THIRD"}})},
      {Header("QT0000002", "QUOTE", "ACME", {{"Tax", "Y"}, {"PTY", ""}})},
      {Header("IN0000003", "INVOICE", "ACME"),
       {{{"ItemType", "SERVICE"}, {"Desc3", "ONLY DESC"}, {"CPU", "5"}, {"Curr", ""}}},
       {},
       {}},
  };
  const QStringList req = Detail(items, "RQ0000001");
  // Only the requisition gets its own heading here; the quote and the invoice below fall back to
  // "Purchase Order # ".
  EXPECT_EQ(req[0], "Requisition      : RQ0000001");
  EXPECT_TRUE(req.contains("Taxable?         : NO"));
  // The percent sign is written even when no rate is stored.
  EXPECT_TRUE(req.contains("Tax Rate         : %"));
  EXPECT_TRUE(req.contains("                   ONLY THIRD"));
  // The label belongs to the first note alone. With Notes1 empty no line may start with "Notes",
  // and the third note stands on an indented line by itself.
  for (const QString& l : req) EXPECT_FALSE(l.startsWith("Notes")) << l.toStdString();
  EXPECT_TRUE(req.contains("High Priority    : NO"));
  EXPECT_TRUE(req.contains("Project          : "));
  // No lines: the rule of the block and the closing rule meet.
  const int block = req.indexOf("Line Items:");
  EXPECT_EQ(req.mid(block, 3), QStringList({"Line Items:", kRule, kRule}));

  const QStringList quote = Detail(items, "QT0000002");
  EXPECT_EQ(quote[0], "Purchase Order # : QT0000002");
  // "Y" does not count as taxable, nor does the empty value above; the full order shows YES for
  // "1".
  EXPECT_TRUE(quote.contains("Taxable?         : NO"));

  const QStringList invoice = Detail(items, "IN0000003");
  EXPECT_EQ(invoice[0], "Purchase Order # : IN0000003");
  const int line = invoice.indexOf("001 : SERVICE");
  ASSERT_GE(line, 0);
  // The ten lines run from the item's heading to the blank line that ends it. The first
  // description that has text takes the label, here Desc3. The price is shown as stored, "5" and
  // not "5.00", and the blank before the missing currency stays.
  EXPECT_EQ(invoice.mid(line, 10),
            QStringList({"001 : SERVICE", "|Item (PN)       : ", "|M/V Part #      : ", "|Description     : ONLY DESC",
                         "|Cost per Unit   : 5 ", "|Cost Center     : ", "|UOM             : ", "|Ordered Qty.    : ",
                         "|Received Qty.   : ", ""}));
}

TEST_F(ArchivedItemDetailTest, AMissingItemGivesTheHeadingsAndTotalsOfNothing) {
  // The archive opens and holds another order, so this is a lookup that finds nothing, not a
  // failure to read.
  const QStringList lines = Detail({{Header("PO0000001", "PURCHASE ORDER", "ACME")}}, "PO0000404");
  // Lines filled from the item's own record vanish, including the heading with the number, so the
  // text begins with a blank line. Headings, rules, the project label and the totals do not depend
  // on that record and remain, with the sums at 0.00.
  const QStringList expected = {"",
                                "Supplier:",
                                kRule,
                                "",
                                "Bill To:",
                                kRule,
                                "",
                                "Ship To:",
                                kRule,
                                "",
                                "Details:",
                                kRule,
                                "Project          : ",
                                "",
                                "Dates:",
                                kRule,
                                "",
                                "Line Items:",
                                kRule,
                                kRule,
                                "Sub-Total        : 0.00",
                                "Tax              : 0.00",
                                "Shipping         : 0.00",
                                "Total            : 0.00"};
  EXPECT_EQ(lines, expected);
}

TEST_F(ArchivedItemDetailTest, AnArchiveThatCannotBeOpenedIsReportedOnceAndTheTextStays) {
  MakeArchive(ArchivePath(),
              {{Header("PO0000001", "PURCHASE ORDER", "ACME")}, {Header("PO0000002", "PURCHASE ORDER", "BOLT CO")}});
  frmArchiveViewer w;
  w.show();
  Connect(w, ArchivePath());
  // Connecting alone already shows the first item. This must hold before the file goes, or the
  // last check on List2 would prove nothing.
  ASSERT_EQ(w.List2->item(0)->text(), "Purchase Order # : PO0000001");
  // Removed after the list is filled, so that the selection of the second row is the first read to
  // fail.
  ASSERT_TRUE(QFile::remove(ArchivePath()));
  State().RetryLimit = 3;
  // The answer has to be registered before the row changes, because the message comes up inside
  // setCurrentRow.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM238 : Retrieval Error");
  w.List1->setCurrentRow(1);
  EXPECT_EQ(ui->Asked().size(), 2u);  // the file dialog and the one message
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  // The selection has moved to the second order, but the text is still that of the first: a failed
  // read must not clear or half fill List2.
  EXPECT_EQ(w.List2->item(0)->text(), "Purchase Order # : PO0000001");
  EXPECT_TRUE(Log().contains("ERROR: RM238 : Retrieval Error"));
}

}  // namespace
}  // namespace veltrane::test
