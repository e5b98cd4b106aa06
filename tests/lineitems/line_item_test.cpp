/*
 * Drives the line window against the fixture's databases and the editor's grid. A typical test
 * opens a window, fills boxes by setter, by key rule or by key event, calls a click handler, and
 * compares the grid row and the window's result; reopening the row with mode 1 shows how it is
 * read back. Boxes and modal windows are announced to ui before the step that raises them, because
 * that step does not return until they are answered. Two tests go through the editor's own openers
 * instead of Open.
 */
#include "line_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "common/retry.h"
#include "common/twips.h"
#include "lineitems/part_entry.h"
#include "platform/ui/flex_grid.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Separates the four description boxes within one grid cell and also stands before the bracket of
// a part entry. That is why a description box drops it when typed, while the M/V number box takes
// it.
const QString kDot = QString(kMiddleDot);

class LineItem : public LineItemTest {};

}  // namespace

// With Check1 ticked a save appends its row, clears the number box and leaves the window open, so
// one window can save three lines. Save leaves the window's own count label at "1 of 1", while the
// editor's total goes up.
TEST_F(LineItem, ThreeKeepVisibleSavesAppendRowsOneToThreeAndEachSetsTheCurrency) {
  auto w = Open(0);
  ASSERT_EQ(w->lblCount->text(), "1 of 1");
  ASSERT_TRUE(w->cboCurrency->isEnabled());
  w->Check1->setChecked(true);
  ASSERT_TRUE(w->SelectItemType("GENERAL ITEM"));
  const char* currencies[] = {"CAD", "EUR", "USD"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    w->txtMfgPN->setText(QString("MV-%1").arg(i + 1));
    w->txtQty->setText("2");
    w->txtCost->setText("1.5");
    w->cboCurrency->setCurrentText(currencies[i]);
    w->cmdSave_Click();
    // Lines plus the heading: after the first save, with i at 0, there are two rows and the line
    // is in row 1.
    EXPECT_EQ(editor->Flx1->Rows(), i + 2);
    EXPECT_EQ(editor->Flx1->TextMatrix(i + 1, 0), QString::number(i + 1));
    EXPECT_EQ(editor->Flx1->TextMatrix(i + 1, 3), QString("MV-%1").arg(i + 1));
    EXPECT_EQ(editor->lblTotalCount->text(), QString::number(i + 1));
    EXPECT_EQ(w->lblCount->text(), "1 of 1");
    EXPECT_EQ(editor->lblCurrFix->text(), currencies[i]);
    EXPECT_TRUE(w->txtMfgPN->text().isEmpty());
    EXPECT_EQ(w->result(), 0) << "the window stays open";
  }
  EXPECT_TRUE(ui->Asked().empty());
}

// Four boxes are joined with three dots even when some are empty, so every text finds its own box
// again: PUMP, nothing, IT`S and nothing become PUMP, two dots, IT`S and one dot.
TEST_F(LineItem, TheRowFormatAndTheDotJoinedDescriptionRoundTrip) {
  editor->lblCurrFix->setText("USD");
  AddGridRow({"1", "GENERAL ITEM", "", "A-1", "X" + kDot + kDot + kDot, "1.0", "EA", "1.00", "NONE", "", "", ""});
  auto w = Open(0);
  EXPECT_EQ(w->lblCount->text(), "2 of 2");
  EXPECT_FALSE(w->cboCurrency->isEnabled());
  w->SelectItemType("GENERAL ITEM");
  // The keys go through the rules here. The number keeps its dot and loses the bar, the
  // description loses both, and the apostrophe typed below turns into a backtick.
  Type(w->txtMfgPN, "mv" + kDot + "9|");
  Type(w->txtDesc1, "pump" + kDot + "|");
  Type(w->txtDesc3, "it's");
  w->cboUOM->setCurrentText("BOX");
  Type(w->txtCost, "-25.5");
  w->cmdSave_Click();
  // Saving formats the numbers, so an empty quantity is stored as 0.0 and -25.5 as -25.50. A cost
  // centre box that shows nothing is stored as NONE.
  EXPECT_EQ(GridRow(2), (QStringList{"2", "GENERAL ITEM", "", "MV" + kDot + "9", "PUMP" + kDot + kDot + "IT`S" + kDot,
                                     "0.0", "BOX", "-25.50", "NONE", "", "", ""}));
  EXPECT_EQ(w->txtQty->text(), "0") << "an empty quantity becomes 0 in the box";
  EXPECT_EQ(editor->lblCurrFix->text(), "USD") << "a later line leaves the document's currency alone";

  auto again = Open(1, 2);
  EXPECT_EQ(again->lblCount->text(), "2 of 2");
  EXPECT_EQ(again->txtDesc1->text(), "PUMP");
  EXPECT_EQ(again->txtDesc2->text(), "");
  EXPECT_EQ(again->txtDesc3->text(), "IT`S");
  EXPECT_EQ(again->txtDesc4->text(), "");
  EXPECT_FALSE(again->cboCurrency->isEnabled()) << "line 2 of 2";
  again->cmdSave_Click();
  EXPECT_EQ(GridRow(2)[4], "PUMP" + kDot + kDot + "IT`S" + kDot) << "saving the copy back changes nothing";
  EXPECT_EQ(editor->Flx1->Rows(), 3);
}

