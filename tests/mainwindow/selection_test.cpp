// How a listing row becomes the shown item, and the main window's handlers
// around the selection: double click, Delete key, popups, the lock, the
// search by number, the first activation and the two pane states.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/twips.h"
#include "main_window_fixture.h"
#include "support/qstring_print.h"

namespace veltrane::test {
namespace {

class SelectionTest : public ListedMainWindowTest {};

TEST_F(SelectionTest, ASelectionChangeScrollsTheHeaderToItsTopUnlessLocked) {
  main->show();
  // setValue() clamps to the range, so without this the value 40 could not be relied on.
  main->VScroll1->setRange(0, 100);
  for (bool locked : {false, true}) {
    main->Check1->setChecked(locked);
    main->VScroll1->setValue(40);
    main->MF1->SetRow(RowOf("PO0000004"));
    // On the second pass the row is already current, so setting it need not raise a change; the
    // explicit call makes sure the handler runs.
    main->MF1_SelChange();
    EXPECT_EQ(main->lblNumber->text(), "PO0000004");
    EXPECT_EQ(main->VScroll1->value(), locked ? 40 : 0) << "locked " << locked;
    // The header moves opposite to the bar: value 40 puts its top at -40, value 0 puts it back at
    // the top.
    EXPECT_EQ(main->picHeader->y(), -main->VScroll1->value());
  }
  // A click never scrolls.
  main->Check1->setChecked(false);
  main->VScroll1->setValue(40);
  main->MF1_Click();
  EXPECT_EQ(main->VScroll1->value(), 40);
  main->hide();
}

TEST_F(SelectionTest, ASelectedRowIsShownWholeBelowTheHeading) {
  {
    // Sixty quotes, QT0000100 to QT0000159, make the listing far taller than the 420 pixel window,
    // so it has room to scroll.
    Database db = Database::Open(MainDb());
    for (int i = 100; i < 160; ++i) {
      db.Execute(
          "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus) VALUES (?, 'QUOTE', 'OPEN', 'NOT "
          "APPROVED')",
          {QString("QT%1").arg(i, 7, 10, QChar('0'))});
    }
  }
  LoadListing(*main);
  main->resize(900, 420);
  main->show();
  FlexGrid* g = main->MF1;
  const int heading = TwipsToPx(g->RowHeight(0));
  const int row = 8;
  // The viewport position plus the scroll value is the row's place in the whole content. Scrolling
  // to that place less the heading height plus 6 leaves the row's top 6 pixels under the heading:
  // with a heading of 20 and a row at 160 the bar goes to 146 and the row starts at 14.
  g->verticalScrollBar()->setValue(g->rowViewportPosition(row) + g->verticalScrollBar()->value() - heading + 6);
  ASSERT_LT(g->rowViewportPosition(row), heading) << "the row starts under the heading";
  g->SetRow(row);
  main->MF1_Click();
  EXPECT_GE(g->rowViewportPosition(row), heading);
  main->hide();
}

TEST_F(SelectionTest, DoubleClickEditsAndDeleteKeyDeletesOnlyWhenEnabled) {
  int editClicks = 0;
  int deleteClicks = 0;
  // Counting the buttons' own signals shows that the grid's handlers go through the buttons. A
  // disabled button emits nothing on click(), so its state also guards the double click and the
  // Delete key.
  QObject::connect(main->cmdEdit, &QPushButton::clicked, [&] { ++editClicks; });
  QObject::connect(main->cmdDelete, &QPushButton::clicked, [&] { ++deleteClicks; });
  Click("RQ0000001");
  ASSERT_TRUE(main->cmdEdit->isEnabled());
  main->MF1_DblClick();
  // Answering No keeps the item for the rest of the test. One question is queued for two keys, so
  // Backspace must not ask.
  ui->ExpectMsgBox(MsgResult::No, "RQ0000001?", "Delete Item?");
  main->MF1_KeyDown(Qt::Key_Delete, Qt::NoModifier);
  main->MF1_KeyDown(Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_EQ(editClicks, 1);
  EXPECT_EQ(deleteClicks, 1);

  State().UserAccessLevel = "0";
  // The rights are applied when an item is displayed, so the changed level reaches the buttons
  // only through another click.
  main->MF1_Click();
  ASSERT_FALSE(main->cmdEdit->isEnabled());
  ASSERT_FALSE(main->cmdDelete->isEnabled());
  main->MF1_DblClick();
  main->MF1_KeyDown(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_EQ(editClicks, 1);
  EXPECT_EQ(deleteClicks, 1);

  // The heading row never edits.
  State().UserAccessLevel = "2";
  // Level 2 and this click open Edit again before the row moves to the heading; otherwise the
  // button left disabled by level 0 could be what stops the double click.
  main->MF1_Click();
  main->MF1->SetRow(0);
  main->MF1_DblClick();
  EXPECT_EQ(editClicks, 1);
}

TEST_F(SelectionTest, TheRightButtonOpensThePlacesMenu) {
  const QPoint at(100, 100);
  main->MF1_MouseDown(Qt::LeftButton, at);
  EXPECT_FALSE(main->menPopup3->isVisible());
  main->MF1_MouseDown(Qt::RightButton, at);
  EXPECT_TRUE(main->menPopup3->isVisible());
  main->menPopup3->close();
  main->picHeader_MouseDown(Qt::RightButton, at);
  EXPECT_TRUE(main->menPopup2->isVisible());
  main->menPopup2->close();

  {
    // Stored before the item is clicked, because the click fills the line grid from the database.
    Database db = Database::Open(MainDb());
    db.Execute("UPDATE Details SET CPU = '2.50' WHERE ReqHeaderID = 9");
  }
  Click("IN0000009");  // three lines, no descriptions
  FlexGrid* lines = main->grdLineItems;
  lines->SetRow(1);
  main->grdLineItems_MouseDown(Qt::RightButton, at);
  EXPECT_TRUE(main->menPopup4->isVisible()) << "a line's main row";
  main->menPopup4->close();
  // The totals follow the lines, so the last row is never a line of the item.
  lines->SetRow(lines->Rows() - 1);
  main->grdLineItems_MouseDown(Qt::RightButton, at);
  EXPECT_FALSE(main->menPopup4->isVisible()) << "the TOTAL row";
  EXPECT_EQ(main->MF1->TextMatrix(main->MF1->Row(), 2), "IN0000009") << "the listing row stays";
}

// A right press sent where the user sees a grid's cell: the row under the
// pointer becomes current (its item shown, in the listing) and its menu
// opens, also as the very first press on a freshly shown item's lines. A
// press on the heading moves nothing.
TEST_F(SelectionTest, ARightPressMakesTheRowUnderThePointerCurrentThenOpensItsMenu) {
  // The size and the show() give the grids a real layout; the cell positions taken below depend on
  // it.
  main->resize(1000, 700);
  main->show();
  const auto rightPress = [](FlexGrid* g, int row) {
    // The row is scrolled into view first, since the centre of a cell outside the viewport is no
    // place a user could press.
    g->EnsureRowVisible(row);
    const QPoint at = g->visualRect(g->model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // Mouse events of a scroll area arrive at its viewport, so the press goes there and in the
    // viewport's coordinates.
    QApplication::sendEvent(g->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, g->viewport()->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &release);
  };
  {
    Database db = Database::Open(MainDb());
    db.Execute("UPDATE Details SET CPU = '2.50' WHERE ReqHeaderID = 9");
  }
  Click("PO0000004");
  for (const QString& number : {"IN0000009", "RQ0000001"}) {
    SCOPED_TRACE(number.toStdString());
    rightPress(main->MF1, RowOf(number));
    EXPECT_EQ(main->MF1->Row(), RowOf(number));
    EXPECT_EQ(main->lblNumber->text(), number) << "the menu acts on the item under the pointer";
    EXPECT_TRUE(main->menPopup3->isVisible());
    // Hidden after each press, so that the next check cannot be met by a menu still open from the
    // last one.
    main->menPopup3->hide();
  }

  Click("IN0000009");  // three lines, no descriptions; no row of them chosen yet
  FlexGrid* lines = main->grdLineItems;
  // Three lines and the heading make four rows at least, which rows 1 and 2 below rely on.
  ASSERT_GE(lines->Rows(), 4);
  // Row 2 comes before row 1, so the second press has to move the current row back up.
  for (const int row : {2, 1}) {
    rightPress(lines, row);
    EXPECT_EQ(lines->Row(), row);
    EXPECT_TRUE(main->menPopup4->isVisible()) << "line " << row;
    main->menPopup4->hide();
  }
  rightPress(lines, lines->Rows() - 1);  // the TOTAL row: current, but no menu
  EXPECT_EQ(lines->Row(), lines->Rows() - 1);
  EXPECT_FALSE(main->menPopup4->isVisible());

  // The heading row is no row to act on.
  const int before = main->MF1->Row();
  const QPoint heading = main->MF1->visualRect(main->MF1->model()->index(0, 1)).center();
  QMouseEvent press(QEvent::MouseButtonPress, heading, main->MF1->viewport()->mapToGlobal(heading), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(main->MF1->viewport(), &press);
  EXPECT_EQ(main->MF1->Row(), before);
  // Whether the menu opened over the heading is left unchecked; hiding it is harmless either way.
  main->menPopup3->hide();
  main->hide();
}

// The user's own clicks, keys and drags, sent to the controls: each reaches
// its handler once, whatever else watches the window's events.
TEST_F(SelectionTest, AClickAKeyAndADragEachReachTheirHandlerOnce) {
  main->resize(1000, 700);
  main->show();
  Click("RQ0000001");
  // The held buttons are passed apart from the event's own button: left during press and move,
  // none on release, which is how a drag is told from a plain move.
  const auto mouse = [](QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };

  // Starting unlocked matters because the padlock toggles: a handler reached twice would lock and
  // unlock again, and the check would fail.
  main->Check1->setChecked(false);
  mouse(main->picLock, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  mouse(main->picLock, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
  EXPECT_TRUE(main->Check1->isChecked()) << "a click on the padlock locks the details";

  // One question for one key; a second would find no answer and fail.
  ui->ExpectMsgBox(MsgResult::No, "RQ0000001?", "Delete Item?");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(main->MF1, &press);

  // The bar moves by the pointer's y within it, not by the distance from the press: pressed at 1
  // and moved to 21 it goes down 21 pixels, not 20. The release at 21 must add nothing more.
  const int top = main->SizerTop();
  mouse(main->picSizer, QEvent::MouseButtonPress, QPoint(5, 1), Qt::LeftButton);
  mouse(main->picSizer, QEvent::MouseMove, QPoint(5, 21), Qt::LeftButton);
  mouse(main->picSizer, QEvent::MouseButtonRelease, QPoint(5, 21), Qt::NoButton);
  EXPECT_EQ(main->SizerTop(), top + PxToTwips(21)) << "the bar follows the pointer";
  main->hide();
}

TEST_F(SelectionTest, TheLockAndItsPadlock) {
  main->Check1->setChecked(false);
  const QImage open = main->picLockOpen->pixmap().toImage();
  const QImage closed = main->picLockClosed->pixmap().toImage();
  // Were the two pictures alike, the checks below would pass with the wrong padlock showing. They
  // are compared as images because QPixmap offers no comparison by content.
  ASSERT_NE(open, closed);
  main->picLock_Click();
  EXPECT_TRUE(main->Check1->isChecked());
  EXPECT_EQ(main->picLock->pixmap().toImage(), closed);
  main->picLock_Click();
  EXPECT_FALSE(main->Check1->isChecked());
  EXPECT_EQ(main->picLock->pixmap().toImage(), open);
}

TEST_F(SelectionTest, CtrlFFindsAnItemByItsDigits) {
  struct Case {
    std::optional<QString> answer;
    const char* found;  // nullptr: not found message; "": nothing at all
  };
  // The answer is read as its leading number, whatever prefix the item has: " 0000010 " gives 10
  // and finds RQ0000010, "12abc" gives 12 and finds PO0000012. Text without a leading number and
  // the unused number 77 both bring the message, while a blank or cancelled answer ends quietly.
  const Case cases[] = {{QString("3"), "PO0000003"},
                        {QString(" 0000010 "), "RQ0000010"},
                        {QString("12abc"), "PO0000012"},
                        {QString("abc"), nullptr},
                        {QString("77"), nullptr},
                        {QString("  "), ""},
                        {std::nullopt, ""}};
  for (const Case& c : cases) {
    // Every case starts from the same item, so a search that finds nothing can be told by the
    // number that stayed.
    Click("RQ0000001");
    ui->ExpectInput(c.answer, "Enter Item Number.\r\n(Do not include prefixes such as PO or RQ)");
    if (c.found == nullptr) ui->ExpectOk("Item number not found.");
    // Shift is held as well to show that Ctrl+F tolerates it. The key counts as handled even when
    // the question is cancelled.
    EXPECT_TRUE(main->Form_KeyDown(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
    const QString expected = c.found && *c.found ? QString(c.found) : QString("RQ0000001");
    EXPECT_EQ(main->lblNumber->text(), expected) << (c.answer ? c.answer->toStdString() : "cancelled");
    if (c.found && *c.found) {
      const int row = RowOf(c.found);
      EXPECT_EQ(main->MF1->Row(), row);
      EXPECT_EQ(main->MF1->Col(), 0);
      // CellFontUnderline() reads the current cell, and the search leaves column 0 current; the
      // number is in column 2.
      main->MF1->SetCol(2);
      EXPECT_TRUE(main->MF1->CellFontUnderline());
    }
  }
  EXPECT_EQ(ui->Asked().back().title, "Item Search");

  // Without Ctrl, or in the tree view, nothing is asked.
  EXPECT_FALSE(main->Form_KeyDown(Qt::Key_F, Qt::ShiftModifier));
  main->Picture39->show();
  EXPECT_FALSE(main->Form_KeyDown(Qt::Key_F, Qt::ControlModifier));
}

TEST_F(SelectionTest, TheFirstActivationThatFindsItemsSelectsTheStartRow) {
  main->show();
  // This switch marks the first activation as done. Clearing it lets the fixture's window go
  // through a first activation again.
  State().MainWindowActivated = false;
  State().PendingAlertItem = " PO0000005 ";
  State().AlertItemRow = static_cast<int16_t>(RowOf("PO0000005"));
  // Another row is made current, so that showing PO0000005 can come only from the activation. The
  // alert number carries blanks, which must not get in the way.
  main->MF1->SetRow(1);
  main->Form_Activate();
  EXPECT_EQ(main->lblNumber->text(), "PO0000005");
  EXPECT_TRUE(State().MainWindowActivated.On());
  // Later activations leave the selection alone.
  main->MF1->SetRow(2);
  main->Form_Activate();
  EXPECT_EQ(main->lblNumber->text(), "PO0000005");

  // An empty listing leaves the first selection for a later activation.
  State().MainWindowActivated = false;
  // No supplier matches, so the listing is empty; setting the switch now would use up the first
  // selection with nothing to select.
  SetFilters("ALL", "ALL", "", "NO SUCH SUPPLIER");
  LoadListing(*main);
  main->Form_Activate();
  EXPECT_FALSE(State().MainWindowActivated.On());
  main->hide();
}

TEST_F(SelectionTest, TheTwoPaneStates) {
  Click("PO0000012");  // approved: Unapprove open to the administrator
  // A marker text, so that the empty label below proves clearing and not just a field that was
  // blank before.
  main->lblOriginator->setText("X");
  main->ClearItemPane();
  // isHidden() tells a control's own state. isVisible() would be false for all of them here,
  // because the main window itself is not shown.
  EXPECT_TRUE(main->picHeaderFrame->isHidden());
  EXPECT_FALSE(main->picNoItems->isHidden());
  EXPECT_EQ(main->lblOriginator->text(), "");
  EXPECT_TRUE(main->menUnapprovePO->isEnabled()) << "left as it was";
  for (QAction* a : {main->menBulk2, main->menForcedDelete, main->mnuPRS2, main->menUrgentOn, main->menOrdered2}) {
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
  EXPECT_FALSE(main->cmdMerge->isEnabled());
  EXPECT_FALSE(main->cmdApprove->isHidden());

  // The argument 1 swaps the panes and puts Submit in the place of Approve, but enables nothing,
  // so the buttons stay closed from ClearItemPane().
  main->ShowItemPane(1);
  EXPECT_FALSE(main->picHeaderFrame->isHidden());
  EXPECT_TRUE(main->picNoItems->isHidden());
  EXPECT_TRUE(main->cmdApprove->isHidden());
  EXPECT_FALSE(main->cmdSubmit->isHidden());
  EXPECT_FALSE(main->cmdSubmit->isEnabled()) << "panes only";
  EXPECT_FALSE(main->cmdDelete->isEnabled());

  State().UserAccessLevel = "0";
  // With 0 the call opens Submit, Delete and Edit even for level 0. The item has to be displayed
  // afterwards, because that step takes away what the account may not do.
  main->ShowItemPane(0);
  EXPECT_TRUE(main->cmdSubmit->isEnabled());
  EXPECT_TRUE(main->cmdDelete->isEnabled());
  EXPECT_TRUE(main->cmdEdit->isEnabled());
  EXPECT_FALSE(main->menForcedDelete2->isEnabled());
  EXPECT_FALSE(main->menUrgentOn->isEnabled()) << "level 0 keeps the urgent entries as they were";
  // The display that follows decides last.
  main->MF1_Click();
  EXPECT_FALSE(main->cmdDelete->isEnabled());
  EXPECT_FALSE(main->cmdEdit->isEnabled());
}

}  // namespace
}  // namespace veltrane::test
