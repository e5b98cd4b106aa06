/*
 * Tests FlexGrid, a table widget worked through a cursor: code places it with SetRow and SetCol,
 * and the cell properties then act on that one cell. Two paths are kept apart throughout: calls
 * from code, which must stay silent, and key or mouse events sent through Qt, which must raise the
 * grid's signals. The fixture counts those signals so that both can be checked. Row 0 is the
 * heading and the data rows start at 1. Merged spans and Qt's current cell may lag behind while
 * redraw is off and catch up when it is turned on again.
 */
#include "platform/ui/flex_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "support/qt_app.h"

using namespace veltrane;

namespace {

class FlexGridTest : public ::testing::Test {
 protected:
  // The counters are declared after the grid and so are initialised after it; connecting here,
  // once the whole fixture is built, means that no slot can touch them too early.
  void SetUp() override {
    QObject::connect(&grid, &FlexGrid::SelChange, [this] { ++selChanges; });
    QObject::connect(&grid, &FlexGrid::RowColChange, [this] { ++rowColChanges; });
    QObject::connect(&grid, &FlexGrid::Click, [this] { ++clicks; });
  }

  // A visible grid with a heading row and `rows` data rows of 3 columns.
  void ShowListing(int rows) {
    grid.SetCols(3);
    // With no fixed column, column 0 is an ordinary data column that the cursor can stand in.
    grid.SetFixedCols(0);
    grid.SetRows(rows + 1);
    for (int c = 0; c < 3; ++c) grid.SetTextMatrix(0, c, QString("H%1").arg(c));
    for (int r = 1; r <= rows; ++r)
      for (int c = 0; c < 3; ++c) grid.SetTextMatrix(r, c, QString("r%1c%2").arg(r).arg(c));
    grid.resize(400, 300);
    grid.show();
    // Handles the pending show and layout events, so that cell rectangles and scrolling work on
    // the final geometry.
    QApplication::processEvents();
  }

