// The receiving window driven as a user would: opened from the main
// window, lines entered in the line receipt dialog, and each of its
// commands with its questions, messages and what it stores.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "lineitems/ui/frm_side_dialogs.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "receiving/ui/frm_ordered.h"
#include "receiving/ui/frm_rec_item.h"
#include "receiving/ui/frm_receive.h"
#include "receiving_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

namespace veltrane::test {
namespace {

// Each test gets a main window that already lists and has selected the fixture's order. Expected
// dialogs, questions and answers are queued on `ui` before the call that raises them, since a
// modal call does not return until it has been answered. Results are then read back from the
// databases, not from the window alone.
class ReceiveWindow : public ReceivingTest {
 protected:
  void SetUp() override {
    // Qt widgets can be built only once a QApplication exists, so this comes before anything that
    // creates a window.
    EnsureQtApp();
    ReceivingTest::SetUp();
    main = std::make_unique<frmMain>();
    {
      // Selecting "ALL" would otherwise emit the combo boxes' change signals while the filters are
      // still half set. The listing is loaded once, explicitly, after the blockers have gone out
      // of scope.
      const QSignalBlocker quiet1(main->cboReqStatus);
      const QSignalBlocker quiet2(main->cboStatus);
      LoadStatusFilters(*main);
      main->cboReqStatus->setCurrentIndex(main->cboReqStatus->findText("ALL"));
      main->cboStatus->setCurrentIndex(main->cboStatus->findText("ALL"));
    }
    LoadListing(*main);
    ShowOrder();
  }
  void TearDown() override {
    // The window is destroyed before the base class tears down what SetUp built underneath it.
    main.reset();
    ReceivingTest::TearDown();
  }
  // Selects the order as a click in the listing would. Row 0 holds the headings, so the search
  // starts at 1, and column 2 holds the order number. Tests that change the database through Exec
  // call this again so that the main window shows the new state before the receiving window is
  // opened. A missing order fails the test but does not stop it.
  void ShowOrder() {
    for (int r = 1; r < main->MF1->Rows(); ++r) {
      if (main->MF1->TextMatrix(r, 2) == kOrder) {
        main->MF1->SetRow(r);
        main->MF1_Click();
        return;
      }
    }
    ADD_FAILURE() << "order not listed";
  }
  // Opens the receiving window and runs `inside` on it.
  void Receive(std::function<void(frmReceive&)> inside) {
    // Queued before the click because the window is modal: `inside` runs while cmdReceive_Click is
    // still executing. Code after a Receive call therefore runs when the window is done.
    ui->ExpectModalOf<frmReceive>([inside](frmReceive& w) {
      inside(w);
      return 1;
    });
    main->cmdReceive_Click();
  }
  // Moves the grid's current cell to column 3 of the row and leaves it there. A test that relies
  // on the selected row has to select it again afterwards.
  static QColor RowColour(FlexGrid& g, int row) {
    g.SetRow(row);
    g.SetCol(3);
    return g.CellBackColor();
  }

