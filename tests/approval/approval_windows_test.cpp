// The approval-limits and alert-rules windows, driven through their
// controls and handlers.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include "approval/ui/frm_alerts.h"
#include "approval/ui/frm_approval_limits.h"
#include "approval_test_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class Windows : public ApprovalTest {
 protected:
  void SetUp() override {
    ApprovalTest::SetUp();
    // Qt needs its application object before the first widget is constructed.
    EnsureQtApp();
  }
  // Keeps the order of the list, so a comparison checks the sorting as well as the texts.
  QStringList Lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

// Spells out the separator instead of calling LimitLine, so a change in the line format fails
// here.
QString Line(const QString& account, const QString& limit) { return account + QString(" \u00B7 ") + limit; }

}  // namespace

TEST_F(Windows, LimitsAreEditedInTheListAndSavedWhole) {
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('Zoe Adams', '10.00')");
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('Bob Low', '2,000.00')");
  frmApprovalLimits w;
  w.Form_Load();
  // Zoe Adams was inserted first, so this order comes from sorting, and the editor starts on the
  // first line.
  EXPECT_EQ(Lines(w.List1), (QStringList{Line("Bob Low", "2,000.00"), Line("Zoe Adams", "10.00")}));
  EXPECT_EQ(w.Label20->text(), "2");
  EXPECT_EQ(w.lblAccount->text(), "Bob Low");
  EXPECT_TRUE(w.Label5->text().contains("NOT allow REGULAR"));

  // Enter in the limit box accepts it; the comma goes and the blank is skipped.
  w.txtAppLimit->setText("7 500,25");
  // The key goes through the box's own event handling. sendEvent delivers it before returning and
  // doesn't take ownership, so a local event will do and the list can be checked at once.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(w.txtAppLimit, &enter);
  EXPECT_EQ(Lines(w.List1), (QStringList{Line("Bob Low", "750,025.00"), Line("Zoe Adams", "10.00")}));
  EXPECT_EQ(w.txtAppLimit->text(), "750,025.00");

  // Accounts already listed (in any case) are not offered again; a chosen
  // one arrives with 0.00.
  ui->ExpectModalOf<frmAccts>([this](frmAccts& a) {
    // Four accounts have a role other than "0". Zoe Adams is already listed, which leaves three.
    EXPECT_EQ(Lines(a.List1), (QStringList{"Elsewhere", "Pat O'Hara", "Retired"}));
    EXPECT_EQ(a.Label20->text(), "3");
    // Row 1 is Pat O'Hara. The double click takes the account out of this list while the dialog is
    // still open.
    a.List1->setCurrentRow(1);
    a.List1_DblClick();
    EXPECT_EQ(Lines(a.List1), (QStringList{"Elsewhere", "Retired"}));
    return 0;
  });
  w.cmdAdd_Click();
  EXPECT_EQ(w.Label20->text(), "3");

  // Delete removes the selected line and shows the one before it.
  w.List1->setCurrentRow(2);
  // setCurrentRow emits no click, so the handler is called by hand to bring the line into the
  // editor.
  w.List1_Click();
  ASSERT_EQ(w.lblAccount->text(), "Zoe Adams");
  w.cmdDelete_Click();
  EXPECT_EQ(w.Label20->text(), "2");
  EXPECT_EQ(w.lblAccount->text(), "Pat O'Hara");

  ui->ExpectMsgBox(MsgResult::OK, "Approval limits have been updated successfully.", "Success");
  State().BypassConfirmations = true;  // shown in quiet mode too
  // One save carries the edit, the addition and the deletion: Bob Low has the new limit, Pat
  // O'Hara is new with 0.00 and Zoe Adams is gone, which leaves two rows.
  w.Command1_Click();
  EXPECT_EQ(Count("AppLimits"), 2);
  EXPECT_EQ(Scalar("SELECT AppLimit FROM AppLimits WHERE Account = 'Pat O''Hara'").toString(), "0.00");
  EXPECT_EQ(Scalar("SELECT AppLimit FROM AppLimits WHERE Account = 'Bob Low'").toString(), "750,025.00");
}

