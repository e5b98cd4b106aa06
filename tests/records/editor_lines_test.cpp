// The document editor's line grid as a user works it: deleting lines with
// the button or the Delete key, and the tax-rate box's typing rules.

#include <QApplication>
#include <QKeyEvent>

#include "common/formats.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "lineitems/key_rules.h"
#include "records/editor_item.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

void Press(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

class EditorLines : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    SetCounter("POCounter", "20");
    State().EditorMode = 0;
    State().DefaultTaxRate = "";
    editor = std::make_unique<frmAdd>(nullptr);
    editor->Form_Load();
    editor->show();
  }
  void TearDown() override {
    editor.reset();
    RecordsTest::TearDown();
  }
  // Three lines as the loading of a stored item puts them into the grid:
  // numbered with leading zeros, with received quantities and histories.
  void AddThreeLines() {
    const QString dot = kDescSeparator;
    const QStringList rows[3] = {
        {"001", "GENERAL ITEM", "", "M1", "Pump" + dot + dot + dot, "2.0", "EA", "10.00", "NONE", "1.0", "", "h1"},
        {"002", "GENERAL ITEM", "", "M2", "Hose" + dot + dot + dot, "1.0", "EA", "5.00", "NONE", "0.5", "", "h2"},
        {"003", "INVENTORIED ITEM", "P3", "M3", "Belt" + dot + dot + dot, "4.0", "BOX", "1.00", "SAFETY", "2.0", "V",
         "h3"},
    };
    FlexGrid* g = editor->Flx1;
    for (const QStringList& cells : rows) {
      const int row = g->Rows();
      g->SetRows(row + 1);
      for (int c = 0; c < 12; ++c) g->SetTextMatrix(row, c, cells[c]);
    }
    editor->lblCurrFix->setText("USD");
    editor->lblTotalCount->setText("3");
    RecalcTotals(*editor);
  }
  QStringList Row(int row) const {
    QStringList cells;
    for (int c = 0; c < 12; ++c) cells << editor->Flx1->TextMatrix(row, c);
    return cells;
  }
  void TypeTax(const QString& keys) {
    for (QChar c : keys) Press(editor->txtTaxRate, c.toUpper().unicode(), QString(c));
  }

  std::unique_ptr<frmAdd> editor;
};

}  // namespace

TEST_F(EditorLines, DeletingALineAsksThenMovesTheFollowingLinesUpWholeAndRenumbers) {
  AddThreeLines();
  const QStringList third = Row(3);
  FlexGrid* g = editor->Flx1;
  g->setFocus();
  g->SetRow(2);

  // No keeps every line.
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to delete line item #002?", "Delete Line Item?");
  Press(g, Qt::Key_Delete);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(ui->Asked()[0].defaultButton, 2);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(g->Rows(), 4);
  EXPECT_EQ(editor->lblSubTotal->text(), "29.00");

  // Yes: the third line takes the second row with its hidden cells, and the
  // lines are numbered plainly.
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to delete line item #002?");
  Press(g, Qt::Key_Delete);
  ASSERT_EQ(g->Rows(), 3);
  EXPECT_EQ(Row(1)[0], "1");
  QStringList moved = third;
  moved[0] = "2";
  EXPECT_EQ(Row(2), moved);
  EXPECT_EQ(editor->lblTotalCount->text(), "2");
  EXPECT_EQ(editor->lblSubTotal->text(), "24.00");

  // The button deletes the current line too; the last one leaves the titles.
  g->SetRow(1);
  ui->ExpectMsgBox(MsgResult::Yes, "line item #1?");
  editor->Command4->click();
  EXPECT_EQ(Row(1)[2], "P3");
  ui->ExpectMsgBox(MsgResult::Yes, "line item #1?");
  editor->Command4->click();
  EXPECT_EQ(g->Rows(), 1);
  EXPECT_EQ(g->TextMatrix(0, 0), "#");
  EXPECT_EQ(editor->lblTotalCount->text(), "0");
  EXPECT_EQ(editor->lblTotal->text(), "0.00");

  // Nothing to delete: no question.
  const size_t asked = ui->Asked().size();
  editor->Command4->click();
  Press(g, Qt::Key_Delete);
  EXPECT_EQ(ui->Asked().size(), asked);
}