  // Takes a position in viewport coordinates. sendEvent delivers at once, so the grid's handlers
  // have run by the time this returns. The release names no button as held, because the left one
  // is already up by then.
  void ClickAt(QPoint pos) {
    QMouseEvent press(QEvent::MouseButtonPress, pos, grid.viewport()->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, grid.viewport()->mapToGlobal(pos), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
  }

  // The application must exist before the widget is built.
  struct App {
    App() { test::EnsureQtApp(); }
  } app;
  FlexGrid grid;
  int selChanges = 0;
  int rowColChanges = 0;
  int clicks = 0;
};

TEST_F(FlexGridTest, StartsAsTheControlDidWithQtHeadersHidden) {
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  // The cursor starts on the first cell outside the fixed row and the fixed column.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_TRUE(grid.Redraw());
  // The heading is row 0 of the grid itself, so a visible Qt header would be a second one.
  EXPECT_FALSE(grid.horizontalHeader()->isVisible());
  EXPECT_FALSE(grid.verticalHeader()->isVisible());
}

TEST_F(FlexGridTest, CodeMovingTheCursorOrTouchingCellsFiresNoHandler) {
  ShowListing(5);
  grid.SetRow(3);
  grid.SetCol(2);
  grid.SetText("changed");
  grid.SetCellBackColor(Qt::yellow);
  grid.SetCellFontBold(true);
  grid.SetRow(0);  // the heading row is an ordinary row for code
  grid.SetText("Heading");
  (void)grid.TextMatrix(4, 1);
  (void)grid.CellBackColor();
  // Inserting, removing and refilling rows can shift Qt's own current cell, and none of that may
  // reach the counters either.
  grid.AddItem("a\tb\tc", 1);
  grid.RemoveItem(2);
  grid.FillRows({{"x", "y", "z"}, {"u", "v", "w"}});
  grid.SetRows(10);
  grid.SetRows(2);
  grid.Clear();
  EXPECT_EQ(selChanges, 0);
  EXPECT_EQ(rowColChanges, 0);
  EXPECT_EQ(clicks, 0);
}

TEST_F(FlexGridTest, UserKeysAndClicksFireSelChangeAndClick) {
  ShowListing(5);
  grid.SetRow(2);
  grid.SetCol(1);
  grid.setFocus();

  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(selChanges, 1);
  EXPECT_EQ(rowColChanges, 1);
  EXPECT_EQ(clicks, 0);

  // The click goes from row 3, column 1 to row 4, column 2. Row and column both change, yet
  // SelChange rises by one only, from 1 to 2.
  ClickAt(grid.visualRect(grid.model()->index(4, 2)).center());
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.MouseRow(), 4);
  EXPECT_EQ(selChanges, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FlexGridTest, HandlerThatReloadsTheGridDoesNotRefireIt) {
  ShowListing(5);
  grid.SetRow(4);
  grid.setFocus();
  // The handler takes away the row the user just moved to (Qt then moves
  // its own current cell to a neighbour), then refills the grid.
  QObject::connect(&grid, &FlexGrid::SelChange, [this] {
    // Slots run in the order they were connected, so the counter from SetUp has already risen when
    // the rows change here.
    grid.RemoveItem(grid.Row());
    grid.FillRows({{"only", "row", "left"}});
  });
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&grid, &down);
  // Down moves the cursor from row 4 to row 5, the handler removes that row and refills with one.
  // What is left is the heading and a single data row, with the cursor on it, and still one
  // signal.
  EXPECT_EQ(selChanges, 1);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(FlexGridTest, ClickOnTheHeadingIsAClickThatLeavesTheCursor) {
  ShowListing(5);
  grid.SetRow(2);
  ClickAt(grid.visualRect(grid.model()->index(0, 1)).center());
  EXPECT_EQ(clicks, 1);
  // MouseRow and MouseCol tell where the press landed, while Row stays at 2. A Click handler can
  // thus tell the heading from a data row.
  EXPECT_EQ(grid.MouseRow(), 0);
  EXPECT_EQ(grid.MouseCol(), 1);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(selChanges, 0);
}

TEST_F(FlexGridTest, KeyboardNeverEntersTheHeading) {
  ShowListing(3);
  grid.SetRow(1);
  grid.SetCol(0);
  grid.setFocus();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  // A plain table view would step up to row 0 here; the grid has to stop the key at the first data
  // row, although code may go there with SetRow(0).
  QApplication::sendEvent(&grid, &up);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(FlexGridTest, HeadingStaysInViewWhenTheRowsScroll) {
  ShowListing(200);
  grid.SetTopRow(100);
  QApplication::processEvents();
  EXPECT_EQ(grid.TopRow(), 100);
  // A press at the very top still lands on the heading, not on a data row
  // that scrolled underneath it.
  ClickAt(QPoint(5, 2));
  EXPECT_EQ(grid.MouseRow(), 0);
}

TEST_F(FlexGridTest, ColumnWidthInTwipsAndZeroHides) {
  grid.SetCols(3);
  grid.SetColWidth(1, 1500);
  // A pixel is 15 twips here: 1500 / 15 = 100.
  EXPECT_EQ(grid.columnWidth(1), 100);
  EXPECT_EQ(grid.ColWidth(1), 1500);
  grid.SetColWidth(2, 1000);  // not a whole number of pixels: reads back as the control's did
  // 1000 / 15 is 66.67, rounded to 67 pixels, and reading back gives 67 * 15 = 1005.
  EXPECT_EQ(grid.columnWidth(2), 67);
  EXPECT_EQ(grid.ColWidth(2), 1005);

  grid.SetColWidth(1, 0);
  EXPECT_TRUE(grid.isColumnHidden(1));
  EXPECT_EQ(grid.ColWidth(1), 0);
  // Hiding a column affects only its display: its cells can still be written and read, so it can
  // carry a key for the row.
  grid.SetTextMatrix(1, 1, "hidden key");
  EXPECT_EQ(grid.TextMatrix(1, 1), "hidden key");

  grid.SetColWidth(1, 600);
  EXPECT_FALSE(grid.isColumnHidden(1));
  EXPECT_EQ(grid.columnWidth(1), 40);

  grid.SetRowHeight(1, 0);
  EXPECT_TRUE(grid.isRowHidden(1));
  EXPECT_EQ(grid.RowHeight(1), 0);
  grid.SetRowHeight(1, 300);
  EXPECT_EQ(grid.rowHeight(1), 20);
}

TEST_F(FlexGridTest, CellPropertiesActOnTheCursorCellOnly) {
  grid.SetRows(4);
  grid.SetCols(3);
  // A column's alignment is the default for its cells. The cursor cell reads it until it gets an
  // alignment of its own, and row 1 goes on reading it afterwards.
  grid.SetColAlignment(2, flexAlignRightCenter);
  grid.SetRow(2);
  grid.SetCol(2);
  EXPECT_EQ(grid.CellAlignment(), flexAlignRightCenter);
  grid.SetCellAlignment(flexAlignCenterCenter);
  grid.SetCellBackColor(Qt::red);
  grid.SetCellForeColor(Qt::blue);
  grid.SetCellFontBold(true);
  grid.SetCellFontSize(14);
  QPixmap pix(8, 8);
  pix.fill(Qt::green);
  grid.SetCellPicture(pix);

  EXPECT_EQ(grid.CellAlignment(), flexAlignCenterCenter);
  EXPECT_EQ(grid.CellBackColor(), QColor(Qt::red));
  EXPECT_EQ(grid.CellForeColor(), QColor(Qt::blue));
  EXPECT_TRUE(grid.CellFontBold());
  EXPECT_DOUBLE_EQ(grid.CellFontSize(), 14);
  EXPECT_FALSE(grid.CellPicture().isNull());

  grid.SetRow(1);  // the neighbour above keeps the defaults
  EXPECT_EQ(grid.CellAlignment(), flexAlignRightCenter);
  // An invalid colour means that the cell has none of its own.
  EXPECT_FALSE(grid.CellBackColor().isValid());
  EXPECT_FALSE(grid.CellFontBold());
  EXPECT_TRUE(grid.CellPicture().isNull());
}

TEST_F(FlexGridTest, AddItemRemoveItemAndClear) {
  grid.SetCols(3);
  // Leaves the heading alone, so that the first added item becomes row 1.
  grid.SetRows(1);
  grid.SetTextMatrix(0, 0, "Number");
  grid.AddItem("1\tfirst\tx");
  grid.AddItem("3\tthird");
  // Tabs split an item into cells. The index 2 puts this one between the first two and pushes
  // "third" down to row 3; its fourth cell has no column to go to.
  grid.AddItem("2\tsecond\ty\textra cell dropped", 2);
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(2, 1), "second");
  EXPECT_EQ(grid.TextMatrix(3, 0), "3");
  EXPECT_EQ(grid.TextMatrix(3, 2), "");

  grid.RemoveItem(1);
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(1, 0), "2");

