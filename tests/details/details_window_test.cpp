/*
 * Drives the item details window over a real database and the main window's list, and checks what
 * reaches its labels, its lines grid, the clipboard, the exported workbook and the zoom windows.
 * AddItem writes a header and its lines, ListAndShow lists the items and clicks the row, and Open
 * then builds the window, which reads its data while it is being built. What a test wants shown
 * must therefore be stored before Open. Prompts are announced to ui before the call that raises
 * them, and what ui recorded can be compared afterwards.
 */
#include <gtest/gtest.h>

#include "common/twips.h"
#include "details_fixture.h"
#include "platform/spreadsheet.h"
#include "platform/ui/frm_data_zoom.h"
#include "xlsx_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace veltrane::test {
namespace {

// Text values carry blanks and lower case to be trimmed and raised, dates are stored month first,
// and the two last-updated fields hold only blanks and a null, both of which must show as empty.
const std::map<QString, QVariant> kWorkflow = {
    {"Status", " open "},          {"ApprovalStatus", "approved"}, {"OrgReqNum", " rq0000007"},
    {"CreatedOn", "03/04/2023"},   {"CreatedBy", " dana reyes "},  {"SubmittedOn", "03/05/2023"},
    {"SubmittedBy", "dana reyes"}, {"ApprovedOn", "13/45/2023"},  // no month-first date: shown as stored
    {"ApprovedBy", "lee park"},    {"OrderedOn", "12/31/2023"},    {"OrderedBy", "buyer"},
    {"ClosedOn", "01/02/2024"},    {"ClosedBy", "buyer"},          {"LastUpdatedOn", "  "},
    {"LastUpdatedBy", QVariant()},
};

// Line numbers of one, two and three digits try the 00# format. The quantities give an exact
// match, a shortfall with a history, an excess, nulls, a difference too small to show, and one
// with more decimals than are shown.
std::vector<DetailFixtureLine> VarianceLines() {
  return {
      {1, "", "EQ-1", "EA", "10", "10", QVariant()},
      {2, "", "UNDER-1", "EA", "10", "4", "01/05/2024 4 received\r\n01/06/2024 note"},
      {12, "", "OVER-1", "BOX", "10", "12", QVariant()},
      {123, "", "EMPTY-1", QVariant(), QVariant(), QVariant(), ""},
      {124, "", "ROUND-1", "EA", "10", "10.0004", QVariant()},
      {125, "", "BIG-1", "EA", "1234.5", "1.23456", QVariant()},
  };
}

TEST_F(DetailsTest, HeaderShowsTheStoredValuesUpperCasedWithDatesInThePreferredFormat) {
  AddItem(kWorkflow, {});
  Database db = Database::Open(MainDb());
  // The project is not a header column; it comes from Assoc by item number, with a statement of
  // its own.
  db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {kNumber, " river dam "});
  ListAndShow();
  auto w = Open();
  // Stored 03/04/2023 is March 4 and shows as 04/03/2023 under DD/MM/YYYY.
  const std::vector<std::pair<QLabel*, QString>> expected = {
      {w->Label12, "PURCHASE ORDER"}, {w->Label1, kNumber},       {w->Label2, "OPEN"},
      {w->Label3, "APPROVED"},        {w->Label4, "RQ0000007"},   {w->Label5, "RIVER DAM"},
      {w->Label17, "04/03/2023"},     {w->Label18, "DANA REYES"}, {w->Label27, "05/03/2023"},
      {w->Label28, "DANA REYES"},     {w->Label29, "13/45/2023"}, {w->Label30, "LEE PARK"},
      {w->Label36, "31/12/2023"},     {w->Label37, "BUYER"},      {w->Label31, "02/01/2024"},
      {w->Label32, "BUYER"},          {w->Label19, ""},           {w->Label20, ""},
  };
  for (const auto& [label, text] : expected) EXPECT_EQ(label->text(), text) << label->objectName().toStdString();
  // Open with a closing date: re-opened.
  EXPECT_FALSE(w->lblPrevClosed->isHidden());
  EXPECT_EQ(w->lblPrevClosed->text(), " (NOTE: This item was re-opened.)");
  EXPECT_EQ(w->windowTitle(), "Item Details");
  EXPECT_TRUE(LogText().isEmpty());
}

