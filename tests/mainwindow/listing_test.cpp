/*
 * Drives the item listing of a main window over a fixture database and checks what the grid, the
 * count label and the details area then show. A typical test sets the filters, calls LoadListing
 * and reads the grid MF1, where row 0 is the heading and items start at row 1. Expected values are
 * either literals or worked out by ExpectedNumbers from the fixture table. Cell colours, fonts and
 * pictures are read from the grid's current cell, so SetRow and SetCol must come before each such
 * check. The failure tests remove the database or plan a fault, then look at the messages
 * collected in ui.
 */
#include "approval/percent_received.h"
#include "common/formats.h"
#include "main_window_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class ListingTest : public MainWindowTest {};

// An invalid variant stands for a value the item does not have, so it matches no wanted text, not
// even an empty one. Letter case is ignored, as the listing's filters must ignore it.
bool SameText(const QVariant& stored, const QString& wanted) {
  return stored.isValid() && stored.toString().compare(wanted, Qt::CaseInsensitive) == 0;
}

// What the listing must hold, worked out from the fixture's own table.
QStringList ExpectedNumbers(const QString& itemStatus, const QString& approval, const QString& project,
                            const QString& supplier) {
  // The filter texts are trimmed before use, so " smith`s plant " must select the same items as
  // "SMITH`S PLANT", and a text of blanks alone counts as no filter.
  const QString p = project.trimmed().toUpper();
  const QString s = supplier.trimmed().toUpper();
  QStringList out;
  for (const FixtureItem& it : FixtureItems()) {
    // "ALL" switches a status filter off, which also lets through items whose stored status is
    // missing; with a concrete status SameText rejects those.
    if (itemStatus != "ALL" && !SameText(it.status, itemStatus)) continue;
    if (approval != "ALL" && !SameText(it.approval, approval)) continue;
    // One matching project is enough to keep an item. For an item without projects none_of is true
    // on the empty range, so a project filter drops it.
    if (!p.isEmpty() &&
        std::none_of(it.projects.begin(), it.projects.end(), [&](const QString& pr) { return SameText(pr, p); })) {
      continue;
    }
    if (!s.isEmpty() && !SameText(it.supplier, s)) continue;
    out << it.number;
  }
  // Plain string order is enough here because the fixture's numbers are two capital letters and
  // seven digits, where it agrees with the order the listing uses.
  std::sort(out.begin(), out.end());
  return out;
}

// Walks 3 x 7 x 5 x 4 = 420 filter combinations and compares each listing with ExpectedNumbers, a
// second working of the same filter rules that does not go through the database.
TEST_F(ListingTest, EveryFilterCombinationListsExactlyItsItems) {
  const QStringList itemStatuses = {"ALL", "OPEN", "CLOSED"};
  const QStringList approvals = {"ALL", "NOT APPROVED", "SUBMITTED", "APPROVED", "COMPLETE", "INCOMPLETE", "CANCELLED"};
  const QStringList projects = {"", "SMITH`S PLANT", " smith`s plant ", "RIVER DAM", "NO SUCH"};
  const QStringList suppliers = {"", "O`NEIL PARTS", "acme supply ", "BOLT & NUT"};
  int nonEmpty = 0;
  for (const QString& st : itemStatuses) {
    for (const QString& ap : approvals) {
      for (const QString& pr : projects) {
        for (const QString& su : suppliers) {
          SetFilters(st, ap, pr, su);
          LoadListing(*main);
          const QStringList expected = ExpectedNumbers(st, ap, pr, su);
          // The trace names the combination in a failure message; the brackets make leading and
          // trailing blanks in the project and supplier visible.
          SCOPED_TRACE((st + " / " + ap + " / [" + pr + "] / [" + su + "]").toStdString());
          EXPECT_EQ(ListedNumbers(), expected);
          EXPECT_EQ(main->lblCount->text(), QString::number(expected.size()));
          if (!expected.isEmpty()) ++nonEmpty;
        }
      }
    }
  }
  EXPECT_GT(nonEmpty, 40);  // the table exercises real listings, not just empty ones
}