  std::unique_ptr<frmMain> main;
};

TEST_F(ReceiveWindow, LoadsTheGridWithItsFormatsAndColours) {
  State().LineNumberFormat = "00#";
  Receive([](frmReceive& w) {
    FlexGrid& g = *w.grdReceive;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(w.lblType->text(), "Purchase Order Number: PO0000042");
    EXPECT_EQ(w.lblSupplier->text(), "ACME SUPPLY");
    const QStringList row1 = {"001", "MFG-100 (P-100)", "EA", "10.0", "4.0", "0.0", "-6.0"};
    const QStringList row2 = {"002", "GASKET SET", "12.0", "3.0", "0.0", "0.0", "-3.0"};
    for (int c = 0; c < 7; ++c) {
      EXPECT_EQ(g.TextMatrix(1, c), row1[c]) << c;
      EXPECT_EQ(g.TextMatrix(2, c), row2[c]) << c;
    }
    EXPECT_EQ(g.TextMatrix(3, rcVariance), "1.0");
    // The stored cost of this line is empty and is shown as zero.
    EXPECT_EQ(g.TextMatrix(2, rcCost), "0.00");
    EXPECT_NE(RowColour(g, 1), kRowComplete);
    EXPECT_EQ(RowColour(g, 3), kRowOverReceived);
    EXPECT_FALSE(w.Option2->isHidden());  // an administrator may override the date
  });
}

TEST_F(ReceiveWindow, APartReceiptWithASlipIsStoredWithItsHistoryAndBookedIntoStock) {
  Receive([this](frmReceive& w) {
    w.grdReceive->SetRow(1);
    // The line dialog opens for the selected row, so both the row and this handler must be in
    // place before the double click.
    ui->ExpectModalOf<frmRecItem>([this](frmRecItem& d) {
      // 4 received out of 10 ordered, as text and as the fraction the bar is drawn from.
      EXPECT_EQ(d.lblPerReceived->text(), "40% RECEIVED");
      EXPECT_DOUBLE_EQ(d.ReceivedBar(), 0.4);
      EXPECT_EQ(d.lblVar->text(), "-6.0");
      EXPECT_EQ(d.txtQty->text(), "");
      // 4 received plus 7 would make 11, more than the 10 ordered. The refusal leaves the dialog
      // open, so the same dialog then takes 2.5, which makes 6.5.
      ui->ExpectMsgBox(MsgResult::OK, "Invalid quantity. Received quantity would exceed ordered quantity.",
                       "Invalid Quantity");
      d.txtQty->setText("7");
      d.cmdSave_Click();
      d.txtQty->setText("2.5");
      d.Text1->setText(" A123 ");
      d.cmdSave_Click();
      return 1;
    });
    w.grdReceive_DblClick();
    FlexGrid& g = *w.grdReceive;
    EXPECT_EQ(g.TextMatrix(1, rcPending), "2.5");
    // 4 + 2.5 - 10 = -3.5: the pending quantity counts towards the variance before it is saved.
    EXPECT_EQ(g.TextMatrix(1, rcVariance), "-3.5");
    // The slip number was entered with blanks around it and arrives trimmed.
    EXPECT_EQ(g.TextMatrix(1, rcSlip), "A123");
    EXPECT_EQ(RowColour(g, 1), kRowChanged);
    EXPECT_FALSE(w.cmdReceiveAll->isEnabled());
    EXPECT_FALSE(w.cmdForceClose->isEnabled());
    ui->ExpectMsgBox(MsgResult::OK, "Item(s) have been successfully received.", "Success");
    // Up to here the 2.5 is held in the grid; this save moves it into the order line, its history
    // and the stock booking.
    w.cmdSave_Click();
  });
  // 4 already received plus the pending 2.5.
  EXPECT_EQ(LineField(1, "RQty"), "6.5");
  EXPECT_EQ(LineField(1, "RecvHist"), "12/15/2026 02:05:09 PM - STOREMAN received QTY. 2.5 (PL #A123)");
  // What goes to stock is the quantity of this receipt, not the new total of 6.5, at the unit cost
  // of the order line.
  EXPECT_EQ(InventoryScalar("SELECT Item || ' ' || Qty || ' ' || UnitCost FROM tRecv").toString(), "P-100 2.5 12.50");
  // The cost paid goes back to the supplier's part link after the booking.
  EXPECT_EQ(InventoryScalar("SELECT CPU FROM MfgVend WHERE mItem = 'P-100'").toString(), "12.50");
  EXPECT_TRUE(Log().contains("Received items on item PO0000042"));
  EXPECT_EQ(HeaderField("Status"), "OPEN");
}

// A paste goes in as typing it would: the packing slip's refused apostrophe
// is left out and the rest kept; a comma in the quantity, which would make
// "2,5" read 25, is refused with a word and the box keeps what it had.
TEST_F(ReceiveWindow, PastedTextKeepsWhatTheBoxTakes) {
  Receive([this](frmReceive& w) {
    w.grdReceive->SetRow(1);
    ui->ExpectModalOf<frmRecItem>([this](frmRecItem& d) {
      d.show();
      // Sends Ctrl+V to the box as a key press, so that the paste passes through the box's own key
      // handling. Character 22 is the control character that the key combination carries as its
      // text.
      const auto paste = [](QWidget* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(box, &press);
      };
      d.Text1->setText("PL-");
      paste(d.Text1, "A'1");
      EXPECT_EQ(d.Text1->text(), "PL-A1");
      // Gives the box a value to keep, so that the check after the refused paste can tell "left
      // alone" from "emptied".
      d.txtQty->setText("1");
      ui->ExpectMsgBox(MsgResult::OK, "decimal separator", "Invalid Character");
      paste(d.txtQty, "2,5");
      EXPECT_EQ(d.txtQty->text(), "1");
      d.txtQty->clear();
      paste(d.txtQty, "2.5");
      EXPECT_EQ(d.txtQty->text(), "2.5");
      d.cmdSave_Click();
      return 1;
    });
    w.grdReceive_DblClick();
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcSlip), "PL-A1");
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "2.5");
  });
}

