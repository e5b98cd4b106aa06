// The main window's commands: deletion and override deletion, urgency,
// the status filters and the item count, the hierarchy view, the display
// filter and the e-mail add-in test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <functional>

#include "approval/received_quantity.h"
#include "attachments/ui/frm_attach.h"
#include "common/clock.h"
#include "common/twips.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/open_editor.h"
#include "email/ui/frm_email.h"
#include "host/registry.h"
#include "main_window_fixture.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/frm_loading.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/automation.h"
#include "platform/host_library.h"
#include "platform/platform_databases.h"
#include "platform/ui/desktop_open.h"
#include "search/ui/frm_filter.h"
#include "support/qstring_print.h"

namespace veltrane::test {
namespace {

// Each test queues the boxes and windows it expects on ui, runs a command on the real window, then
// compares three things that must agree: the boxes recorded in Asked(), the window's controls and
// the stored rows. The two helpers read the database itself, so a stale listing cannot make a test
// pass.
class MainCommandsTest : public ListedMainWindowTest {
 protected:
  // An invalid QVariant from Scalar is taken as "no such row", so this tells whether the item is
  // still stored, whatever the listing shows.
  bool Exists(const QString& number) {
    Database db = Database::Open(MainDb());
    return db.Scalar("SELECT ID FROM Header WHERE ItemNumber = ?", {number}).isValid();
  }
  // Callers compare this through toString(), which turns a Null or a missing value into "". It
  // therefore cannot tell a non-urgent item from an absent one; use Exists for that.
  QVariant Pty(const QString& number) {
    Database db = Database::Open(MainDb());
    return db.Scalar("SELECT PTY FROM Header WHERE ItemNumber = ?", {number});
  }
};

TEST_F(MainCommandsTest, ReceivedQuantityCountsAnyNonZeroTotal) {
  struct Case {
    const char* number;
    ReceivedCheck expected;
  } cases[] = {
      {"RQ0000001", ReceivedCheck::NothingReceived},  // no lines
      {"RQ0000002", ReceivedCheck::NothingReceived},  // "0" received
      {"PO0000011", ReceivedCheck::NothingReceived},  // empty received text
      {"PO0000012", ReceivedCheck::NothingReceived},  // Null received values
      {"PO0000003", ReceivedCheck::Received},        {"PO0000004", ReceivedCheck::Received},
      {"NO SUCH", ReceivedCheck::NothingReceived},
  };
  // The last case, a number that is not stored, must come out like an item without lines and not
  // as an error. The number is streamed so that a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(HasReceivedQuantity(c.number), c.expected) << c.number;
  {
    // The block ends the life of db before the check below reads the table again.
    Database db = Database::Open(MainDb());
    // RQty holds text. "-0.25" is both negative and a fraction, so a test for "greater than zero"
    // or one that cut the value to a whole number would miss it.
    db.Execute("UPDATE Details SET RQty = '-0.25' WHERE RQty = '0'");
  }
  EXPECT_EQ(HasReceivedQuantity("RQ0000002"), ReceivedCheck::Received) << "negative totals count";
}

TEST_F(MainCommandsTest, DeleteRefusesAnItemWithReceiptsAndHintsCancellingOnlyWhenApproved) {
  Click("PO0000003");  // APPROVED, 1 received
  ui->ExpectMsgBox(MsgResult::OK,
                   "Sorry, you are not allowed to delete this item because it has already received inventory. "
                   "To delete, you must cancel this item.",
                   "Deletion Prohibited");
  DeleteCommand(*main);
  Click("PO0000006");  // INCOMPLETE, 3 received
  // The expected text may be a mere fragment of the message. This fragment would match the longer
  // message for approved items too, which is why the recorded text is looked at below for the word
  // "cancel".
  ui->ExpectMsgBox(MsgResult::OK, "received inventory.", "Deletion Prohibited");
  DeleteCommand(*main);
  // An ASSERT, because the next lines index the second entry and must not run when there is none.
  ASSERT_EQ(ui->Asked().size(), 2u);
  EXPECT_FALSE(ui->Asked()[1].text.contains("cancel"));
  EXPECT_EQ(ui->Asked()[1].icon, MsgIcon::Critical);
  EXPECT_TRUE(Exists("PO0000003"));
  EXPECT_TRUE(Exists("PO0000006"));
}

TEST_F(MainCommandsTest, DeleteAsksAboutTheRowsItemAndDeletesItOnYesOnly) {
  Click("RQ0000002");
  ui->ExpectMsgBox(MsgResult::No,
                   "Are you sure you want to delete Requisition #RQ0000002?\r\n(Deleted items do not remain in "
                   "history.)",
                   "Delete Item?");
  DeleteCommand(*main);
  EXPECT_TRUE(Exists("RQ0000002"));
  // The command has moved the current column to 0 although the answer was No. The test without a
  // selected row relies on this to tell an early return from a run.
  EXPECT_EQ(main->MF1->Col(), 0);

  ui->ExpectMsgBox(MsgResult::Yes, "RQ0000002", "Delete Item?");
  ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.", "Success");
  DeleteCommand(*main);
  EXPECT_FALSE(Exists("RQ0000002"));
  // RowOf gives -1 for a number that is not listed, so the deletion has to reach the listing as
  // well as the table.
  EXPECT_EQ(RowOf("RQ0000002"), -1);
  // Asked() holds both questions and the success box in order: 0 is the question answered No, 1
  // the one answered Yes, 2 the success message.
  EXPECT_EQ(ui->Asked()[1].defaultButton, 2) << "No is the default";
}

TEST_F(MainCommandsTest, DeleteChecksTheSameNumberItAsksAboutAndDeletes) {
  // The shown item has receipts; the current row moved to one without any
  // before the display caught up. The row's item is the one checked.
  Click("PO0000003");
  // SetRow moves the grid's current row without refreshing the details, which leaves the row and
  // the shown number pointing at different items.
  main->MF1->SetRow(RowOf("RQ0000002"));
  // Guards the setup: if the label had followed the row, the two numbers would be equal and the
  // test would prove nothing.
  ASSERT_EQ(main->lblNumber->text(), "PO0000003");
  ui->ExpectMsgBox(MsgResult::Yes, "RQ0000002?", "Delete Item?");
  ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.", "Success");
  DeleteCommand(*main);
  EXPECT_FALSE(Exists("RQ0000002"));
  EXPECT_TRUE(Exists("PO0000003"));

  // And the other way round: a row with receipts is refused whatever is shown.
  Click("RQ0000001");
  main->MF1->SetRow(RowOf("PO0000004"));
  ui->ExpectMsgBox(MsgResult::OK, "received inventory", "Deletion Prohibited");
  DeleteCommand(*main);
  EXPECT_TRUE(Exists("PO0000004"));
}

TEST_F(MainCommandsTest, AFailedReceiptCheckRefusesTheDeletion) {
  // With a limit of 1 the first failed try is final. A higher limit would let a second try succeed
  // and the receipt check would pass.
  State().RetryLimit = 1;
  Click("RQ0000002");
  // Armed only after Click, so that the failure hits the receipt check and not the reads that
  // display the item.
  faults::FailAt(1);
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM245 : Retrieval Error");
  DeleteCommand(*main);
  // Without this the test could pass for another reason, with the planned failure never reached.
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(ui->Asked().size(), 1u) << "no deletion question after a failed check";
  EXPECT_TRUE(Exists("RQ0000002"));
}

TEST_F(MainCommandsTest, DeleteAndOverrideDoNothingWithoutASelectedRow) {
  // Row 0 stands for "nothing selected"; listed items start at row 1.
  main->MF1->SetRow(0);
  DeleteCommand(*main);
  OverrideDeleteCommand(*main);
  EXPECT_TRUE(ui->Asked().empty());
  // A deletion that gets as far as its question leaves the column at 0, so a column still at 4
  // means that both commands returned before touching the grid.
  EXPECT_EQ(main->MF1->Col(), 4);
}

TEST_F(MainCommandsTest, OverrideDeletionSkipsTheReceiptCheckFromEitherMenu) {
  for (QAction* entry : {main->menForcedDelete, main->menForcedDelete2}) {
    // Each menu entry needs an item of its own, since the first one is gone after its pass. Both
    // have received inventory, so the ordinary deletion would refuse them.
    const QString number = entry == main->menForcedDelete ? "PO0000003" : "PO0000004";
    Click(number);
    ui->ExpectMsgBox(MsgResult::Yes, "Purchase Order #" + number + "?", "Override - Delete Item?");
    ui->ExpectMsgBox(MsgResult::OK, "Item successfully deleted.", "Success");
    entry->trigger();
    EXPECT_FALSE(Exists(number));
  }
}

TEST_F(MainCommandsTest, UrgentOnAndOffWriteTheMarkTheCellAndTheMessages) {
  Click("RQ0000001");
  ASSERT_TRUE(main->picUrgent->isHidden());
  const int row = RowOf("RQ0000001");
  // The steps form a chain, each starting from the mark the one before left: off while unmarked is
  // refused, on writes "1", on again is refused, off writes an empty mark. Reordering them changes
  // the expected messages.
  struct Step {
    QAction* entry;
    const char* text;
    const char* title;
    QVariant pty;
    bool mark;
  } steps[] = {
      {main->menUrgentOff2, "This item is already marked NON-URGENT.", "Action Aborted", "", false},
      {main->menUrgentOn2, "Item is now marked as URGENT.", "Change Successful", "1", true},
      {main->menUrgentOn, "This item is already marked URGENT.", "Action Aborted", "1", true},
      {main->menUrgentOff, "Item is now marked as NON-URGENT.", "Change Successful", "", false},
  };
  for (const Step& s : steps) {
    ui->ExpectMsgBox(MsgResult::OK, s.text, s.title);
    s.entry->trigger();
    EXPECT_EQ(Pty("RQ0000001").toString(), s.pty.toString()) << s.text;
    EXPECT_EQ(!main->picUrgent->isHidden(), s.mark) << s.text;
    // CellBackColor and CellFontBold describe the current cell, so the grid is put back on the
    // item's number column, column 2, before they are read.
    main->MF1->SetRow(row);
    main->MF1->SetCol(2);
    // The look of the cell is compared only after a step that changed the mark: yellow and bold
    // for urgent, white and regular otherwise.
    if (QString(s.title) == "Change Successful") {
      EXPECT_EQ(main->MF1->CellBackColor(), s.mark ? QColor(255, 255, 0) : QColor(255, 255, 255)) << s.text;
      EXPECT_EQ(main->MF1->CellFontBold(), s.mark) << s.text;
    }
  }
}

TEST_F(MainCommandsTest, UrgentInQuietModeShowsNothingAndAFailedUpdateChangesNothing) {
  Click("RQ0000001");
  // This stays on for the rest of the test. It silences the success messages, but the failed
  // update at the end must still be reported.
  State().BypassConfirmations = true;
  MarkUrgent(*main, true);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(Pty("RQ0000001").toString(), "1");

  // Two tries are allowed and only the first fails, so the mark goes from "1" to empty without any
  // message.
  State().RetryLimit = 2;
  faults::FailAt(1);
  MarkUrgent(*main, false);  // the second try succeeds
  EXPECT_EQ(Pty("RQ0000001").toString(), "");

  Click("RQ0000001");
  // Now the single allowed try fails. The one box recorded is the error, and both the stored mark
  // and the urgent picture stay as they were.
  State().RetryLimit = 1;
  faults::FailAt(1);
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(", "RM244 : Update Failed");
  MarkUrgent(*main, true);
  EXPECT_EQ(ui->Asked().size(), 1u) << "no success reported";
  EXPECT_TRUE(main->picUrgent->isHidden());
  EXPECT_EQ(Pty("RQ0000001").toString(), "");
}

TEST_F(MainCommandsTest, AStatusFilterChangeReloadsOnlyWhileTheWindowIsShown) {
  // cboStatus filters on the approval status, while cboReqStatus, used further down, filters on
  // the item's own status. The two are easily mixed up.
  main->cboStatus->setCurrentIndex(main->cboStatus->findText("SUBMITTED"));
  EXPECT_EQ(ListedNumbers().size(), 12) << "hidden: start-up fills the listing itself";
  // From here on a change of either box reloads the listing, because the window is visible.
  main->show();
  main->cboStatus->setCurrentIndex(main->cboStatus->findText("APPROVED"));
  EXPECT_EQ(ListedNumbers(), (QStringList{"PO0000003", "PO0000004", "PO0000012"}));
  main->Command4->click();
  EXPECT_EQ(main->cboStatus->currentText(), "ALL");
  EXPECT_EQ(ListedNumbers().size(), 12);
  main->cboReqStatus->setCurrentIndex(main->cboReqStatus->findText("CLOSED"));
  EXPECT_EQ(ListedNumbers(), (QStringList{"IN0000009", "PO0000005", "PO0000007", "RQ0000010"}));

  // Reset goes back to the start texts.
  State().DefaultStatusFilter = "OPEN";
  State().DefaultApprovalFilter = "SUBMITTED";
  main->menResetAll2->trigger();
  EXPECT_EQ(ListedNumbers(), (QStringList{"PO0000011", "RQ0000002"}));
  main->hide();
}

TEST_F(MainCommandsTest, ResetReloadsOncePerBoxThatDiffersAndShowAllOnlyWhenNeeded) {
  main->show();
  State().DefaultStatusFilter = "OPEN";
  State().DefaultApprovalFilter = "ALL";
  struct Case {
    const char* itemStatus;
    const char* approval;
    int reloads;
  } cases[] = {{"CLOSED", "SUBMITTED", 2}, {"OPEN", "SUBMITTED", 1}, {"OPEN", "ALL", 0}};
  // The start texts are "OPEN" and "ALL". From "CLOSED" and "SUBMITTED" both boxes differ, giving
  // 2 reloads; from "OPEN" and "SUBMITTED" only the approval box does, giving 1; from the start
  // texts themselves there are none.
  for (const Case& c : cases) {
    SetFilters(c.itemStatus, c.approval);
    // Setting up the filters may itself reload, so the counters are cleared just before the reset.
    // The click counter stands for reloads here.
    main->paneHandlerCalls = {};
    ResetStatusFilters(*main);
    EXPECT_EQ(main->paneHandlerCalls.click, c.reloads) << c.itemStatus << "/" << c.approval;
    EXPECT_EQ(main->cboReqStatus->currentText(), "OPEN");
    EXPECT_EQ(main->cboStatus->currentText(), "ALL");
  }
  main->paneHandlerCalls = {};
  main->Command4->click();  // already "ALL"
  EXPECT_EQ(main->paneHandlerCalls.click, 0);
  // The reset left this box at "OPEN", so showing all is a real change and costs exactly one
  // reload.
  main->Command32->click();
  EXPECT_EQ(main->paneHandlerCalls.click, 1);
  EXPECT_EQ(main->cboReqStatus->currentText(), "ALL");
  main->hide();
}

TEST_F(MainCommandsTest, ExpandAndCollapseReachEveryNodeAndSelectTheFirst) {
  main->Command53->click();
  const int count = main->TV1->Count();
  ASSERT_GT(count, 2);
  // Selecting the last node first makes the move to node 1 visible. Nodes are numbered from 1 to
  // Count().
  main->TV1->SetSelectedItem(main->TV1->Node(count));
  for (bool expand : {true, false}) {
    (expand ? main->Command55 : main->Command56)->click();
    for (int i = 1; i <= count; ++i) {
      TreeNode* node = main->TV1->Node(i);
      // Leaves are skipped, as there is nothing below them to expand or collapse.
      if (node->Children() > 0) EXPECT_EQ(node->Expanded(), expand) << i;
    }
    EXPECT_EQ(main->TV1->SelectedItem(), main->TV1->Node(1));
  }
  // An empty listing: nothing to expand, nothing selected anew.
  main->TV1->SetSelectedItem(main->TV1->Node(2));
  // The tree keeps its nodes here. Only the count label says "0", and that is enough to make the
  // command return without moving the selection.
  main->lblCount->setText("0");
  main->Command55->click();
  EXPECT_EQ(main->TV1->SelectedItem(), main->TV1->Node(2));
}

TEST_F(MainCommandsTest, ReminderRefusals) {
  Click("RQ0000001");
  struct Case {
    uint8_t disabled;
    const char* level;
    uint8_t levelZeroMay;
    const char* text;
    const char* title;
  } cases[] = {
      {1, "2", 1, "Reminder creation has been disabled.\r\nContact your administrator for details.",
       "Inactive Feature"},
      {0, "0", 0, "You are not allowed to create reminders.", "Invalid Access"},
  };
  // The first case has a sufficient level and still fails on the disabled switch. The second has
  // reminders enabled and fails on level 0 without the host's permission.
  for (const Case& c : cases) {
    State().RemindersDisabled = c.disabled != 0;
    State().UserAccessLevel = c.level;
    State().LevelZeroMayCreateReminders = c.levelZeroMay != 0;
    ui->ExpectMsgBox(MsgResult::OK, c.text, c.title);
    main->Command51->click();
  }
  // Level 0 allowed by the host, or no number shown: no message.
  State().RemindersDisabled = false;
  State().LevelZeroMayCreateReminders = true;
  main->Command51->click();
  // Blanks count as no number. Reminders are disabled at the same time, so the absence of a
  // message proves that the number is looked at before the switch.
  main->lblNumber->setText("  ");
  State().RemindersDisabled = true;
  main->Command51->click();
  EXPECT_EQ(ui->Asked().size(), 2u);
}

// The reminder button has its place on the window: in the body pane's
// corner, in front of the listing's caption, whose text starts after it. A
// click files a host reminder for the shown number.
TEST_F(MainCommandsTest, TheReminderButtonIsShownAndFilesAReminderForTheShownItem) {
  const QString users = folder.File("host-users");
  QDir().mkpath(users);
  // The host's user database must exist under the path put into State() before a click can file
  // anything in it.
  platform::CreateHostUserDatabase(QDir(users).filePath("t_udat.mdb"));
  State().HostUserDataPath = users;
  State().HostReminderPath = "/host/reminders";
  State().ReminderDueDays = "3";
  platform::SetHostLibraryToken("T0K3N");
  main->show();
  Click("PO0000004");

  ASSERT_TRUE(main->Command51->isVisible());
  EXPECT_EQ(main->Command51->parentWidget(), main->Picture5);
  EXPECT_EQ(main->Command51->pos(), QPoint(TwipsToPx(60), TwipsToPx(30)));
  EXPECT_EQ(main->Command51->toolTip(), "Create a reminder.");
  // The caption's text begins at the label's left edge plus its indent, and that point has to lie
  // at or beyond the button's right edge.
  const int captionStarts = main->Label1->x() + main->Label1->indent();
  EXPECT_GE(captionStarts, main->Command51->geometry().right()) << "the button covers the caption";

  // The host's window takes what the reminder says; a cancelled one files
  // nothing.
  ui->ExpectReminder([](ReminderRequest&) { return false; });
  main->Command51->click();
  const QDate today = Now().date();
  // The callback receives the request as the command prepared it and may change it before it is
  // filed. The subject and text set here are the ones read back from the table below.
  ui->ExpectReminder([&](ReminderRequest& r) {
    EXPECT_EQ(r.forWhom, "Dana Reyes");
    EXPECT_EQ(r.regarding, "PO0000004");
    EXPECT_EQ(r.subject, "");
    EXPECT_EQ(r.start, today);
    // The due date is the start date plus ReminderDueDays, which is kept as text: "3" gives today
    // plus 3.
    EXPECT_EQ(r.due, today.addDays(3));
    r.subject = "Chase the supplier";
    r.text = "Ask for the delivery date.";
    return true;
  });
  main->Command51->click();
  Database db = Database::OpenSeparate(QDir(users).filePath("t_udat.mdb"));
  Recordset rs = db.Query("SELECT RemUser, ItemRef, ProgId, ReminderFolder, Subject, RemText FROM tReminders");
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field("RemUser"), "Dana Reyes");
  EXPECT_EQ(rs.Field("ItemRef"), "PO0000004");
  EXPECT_EQ(rs.Field("ProgId"), "KORVANTE.CLSMAIN");
  EXPECT_EQ(rs.Field("ReminderFolder"), "/host/reminders");
  EXPECT_EQ(rs.Field("Subject"), "Chase the supplier");
  EXPECT_EQ(rs.Field("RemText"), "Ask for the delivery date.");
  // Exactly one row: the cancelled reminder left nothing and the accepted one was filed once.
  EXPECT_FALSE(rs.Next());
  // The two entries are the two reminder windows; no message box was expected or counted.
  EXPECT_EQ(ui->Asked().size(), 2u);
}

// Help opens our documentation page, installed beside the program, with the
// desktop's browser; when nothing can show it the user is told where it is.
TEST_F(MainCommandsTest, HelpOpensTheDocumentationPageBesideTheProgram) {
  main->show();
  QStringList opened;
  bool browserTakesIt = true;
  // The replacement opener refers to the local variables, so it records each path, and changing
  // browserTakesIt later changes the answer the next click gets.
  SetDesktopOpener([&](const QString& path) {
    opened << path;
    return browserTakesIt;
  });
  main->Command43->click();
  // The path is indexed from here on, so the test has to stop if the opener was not called.
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith("/Documentation/library.html")) << opened[0].toStdString();
  QFile page(opened[0]);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << "the page is shipped beside the program";
  const QString html = QString::fromUtf8(page.readAll());
  // The page has to mention each of these windows by the name given here. Renaming one in the
  // documentation means changing this list as well.
  for (const char* window : {"Veltrane (the main window)", "Add New Item", "Receive Items", "Approval Menu",
                             "Item Details", "Bulk Print", "E-Mail"}) {
    EXPECT_TRUE(html.contains(window)) << window;
  }
  EXPECT_TRUE(ui->Asked().empty());