// The details window shows stored values as typed, markup included.
TEST_F(DetailsTest, StoredTextThatLooksLikeMarkupShowsAsTyped) {
  AddItem({{"CreatedBy", "<b>dana</b>"}, {"OrderedBy", "<i>buyer</i>"}, {"OrgReqNum", "<u>rq1</u>"}}, {});
  {
    Database db = Database::Open(MainDb());
    db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {kNumber, "<h1>dam</h1>"});
  }
  ListAndShow();
  auto w = Open();
  w->show();
  // Counted so that the test cannot pass on a window that shows none of the texts: three header
  // values and the project make 4.
  int withMarkup = 0;
  for (QLabel* label : w->findChildren<QLabel*>()) {
    if (!label->text().contains('<')) continue;
    ++withMarkup;
    EXPECT_FALSE(DrawsMarkup(*label)) << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
  EXPECT_EQ(withMarkup, 4);
}

TEST_F(DetailsTest, CaptionLabelsReadAsTheWindowShowsThem) {
  AddItem({}, {});
  ListAndShow();
  auto w = Open();
  QStringList captions;
  for (const auto& p : w->LabelPairs()) captions << p.caption->text();
  // LabelPairs yields caption and value together, and this list fixes both the wording and the
  // order.
  EXPECT_EQ(captions, QStringList({"Item Type:", "Item:", "Status:", "Approval Status:", "Original Requisition No.:",
                                   "Associated Project:", "Created On:", "Created By:", "Submitted On:",
                                   "Submitted By:", "Approved On:", "Approved By:", "Ordered On:", "Ordered By:",
                                   "Closed On:", "Closed By:", "Last Updated On:", "Last Updated By:"}));
  // An item without an original requisition, project or dates shows them
  // empty, not as placeholders.
  EXPECT_EQ(w->Label4->text(), "");
  EXPECT_EQ(w->Label5->text(), "");
  EXPECT_EQ(w->Label31->text(), "");
}

TEST_F(DetailsTest, TheReopenedNoteNeedsAnOpenItemWithAClosingDate) {
  struct Case {
    const char* status;
    QVariant closedOn;
    bool shown;
  };
  // The status is trimmed and compared without regard to case, and a date of blanks counts as no
  // date.
  const Case cases[] = {{"OPEN", "01/02/2024", true},
                        {" open ", "01/02/2024", true},
                        {"CLOSED", "01/02/2024", false},
                        {"OPEN", QVariant(), false},
                        {"OPEN", "   ", false}};
  int n = 0;
  for (const Case& c : cases) {
    // The items pile up in one database, so each case takes its own number, PO0000200 to
    // PO0000204.
    const QString number = QStringLiteral("PO00002%1").arg(n++, 2, 10, QChar('0'));
    AddItem({{"Status", c.status}, {"ClosedOn", c.closedOn}}, {}, number);
    ListAndShow(number);
    auto w = Open();
    // isHidden rather than isVisible: the window is never shown here, and a child of an unshown
    // window counts as not visible even when nothing hid it.
    EXPECT_EQ(!w->lblPrevClosed->isHidden(), c.shown) << c.status << " " << c.closedOn.toString().toStdString();
  }
}