// Every refused row breaks one check and satisfies the others, so the box that appears belongs to
// that check. A missing item type is refused without a box.
TEST_F(LineItem, TheSaveChecksRefuseInOrderAndWriteNothing) {
  // The stored item says 5.5 of MV-R were received; the editor's number label set next is what
  // ties the grid to it.
  AddStoredItem("PO0000001", {{"MV-R", "5.5"}});
  editor->lblNumber->setText("PO0000001");
  AddGridRow({"1", "GENERAL ITEM", "", "MV-R", "R" + kDot + kDot + kDot, "6.0", "EA", "1.00", "NONE", "5.5", "", ""});
  AddGridRow({"2", "GENERAL ITEM", "", "MV-B", "B" + kDot + kDot + kDot, "1.0", "EA", "1.00", "NONE", "", "", ""});

  struct Case {
    const char* name;
    int mode, row;
    const char *type, *mfg, *qty, *cost;
    const char* message;  // nullptr: accepted (or refused without a box)
    const char* title;
    bool saved;
  } cases[] = {
      {"no item type", 0, 0, "", "MV-N", "1", "1", nullptr, nullptr, false},
      {"cost with a trailing minus", 0, 0, "GENERAL ITEM", "MV-N", "1", "25-", "negative indicator must preceed",
       "Invalid Cost", false},
      {"no M/V number", 0, 0, "GENERAL ITEM", "  ", "1", "1", "Manufacturer's part number", "Missing Item", false},
      {"inventoried without a part", 0, 0, "INVENTORIED ITEM", "MV-N", "1", "1", "must select or enter a part",
       "Missing Item", false},
      {"another row's number, other case and blanks", 0, 0, "GENERAL ITEM", " mv-b ", "1", "1",
       "already exists in the line item listing", "Duplicate Item", false},
      {"below the received quantity", 1, 1, "GENERAL ITEM", "MV-R", "3", "1",
       "(You've already received a quantity of 5.5 of this item.)", "Invalid Quantity", false},
      {"equal to the received quantity, own number", 1, 1, "GENERAL ITEM", "MV-R", "5.5", "1", nullptr, nullptr, true},
      {"a new number", 0, 0, "GENERAL ITEM", "MV-N", "1", "-25", nullptr, nullptr, true},
  };
  // The rows share one editor, so an accepted save is still there for the next row. The two
  // accepted rows therefore stand last: one changes row 1, the other appends row 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both snapshots are taken before the window opens, so a refused save can be shown to have
    // left the grid alone.
    const int rowsBefore = editor->Flx1->Rows();
    const QStringList row1 = GridRow(1);
    auto w = Open(c.mode, c.row);
    if (QString(c.type).isEmpty()) {
      w->cboItemType->setCurrentIndex(-1);
    } else {
      w->SelectItemType(c.type);
    }
    // Leaves no part chosen, which is what the inventoried row is refused for.
    w->cboItem->setCurrentIndex(-1);
    // The box is read-only on a received line and then keeps the number loaded from the row, which
    // is the same MV-R the table names.
    if (!w->txtMfgPN->isReadOnly()) w->txtMfgPN->setText(c.mfg);
    w->txtQty->setText(c.qty);
    w->txtCost->setText(c.cost);
    if (c.message) ui->ExpectMsgBox(MsgResult::OK, c.message, c.title);
    w->cmdSave_Click();
    EXPECT_EQ(w->result(), c.saved ? int(QDialog::Accepted) : 0);
    if (!c.saved) {
      EXPECT_EQ(editor->Flx1->Rows(), rowsBefore);
      EXPECT_EQ(GridRow(1), row1);
    }
    // An expected box that is left over means the check it belongs to never spoke up.
    EXPECT_TRUE(ui->Unused().isEmpty());
  }
  // Equal to what was received is enough: 5.5 passes against 5.5, where 3 was refused.
  EXPECT_EQ(editor->Flx1->TextMatrix(1, 5), "5.5");
  EXPECT_EQ(editor->Flx1->TextMatrix(1, 9), "5.5") << "the received column is the editor's own";
  EXPECT_EQ(editor->Flx1->TextMatrix(3, 7), "-25.00");
}