  // From now on the opener reports failure, and the message must name the same path that was tried
  // before.
  browserTakesIt = false;
  ui->ExpectMsgBox(MsgResult::OK, "The documentation page could not be opened:\r\n" + opened[0], "Online Help");
  main->Command43->click();
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(MainCommandsTest, TheItemCountIsRefusedToLevelOneWithoutTheBreakdownSwitch) {
  struct Case {
    const char* level;
    uint8_t k14;
    bool allowed;
  } cases[] = {{"1", 0, false}, {"0", 0, false}, {"1", 1, true}, {"2", 0, true}, {"2.0", 0, true}};
  // Levels are text but count as numbers: "2.0" is let in just like "2". Levels 0 and 1 are
  // refused unless BreakdownForAll is on, as the third case has it for level 1.
  for (const Case& c : cases) {
    State().UserAccessLevel = c.level;
    State().BreakdownForAll = c.k14 != 0;
    if (!c.allowed) ui->ExpectMsgBox(MsgResult::OK, "You do not have access to this feature.", "Invalid Access");
    // A uint8_t would be printed as a character, hence the conversion to int in the failure text.
    EXPECT_EQ(ItemCountAllowed(), c.allowed) << c.level << " " << int(c.k14);
  }
}

TEST_F(MainCommandsTest, RefreshReadsNewItemsAndShowsTheFirstRow) {
  main->show();
  // Puts the current row far from the top, so that landing on row 1 after the refresh is a visible
  // change.
  Click("PO0000012");
  {
    Database db = Database::Open(MainDb());
    // The row is written behind the window's back, so only the refresh can bring it in. Its number
    // sorts before the others, which is why it is expected in row 1.
    db.Execute(
        "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier) VALUES "
        "('IN0000001', 'INVOICE', 'OPEN', 'NOT APPROVED', 'ACME SUPPLY')");
  }
  main->Command31->click();
  EXPECT_EQ(RowOf("IN0000001"), 1);
  EXPECT_EQ(main->MF1->Row(), 1);
  EXPECT_EQ(main->lblNumber->text(), "IN0000001");
  EXPECT_FALSE(main->picHeader->isHidden());

  // In the tree view the tree is rebuilt and the pane still shows row 1.
  main->Command53->click();
  // Taken while the added item is still in the tree. After the deletion below, a rebuilt tree must
  // have fewer nodes.
  const int nodes = main->TV1->Count();
  {
    Database db = Database::Open(MainDb());
    db.Execute("DELETE FROM Header WHERE ItemNumber = 'IN0000001'");
  }
  // The refresh must fill the pane for row 1 straight away. A rise in the clear counter would mean
  // that the pane had been emptied on the way.
  const int clears = main->paneHandlerCalls.clear;
  main->Command31->click();
  EXPECT_LT(main->TV1->Count(), nodes);
  EXPECT_EQ(main->paneHandlerCalls.clear, clears);
  EXPECT_EQ(main->lblNumber->text(), main->MF1->TextMatrix(1, 2));
  main->hide();
}

// Items that could not be read (the server down at the start or at a
// refresh) leave the window saying so, with every command that works on the
// data disabled, so that nothing is added over an empty listing; a refresh
// that reads them gives each command its state back.
TEST_F(MainCommandsTest, UnreadItemsDisableTheDataCommandsUntilARefreshReadsThem) {
  main->show();
  Click("PO0000012");
  // Enabled by hand, so that finding the button enabled after the refresh means its earlier state
  // was given back.
  main->cmdAdd->setEnabled(true);
  State().RetryLimit = 1;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM180");
  // Failures are counted from the moment they are armed, so 1 would hit the access before the
  // query. A change in the number of accesses made by LoadListing moves this number too.
  faults::FailAt(2);  // the listing query
  LoadListing(*main);
  ASSERT_TRUE(faults::Fired());
  EXPECT_TRUE(main->picNoItems->isVisible());
  EXPECT_TRUE(main->picNoItems->text().contains("could not be read")) << main->picNoItems->text().toStdString();
  const std::pair<const char*, QAbstractButton*> held[] = {
      {"add", main->cmdAdd},        {"edit", main->cmdEdit},       {"copy", main->Command3},
      {"delete", main->cmdDelete},  {"receive", main->cmdReceive}, {"merge", main->cmdMerge},
      {"reports", main->Command44}, {"search", main->Command19},   {"print", main->Command20},
      {"e-mail", main->Command6},   {"details", main->Command1},   {"attachments", main->Command5},
  };
  for (const auto& [name, button] : held) EXPECT_FALSE(button->isEnabled()) << name;
  // Refresh has to stay usable while the rest is held, since it is the way out of this state.
  EXPECT_TRUE(main->Command31->isEnabled());
  EXPECT_TRUE(main->Command2->isEnabled());

  // The planned failure has been used up, so this read succeeds even with a single try. It must
  // bring no further message, and it puts back the panel's usual text.
  main->Command31->click();
  EXPECT_EQ(ui->Asked().size(), 1u);
  EXPECT_GT(main->MF1->Rows(), 1);
  EXPECT_FALSE(main->picNoItems->isVisible());
  EXPECT_EQ(main->picNoItems->text(), "No items.");
  EXPECT_TRUE(main->cmdAdd->isEnabled());
  EXPECT_TRUE(main->cmdEdit->isEnabled());
  EXPECT_TRUE(main->Command44->isEnabled());
  main->hide();
}

// Each time the busy window showed: its owner, and the listing's rows when it
// appeared and when it went (hidden or unloaded).
class BusyWindowWatch : public QObject {
 public:
  explicit BusyWindowWatch(const frmMain& main) : main_(main) { qApp->installEventFilter(this); }
  ~BusyWindowWatch() override { qApp->removeEventFilter(this); }