TEST_F(DetailsTest, LinesShowQuantitiesVarianceAndShading) {
  AddItem(kWorkflow, VarianceLines());
  ListAndShow();
  auto w = Open();
  FlexGrid* g = w->grdReceive;
  // Title row plus six lines; of the nine columns, 6 and 8 have no width and hold the ID and the
  // history text out of sight.
  ASSERT_EQ(g->Rows(), 7);
  ASSERT_EQ(g->Cols(), 9);
  QStringList titles;
  for (int c = 0; c < 9; ++c) titles << g->TextMatrix(0, c);
  EXPECT_EQ(titles,
            QStringList({"Line #", "Item(s)", "UOM", "Ordered Qty.", "Received Qty.", "Variance", "ID", "Rh", ""}));
  EXPECT_EQ(g->ColWidth(6), 0);
  EXPECT_EQ(g->ColWidth(8), 0);

  const QColor full(0, 200, 0), over(0, 250, 0);
  struct Row {
    const char* line;
    const char* item;
    const char* uom;
    const char* ordered;
    const char* received;
    const char* variance;
    QColor shade;
  };
  // Variance is received minus ordered, to three decimals. 1.23456 - 1234.5 is -1233.26544 and
  // shows as -1233.265; 10.0004 - 10 rounds to 0.0 and so counts as fully received. Nulls show as
  // empty quantities but give a variance of 0.0 and the same shade. An invalid QColor stands for
  // no shade.
  const Row rows[] = {
      {"001", "EQ-1", "EA", "10.0", "10.0", "0.0", full},
      {"002", "UNDER-1", "EA", "10.0", "4.0", "-6.0", QColor()},
      {"012", "OVER-1", "BOX", "10.0", "12.0", "2.0", over},
      {"123", "EMPTY-1", "", "", "", "0.0", full},
      // The shading follows the variance as shown.
      {"124", "ROUND-1", "EA", "10.0", "10.0", "0.0", full},
      {"125", "BIG-1", "EA", "1234.5", "1.235", "-1233.265", QColor()},
  };
  for (int r = 1; r <= 6; ++r) {
    const Row& e = rows[r - 1];
    SCOPED_TRACE(e.item);
    EXPECT_EQ(g->TextMatrix(r, 0), e.line);
    EXPECT_EQ(g->TextMatrix(r, 1), e.item);
    EXPECT_EQ(g->TextMatrix(r, 2), e.uom);
    EXPECT_EQ(g->TextMatrix(r, 3), e.ordered);
    EXPECT_EQ(g->TextMatrix(r, 4), e.received);
    EXPECT_EQ(g->TextMatrix(r, 5), e.variance);
    // Colour and picture are read from the current cell, so row and column have to be set before
    // each look.
    g->SetRow(r);
    for (int c = 0; c <= 7; ++c) {
      g->SetCol(c);
      // The shade covers columns 0 to 5, leaving the ID and the mark plain.
      EXPECT_EQ(g->CellBackColor(), c <= 5 ? e.shade : QColor()) << "column " << c;
    }
  }
  // The history line carries the mark and its whole history.
  g->SetRow(2);
  g->SetCol(7);
  EXPECT_FALSE(g->CellPicture().isNull());
  EXPECT_EQ(g->TextMatrix(2, 7), "");
  EXPECT_EQ(g->TextMatrix(2, 8), "01/05/2024 4 received\r\n01/06/2024 note");
  // The column is still 7 from above, so this looks at the mark cell of a line without history.
  g->SetRow(1);
  EXPECT_TRUE(g->CellPicture().isNull());
  EXPECT_EQ(g->TextMatrix(1, 8), "");
}

TEST_F(DetailsTest, ItemTextsCarryTheInventoryDescriptionOfTheMakersPartNumber) {
  const QString inventory = folder.Path() + "/inventory";
  QDir().mkpath(inventory);
  platform::CreateInventoryDatabase(QDir(inventory).filePath(kInventoryDb));
  {
    // INV-9 is a trap: it is the line's own part number, and a lookup by it would bring the wrong
    // description. The blanks round BEARING must go.
    Database inv = Database::OpenSeparate(QDir(inventory).filePath(kInventoryDb));
    inv.Execute("INSERT INTO tItems (Item, \"Desc\") VALUES (?, ?)", {"ABC-1", " BEARING "});
    inv.Execute("INSERT INTO tItems (Item, \"Desc\") VALUES (?, ?)", {"INV-9", "NOT THIS ONE"});
  }
  // The third line differs from the stored ABC-1 in case alone: it must be found and yet keep its
  // own spelling. The second has no entry and stays bare.
  AddItem({}, {{1, "INV-9", "ABC-1", "EA", "1", "0", QVariant()},
               {2, "", "XYZ", "EA", "1", "0", QVariant()},
               {3, "", "abc-1", "EA", "1", "0", QVariant()}});
  ListAndShow();
  {
    // Without the inventory add-in no line carries a description.
    auto w = Open();
    EXPECT_EQ(w->grdReceive->TextMatrix(1, 1), "ABC-1 (INV-9)");
    EXPECT_EQ(w->grdReceive->TextMatrix(2, 1), "XYZ");
    EXPECT_EQ(w->grdReceive->TextMatrix(3, 1), "abc-1");
  }
  State().InventoryDataPath = inventory;
  // The texts are put together while a window is built, so the add-in needs a fresh window to
  // show.
  platform::InstallAddIn({platform::kInventoryProgId, folder.Path(), inventory});
  auto w = Open();
  // Looked up by the maker's or vendor's part number, on general lines too.
  EXPECT_EQ(w->grdReceive->TextMatrix(1, 1), "ABC-1 (INV-9) : BEARING");
  EXPECT_EQ(w->grdReceive->TextMatrix(2, 1), "XYZ");
  EXPECT_EQ(w->grdReceive->TextMatrix(3, 1), "abc-1 : BEARING");
}

