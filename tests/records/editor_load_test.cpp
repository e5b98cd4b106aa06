/*
 * Checks what loading a stored item puts into the editor: the types offered, the number shown or
 * proposed, header controls, grid lines, colours and locking. Tests prepare State() and the
 * database rows first, then load through LoadItemIntoEditor, or through Form_Load where the main
 * window's selected number, copied links or the lock matter. Mode 1 edits an item under its own
 * number, mode 3 copies it under a proposed one and mode 0 starts a new one. The seeded counters
 * make proposals predictable: 10 gives RQ0000010 and 20 gives PO0000020.
 */
#include "editor/ui/editor_load.h"
#include <QAbstractItemView>
#include "editor/ui/frm_add.h"
#include "editor/ui/pick_list_ui.h"
#include "mainwindow/ui/frm_main.h"
#include "records/editor_item.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class EditorLoad : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    SetCounter("ReqCounter", "10");
    SetCounter("POCounter", "20");
  }
  // Sets the mode before the editor is built and loaded, since the same stored item loads
  // differently as an edit and as a copy. Form_Load is not called here, so a test that needs the
  // pick lists loads them itself.
  std::unique_ptr<frmAdd> Load(int mode, const QString& number) {
    State().EditorMode = mode;
    auto editor = std::make_unique<frmAdd>(nullptr);
    LoadItemIntoEditor(*editor, number);
    return editor;
  }
  static QStringList Entries(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
  // Returns std::string because the test framework prints it readably when a comparison fails.
  static std::string Cell(const frmAdd& e, int row, int col) { return e.Flx1->TextMatrix(row, col).toStdString(); }
};

}  // namespace

TEST_F(EditorLoad, TypesOfferedAndNumberProposedByRightsAndSettings) {
  AddItem("REQUISITION", "RQ0000003", {{"Status", "OPEN"}, {"ApprovalStatus", "SUBMITTED"}});
  AddItem("PURCHASE ORDER", "PO0000007", {{"Status", "OPEN"}, {"ApprovalStatus", "APPROVED"}});
  const QString req = "REQUISITION", po = "PURCHASE ORDER";

  struct Source {
    QString number, type;
  };
  // Two items, four levels, two settings of two values and two modes make 64 loads. The branches
  // below restate the rule independently of the editor and give the expected values for each.
  for (const Source& source : {Source{"RQ0000003", req}, Source{"PO0000007", po}}) {
    for (const char* level : {"0", "1", "2", "super"}) {
      for (int k9 : {0, 1}) {
        for (int regAllowReq : {0, 1}) {
          for (int mode : {1, 3}) {
            // The super run has access level 1, so its administrator rights can come from the
            // IsSuperUser flag alone.
            const bool admin = QString(level) == "2" || QString(level) == "super";
            SCOPED_TRACE(QString("%1 level %2 K9 %3 REGALLOWREQ %4 mode %5")
                             .arg(source.number, level)
                             .arg(k9)
                             .arg(regAllowReq)
                             .arg(mode)
                             .toStdString());
            State().UserAccessLevel = QString(level) == "super" ? "1" : level;
            State().IsSuperUser = QString(level) == "super";
            State().RequireRequisitions = k9 != 0;
            State().RequisitionsForRegular = regAllowReq != 0;

            QStringList entries;
            QString selected, number;
            bool enabled = false;
            if (mode == 1) {
              // An edited item keeps its type whatever the rights and settings are: its own type
              // is the sole entry and the list is disabled.
              entries = {source.type};
              selected = source.type;
              number = source.number;
            } else if (k9 == 1) {
              // Where requisitions are required, a copy starts as a requisition even if its source
              // is an order. An administrator may switch it, so the list is enabled with both
              // types; other users get the one entry in a disabled list.
              entries = admin ? QStringList{po, req} : QStringList{req};
              enabled = admin;
              selected = req;
            } else if (regAllowReq == 0) {
              // Purchase order is the one type on offer here, so a copy of RQ0000003 turns into an
              // order.
              entries = {po};
              selected = po;
            } else {
              // With both types on offer the copy keeps its source's type, and the list stays
              // disabled even for an administrator.
              entries = {po, req};
              selected = source.type;
            }
            // A copy's number follows the selected type, not the source: PO0000007 copied where
            // requisitions are required proposes RQ0000010.
            if (mode == 3) number = selected == req ? "RQ0000010" : "PO0000020";

            auto editor = Load(mode, source.number);
            EXPECT_EQ(Entries(editor->cboType), entries);
            EXPECT_EQ(editor->cboType->currentText(), selected);
            EXPECT_EQ(editor->cboType->isEnabled(), enabled);
            EXPECT_EQ(editor->lblNumber->text(), number);
            EXPECT_EQ(editor->Shape2->BorderColor(), selected == req ? QColor(0, 0, 200) : QColor(200, 0, 0));
            EXPECT_EQ(editor->lblStatus->text(), "OPEN");
            // A copy does not inherit the approval of its source; an APPROVED order yields a NOT
            // APPROVED copy. The edit shows the stored value.
            EXPECT_EQ(editor->lblApprovalStatus->text(),
                      mode == 3 ? "NOT APPROVED" : (source.type == req ? "SUBMITTED" : "APPROVED"));
          }
        }
      }
    }
  }
  EXPECT_TRUE(ui->Asked().empty());
  // Proposals reserve nothing.
  EXPECT_EQ(Counter("ReqCounter"), "10");
}

