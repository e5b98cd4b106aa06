/*
 * Checks what the details pane makes of the stored data by writing rows to the main database,
 * clicking them in the listing and reading labels, grid cells and enabled states back. Select()
 * reloads the listing before it clicks, while a bare MF1_Click() shows the current row again after
 * settings or data have changed behind the listing. ShowItem() is called directly where the number
 * must differ from the listing or the database cannot be reached. The shown total also leaves the
 * pane as text in State().DisplayedItemTotal, so it is checked alongside the grid and after
 * failures.
 */
#include <QFontMetrics>
// The display of the selected item in the main window's details pane: the
// header fields, the line grid with its totals, the status marks, the
// invalid-item state and the failure path.

#include <QDir>
#include <QFile>
#include <QMap>

#include "common/activity_log.h"
#include "common/file_names.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/show_item.h"
#include "platform/platform_databases.h"
#include "support/qstring_print.h"

namespace veltrane::test {
namespace {

using Fields = QMap<QString, QVariant>;

class ShowItemTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Stored dates are read month first and shown day first, so 12/25/2020 becomes 25/12/2020 and
    // a date passed on unconverted is noticed. Level 2 is the administrator, so rights do not
    // narrow what a test sees unless it lowers the level.
    State().MonthFirstDates = true;
    State().PreferredDateFormat = "DD/MM/YYYY";
    State().UserAccessLevel = "2";
  }

  // A Header row with these fields and its lines; returns its ID.
  qint64 InsertItem(const Fields& header, const std::vector<Fields>& lines = {}) {
    Database db = Database::Open(MainDb());
    QStringList names;
    QVariantList values;
    // Names and values are gathered in one pass, so each value stands at the position of its
    // column and its placeholder.
    for (auto it = header.begin(); it != header.end(); ++it) {
      names << it.key();
      values << it.value();
    }
    // One question mark per column, joined by commas: three fields give "?,?,?". The values are
    // bound, so quotes or markup in them need no escaping; the column names go into the statement
    // as they are.
    db.Execute("INSERT INTO Header (" + names.join(',') + ") VALUES (" +
                   QStringList(QList<QString>(names.size(), "?")).join(',') + ")",
               values);
    // Read before the lines are inserted, since each further insert would replace the last ID.
    const qint64 id = db.LastInsertId();
    for (const Fields& line : lines) {
      // Every line starts with the header's ID, which ties it to the item; a caller must not pass
      // ReqHeaderID again.
      QStringList lineNames{"ReqHeaderID"};
      QVariantList lineValues{id};
      for (auto it = line.begin(); it != line.end(); ++it) {
        lineNames << it.key();
        lineValues << it.value();
      }
      db.Execute("INSERT INTO Details (" + lineNames.join(',') + ") VALUES (" +
                     QStringList(QList<QString>(lineNames.size(), "?")).join(',') + ")",
                 lineValues);
    }
    return id;
  }

  // Lists every item and clicks the row of the number, as a user does.
  void Select(const QString& number) {
    // The filters are opened fully, so the row is found whatever status a test gave its item.
    SetFilters("ALL", "ALL");
    LoadListing(*main);
    const int row = RowOf(number);
    // A failed ASSERT leaves this helper only, and the calling test goes on with its checks. Row 0
    // is the heading, so a found item has to be at 1 or later.
    ASSERT_GT(row, 0) << number.toStdString();
    main->MF1->SetRow(row);
    main->MF1_Click();
  }

  QStringList GridColumn(int col) const {
    QStringList texts;
    // Starts at row 0, so the expected lists begin with the column's heading and end with the
    // totals.
    for (int r = 0; r < main->grdLineItems->Rows(); ++r) texts << main->grdLineItems->TextMatrix(r, col);
    return texts;
  }

  int LogLinesWith(const QString& text) const {
    QFile f(QDir(State().HostLogPath).filePath(kActivityLogFile));
    // A log that does not exist yet counts as no entries. What is counted are occurrences of the
    // text, so two on one line would count as two.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return QString::fromUtf8(f.readAll()).count(text);
  }
};