// Literal results for chosen filters. They do not depend on ExpectedNumbers, so a mistake in the
// rules of that helper cannot hide here.
TEST_F(ListingTest, ExplicitFilterCases) {
  struct Case {
    const char* itemStatus;
    const char* approval;
    const char* project;
    const char* supplier;
    QStringList numbers;
  };
  const std::vector<Case> cases = {
      {"ALL",
       "ALL",
       "",
       "",
       {"IN0000009", "PO0000003", "PO0000004", "PO0000005", "PO0000006", "PO0000007", "PO0000011", "PO0000012",
        "QT0000008", "RQ0000001", "RQ0000002", "RQ0000010"}},
      {"OPEN",
       "ALL",
       "",
       "",
       {"PO0000003", "PO0000004", "PO0000006", "PO0000011", "PO0000012", "QT0000008", "RQ0000001", "RQ0000002"}},
      {"CLOSED", "COMPLETE", "", "", {"IN0000009", "PO0000005"}},
      // Project names with a back-quote, matched whatever their case.
      {"ALL", "ALL", "SMITH`S PLANT", "", {"PO0000005", "PO0000006", "PO0000012"}},
      {"OPEN", "ALL", "smith`s plant", "O`NEIL PARTS", {"PO0000006", "PO0000012"}},
      // A supplier filter alone lists items without any association too.
      {"ALL", "ALL", "", "acme supply", {"IN0000009", "PO0000004", "RQ0000001", "RQ0000002"}},
      {"ALL", "CANCELLED", "", "", {"PO0000007"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.itemStatus) + " / " + c.approval + " / " + c.project + " / " + c.supplier);
    SetFilters(c.itemStatus, c.approval, c.project, c.supplier);
    LoadListing(*main);
    EXPECT_EQ(ListedNumbers(), c.numbers);
  }
}

TEST_F(ListingTest, AnItemWithTwoAssociationsCountsItsLinesOnce) {
  // The item is looked up once without and once with a supplier filter, as the filter must not
  // change how its lines are counted.
  for (const QString& supplier : {QString(), QString("O`NEIL PARTS")}) {
    SetFilters("ALL", "ALL", "", supplier);
    LoadListing(*main);
    const int row = RowOf("PO0000012");
    ASSERT_GT(row, 0);
    // The item has two lines and belongs to two projects. Counting over lines joined with
    // associations would give 2 x 2 = 4 instead of 2.
    EXPECT_EQ(main->MF1->TextMatrix(row, 5), "2");
    // The same join would also list the item once per association.
    EXPECT_EQ(ListedNumbers().count("PO0000012"), 1);
  }
  // With both filters set this item is the one left, so it stands in row 1, right under the
  // heading.
  SetFilters("ALL", "ALL", "RIVER DAM", "O`NEIL PARTS");
  LoadListing(*main);
  EXPECT_EQ(ListedNumbers(), QStringList{"PO0000012"});
  EXPECT_EQ(main->MF1->TextMatrix(1, 5), "2");
}

