/*
 * Drives the custom-number window on top of a live editor whose shown and allocated numbers both
 * start as RQ0000005. Keys go to the text box as events and saves run through Enter or the save
 * handler, and the tests then check the filtered text, the dialog result and the editor's labels.
 * A prompt's answer has to be queued in ui before the action that raises it.
 */
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "editor/ui/frm_add.h"
#include "editor/ui/frm_cust_number.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {
class CustomNumber : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    editor = std::make_unique<frmAdd>(nullptr);
    editor->lblNumber->setText("RQ0000005");
    editor->lblAllocatedNum->setText("RQ0000005");
    window = std::make_unique<frmCustNumber>(editor.get());
  }
  void Type(const QString& keys) {
    for (QChar c : keys) {
      // The key code is 0, so the box has just the event's text to go by.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(window->Text1, &press);
    }
  }
  void PressEnter() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(window->Text1, &press);
  }
  // Declared ahead of window so that it is destroyed after it; window was built on this editor's
  // pointer.
  std::unique_ptr<frmAdd> editor;
  std::unique_ptr<frmCustNumber> window;
};
}  // namespace

TEST_F(CustomNumber, TypedTextIsUpperCaseWithoutRefusedCharactersAndAtMostTenLong) {
  Type("rq'|&-12");
  EXPECT_EQ(window->Text1->text().toStdString(), "RQ-12");
  // RQ-12 already holds five characters, so 34567 fills the box to ten and the 8 is dropped.
  Type("345678");
  EXPECT_EQ(window->Text1->text().toStdString(), "RQ-1234567");
  // Every letter has its capital, whatever its script; a sign stays.
  window->Text1->clear();
  Type(QString::fromUtf8("x\u00e9y\u00b5"));
  EXPECT_EQ(window->Text1->text(), QString::fromUtf8("X\u00c9Y\u00b5"));
}

TEST_F(CustomNumber, APastedApostropheNeverReachesTheEditor) {
  QApplication::clipboard()->setText("o'k|7&x");
  window->Text1->paste();
  EXPECT_EQ(window->Text1->text().toStdString(), "OK7X");
  window->Text1->setText("it's-1");  // any other way in
  EXPECT_EQ(window->Text1->text().toStdString(), "ITS-1");
  PressEnter();
  EXPECT_EQ(editor->lblNumber->text().toStdString(), "ITS-1");
  EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(CustomNumber, EnterInAnEmptyBoxDoesNothing) {
  Type("   ");
  PressEnter();
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_EQ(editor->lblNumber->text().toStdString(), "RQ0000005");
}

TEST_F(CustomNumber, ANumberOfAnyOtherItemIsRefused) {
  AddItem("PURCHASE ORDER", "PO-77");
  AddItem("QUOTE", "Q1");
  // The blanks around po-77 must not hide its match with PO-77, and the holder's type does not
  // matter: an order and a quote both block the number.
  for (const char* typed : {" po-77 ", "q1"}) {
    SCOPED_TRACE(typed);
    ui->ExpectMsgBox(MsgResult::OK, "", "Invalid Number");
    window->Text1->setText(typed);
    window->cmdSave_Click();
    const AskedPrompt& box = ui->Asked().back();
    EXPECT_EQ(box.text.toStdString(),
              "The item number you have entered has already been used.\r\nPlease enter in a different number.");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(editor->lblNumber->text().toStdString(), "RQ0000005");
  }
}

TEST_F(CustomNumber, AnAcceptedNumberGoesToTheEditorAsTyped) {
  window->Text1->setText(" MY-1 ");
  window->cmdSave_Click();
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(editor->lblNumber->text().toStdString(), " MY-1 ");
  // The proposed number stays, so the save tests this one as a custom number.
  EXPECT_EQ(editor->lblAllocatedNum->text().toStdString(), "RQ0000005");
}

TEST_F(CustomNumber, TheEditorOpensTheWindowAndCancelLeavesItUntouched) {
  // The callback is queued first and runs when Command1_Click opens the window; the value it
  // returns stands for the window's result.
  ui->ExpectModalOf<frmCustNumber>([](frmCustNumber& w) {
    w.Text1->setText("ZZ9");
    w.Command2_Click();
    return w.result();
  });
  editor->Command1_Click();
  EXPECT_EQ(editor->lblNumber->text().toStdString(), "RQ0000005");
}