TEST_F(ReceiveWindow, ReceiveAllAndCloseFillsOnlyWhatIsOutstanding) {
  State().ReceiveUpdatesInventory = true;
  Receive([this](frmReceive& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "Mark all items as received and close this Purchase Order? ",
                     "All Received Closure");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been closed.", "P.O. Completed");
    w.cmdReceiveAll_Click();
  });
  // Asked() records modal windows as well as message boxes. Entry 0 is the receiving window itself
  // and entry 1 the closure question.
  EXPECT_EQ(ui->Asked()[1].defaultButton, 2);  // No preselected
  EXPECT_EQ(LineField(1, "RQty") + " " + LineField(2, "RQty") + " " + LineField(3, "RQty"), "10.0 3.0 3.0");
  // Without a packing slip the entry ends after the quantity, with no "(PL #...)" part.
  EXPECT_EQ(LineField(1, "RecvHist"), "12/15/2026 02:05:09 PM - STOREMAN received QTY. 6.0");
  // A line that receives nothing gets no new history entry.
  EXPECT_EQ(LineField(3, "RecvHist"), "12/01/2026 09:00:00 AM - DANA received QTY. 3.0");
  EXPECT_EQ(HeaderField("Status") + "/" + HeaderField("ApprovalStatus"), "CLOSED/COMPLETE");
  // Closing deletes the reorder request stamped with this order. The fixture's second request
  // belongs to PO0000043 and has to survive, hence the total of 1 below.
  EXPECT_EQ(Count("InvReorder", "ItemNumber = ?", {kOrder}), 0);
  EXPECT_EQ(Count("InvReorder"), 1);
  // Only the inventoried line with something received went to stock.
  EXPECT_EQ(InventoryScalar("SELECT group_concat(Item || ' ' || Qty, '|') FROM tRecv").toString(), "P-100 6.0");
  EXPECT_TRUE(Log().contains("Received and closed item PO0000042"));
}

TEST_F(ReceiveWindow, ARefusalByTheInventoryAddInWritesNothingAndReloads) {
  {
    // The inner block ends this connection before the receiving window is opened.
    Database inv = Database::Open(InventoryDb());
    inv.Execute("UPDATE tItems SET ACTIVE = 'NO' WHERE Item = 'P-100'");
  }
  const QString before = Snapshot(MainDb());
  Receive([this](frmReceive& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "", "Receive All");
    ui->ExpectMsgBox(MsgResult::OK, "Part P-100 is inactive.", "Cannot Add Inventory");
    w.cmdReceiveAllNoClose_Click();
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "0.0");  // the grid as stored
    EXPECT_TRUE(w.Label3->isHidden());
  });
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(ReceiveWindow, AReceiptOverAnotherUsersIsRefusedAndTheGridReloaded) {
  Receive([this](frmReceive& w) {
    w.show();
    w.grdReceive->SetRow(1);
    ui->ExpectModalOf<frmRecItem>([](frmRecItem& d) {
      d.txtQty->setText("2");
      d.cmdSave_Click();
      return 1;
    });
    w.grdReceive_DblClick();
    // The grid was loaded with 4 received. Changing the stored quantity after the entry but before
    // the save is what makes the save find a difference.
    Exec("UPDATE Details SET RQty = '5.0' WHERE LineItem = 1");  // another workstation's receipt
    ui->ExpectMsgBox(MsgResult::OK, "This item was changed by another user. It will be reloaded.");
    // click() goes through the button and its signal and does nothing while the button is
    // disabled, unlike a direct call of the handler.
    w.cmdSave->click();
    // The reload shows the other user's 5.0, and the pending 2 is dropped rather than added to
    // make 7.
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcReceived), "5.0");
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "0.0");
    // Once a line was entered these stay off until the window closes.
    EXPECT_FALSE(w.cmdReceiveAll->isEnabled());
    EXPECT_FALSE(w.cmdForceClose->isEnabled());
  });
  EXPECT_EQ(LineField(1, "RQty"), "5.0");
  // The history is NULL in the database and reads as an empty string: the refused receipt left no
  // trace there.
  EXPECT_EQ(LineField(1, "RecvHist"), "");
  EXPECT_EQ(InventoryScalar("SELECT count(*) FROM tRecv").toInt(), 0);
}

TEST_F(ReceiveWindow, SaveOffersToCloseWhenEverythingIsIn) {
  Exec("UPDATE Details SET RQty = Qty WHERE LineItem <> 3");
  ShowOrder();
  Receive([this](frmReceive& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "All items have been received. Would you like to close this purchase order?",
                     "All Items Received");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been closed.", "P.O. Completed");
    // Nothing is pending here. Save still looks at whether the order is complete and offers to
    // close it.
    w.cmdSave_Click();
  });
  EXPECT_EQ(HeaderField("ApprovalStatus"), "COMPLETE");
  EXPECT_TRUE(Log().contains("Received and closed item PO0000042"));
}