TEST_F(DetailsTest, AnItemWithoutLinesKeepsOnlyTheTitleRowCurrent) {
  AddItem({}, {});
  ListAndShow();
  auto w = Open();
  EXPECT_EQ(w->grdReceive->Rows(), 1);
  // The current cell must not be left on a row below the title, as there is none.
  EXPECT_EQ(w->grdReceive->Row(), 0);
  EXPECT_EQ(w->grdReceive->Col(), 0);
}

TEST_F(DetailsTest, AMissingItemIsReportedAtOnceAndLeavesThePlaceholders) {
  AddItem({}, VarianceLines());
  ListAndShow();
  Database db = Database::Open(MainDb());
  // Renamed after the listing, so the list still points to a number that has no header any more.
  // The lines stay in Details, yet the grid must not show them.
  db.Execute("UPDATE Header SET ItemNumber = ? WHERE ItemNumber = ?", {"PO0000999", kNumber});
  ui->ExpectMsgBox(MsgResult::OK, {}, "RM137 : Retrieval Error");
  auto w = Open();
  // One message, with no second one for the lines, even though the grid is left without them.
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].text, "Could not retrieve data from database.\r\n(: 0: Missing header.)");
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  for (const auto& p : w->LabelPairs()) EXPECT_EQ(p.value->text(), "---");
  EXPECT_TRUE(w->lblPrevClosed->isHidden());
  EXPECT_EQ(w->grdReceive->Rows(), 1);
  EXPECT_EQ(LogText().count("ERROR: RM137 : Retrieval Error"), 1);
}

TEST_F(DetailsTest, ReadFailuresAreReportedAfterTheRetries) {
  AddItem(kWorkflow, VarianceLines());
  ListAndShow();
  RemoveDatabase(MainDb());
  // The header and the lines are read apart, and each failure is reported under its own number,
  // header first.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM137 : Retrieval Error");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM138 : Retrieval Error");
  auto w = Open();
  for (const auto& p : w->LabelPairs()) EXPECT_EQ(p.value->text(), "---");
  EXPECT_EQ(w->grdReceive->Rows(), 1);
  EXPECT_EQ(w->grdReceive->TextMatrix(0, 0), "Line #");
  const QString log = LogText();
  // One entry each: the tries before the last leave no such line in the log.
  EXPECT_EQ(log.count("ERROR: RM137 : Retrieval Error"), 1);
  EXPECT_EQ(log.count("ERROR: RM138 : Retrieval Error"), 1);
}

TEST_F(DetailsTest, LabelsTheLastTryFilledKeepTheirValues) {
  AddItem(kWorkflow, VarianceLines());
  ListAndShow();
  // One try only, whose second statement (the project) fails.
  State().RetryLimit = 1;
  // The header row is statement 1 and has filled its labels when the project, statement 2, fails.
  // Those labels keep their values, the project keeps its placeholder, and the re-opened note
  // stays hidden although the item is open with a closing date. The lines are still read
  // afterwards.
  faults::FailAt(2, faults::Kind::Statement);
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM137 : Retrieval Error");
  auto w = Open();
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(w->Label1->text(), kNumber);
  EXPECT_EQ(w->Label31->text(), "02/01/2024");
  EXPECT_EQ(w->Label5->text(), "---");
  EXPECT_TRUE(w->lblPrevClosed->isHidden());
  EXPECT_EQ(w->grdReceive->Rows(), 7);
}