// Received quantities are looked up by item number and M/V number, so a changed number would find
// no receipt and let the quantity fall below it. Here 4 were received, 1 is asked for, and the row
// keeps its 6.0.
TEST_F(LineItem, AReceivedLineKeepsItsMVNumberSoTheReceivedCheckStillFindsIt) {
  AddStoredItem("PO0000001", {{"MV-R", "4"}});
  editor->lblNumber->setText("PO0000001");
  AddGridRow({"1", "GENERAL ITEM", "", "MV-R", "R" + kDot + kDot + kDot, "6.0", "EA", "1.00", "NONE", "4.0", "", ""});
  auto w = Open(1, 1);
  EXPECT_TRUE(w->txtMfgPN->isReadOnly());
  // Even a number changed from code is checked under the stored one.
  w->txtMfgPN->setText("MV-OTHER");
  w->txtQty->setText("1");
  ui->ExpectMsgBox(MsgResult::OK, "received a quantity of 4.0", "Invalid Quantity");
  w->cmdSave_Click();
  EXPECT_EQ(editor->Flx1->TextMatrix(1, 5), "6.0");
}

// A lookup that fails also stops the save, since the quantity could not be checked.
// ReceivedCheckFailed tells this apart from a quantity that is too low, and no second box follows.
TEST_F(LineItem, AFailedReceivedCheckShowsOnlyItsFailureBox) {
  editor->lblNumber->setText("PO0000001");
  auto w = Open(0);
  w->SelectItemType("GENERAL ITEM");
  w->txtMfgPN->setText("MV-1");
  w->txtQty->setText("1");
  // Moved away only after the window has loaded, so the read that fails is the one made by the
  // save.
  State().ActivePath = tmp_.Path() + "/nowhere";
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM153 : Retrieval Error");
  w->cmdSave_Click();
  EXPECT_TRUE(w->ReceivedCheckFailed());
  EXPECT_EQ(editor->Flx1->Rows(), 1);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(LineItem, ALineOfAClosedItemIsReadOnly) {
  editor->lblStatus->setText("CLOSED");
  editor->lblNumber->setText("PO0000001");
  AddGridRow({"1", "INVENTORIED ITEM", "PMP-10", "AC-PMP10", "X" + kDot + kDot + kDot, "1.0", "EA", "12.50", "SAFETY",
              "1.0", "M", ""});
  editor->Flx1->SetRow(1);
  // The body runs inside cmdEdit_Click while the window is open, and its return value ends the
  // modal call, so it has to be registered before the click.
  ui->ExpectModalOf<frmLineItem>([&](frmLineItem& w) {
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.Check1->isVisibleTo(&w));
    // The list holds just the line's own part, with the description as the part table spells it
    // and without the letter and price of a supplier entry.
    EXPECT_EQ(Entries(w.cboItem), QStringList{"PMP-10 : Pump seal"});
    EXPECT_EQ(w.cboItem->currentText(), "PMP-10 : Pump seal");
    for (QLineEdit* box : {w.txtMfgPN, w.txtQty, w.txtCost, w.txtDesc1, w.txtDesc4}) EXPECT_TRUE(box->isReadOnly());
    for (QComboBox* box : {w.cboItemType, w.cboItem, w.cboUOM, w.cboCurrency, w.cboCostCenter}) {
      EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(w.cboCostCenter->currentText(), "SAFETY");
    w.cmdClose_Click();
    return 0;
  });
  editor->cmdEdit_Click();
  EXPECT_EQ(GridRow(1)[3], "AC-PMP10");
}

// Three states of the equipment data give three cost centre lists. With accounts there is a blank
// entry and nothing is chosen; with an empty table NONE follows the blank and is chosen; without a
// data path NONE stands alone and the currencies are empty. The blank entry is a single space, not
// an empty text.
TEST_F(LineItem, ReferenceListsComeSortedAndUpperCasedAndStandInWhenTheEquipmentAddInIsAbsent) {
  auto w = Open(0);
  EXPECT_EQ(Entries(w->cboCurrency), (QStringList{"CAD", "EUR", "USD"}));
  EXPECT_EQ(Entries(w->cboUOM), (QStringList{"BOX", "EA"}));
  EXPECT_EQ(Entries(w->cboCostCenter), (QStringList{" ", "MAINT-100", "SAFETY"}));
  EXPECT_EQ(w->cboCostCenter->currentIndex(), -1);

  Equipment("DELETE FROM CostCenters");
  auto empty = Open(0);
  EXPECT_EQ(Entries(empty->cboCostCenter), (QStringList{" ", "NONE"}));
  EXPECT_EQ(empty->cboCostCenter->currentText(), "NONE");

  State().EquipmentDataPath.clear();
  auto absent = Open(0);
  EXPECT_TRUE(Entries(absent->cboCurrency).isEmpty());
  EXPECT_EQ(Entries(absent->cboCostCenter), QStringList{"NONE"});
  EXPECT_EQ(absent->cboCostCenter->currentText(), "NONE");
  // A missing add-in is an ordinary setup and raises no box, unlike a database that is there but
  // cannot be read.
  EXPECT_TRUE(ui->Asked().empty());
}

// The supplier has five links and three are listed. OLD-1 is an inactive part, and the M link of
// BLT-2 is itself inactive. PMP-10 appears twice because it has an M and a V link, each with its
// own price.
TEST_F(LineItem, TheSupplierListHoldsOneEntryPerActiveLinkToAnActivePart) {
  auto w = Open(0);
  EXPECT_EQ(w->cboItemType->currentText(), "INVENTORIED ITEM");
  EXPECT_EQ(Entries(w->cboItem),
            (QStringList{"BLT-2 : BELT " + kDot + " [V @ 7.00]", "PMP-10 : PUMP SEAL " + kDot + " [M @ 12.50]",
                         "PMP-10 : PUMP SEAL " + kDot + " [V @ 13.00]"}));
  // The supplier is matched without regard to case: the link was stored under capitals.
  editor->cboSupplier->setEditText("zed parts");
  auto zed = Open(0);
  EXPECT_EQ(Entries(zed->cboItem), QStringList{"BLT-2 : BELT " + kDot + " [V @ UNDEFINED COST]"});

  // Without inventory data there are no parts to choose, so general lines are the only type
  // offered.
  State().InventoryDataPath.clear();
  auto general = Open(0);
  EXPECT_EQ(general->cboItemType->currentText(), "GENERAL ITEM");
  EXPECT_EQ(Entries(general->cboItemType), QStringList{"GENERAL ITEM"});
  EXPECT_FALSE(general->cboItem->isEnabled());
  EXPECT_EQ(general->cboCurrency->currentText(), "USD") << "the default currency of general lines";
}

// The bracket of the chosen entry decides which link fills the line. V at 13.00 gives AC-V-PMP10,
// model PX-7 and cost 13; the M entry of the same part would give AC-PMP10 and 12.5.
TEST_F(LineItem, ChoosingAPartFillsTheLineFromThePartAndItsLink) {
  auto w = Open(0);
  ASSERT_TRUE(w->SelectItem("PMP-10 : PUMP SEAL " + kDot + " [V @ 13.00]"));
  EXPECT_EQ(w->txtDesc1->text(), "PMP-10 : Pump seal");
  EXPECT_EQ(w->txtDesc2->text(), "MODEL: PX-7");
  EXPECT_EQ(w->cboUOM->currentText(), "EA");
  EXPECT_EQ(w->cboCurrency->currentText(), "EUR");
  EXPECT_EQ(w->cboCostCenter->currentText(), "SAFETY") << "the part's own cost centre (UseWHCC NO)";
  EXPECT_EQ(w->txtMfgPN->text(), "AC-V-PMP10");
  EXPECT_EQ(w->txtCost->text(), "13");
  w->txtQty->setText("2");
  w->cmdSave_Click();
  // The box showed the cost as stored, 13, and the save writes it as 13.00. The link letter V goes
  // into column 10.
  EXPECT_EQ(GridRow(1), (QStringList{"1", "INVENTORIED ITEM", "PMP-10", "AC-V-PMP10",
                                     "PMP-10 : Pump seal" + kDot + "MODEL: PX-7" + kDot + kDot, "2.0", "EA", "13.00",
                                     "SAFETY", "", "V", ""}));
  EXPECT_EQ(editor->lblCurrFix->text(), "EUR");

  // A cost centre missing from the list is added when the box shows nothing.
  auto second = Open(0);
  EXPECT_FALSE(second->cboCurrency->isEnabled());
  ASSERT_TRUE(second->SelectItem("BLT-2 : BELT " + kDot + " [V @ 7.00]"));
  EXPECT_EQ(second->cboCostCenter->currentText(), "SHOP-9");
  EXPECT_EQ(second->cboCurrency->currentText(), "EUR") << "the locked document currency stays";
  EXPECT_EQ(second->txtDesc2->text(), "");

  // A part whose cost centre comes from the warehouse leaves the blank entry.
  Inventory("UPDATE tItems SET UseWHCC = 'YES' WHERE Item = 'BLT-2'");
  // Another account is chosen first, so the blank entry seen afterwards must come from the fill
  // and cannot be left over.
  second->cboCostCenter->setCurrentIndex(second->cboCostCenter->findText("MAINT-100"));
  // Fills again from the tables without a new choice, which is how the change to UseWHCC reaches a
  // window already open.
  second->cboItem_Click();
  EXPECT_EQ(second->cboCostCenter->currentText(), " ");
  EXPECT_TRUE(ui->Asked().empty());
}

// With Check2 ticked, a choice may be one stop on the way through the list, so the part is not
// fetched until the list is left.
TEST_F(LineItem, MultiKeySearchFillsOnlyOnLeavingTheList) {
  auto w = Open(0);
  w->Check2->setChecked(true);
  ASSERT_TRUE(w->SelectItem("PMP-10 : PUMP SEAL " + kDot + " [M @ 12.50]"));
  EXPECT_TRUE(w->txtMfgPN->text().isEmpty());
  // Called directly because the window is never shown and so has no focus to lose.
  w->cboItem_LostFocus();
  EXPECT_EQ(w->txtMfgPN->text(), "AC-PMP10");
}

// The row says 11.5 while the supplier now asks 12.50, so no listed entry matches. The window adds
// one made from the row, with the price as the row has it, and the saved line still carries part
// PMP-10 and letter M.
TEST_F(LineItem, EditingALineWhosePriceChangedAddsItsOwnEntryAndKeepsItsPart) {
  AddGridRow({"1", "INVENTORIED ITEM", "PMP-10", "AC-PMP10", "PMP-10 : Pump seal" + kDot + kDot + kDot, "1.0", "EA",
              "11.5", "MAINT-100", "", "M", ""});
  editor->lblCurrFix->setText("EUR");
  auto w = Open(1, 1);
  const QString own = "PMP-10 : Pump seal " + kDot + " [M @ 11.5]";
  EXPECT_EQ(w->cboItem->currentText(), own);
  // isVisibleTo asks whether the picture would show if the window did; isVisible would be false
  // here, as the window is not shown.
  EXPECT_TRUE(w->picOR->isVisibleTo(w.get()));
  EXPECT_EQ(w->txtCost->text(), "11.5") << "the row's values overwrite the fill";
  EXPECT_EQ(w->cboCostCenter->currentText(), "MAINT-100");
  EXPECT_TRUE(w->cboCurrency->isEnabled()) << "the only line";
  w->cmdSave_Click();
  EXPECT_EQ(GridRow(1)[2], "PMP-10");
  EXPECT_EQ(GridRow(1)[7], "11.50");
  EXPECT_EQ(GridRow(1)[10], "M");
}

// Placeholder means there is no part, Loaded that the file was read, and Marker that the part
// names a file which is not there. The path in State() follows the part even when the file is
// missing, and is emptied for a general line.
TEST_F(LineItem, PicturesFollowThePartAndAMissingFileShowsTheMarker) {
  const QString picture = tmp_.File("pump.svg");
  {
    // Closed at the end of this block, so the picture is complete on disk before the window reads
    // it.
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect width='40' height='30'/></svg>");
  }
  Inventory("UPDATE tItems SET ImagePath = ? WHERE Item = 'PMP-10'", {picture});
  Inventory("UPDATE tItems SET ImagePath = ? WHERE Item = 'BLT-2'", {tmp_.File("gone.png")});
  auto w = Open(0);
  EXPECT_EQ(w->ShownPicture(), frmLineItem::Picture::Placeholder);
  w->SelectItem("PMP-10 : PUMP SEAL " + kDot + " [M @ 12.50]");
  EXPECT_EQ(w->ShownPicture(), frmLineItem::Picture::Loaded);
  EXPECT_EQ(State().LineItemImagePath, picture);
  w->SelectItem("BLT-2 : BELT " + kDot + " [V @ 7.00]");
  EXPECT_EQ(w->ShownPicture(), frmLineItem::Picture::Marker);
  EXPECT_EQ(State().LineItemImagePath, tmp_.File("gone.png"));
  w->SelectItemType("GENERAL ITEM");
  EXPECT_EQ(w->ShownPicture(), frmLineItem::Picture::Placeholder);
  EXPECT_TRUE(State().LineItemImagePath.isEmpty());
}

// Key code 113 in the part list leads to the same details as the button. The answer depends on
// what is still there: the part's details, a notice that they were removed, or an invalid link
// once the add-in is gone.
TEST_F(LineItem, TheDetailsButtonAsksTheInventoryAddIn) {
  auto w = Open(0);
  w->SelectItem("PMP-10 : PUMP SEAL " + kDot + " [M @ 12.50]");
  ui->ExpectMsgBox(MsgResult::OK, "Part: PMP-10");
  w->cboItem_KeyDown(113, 0);
  // The loaded list still shows the entry, so the details are now asked for a part that no longer
  // exists.
  Inventory("DELETE FROM tItems WHERE Item = 'PMP-10'");
  ui->ExpectMsgBox(MsgResult::OK, "Information for this item has been removed.", "Missing Information");
  w->cmdShowDetails_Click();
  platform::UninstallAllAddIns();
  ui->ExpectMsgBox(MsgResult::OK, "HOLTSPAR add-in installed.", "Invalid Link");
  w->cmdShowDetails_Click();
}

// Goes through the editor's own add command, which does the counting and locking that Open
// otherwise imitates and brings the totals up to date once the window closes.
TEST_F(LineItem, TheAddOpenerCountsLinesLocksTheCurrencyAndRecomputesTotals) {
  AddGridRow({"1", "GENERAL ITEM", "", "A-1", kDot + kDot + kDot, "2.0", "EA", "3.00", "NONE", "", "", ""});
  editor->lblCurrFix->setText("CAD");
  State().MultiKeySearchDefault = true;
  ui->ExpectModalOf<frmLineItem>([&](frmLineItem& w) {
    EXPECT_EQ(w.lblCount->text(), "2 of 2");
    EXPECT_EQ(w.cboCurrency->currentText(), "CAD");
    EXPECT_FALSE(w.cboCurrency->isEnabled());
    EXPECT_TRUE(w.Check2->isChecked());
    w.SelectItemType("GENERAL ITEM");
    w.txtMfgPN->setText("B-2");
    w.txtQty->setText("1");
    w.txtCost->setText("4");
    w.cmdSave_Click();
    // Hands the result set by the save back to the opener, as closing the window by hand would.
    return int(w.result());
  });
  editor->Command3_Click();
  // 2 at 3.00 from the existing row plus 1 at 4 from the new one.
  EXPECT_EQ(editor->lblSubTotal->text(), "10.00");
  EXPECT_EQ(editor->lblCurrFix->text(), "CAD");
}

// Sends real key events to the widgets, so it also proves that each of these boxes is connected to
// its rule, which a direct call to the rule would not.
TEST_F(LineItem, TypedKeysReachTheBoxesThroughTheirRules) {
  auto w = Open(0);
  // For characters the rule goes by the event's text, so Qt::Key_unknown will do. Backspace below
  // is sent with its real key.
  auto press = [](QWidget* box, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &down);
  };
  for (const QString& key : {QString("m"), QString("|"), QString(kDot), QString("1")})
    press(w->txtMfgPN, Qt::Key_unknown, key);
  EXPECT_EQ(w->txtMfgPN->text(), "M" + kDot + "1");
  for (const QString& key : {QString("p"), QString(kDot), QString("|")}) press(w->txtDesc1, Qt::Key_unknown, key);
  EXPECT_EQ(w->txtDesc1->text(), "P");
  // The letter and the second point are dropped, so the keys 1, a, point, 5, point leave 1.5.
  for (const QString& key : {QString("1"), QString("a"), QString("."), QString("5"), QString(".")}) {
    press(w->txtQty, Qt::Key_unknown, key);
  }
  EXPECT_EQ(w->txtQty->text(), "1.5");
  press(w->txtQty, Qt::Key_Backspace, QString(QChar(8)));
  EXPECT_EQ(w->txtQty->text(), "1.");
  w->cboCurrency->setCurrentText(QString(30, 'X'));
  // Typing into an editable combo box lands in its inner line edit, so the event goes there. The
  // text already has 30 characters, so the letter is dropped.
  press(w->cboCurrency->lineEdit(), Qt::Key_unknown, "a");
  EXPECT_EQ(w->cboCurrency->currentText(), QString(30, 'X'));
  w->cboUOM->setCurrentText("");
  press(w->cboUOM->lineEdit(), Qt::Key_unknown, "b");
  EXPECT_EQ(w->cboUOM->currentText(), "B");
}

