// The document editor opened from the main window as a user opens it, shown:
// a save refused because the item changed meanwhile and then repeated, a
// closed item's line buttons, and a new item the listing's filters hide.

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

#include "common/database.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/open_editor.h"
#include "main_window_fixture.h"
#include "support/scripted_ui.h"

namespace veltrane::test {
namespace {

class EditorFromMain : public ListedMainWindowTest {
 protected:
  void SetUp() override {
    ListedMainWindowTest::SetUp();
    main->show();
  }
  void TearDown() override {
    main->hide();
    ListedMainWindowTest::TearDown();
  }
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::Open(MainDb());
    db.Execute(sql, params);
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::Open(MainDb());
    return db.Scalar(sql, params);
  }
};

// A new item or a copy whose counter cannot be read has no number to be
// saved under: the editor is not opened (it would store an item without
// one), and the user is told why.
TEST_F(EditorFromMain, AnItemWhoseNumberCannotBeReadIsNotOpenedInTheEditor) {
  Exec("DELETE FROM Counters");
  for (const int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    Click("PO0000011");
    ui->SetTolerant(true);  // the failed reads may report themselves
    OpenEditor(*main, mode);
    ui->SetTolerant(false);
    ASSERT_FALSE(ui->Asked().empty());
    EXPECT_EQ(ui->Asked().back().kind, PromptKind::MsgBox);
    EXPECT_EQ(ui->Asked().back().title, "No Item Number");
    for (const AskedPrompt& asked : ui->Asked())
      EXPECT_NE(asked.kind, PromptKind::Modal) << asked.Describe().toStdString();
  }
}

TEST_F(EditorFromMain, AnEditRefusedBecauseTheItemChangedCanBeSavedAfterTheReload) {
  State().BypassConfirmations = false;
  Click("PO0000011");
  ui->ExpectModalOf<frmAdd>([this](frmAdd& w) {
    w.show();
    EXPECT_EQ(w.lblAllocatedNum->text(), "PO0000011");
    w.cboSupplier->setEditText("ZED PARTS");
    // Another workstation records a receipt meanwhile.
    Exec(
        "UPDATE Details SET RQty = '2' WHERE ReqHeaderID = "
        "(SELECT ID FROM Header WHERE ItemNumber = 'PO0000011')");
    ui->ExpectMsgBox(MsgResult::OK, "changed by another user", "Item Changed");
    w.cmdSave->click();
    EXPECT_EQ(w.cboSupplier->currentText(), "bolt & nut");
    EXPECT_EQ(w.lblNumber->text(), "PO0000011");
    EXPECT_EQ(w.lblAllocatedNum->text(), "PO0000011");

    // The user enters the change again; the save goes through.
    w.cboSupplier->setEditText("ZED PARTS");
    ui->ExpectMsgBox(MsgResult::OK, "Item has been saved successfully.", "Success");
    w.cmdSave->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    w.hide();
    return 0;
  });
  OpenEditor(*main, 1);
  EXPECT_EQ(Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO0000011'").toString(), "ZED PARTS");
  EXPECT_EQ(Scalar("SELECT count(*) FROM Header").toInt(), 12);
  EXPECT_EQ(Scalar("SELECT d.RQty FROM Details d JOIN Header h ON h.ID = d.ReqHeaderID "
                   "WHERE h.ItemNumber = 'PO0000011'")
                .toString(),
            "2");
}

// Long stored values show their beginning in the opened editor, not the end
// where filling a box leaves its cursor.
TEST_F(EditorFromMain, LongValuesShowTheirBeginning) {
  Exec(
      "UPDATE Header SET Supplier = ?, SCountry = ?, BAddress1 = ? WHERE ItemNumber = 'PO0000011'",
      {"KESTREL WELDING SUPPLY AND INDUSTRIAL GASES OF THE NORTHERN PLAINS", "UNITED STATES OF AMERICA AND TERRITORIES",
       "1500 SUMMIT AVENUE, NORTH INDUSTRIAL PARK, BUILDING 7, RECEIVING DOCK B"});
  Click("PO0000011");
  ui->ExpectModalOf<frmAdd>([](frmAdd& w) {
    w.show();
    EXPECT_TRUE(w.cboSupplier->currentText().startsWith("KESTREL"));
    for (QLineEdit* box : {w.cboSupplier->lineEdit(), w.SupplierBoxes()[5], w.BillToBoxes()[0]}) {
      EXPECT_EQ(box->cursorPosition(), 0) << box->text().toStdString();
    }
    w.hide();
    return 0;
  });
  OpenEditor(*main, 1);
}

TEST_F(EditorFromMain, AnItemClosedMeanwhileIsReloadedReadOnly) {
  Click("PO0000011");
  ui->ExpectModalOf<frmAdd>([this](frmAdd& w) {
    w.show();
    EXPECT_TRUE(w.Command3->isEnabled());
    Exec("UPDATE Header SET Status = 'CLOSED', ApprovalStatus = 'COMPLETE' WHERE ItemNumber = 'PO0000011'");
    ui->ExpectMsgBox(MsgResult::OK, "changed by another user", "Item Changed");
    w.cmdSave->click();
    EXPECT_EQ(w.lblStatus->text(), "CLOSED");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_FALSE(w.Command4->isEnabled());
    w.hide();
    return 0;
  });
  OpenEditor(*main, 1);
}

TEST_F(EditorFromMain, AClosedItemsLinesCanBeViewedButNotAddedOrDeleted) {
  Click("IN0000009");  // CLOSED, three lines
  ui->ExpectModalOf<frmAdd>([](frmAdd& w) {
    w.show();
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_FALSE(w.Command4->isEnabled());
    EXPECT_TRUE(w.cmdEdit->isEnabled());
    w.Flx1->setFocus();
    w.Flx1->SetRow(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(w.Flx1, &press);
    EXPECT_EQ(w.Flx1->Rows(), 4);
    w.hide();
    return 0;
  });
  OpenEditor(*main, 1);
}

TEST_F(EditorFromMain, ANewItemTheFiltersHideIsListedSelectedAndShownAfterItsSave) {
  SetFilters("CLOSED", "ALL");
  LoadListing(*main);
  const int listed = main->MF1->Rows() - 1;
  State().BypassConfirmations = true;
  QString number;
  ui->ExpectModalOf<frmAdd>([&number](frmAdd& w) {
    w.show();
    number = w.lblNumber->text();
    w.cboSupplier->setEditText("ACME SUPPLY");
    FlexGrid* g = w.Flx1;
    g->SetRows(2);
    const QStringList cells{"1", "GENERAL ITEM", "", "M1", "Pump···", "2.0", "EA", "1.00", "NONE", "", "", ""};
    for (int c = 0; c < 12; ++c) g->SetTextMatrix(1, c, cells[c]);
    w.lblCurrFix->setText("USD");
    w.cmdSave->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return 0;
  });
  OpenEditor(*main, 0);
  ASSERT_FALSE(number.isEmpty());
  FlexGrid* g = main->MF1;
  ASSERT_EQ(g->Rows() - 1, listed + 1);
  const int row = g->Rows() - 1;
  EXPECT_EQ(g->Row(), row);
  EXPECT_EQ(g->TextMatrix(row, 2), number);
  EXPECT_EQ(g->TextMatrix(row, 3), "0%");
  EXPECT_EQ(g->TextMatrix(row, 4), number.startsWith("PO") ? "PO" : "REQ");
  EXPECT_EQ(g->TextMatrix(row, 5), "1");
  EXPECT_EQ(main->lblNumber->text(), number);
  EXPECT_EQ(main->lblCount->text(), QString::number(listed + 1));

  // The next fill leaves it out again.
  LoadListing(*main);
  EXPECT_EQ(RowOf(number), -1);
}

}  // namespace
}  // namespace veltrane::test