TEST_F(ListingTest, RowsShowPicturesNumbersPercentagesAndCounts) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  FlexGrid* g = main->MF1;

  // Percentage received, its text and its background.
  struct Percent {
    const char* number;
    const char* text;
    QColor back;
    const char* count;
  };
  const QColor white(255, 255, 255);
  // The colours follow the percentage: white for 0% and 1%, then a grey from the 2% case, a
  // yellowish tone at 80%, green at 100% and blue at 150%, which is more than was ordered.
  const std::vector<Percent> percents = {
      {"RQ0000001", "0%", white, "0"},  // no lines
      {"RQ0000002", "0%", white, "1"},  // nothing received
      {"PO0000003", "1%", white, "1"},  // 1% stays white
      {"IN0000009", "2%", QColor(232, 232, 232), "3"},
      {"PO0000004", "80%", QColor(233, 241, 158), "2"},
      {"PO0000005", "100%", QColor(99, 193, 70), "1"},
      {"PO0000006", "150%", QColor(136, 136, 229), "1"},
      {"QT0000008", "0%", white, "1"},  // a Null received quantity counts 0
      {"PO0000011", "0%", white, "1"},  // a blank received quantity counts 0
      {"PO0000012", "0%", white, "2"},  // a line without quantity counts 0
  };
  for (const Percent& p : percents) {
    SCOPED_TRACE(p.number);
    const int row = RowOf(p.number);
    // Row 0 is the heading, so a listed item has a row above 0. The test stops here rather than
    // read cells of a wrong row.
    ASSERT_GT(row, 0);
    // Text and the Cell properties below speak of the current cell, which these two calls select;
    // TextMatrix takes its row and column directly and does not need them.
    g->SetRow(row);
    g->SetCol(3);
    EXPECT_EQ(g->Text(), p.text);
    EXPECT_EQ(g->CellBackColor(), p.back);
    EXPECT_EQ(g->CellForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(g->CellAlignment(), flexAlignCenterCenter);
    EXPECT_EQ(g->TextMatrix(row, 5), p.count);
  }

  // Approval pictures, type codes and type pictures.
  struct Pictures {
    const char* number;
    QLabel* status;
    const char* code;
    QLabel* type;
  };
  frmMain& m = *main;
  // Expected holders per item. PO0000003 and PO0000004 are both approved and differ by the ordered
  // date, which turns the approved picture into the ordered one.
  const std::vector<Pictures> pictures = {
      {"RQ0000001", m.picStatOpen, "REQ", m.picTypeReq},         {"RQ0000002", m.picStatSubmitted, "REQ", m.picTypeReq},
      {"PO0000003", m.picStatApproved, "PO", m.picTypePO},  // approved, ordered date blank
      {"PO0000004", m.picStatOrdered, "PO", m.picTypePO},   // approved and ordered
      {"PO0000005", m.picStatComplete, "PO", m.picTypePO},       {"PO0000006", m.picStatIncomplete, "PO", m.picTypePO},
      {"PO0000007", m.picStatCancelled, "PO", m.picTypePO},      {"QT0000008", m.picStatOpen, "QTE", m.picTypeQuote},
      {"IN0000009", m.picStatComplete, "INV", m.picTypeInvoice},
  };
  for (const Pictures& p : pictures) {
    SCOPED_TRACE(p.number);
    const int row = RowOf(p.number);
    ASSERT_GT(row, 0);
    g->SetRow(row);
    g->SetCol(0);
    // Compares the drawn pixels with those of the holder label. That proves something because
    // another test makes sure that no two holders look alike.
    EXPECT_EQ(ImageOf(g->CellPicture()), p.status->pixmap().toImage());
    EXPECT_EQ(g->CellPictureAlignment(), flexAlignCenterCenter);
    g->SetCol(1);
    EXPECT_EQ(ImageOf(g->CellPicture()), p.type->pixmap().toImage());
    EXPECT_EQ(g->TextMatrix(row, 4), p.code);
  }

  // Only the number cell of an urgent item is yellow and bold.
  const int urgent = RowOf("RQ0000002");
  g->SetRow(urgent);
  g->SetCol(2);
  EXPECT_EQ(g->CellBackColor(), QColor(255, 255, 0));
  EXPECT_TRUE(g->CellFontBold());
  EXPECT_EQ(g->CellAlignment(), flexAlignLeftCenter);
  g->SetCol(5);
  // An invalid colour means the cell has no background of its own, so the urgent mark has not
  // spread beyond the number cell.
  EXPECT_FALSE(g->CellBackColor().isValid());
  EXPECT_EQ(g->CellFontName(), "Tahoma");
  g->SetRow(RowOf("RQ0000001"));
  g->SetCol(2);
  EXPECT_FALSE(g->CellBackColor().isValid());
  EXPECT_FALSE(g->CellFontBold());
}