// "2,5" typed into the quantity or the cost never becomes 25: where the
// region writes numbers with a decimal comma the comma is the point, and
// elsewhere it is refused with a word.
TEST_F(LineItem, ACommaTypedIntoANumberIsItsPointOrRefusedAloud) {
  auto w = Open(0);
  w->show();
  // One event per character, so the box already holds "2" when the comma is judged.
  const auto type = [](QWidget* box, const QString& keys) {
    for (QChar c : keys) {
      QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(box, &down);
    }
  };
  for (QLineEdit* box : {w->txtQty, w->txtCost}) {
    SCOPED_TRACE(box->objectName().toStdString());
    State().DecimalSeparator = '.';
    box->clear();
    ui->ExpectMsgBox(MsgResult::OK, "decimal separator", "Invalid Character");
    type(box, "2,");
    EXPECT_EQ(box->text(), "2");
    // Changed while the window is open: the separator is read at each key, not once at loading.
    State().DecimalSeparator = ',';
    box->clear();
    type(box, "2,5");
    EXPECT_EQ(box->text(), "2.5");
  }
}

// The rows cover what a stored line may hold that the lists no longer offer. Description A, B,
// nothing, D returns to its four boxes with the gap in place, and the currency is locked because
// there are three lines.
TEST_F(LineItem, EditingCopiesTheRowBackAsTheDocumentLeftIt) {
  editor->lblCurrFix->setText("CAD");
  AddGridRow({"1", "GENERAL ITEM", "", "A-1", "A" + kDot + "B" + kDot + kDot + "D", "1.0", "EA", "1.00", "GONE-CC", "",
              "", ""});
  AddGridRow(
      {"2", "INVENTORIED ITEM", "BLT-2", "AC-BLT2", kDot + kDot + kDot, "1.0", "BOX", "7.00", "NONE", "", "V", ""});
  AddGridRow({"3", "GENERAL ITEM", "", "C-3", kDot + kDot + kDot, "1.0", "EA", "1.00", "SAFETY", "", "", ""});

  auto first = Open(1, 1);
  EXPECT_EQ(first->lblCount->text(), "1 of 3");
  EXPECT_FALSE(first->cboCurrency->isEnabled());
  EXPECT_EQ(first->cboCurrency->currentText(), "CAD");
  EXPECT_EQ(
      (QStringList{first->txtDesc1->text(), first->txtDesc2->text(), first->txtDesc3->text(), first->txtDesc4->text()}),
      (QStringList{"A", "B", "", "D"}));
  EXPECT_EQ(first->cboCostCenter->currentIndex(), -1) << "a cost centre no longer listed shows nothing";
  first->cmdSave_Click();
  // The unlisted account showed as nothing, and an empty choice is saved as NONE, so saving
  // replaces the old account.
  EXPECT_EQ(GridRow(1)[8], "NONE");
  EXPECT_EQ(GridRow(1)[0], "1") << "the line number is kept";

  auto second = Open(1, 2);
  EXPECT_EQ(second->cboItem->currentText(), "BLT-2 : BELT " + kDot + " [V @ 7.00]");
  EXPECT_FALSE(second->picOR->isVisibleTo(second.get())) << "the supplier's own entry matches";
  // NONE in the row is shown as the blank entry, because the list has no NONE while accounts
  // exist.
  EXPECT_EQ(second->cboCostCenter->currentText(), " ");

  // Without the inventory add-in, an inventoried line keeps its type.
  State().InventoryDataPath.clear();
  auto offline = Open(1, 2);
  EXPECT_EQ(Entries(offline->cboItemType), (QStringList{"GENERAL ITEM", "INVENTORIED ITEM"}));
  EXPECT_EQ(offline->cboItemType->currentText(), "INVENTORIED ITEM");
  // The extra type is offered to a line that already has it, not to a general line.
  auto general = Open(1, 3);
  EXPECT_EQ(Entries(general->cboItemType), QStringList{"GENERAL ITEM"});
}