// The limit box shows a limit whole: "250,000.00" once showed as
// "50,000.00", its first digit scrolled out of view.
TEST_F(Windows, TheLimitBoxShowsTheLargestLimitWhole) {
  // The desktop's face, larger than the test platform's own.
  const QFont before = QApplication::font();
  // Set before the window is built, so that its layout is measured with this font.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
  {
    frmApprovalLimits w;
    w.show();
    for (const char* limit : {"250,000.00", "9,999,999,999,999.99"}) {
      w.txtAppLimit->setText(limit);
      // With the cursor at the end, a box that is too narrow scrolls its text to the left and
      // hides the first digits.
      w.txtAppLimit->setCursorPosition(w.txtAppLimit->text().size());
      w.txtAppLimit->grab();  // the box scrolls its text as it paints
      // Asks which character lies 4 pixels from the left edge. Position 0 means the text starts
      // there; a higher one means that digits have scrolled out of view.
      EXPECT_EQ(w.txtAppLimit->cursorPositionAt(QPoint(4, w.txtAppLimit->height() / 2)), 0) << limit;
    }
  }
  // The application font is shared by the whole process, so leaving it changed would affect later
  // tests.
  QApplication::setFont(before);
}

TEST_F(Windows, TheLimitsStandInTextOrder) {
  for (const char* account : {"Zoe Adams", "émile Roux", "bob Low", "Ann Sand"}) {
    Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES (?, '1.00')", {QString::fromUtf8(account)});
  }
  frmApprovalLimits w;
  w.Form_Load();
  w.show();
  // Plain code order would put "bob Low" and "émile Roux" after "Zoe Adams". The list ignores case
  // and sorts é with e.
  EXPECT_EQ(Lines(w.List1), (QStringList{Line("Ann Sand", "1.00"), Line("bob Low", "1.00"), Line("émile Roux", "1.00"),
                                         Line("Zoe Adams", "1.00")}));
  // An account added from the list takes its place in the order.
  ui->ExpectModalOf<frmAccts>([](frmAccts& a) {
    a.List1->setCurrentRow(0);
    EXPECT_EQ(a.List1->currentItem()->text(), "Elsewhere");
    a.List1_DblClick();
    return 0;
  });
  w.cmdAdd_Click();
  // Elsewhere belongs between "bob Low" and "émile Roux", at index 2; a line merely appended would
  // stand at index 4.
  EXPECT_EQ(Lines(w.List1).at(2), Line("Elsewhere", "0.00"));
}

TEST_F(Windows, RemovingTheOnlyLineEmptiesTheEditorAndSavingEmptiesTheTable) {
  Exec("INSERT INTO AppLimits (Account, AppLimit) VALUES ('Zoe Adams', '10.00')");
  // Set before the load, since the label read after it depends on this flag.
  State().RegularMayApprove = true;
  frmApprovalLimits w;
  w.Form_Load();
  EXPECT_TRUE(w.Label5->text().contains("configured to allow REGULAR"));
  // No line is chosen first: loading has already selected the only one.
  w.cmdDelete_Click();
  EXPECT_EQ(w.Label20->text(), "0");
  EXPECT_EQ(w.lblAccount->text(), "");
  EXPECT_EQ(w.txtAppLimit->text(), "");
  w.Command3_Click();  // no account: nothing
  EXPECT_EQ(w.List1->count(), 0);
  ui->ExpectMsgBox(MsgResult::OK, "Approval limits have been updated successfully.");
  w.Command1_Click();
  EXPECT_EQ(Count("AppLimits"), 0);
}