TEST_F(ListingTest, HeadingRowAndGridShape) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  FlexGrid* g = main->MF1;
  EXPECT_EQ(g->Cols(), 6);
  // The twelve fixture items and the heading row.
  EXPECT_EQ(g->Rows(), 13);
  EXPECT_EQ(g->BackColorFixed(), QColor(0, 0, 0));
  const QStringList headings = {"Stat", "Type", "Item No.", "% RECV", "", "CNT"};
  // Widths are in twips. Column 4 has no heading and no width: it holds the type code, such as
  // "PO", out of sight.
  const int widths[6] = {450, 550, 1080, 680, 0, 450};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(g->TextMatrix(0, c), headings[c]);
    // One pixel is 15 twips here, so the tolerance allows for a width rounded to whole pixels.
    EXPECT_NEAR(g->ColWidth(c), widths[c], 15) << c;
  }
  g->SetRow(0);
  g->SetCol(3);
  EXPECT_TRUE(g->CellFontBold());
  EXPECT_EQ(g->CellForeColor(), QColor(180, 230, 255));
  EXPECT_EQ(g->CellFontSize(), 7);
  g->SetCol(5);
  EXPECT_EQ(g->CellForeColor(), QColor(255, 255, 0));
  g->SetCol(2);
  EXPECT_EQ(g->CellForeColor(), QColor(255, 255, 255));
  EXPECT_EQ(g->CellAlignment(), flexAlignLeftCenter);
  EXPECT_EQ(g->RowHeight(0), 225);
  EXPECT_EQ(g->RowHeight(5), 225);
}

TEST_F(ListingTest, DescendingSortReversesTheOrderAndTheLastRowStaysCurrent) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  const QStringList ascending = ListedNumbers();
  // After a fill the last row is the current one, and the details area shows the item of that row.
  EXPECT_EQ(main->MF1->Row(), 12);
  EXPECT_EQ(main->lblNumber->text(), "RQ0000010");

  State().SortDescending = true;
  LoadListing(*main);
  QStringList reversed = ascending;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(ListedNumbers(), reversed);
  EXPECT_EQ(main->MF1->TextMatrix(1, 2), "RQ0000010");
  // The current row is again the twelfth by position, not by item: it now holds the number that
  // came first in ascending order.
  EXPECT_EQ(main->MF1->Row(), 12);
  // The fill ends by showing the current (last) row's item.
  EXPECT_EQ(main->lblNumber->text(), "IN0000009");
  EXPECT_EQ(main->lblTypeNumber->text(), "Invoice Number:");
}

TEST_F(ListingTest, NoMatchingItemEmptiesTheDetailsArea) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  EXPECT_FALSE(main->picHeaderFrame->isHidden());
  EXPECT_TRUE(main->picNoItems->isHidden());

  // No fixture item is both closed and submitted, so just the heading row is left.
  SetFilters("CLOSED", "SUBMITTED");
  LoadListing(*main);
  EXPECT_EQ(main->MF1->Rows(), 1);
  EXPECT_EQ(main->lblCount->text(), "0");
  EXPECT_FALSE(main->picNoItems->isHidden());
  // isHidden tells whether the widget itself was hidden, while isVisible would be false for any
  // child of a window that is not shown. The casts give the braced list a single element type,
  // without which it could not be deduced.
  for (QWidget* w : {static_cast<QWidget*>(main->picHeaderFrame), static_cast<QWidget*>(main->VScroll1),
                     main->picBotFrame, main->picSizer}) {
    EXPECT_TRUE(w->isHidden());
  }
  EXPECT_FALSE(main->cmdEdit->isEnabled());
  EXPECT_FALSE(main->MF1->isHidden());
}

TEST_F(ListingTest, AnEmptyStatusBoxKeepsTheRowsAndShowsTheGridAgain) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  // Index -1 leaves the box without a text, which is different from "ALL": no listing is read at
  // all.
  main->cboStatus->setCurrentIndex(-1);
  // With the table emptied, a query would return nothing, so the 13 rows seen below can only be
  // those of the earlier fill.
  Database::Open(MainDb()).Execute("DELETE FROM Header");
  LoadListing(*main);
  EXPECT_EQ(main->MF1->Rows(), 13);
  EXPECT_EQ(main->lblCount->text(), "12");
  EXPECT_FALSE(main->MF1->isHidden());
  // Redraw must be back on after a fill that ends early, or the grid would stay frozen on screen.
  EXPECT_TRUE(main->MF1->Redraw());
}