TEST_F(DetailsTest, ClipboardTextIsExact) {
  AddItem(kWorkflow, {{1, "INV-9", "ABC-1", "EA", "10", "4", "hist"}, {2, "", "XYZ", "BOX", "2", "2", QVariant()}});
  Database db = Database::Open(MainDb());
  db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {kNumber, "River Dam"});
  ListAndShow();
  auto w = Open();
  // Quiet mode does not silence the copy's confirmation.
  State().BypassConfirmations = true;
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied to your clipboard.", "Success");
  w->Command31_Click();
  // The copy has its own order, with the last update straight after the creation and not at the
  // end as in the window. Values go in as displayed, dates included, and a line's history (hist)
  // is left out.
  const QString expected =
      "Item: PO0000100\r\n"
      "Item Type: PURCHASE ORDER\r\n"
      "Status: OPEN\r\n"
      "Approval Status: APPROVED\r\n"
      "Original Req. Number: RQ0000007\r\n"
      "Associated Project: RIVER DAM\r\n"
      "Created On: 04/03/2023\r\n"
      "Created By: DANA REYES\r\n"
      "Last Updated On: \r\n"
      "Last Updated By: \r\n"
      "Submitted On: 05/03/2023\r\n"
      "Submitted By: DANA REYES\r\n"
      "Approved On: 13/45/2023\r\n"
      "Approved By: LEE PARK\r\n"
      "Ordered On: 31/12/2023\r\n"
      "Ordered By: BUYER\r\n"
      "Closed On: 02/01/2024\r\n"
      "Closed By: BUYER\r\n"
      "Line #001, ABC-1 (INV-9), EA, Qty: 10.0, Received: 4.0, Variance: -6.0\r\n"
      "Line #002, XYZ, BOX, Qty: 2.0, Received: 2.0, Variance: 0.0\r\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(DetailsTest, ClipboardOfAnItemWithoutLinesHoldsTheHeaderOnly) {
  AddItem({}, {});
  ListAndShow();
  auto w = Open();
  ui->ExpectOk("copied");
  w->Command31_Click();
  const QString text = QGuiApplication::clipboard()->text();
  // One line for each of the 18 header values and nothing more; the titles of the lines grid are
  // not copied either.
  EXPECT_EQ(text.count("\r\n"), 18);
  EXPECT_TRUE(text.endsWith("Closed By: \r\n"));
}

