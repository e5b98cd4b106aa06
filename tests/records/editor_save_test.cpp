/*
 * Follows the document editor from opening to save or cancel: offered types, proposed numbers,
 * defaults, key handling, its link and address windows, and the rows a save leaves in the test
 * database. EditorSave seeds the counters; EditorCompanies and EditorDeliverTo build on it with a
 * contacts database and a user-account database. State() has to be set before the editor is
 * opened, and prompts and modal windows are scripted in ui before the call that raises them. Tests
 * of concurrent use let a second editor or a direct database change play the other workstation,
 * then compare stored rows and the reloaded controls.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "attachments/attachment_links.h"
#include "attachments/ui/frm_attach.h"
#include "common/clock.h"
#include "common/formats.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_address.h"
#include "editor/ui/frm_associations.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "records/associations.h"
#include "records/editor_item.h"
#include "records/item_removal.h"
#include "records_fixture.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class EditorSave : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    SetCounter("ReqCounter", "10");
    SetCounter("POCounter", "20");
  }
  // Runs the complete Form_Load with no main window behind it, which suits the new items it is
  // used for. Editors of stored items come from Edit or load the item directly.
  std::unique_ptr<frmAdd> Open(int mode) {
    State().EditorMode = mode;
    auto editor = std::make_unique<frmAdd>(nullptr);
    editor->Form_Load();
    return editor;
  }
  // A line as the line-item window puts it into the grid.
  static void AddGridLine(frmAdd& e, const QStringList& cells) {
    FlexGrid* g = e.Flx1;
    // Row 0 holds the titles, so the old row count is the index of the new line; the grid has to
    // grow before its cells can be written.
    const int row = g->Rows();
    g->SetRows(row + 1);
    for (int c = 0; c < cells.size(); ++c) g->SetTextMatrix(row, c, cells[c]);
    e.lblCurrFix->setText("USD");
  }
  // An editor of the stored item, shown, as the main window's Edit opens it.
  std::unique_ptr<frmAdd> Edit(const QString& number) {
    State().EditorMode = 1;
    auto editor = std::make_unique<frmAdd>(nullptr);
    LoadItemIntoEditor(*editor, number);
    // Form_Load would set these two labels for an edited item from the main window's selection. It
    // is not run here, so both are set by hand to the stored number.
    editor->lblOrgNumber->setText(number);
    editor->lblAllocatedNum->setText(number);
    editor->show();
    return editor;
  }
  // The editor's association window, used to tie the item to the project.
  void ChooseProject(frmAdd& editor, const QString& project) {
    // The callback is queued here and runs inside cmdAssociate_Click below, when the association
    // window opens.
    ui->ExpectModalOf<frmAssociations>([project](frmAssociations& w) {
      w.show();
      // The project is added to the list first, so that findText has an entry to find even though
      // the database knows no such project.
      w.cboProject->addItem(project);
      w.cboProject->setCurrentIndex(w.cboProject->findText(project));
      w.cmdSave_Click();
      return w.result();
    });
    editor.cmdAssociate_Click();
  }
  static QStringList Entries(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
  // Gives the stored lines as one text, cells joined by bars and lines by blanks. Sorting by
  // DetailID rather than LineItem makes the comparison cover the order in which rows were inserted
  // as well.
  QString Lines(const QString& number) {
    Database db = Database::OpenSeparate(MainDb());
    Recordset rs = db.Query(
        "SELECT d.LineItem, d.ItemPN, d.Desc1, d.Desc2, d.Qty, d.CPU, d.RQty FROM Details d JOIN Header h ON "
        "h.ID = d.ReqHeaderID WHERE h.ItemNumber = ? ORDER BY d.DetailID",
        {number});
    QStringList rows;
    while (rs.Next()) {
      QStringList cells;
      for (int i = 0; i < rs.FieldCount(); ++i) cells << rs.Field(i);
      rows << cells.join("|");
    }
    return rows.join(" ");
  }
};

}  // namespace

TEST_F(EditorSave, ANewItemsTypesNumberAndCaptionFollowRightsAndSettings) {
  const QString req = "REQUISITION", po = "PURCHASE ORDER";
  for (const char* level : {"0", "2", "super"}) {
    for (int k9 : {0, 1}) {
      for (int regAllowReq : {0, 1}) {
        SCOPED_TRACE(QString("level %1 K9 %2 REGALLOWREQ %3").arg(level).arg(k9).arg(regAllowReq).toStdString());
        const bool admin = QString(level) != "0";
        // The super run uses level 1, so that its extra rights come from the IsSuperUser flag and
        // not from the level.
        State().UserAccessLevel = QString(level) == "super" ? "1" : level;
        State().IsSuperUser = QString(level) == "super";
        State().RequireRequisitions = k9 != 0;
        State().RequisitionsForRegular = regAllowReq != 0;
        QStringList entries;
        // Required requisitions make a new item start as a requisition, and an administrator may
        // still pick an order. Otherwise it starts as an order, even where both types are offered.
        if (k9) {
          entries = admin ? QStringList{po, req} : QStringList{req};
        } else {
          entries = regAllowReq ? QStringList{po, req} : QStringList{po};
        }
        const QString selected = k9 ? req : po;
        auto e = Open(0);
        EXPECT_EQ(Entries(e->cboType), entries);
        EXPECT_EQ(e->cboType->currentText(), selected);
        // A new item's type list is enabled in all twelve combinations, even when it has a single
        // entry; the rights limit the entries, not the control.
        EXPECT_TRUE(e->cboType->isEnabled());
        EXPECT_EQ(e->lblNumber->text(), selected == req ? "RQ0000010" : "PO0000020");
        EXPECT_EQ(e->lblAllocatedNum->text(), e->lblNumber->text());
        EXPECT_EQ(e->lblTypeNumber->text(), selected == req ? "Requisition #" : "Purchase Order #");
      }
    }
  }
  // Twelve editors were opened and none was saved, so the counter still stands at 20: showing a
  // number does not use it up.
  EXPECT_EQ(Counter("POCounter"), "20");
}

TEST_F(EditorSave, ANewItemStartsWithTheDefaults) {
  State().DefaultTaxable = true;
  State().DefaultTaxRate = "7.5";
  State().DefaultDaysNeeded = "";
  auto e = Open(0);
  EXPECT_EQ(e->cboDeliverTo->currentText(), "DANA REYES");
  EXPECT_TRUE(e->chkTax->isChecked());
  EXPECT_EQ(e->txtTaxRate->text(), "7.5");
  // The needed date is compared in its stored form, which lblRealDate holds independently of the
  // user's display format.
  EXPECT_EQ(e->lblRealDate->text(), ToStoredDate(Today().addDays(30)));
}

TEST_F(EditorSave, ANewItemOffersEveryPickList) {
  Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES ('NET 30'), ('COD')");
  Exec("INSERT INTO LShipMethod (ShipMthd) VALUES ('TRUCK')");
  Exec("INSERT INTO LFOB (LFOB) VALUES ('ORIGIN')");
  Exec("INSERT INTO LCode (Code) VALUES ('A1')");
  auto e = Open(0);
  // NET 30 was inserted before COD, so this also shows that the entries are sorted, after the
  // leading blank one.
  EXPECT_EQ(Entries(e->cboPaymentTerms), (QStringList{" ", "COD", "NET 30"}));
  EXPECT_EQ(Entries(e->cboShippingMethods), (QStringList{" ", "TRUCK"}));
  EXPECT_EQ(Entries(e->cboFOB), (QStringList{" ", "ORIGIN"}));
  EXPECT_EQ(Entries(e->cboCode), (QStringList{" ", "A1"}));
  // The blank first entry is offered but not chosen: a new item has no selection at all.
  EXPECT_EQ(e->cboPaymentTerms->currentIndex(), -1);
}

namespace {
// Delivers the key synchronously to the given widget, so its effect can be checked on the next
// line and the widget needs no focus to receive it.
void Press(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}
// The window's focus is on the box (or on its text part).
bool Focused(const frmAdd& e, QComboBox* box) { return e.focusWidget() == box || e.focusWidget() == box->lineEdit(); }
// For the Latin letters typed here the capital's character code equals the Qt key code: t is sent
// as T, which is Qt::Key_T, with the small letter as its text.
void TypeInto(QComboBox* box, const QString& text) {
  // To the list itself, as a focused list receives keys.
  for (QChar c : text) Press(box, c.toUpper().unicode(), QString(c));
}
}  // namespace

TEST_F(EditorSave, CompanyListsTakeCapitalsUpTo75CharactersAndEnterMovesOn) {
  auto e = Open(0);
  // The bar is refused but the apostrophe is kept, since company names may contain one.
  TypeInto(e->cboSupplier, "acme|'s parts");
  EXPECT_EQ(e->cboSupplier->currentText(), "ACME'S PARTS");

  // Enter is swallowed and moves along supplier, bill-to, ship-to, deliver-to.
  const std::pair<QComboBox*, QComboBox*> order[] = {
      {e->cboSupplier, e->cboBillTo}, {e->cboBillTo, e->cboShipTo}, {e->cboShipTo, e->cboDeliverTo}};
  for (const auto& [from, to] : order) {
    const QString before = from->currentText();
    const int entries = from->count();
    Press(from->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_TRUE(Focused(*e, to));
    EXPECT_EQ(from->currentText(), before);
    EXPECT_EQ(from->count(), entries);  // the typed name is not added to the list
  }

  // A full box drops typed keys and Enter (the focus stays), Backspace works.
  e->cboBillTo->setEditText(QString(74, 'B'));
  // The box holds 74 characters, so c becomes the 75th as a capital and d is dropped.
  TypeInto(e->cboBillTo, "cd");
  EXPECT_EQ(e->cboBillTo->currentText(), QString(74, 'B') + "C");
  // The focus is put on the box first; otherwise the check that Enter leaves it there would prove
  // nothing.
  e->cboBillTo->lineEdit()->setFocus();
  Press(e->cboBillTo->lineEdit(), Qt::Key_Return, "\r");
  EXPECT_TRUE(Focused(*e, e->cboBillTo));
  Press(e->cboBillTo->lineEdit(), Qt::Key_Backspace, "\b");
  EXPECT_EQ(e->cboBillTo->currentText(), QString(74, 'B'));
}

TEST_F(EditorSave, AnEditedOrderIsCaptionedAsOne) {
  AddItem("PURCHASE ORDER", "PO0000003");
  State().EditorMode = 1;
  frmAdd e(nullptr);
  // Form_Load is not run, so the caption has to come from loading the item itself.
  LoadItemIntoEditor(e, "PO0000003");
  EXPECT_EQ(e.lblTypeNumber->text(), "Purchase Order #");
}

TEST_F(EditorSave, SaveWritesTheGridAndClosesTheEditor) {
  const QString dot = kDescSeparator;
  auto e = Open(0);
  ASSERT_EQ(e->lblNumber->text(), "PO0000020");
  e->cboSupplier->setEditText("ACME");
  // The save writes the cleared rate back into the box as 0, which is checked below.
  e->txtTaxRate->clear();
  AddGridLine(*e, {"001", "GENERAL ITEM", "P1", "M1", "Pump" + dot + "seal" + dot + dot, "2.0", "EA", "10.00", "",
                   "0.0", "M", ""});
  AddGridLine(*e,
              {"002", "GENERAL ITEM", "P2", "M2", "Hose" + dot + dot + dot, "1.5", "EA", "3.1234", "", "0.0", "M", ""});
  // With confirmations on, a successful save reports itself, so the prompt has to be queued. Most
  // other saves in these tests bypass it.
  State().BypassConfirmations = false;
  ui->ExpectMsgBox(MsgResult::OK, "Item has been saved successfully.", "Success");
  e->cmdSave_Click();
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_EQ(e->txtTaxRate->text(), "0");
  EXPECT_EQ(Lines("PO0000020"), "1|P1|Pump|seal|2.0|10.00|0 2|P2|Hose||1.5|3.1234|0");
  EXPECT_EQ(Counter("POCounter"), "0000021");
}

TEST_F(EditorSave, RefusalsKeepTheEditorOpen) {
  AddItem("REQUISITION", "RQ0000033");
  auto e = Open(0);
  ui->ExpectMsgBox(MsgResult::OK, "You must select/enter a supplier before saving the item.", "Missing Selection");
  // Blanks alone do not count as a supplier.
  e->cboSupplier->setEditText("   ");
  e->cmdSave_Click();

  e->cboSupplier->setEditText("ACME");
  e->lblNumber->setText("RQ0000033");  // a custom number another item has
  // The shown number now differs from the allocated PO0000020, so it counts as a custom one and is
  // refused instead of being bumped. The number belongs to a requisition, yet it blocks an order
  // as well.
  ui->ExpectMsgBox(MsgResult::OK, "The purchase order number has already been used.", "Duplicate Item Number");
  e->cmdSave_Click();
  EXPECT_NE(e->result(), QDialog::Accepted);
  // The one header is the requisition added at the start, and the counter has not moved: a refused
  // save leaves nothing behind.
  EXPECT_EQ(Count("Header"), 1);
  EXPECT_EQ(Counter("POCounter"), "20");
}

TEST_F(EditorSave, ATakenProposalIsBumpedWithANotice) {
  auto e = Open(0);
  e->cboSupplier->setEditText("ACME");
  AddItem("PURCHASE ORDER", "PO0000020");  // another user saved it meanwhile
  State().BypassConfirmations = true;
  // The notice appears although confirmations are bypassed, because the user has to learn that the
  // number changed from PO0000020 to PO0000021.
  ui->ExpectMsgBox(MsgResult::OK, "had to be bumped", "Notice");
  e->cmdSave_Click();
  EXPECT_EQ(e->lblNumber->text(), "PO0000021");
  EXPECT_EQ(Count("Header", "ItemNumber = 'PO0000021'"), 1);
}

// Two workstations edit one item; the first saves. Whatever it changed, the
// second one's save would overwrite it or join it unseen: it is refused and
// the second editor shows the item as stored. The second editor's own link
// windows, used before and after, count as its own.
TEST_F(EditorSave, TheLaterOfTwoEditsIsRefusedAndReloadedWhateverTheFirstChanged) {
  struct Change {
    const char* what;
    std::function<void(frmAdd& first)> make;
  };
  // The first two changes go through the first editor's save; the other two write links directly
  // and leave the header and the lines alone, so they are caught only if links are compared too.
  const Change changes[] = {
      {"header",
       [](frmAdd& first) {
         first.cboSupplier->setEditText("ZENITH");
         first.cmdSave_Click();
       }},
      {"lines",
       [](frmAdd& first) {
         first.Flx1->SetTextMatrix(1, 5, "9.0");
         first.cmdSave_Click();
       }},
      {"attachments",
       [](frmAdd&) {
         SaveItemAttachments("PO0000003", ItemTarget::Stored, {{"THEIRS", "/theirs.pdf", 6}});
       }},
      {"project", [](frmAdd&) { SaveAssociationRow("PO0000003", ItemTarget::Stored, "THEIRS"); }},
  };
  State().BypassConfirmations = true;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The same number is used in each round, so rows and links of the previous round have to go
    // first.
    for (const char* table : {"Header", "Details", "Attach", "Assoc"}) Exec(QString("DELETE FROM ") + table);
    const qint64 id = AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}, {"Notes1", "FIRST"}});
    AddLine(id, 1, {{"ItemPN", "P1"}, {"Qty", "4"}, {"RQty", "0"}});
    AddAttachment("PO0000003", "PLAN", "/plan.pdf", 6);
    // Opened before the first editor makes its change, so what it has loaded is out of date by the
    // time it saves.
    auto second = Edit("PO0000003");
    // The second editor drops the plan through its own attachment window.
    ui->ExpectModalOf<frmAttach>([](frmAttach& w) {
      w.show();
      w.TV1->Clear();
      w.Command26_Click();
      return w.result();
    });
    second->Command6_Click();

    // Loaded after the second editor has dropped the plan, so the first editor starts from the
    // current links and its own save is not refused.
    auto first = Edit("PO0000003");
    change.make(*first);
    // Taken after the first editor's change and before the second one's save, so any row written
    // by the refused save would show as a difference.
    const QString stored = Snapshot(MainDb());
    second->lblNotes1->setText("SECOND");
    ui->ExpectMsgBox(MsgResult::OK, "changed by another user", "Item Changed");
    second->cmdSave_Click();
    EXPECT_NE(second->result(), QDialog::Accepted);
    EXPECT_EQ(Snapshot(MainDb()), stored);
    // The reload replaces the typed SECOND with the stored FIRST; the user's unsaved entries are
    // given up for the current state.
    EXPECT_EQ(second->lblNotes1->text(), "FIRST");
    EXPECT_EQ(second->cboSupplier->currentText(), Scalar("SELECT Supplier FROM Header").toString());
    // The name is turned into a std::string so that the texts are compared and not two pointers.
    // The quantity is 9.0 in the lines round and the original 4 elsewhere.
    EXPECT_EQ(second->Flx1->TextMatrix(1, 5), change.what == std::string("lines") ? "9.0" : "4.0");

    // Reloaded, it saves over what it now shows, its own project included.
    ChooseProject(*second, "MINE");
    second->lblNotes1->setText("SECOND");
    second->cmdSave_Click();
    EXPECT_EQ(second->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar("SELECT Notes1 FROM Header").toString(), "SECOND");
    EXPECT_EQ(Scalar("SELECT Project FROM Assoc WHERE ItemNumber = 'PO0000003'").toString(), "MINE");
  }
}

// An edited item's links are its stored number's until the save gives it a
// custom number; then they follow, each once.
TEST_F(EditorSave, AnEditedItemsLinksStayWithItWhenACustomNumberIsTyped) {
  AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}});
  AddAttachment("PO0000003", "PLAN", "/plan.pdf", 6);
  State().BypassConfirmations = true;
  auto e = Edit("PO0000003");
  // Only the shown number changes; lblOrgNumber still holds PO0000003, under which the links are
  // stored until the save.
  e->lblNumber->setText("MY-7");  // as the custom-number window writes it
  ui->ExpectModalOf<frmAttach>([](frmAttach& w) {
    w.show();
    // A lookup under the typed MY-7 would find nothing, so a count of 1 shows that the window
    // reads the stored number's links.
    EXPECT_EQ(w.TV1->Count(), 1);  // the item's own plan
    w.Command26_Click();
    return w.result();
  });
  e->Command6_Click();
  ChooseProject(*e, "DAM");
  e->cmdSave_Click();
  ASSERT_EQ(e->result(), QDialog::Accepted);
  EXPECT_EQ(Scalar("SELECT ItemNumber FROM Header").toString(), "MY-7");
  EXPECT_EQ(Count("Attach", "ItemNumber = 'MY-7'"), 1);
  EXPECT_EQ(Count("Assoc", "ItemNumber = 'MY-7' AND Project = 'DAM'"), 1);
  // One attachment and one project in total: none was left under PO0000003 and none was doubled.
  EXPECT_EQ(Count("Attach") + Count("Assoc"), 2);
}

// Another workstation deletes (or archives) the item while its attachment
// window is open: the save must not report success and leave the links
// behind with no item.
TEST_F(EditorSave, TheAttachmentWindowOfAnItemGoneMeanwhileSaysItsSaveFailed) {
  AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}});
  AddAttachment("PO0000003", "PLAN", "/plan.pdf", 6);
  auto e = Edit("PO0000003");
  ui->ExpectModalOf<frmAttach>([this](frmAttach& w) {
    w.show();
    // The item is deleted from inside the callback, when the window is already open and has its
    // attachments loaded. Deleting it earlier would test the opening instead of the save.
    DeleteItemRows("PO0000003");
    // Queued here because the prompt is raised by the window's own save, while the window is still
    // open.
    ui->ExpectMsgBox(MsgResult::OK, "No item is stored under the number PO0000003", "RM112 : Update Failed");
    w.Command26_Click();
    EXPECT_NE(w.result(), QDialog::Accepted);
    return w.result();
  });
  e->Command6_Click();
  // The failed save must not write the plan back, as it would then belong to no item.
  EXPECT_EQ(Count("Attach"), 0);
}

TEST_F(EditorSave, AnEditOfAnItemReceivedMeanwhileIsRefusedAndReloaded) {
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000003", {{"Supplier", "ACME"}});
  AddLine(id, 1, {{"ItemPN", "P1"}, {"Qty", "4"}, {"RQty", "0"}});
  State().EditorMode = 1;
  frmAdd e(nullptr);
  LoadItemIntoEditor(e, "PO0000003");
  e.lblOrgNumber->setText("PO0000003");
  e.lblAllocatedNum->setText("PO0000003");
  e.cboSupplier->setEditText("OTHER");
  // Plays a receipt on another workstation. It touches the line and not the header, so a
  // comparison of header values alone would miss it.
  Exec("UPDATE Details SET RQty = '4', RecvHist = 'x'");
  ui->ExpectMsgBox(MsgResult::OK, "changed by another user", "Item Changed");
  e.cmdSave_Click();
  // The typed OTHER is dropped by the reload, and the received quantity now shows as 4.0.
  EXPECT_EQ(e.cboSupplier->currentText(), "ACME");
  EXPECT_EQ(e.Flx1->TextMatrix(1, 9), "4.0");
  EXPECT_EQ(Scalar("SELECT Supplier FROM Header").toString(), "ACME");
}

namespace {
// Adds a contacts database to the editor fixture. Its path is put into State() during set-up, so
// the editors a test opens afterwards find the companies.
class EditorCompanies : public EditorSave {
 protected:
  void SetUp() override {
    EditorSave::SetUp();
    const QString folder = tmp_.File("contacts");
    QDir().mkpath(folder);
    platform::CreateContactsDataDatabase(QDir(folder).filePath("tMatrix.mdb"));
    Database db = Database::Open(QDir(folder).filePath("tMatrix.mdb"));
    struct Row {
      QVariant name, category, city, telephone;
    };
    // The rows cover the awkward cases: two spellings of one name, a missing telephone, an
    // inactive company and one without a category. The last two must stay out of the lists.
    for (const Row& r : {Row{"Zeta Works", "SUPPLIER", "Oslo", "555"}, Row{"Acme", "SUPPLIER", "Bergen", QVariant()},
                         Row{"Gone Ltd", "INACTIVE", "X", "1"}, Row{"NoCat", QVariant(), "Y", "2"},
                         Row{"acme", "SUPPLIER", "Second row", "9"}}) {
      db.Execute(
          "INSERT INTO Listing (Company_Name, Category, City, Telephone, Address1) VALUES (?, ?, ?, ?, 'Main St')",
          {r.name, r.category, r.city, r.telephone});
    }
    State().ContactsDataPath = folder;
  }
};
}  // namespace

TEST_F(EditorCompanies, ListsOfferActiveCompaniesAndAChoiceFillsTheAddress) {
  auto e = Open(0);
  for (QComboBox* box : {e->cboSupplier, e->cboBillTo, e->cboShipTo}) {
    // Names are shown in capitals and sorted after a blank entry. Acme and acme are two rows, so
    // ACME appears twice.
    EXPECT_EQ(Entries(box), QStringList({" ", "ACME", "ACME", "ZETA WORKS"}));
    EXPECT_EQ(box->currentText(), "");
  }
  // Both fields are filled beforehand, so the checks below show that a choice clears values the
  // company's row does not have.
  e->txtAttentionSup->setText("Kim");
  e->txtTelephoneSup->setText("old");
  e->LoadSupplierAddress("ACME", 0);
  EXPECT_EQ(e->txtAddress1Sup->text(), "Main St");
  EXPECT_EQ(e->txtCitySup->text(), "Bergen");  // the first row of the name
  EXPECT_EQ(e->txtTelephoneSup->text(), "");   // null reads as empty
  EXPECT_EQ(e->txtAttentionSup->text(), "");
  // A name without a contact leaves the address as it is, so Bergen from the previous choice
  // remains.
  e->LoadSupplierAddress("UNKNOWN", 0);
  EXPECT_EQ(e->txtCitySup->text(), "Bergen");
  // Bill-to chosen while ship-to follows it.
  e->Check1->setChecked(true);
  // Entry 3 is ZETA WORKS. Qt emits activated only when a user makes the choice, not for
  // setCurrentIndex, so the signal is emitted by hand.
  e->cboBillTo->setCurrentIndex(3);
  emit e->cboBillTo->activated(3);
  EXPECT_EQ(e->txtCityBill->text(), "Oslo");
  EXPECT_EQ(e->cboShipTo->currentText(), "ZETA WORKS");
  EXPECT_EQ(e->txtCityShip->text(), "Oslo");
}

TEST_F(EditorCompanies, AnEnforcedSupplierMustBeAContact) {
  State().EnforceSupplier = true;
  auto e = Open(0);
  e->cboSupplier->setEditText("Nobody Inc");
  ui->ExpectMsgBox(MsgResult::OK, "The selected supplier does not exist!", "Invalid Supplier");
  e->cmdSave_Click();
  EXPECT_EQ(Count("Header"), 0);

  // The contact is stored as Zeta Works; blanks and case do not count in the check.
  e->cboSupplier->setEditText(" zeta works ");
  State().BypassConfirmations = true;
  e->cmdSave_Click();
  EXPECT_EQ(Count("Header"), 1);

  // Without the add-in any supplier passes.
  State().ContactsDataPath = " ";
  // EnforceSupplier is still on. The blank path means that there is no contacts database to check
  // against, so the rule is not applied and a second item is stored.
  auto other = Open(0);
  other->cboSupplier->setEditText("Nobody Inc");
  other->cmdSave_Click();
  EXPECT_EQ(Count("Header"), 2);
}

TEST_F(EditorSave, CancelRemovesOnlyTheLinksOfANumberNoItemHas) {
  struct Case {
    const char* name;
    int mode;
    bool savedByOther;
    // Attachments and projects counted together: one of each is added per case, so 2 means both
    // were kept and 0 that both were removed.
    qint64 linksLeft;
  };
  for (const Case& c :
       {Case{"new", 0, false, 0}, Case{"new, number saved by another user", 0, true, 2}, Case{"edit", 1, false, 2}}) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM Header");
    Exec("DELETE FROM Attach");
    Exec("DELETE FROM Assoc");
    AddItem("PURCHASE ORDER", "PO0000009");
    State().EditorMode = c.mode;
    frmAdd e(nullptr);
    e.lblNumber->setText(c.mode == 1 ? "PO0000009" : "PO0000020");
    const QString number = e.lblNumber->text();
    AddAttachment(number, "t", "/t", 1);
    Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, 'PUMPS')", {number});
    // Once another user's item has the number, the links belong to that item as well, and
    // cancelling must leave them alone.
    if (c.savedByOther) AddItem("PURCHASE ORDER", number);
    e.Command2->click();
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_EQ(Count("Attach") + Count("Assoc"), c.linksLeft);
  }
}

TEST_F(EditorSave, TheAttachmentWindowLeavesAnEditedItemsTypeFixed) {
  AddItem("PURCHASE ORDER", "PO0000003");
  AddAttachment("PO0000003", "PLAN", "/plan.pdf", 6);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    State().EditorMode = mode;
    // A new item goes through Form_Load, while the stored one is just loaded, which fixes its
    // type.
    auto e = mode == 0 ? Open(0) : std::make_unique<frmAdd>(nullptr);
    if (mode == 1) LoadItemIntoEditor(*e, "PO0000003");
    e->show();
    // The attachment window's save opens the type list when no attachment
    // is left, where the type may change at all.
    ui->ExpectModalOf<frmAttach>([&](frmAttach& w) {
      w.show();
      w.TV1->Clear();
      ui->ExpectMsgBox(MsgResult::OK, "Attachments have been successfully updated.");
      w.Command26_Click();
      return w.result();
    });
    e->Command6_Click();
    // Saving an emptied attachment list enables the type again for the new item; the edited one
    // must keep it fixed despite the same action.
    EXPECT_EQ(e->cboType->isEnabled(), mode == 0);
  }
}

TEST_F(EditorCompanies, TheAddressWindowOffersTheAddInsStatesAndCountries) {
  const QString program = tmp_.File("contacts-program");
  QDir().mkpath(program);
  platform::CreateContactsProgramDatabase(QDir(program).filePath("tMatrix.mdb"));
  {
    // The inner block ends this handle's life before the address window reads the file.
    Database db = Database::Open(QDir(program).filePath("tMatrix.mdb"));
    // The window trims, capitalises and sorts the names: wa and " or " are offered as OR and WA.
    db.Execute("INSERT INTO tStateTbl (State) VALUES ('wa'), (' or ')");
    db.Execute("INSERT INTO tCountryTbl (Country) VALUES ('USA'), ('CANADA')");
  }
  State().ContactsProgramPath = program;
  auto e = Open(0);
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_EQ(Entries(w.cboState), QStringList({"OR", "WA"}));
    EXPECT_EQ(Entries(w.cboCountry), QStringList({"CANADA", "USA"}));
    w.cboState->setEditText("wa ");
    w.cmdSave_Click();
    return 1;
  });
  e->Command7_Click();
  // The text was set directly and not typed, so it keeps its small letters and is just trimmed on
  // saving.
  EXPECT_EQ(e->txtStateSup->text(), "wa");
}

TEST_F(EditorSave, TheAddressWindowEditsOnePartysValues) {
  State().ContactsProgramPath = "";
  auto e = Open(0);
  e->cboBillTo->setEditText("BILL & CO");
  e->txtCityBill->setText("OLD CITY");
  // This value shows that the copy covers the attention field too: it ends as PAT and not as KEEP.
  e->txtAttentionShip->setText("KEEP");
  e->Check1->setChecked(true);

  // Bill-to with "Same as Bill To": written trimmed, and copied to ship-to.
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_EQ(w.lblFlag->text(), "1");
    EXPECT_EQ(w.lblType->text(), "Billing Address Information");
    EXPECT_EQ(w.lblCat->text(), "Bill To:");
    EXPECT_EQ(w.lblName->text(), "BILL & CO");
    // Plain text keeps a company name from being interpreted as markup.
    EXPECT_EQ(w.lblName->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.txtCity->text(), "OLD CITY");
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.cboState->count(), 0);  // the add-in is absent
    w.txtCity->setText("  NEW CITY ");
    w.cboState->setEditText("NY");
    w.txtAttention->setText("PAT");
    w.cmdSave_Click();
    return 1;
  });
  e->Command8_Click();
  EXPECT_EQ(e->txtCityBill->text(), "NEW CITY");
  EXPECT_EQ(e->txtStateBill->text(), "NY");
  EXPECT_EQ(e->cboShipTo->currentText(), "BILL & CO");
  EXPECT_EQ(e->txtCityShip->text(), "NEW CITY");
  EXPECT_EQ(e->txtAttentionShip->text(), "PAT");

  // Ship-to: its own values only; the tick and bill-to stay.
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_EQ(w.lblName->text(), "BILL & CO");
    // Ship-to now differs from bill-to although the tick stays set, because the copy runs from
    // bill-to to ship-to and not back.
    w.txtCity->setText("DOCK 4");
    w.cmdSave_Click();
    return 1;
  });
  e->Command9_Click();
  EXPECT_EQ(e->txtCityShip->text(), "DOCK 4");
  EXPECT_EQ(e->txtCityBill->text(), "NEW CITY");
  EXPECT_TRUE(e->Check1->isChecked());

  // Exit discards; an empty supplier is named as none.
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_EQ(w.lblName->text(), "(No Supplier Selected)");
    EXPECT_EQ(w.lblFlag->text(), "0");
    w.txtCity->setText("LOST");
    w.cmdExit_Click();
    return 0;
  });
  e->Command7_Click();
  EXPECT_EQ(e->txtCitySup->text(), "");

  // A closed item's window has no Save; the next opening offers it again.
  e->lblStatus->setText("CLOSED");
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.lblName->text(), "(No Company Selected)");
    return 0;
  });
  // Cleared after the callback was queued but before the click that runs it, so the window already
  // sees no company.
  e->cboShipTo->setEditText("");
  e->Command9_Click();
  // The status is read at each opening, so changing the label is enough to bring the Save button
  // back.
  e->lblStatus->setText("OPEN");
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_TRUE(w.cmdSave->isEnabled());
    return 0;
  });
  e->Command9_Click();
}

TEST_F(EditorSave, AddressFieldsTakeCapitalsAndEnterWalksTheFields) {
  State().ContactsProgramPath = "";
  auto e = Open(0);
  // F2 in a company list opens its party's address window.
  ui->ExpectModalOf<frmAddress>([](frmAddress& w) {
    EXPECT_EQ(w.lblFlag->text(), "1");
    Press(w.txtCity, Qt::Key_B, "b");
    Press(w.txtCity, Qt::Key_Bar, "|");
    Press(w.txtCity, Qt::Key_Apostrophe, "'");
    EXPECT_EQ(w.txtCity->text(), "B'");

    // The nine fields in the order Enter visits them. The loop makes eight steps, as each needs a
    // successor; the last field leads to the Save button and is checked separately.
    const QWidget* order[] = {w.txtAddress1, w.txtAddress2,  w.txtCity, w.cboState,    w.txtZip,
                              w.cboCountry,  w.txtTelephone, w.txtFax,  w.txtAttention};
    for (int i = 0; i + 1 < 9; ++i) {
      QWidget* from = const_cast<QWidget*>(order[i]);
      auto* list = qobject_cast<QComboBox*>(from);
      // A list's keys go to its text part, which holds the focus while the user types; plain boxes
      // receive them directly.
      Press(list ? static_cast<QWidget*>(list->lineEdit()) : from, Qt::Key_Return, "\r");
      const QWidget* to = order[i + 1];
      auto* next = qobject_cast<const QComboBox*>(to);
      EXPECT_TRUE(w.focusWidget() == to || (next && w.focusWidget() == next->lineEdit())) << i;
    }
    Press(w.txtAttention, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.cmdSave);

    // A full state list drops letters and Enter; Backspace deletes.
    w.cboState->setEditText(QString(50, 'S'));
    w.cboState->lineEdit()->setFocus();
    // The state list is full at 50 characters, so x is dropped and Enter does not move on. The
    // Backspace below still works and leaves 49.
    Press(w.cboState, Qt::Key_X, "x");
    Press(w.cboState->lineEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(w.cboState->currentText(), QString(50, 'S'));
    EXPECT_TRUE(w.focusWidget() == w.cboState->lineEdit() || w.focusWidget() == w.cboState);
    Press(w.cboState->lineEdit(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(w.cboState->currentText(), QString(49, 'S'));

    // With Save unavailable, Enter in the attention field stays there.
    w.cmdSave->setEnabled(false);
    // Disabling Save may affect the focus, so it is set again before Enter is pressed.
    w.txtAttention->setFocus();
    Press(w.txtAttention, Qt::Key_Return, "\r");
    EXPECT_EQ(w.focusWidget(), w.txtAttention);
    return 0;
  });
  // Runs the callback above: F2 in the bill-to list opens the window with flag 1. It is left
  // without saving, so the city typed there does not reach the editor.
  Press(e->cboBillTo, Qt::Key_F2, "");
  EXPECT_EQ(e->txtCityBill->text(), "");
}

namespace {
// Adds a user-account database with people of different roles at site 7, from which the deliver-to
// list and the telephone lookup draw.
class EditorDeliverTo : public EditorSave {
 protected:
  void SetUp() override {
    EditorSave::SetUp();
    const QString folder = tmp_.File("host-users");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("t_udat.mdb");
    platform::CreateHostUserDatabase(path);
    Database db = Database::Open(path);
    struct Row {
      int empno;
      QVariant name, phone;
      int siteRole;  // 0: no row for site 7
    };
    // Bob has no row for the site and Retired has role -1, the two ways of not belonging to it.
    // The apostrophe in O'Neil checks that names with quotes can be looked up.
    for (const Row& r : {Row{1, "zoe adams", "555-1", 1}, Row{2, "O'Neil", "555-2", 2}, Row{3, "Bob", QVariant(), 0},
                         Row{4, "Retired", "9", -1}}) {
      db.Execute("INSERT INTO EMPS (empno, EmpName, WorkPhone) VALUES (?, ?, ?)", {r.empno, r.name, r.phone});
      if (r.siteRole != 0)
        db.Execute("INSERT INTO usites (empno, siteid, role) VALUES (?, 7, ?)", {r.empno, r.siteRole});
    }
    State().HostUserDataPath = folder;
    State().HostSiteId = 7;
    State().SiteDataPath = "";
  }
};
}  // namespace

TEST_F(EditorDeliverTo, TheListHoldsTheAccountsOfTheSiteAndSystemOnlyForSystem) {
  struct Case {
    QString site, user;
    QStringList entries;
  };
  // With a site path, BOB and RETIRED drop out; without one, all four accounts are listed. SYSTEM
  // is added for the user name spelled exactly so, and System does not count.
  const Case cases[] = {
      {"", "DANA REYES", {" ", "BOB", "O'NEIL", "RETIRED", "ZOE ADAMS"}},
      {"X:/SITE", "DANA REYES", {" ", "O'NEIL", "ZOE ADAMS"}},
      {"", "SYSTEM", {" ", "BOB", "O'NEIL", "RETIRED", "SYSTEM", "ZOE ADAMS"}},
      {"", "System", {" ", "BOB", "O'NEIL", "RETIRED", "ZOE ADAMS"}},
  };
  for (const Case& c : cases) {
    State().SiteDataPath = c.site;
    State().UserName = c.user;
    auto e = Open(0);
    EXPECT_EQ(Entries(e->cboDeliverTo), c.entries) << c.site.toStdString() << c.user.toStdString();
  }
}

TEST_F(EditorDeliverTo, ChoosingAPersonLooksUpTheTelephoneTypingDoesNot) {
  auto e = Open(0);
  struct Case {
    QString name, phone;
  };
  // The list's names are upper-cased; the lookup ignores case as the
  // accounts' names do.
  for (const Case& c : {Case{"O'NEIL", "555-2"}, Case{"BOB", ""}, Case{" ", ""}, Case{"ZOE ADAMS", "555-1"}}) {
    // Preset so that a lookup that does nothing is noticed: Bob has no telephone, and choosing him
    // has to clear OLD rather than keep it.
    e->txtTelephone->setText("OLD");
    e->cboDeliverTo->setCurrentIndex(e->cboDeliverTo->findText(c.name));
    e->cboDeliverTo_Click();
    EXPECT_EQ(e->txtTelephone->text(), c.phone) << c.name.toStdString();
  }
  e->cboDeliverTo->setEditText("");
  e->cboDeliverTo_Click();
  EXPECT_EQ(e->txtTelephone->text(), "");

  e->txtTelephone->setText("KEPT");
  // Typing produces BOB, a listed name, yet no lookup runs, so a telephone entered by hand is not
  // overwritten.
  TypeInto(e->cboDeliverTo, "bob");
  EXPECT_EQ(e->txtTelephone->text(), "KEPT");
}

TEST_F(EditorSave, DeliverToAndTelephoneTakeCapitalsAndEnterMovesOn) {
  auto e = Open(0);
  e->cboDeliverTo->setEditText("");
  TypeInto(e->cboDeliverTo, "pat|");
  EXPECT_EQ(e->cboDeliverTo->currentText(), "PAT");
  // Enter leads from deliver-to to the telephone and from there to the payment terms.
  Press(e->cboDeliverTo->lineEdit(), Qt::Key_Return, "\r");
  EXPECT_EQ(e->focusWidget(), e->txtTelephone);
  Press(e->txtTelephone, Qt::Key_X, "x");
  Press(e->txtTelephone, Qt::Key_Bar, "|");
  EXPECT_EQ(e->txtTelephone->text(), "X");
  Press(e->txtTelephone, Qt::Key_Return, "\r");
  EXPECT_TRUE(Focused(*e, e->cboPaymentTerms));
  EXPECT_EQ(e->txtTelephone->maxLength(), 20);

  // Deliver-to is full at 50 characters, not 75 as in the company lists. A full box drops the
  // letter and keeps the focus on Enter.
  e->cboDeliverTo->setEditText(QString(50, 'D'));
  e->cboDeliverTo->lineEdit()->setFocus();
  TypeInto(e->cboDeliverTo, "e");
  Press(e->cboDeliverTo->lineEdit(), Qt::Key_Return, "\r");
  EXPECT_EQ(e->cboDeliverTo->currentText(), QString(50, 'D'));
  EXPECT_TRUE(Focused(*e, e->cboDeliverTo));
}

TEST_F(EditorSave, ANewItemTakesTheEnabledDefaultAddresses) {
  State().UserName = "Dana Reyes";
  State().UserWorkPhone = "555-0100";
  struct Case {
    const char* billEnDis;
    const char* sameAsShip;
    const char* shipEnDis;
    int deliverToDefault;
    QString billTo, shipTo, shipCity, deliverTo, telephone;
    bool same;
  };
  // An EnDis of 0 enables an address and 1 disables it. In the second case ship-to is disabled but
  // follows bill-to, so it shows HQ and TOWN; in the third the enabled DOCK and PORT replace that
  // copy while the tick stays. In the last, deliverToDefault takes the user's own name and work
  // telephone instead of PAT and 555-9.
  const Case cases[] = {
      {"0", "0", "0", 0, "HQ", "DOCK", "PORT", "PAT", "555-9", false},
      {"0", "1", "1", 0, "HQ", "HQ", "TOWN", "PAT", "555-9", true},    // ship-to follows bill-to
      {"0", "1", "0", 0, "HQ", "DOCK", "PORT", "PAT", "555-9", true},  // an enabled ship-to comes after
      {"1", "1", "1", 0, "", "", "", "DANA REYES", "", true},          // both disabled, still ship-to follows
      {"0", "0", "1", 1, "HQ", "", "", "Dana Reyes", "555-0100", false},
  };
  for (const Case& c : cases) {
    // Each case needs its own single row per table, so those of the previous case are removed
    // first.
    Exec("DELETE FROM DefBT");
    Exec("DELETE FROM DefST");
    // The blanks around HQ, TOWN and PAT are there to show that the defaults are trimmed on their
    // way into the editor.
    Exec(QString("INSERT INTO DefBT (Name, Addr1, City, ZIP, Attn, DeliverTo, DTele, SameAsShip, EnDis) "
                 "VALUES (' HQ ', 'MAIN ST', ' TOWN ', '12345', 'ANN', ' PAT ', '555-9', '%1', '%2')")
             .arg(c.sameAsShip, c.billEnDis));
    Exec(QString("INSERT INTO DefST (Name, City, EnDis) VALUES ('DOCK', 'PORT', '%1')").arg(c.shipEnDis));
    State().DeliverToDefault = c.deliverToDefault != 0;
    auto e = Open(0);
    // Names the failing case by its three flags; 010, for example, is the third.
    const std::string at = std::string(c.billEnDis) + c.sameAsShip + c.shipEnDis;
    EXPECT_EQ(e->cboBillTo->currentText(), c.billTo) << at;
    EXPECT_EQ(e->txtCityBill->text(), c.billTo.isEmpty() ? "" : "TOWN") << at;
    EXPECT_EQ(e->txtAttentionBill->text(), c.billTo.isEmpty() ? "" : "ANN") << at;
    EXPECT_EQ(e->cboShipTo->currentText(), c.shipTo) << at;
    EXPECT_EQ(e->txtCityShip->text(), c.shipCity) << at;
    EXPECT_EQ(e->cboDeliverTo->currentText(), c.deliverTo) << at;
    EXPECT_EQ(e->txtTelephone->text(), c.telephone) << at;
    EXPECT_EQ(e->Check1->isChecked(), c.same) << at;
  }
}

TEST_F(EditorCompanies, DetailsButtonsShowTheCompanysRecordInTheContactsAddIn) {
  auto e = Open(0);
  // The add-in is removed while the contacts database stays in place, so the first click fails on
  // the missing add-in and not on missing data.
  platform::UninstallAllAddIns();
  e->cboBillTo->setEditText("ACME");
  ui->ExpectMsgBox(MsgResult::OK, "LINDQAR add-in installed", "Invalid Link");
  e->cmdShowBillTo->click();

  platform::InstallAddIn({platform::kContactsProgId, tmp_.File("contacts"), State().ContactsDataPath});
  {
    Database db = Database::Open(QDir(State().ContactsDataPath).filePath("tMatrix.mdb"));
    // The name is stored with a back-quote. O'BRIEN from the supplier box is converted and finds
    // it, while the same text from ship-to is not and finds nothing.
    db.Execute("INSERT INTO Listing (Company_Name, Category, City) VALUES ('O`Brien', 'SUPPLIER', 'Cork')");
  }
  ui->ExpectMsgBox(MsgResult::OK, "Bergen", "Company Details");  // found in any case
  e->cmdShowBillTo->click();
  e->cboSupplier->setEditText("O'BRIEN");  // reaches the add-in with a back-quote
  ui->ExpectMsgBox(MsgResult::OK, "Cork", "Company Details");
  e->cmdShowSupplier->click();
  e->cboShipTo->setEditText("O'BRIEN");  // bill-to and ship-to pass the name unchanged
  ui->ExpectMsgBox(MsgResult::OK, "Details about this item do not exist.", "No Details Available");
  e->cmdShowShipTo->click();
  e->cboShipTo->setEditText("  ");
  e->cmdShowShipTo->click();  // a blank name: nothing
  // Shows that each queued prompt was raised; the blank name had none queued.
  EXPECT_TRUE(ui->Unused().isEmpty());
  // The installed add-in outlives the editor, so it is removed again to keep it from affecting
  // later tests.
  platform::UninstallAllAddIns();
}