  struct Seen {
    QWidget* owner = nullptr;
    // Set when a paint event arrives while the window is visible; a window that was merely shown
    // and never drawn leaves it false.
    bool drawnVisible = false;
    int rowsWhenShown = 0;
    // -1 means not gone yet. Row counts are never negative, so the value also serves as the "not
    // recorded" flag in Gone.
    int rowsWhenGone = -1;
  };
  std::vector<Seen> seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* busy = qobject_cast<frmLoading*>(watched);
    // Events of other objects pass untouched. The filter returns false for the busy window too, so
    // watching does not alter its behaviour.
    if (!busy) return false;
    if (event->type() == QEvent::Show) {
      seen.push_back({busy->parentWidget(), false, main_.MF1->Rows()});
      // The lambda keeps the index and not a pointer, because a later push_back may move the
      // elements of the vector.
      const size_t at = seen.size() - 1;
      // Covers a window that is destroyed without a hide event. Giving this as the context ends
      // the connection together with the watch.
      connect(busy, &QObject::destroyed, this, [this, at] { Gone(at); });
    } else if (event->type() == QEvent::Paint && !seen.empty()) {
      seen.back().drawnVisible = busy->isVisible();
    } else if (event->type() == QEvent::Hide && !seen.empty()) {
      Gone(seen.size() - 1);
    }
    return false;
  }