TEST_F(EditorLines, WithTheTitleRowCurrentDeleteDoesNothing) {
  AddThreeLines();
  editor->Flx1->SetRow(0);
  editor->Command4->click();
  Press(editor->Flx1, Qt::Key_Delete);
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_EQ(editor->Flx1->Rows(), 4);
}

TEST_F(EditorLines, TheSaveStoresTheLinesLeftAfterADeletion) {
  AddThreeLines();
  editor->cboSupplier->setEditText("ACME");
  editor->Flx1->SetRow(1);
  ui->ExpectMsgBox(MsgResult::Yes, "line item #001?");
  editor->Command4->click();
  State().BypassConfirmations = true;
  editor->cmdSave->click();
  ASSERT_EQ(editor->result(), QDialog::Accepted);
  Database db = Database::OpenSeparate(MainDb());
  Recordset rs = db.Query(
      "SELECT d.LineItem, d.ItemMFGPN FROM Details d JOIN Header h ON h.ID = d.ReqHeaderID "
      "WHERE h.ItemNumber = 'PO0000020' ORDER BY d.LineItem");
  QStringList lines;
  while (rs.Next()) lines << rs.Field(0) + ":" + rs.Field(1);
  EXPECT_EQ(lines, (QStringList{"1:M2", "2:M3"}));
}

TEST_F(EditorLines, TheTaxRateTakesDigitsAndOnePointUpToFiveCharacters) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"1.5", "1.5"}, {"1.5.2", "1.52"}, {"a7b%", "7"}, {"123456", "12345"}, {".25", ".25"}, {"8-", "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    editor->txtTaxRate->clear();
    TypeTax(c.typed);
    EXPECT_EQ(editor->txtTaxRate->text(), c.shown);
  }
  EXPECT_TRUE(ui->Asked().empty());

  // A pasted text that is no rate is refused whole, not read as "7".
  editor->txtTaxRate->setText("1");
  editor->txtTaxRate->selectAll();
  editor->txtTaxRate->insert("7,5");
  EXPECT_EQ(editor->txtTaxRate->text(), "1");

  // Enter moves on to the line grid.
  editor->txtTaxRate->setFocus();
  Press(editor->txtTaxRate, Qt::Key_Return, "\r");
  EXPECT_EQ(editor->focusWidget(), editor->Flx1);
  EXPECT_EQ(editor->txtTaxRate->text(), "1");
  EXPECT_EQ(editor->Label20->text(), "(i.e. 1.5 = 1.5%)");
}

TEST_F(EditorLines, ACommaInTheTaxRateIsTheDecimalPointOnlyWhereTheRegionWritesOne) {
  AddThreeLines();  // sub-total 29.00
  editor->chkTax->setChecked(true);
  State().DecimalSeparator = '.';
  editor->txtTaxRate->clear();
  ui->ExpectMsgBox(MsgResult::OK, "decimal mark", "Tax Rate");
  TypeTax("10,");
  EXPECT_EQ(editor->txtTaxRate->text(), "10");
  EXPECT_EQ(editor->lblTax->text(), "2.90");

  State().DecimalSeparator = ',';
  editor->txtTaxRate->clear();
  TypeTax("5,0");
  EXPECT_EQ(editor->txtTaxRate->text(), "5.0");
  EXPECT_EQ(editor->lblTax->text(), "1.45");
  // A second decimal mark is refused there too, as in every number box.
  ui->ExpectMsgBox(MsgResult::OK, RefusedKeyText(), "Tax Rate");
  TypeTax(",");
  EXPECT_EQ(editor->txtTaxRate->text(), "5.0");
}