TEST_F(ShowItemTest, TheHeaderShowsPackedBlocksDatesMarksAndHandOffTexts) {
  main->show();
  InsertItem({{"ItemNumber", "PO0000100"},
              {"ItemType", "PURCHASE ORDER"},
              {"Status", "OPEN"},
              {"ApprovalStatus", " approved "},
              {"PTY", " 1 "},
              {"CreatedBy", " system "},
              {"CreatedOn", "01/02/2020"},
              {"Supplier", ""},
              {"STele", "555-0100"},
              {"SFax", "555-0101"},
              {"BillTo", "HQ"},
              {"BAddress1", "1 MAIN ST"},
              {"BCity", "DAYTON"},
              {"BAttention", "PAT"},
              {"ShipTo", "PLANT 2"},
              {"HZip", "45402"},
              {"PaymentTerms", " NET 30 "},
              {"ShippingMethod", "UPS"},
              {"FOB", "ORIGIN"},
              {"Code", "MAINT"},
              {"DateNeeded", "12/25/2020"},
              {"ApprovedOn", "03/04/2020"},
              {"ApprovedBy", "lee park"},
              {"OrderedOn", "03/05/2020"},
              {"OrderedBy", " kim "},
              {"DeliverToName", "DOCK 4"},
              {"DeliverToTele", "555-0199"},
              {"MiscCost", ""},
              {"Tax", "0"},
              {"TaxRate", ""}});
  Select("PO0000100");

  EXPECT_EQ(main->lblNumber->text(), "PO0000100");
  EXPECT_EQ(main->lblTypeNumber->text(), "Purchase Order Number:");
  EXPECT_EQ(main->lblTypeNumber2->text(), main->lblTypeNumber->text());
  // Blank fields close up instead of leaving gaps. Supplier and address are empty, so the phone
  // takes the first of the ten lines, and in the bill-to block the city follows directly on the
  // one address line.
  const QStringList supplier{"PHONE: 555-0100", "FAX: 555-0101", "", "", "", "", "", "", "", ""};
  const QStringList bill{"HQ", "1 MAIN ST", "DAYTON", "ATTN: PAT", "", "", "", "", "", ""};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(main->txtSupp[size_t(i)]->text(), supplier[i]) << "txtSupp" << i + 1;
    EXPECT_EQ(main->txtBillTo[size_t(i)]->text(), bill[i]) << "txtBillTo" << i + 1;
  }
  // The same packing puts the ZIP code on the second line, right below the ship-to name.
  EXPECT_EQ(main->txtShipTo[1]->text(), "45402");
  EXPECT_EQ(main->txtPayment->text(), "NET 30");
  EXPECT_EQ(main->txtDateNeeded->text(), "25/12/2020");
  EXPECT_EQ(main->txtDeliverTo->text(), "DOCK 4 (555-0199)");
  // The stored status has blanks and lower case; the caption is trimmed and in capitals.
  EXPECT_EQ(main->lblShowStat->text(), "APPROVED");
  EXPECT_FALSE(main->txtDateApproved->isHidden());
  EXPECT_EQ(main->txtDateApproved->text(), "04/03/2020");
  // The tooltip shows the name in capitals, while lblApprovedBy, checked further down, keeps the
  // stored spelling.
  EXPECT_EQ(main->txtDateApproved->toolTip(), "Approved by: LEE PARK");
  EXPECT_FALSE(main->txtDateOrdered->isHidden());
  EXPECT_EQ(main->txtDateOrdered->text(), "05/03/2020");
  EXPECT_EQ(main->txtDateOrdered->toolTip(), "Ordered by: KIM");
  // This label keeps the stored month-first form next to the converted date above.
  EXPECT_EQ(main->txtDateOrderedUS->text(), "03/05/2020");
  EXPECT_FALSE(main->picUrgent->isHidden());
  EXPECT_FALSE(main->picSysGen->isHidden());
  EXPECT_LE(QFontMetrics(main->picSysGen->font()).horizontalAdvance(main->picSysGen->text()),
            main->picSysGen->width());  // the mark shows whole
  // The creator is trimmed but not put in capitals. The creation date is not converted either: day
  // first, 01/02/2020 would read 02/01/2020.
  EXPECT_EQ(main->lblOriginator->text(), "system");
  EXPECT_EQ(main->lblCreateDate->text(), "01/02/2020");
  EXPECT_EQ(main->lblApprovedBy->text(), "lee park");

  // The signed-in SYSTEM account does not see its own mark.
  State().UserName = "System";
  main->MF1_Click();
  EXPECT_TRUE(main->picSysGen->isHidden());
  main->hide();
}