TEST_F(ListingTest, AFailingDatabaseIsReportedOnceAndTheGridIsShownAgain) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  main->lblCount->setText("12");
  // Removing the whole database makes each try fail, unlike a planned fault, which a retry gets
  // past.
  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM180 : Retrieval Error");
  LoadListing(*main);
  // Exactly one message, however often the read is tried. The assertion also guards the access to
  // the first entry below.
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_FALSE(main->MF1->isHidden());
  EXPECT_TRUE(main->MF1->Redraw());
  EXPECT_EQ(main->lblCount->text(), "12");  // the panes are left as they were
}

TEST_F(ListingTest, AFailedTryIsRetriedFromAFreshGrid) {
  SetFilters("ALL", "ALL");
  faults::FailAt(2);  // the listing query of the first try
  LoadListing(*main);
  // Without this check the test would also pass if the fault were never reached.
  EXPECT_TRUE(faults::Fired());
  // Twelve and not more: rows or state left from the failed try must not add to those of the
  // second one.
  EXPECT_EQ(ListedNumbers().size(), 12);
  EXPECT_TRUE(ui->Asked().empty());
}

// A fill shows one item, once, at its end (the current row's), never one
// per row it writes, whether the listing is full or empty.
TEST_F(ListingTest, FillingTheListingShowsNoItemPerRow) {
  // The window has to be shown, as MF1_SelChange does nothing in a hidden one and calls made for
  // each row could then go unnoticed.
  main->show();
  SetFilters("ALL", "ALL");
  // The counters are cleared after the filters are set, so what they hold below comes from
  // LoadListing alone.
  main->paneHandlerCalls = {};
  LoadListing(*main);
  ASSERT_EQ(main->MF1->Rows(), 13);
  EXPECT_EQ(main->paneHandlerCalls.click, 1);
  EXPECT_EQ(main->paneHandlerCalls.selChange, 0);
  EXPECT_EQ(main->paneHandlerCalls.clear, 0);

  SetFilters("ALL", "ALL", "", "NO SUCH SUPPLIER");
  main->paneHandlerCalls = {};
  LoadListing(*main);
  ASSERT_EQ(main->MF1->Rows(), 1);
  EXPECT_EQ(main->paneHandlerCalls.click, 1);
  EXPECT_EQ(main->paneHandlerCalls.selChange, 0);
  // An empty listing clears the details area once, on top of the single click call.
  EXPECT_EQ(main->paneHandlerCalls.clear, 1);
  main->hide();
}

TEST_F(ListingTest, StatusFiltersHoldSortedEntriesAndTheDefaults) {
  State().DefaultStatusFilter = "CLOSED";
  State().DefaultApprovalFilter = "SUBMITTED";
  LoadStatusFilters(*main);
  QStringList items;
  for (int i = 0; i < main->cboReqStatus->count(); ++i) items << main->cboReqStatus->itemText(i);
  // The entries are in alphabetical order, which also puts "ALL" first.
  EXPECT_EQ(items, (QStringList{"ALL", "CLOSED", "OPEN"}));
  items.clear();
  for (int i = 0; i < main->cboStatus->count(); ++i) items << main->cboStatus->itemText(i);
  EXPECT_EQ(items,
            (QStringList{"ALL", "APPROVED", "CANCELLED", "COMPLETE", "INCOMPLETE", "NOT APPROVED", "SUBMITTED"}));
  EXPECT_EQ(main->cboReqStatus->currentText(), "CLOSED");
  EXPECT_EQ(main->cboStatus->currentText(), "SUBMITTED");
  LoadListing(*main);
  // The two defaults together, closed and submitted, match no fixture item, so an empty list shows
  // that both were applied as filters.
  EXPECT_TRUE(ListedNumbers().isEmpty());

  // Loading again does not double the entries.
  LoadStatusFilters(*main);
  EXPECT_EQ(main->cboReqStatus->count(), 3);
}

