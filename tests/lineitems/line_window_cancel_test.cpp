// Leaving the line editor without saving, by its cancel button, Esc or the
// close box: each puts the first focus back for the next opening and the
// document grid's column back to the first.

#include <QApplication>
#include <QKeyEvent>

#include "line_fixture.h"

namespace veltrane::test {
namespace {

using LineWindowCancel = LineItemTest;

TEST_F(LineWindowCancel, EscTheCloseBoxAndCancelEachRunTheCancel) {
  editor->show();
  const QString dot = kDescSeparator;
  AddGridRow({"1", "GENERAL ITEM", "", "A-1", dot + dot + dot, "2.0", "EA", "3.00", "NONE", "", "", ""});
  enum class Way { Esc, CloseBox, Button };
  for (Way way : {Way::Esc, Way::CloseBox, Way::Button}) {
    SCOPED_TRACE(int(way));
    editor->Flx1->SetRow(1);
    ui->ExpectModalOf<frmLineItem>([this, way](frmLineItem& w) {
      w.show();
      EXPECT_TRUE(State().LineWindowActivated.On()) << "the first focus was placed";
      w.txtQty->setText("9");
      editor->Flx1->SetCol(5);
      if (way == Way::Esc) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&w, &esc);
      } else if (way == Way::CloseBox) {
        w.close();
      } else {
        w.cmdClose->click();
      }
      EXPECT_EQ(w.result(), QDialog::Rejected);
      EXPECT_FALSE(w.isVisible());
      EXPECT_FALSE(State().LineWindowActivated.On());
      EXPECT_EQ(editor->Flx1->Col(), 0);
      return int(w.result());
    });
    editor->cmdEdit_Click();
    EXPECT_EQ(editor->Flx1->TextMatrix(1, 5), "2.0") << "nothing is written";
  }
}

}  // namespace
}  // namespace veltrane::test
