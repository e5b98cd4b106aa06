/*
 * Exercises the small windows around the line editor: the description expander, the shipping cost,
 * the received quantity and the text zoom. Those opened by a button are met by a handler scripted
 * with ExpectModalOf, which works the dialog's controls and returns its result; the others are
 * built directly. What the caller's fields hold afterwards is then compared with what was typed.
 */
#include "line_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>

#include "lineitems/ui/frm_side_dialogs.h"
#include "platform/ui/frm_data_zoom.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class SideDialogs : public LineItemTest {};

}  // namespace

TEST_F(SideDialogs, TheExpanderCarriesLineBreaksBackAndIsLockedOnAClosedLine) {
  auto w = Open(0);
  w->txtDesc1->setText("PUMP");
  ui->ExpectModalOf<frmXPandNotes>([](frmXPandNotes& x) {
    EXPECT_EQ(x.Text1->toPlainText(), "PUMP");
    EXPECT_TRUE(x.Command17->isEnabled());
    // Typing goes through the key filter: letters are raised to capitals, character 13 becomes a
    // line break, and the bar and the middle dot are dropped, which leaves "AB\nC".
    KeyFilterOf(x.Text2)->TypeText(QString("ab") + QChar(13) + "c|" + QChar(0x00B7));
    x.Command17_Click();
    return int(x.result());
  });
  w->Command1_Click();
  EXPECT_EQ(w->txtDesc2->text(), "AB\nC");

  // The same button still opens the expander on a locked line, but only for reading.
  w->LockFields();
  ui->ExpectModalOf<frmXPandNotes>([](frmXPandNotes& x) {
    EXPECT_FALSE(x.Command17->isEnabled());
    EXPECT_TRUE(x.Text1->isReadOnly());
    x.Command15_Click();
    return 0;
  });
  w->Command1_Click();
}

// A description line holds 255 characters: the expander's boxes stop there
// as the user types or pastes, so what they show is what the line gets.
TEST_F(SideDialogs, TheExpanderBoxesHoldNoMoreThanADescriptionLine) {
  auto w = Open(0);
  w->show();
  ui->ExpectModalOf<frmXPandNotes>([](frmXPandNotes& x) {
    x.show();
    // 250 letters and 7 more make 257, so the last two, g and h, are refused.
    KeyFilterOf(x.Text1)->TypeText(QString(250, 'a') + "bcdefgh");
    EXPECT_EQ(x.Text1->toPlainText(), QString(250, 'A') + "BCDEF");
    // A paste in the middle goes in as far as it fits.
    x.Text2->setPlainText(QString(250, 'x'));
    // The box holds 250 characters, so 5 of the 8 pasted ones fit. They go in at position 10,
    // which gives 10 + 5 + 240 = 255 and pushes nothing off the end.
    QTextCursor at(x.Text2->document());
    at.setPosition(10);
    x.Text2->setTextCursor(at);
    QGuiApplication::clipboard()->setText("12345678");
    x.Text2->paste();
    EXPECT_EQ(x.Text2->toPlainText(), QString(10, 'x') + "12345" + QString(240, 'x'));
    // Text given from code keeps to the limit too.
    x.Text3->setPlainText(QString(300, 'z'));
    EXPECT_EQ(x.Text3->toPlainText(), QString(255, 'z'));
    x.Command17_Click();
    return int(x.result());
  });
  w->Command1_Click();
  EXPECT_EQ(w->txtDesc1->text(), QString(250, 'A') + "BCDEF");
  EXPECT_EQ(w->txtDesc2->text(), QString(10, 'x') + "12345" + QString(240, 'x'));
  EXPECT_EQ(w->txtDesc3->text(), QString(255, 'z'));
}

// No rows are added to the grid, so the total equals the shipping cost. An empty entry counts as
// zero, and a negative one is accepted.
TEST_F(SideDialogs, TheShippingCostIsFormattedAndTheTotalsRecomputed) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"", "0.00"}, {"1234.5", "1,234.50"}, {"-5", "-5.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui->ExpectModalOf<frmMiscCost>([&](frmMiscCost& d) {
      d.Text1->setText(c.typed);
      d.Command2_Click();
      return int(d.result());
    });
    editor->Command15_Click();
    EXPECT_EQ(editor->lblMiscCost->text(), c.shown);
    EXPECT_EQ(editor->lblTotal->text(), c.shown);
  }
  // The dialog takes its lock from the editor: with saving off there, accepting is off here. The
  // text it opens with is the -5.00 left by the last case.
  editor->cmdSave->setEnabled(false);
  ui->ExpectModalOf<frmMiscCost>([](frmMiscCost& d) {
    EXPECT_EQ(d.Text1->text(), "-5.00");
    EXPECT_FALSE(d.Command2->isEnabled());
    KeyFilterOf(d.Text1)->Type(QChar(13));
    EXPECT_EQ(d.result(), 0) << "Enter does nothing while accepting is off";
    return 0;
  });
  editor->Command15_Click();
}