TEST_F(ListingTest, ADefaultThatIsNoEntryLeavesTheBoxEmptyAndNothingListed) {
  // "PENDING" is not among the entries of the box, so nothing gets selected. The box for the
  // approval status keeps its own default, "ALL".
  State().DefaultStatusFilter = "PENDING";
  LoadStatusFilters(*main);
  EXPECT_EQ(main->cboReqStatus->currentIndex(), -1);
  EXPECT_EQ(main->cboReqStatus->currentText(), "");
  EXPECT_EQ(main->cboStatus->currentText(), "ALL");
  // Cut down to the heading first, so that a listing read in spite of the empty box would show up
  // as added rows.
  main->MF1->SetRows(1);
  LoadListing(*main);
  EXPECT_EQ(main->MF1->Rows(), 1);
}

TEST_F(ListingTest, RefreshListRowUpdatesThePercentageButNotItsColour) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  const int row = RowOf("PO0000004");
  // Receiving more on the second line lifts the item from 80% to 100% in the database; the grid
  // knows nothing of it until RefreshListRow is called.
  Database::Open(MainDb()).Execute(
      "UPDATE Details SET RQty = '4' WHERE ReqHeaderID = (SELECT ID FROM Header WHERE ItemNumber = ?) "
      "AND LineItem = 2",
      {"PO0000004"});
  // The current cell is put elsewhere first, so that finding it on the refreshed row, in column 0,
  // is the work of RefreshListRow.
  main->MF1->SetRow(1);
  main->MF1->SetCol(2);
  RefreshListRow(*main, static_cast<int16_t>(row));
  EXPECT_EQ(main->MF1->TextMatrix(row, 3), "100%");
  EXPECT_EQ(main->MF1->Row(), row);
  EXPECT_EQ(main->MF1->Col(), 0);
  EXPECT_EQ(main->lblNumber->text(), "PO0000004");
  EXPECT_EQ(main->lblTypeNumber->text(), "Purchase Order Number:");
  // RefreshListRow left the current cell in column 0, so the percentage column is selected before
  // its colour is read. It is still the colour of 80%.
  main->MF1->SetCol(3);
  EXPECT_EQ(main->MF1->CellBackColor(), QColor(233, 241, 158));
}

TEST_F(ListingTest, RefreshListRowIgnoresTheHeadingAndRowsPastTheEnd) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  main->MF1->SetRow(3);
  // A marker text no item has: if RefreshListRow showed an item, it would be overwritten.
  main->lblNumber->setText("unchanged");
  // The grid has rows 0 to 12, so 13 is the first row past the end. Each of the three values must
  // leave the current row and the heading alone.
  for (int16_t row : {int16_t(0), int16_t(13), int16_t(-1)}) {
    RefreshListRow(*main, row);
    EXPECT_EQ(main->MF1->Row(), 3);
    EXPECT_EQ(main->MF1->TextMatrix(0, 3), "% RECV");
    EXPECT_EQ(main->lblNumber->text(), "unchanged");
  }
}

TEST_F(ListingTest, PercentReceivedOfAnItem) {
  struct Case {
    const char* number;
    const char* percent;
  };
  for (const Case& c : std::vector<Case>{{"RQ0000001", "0%"},  // no lines
                                         {"PO0000004", "80%"},
                                         {"PO0000006", "150%"},
                                         {"PO0000012", "0%"},     // Nulls count 0
                                         {"po0000004", "80%"},    // any letter case
                                         {"XX0000000", "0%"}}) {  // no such item
    EXPECT_EQ(GetPercentReceived(c.number), c.percent) << c.number;
  }
  // The ordered quantity comes first, the received one second: 1 of 8 is 12.5%, written as 13%.
  EXPECT_EQ(PercentReceivedText(8, 1), "13%");  // halves round up
  // With nothing ordered there is no ratio to work out, and the result is 0% whatever was
  // received.
  EXPECT_EQ(PercentReceivedText(0, 5), "0%");
  // Done last, as the database is gone afterwards. A failed read gives 0% and asks the user
  // nothing, unlike a failed LoadListing.
  test::RemoveDatabase(MainDb());
  EXPECT_EQ(GetPercentReceived("PO0000004"), "0%");
  EXPECT_TRUE(ui->Asked().empty());
}