TEST_F(Windows, AlertRulesAreListedAddedAndDeleted) {
  // The stray blanks in the type and the priority are stored on purpose: the grid must show both
  // trimmed.
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Zoe Adams', ' ADDED', 'HIGH ')");
  frmAlerts w;
  w.Form_Load();
  // Row 0 is the heading, so one rule makes two rows.
  ASSERT_EQ(w.m1->Rows(), 2);
  EXPECT_EQ(w.m1->TextMatrix(0, 1), "Notify");
  EXPECT_EQ(w.m1->TextMatrix(1, 0), "ADDED");
  EXPECT_EQ(w.m1->TextMatrix(1, 2), "HIGH");

  // Save with a list left empty moves to it and writes nothing.
  ui->ExpectModalOf<frmAlertNew>([](frmAlertNew& d) {
    // Label6 holds "0" for a new rule and "1" when an existing one is edited, as the second dialog
    // below shows.
    EXPECT_EQ(d.Label6->text(), "0");
    EXPECT_EQ(d.Combo2->count(), 3);
    EXPECT_EQ(d.Combo3->itemText(0), "HIGH");
    d.Combo1->setCurrentIndex(d.Combo1->findText("Pat O'Hara"));
    d.Combo2->setCurrentIndex(d.Combo2->findText("DELETED"));
    // Combo3 has no choice yet, so the dialog must stay open with result 0. The count of 2 after
    // it closes confirms that only the second attempt wrote a rule.
    d.Command16_Click();
    EXPECT_EQ(d.result(), 0);
    d.Combo3->setCurrentIndex(d.Combo3->findText("URGENT"));
    d.Command16_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    return 1;
  });
  w.Command14_Click();
  EXPECT_EQ(Count("Alerts"), 2);
  ASSERT_EQ(w.m1->Rows(), 3);

  // Edit opens on the current rule; an edit to an existing pair is refused.
  w.m1->SetRow(1);
  ui->ExpectModalOf<frmAlertNew>([this](frmAlertNew& d) {
    EXPECT_EQ(d.Label6->text(), "1");
    // Label5 holds the account in upper case, yet Combo1 must still find its entry in the original
    // spelling.
    EXPECT_EQ(d.Label5->text(), "ZOE ADAMS");
    EXPECT_EQ(d.Combo1->currentText(), "Zoe Adams");
    EXPECT_EQ(d.Combo3->currentText(), "HIGH");
    // Pat O'Hara with DELETED is the pair added by the first dialog, so changing Zoe's rule to it
    // collides with a stored rule.
    d.Combo1->setCurrentIndex(d.Combo1->findText("Pat O'Hara"));
    d.Combo2->setCurrentIndex(d.Combo2->findText("DELETED"));
    ui->ExpectMsgBox(MsgResult::OK, "An alert already exists for this user and type.", "Alert Exists");
    d.Command16_Click();
    EXPECT_EQ(d.result(), 0);
    return 0;
  });
  w.Command12_Click();

  w.m1->SetRow(2);
  w.m1->SetCol(0);
  // Answering No must leave both rules in place. The full question is checked here, so the next
  // round gives only its opening words.
  ui->ExpectMsgBox(MsgResult::No, "Delete the following alert:\r\nDELETED - Pat O'Hara - URGENT?", "Delete Alert?");
  w.Command13_Click();
  EXPECT_EQ(Count("Alerts"), 2);
  // The two prompts are queued in the order they appear: the question first, then the report of
  // success.
  ui->ExpectMsgBox(MsgResult::Yes, "Delete the following alert:");
  ui->ExpectMsgBox(MsgResult::OK, "Alert successfully deleted.", "Success");
  w.Command13_Click();
  EXPECT_EQ(Count("Alerts"), 1);
  EXPECT_EQ(w.m1->Rows(), 2);
  // No prompt is queued for the heading row, so the handler must return before it asks anything.
  w.m1->SetRow(0);
  w.Command13_Click();  // the heading row: nothing
  EXPECT_EQ(Count("Alerts"), 1);
}

TEST_F(Windows, DeletingARuleOfAnAccentedNameRemovesItAndAVanishedRuleIsNoSuccess) {
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Zoë Adams', 'ADDED', 'HIGH')");
  Exec("INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('Pat O''Hara', 'EDITED', 'LOW')");
  frmAlerts w;
  w.Form_Load();
  w.show();
  ASSERT_EQ(w.m1->Rows(), 3);
  // Row 1 must be the accented rule, which the account named in the expected question confirms.
  w.m1->SetRow(1);
  w.m1->SetCol(0);
  ui->ExpectMsgBox(MsgResult::Yes, "Delete the following alert:\r\nADDED - Zoë Adams - HIGH?", "Delete Alert?");
  ui->ExpectMsgBox(MsgResult::OK, "Alert successfully deleted.", "Success");
  // The Delete key on the grid must lead to the same question and deletion as the button.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(w.m1, &del);
  EXPECT_EQ(Count("Alerts", "AlertType = 'ADDED'"), 0);
  ASSERT_EQ(w.m1->Rows(), 2);
  EXPECT_EQ(w.m1->TextMatrix(1, 1), "Pat O'Hara");

  // Another user deletes the rule while it is listed here.
  Exec("DELETE FROM Alerts");
  // The grid still lists the rule although its row is gone, so the question is asked as usual.
  // Only the deletion finds nothing to remove, and that must be reported as a missing alert, not
  // as a success.
  w.m1->SetRow(1);
  w.m1->SetCol(0);
  ui->ExpectMsgBox(MsgResult::Yes, "Delete the following alert:", "Delete Alert?");
  ui->ExpectMsgBox(MsgResult::OK, "This alert has already been deleted by another user.", "Alert Missing");
  // click() emits the button's signal, so this also covers the connection to the handler, which
  // the direct calls to Command13_Click bypass.
  w.Command13->click();
  EXPECT_EQ(w.m1->Rows(), 1);  // the listing shows what is stored
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);
}