// Stored values show as they were typed: markup in a supplier's name or any
// other field of the pane is text, never formatting.
TEST_F(ShowItemTest, StoredTextThatLooksLikeMarkupShowsAsTyped) {
  main->show();
  InsertItem({{"ItemNumber", "PO0000100"},
              {"ItemType", "PURCHASE ORDER"},
              {"Status", "OPEN"},
              {"ApprovalStatus", "APPROVED"},
              {"Supplier", "<B>ACME</B>"},
              {"SAddress1", "<i>1 MAIN ST</i>"},
              {"BillTo", "<font color=red>HQ</font>"},
              {"ShipTo", "<h1>PLANT 2</h1>"},
              {"PaymentTerms", "<u>NET 30</u>"},
              {"ShippingMethod", "<b>UPS</b>"},
              {"FOB", "<s>ORIGIN</s>"},
              {"Code", "<big>MAINT</big>"},
              {"DeliverToName", "<b>DOCK 4</b>"},
              {"CreatedBy", "<b>dana</b>"}});
  Select("PO0000100");

  // text() returns the raw string however the label draws it, so this shows only that the value
  // arrived whole. The drawing is checked label by label below.
  EXPECT_EQ(main->txtSupp1->text(), "<B>ACME</B>");
  int withMarkup = 0;
  for (QLabel* label : main->findChildren<QLabel*>()) {
    if (!label->text().contains('<')) continue;
    ++withMarkup;
    // A QLabel left on its automatic text format decides from the content whether to draw rich
    // text, so one label without a fixed plain format is enough to fail here.
    EXPECT_FALSE(DrawsMarkup(*label)) << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
  // Without a lower bound the loop would also pass if no label held any markup at all.
  EXPECT_GE(withMarkup, 10);
}

TEST_F(ShowItemTest, StatusMarksFollowTheCaption) {
  struct Case {
    const char* status;
    const char* approvedOn;
    bool approvedMark;
    const char* approvedText;
    // Points to the label on the window whose picture belongs to the status; the test reads it
    // through the main window.
    QLabel* frmMain::*banner;
  };
  // The approval mark depends on the status, not on the date alone: CANCELLED has a date but shows
  // no mark, while APPROVED without a date shows the mark with "(Unknown)".
  const Case cases[] = {
      {"APPROVED", "", true, "(Unknown)", &frmMain::Picture8},
      {"CANCELLED", "03/04/2020", false, "", &frmMain::Picture11},
      {"COMPLETE", "03/04/2020", true, "04/03/2020", &frmMain::Picture13},
      {"INCOMPLETE", "03/04/2020", true, "04/03/2020", &frmMain::Picture12},
      {"SUBMITTED", "", false, "", &frmMain::Picture10},
      {"NOT APPROVED", "", false, "", &frmMain::Picture9},
  };
  int n = 200;
  for (const Case& c : cases) {
    // The counter rises before use, so the first item is PO0000201 and each case gets a number of
    // its own.
    const QString number = QString("PO%1").arg(++n, 7, 10, QChar('0'));
    InsertItem({{"ItemNumber", number},
                {"ItemType", "PURCHASE ORDER"},
                {"Status", "OPEN"},
                {"ApprovalStatus", c.status},
                {"ApprovedOn", c.approvedOn},
                {"ApprovedBy", "LEE"}});
    Select(number);
    EXPECT_EQ(main->lblShowStat->text(), c.status);
    EXPECT_EQ(!main->txtDateApproved->isHidden(), c.approvedMark) << c.status;
    EXPECT_EQ(main->txtDateApproved->text(), c.approvedText) << c.status;
    // Picture6 is the banner on show and must carry the same picture as the label kept for the
    // status.
    EXPECT_EQ(main->Picture6->pixmap().toImage(), ((*main).*c.banner)->pixmap().toImage()) << c.status;
    EXPECT_TRUE(main->txtDateOrdered->isHidden()) << c.status;
  }
}

TEST_F(ShowItemTest, LinesShowShadedMergedRowsAndTheTotals) {
  const QString inventory = folder.Path() + "/inventory";
  QDir().mkpath(inventory);
  platform::CreateInventoryDatabase(QDir(inventory).filePath(kInventoryDb));
  {
    Database inv = Database::Open(QDir(inventory).filePath(kInventoryDb));
    // Only P-100 has a stock location, so just the first line can gain a location row.
    inv.Execute("INSERT INTO Inventory (Item, Warehouse, StockLoc) VALUES ('P-100', 'MAIN', 'A1')");
  }
  State().InventoryDataPath = inventory;
  State().ShowLocations = true;
  State().ShowCostCenterOnView = true;
  InsertItem({{"ItemNumber", "PO0000300"},
              {"ItemType", "PURCHASE ORDER"},
              {"Status", "OPEN"},
              {"ApprovalStatus", "NOT APPROVED"},
              {"Tax", "1"},
              {"TaxRate", "7.25"},
              {"MiscCost", "12.50"}},
             {{{"LineItem", 1},
               {"ItemType", "INVENTORIED ITEM"},
               {"ItemPN", "P-100"},
               {"ItemMFGPN", "MV-1"},
               {"Qty", "3"},
               {"UOM", "EA"},
               {"CPU", "2.3333"},
               {"Desc1", "P-100 : BEARING"},
               {"Desc3", "FIRST\r\nSECOND"},
               {"CostCenter", "MAINT-100"}},
              {{"LineItem", 2},
               {"ItemType", "GENERAL ITEM"},
               {"ItemMFGPN", "GLOVES"},
               {"Qty", "1"},
               {"UOM", "BX"},
               {"CPU", "93"},
               {"CostCenter", ""}}});
  {
    Database db = Database::Open(MainDb());
    // GLOVES is on reorder too, but for another order, so the second line has to stay without a
    // mark.
    db.Execute("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000300', 'P-100')");
    db.Execute("INSERT INTO InvReorder (ItemNumber, Item) VALUES ('PO0000001', 'GLOVES')");
  }
  Select("PO0000300");

  FlexGrid* g = main->grdLineItems;
  EXPECT_EQ(GridColumn(0), QStringList({"LINE #", "001*", "001*", "001*", "001*", "001*", "002", "", "", "", ""}));
  // The line break inside Desc3 becomes a single space, and the cost centre is set in by 25
  // blanks.
  EXPECT_EQ(GridColumn(1), QStringList({"ITEM(S)", "MV-1", "P-100 : BEARING", "FIRST SECOND", "(WH: MAIN - SL: A1)",
                                        QString(25, ' ') + "MAINT-100", "GLOVES", "", "", "", ""}));
  EXPECT_EQ(GridColumn(2), QStringList({"QTY", "3.0", "", "", "", "", "1.0", "", "", "", ""}));
  EXPECT_EQ(GridColumn(4), QStringList({"COST / UNIT", "2.333", "", "", "", "", "93.00",
                                        "SUB-TOTAL:", "TAX:", "SHIPPING:", "TOTAL:"}));
  // 3 times 2.3333 is 6.9999, shown as 7.00; with 93.00 the sub-total is 100.00. The rate of 7.25
  // per cent adds 7.25 and the shipping 12.50, which makes 119.75.
  EXPECT_EQ(GridColumn(5),
            QStringList({"EXT. COST", "7.00", "", "", "", "", "93.00", "100.00", "7.25", "12.50", "119.75"}));
  EXPECT_EQ(State().DisplayedItemTotal, "119.75");

  // The first line white, the second grey, every cell of a line alike.
  g->SetRow(3);
  g->SetCol(5);
  EXPECT_EQ(g->CellBackColor(), QColor(255, 255, 255));
  g->SetRow(6);
  g->SetCol(3);
  EXPECT_EQ(g->CellBackColor(), QColor(230, 230, 230));
  EXPECT_TRUE(g->CellFontBold());
  g->SetRow(7);
  g->SetCol(0);
  EXPECT_FALSE(g->CellBackColor().isValid()) << "totals rows are coloured in their last two columns only";
  g->SetCol(4);
  EXPECT_EQ(g->CellBackColor(), QColor(240, 230, 220));
  // In the TOTAL row only the amount is bold, not its caption.
  g->SetRow(10);
  g->SetCol(5);
  EXPECT_TRUE(g->CellFontBold());
  g->SetCol(4);
  EXPECT_FALSE(g->CellFontBold());
  // The reorder mark names the shown item only; the line number is one cell.
  g->SetRow(1);
  g->SetCol(0);
  EXPECT_FALSE(g->CellPicture().isNull());
  // Column 0 is still current, so this looks at the number cell of the GLOVES line.
  g->SetRow(6);
  EXPECT_TRUE(g->CellPicture().isNull());
  EXPECT_TRUE(g->MergeCol(0));
  // Neighbouring cells with the same text join in a merged column, so the five repeats of the
  // first line's number become one cell. A different text in any of those rows would split it.
  EXPECT_EQ(g->rowSpan(1, 0), 5);

  // Without the inventory add-in the location and cost-centre rows go, and
  // stay gone until the settings are loaded again.
  State().InventoryDataPath.clear();
  main->MF1_Click();
  EXPECT_EQ(GridColumn(1).mid(1, 4), QStringList({"MV-1", "P-100 : BEARING", "FIRST SECOND", "GLOVES"}));
  EXPECT_FALSE(State().ShowLocations.On());
}

TEST_F(ShowItemTest, AnItemWithoutLinesShowsTheShippingAsItsTotal) {
  InsertItem({{"ItemNumber", "RQ0000400"},
              {"ItemType", "REQUISITION"},
              {"Status", "OPEN"},
              {"ApprovalStatus", "NOT APPROVED"},
              {"Tax", "1"},
              {"TaxRate", "10"},
              {"MiscCost", "1234.5"}});
  Select("RQ0000400");
  // With no lines the sub-total is zero, and 10 per cent of it is zero as well, so the shipping of
  // 1234.5 is the whole total.
  EXPECT_EQ(GridColumn(5), QStringList({"EXT. COST", "0.00", "0.00", "1,234.50", "1,234.50"}));
  // The kept total has no thousands separator, unlike the grid's 1,234.50.
  EXPECT_EQ(State().DisplayedItemTotal, "1234.50");
}

// An empty tax flag, or an empty date needed read day first, once failed the
// whole display of a valid item.
TEST_F(ShowItemTest, AnEmptyTaxFlagOrDateNeededShowsTheItem) {
  for (bool monthFirst : {true, false}) {
    State().MonthFirstDates = monthFirst;
    // The bool counts as 1 or 0, so month first uses PO0000502 and day first PO0000501; the two
    // rounds never share a number.
    InsertItem({{"ItemNumber", QString("PO000050%1").arg(monthFirst + 1)},
                {"ItemType", "PURCHASE ORDER"},
                {"Status", "OPEN"},
                {"ApprovalStatus", "NOT APPROVED"},
                {"Tax", QVariant()},
                {"TaxRate", "5"},
                {"DateNeeded", ""},
                {"MiscCost", "3"}});
    Select(QString("PO000050%1").arg(monthFirst + 1));
    // A failed display would have asked or reported something, so an empty list shows that the
    // item came through without an error.
    EXPECT_TRUE(ui->Asked().empty()) << "month first " << monthFirst;
    EXPECT_EQ(main->txtDateNeeded->text(), "");
    // No lines were stored, so the total is the shipping cost of 3 alone.
    EXPECT_EQ(State().DisplayedItemTotal, "3.00");
  }
}

TEST_F(ShowItemTest, ADeletedItemShowsTheInvalidState) {
  main->show();
  Select("PO0000012");
  // The item has to be approved and open to Unapprove first, or the disabled entries below would
  // prove no change.
  ASSERT_EQ(main->lblShowStat->text(), "APPROVED");
  ASSERT_TRUE(main->menUnapprovePO->isEnabled());
  {
    Database db = Database::Open(MainDb());
    // Deleted behind the listing's back: the listing is not reloaded, so its row stays and can
    // still be clicked.
    db.Execute("DELETE FROM Header WHERE ItemNumber = 'PO0000012'");
  }
  main->MF1_Click();
  EXPECT_EQ(main->lblNumber->text(), "PO0000012");
  EXPECT_EQ(main->lblShowStat->text(), "INVALID");
  EXPECT_EQ(main->txtSupp1->text(), "");
  // The array counts from 0 and txtSupp1 is its first label, so the message stands on the second,
  // fourth and fifth lines of the supplier block.
  EXPECT_EQ(main->txtSupp[1]->text(), "DELETED OR RENAMED ITEM.");
  EXPECT_EQ(main->txtSupp[3]->text(), "Please click on the REFRESH button");
  EXPECT_EQ(main->txtSupp[4]->text(), "to update your item listing.");
  EXPECT_EQ(main->txtPayment->text(), "");
  EXPECT_TRUE(main->txtDateApproved->isHidden());
  // Even the heading text is gone, so the grid was emptied and does not keep the lines of the item
  // shown before.
  EXPECT_EQ(main->grdLineItems->TextMatrix(0, 0), "");
  for (QPushButton* b :
       {main->cmdEdit, main->cmdDelete, main->Command3, main->cmdApprove, main->cmdMerge, main->cmdReceive}) {
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  }
  for (QAction* a : {main->menBulk1, main->menBulk2, main->menForcedDelete, main->menForcedDelete2, main->mnuPRS,
                     main->mnuPRS2, main->menUrgentOn, main->menUrgentOff2, main->menOrdered, main->menOrdered2,
                     main->menUnapprovePO, main->menUnapprovePO2}) {
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
  // Adding an item does not need a valid one on show, so this button stays open, as does mnuIRQ.
  EXPECT_TRUE(main->cmdAdd->isEnabled());
  EXPECT_TRUE(main->mnuIRQ->isEnabled());
  main->hide();
}

TEST_F(ShowItemTest, NoInvalidStateWhileHiddenOrForTheNumberNo) {
  Select("PO0000003");
  main->show();
  // Passed in lower case and with blanks, it is still taken for the number that never brings the
  // invalid state, even with the window visible.
  ShowItem(*main, " no. ");
  EXPECT_NE(main->lblShowStat->text(), "INVALID");
  EXPECT_EQ(main->txtSupp1->text(), "BOLT & NUT") << "the header stays";
  // The header stays but the total does not: it is reset, so no amount of the earlier item is left
  // behind.
  EXPECT_EQ(State().DisplayedItemTotal, "0.00");
  main->hide();
  // No such item is stored, yet with the window hidden the pane keeps its header and no message
  // appears.
  ShowItem(*main, "PO9999999");
  EXPECT_NE(main->lblShowStat->text(), "INVALID");
  EXPECT_EQ(main->txtSupp1->text(), "BOLT & NUT");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(ShowItemTest, AnUnopenableDatabaseGivesOneMessageAfterEveryTry) {
  Select("PO0000003");
  // A total must be there beforehand, or finding it empty after the failure would prove nothing.
  ASSERT_FALSE(State().DisplayedItemTotal.isEmpty());
  State().RetryLimit = 7;
  State().ActivePath = folder.Path() + "/nowhere";
  faults::FailAt(1000000, faults::Kind::Open);  // counts the opens, never fires
  ui->ExpectOk("Could not retrieve data from database.");
  ShowItem(*main, "PO0000003");
  // One open for each allowed try. The first six failures pass silently; only after the seventh
  // does the single message appear.
  EXPECT_EQ(faults::PointsSeen(), 7);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].title, "RM175 : Retrieval Error");
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(LogLinesWith("ERROR: RM175 : Retrieval Error"), 1);
  // Nothing of the item shown before may be acted on or approved against.
  EXPECT_EQ(State().DisplayedItemTotal, "");
  for (QPushButton* b : {main->cmdEdit, main->cmdDelete, main->cmdApprove, main->cmdSubmit, main->cmdReceive}) {
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  }
  // The failure path, too, has to leave the grid visible and drawing, or the pane would stay
  // frozen for the next item.
  EXPECT_FALSE(main->grdLineItems->isHidden());
  EXPECT_TRUE(main->grdLineItems->Redraw());
}

TEST_F(ShowItemTest, ATryThatFailsIsRunAgainFromAFreshGrid) {
  Select("IN0000009");
  // The undisturbed display is kept as the measure for the one that meets the fault.
  const QStringList firstShown = GridColumn(0);
  // The fault hits the fourth statement, when the display is already under way. Rows left over
  // from the broken try would change the column compared below.
  faults::FailAt(4, faults::Kind::Statement);
  main->MF1_Click();
  // Without this the test would also pass if the display ran fewer than four statements and never
  // met the fault.
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(GridColumn(0), firstShown);
  EXPECT_TRUE(ui->Asked().empty());
}

// What the window shows of the rules, including the twins of the popup
// entries and which of Approve and Submit is visible.
TEST_F(ShowItemTest, TheCommandsFollowTheAccountsRightsOnTheWindow) {
  struct Case {
    const char* what;
    const char* level;
    std::initializer_list<Switch ProcessState::*> switchesOn;
    const char* number;
    bool edit, del, approve, approveShown, submit, submitShown, receive, urgent, ordered, unapprove, forced;
  };
  // A right alone is not enough. In the third case the regular account may edit and delete, yet
  // both stay closed on the approved order, while Receive opens. In the fourth, RequireSubmission
  // puts Submit in the place of Approve. The read-only account still sees Approve, but disabled.
  const Case cases[] = {
      {"read-only, open requisition",
       "0",
       {},
       "RQ0000001",
       false,
       false,
       false,
       true,
       false,
       false,
       false,
       false,
       false,
       false,
       false},
      {"read-only, approved order",
       "0",
       {},
       "PO0000003",
       false,
       false,
       false,
       true,
       false,
       false,
       false,
       false,
       false,
       false,
       false},
      {"regular with K5 K6 K12, approved order",
       "1",
       {&ProcessState::RegularMayEdit, &ProcessState::RegularMayDelete, &ProcessState::RegularMayReceive},
       "PO0000003",
       false,
       false,
       false,
       true,
       false,
       false,
       true,
       true,
       true,
       false,
       false},
      {"regular with K5 K10, open requisition",
       "1",
       {&ProcessState::RegularMayEdit, &ProcessState::RequireSubmission},
       "RQ0000001",
       true,
       false,
       false,
       false,
       true,
       true,
       false,
       true,
       false,
       false,
       false},
      {"administrator, approved order",
       "2",
       {},
       "PO0000003",
       true,
       true,
       false,
       true,
       false,
       false,
       true,
       true,
       true,
       true,
       true},
  };
  for (const Case& c : cases) {
    State().UserAccessLevel = c.level;
    // The switches live in State() and outlast a case, so all twenty are cleared before the case
    // turns on its own.
    for (int k = 1; k <= 20; ++k) State().*PermissionSwitch(k) = false;
    for (auto sw : c.switchesOn) State().*sw = true;
    // Comes after the level and the switches, because the display is what applies them to the
    // commands.
    Select(c.number);
    EXPECT_EQ(main->cmdEdit->isEnabled(), c.edit) << c.what;
    EXPECT_EQ(main->cmdDelete->isEnabled(), c.del) << c.what;
    // The two bulk entries have no column of their own in the table; they follow the right to
    // delete.
    EXPECT_EQ(main->menBulk1->isEnabled(), c.del) << c.what;
    EXPECT_EQ(main->menBulk2->isEnabled(), c.del) << c.what;
    EXPECT_EQ(main->cmdApprove->isEnabled(), c.approve) << c.what;
    EXPECT_EQ(!main->cmdApprove->isHidden(), c.approveShown) << c.what;
    EXPECT_EQ(main->cmdSubmit->isEnabled(), c.submit) << c.what;
    EXPECT_EQ(!main->cmdSubmit->isHidden(), c.submitShown) << c.what;
    EXPECT_EQ(main->cmdReceive->isEnabled(), c.receive) << c.what;
    for (QAction* a : {main->menUrgentOn, main->menUrgentOff, main->menUrgentOn2, main->menUrgentOff2}) {
      EXPECT_EQ(a->isEnabled(), c.urgent) << c.what;
    }
    EXPECT_EQ(main->menOrdered->isEnabled(), c.ordered) << c.what;
    EXPECT_EQ(main->menOrdered2->isEnabled(), c.ordered) << c.what;
    EXPECT_EQ(main->menUnapprovePO->isEnabled(), c.unapprove) << c.what;
    EXPECT_EQ(main->menUnapprovePO2->isEnabled(), c.unapprove) << c.what;
    EXPECT_EQ(main->menForcedDelete->isEnabled(), c.forced) << c.what;
    EXPECT_EQ(main->menForcedDelete2->isEnabled(), c.forced) << c.what;
    // This entry stays open in every case, the read-only ones included.
    EXPECT_TRUE(main->mnuPRS2->isEnabled()) << c.what;
  }
}

}  // namespace
}  // namespace veltrane::test