 private:
  void Gone(size_t at) {
    // A window can be both hidden and then destroyed. Only the first of the two is recorded, since
    // the listing may have changed again by the second.
    if (seen[at].rowsWhenGone < 0) seen[at].rowsWhenGone = main_.MF1->Rows();
  }
  const frmMain& main_;
};

// A reload shows the busy window over the main window, drawn, while the
// listing is read, and takes it away once the listing is refilled.
TEST_F(MainCommandsTest, AReloadShowsTheBusyWindowWhileTheListingIsRead) {
  main->show();
  struct Case {
    const char* name;
    std::function<void()> change;  // what makes the reload list another count of rows
    std::function<void()> reload;
  };
  const Case cases[] = {
      {"refresh",
       [this] {
         Database db = Database::Open(MainDb());
         db.Execute(
             "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier) VALUES "
             "('IN0000001', 'INVOICE', 'OPEN', 'NOT APPROVED', 'ACME SUPPLY')");
       },
       [this] { main->Command31->click(); }},
      {"status filter", [] {}, [this] { main->cboReqStatus->setCurrentIndex(main->cboReqStatus->findText("CLOSED")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    // Taken after the change but before the reload, when the listing still shows the old rows. The
    // refresh goes from 12 items to 13 and the status filter from 13 to 4, so a count read too
    // early is always noticed.
    const int before = main->MF1->Rows();
    // A fresh watch for each case starts with an empty record, and its filter is removed at the
    // end of the pass.
    BusyWindowWatch watch(*main);
    c.reload();
    ASSERT_EQ(watch.seen.size(), 1u);
    const BusyWindowWatch::Seen& busy = watch.seen[0];
    EXPECT_EQ(busy.owner, main.get());
    EXPECT_TRUE(busy.drawnVisible) << "drawn before the listing was read";
    EXPECT_EQ(busy.rowsWhenShown, before);
    EXPECT_NE(busy.rowsWhenGone, before) << "gone before the listing was refilled";
    // The count when the window went must already be the final one, so the listing was complete
    // before the busy window disappeared.
    EXPECT_EQ(busy.rowsWhenGone, main->MF1->Rows());
  }
  main->hide();
}

TEST_F(MainCommandsTest, TheLocaleChooserIsRefusedWithoutASecondLocale) {
  State().Locale2Enabled = false;
  ui->ExpectMsgBox(MsgResult::OK, "There are no other active locales to select.", "No Additional Locales");
  EXPECT_FALSE(LocaleChooserAllowed());
  State().Locale2Enabled = true;
  EXPECT_TRUE(LocaleChooserAllowed());
}

TEST_F(MainCommandsTest, TheTreeIsRefusedFromTwentyThousandListedItems) {
  // The limit is checked against the count label, which lets the test reach it without twenty
  // thousand stored items. 20000 is refused and 19999 is the largest count accepted.
  main->lblCount->setText("20000");
  ui->ExpectMsgBox(MsgResult::OK, "compiling a hierarchy view would take an excessive amount of time.\r\n",
                   "Limit Exceeded");
  main->Command53->click();
  // After the refusal the window stays in the list view: the tree's panel is hidden and the button
  // that opens it can be used again.
  EXPECT_TRUE(main->Picture39->isHidden());
  EXPECT_TRUE(main->Command53->isEnabled());

  main->lblCount->setText("19999");
  main->Command53->click();
  EXPECT_FALSE(main->Picture39->isHidden());
  EXPECT_FALSE(main->Command53->isEnabled());
  EXPECT_TRUE(main->Command54->isEnabled());
  EXPECT_GT(main->TV1->Count(), 0);
}

TEST_F(MainCommandsTest, ATreeNodeClickSelectsItsListingRowOrSaysItIsNotListed) {
  main->show();
  main->Command53->click();
  // Looks a node up by its whole text and gives nullptr if there is none. It is called again after
  // each change, so no node is kept across a reload.
  auto nodeOf = [&](const QString& text) -> TreeNode* {
    for (int i = 1; i <= main->TV1->Count(); ++i) {
      if (main->TV1->Node(i)->Text() == text) return main->TV1->Node(i);
    }
    return nullptr;
  };
  TreeNode* node = nodeOf("PURCHASE ORDER PO0000004");
  ASSERT_NE(node, nullptr);
  main->TV1->SetSelectedItem(node);
  // Selecting a node in code does not stand in for the click, so the handler is called directly
  // after each selection.
  TreeNodeClick(*main);
  EXPECT_EQ(main->MF1->Row(), RowOf("PO0000004"));
  EXPECT_EQ(main->lblNumber->text(), "PO0000004");
  EXPECT_TRUE(main->MF1->CellFontUnderline());

  // A group node empties the pane; a quote node changes nothing.
  main->TV1->SetSelectedItem(node->Parent());
  // The counter has to rise by exactly one for the group node, and the quote node after it must
  // bring no message.
  const int clears = main->paneHandlerCalls.clear;
  TreeNodeClick(*main);
  EXPECT_EQ(main->paneHandlerCalls.clear, clears + 1);
  main->TV1->SetSelectedItem(nodeOf("QUOTE QT0000008"));
  TreeNodeClick(*main);
  EXPECT_TRUE(ui->Asked().empty());

  // The listing narrowed since the tree was built.
  main->lblFilter2->setText("BOLT & NUT");
  LoadListing(*main);
  main->TV1->SetSelectedItem(nodeOf("PURCHASE ORDER PO0000004"));
  ui->ExpectMsgBox(MsgResult::OK,
                   "Cannot display the item because it does not appear within your item listing.\r\n\r\n"
                   "This may be due to the current display filter settings",
                   "Item View");
  TreeNodeClick(*main);
  main->Command54->click();
  EXPECT_TRUE(main->Picture39->isHidden());
  EXPECT_TRUE(main->Command53->isEnabled());
  main->hide();
}

TEST_F(MainCommandsTest, TheGroupingRebuildsOnlyTheShownTree) {
  main->cboSortType->addItems(GroupingNames());
  main->cboSortType->setCurrentText("BY URGENCY");
  GroupingChanged(*main);
  EXPECT_EQ(main->TV1->Count(), 0) << "list view: nothing built";
  main->Command53->click();
  const int byUrgency = main->TV1->Count();
  main->cboSortType->setCurrentText("BY SUPPLIER");
  GroupingChanged(*main);
  // A rebuild is recognised by the number of nodes alone, so this relies on the test data giving
  // different totals for the two groupings.
  EXPECT_NE(main->TV1->Count(), byUrgency);
}

TEST_F(MainCommandsTest, TreeFontEntriesStayBetweenTwoAndThirtyAndAreStored) {
  // Sends the stored preference to a file in the test's own folder. It has to come before the
  // first font change.
  SetRegistryFile(folder.Path() + "/prefs.ini");
  auto stored = [] {
    // The read reports its result through State(), so the flag of an earlier read must be cleared
    // first or "missing" could be left over.
    State().RegistryValueMissing = false;
    ReadRegistrySetting(kPreferencesSubKey, "Vtx_FntSz");
    return State().RegistryValueMissing.On() ? QString("missing") : State().RegistryValue;
  };
  struct Case {
    int start;
    QAction* frmMain::*entry;
    int expected;
  } cases[] = {
      {40, &frmMain::menFontInc, 30}, {40, &frmMain::menFontDec, 39}, {30, &frmMain::menFontInc, 30},
      {2, &frmMain::menFontDec, 2},   {8, &frmMain::menFontInc, 9},   {17, &frmMain::menFontReset, 8},
  };
  // Each entry is limited on its own side only: 40 made larger comes down to 30, but 40 made
  // smaller gives 39, still above 30. At 2 the smaller entry has no effect, and the reset gives 8
  // from any of these sizes.
  for (const Case& c : cases) {
    QFont font = main->TV1->font();
    font.setPointSize(c.start);
    main->TV1->setFont(font);
    // Makes sure the font really took the start size; otherwise the expected result would be
    // measured from another value.
    ASSERT_EQ(main->TV1->font().pointSize(), c.start);
    (main.get()->*c.entry)->trigger();
    EXPECT_EQ(main->TV1->font().pointSize(), c.expected) << c.start;
    EXPECT_EQ(stored(), QString::number(c.expected)) << c.start;
  }
  QFont font = main->TV1->font();
  // 8.5 becomes 8 and one step up makes 9. Rounding the half upwards would have stored 10.
  font.setPointSizeF(8.5);  // halves go to the even neighbour
  main->TV1->setFont(font);
  ChangeTreeFontSize(*main, 1);
  EXPECT_EQ(stored(), "9");
}

TEST_F(MainCommandsTest, TheDisplayFilterNarrowsRecaptionsAndClears) {
  main->show();
  auto save = [&](const QString& project, const QString& supplier) {
    frmFilter window(*main);
    if (!project.isEmpty()) {
      // The project is added to the box by hand so that it can be chosen even if the window does
      // not offer it.
      window.cboProject->addItem(project);
      window.chkFilterItem->setChecked(true);
      window.cboProject->setCurrentText(project);
    }
    if (!supplier.isEmpty()) {
      window.Check1->setChecked(true);
      window.cboSuppliers->setCurrentIndex(window.cboSuppliers->findText(supplier));
      // Inside the lambda a failed ASSERT leaves only the lambda: nothing is saved and the test
      // itself goes on.
      ASSERT_GE(window.cboSuppliers->currentIndex(), 0) << supplier.toStdString();
    }
    // The save handler is called directly; the window is never shown.
    window.cmdSaveFilter_Click();
  };
  struct Case {
    const char* project;
    const char* supplier;
    QStringList listed;
  } cases[] = {
      {"", "O`NEIL PARTS", {"PO0000005", "PO0000006", "PO0000012"}},
      {"SMITH`S PLANT", "", {"PO0000005", "PO0000006", "PO0000012"}},
      {"RIVER DAM", "O`NEIL PARTS", {"PO0000012"}},
      {"", "BOLT & NUT", {"PO0000003", "PO0000011"}},
  };
  // Project and supplier narrow together: the supplier alone lists three items, and adding "RIVER
  // DAM" leaves only PO0000012. That item also appears under "SMITH`S PLANT", so an item can match
  // more than one project. The names with a backtick and an ampersand must come through unchanged.
  for (const Case& c : cases) {
    save(c.project, c.supplier);
    EXPECT_TRUE(State().ListFilterActive.On());
    EXPECT_EQ(main->lblFilter->text(), c.project);
    EXPECT_EQ(main->lblFilter2->text(), c.supplier);
    EXPECT_EQ(main->cmdFilter->text(), "FILTER: ON");
    EXPECT_TRUE(main->cmdFilter->styleSheet().contains("#ffff00"));
    EXPECT_EQ(ListedNumbers(), c.listed) << c.project << "/" << c.supplier;
  }
  // The tree follows, still covering the listing, and the details pane is emptied.
  main->Command53->click();
  const int clears = main->paneHandlerCalls.clear;
  save("", "ACME SUPPLY");
  EXPECT_EQ(main->paneHandlerCalls.clear, clears + 1);
  EXPECT_TRUE(main->MF1->isHidden());
  EXPECT_FALSE(main->Picture39->isHidden());
  for (int i = 1; i <= main->TV1->Count(); ++i) {
    // In a leaf the text after the last blank is the item number: "PURCHASE ORDER PO0000004" gives
    // "PO0000004". Group nodes carry no number and are skipped.
    if (main->TV1->Node(i)->Children() == 0)
      EXPECT_TRUE(ListedNumbers().contains(main->TV1->Node(i)->Text().section(' ', -1)));
  }
  // Saving with neither box ticked is how the filter is switched off.
  save("", "");
  EXPECT_FALSE(State().ListFilterActive.On());
  EXPECT_EQ(main->cmdFilter->text(), "FILTER: OFF");
  EXPECT_TRUE(main->cmdFilter->styleSheet().contains("#e0e0e0"));
  EXPECT_EQ(ListedNumbers().size(), 12);
  main->hide();
}

TEST_F(MainCommandsTest, TheDisplayFilterOpensWithTheFilterInForce) {
  // The flag is set directly, without going through a save, so the button still reads "FILTER:
  // OFF". The last check uses that to see that closing the window does not recaption it.
  State().ListFilterActive = true;
  main->lblFilter2->setText("ACME SUPPLY");
  ui->ExpectModalOf<frmFilter>([](frmFilter& w) {
    EXPECT_FALSE(w.chkFilterItem->isChecked());
    EXPECT_FALSE(w.cboProject->isEnabled());
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.cboSuppliers->isEnabled());
    EXPECT_EQ(w.cboSuppliers->currentText(), "ACME SUPPLY");
    return 0;
  });
  OpenDisplayFilter(*main);
  EXPECT_EQ(main->cmdFilter->text(), "FILTER: OFF") << "closing without save changes nothing";
}

TEST_F(MainCommandsTest, EditAndCopyNeedASelectedRowWhileAddOpensWhateverTheSelection) {
  // 7 is none of the modes used in this test, so finding it unchanged proves that edit and copy
  // returned before setting a mode.
  State().EditorMode = 7;
  main->MF1->SetRow(0);
  OpenEditor(*main, 1);
  OpenEditor(*main, 3);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(State().EditorMode, 7);
  EXPECT_EQ(main->MF1->Col(), 4);

  ui->ExpectModalOf<frmAdd>([](frmAdd& w) {
    EXPECT_EQ(State().EditorMode, 0);
    EXPECT_EQ(w.windowTitle(), "Add New Item");
    return 0;
  });
  // The current row is still 0 here, which is the point: adding needs no selection.
  OpenEditor(*main, 0);

  Click("RQ0000002");
  ui->ExpectModalOf<frmAdd>([](frmAdd& w) {
    EXPECT_EQ(State().EditorMode, 1);
    EXPECT_EQ(w.windowTitle(), "Edit Item");
    EXPECT_EQ(w.lblNumber->text(), "RQ0000002");
    return 0;
  });
  OpenEditor(*main, 1);
  EXPECT_EQ(main->MF1->Col(), 0);
}

TEST_F(MainCommandsTest, SubmitIsRefusedWithoutLinesBeforeTheRowIsLookedAt) {
  Click("RQ0000001");  // no lines
  // The number stays on display while the row goes to 0. The message about missing lines still
  // comes, so that check goes by the shown item and runs before the row is tested.
  main->MF1->SetRow(0);
  ui->ExpectMsgBox(MsgResult::OK, "You cannot submit this requisition because it does not contain any line items.",
                   "Submission Aborted");
  EXPECT_FALSE(SubmitAllowed(*main));
  Click("RQ0000002");
  EXPECT_TRUE(SubmitAllowed(*main));
  // With lines present and no row selected the answer is a plain refusal without a message, so the
  // count of boxes stays at 1.
  main->MF1->SetRow(0);
  EXPECT_FALSE(SubmitAllowed(*main));
  EXPECT_EQ(main->MF1->Col(), 0);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(MainCommandsTest, AttachmentsFromTheMainWindowCannotBeChanged) {
  main->MF1->SetRow(0);
  OpenMainAttachments(*main);  // no row: nothing opens
  Click("PO0000003");
  // The window opened from here hides these three buttons, in contrast to a caller that may change
  // the attachments.
  ui->ExpectModalOf<frmAttach>([](frmAttach& w) {
    EXPECT_TRUE(w.Command26->isHidden());
    EXPECT_TRUE(w.Command5->isHidden());
    EXPECT_TRUE(w.Command3->isHidden());
    return 0;
  });
  OpenMainAttachments(*main);
  // An item whose supplier block is empty is not a valid shown item.
  main->txtSupp1->clear();
  // No second window is queued, so the call has to return without opening one although the row is
  // still selected.
  OpenMainAttachments(*main);
}

TEST_F(MainCommandsTest, EMailNeedsTheMailAddIn) {
  ui->ExpectMsgBox(MsgResult::OK, "You do not have the Sarvik add-in installed.", "Missing Add-In");
  EXPECT_FALSE(MailAddInPresent());
  // Registers the add-in under the program ID the check looks for. The second call must then
  // succeed without adding a box.
  platform::InstallAddIn({platform::kMailerProgId, folder.Path(), folder.Path()});
  EXPECT_TRUE(MailAddInPresent());
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(MainCommandsTest, TheEMailCommandOpensTheSendWindowForTheShownItem) {
  // The add-in is not installed yet either, but no message is expected: whether an item is shown
  // is checked before the add-in.
  main->Command6->click();  // no item shown: nothing
  Click("PO0000003");
  ui->ExpectMsgBox(MsgResult::OK, "You do not have the Sarvik add-in installed.", "Missing Add-In");
  main->Command6->click();
  platform::InstallAddIn({platform::kMailerProgId, folder.Path(), folder.Path()});
  ui->ExpectModalOf<frmEMail>([&](frmEMail& w) {
    // The heading is built from the main window's type label and the item number, so both have to
    // belong to the shown item.
    EXPECT_EQ(w.lblMsg->text(), main->lblTypeNumber->text() + " PO0000003");
    // The printout is rendered for the send, so the HTML form is offered.
    EXPECT_TRUE(w.Option1->isEnabled());
    return 0;
  });
  main->Command6->click();
  // The add-in is present now, so it is the empty supplier block alone that stops the last click.
  main->txtSupp1->clear();
  main->Command6->click();
}

}  // namespace
}  // namespace veltrane::test