TEST_F(ReceiveWindow, AnInvalidOverrideDateIsRefusedAndAValidOneStampsTheReceipt) {
  const QString before = Snapshot(MainDb());
  Receive([this, before](frmReceive& w) {
    w.Option2_Click();
    // Choosing the override fills the box with the current time, which the fixture's clock fixes.
    EXPECT_EQ(w.Text1->text(), "12/15/2026 02:05:09 PM");
    w.Text1->setText("soon");
    // Written straight into the grid, which is where the save takes pending quantities from, so
    // the line dialog is not needed.
    w.grdReceive->SetTextMatrix(1, rcPending, "1.0");
    ui->ExpectMsgBox(MsgResult::OK, "Invalid override date. Please set this to a correct date and time.",
                     "Invalid Date");
    w.cmdSave_Click();
    // The date is checked before anything is written. The window keeps the pending 1.0, so the
    // second save can store it without a new entry.
    EXPECT_EQ(Snapshot(MainDb()), before);
    w.Text1->setText(" 12/14/2026 07:30 AM ");
    ui->ExpectMsgBox(MsgResult::OK, "Item(s) have been successfully received.");
    w.cmdSave_Click();
  });
  // The override is trimmed but otherwise stored as it was typed: no seconds are added, unlike the
  // stamps taken from the clock.
  EXPECT_EQ(LineField(1, "RecvHist"), "12/14/2026 07:30 AM - STOREMAN received QTY. 1.0");
}

TEST_F(ReceiveWindow, ReceiveAllAndCloseRefusesAnOverrideThatIsNoDate) {
  const QString before = Snapshot(MainDb());
  Receive([this, before](frmReceive& w) {
    w.show();
    w.Option2->click();
    w.Text1->setText("next Tuesday");
    // Refused before the question: nothing asked, filled in or written.
    ui->ExpectMsgBox(MsgResult::OK, "Invalid override date. Please set this to a correct date and time.",
                     "Invalid Date");
    w.cmdReceiveAll->click();
    // back() is the latest entry, here the refusal just answered.
    EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "0.0");
    EXPECT_EQ(Snapshot(MainDb()), before);
    EXPECT_TRUE(w.isVisible());
    w.Text1->setText("12/14/2026 07:30 AM");
    ui->ExpectMsgBox(MsgResult::Yes, "", "All Received Closure");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been closed.", "P.O. Completed");
    w.cmdReceiveAll->click();
  });
  // The pending quantity is the outstanding 10 - 4 = 6, stamped with the override instead of the
  // clock's time.
  EXPECT_EQ(LineField(1, "RecvHist"), "12/14/2026 07:30 AM - STOREMAN received QTY. 6.0");
  EXPECT_EQ(HeaderField("ApprovalStatus"), "COMPLETE");
}

// Only closing takes the override: without closing, neither a text that is
// no date nor a valid date is asked about or stamped.
TEST_F(ReceiveWindow, ReceiveAllWithoutClosingStampsTheCurrentTimeWhateverTheOverrideSays) {
  for (const char* override : {"next Tuesday", "12/14/2026 07:30 AM"}) {
    SCOPED_TRACE(override);
    Exec("UPDATE Details SET RQty = '4', RecvHist = NULL WHERE LineItem = 1");
    ShowOrder();
    Receive([this, override](frmReceive& w) {
      w.show();
      w.Option2->click();
      w.Text1->setText(override);
      ui->ExpectMsgBox(MsgResult::Yes, "", "Receive All");
      ui->ExpectMsgBox(MsgResult::OK, "All items have been received.", "All Items Received");
      w.cmdReceiveAllNoClose->click();
    });
    EXPECT_EQ(LineField(1, "RecvHist"), "12/15/2026 02:05:09 PM - STOREMAN received QTY. 6.0");
  }
}