TEST_F(DetailsTest, ExportWritesTheGridAsTheWindowShowsItAndOpensIt) {
  auto lines = VarianceLines();
  lines[0].mfgPN = "EQ-1\r\nSECOND LINE\nlone";
  AddItem(kWorkflow, lines);
  // Line numbers with their zeros, as the window shows them.
  State().LineNumberFormat = "00#";
  ListAndShow();
  auto w = Open();
  w->show();
  QStringList opened;
  SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  w->Command1_Click();
  ASSERT_EQ(opened.size(), 1);
  // Named for the item, in the user's folder.
  EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QString(kNumber) + " "));
  EXPECT_EQ(QFileInfo(opened[0]).absolutePath(), QDir(platform::WorkbookFolder()).absolutePath());
  const XlsxSheet sheet = ReadXlsx(opened[0]);
  ASSERT_TRUE(sheet.ok);

  // The six columns the window shows as text; the hidden key, the receipt
  // marker and the hidden history never reach the sheet.
  const QStringList titles = {"Line #", "Item(s)", "UOM", "Ordered Qty.", "Received Qty.", "Variance"};
  FlexGrid* g = w->grdReceive;
  ASSERT_EQ(g->Rows(), 7);
  for (int r = 0; r < g->Rows(); ++r) {
    for (int c = 0; c < 9; ++c) {
      // Grid cells count from 0 and sheet cells from 1: row 1, column 3 is D2.
      const QString ref = platform::LettersOfColumn(c + 1) + QString::number(r + 1);
      if (c >= 6) {
        EXPECT_EQ(sheet.Text(ref), "") << ref.toStdString();
        continue;
      }
      // CR LF pairs become one blank; a lone line break stays.
      QString shown = r == 0 ? titles[c] : g->TextMatrix(r, c);
      shown.replace("\r\n", " ");
      EXPECT_EQ(sheet.Shown(ref), shown) << ref.toStdString();
    }
  }
  struct Expect {
    const char* ref;
    QString shown;
    bool number;
  };
  // 001 has to stay text to keep its zeros, while 123 in A5 has none to lose and is stored as a
  // number. C5 is the null unit of that line.
  const Expect cells[] = {
      {"A2", "001", false},  {"B2", "EQ-1 SECOND LINE\nlone", false},
      {"C2", "EA", false},   {"D2", "10.0", true},
      {"F3", "-6.0", true},  {"A5", "123", true},
      {"C5", "", false},     {"F7", "-1233.265", true},
      {"E7", "1.235", true}, {"B7", "BIG-1", false},
  };
  for (const Expect& e : cells) {
    EXPECT_EQ(sheet.Shown(e.ref), e.shown) << e.ref;
    if (!e.shown.isEmpty()) EXPECT_EQ(sheet.cells.at(e.ref).number, e.number) << e.ref;
  }

  // The title band is bold with the fill, A to BZ; the other rows carry no
  // bold and no fill.
  for (int c = 1; c <= 78; ++c) {
    const QString ref = platform::LettersOfColumn(c) + "1";
    EXPECT_TRUE(sheet.StyleOf(ref).bold) << ref.toStdString();
    EXPECT_EQ(sheet.StyleOf(ref).fill, "FF824EFC") << ref.toStdString();
  }
  EXPECT_EQ(sheet.cells.count("CA1"), 0u);
  for (const auto& [ref, cell] : sheet.cells) {
    // Matches letters followed by a single 1, so A1 is skipped and a cell such as A11 is not.
    if (QRegularExpression("^[A-Z]+1$").match(ref).hasMatch()) continue;
    EXPECT_FALSE(sheet.StyleOf(ref).bold) << ref.toStdString();
    EXPECT_TRUE(sheet.StyleOf(ref).fill.isEmpty()) << ref.toStdString();
  }
  // The filled columns were fitted to their entries; the item column is
  // the widest.
  for (int c = 1; c <= 6; ++c) EXPECT_GT(sheet.widths.count(c), 0u) << c;
  EXPECT_GT(sheet.widths.at(2), sheet.widths.at(1));
  // None of the header values go into the sheet.
  for (const auto& [ref, cell] : sheet.cells) {
    EXPECT_NE(cell.text, kNumber);
    EXPECT_NE(cell.text, "APPROVED");
  }
}

// The workbook the export hands to the desktop's program.
XlsxSheet Exported(frmDetails& w) {
  QString path;
  SetDesktopOpener([&](const QString& p) {
    path = p;
    return true;
  });
  w.Command1_Click();
  return ReadXlsx(path);
}

// The copy and the export give the lines as read, whatever a cell of the
// grid has come to hold since.
TEST_F(DetailsTest, CopyAndExportTakeTheLinesAsRead) {
  AddItem(kWorkflow, {{1, "INV-9", "ABC-1", "EA", "10", "4", "hist"}});
  ListAndShow();
  auto w = Open();
  w->grdReceive->SetTextMatrix(1, 1, "CHANGED");
  ui->ExpectOk("copied");
  w->Command31_Click();
  EXPECT_TRUE(
      QGuiApplication::clipboard()->text().endsWith("Line #001, ABC-1 (INV-9), EA, Qty: 10.0, Received: 4.0, "
                                                    "Variance: -6.0\r\n"));
  const XlsxSheet sheet = Exported(*w);
  ASSERT_TRUE(sheet.ok);
  EXPECT_EQ(sheet.Text("B2"), "ABC-1 (INV-9)");
}