TEST_F(SideDialogs, TheReceivedQuantityStaysWithinTheOrderedQuantity) {
  // The dialog writes straight into the received label, which is shared by all cases. The refused
  // entries come first, so they can be checked against the untouched "4.0".
  QLabel ordered("10"), received("4.0");
  const struct {
    const char* typed;
    bool accepted;
    const char* written;
  } cases[] = {{"", false, "4.0"}, {"10.5", false, "4.0"}, {"10", true, "10.0"}, {"2.25", true, "2.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    frmChangeRec dialog(&ordered, &received);
    dialog.txtQty->setText(c.typed);
    // Only the entry over the limit brings a message; the empty one is refused silently. Exactly
    // 10 is still allowed, and is written with one decimal, while 2.25 keeps both of its own.
    if (QString(c.typed) == "10.5")
      ui->ExpectMsgBox(MsgResult::OK, "cannot exceed the total quantity (10).", "Invalid Quantity");
    dialog.cmdSave_Click();
    EXPECT_EQ(dialog.result(), c.accepted ? int(QDialog::Accepted) : 0);
    EXPECT_EQ(received.text(), c.written);
  }
  frmChangeRec dialog(&ordered, &received);
  // The filter drops the minus sign and the second point, so the digits close up to 1.23.
  KeyFilterOf(dialog.txtQty)->TypeText("-1.2.3");
  EXPECT_EQ(dialog.txtQty->text(), "1.23");
}

TEST_F(SideDialogs, TheZoomCountsCopiesAndWritesBackOnlyThroughOverwrite) {
  frmDataZoom zoom;
  // Called by hand because the window is not shown.
  zoom.Form_Activate();
  EXPECT_EQ(zoom.Label2->text(), "0 characters.");
  zoom.Text1->setPlainText("ab\ncd");
  zoom.Form_Activate();
  // A line break counts as two characters: 2 + 2 + 2 = 6, although the text itself holds 5.
  EXPECT_EQ(zoom.Label2->text(), "6 characters.");
  zoom.Text1->setPlainText(QString(12345, 'x'));
  zoom.Form_Activate();
  // The count is shown whole, however long it grows.
  EXPECT_GE(zoom.Label2->width(), zoom.Label2->sizeHint().width());
  EXPECT_GE(zoom.Label1->width(), zoom.Label1->sizeHint().width());
  zoom.Text1->setPlainText("ab\ncd");
  // By default the zoom is for reading only. A caller that wants the text back must unlock the
  // box, show the overwrite button and set overwriteTarget, as the loop below does.
  EXPECT_TRUE(zoom.Text1->isReadOnly());
  EXPECT_TRUE(zoom.Command17->isHidden());
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied to your clipboard.", "Copy to Clipboard\"");
  zoom.Command1_Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab\ncd");

  QString sql = "SELECT 1";
  // Cancel has to come first: both rounds share sql, and once overwritten it would no longer read
  // "SELECT 1".
  for (bool overwrite : {false, true}) {
    frmDataZoom edit;
    edit.Text1->setPlainText(sql);
    edit.Text1->setReadOnly(false);
    edit.Command17->show();
    edit.overwriteTarget = [&](const QString& text) { sql = text; };
    edit.Text1->setPlainText("SELECT 2");
    if (overwrite) {
      edit.Command17_Click();
    } else {
      edit.cmdCancel_Click();
    }
    EXPECT_EQ(sql, overwrite ? "SELECT 2" : "SELECT 1");
  }
}

TEST_F(SideDialogs, TheZoomCountsAgainEachTimeItIsActivated) {
  frmDataZoom zoom;
  zoom.show();
  EXPECT_EQ(zoom.Label2->text(), "0 characters.");
  zoom.Text1->setPlainText("abc");
  // The activation is sent by hand, so the recount does not depend on the desktop giving the
  // window focus.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&zoom, &activate);
  EXPECT_EQ(zoom.Label2->text(), "3 characters.");
  zoom.hide();
}