TEST_F(EditorLoad, ACopiedQuoteBecomesAPurchaseOrderWhenRequisitionsAreOptional) {
  AddItem("QUOTE", "QT0000001");
  State().RequisitionsForRegular = true;
  // QUOTE is not among the types offered to a copy, so the usual rule of keeping the source's type
  // cannot apply and the order type is taken.
  auto editor = Load(3, "QT0000001");
  EXPECT_EQ(editor->cboType->currentText().toStdString(), "PURCHASE ORDER");
  EXPECT_EQ(editor->lblNumber->text().toStdString(), "PO0000020");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(EditorLoad, HeaderValuesReachTheirControls) {
  // Dates are stored month first, so the stored 03/04/2024 is shown as 04/03/2024 under this
  // format, while lblRealDate keeps the stored form.
  State().PreferredDateFormat = "DD/MM/YYYY";
  Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES ('NET 30')");
  Exec("INSERT INTO LShipMethod (ShipMthd) VALUES ('TRUCK')");
  AddItem("PURCHASE ORDER", "PO0000007",
          {{"Status", "CLOSED"},
           {"ApprovalStatus", "COMPLETE"},
           {"PaymentTerms", " net 30 "},
           {"ShippingMethod", "AIR"},
           {"DateNeeded", "03/04/2024"},
           {"Tax", "1"},
           {"TaxRate", "1.5"},
           {"DeliverToName", "PAT"},
           {"DeliverToTele", "555-1"},
           {"Supplier", "ACME"},
           {"SCity", " Reno "},
           {"BillTo", "HQ"},
           {"BAddress1", "1 MAIN ST"},
           {"BAttention", "AP DEPT"},
           {"ShipTo", "PLANT"},
           {"HAddress1", "9 SIDE RD"},
           {"ShipSameBill", "1"},
           {"Notes2", " note two "},
           {"MiscCost", "12.5"}});
  State().EditorMode = 1;
  auto editor = std::make_unique<frmAdd>(nullptr);
  // The lists are filled before the item is loaded, so that a stored value can be matched to an
  // existing entry: " net 30 " finds NET 30 despite blanks and case, whereas AIR has no match and
  // is added.
  LoadPaymentTermList(*editor);
  LoadShipMethodList(*editor);
  LoadCodeList(*editor);
  LoadItemIntoEditor(*editor, "PO0000007");
  EXPECT_EQ(editor->cboPaymentTerms->currentText().toStdString(), "NET 30");  // the list's own entry
  EXPECT_EQ(Entries(editor->cboPaymentTerms), (QStringList{" ", "NET 30"}));
  EXPECT_EQ(editor->cboShippingMethods->currentText().toStdString(), "AIR");  // added, in order
  EXPECT_EQ(Entries(editor->cboShippingMethods), (QStringList{" ", "AIR", "TRUCK"}));
  EXPECT_EQ(editor->cboCode->currentIndex(), -1);  // empty: nothing selected
  EXPECT_EQ(editor->txtDateNeeded->text().toStdString(), "04/03/2024");
  // Long company names show whole in the dropped lists.
  for (QComboBox* company : {editor->cboSupplier, editor->cboBillTo, editor->cboShipTo})
    EXPECT_GE(company->view()->minimumWidth(), 500);
  EXPECT_EQ(editor->lblRealDate->text().toStdString(), "03/04/2024");
  EXPECT_TRUE(editor->chkTax->isChecked());
  EXPECT_EQ(editor->txtTaxRate->text().toStdString(), "1.5");
  EXPECT_EQ(editor->cboDeliverTo->currentText().toStdString(), "PAT");
  EXPECT_EQ(editor->txtTelephone->text().toStdString(), "555-1");
  EXPECT_EQ(editor->cboSupplier->currentText().toStdString(), "ACME");
  EXPECT_EQ(editor->txtCitySup->text().toStdString(), "Reno");
  // "Same as Bill To" is set last: the ship-to block shows the bill-to block.
  EXPECT_TRUE(editor->Check1->isChecked());
  // The item was stored with PLANT and 9 SIDE RD; both give way to the bill-to values because
  // ShipSameBill is 1.
  EXPECT_EQ(editor->cboShipTo->currentText().toStdString(), "HQ");
  EXPECT_EQ(editor->txtAddress1Ship->text().toStdString(), "1 MAIN ST");
  EXPECT_EQ(editor->txtAttentionShip->text().toStdString(), "AP DEPT");
  EXPECT_EQ(editor->lblNotes2->text().toStdString(), "note two");
  EXPECT_EQ(editor->lblMiscCost->text().toStdString(), "12.50");
  // A closed item: dark panel, white captions, yellow values.
  EXPECT_EQ(editor->Shape3->BackColor(), QColor(64, 64, 64));
  EXPECT_EQ(ForeColorOf(editor->Label7), QColor(255, 255, 255));
  EXPECT_EQ(ForeColorOf(editor->lblStatus), QColor(255, 255, 0));
  EXPECT_EQ(editor->lblStatus->text().toStdString(), "CLOSED");
  EXPECT_EQ(editor->lblTotalCount->text().toStdString(), "0");
}

TEST_F(EditorLoad, LinesFillTheGridAndACopyStartsWithNothingReceived) {
  State().LineNumberFormat = "0#";
  const qint64 id = AddItem("REQUISITION", "RQ0000003", {{"MiscCost", ""}});
  // The lines are inserted as 2, 1, 12 to prove that the grid sorts them by number: insertion
  // order would put 2 first, and text order would put 12 before 2.
  AddLine(id, 2,
          {{"ItemPN", " PN-2 "},
           {"Desc1", "two"},
           {"Qty", "2.125"},
           {"CPU", "1.2345678"},
           {"RQty", "1"},
           {"RecvHist", "01/02/2024 1.0"},
           {"Curr", "EUR"},
           {"VM", "V"}});
  AddLine(id, 1,
          {{"Desc1", " first "},
           {"Desc3", "third"},
           {"Qty", "2"},
           {"CPU", "10"},
           {"UOM", "EA"},
           {"CostCenter", "NONE"},
           {"Curr", "USD"},
           {"VM", "M"}});
  AddLine(id, 12, {{"Qty", ""}, {"CPU", ""}, {"Curr", "USD"}});
  const QString dot = QString(QChar(0x00B7));

  auto edit = Load(1, "RQ0000003");
  ASSERT_EQ(edit->Flx1->Rows(), 4);
  EXPECT_EQ(Cell(*edit, 1, 0), "01");
  // The four description parts are joined by three separators even where parts are blank, so a
  // part's position survives: the third part stays third although the second is missing. Each part
  // is trimmed.
  EXPECT_EQ(Cell(*edit, 1, 4), ("first" + dot + dot + "third" + dot).toStdString());
  // Quantities show at least one decimal and costs at least two, and further digits are kept: 2
  // becomes 2.0, 2.125 stays, 10 becomes 10.00. A cost is rounded to six decimals, so 1.2345678
  // reads 1.234568.
  EXPECT_EQ(Cell(*edit, 1, 5), "2.0");
  EXPECT_EQ(Cell(*edit, 1, 7), "10.00");
  EXPECT_EQ(Cell(*edit, 1, 6), "EA");
  EXPECT_EQ(Cell(*edit, 2, 2), " PN-2 ");  // as stored
  EXPECT_EQ(Cell(*edit, 2, 5), "2.125");
  EXPECT_EQ(Cell(*edit, 2, 7), "1.234568");
  EXPECT_EQ(Cell(*edit, 2, 9), "1.0");
  EXPECT_EQ(Cell(*edit, 2, 10), "V");
  EXPECT_EQ(Cell(*edit, 2, 11), "01/02/2024 1.0");
  EXPECT_EQ(Cell(*edit, 3, 0), "12");
  EXPECT_EQ(Cell(*edit, 3, 4), (dot + dot + dot).toStdString());
  EXPECT_EQ(Cell(*edit, 3, 5), "");
  EXPECT_EQ(Cell(*edit, 3, 7), "");
  EXPECT_EQ(edit->lblCurrFix->text().toStdString(), "USD");  // the last line's
  EXPECT_EQ(edit->lblTotalCount->text().toStdString(), "3");
  EXPECT_EQ(edit->lblMiscCost->text().toStdString(), "0.00");
  EXPECT_EQ(edit->Flx1->Row(), 3);
  // CellAlignment reads the current cell, so the row and column have to be selected first.
  edit->Flx1->SetRow(3);
  edit->Flx1->SetCol(4);
  EXPECT_EQ(edit->Flx1->CellAlignment(), flexAlignLeftBottom);

  // Loads the same stored item as a copy: the received quantity 1 becomes 0.0 and the history is
  // dropped, while the ordered quantity 2.125 carries over.
  auto copy = Load(3, "RQ0000003");
  EXPECT_EQ(Cell(*copy, 2, 9), "0.0");
  EXPECT_EQ(Cell(*copy, 2, 11), "");  // no receipt history for a new order
  EXPECT_EQ(Cell(*copy, 2, 5), "2.125");
}

TEST_F(EditorLoad, AMissingItemDisablesSaving) {
  auto editor = std::make_unique<frmAdd>(nullptr);
  State().EditorMode = 1;
  ui->ExpectMsgBox(MsgResult::OK, "", "Missing Item");
  LoadItemIntoEditor(*editor, "RQ0000099");
  const AskedPrompt& box = ui->Asked().at(0);
  EXPECT_EQ(box.text.toStdString(),
            "The item details could not be loaded because this item no longer exists.\r\n"
            "(Item may have been deleted or renamed by another user.)\r\n\r\n"
            "Please click on the REFRESH button to refresh your item listing.");
  EXPECT_EQ(box.icon, MsgIcon::Critical);
  EXPECT_FALSE(editor->cmdSave->isEnabled());
  // An item that has gone is an expected situation, so it is reported without a log entry, unlike
  // the failed read in the next test.
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(EditorLoad, AStoredValueThatIsNoNumberFailsTheReadAndNoDateIsShownAsStored) {
  AddItem("REQUISITION", "RQ1", {{"DateNeeded", "soon"}});
  AddItem("REQUISITION", "RQ2", {{"MiscCost", "abc"}});
  AddItem("REQUISITION", "RQ3", {{"DateNeeded", "13/01/2026"}});  // day first: no stored date
  State().PreferredDateFormat = "yyyy-mm-dd";
  for (const char* number : {"RQ1", "RQ3"}) {
    auto editor = Load(1, number);
    const QString stored = Scalar("SELECT DateNeeded FROM Header WHERE ItemNumber = ?", {number}).toString();
    EXPECT_EQ(editor->txtDateNeeded->text(), stored);
    EXPECT_EQ(editor->lblRealDate->text(), stored);
  }
  // MiscCost holds abc, which cannot be read as a number. The failure surfaces as a prompt and a
  // log entry, whereas the unreadable dates above pass quietly as text.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM192 : Retrieval Error");
  auto editor = Load(1, "RQ2");
  EXPECT_TRUE(editor->cmdSave->isEnabled());
  EXPECT_TRUE(Log().contains("ERROR: RM192 : Retrieval Error"));
}

TEST_F(EditorLoad, FormLoadOfACopyTakesTheSourcesLinksUnderTheNewNumber) {
  // Form_Load takes the number of the item to load from the main window's label, so this window
  // has to exist and be filled before the editor is loaded.
  frmMain main;
  main.lblNumber->setText("RQ0000003");
  AddItem("REQUISITION", "RQ0000003");
  AddAttachment("RQ0000003", "Quote", "/files/q.pdf", 6);
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ0000003', 'PUMPS')");
  State().EditorMode = 3;
  State().RequireRequisitions = true;
  frmAdd editor(&main);
  editor.Form_Load();
  EXPECT_EQ(editor.lblNumber->text().toStdString(), "RQ0000010");
  EXPECT_EQ(editor.lblAllocatedNum->text().toStdString(), "RQ0000010");
  // A copy has no stored number of its own yet, so the original number stays blank; the edit in
  // the next test fills it with PO0000007.
  EXPECT_EQ(editor.lblOrgNumber->text().toStdString(), "");
  // The links are already copied under the proposed number when loading ends, before any save.
  EXPECT_EQ(Count("Attach", "ItemNumber = 'RQ0000010' AND AttachPic = 6"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'RQ0000010' AND Project = 'PUMPS'"), 1);
  // Equal cache keys mean that both icons share the same image. With an attachment present the
  // button takes Command50's icon; the item without attachments in the next test gets Command45's.
  EXPECT_EQ(editor.Command6->icon().cacheKey(), main.Command50->icon().cacheKey());
  EXPECT_FALSE(editor.Locked());
}

TEST_F(EditorLoad, FormLoadOfAClosedItemLocksTheEditor) {
  frmMain main;
  main.lblNumber->setText("PO0000007");
  AddItem("PURCHASE ORDER", "PO0000007", {{"Status", "CLOSED"}, {"ApprovalStatus", "CANCELLED"}});
  State().EditorMode = 1;
  frmAdd editor(&main);
  editor.Form_Load();
  EXPECT_TRUE(editor.Locked());
  EXPECT_FALSE(editor.cmdSave->isEnabled());
  EXPECT_EQ(editor.lblOrgNumber->text().toStdString(), "PO0000007");
  EXPECT_EQ(editor.lblAllocatedNum->text().toStdString(), "PO0000007");
  EXPECT_EQ(editor.Command6->icon().cacheKey(), main.Command45->icon().cacheKey());
}

TEST_F(EditorLoad, ABumpedNumberReachesTheEditorsLabels) {
  SetCounter("ReqCounter", "5");
  State().EditorMode = 0;
  frmAdd editor(nullptr);
  editor.lblNumber->setText("RQ0000005");
  editor.lblAllocatedNum->setText("RQ0000005");
  AddItem("REQUISITION", "RQ0000005");  // another user saved it meanwhile
  // RQ0000005 is taken, so the editor moves to 6 and the counter is stored as the next free
  // number, 7, padded to seven digits.
  ASSERT_TRUE(AdvanceEditorCounter(editor, kTypeRequisition));
  EXPECT_EQ(editor.lblNumber->text().toStdString(), "RQ0000006");
  EXPECT_EQ(editor.lblAllocatedNum->text().toStdString(), "RQ0000006");
  EXPECT_TRUE(State().NumberWasBumped.On());
  EXPECT_EQ(Counter("ReqCounter"), "0000007");

  // The save's unit was rolled back (the counter stands where it did): the
  // number shown is free now and kept, and the flag is cleared.
  SetCounter("ReqCounter", "6");
  // The counter and the label both stand at 6 and no item has RQ0000006, so the number is kept and
  // the counter moves to 7 again.
  ASSERT_TRUE(AdvanceEditorCounter(editor, kTypeRequisition));
  EXPECT_EQ(editor.lblNumber->text().toStdString(), "RQ0000006");
  EXPECT_FALSE(State().NumberWasBumped.On());
  EXPECT_EQ(Counter("ReqCounter"), "0000007");
}