// The percentage is worked out as a number and only then written: text and
// number must agree with the general "0%" format on every kind of ratio.
TEST(PercentReceived, NumberAndTextAgreeWithTheGeneralFormat) {
  const struct {
    double ordered;
    double received;
  } cases[] = {
      {8, 1},     {200, 1},   {200, 3},      {1000, 5},   {3, 1},      {3, 2},          {7, 3},
      {40, 57},   {1, 1},     {0.1, 0.3},    {3, 0.0855}, {1e-12, 1},  {1e12, 1},       {-4, 1},
      {4, -1},    {400, -1},  {400, -3},     {1, 1e15},   {6, 0.0003}, {0.07, 0.00035}, {2.5, 0.0125},
      {97, 96.5}, {1, 0.995}, {1, 0.994999}, {1, 0.285},  {1, 1.005},
  };
  for (const auto& c : cases) {
    const QString expected = FormatNumber(c.received / c.ordered, QStringLiteral("0%"));
    EXPECT_EQ(PercentReceivedText(c.ordered, c.received), expected) << c.received << " / " << c.ordered;
    // The number is the whole percentage, not the fraction: for 2 of 3 the text is "67%", Val
    // reads 67 from it, and PercentReceived must return the same 67.
    EXPECT_EQ(PercentReceived(c.ordered, c.received), Val(expected)) << c.received << " / " << c.ordered;
  }
  EXPECT_EQ(PercentReceived(0, 5), 0);
}

TEST_F(ListingTest, LineItemGridGetsItsHeadingsAndWidths) {
  FlexGrid* g = main->grdLineItems;
  // The grid starts with a wrong shape and an old line, to show that SetLineItemGrid resets both
  // instead of relying on a new grid.
  g->SetRows(5);
  g->SetCols(3);
  g->SetTextMatrix(3, 1, "old line");
  main->picBotFrame->resize(600, 100);  // 9000 twips
  SetLineItemGrid(*main);
  EXPECT_EQ(g->Rows(), 1);
  EXPECT_EQ(g->Cols(), 6);
  const QStringList headings = {"LINE #", "ITEM(S)", "QTY", "UOM", "COST / UNIT", "EXT. COST"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g->TextMatrix(0, c), headings[c]);
  g->SetRow(0);
  for (int c = 0; c < 6; ++c) {
    g->SetCol(c);
    // The two cost columns, 4 and 5, are right-aligned; the others keep the general alignment.
    EXPECT_EQ(g->CellAlignment(), c >= 4 ? flexAlignRightCenter : flexAlignGeneral) << c;
  }
  EXPECT_EQ(g->Row(), 0);
  EXPECT_EQ(g->Col(), 5);
  const int others = g->ColWidth(0) + g->ColWidth(2) + g->ColWidth(3) + g->ColWidth(4) + g->ColWidth(5);
  EXPECT_NEAR(others, 4300, 30);
  // Column 1 takes the rest of the pane less 320 twips (to the pixel).
  EXPECT_NEAR(g->ColWidth(1), 9000 - others - 320, 15);
  // The same width with its numbers: 9000 - 4300 - 320 = 4380 twips.
  EXPECT_NEAR(g->ColWidth(1), 4380, 30);

  main->picBotFrame->resize(800, 100);  // a wider pane widens column 1 only
  SetLineItemGrid(*main);
  // 800 pixels are 12000 twips, which leaves about 12000 - 4300 - 320 = 7380 for column 1.
  EXPECT_NEAR(g->ColWidth(1), 12000 - others - 320, 15);
  EXPECT_NEAR(g->ColWidth(2), 700, 15);

  const int before = g->ColWidth(1);
  // 200 pixels are 3000 twips, less than the 4300 of the other columns, so the remainder would be
  // negative and is not used as a width.
  main->picBotFrame->resize(200, 100);  // too narrow: column 1 keeps its width
  SetLineItemGrid(*main);
  EXPECT_EQ(g->ColWidth(1), before);
}