TEST_F(DetailsTest, ExportOfAnItemWithoutLinesWritesTheTitleRow) {
  AddItem({}, {});
  ListAndShow();
  auto w = Open();
  const XlsxSheet sheet = Exported(*w);
  ASSERT_TRUE(sheet.ok);
  EXPECT_EQ(sheet.Text("A1"), "Line #");
  EXPECT_EQ(sheet.Text("F1"), "Variance");
  // The titles of the ID, the mark and the history have no place in the sheet.
  EXPECT_EQ(sheet.Text("G1"), "");
  for (const auto& [ref, cell] : sheet.cells)
    EXPECT_TRUE(ref.endsWith('1') && !ref.endsWith("11")) << ref.toStdString();
}

TEST_F(DetailsTest, AnExportNoProgramOpensSaysWhereTheWorkbookIsAndTheWindowStays) {
  AddItem({}, VarianceLines());
  ListAndShow();
  auto w = Open();
  w->show();
  SetDesktopOpener([](const QString&) { return false; });
  ui->ExpectMsgBox(
      MsgResult::OK,
      "The workbook has been saved as\r\n" + QDir::toNativeSeparators(platform::WorkbookFolder()) + "/" + kNumber + " ",
      "Workbook Saved");
  w->Command1_Click();
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Information);
  // Just one workbook, so failing to open it did not lead to a second save.
  EXPECT_EQ(QDir(platform::WorkbookFolder()).entryList({"*.xlsx"}, QDir::Files).size(), 1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(LogText().contains("RM404"));
}

TEST_F(DetailsTest, AnExportThatCannotBeWrittenIsReportedAndTheWindowStays) {
  AddItem({}, VarianceLines());
  ListAndShow();
  auto w = Open();
  w->show();
  // The folder's place is taken by a file.
  test::TempFolder temp;
  QFile blocker(temp.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A folder cannot be made below a plain file, so the save is bound to fail.
  platform::SetWorkbookFolder(blocker.fileName() + "/workbooks");
  ui->ExpectMsgBox(MsgResult::OK,
                   "Could not create an Excel object.\r\n(Spreadsheet: ", "RM404 : Object Creation Error");
  w->Command1_Click();
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(ui->Asked()[0].text.endsWith(")"));
  EXPECT_TRUE(State().LastDbError.startsWith("Spreadsheet: "));
  EXPECT_TRUE(w->isVisible());
  // Nothing is logged for the export.
  EXPECT_FALSE(LogText().contains("RM404"));
}

TEST_F(DetailsTest, ReceiptHistoryZoomOpensOnlyOnTheMarkOfALineWithHistory) {
  AddItem({}, VarianceLines());
  ListAndShow();
  auto w = Open();
  FlexGrid* g = w->grdReceive;
  // Other column, title row, line without history: nothing.
  for (auto [row, col] : {std::pair{2, 1}, std::pair{0, 7}, std::pair{1, 7}, std::pair{4, 7}}) {
    g->SetRow(row);
    g->SetCol(col);
    w->grdReceive_DblClick();
  }
  EXPECT_TRUE(ui->Asked().empty());
  QString caption, text, font;
  ui->ExpectModalOf<frmDataZoom>([&](frmDataZoom& z) {
    caption = z.windowTitle();
    // Carriage returns are removed so that the comparison below can use plain line feeds.
    text = z.Text1->toPlainText().remove('\r');
    font = z.Text1->font().family();
    return 0;
  });
  g->SetRow(2);
  g->SetCol(7);
  w->grdReceive_DblClick();
  EXPECT_EQ(caption, "Receipt History");
  // A fixed note and an empty line come first, then the history with both of its entries in stored
  // order.
  EXPECT_EQ(text, QString("NOTE: Receipt records are in the order they are recorded (oldest on top). Dates may not "
                          "be in sequential order if date overrides have been used.\n\n01/05/2024 4 received\n"
                          "01/06/2024 note"));
  EXPECT_EQ(font, "Courier New");
}

TEST_F(DetailsTest, ACaptionClickShowsItsValueAsDisplayed) {
  AddItem(kWorkflow, {});
  ListAndShow();
  auto w = Open();
  // The label is changed by hand to show that the zoom takes the text on display and not the
  // stored RQ0000007.
  w->Label4->setText("---");
  QStringList shown;
  for (int i = 0; i < 2; ++i) {
    ui->ExpectModalOf<frmDataZoom>([&](frmDataZoom& z) {
      shown << z.Text1->toPlainText() + "|" + z.windowTitle();
      return 0;
    });
  }
  // Label13 is the caption of Created On, Label10 that of the original requisition.
  w->CaptionLabel_Click(w->Label13);
  w->CaptionLabel_Click(w->Label10);
  EXPECT_EQ(shown, QStringList({"04/03/2023|Data Zoom", "---|Data Zoom"}));
}

TEST_F(DetailsTest, TheDetailsCommandOpensOnlyOverAShownItem) {
  AddItem(kWorkflow, VarianceLines());
  ListAndShow();
  // Title row current: nothing.
  main->MF1->SetRow(0);
  // Each step breaks one condition and the next repairs it before breaking another, so every
  // refusal has a single cause.
  OpenDetails(*main);
  // No valid item shown: nothing.
  main->MF1->SetRow(RowOf(kNumber));
  // Blank supplier text is what marks that no valid item is shown; the text is kept so that it can
  // be put back.
  const QString supplier = main->txtSupp1->text();
  main->txtSupp1->setText("  ");
  OpenDetails(*main);
  // A row without a type code: nothing.
  main->txtSupp1->setText(supplier);
  main->MF1->SetTextMatrix(RowOf(kNumber), 4, " ");
  OpenDetails(*main);
  EXPECT_TRUE(ui->Asked().empty());

  // With the type code back, all the conditions hold and the window opens.
  main->MF1->SetTextMatrix(RowOf(kNumber), 4, "PO");
  QString shown;
  ui->ExpectModalOf<frmDetails>([&](frmDetails& d) {
    shown = d.Label1->text();
    return 0;
  });
  OpenDetails(*main);
  EXPECT_EQ(shown, kNumber);
  EXPECT_EQ(main->MF1->Col(), 0);
}

}  // namespace
}  // namespace veltrane::test