  // Clear empties the texts, heading included, but keeps the numbers of rows and columns.
  grid.Clear();
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.Cols(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 0), "");
  EXPECT_EQ(grid.TextMatrix(1, 1), "");
}

TEST_F(FlexGridTest, OutOfRangeCellsReadEmptyAndIgnoreWrites) {
  grid.SetRows(3);
  EXPECT_EQ(grid.TextMatrix(7, 0), "");
  grid.SetTextMatrix(7, 0, "lost");
  EXPECT_EQ(grid.Rows(), 3);
  grid.SetRow(1);
  // A row that does not exist is ignored and not clamped, so the cursor stays on row 1.
  grid.SetRow(9);
  EXPECT_EQ(grid.Row(), 1);
  grid.SetRows(1);  // the cursor follows the grid down
  EXPECT_EQ(grid.Row(), 0);
  grid.SetRows(0);
  // A grid without rows cannot keep a fixed one, so the count drops from 1 to 0.
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(FlexGridTest, FillRowsReplacesTheDataRowsAndRestoresRedraw) {
  grid.SetCols(3);
  grid.SetRows(4);
  grid.SetTextMatrix(0, 0, "Order");
  grid.SetRow(3);
  grid.SetCol(1);
  // Marks the cell at row 3, column 1, so that the check after the fill can tell whether formats
  // outlive their rows.
  grid.SetCellBackColor(Qt::yellow);

  QList<QStringList> rows;
  for (int i = 0; i < 1000; ++i) rows << QStringList{QString::number(i), "item", "9.99"};
  grid.FillRows(rows);
  // 1000 data rows and the heading. Item i lands on row i + 1, so the last one, 999, is on row
  // 1000.
  EXPECT_EQ(grid.Rows(), 1001);
  EXPECT_EQ(grid.TextMatrix(0, 0), "Order");
  EXPECT_EQ(grid.TextMatrix(1000, 0), "999");
  EXPECT_EQ(grid.TextMatrix(1, 2), "9.99");
  grid.SetRow(3);
  grid.SetCol(1);
  EXPECT_FALSE(grid.CellBackColor().isValid()) << "the old rows' formats went with them";
  EXPECT_TRUE(grid.Redraw());
  EXPECT_TRUE(grid.updatesEnabled());

  grid.SetRedraw(false);
  EXPECT_FALSE(grid.updatesEnabled());
  // An empty list is a valid fill that leaves only the heading.
  grid.FillRows({});
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_FALSE(grid.Redraw()) << "a fill inside a redraw-off block leaves it off";
  grid.SetRedraw(true);
  EXPECT_TRUE(grid.updatesEnabled());
}

TEST_F(FlexGridTest, MergedFirstColumnSpansRunsOfEqualText) {
  grid.SetCols(2);
  // Counted from row 1, column 0 holds a run of two A, three B, two empty cells and a single A.
  // Only neighbours join, so the A on row 8 stays apart from the first run.
  grid.FillRows({{"A", "1"}, {"A", "2"}, {"B", "3"}, {"B", "4"}, {"B", "5"}, {"", "6"}, {"", "7"}, {"A", "8"}});
  grid.SetMergeCells(flexMergeFree);
  grid.SetMergeCol(0, true);
  EXPECT_EQ(grid.rowSpan(1, 0), 2);
  EXPECT_EQ(grid.rowSpan(3, 0), 3);
  EXPECT_EQ(grid.rowSpan(6, 0), 1) << "empty cells stay apart";
  EXPECT_EQ(grid.rowSpan(8, 0), 1);
  EXPECT_EQ(grid.rowSpan(0, 0), 1) << "the heading is not merged";
  EXPECT_EQ(grid.TextMatrix(2, 0), "A") << "every row keeps its own text";

  grid.SetTextMatrix(2, 0, "B");  // spans follow the texts only when rebuilt
  EXPECT_EQ(grid.rowSpan(1, 0), 2);
  grid.ApplyMerge();
  // Column 0 now reads A, B, B, B, B from the top: row 1 stands alone and the B run covers rows 2
  // to 5.
  EXPECT_EQ(grid.rowSpan(1, 0), 1);
  EXPECT_EQ(grid.rowSpan(2, 0), 4);

  // Turning the column's merging off removes its spans at once, with no call to ApplyMerge.
  grid.SetMergeCol(0, false);
  EXPECT_EQ(grid.rowSpan(2, 0), 1);
}

TEST_F(FlexGridTest, RestrictedMergeBreaksWhereTheLeftColumnBreaks) {
  grid.SetCols(2);
  grid.FillRows({{"A", "x"}, {"A", "x"}, {"B", "x"}});
  grid.SetMergeCol(0, true);
  grid.SetMergeCol(1, true);
  grid.SetMergeCells(flexMergeFree);
  // Free merging looks at column 1 alone, where all three texts are equal.
  EXPECT_EQ(grid.rowSpan(1, 1), 3);
  grid.SetMergeCells(flexMergeRestrictAll);
  // Column 0 changes from A to B between rows 2 and 3, which cuts the run of three x into two and
  // one.
  EXPECT_EQ(grid.rowSpan(1, 1), 2);
  EXPECT_EQ(grid.rowSpan(3, 1), 1);
}

TEST_F(FlexGridTest, MergeWaitsForRedraw) {
  grid.SetCols(1);
  grid.SetMergeCells(flexMergeFree);
  grid.SetMergeCol(0, true);
  grid.SetRedraw(false);
  grid.SetRows(1);
  grid.AddItem("same");
  grid.AddItem("same");
  // Turning redraw on builds the spans that were held back; ApplyMerge is not called here, and
  // rows 1 and 2 still come out as one cell.
  grid.SetRedraw(true);
  EXPECT_EQ(grid.rowSpan(1, 0), 2);
}

TEST_F(FlexGridTest, MergedCellsFollowInsertedAndRemovedRows) {
  grid.SetCols(2);
  grid.FillRows({{"A", "1"}, {"A", "2"}, {"B", "3"}});
  grid.SetMergeCells(flexMergeFree);
  grid.SetMergeCol(0, true);
  grid.AddItem("A\t0", 1);  // a third "A" on top of the run
  grid.ApplyMerge();
  EXPECT_EQ(grid.rowSpan(1, 0), 3);
  EXPECT_EQ(grid.TextMatrix(3, 1), "2") << "the row's other cells moved down with it";
  // Takes out "A 1" from the middle of the merged run. The rows left are A 0, A 2 and B 3, so the
  // run shrinks to two and B moves up to row 3.
  grid.RemoveItem(2);
  grid.ApplyMerge();
  EXPECT_EQ(grid.rowSpan(1, 0), 2);
  EXPECT_EQ(grid.rowSpan(3, 0), 1);
  EXPECT_EQ(grid.TextMatrix(3, 0), "B");
}

TEST_F(FlexGridTest, FormatsOfRowsFarBelowTheViewKeepToTheirCells) {
  ShowListing(5000);
  grid.SetRow(4321);
  grid.SetCol(1);
  grid.SetCellBackColor(Qt::yellow);
  grid.SetCellForeColor(Qt::blue);
  grid.SetCellFontBold(true);
  grid.SetRow(4322);
  grid.SetCellBackColor(Qt::yellow);  // the same format, shared
  // This cell has the yellow of the one above but not its bold or blue: a change to one cell's
  // format must not spread to another.
  EXPECT_FALSE(grid.CellFontBold());
  EXPECT_FALSE(grid.CellForeColor().isValid());

  grid.SetTopRow(4320);
  QApplication::processEvents();
  const QModelIndex cell = grid.model()->index(4321, 1);
  EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(cell))) << "scrolled into view";
  // Asks the model for the roles that Qt's painting uses, so this checks what is drawn and not
  // just what the grid's getters return.
  EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
  EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
  EXPECT_TRUE(cell.data(Qt::FontRole).value<QFont>().bold());
  // The cell above and the one to the right were given no colour, so the model returns no brush
  // for them.
  EXPECT_FALSE(grid.model()->index(4320, 1).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(grid.model()->index(4321, 2).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(grid.model()->index(4322, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
}

TEST_F(FlexGridTest, HeadingKeepsItsTextAndFormatWhileTheRowsScroll) {
  ShowListing(300);
  grid.SetFixedRows(1);
  grid.SetRow(0);
  grid.SetCol(2);
  grid.SetCellForeColor(Qt::red);
  // With column 1 hidden, column 2 sits right beside column 0; the press below must still report
  // column 2 and not the second visible one.
  grid.SetColWidth(1, 0);
  grid.SetTopRow(250);
  QApplication::processEvents();
  EXPECT_EQ(grid.TopRow(), 250);
  // What a press on the heading's third column finds, and what it shows.
  const QRect third = grid.visualRect(grid.model()->index(250, 2));
  // The horizontal position comes from a data row, as columns line up with the heading; a height
  // of 2 pixels falls within the heading.
  ClickAt(QPoint(third.center().x(), 2));
  EXPECT_EQ(grid.MouseRow(), 0);
  EXPECT_EQ(grid.MouseCol(), 2);
  EXPECT_EQ(grid.TextMatrix(0, 2), "H2");
  grid.SetRow(0);
  grid.SetCol(2);
  EXPECT_EQ(grid.CellForeColor(), QColor(Qt::red));

  // A refill of the rows keeps the heading's widths, hidden column included.
  QList<QStringList> rows;
  for (int i = 0; i < 400; ++i) rows << QStringList{QString::number(i), "x", "y"};
  grid.FillRows(rows);
  EXPECT_EQ(grid.ColWidth(1), 0);
  EXPECT_EQ(grid.TextMatrix(0, 2), "H2");
  grid.SetRow(0);
  grid.SetCol(2);
  EXPECT_EQ(grid.CellForeColor(), QColor(Qt::red)) << "the heading's own format survives the refill";
}

TEST_F(FlexGridTest, CursorAfterARefillAndQtsCurrentCellWhileRedrawIsOff) {
  ShowListing(50);
  grid.SetRow(40);
  grid.SetCol(2);
  EXPECT_EQ(grid.currentIndex().row(), 40);

  // While redraw is off, SetRow moves the grid's own cursor only. Row answers 12 at once, while
  // Qt's current cell stays on 40 until redraw is back on.
  grid.SetRedraw(false);
  for (int r = 1; r <= 50; ++r) grid.SetRow(r);  // a fill walks every row
  grid.SetRow(12);
  EXPECT_EQ(grid.Row(), 12);
  EXPECT_EQ(grid.currentIndex().row(), 40) << "Qt's current cell waits while nothing is drawn";
  grid.SetRedraw(true);
  EXPECT_EQ(grid.currentIndex().row(), 12);
  EXPECT_EQ(grid.currentIndex().column(), 2);

  grid.FillRows({{"a", "b", "c"}, {"d", "e", "f"}});
  // The cursor was on row 12, but the grid now ends at row 2, so it is brought back to the last
  // row. Column 2 still exists and is kept, which makes the text "f".
  EXPECT_EQ(grid.Row(), 2) << "the cursor comes back inside the shorter grid";
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(grid.currentIndex().row(), 2);
  EXPECT_EQ(grid.Text(), "f");
  EXPECT_EQ(selChanges, 0);
}

TEST_F(FlexGridTest, ACellFontStartsFromTheGridsFontAsItIsNow) {
  grid.SetRows(4);
  const double before = grid.font().pointSizeF();
  // With a default size of 14 the comparisons below could not tell the old font from the new one.
  ASSERT_NE(before, 14);
  grid.SetRow(1);
  // Setting only the name gives the cell a whole font, with the size taken from the grid's font at
  // this moment.
  grid.SetCellFontName("Courier");
  grid.SetFontSize(14);
  // Two rows get the same font in turn, so the second is checked as well as the first after the
  // grid's size has changed.
  for (int row : {2, 3}) {
    grid.SetRow(row);
    grid.SetCellFontName("Courier");
    EXPECT_EQ(grid.CellFontName(), "Courier");
    EXPECT_DOUBLE_EQ(grid.CellFontSize(), 14) << row;
  }
  grid.SetRow(1);
  EXPECT_DOUBLE_EQ(grid.CellFontSize(), before) << "the earlier cell keeps the font it was given";
}

// A plain TEST without the fixture: the mapping is a free function and needs no widget.
TEST(FlexAlign, ValuesMapToQtAlignments) {
  const struct {
    int align;
    Qt::Alignment qt;
  } cases[] = {
      {flexAlignLeftTop, Qt::AlignLeft | Qt::AlignTop},
      {flexAlignCenterCenter, Qt::AlignHCenter | Qt::AlignVCenter},
      {flexAlignRightCenter, Qt::AlignRight | Qt::AlignVCenter},
      {flexAlignRightBottom, Qt::AlignRight | Qt::AlignBottom},
      {flexAlignCenterTop, Qt::AlignHCenter | Qt::AlignTop},
  };
  for (const auto& c : cases) EXPECT_EQ(FlexAlignToQt(c.align), c.qt) << c.align;
}

}  // namespace