TEST_F(ListingTest, ClickAndSelectionChangeSetTheTypeLabels) {
  SetFilters("ALL", "ALL");
  LoadListing(*main);
  const struct {
    const char* number;
    const char* label;
  } cases[] = {{"RQ0000001", "Requisition Number:"},
               {"PO0000003", "Purchase Order Number:"},
               {"QT0000008", "Quote Number:"},
               {"IN0000009", "Invoice Number:"}};
  for (const auto& c : cases) {
    main->MF1->SetRow(RowOf(c.number));
    // The handler is called directly, as no real mouse click takes place; it works on the grid's
    // current row, set just before.
    main->MF1_Click();
    EXPECT_EQ(main->lblTypeNumber->text(), c.label);
    EXPECT_EQ(main->lblTypeNumber2->text(), c.label);
    EXPECT_EQ(main->lblNumber->text(), c.number);
  }
  // The heading row gives empty labels and the heading text.
  main->MF1->SetRow(0);
  main->MF1_Click();
  EXPECT_EQ(main->lblTypeNumber->text(), "");
  EXPECT_EQ(main->lblNumber->text(), "Item No.");

  // The selection change does nothing while the window is hidden.
  main->MF1->SetRow(RowOf("QT0000008"));
  main->MF1_SelChange();
  // Still the heading text from the click above, although the current row has moved on to a quote.
  EXPECT_EQ(main->lblNumber->text(), "Item No.");
  main->show();
  // The scroll bar limits its value to its range, so the range must be set before 40 can be.
  main->VScroll1->setRange(0, 100);
  main->VScroll1->setValue(40);
  main->Check1->setChecked(true);
  main->MF1_SelChange();
  EXPECT_EQ(main->lblNumber->text(), "QT0000008");
  EXPECT_EQ(main->VScroll1->value(), 40);  // the lock keeps the header's position
  // With the lock off, the next change of selection takes the header back to the top.
  main->Check1->setChecked(false);
  main->MF1->SetRow(RowOf("IN0000009"));
  main->MF1_SelChange();
  EXPECT_EQ(main->VScroll1->value(), 0);
  main->hide();
}

}  // namespace

namespace {

TEST_F(ListingTest, AFreshWindowHasNoProjectOrSupplierFilter) {
  // Trimmed because a label without a filter may hold blanks, which count as no filter.
  EXPECT_EQ(main->lblFilter->text().trimmed(), "");
  EXPECT_EQ(main->lblFilter2->text().trimmed(), "");
  State().DefaultStatusFilter = "ALL";
  State().DefaultApprovalFilter = "ALL";
  LoadStatusFilters(*main);
  LoadListing(*main);
  // With both defaults at "ALL", the full count shows that the window's untouched project and
  // supplier labels filter nothing out.
  EXPECT_EQ(main->lblCount->text(), "12");
}

}  // namespace

namespace {

TEST_F(ListingTest, TheListingPicturesAreDistinctAndDrawn) {
  // The rows' pictures are compared with these holders; blank or equal
  // holders would let any picture pass.
  frmMain& m = *main;
  const std::vector<QLabel*> holders = {m.picStatOpen,     m.picStatSubmitted,  m.picStatApproved,  m.picStatOrdered,
                                        m.picStatComplete, m.picStatIncomplete, m.picStatCancelled, m.picTypeReq,
                                        m.picTypePO,       m.picTypeQuote,      m.picTypeInvoice};
  for (size_t i = 0; i < holders.size(); ++i) {
    ASSERT_FALSE(holders[i]->pixmap().isNull()) << i;
    // Comparing each holder with those before it covers each pair once, 55 pairs for the 11
    // holders.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(holders[i]->pixmap().toImage(), holders[j]->pixmap().toImage()) << i << " " << j;
    }
  }
}

}  // namespace