// The file exists but is no database, so each of the three lists fails on its own and raises its
// own box. One failure does not stop the other reads or the opening of the window.
TEST_F(LineItem, UnreadableReferenceListsAreReportedEachUnderItsOwnCodeAndTheWindowStillOpens) {
  const QString broken = tmp_.Path() + "/broken";
  QDir().mkpath(broken);
  QFile file(QDir(broken).filePath(kEquipmentDb));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("this is not a database file at all, just text that fills a page of it");
  // Closed first so that the text is on disk when the window tries to read it.
  file.close();
  State().EquipmentDataPath = broken;
  for (const char* code : {"RM109", "RM110", "RM111"}) {
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", QString(code) + " : Retrieval Error");
  }
  auto w = Open(0);
  // NONE stands in for missing or empty data, not for a failed read.
  EXPECT_EQ(w->cboCostCenter->count(), 0);
  EXPECT_EQ(w->cboItemType->currentText(), "INVENTORIED ITEM");
}

// Tab walks the fields in the order a line is filled in and reaches the
// buttons only after them: a description typed after the M/V part number
// lands in the description, never on a button beside it.
TEST_F(LineItem, TabFollowsTheFieldsAndLeavesTheButtonsForLast) {
  auto w = Open(0);
  w->show();
  w->activateWindow();
  // Keyboard focus needs a shown, active window; without one focusWidget() would give nothing to
  // send Tab to.
  QApplication::setActiveWindow(w.get());
  const std::vector<std::pair<QWidget*, QString>> names = {
      {w->cboItemType, "cboItemType"}, {w->cboItem, "cboItem"},         {w->txtMfgPN, "txtMfgPN"},
      {w->txtDesc1, "txtDesc1"},       {w->txtDesc2, "txtDesc2"},       {w->txtDesc3, "txtDesc3"},
      {w->txtDesc4, "txtDesc4"},       {w->txtQty, "txtQty"},           {w->cboUOM, "cboUOM"},
      {w->txtCost, "txtCost"},         {w->cboCurrency, "cboCurrency"}, {w->cboCostCenter, "cboCostCenter"},
      {w->cmdSave, "cmdSave"},         {w->Command14, "Command14"},     {w->Check1, "Check1"},
      {w->cmdClose, "cmdClose"},       {w->Check2, "Check2"},           {w->cmdShowDetails, "cmdShowDetails"},
      {w->cmdHier, "cmdHier"},         {w->Command1, "Command1"}};
  // Focus may sit on a widget inside a combo box, so the search climbs through the parents until
  // it meets a listed field. Otherwise it gives the class name, so a mismatch shows where the
  // focus went.
  const auto nameOf = [&](QWidget* focused) {
    for (QWidget* at = focused; at; at = at->parentWidget()) {
      for (const auto& [widget, name] : names) {
        if (widget == at) return name;
      }
    }
    return focused ? QString(focused->metaObject()->className()) : QString("(none)");
  };
  w->cboItemType->setFocus();
  QStringList visited;
  // One step more than there are names: with 20 fields the 21st visit must be cboItemType again,
  // which shows that the order closes into a ring.
  for (size_t i = 0; i <= names.size(); ++i) {
    visited << nameOf(QApplication::focusWidget());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(QApplication::focusWidget(), &tab);
  }
  EXPECT_EQ(visited, (QStringList{"cboItemType", "cboItem",   "txtMfgPN",   "txtDesc1", "txtDesc2",    "txtDesc3",
                                  "txtDesc4",    "txtQty",    "cboUOM",     "txtCost",  "cboCurrency", "cboCostCenter",
                                  "cmdSave",     "Command14", "Check1",     "cmdClose", "Check2",      "cmdShowDetails",
                                  "cmdHier",     "Command1",  "cboItemType"}));
}

// The window keeps its width whatever the supplier's part list holds: it
// neither widens for a long part description nor narrows on the next opening.
TEST_F(LineItem, TheWindowKeepsItsWidthWhateverThePartListHolds) {
  // Its entry in the part list is far longer than the others, which would widen a window that
  // sized itself to its contents.
  AddPart("LNG-1", QString("Hydraulic pump seal kit for the north conveyor drive, complete with gaskets"), "YES", "EA",
          "USD", "YES", "");
  AddLink("LNG-1", "ACME SUPPLY", "1", "99", "AC-LNG1", "", "1");
  QList<int> widths;
  // The list is opened long, unused and long again, so both a widening and a change carried into
  // the next opening would show up as unequal widths.
  for (const QString& type : {"INVENTORIED ITEM", "GENERAL ITEM", "INVENTORIED ITEM"}) {
    auto w = Open(0);
    w->SelectItemType(type);
    w->show();
    // Lets the layout work caused by showing the window finish before the width is read.
    QCoreApplication::processEvents();
    widths << w->width();
  }
  EXPECT_EQ(widths, (QList<int>{TwipsToPx(8895), TwipsToPx(8895), TwipsToPx(8895)}));
}