namespace veltrane::test {
namespace {

TEST_F(DetailsTest, LargeFontScreensShrinkAllValuesButTheOrderedOnes) {
  AddItem(kWorkflow, {});
  ListAndShow();
  State().UiEnhancements = true;
  SetScreenDpi(120, 120);
  auto w = Open();
  // Label36 and Label37 are the values of Ordered On and Ordered By.
  EXPECT_DOUBLE_EQ(w->Label36->font().pointSizeF(), 8.25);
  EXPECT_DOUBLE_EQ(w->Label37->font().pointSizeF(), 8.25);
  for (QLabel* l : {w->Label1, w->Label12, w->Label2, w->Label3, w->Label4, w->Label5, w->Label17, w->Label18,
                    w->Label19, w->Label20, w->Label27, w->Label28, w->Label29, w->Label30, w->Label31, w->Label32}) {
    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 7);
  }
  // The number, the type and both statuses also change typeface; Label4 stands for those that keep
  // Arial.
  for (QLabel* l : {w->Label1, w->Label12, w->Label2, w->Label3}) EXPECT_EQ(l->font().family(), "Arial Black");
  EXPECT_EQ(w->Label4->font().family(), "Arial");
  // The picture sits 190 twips from the right edge; a twip is 1/1440 inch.
  EXPECT_EQ(w->Picture2->x(), w->width() - w->Picture2->width() - TwipsToPx(190));

  // Setting and screen are put back first and a new window is opened, since the first one had its
  // fonts set while it was built.
  SetScreenDpi(std::nullopt, std::nullopt);
  State().UiEnhancements = false;
  auto normal = Open();
  EXPECT_DOUBLE_EQ(normal->Label1->font().pointSizeF(), 8.25);
  EXPECT_EQ(normal->Label1->font().family(), "Arial");
}

}  // namespace
}  // namespace veltrane::test