TEST_F(ReceiveWindow, AGridThatCouldNotBeReadKeepsTheWindowAndIsLoadedBeforeAnyCommand) {
  // The first read of the order fails for good (one try).
  faults::FailAt(1, faults::Kind::Statement);
  // Queued before Receive because the failing read happens while the window is being opened.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM155 : Retrieval Error");
  Receive([this](frmReceive& w) {
    w.show();
    EXPECT_EQ(w.grdReceive->Rows(), 1);  // the headings only
    const QString before = Snapshot(MainDb());
    w.cmdSave->click();  // loads the lines for the user to see; stores nothing
    EXPECT_EQ(Snapshot(MainDb()), before);
    // Three lines and the headings. An ASSERT, since the steps below write into row 1 and make no
    // sense without it.
    ASSERT_EQ(w.grdReceive->Rows(), 4);
    EXPECT_TRUE(w.isVisible());
    w.grdReceive->SetTextMatrix(1, rcPending, "1.0");
    ui->ExpectMsgBox(MsgResult::OK, "Item(s) have been successfully received.", "Success");
    w.cmdSave->click();
  });
  // 4 stored plus the 1 entered after the grid had finally been loaded.
  EXPECT_EQ(LineField(1, "RQty"), "5.0");
  EXPECT_EQ(ui->Asked().size(), 3u);  // RM155, the window, the success: no "Item Changed"
}

TEST_F(ReceiveWindow, AnOrderChangedWhileItsGridWasUnreadIsNotActedOn) {
  faults::FailAt(1, faults::Kind::Statement);
  ui->ExpectMsgBox(MsgResult::OK, "", "RM155 : Retrieval Error");
  Receive([this](frmReceive& w) {
    w.show();
    // Changed after the window opened, so the check made on opening does not catch it. The command
    // has to read the order before it can act, and that read finds the change.
    Exec("UPDATE Header SET Status = 'CLOSED', ApprovalStatus = 'CANCELLED'");
    // This message comes instead of the closure question, so the user is not asked about an order
    // that has moved on.
    ui->ExpectMsgBox(MsgResult::OK, "This item was changed by another user. It will be reloaded.", "Item Changed");
    w.cmdReceiveAll->click();
    EXPECT_FALSE(w.isVisible());
  });
  // The main window was refreshed too and shows the state set by the other user.
  EXPECT_EQ(main->lblShowStat->text(), "CANCELLED");
  // Still the fixture's "4"; a stored receipt would have written one decimal, as in "10.0".
  EXPECT_EQ(LineField(1, "RQty"), "4");
}

TEST_F(ReceiveWindow, ForceCloseAsksAndStoresHowTheOrderEnded) {
  Receive([this](frmReceive& w) {
    // The first answer is No, which must leave the order open and the window usable for the second
    // attempt.
    ui->ExpectMsgBox(MsgResult::No, "although there are outstanding items?", "Force Closure?");
    w.cmdForceClose_Click();
    EXPECT_EQ(HeaderField("Status"), "OPEN");
    ui->ExpectMsgBox(MsgResult::Yes, "although there are outstanding items?", "Force Closure?");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been closed.", "P.O. Completed");
    w.cmdForceClose_Click();
  });
  // INCOMPLETE records that lines were still outstanding; an order closed with everything received
  // ends as COMPLETE.
  EXPECT_EQ(HeaderField("Status") + "/" + HeaderField("ApprovalStatus"), "CLOSED/INCOMPLETE");
  EXPECT_EQ(LineField(1, "RQty"), "4");  // nothing received
  // The reorder request goes when the order is closed by force as well, not just when it is
  // received in full.
  EXPECT_EQ(Count("InvReorder", "ItemNumber = ?", {kOrder}), 0);
}

// Another workstation cancelled the order while the window was open: force
// close and cancel find it changed and leave it as that workstation left it.
TEST_F(ReceiveWindow, AnOrderCancelledElsewhereMeanwhileIsNotClosedOver) {
  // The title identifies the question the command asks, and click presses its button. Both
  // commands must behave alike from there on.
  struct Case {
    const char* title;
    std::function<void(frmReceive&)> click;
  };
  const Case cases[] = {
      {"Force Closure?", [](frmReceive& w) { w.cmdForceClose->click(); }},
      {"Cancel?", [](frmReceive& w) { w.cmdCancel->click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The previous pass leaves the order cancelled, so it is reopened and shown again before the
    // window can be opened.
    Exec("UPDATE Header SET Status = 'OPEN', ApprovalStatus = 'APPROVED', ClosedBy = NULL, ClosedOn = NULL");
    ShowOrder();
    Receive([this, &c](frmReceive& w) {
      w.show();
      Exec(
          "UPDATE Header SET Status = 'CLOSED', ApprovalStatus = 'CANCELLED', ClosedBy = 'PAT', "
          "ClosedOn = '12/14/2026'");
      // The question still comes first; the stored order is compared after the Yes, so a change
      // made while the question was open would be found as well.
      ui->ExpectMsgBox(MsgResult::Yes, "", c.title);
      ui->ExpectMsgBox(MsgResult::OK, "This item was changed by another user. It will be reloaded.", "Item Changed");
      c.click(w);
    });
    // Who closed the order and when must remain PAT's entry, not be replaced by the current user
    // and date.
    EXPECT_EQ(HeaderField("Status") + "|" + HeaderField("ApprovalStatus") + "|" + HeaderField("ClosedBy") + "|" +
                  HeaderField("ClosedOn"),
              "CLOSED|CANCELLED|PAT|12/14/2026");
    EXPECT_FALSE(Log().contains("Cancelled item"));
  }
}

TEST_F(ReceiveWindow, CancelChecksTheRightsAgain) {
  Receive([this](frmReceive& w) {
    // The user's rights were taken away while the window was open.
    State().UserAccessLevel = "1";
    State().RegularMayReceive = false;
    ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to cancel this Purchase Order?", "Cancel?");
    ui->ExpectMsgBox(MsgResult::OK, "You are not allowed to receive this item.", "Invalid Access");
    w.cmdCancel_Click();
    // The rights are checked after the question and before the write, so the refused attempt
    // leaves the order approved.
    EXPECT_EQ(HeaderField("ApprovalStatus"), "APPROVED");
    State().UserAccessLevel = "2";
    ui->ExpectMsgBox(MsgResult::Yes, "", "Cancel?");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been cancelled.", "Success");
    w.cmdCancel_Click();
  });
  EXPECT_EQ(HeaderField("Status") + "/" + HeaderField("ApprovalStatus"), "CLOSED/CANCELLED");
  // Cancelling leaves the receipt history of the lines alone.
  EXPECT_EQ(LineField(3, "RecvHist"), "12/01/2026 09:00:00 AM - DANA received QTY. 3.0");
  EXPECT_TRUE(Log().contains("Cancelled item PO0000042"));
}

TEST_F(ReceiveWindow, AUserWithoutTheReceiveRightCannotOpenIt) {
  State().UserAccessLevel = "1";
  State().RegularMayReceive = false;
  ui->ExpectMsgBox(MsgResult::OK, "You are not allowed to receive this item.", "Invalid Access");
  // Called directly instead of through Receive, because no receiving window may appear.
  main->cmdReceive_Click();
  State().UserAccessLevel = "2";
  State().UserRoleOverride = 1;  // may create but not receive
  ui->ExpectMsgBox(MsgResult::OK, "", "Invalid Access");
  main->cmdReceive_Click();
}

TEST_F(ReceiveWindow, MarkOrderedSetsAndRemovesTheMark) {
  // For an order without a mark the dialog proposes the clock's date and the current user, and
  // saving without a change takes both.
  ui->ExpectModalOf<frmOrdered>([](frmOrdered& w) {
    EXPECT_EQ(w.Text1->text(), "12/15/2026");
    EXPECT_EQ(w.Text3->text(), "12/15/2026");
    EXPECT_EQ(w.cboAccounts->currentText(), "STOREMAN");
    w.cmdSave_Click();
    return 1;
  });
  main->menOrdered_Click();
  EXPECT_EQ(HeaderField("OrderedBy") + " " + HeaderField("OrderedOn"), "STOREMAN 12/15/2026");
  // The picture and the tooltip on the main window follow the stored mark without the order being
  // selected again.
  EXPECT_FALSE(main->Picture14->isHidden());
  EXPECT_EQ(main->txtDateOrdered->toolTip(), "Ordered by: STOREMAN");

  ui->ExpectModalOf<frmOrdered>([](frmOrdered& w) {
    EXPECT_EQ(w.Text3->text(), "12/15/2026");  // the recorded date
    // Saving with the box ticked removes the mark: both name and date are emptied, which leaves
    // just the separator in the check below.
    w.Check1->setChecked(true);
    w.cmdSave_Click();
    return 1;
  });
  main->menOrdered2_Click();
  EXPECT_EQ(HeaderField("OrderedBy") + "|" + HeaderField("OrderedOn"), "|");
  EXPECT_TRUE(main->Picture14->isHidden());
}

// The order date comes from the calendar only: its box does not look as if
// it took typing, and the calendar's button stands right beside it.
TEST_F(ReceiveWindow, TheOrderDateLooksReadOnlyWithItsCalendarBesideIt) {
  ui->ExpectModalOf<frmOrdered>([](frmOrdered& w) {
    // Shown so that the layout has placed the widgets; the geometry checks below would mean
    // nothing before that.
    w.show();
    EXPECT_TRUE(w.Text1->isReadOnly());
    // The box has the window's background, and the next line checks that this differs from the
    // background of the combo box, which does take input.
    EXPECT_EQ(w.Text1->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
    EXPECT_NE(w.Text1->palette().color(QPalette::Base), w.cboAccounts->palette().color(QPalette::Base));
    const QRect box = w.Text1->geometry(), calendar = w.Command29->geometry();
    // The button starts to the right of the box's last pixel, at most 8 pixels on, and the middle
    // of the box lies within the button's height.
    EXPECT_GT(calendar.left(), box.right());
    EXPECT_LE(calendar.left() - box.right(), 8);
    EXPECT_TRUE(calendar.top() <= box.center().y() && box.center().y() <= calendar.bottom());
    // Wide enough for the date it shows, not stretched across the window.
    EXPECT_GE(w.Text1->width(), w.Text1->fontMetrics().horizontalAdvance(w.Text1->text()));
    EXPECT_LT(w.Text1->width(), w.cboAccounts->width());
    return 0;
  });
  main->menOrdered_Click();
}

TEST_F(ReceiveWindow, TheAccountsAreOfferedInTextOrderWithTheUsersOwnNameInItsPlace) {
  const QString users = tmp_.Path() + "/host";
  QDir().mkpath(users);
  platform::CreateHostUserDatabase(QDir(users).filePath(kHostUserDb));
  {
    Database db = Database::Open(QDir(users).filePath(kHostUserDb));
    int no = 0;
    // Plain code point order would put "adam" and "Émile" after "Zoe". The expected list ignores
    // case and sorts É with E.
    for (const char* name : {"Zoe", "Émile", "adam", "Ulla"}) {
      db.Execute("INSERT INTO EMPS (empno, EmpName, Role) VALUES (?, ?, '1')", {++no, QString::fromUtf8(name)});
    }
  }
  State().HostUserDataPath = users;
  // Dana is not in the accounts table, so the dialog has to add the name itself, at its sorted
  // place, and preselect it.
  State().UserName = "Dana";
  ui->ExpectModalOf<frmOrdered>([](frmOrdered& w) {
    w.show();
    QStringList listed;
    for (int i = 0; i < w.cboAccounts->count(); ++i) listed << w.cboAccounts->itemText(i);
    EXPECT_EQ(listed, QStringList({"adam", "Dana", "Émile", "Ulla", "Zoe"}));
    EXPECT_EQ(w.cboAccounts->currentText(), "Dana");
    return 0;
  });
  main->menOrdered_Click();
}

TEST_F(ReceiveWindow, TheCalendarPicksTheOrderDateInTheSystemsDayOrder) {
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  ui->ExpectModalOf<frmOrdered>([this](frmOrdered& w) {
    // Queued inside the handler because the calendar opens from the dialog. The 25th cannot be a
    // month, so a mix-up of day and month would show.
    ui->ExpectDate(QDate(2024, 12, 25));
    w.Command29_Click();
    EXPECT_EQ(w.Text1->text(), "25/12/2024");
    // Text1 follows the day-first display format, while Text3 and the stored date stay month first
    // whatever the settings are.
    EXPECT_EQ(w.Text3->text(), "12/25/2024");
    w.cmdSave_Click();
    return 1;
  });
  main->menOrdered_Click();
  EXPECT_EQ(HeaderField("OrderedOn"), "12/25/2024");
}

TEST_F(ReceiveWindow, AnOrderClosedElsewhereSinceItWasShownIsNotOpened) {
  // ShowOrder is deliberately not called after this, so the main window still holds the approved
  // order when the button is pressed.
  Exec("UPDATE Header SET Status = 'CLOSED', ApprovalStatus = 'CANCELLED'");
  ui->ExpectMsgBox(MsgResult::OK, "This item was changed by another user. It will be reloaded.");
  main->cmdReceive_Click();
  EXPECT_EQ(main->lblShowStat->text(), "CANCELLED");
}

TEST_F(ReceiveWindow, QuietModeStillAsksButConfirmsNothing) {
  State().BypassConfirmations = true;
  Receive([this](frmReceive& w) {
    ui->ExpectMsgBox(MsgResult::Yes, "Mark all items as received?\r\n(This will NOT close the Purchase Order.)",
                     "Receive All");
    w.cmdReceiveAllNoClose_Click();
  });
  EXPECT_EQ(ui->Asked().size(), 2u);  // the window and its question, no confirmation
  // The general line is received like the inventoried one: 0 + 3.
  EXPECT_EQ(LineField(2, "RQty"), "3.0");
  EXPECT_EQ(HeaderField("Status"), "OPEN");
  EXPECT_TRUE(Log().contains("Received all items on item PO0000042"));
}

TEST_F(ReceiveWindow, ReceiveAllWithoutClosingDoesNothingWhenNothingIsOutstanding) {
  Exec("UPDATE Details SET RQty = Qty");
  ShowOrder();
  const QString before = Snapshot(MainDb());
  // No question or message is queued, since with nothing outstanding the command has nothing to
  // ask.
  Receive([](frmReceive& w) { w.cmdReceiveAllNoClose_Click(); });
  EXPECT_EQ(Snapshot(MainDb()), before);
}

TEST_F(ReceiveWindow, ARegularReceiverSeesNoDateOverrideUnlessAllowed) {
  State().UserAccessLevel = "1";
  State().RegularMayReceive = true;
  ShowOrder();
  Receive([](frmReceive& w) { EXPECT_TRUE(w.Option2->isHidden() && w.Text1->isHidden()); });
  // The window is opened a second time because it decides on opening whether the override is
  // shown.
  State().AnyReceiverMayOverrideDate = true;
  Receive([](frmReceive& w) { EXPECT_FALSE(w.Option2->isHidden()); });
}

TEST_F(ReceiveWindow, ACorrectedTotalIsStoredWithThePendingQuantity) {
  State().ReceiveUpdatesInventory = false;
  Receive([this](frmReceive& w) {
    w.grdReceive->SetRow(1);
    ui->ExpectModalOf<frmRecItem>([this](frmRecItem& d) {
      // A third dialog, opened from the line dialog, corrects the quantity already received from 4
      // to 5.
      ui->ExpectModalOf<frmChangeRec>([](frmChangeRec& c) {
        EXPECT_EQ(c.lblCurr->text(), "4.0");
        c.txtQty->setText("5");
        c.cmdSave_Click();
        return 1;
      });
      d.Command1_Click();
      // The variance is recalculated from the corrected total: 5 - 10 = -5.0.
      EXPECT_EQ(d.lblVar->text(), "-5.0");
      d.txtQty->setText("1");
      d.cmdSave_Click();
      return 1;
    });
    w.grdReceive_DblClick();
    ui->ExpectMsgBox(MsgResult::OK, "Item(s) have been successfully received.");
    w.cmdSave_Click();
  });
  // The corrected 5 plus the pending 1. The history entry checked next names just the 1.0 received
  // now, not the correction.
  EXPECT_EQ(LineField(1, "RQty"), "6.0");
  EXPECT_TRUE(LineField(1, "RecvHist").endsWith("received QTY. 1.0"));
  EXPECT_EQ(InventoryScalar("SELECT count(*) FROM tRecv").toInt(), 0);  // stock updates are off
}

TEST_F(ReceiveWindow, AnOrderWithoutLinesCanStillBeClosed) {
  Exec("DELETE FROM Details");
  ShowOrder();
  Receive([this](frmReceive& w) {
    EXPECT_EQ(w.grdReceive->Rows(), 1);
    w.grdReceive_DblClick();  // nothing to open
    // With no lines nothing can be outstanding, so the question is a different one from "Force
    // Closure?" and the order ends as COMPLETE rather than INCOMPLETE.
    ui->ExpectMsgBox(MsgResult::Yes, "", "Close Item?");
    ui->ExpectMsgBox(MsgResult::OK, "Purchase Order has been closed.");
    w.cmdForceClose_Click();
  });
  EXPECT_EQ(HeaderField("ApprovalStatus"), "COMPLETE");
}

TEST_F(ReceiveWindow, AFailedReceiptWritesNothingBooksNothingAndKeepsTheWindow) {
  const QString before = Snapshot(MainDb());
  Receive([this](frmReceive& w) {
    // Two lines are pending, so a receipt that stopped halfway would show up as one line stored
    // without the other.
    w.grdReceive->SetTextMatrix(1, rcPending, "2.0");
    w.grdReceive->SetTextMatrix(2, rcPending, "1.0");
    // A statement inside the receipt's unit fails (after the stock check).
    faults::FailAt(4, faults::Kind::Statement);
    ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM154 : Update Failed");
    w.cmdSave_Click();
    EXPECT_EQ(w.grdReceive->TextMatrix(1, rcPending), "2.0");  // still open with what was entered
    // The window has not been accepted, so the user can save again.
    EXPECT_EQ(w.result(), 0);
  });
  EXPECT_EQ(Snapshot(MainDb()), before);
  // The inventory is a database of its own and is checked separately: a failed receipt must not
  // leave a booking there.
  EXPECT_EQ(InventoryScalar("SELECT count(*) FROM tRecv").toInt(), 0);
}

}  // namespace
}  // namespace veltrane::test
