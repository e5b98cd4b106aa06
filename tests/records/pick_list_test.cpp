/*
 * Checks the look-up lists behind the editor's combo boxes: how they load, how a value is added or
 * deleted, and who may change them. A typical test seeds a list table with SQL, opens a look-up
 * window on a two-letter list code, and drives it through its button handlers or through the add
 * and delete functions directly. It then compares the table, the refilled combo box and the
 * message boxes. Expected message boxes are scripted before the call that raises them. Projects
 * differ from the other lists tested here in that they are kept in the maintenance database, which
 * the fixture creates in a folder of its own.
 */
#include <QApplication>
#include <QKeyEvent>

#include "common/file_names.h"
#include "editor/ui/frm_add.h"
#include "editor/ui/frm_associations.h"
#include "editor/ui/frm_lookup.h"
#include "editor/ui/pick_list_ui.h"
#include "platform/platform_databases.h"
#include "records/pick_lists.h"
#include "records_fixture.h"
#include "support/qt_app.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class PickLists : public RecordsTest {
 protected:
  // The base class goes first because it creates the data folder and points State() at it.
  // EnsureQtApp() has to precede the editor, since a QWidget cannot be constructed without a
  // QApplication.
  void SetUp() override {
    RecordsTest::SetUp();
    EnsureQtApp();
    // Level "2" may edit lists without any further flag, so the tests reach the add and delete
    // logic; the authorization test lowers it.
    State().UserAccessLevel = "2";
    maintenance = tmp_.Path() + "/maint";
    platform::CreateMaintenanceDatabase(QDir(maintenance).filePath(kMaintenanceDb));
    State().MaintenanceDataPath = maintenance;
    editor = std::make_unique<frmAdd>(nullptr);
  }
  // A look-up window open on a list, as the editor's buttons open it.
  std::unique_ptr<frmLookup> Lookup(const QString& code) {
    // The list is named twice: by its code in State(), and by the numeric kind derived from it,
    // which selects the database and the query. Data1 needs both of those before Refresh().
    State().LookupCode = code;
    auto w = std::make_unique<frmLookup>();
    // A plain pointer: the fixture owns the editor, so the window must be destroyed first. Tests
    // hold it in a local variable, which ends before the fixture does.
    w->Editor = editor.get();
    const int kind = LookupKindOfCode(code);
    w->Data1->DatabaseName = LookupDbPath(kind);
    w->Data1->RecordSource = LookupListOf(kind)->query;
    w->Data1->Refresh();
    return w;
  }
  // The default condition 1 is true for every row, so a bare call counts the whole table.
  qint64 Projects(const QString& where = "1", const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(QDir(maintenance).filePath(kMaintenanceDb));
    return db.Scalar("SELECT count(*) FROM Projects WHERE " + where, params).toLongLong();
  }
  static QStringList Entries(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
  }
  QString maintenance;
  std::unique_ptr<frmAdd> editor;
};

}  // namespace

TEST_F(PickLists, LoadersListStoredValuesUpperCaseAfterABlank) {
  Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES (' net 30'), ('COD'), (NULL)");
  LoadPaymentTermList(*editor);
  // Three stored rows give four entries: NULL appears as the empty string, ' net 30' loses its
  // leading space and becomes NET 30, and the single space is the blank that is also there for an
  // empty table, as the FOB list shows.
  EXPECT_EQ(Entries(editor->cboPaymentTerms), (QStringList{"", " ", "COD", "NET 30"}));
  EXPECT_EQ(editor->cboPaymentTerms->currentIndex(), -1);
  LoadFOBList(*editor);
  EXPECT_EQ(Entries(editor->cboFOB), QStringList{" "});
}

TEST_F(PickLists, AddStoresTrimmedUpperCaseAndRefusesAnyCaseVariant) {
  Exec("INSERT INTO LPmtTerms (LPmtTerms) VALUES ('COD')");
  LoadPaymentTermList(*editor);
  // Index 0 is the blank, so COD is at 1. Adding a value refills this box, and the choice must
  // still be COD afterwards.
  editor->cboPaymentTerms->setCurrentIndex(1);  // the user had chosen COD
  auto lookup = Lookup("PT");
  // Command14_Click opens the entry panel Picture2 and Command16_Click stores what Text1 holds.
  // The panel closes after a successful add and stays open after a refused one.
  lookup->Command14_Click();
  lookup->Text1->setText("  net 30 ");
  ui->ExpectMsgBox(MsgResult::OK, "Payment Terms has been added successfully.", "Success");
  lookup->Command16_Click();
  EXPECT_EQ(Scalar("SELECT LPmtTerms FROM LPmtTerms WHERE LPmtTerms <> 'COD'").toString().toStdString(), "NET 30");
  EXPECT_TRUE(lookup->Picture2->isHidden());
  EXPECT_EQ(lookup->MSFlexGrid1->Rows(), 3);  // heading and two values
  EXPECT_EQ(lookup->Label20->text().toStdString(), "2");
  EXPECT_EQ(Entries(editor->cboPaymentTerms), (QStringList{" ", "COD", "NET 30"}));
  EXPECT_EQ(editor->cboPaymentTerms->currentText().toStdString(), "COD");

  lookup->Command14_Click();
  // The entry box turns this into NET 30, which is already stored, so the add is refused and the
  // table stays at two rows.
  lookup->Text1->setText("Net 30");
  ui->ExpectMsgBox(MsgResult::OK, "Payment Terms already exists!", "Duplicate Field");
  lookup->Command16_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Exclamation);
  EXPECT_EQ(Count("LPmtTerms"), 2);
  EXPECT_FALSE(lookup->Picture2->isHidden());
  EXPECT_EQ(lookup->Text1->text().toStdString(), "NET 30");
}

TEST_F(PickLists, TheEntryBoxKeepsApostrophesAndBarsOut) {
  auto lookup = Lookup("CD");
  lookup->Command14_Click();
  for (QChar c : QString("a'b|c")) {
    // The key code is 0, so the character travels only in the event's text. Of a'b|c the box
    // accepts three characters and shows them as ABC.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(lookup->Text1, &press);
  }
  EXPECT_EQ(lookup->Text1->text().toStdString(), "ABC");
  // setText raises no key press, so the apostrophe gets past the key filter. The add itself must
  // then replace it: o'neil is stored as O`NEIL.
  lookup->Text1->setText("o'neil");  // pasted
  State().BypassConfirmations = true;
  lookup->Command16_Click();
  EXPECT_EQ(Count("LCode", "Code = 'O`NEIL'"), 1);
  EXPECT_TRUE(ui->Asked().empty());  // quiet mode: no confirmation
  // A blank entry is refused without a word.
  lookup->Command14_Click();
  lookup->Text1->setText("   ");
  lookup->Command16_Click();
  EXPECT_EQ(Count("LCode"), 1);
}

TEST_F(PickLists, TheEntryBoxTakesAsManyCharactersAsTheListHolds) {
  frmAssociations associations;
  // The limit depends on the list: 60 letters are cut to 40 for projects and to 50 for payment
  // terms and codes.
  for (const auto& [code, limit] : {std::pair{"PT", 50}, std::pair{"PJ", 40}, std::pair{"CD", 50}}) {
    SCOPED_TRACE(code);
    auto lookup = Lookup(code);
    lookup->Associations = &associations;
    lookup->Command14_Click();
    lookup->Text1->setText(QString(60, 'A'));
    EXPECT_EQ(lookup->Text1->text().size(), limit);
  }
}

TEST_F(PickLists, AValueInUseByAnyItemCannotBeDeletedUnderConstraints) {
  Exec("INSERT INTO LShipMethod (ShipMthd) VALUES ('TRUCK'), ('AIR')");
  // The item is closed and fully approved and spells the method in lower case, yet it still counts
  // as using TRUCK.
  AddItem("PURCHASE ORDER", "PO1", {{"Status", "CLOSED"}, {"ApprovalStatus", "COMPLETE"}, {"ShippingMethod", "truck"}});
  State().EnforceLookupConstraints = true;
  auto lookup = Lookup("SM");
  ui->ExpectMsgBox(MsgResult::OK, "Cannot delete Shipping Method, it's currently assigned to an active record.",
                   "Active Item");
  DeleteLookupValue(kLookupShipMethod, "TRUCK", *lookup);
  EXPECT_EQ(Count("LShipMethod"), 2);

  State().EnforceLookupConstraints = false;
  ui->ExpectMsgBox(MsgResult::OK, "Shipping Method has been deleted successfully.", "Success");
  DeleteLookupValue(kLookupShipMethod, "TRUCK", *lookup);
  EXPECT_EQ(Count("LShipMethod"), 1);
  // With constraints off, only the list entry goes; the item keeps its own text.
  EXPECT_EQ(Scalar("SELECT ShippingMethod FROM Header").toString().toStdString(), "truck");
}

// Values another writer stored in lower case, with letters beyond A-Z.
TEST_F(PickLists, CaseVariantsOfAccentedValuesAreOneValue) {
  // A comparison that folds only A-Z would treat 'café express' and 'CAFÉ EXPRESS' as two values,
  // so the duplicate would be added and the deletes below would miss their rows.
  Exec("INSERT INTO LShipMethod (ShipMthd) VALUES ('über nacht'), ('café express')");
  AddItem("PURCHASE ORDER", "PO1", {{"Status", "OPEN"}, {"ShippingMethod", "ÜBER NACHT"}});
  auto lookup = Lookup("SM");
  lookup->Command14_Click();
  lookup->Text1->setText("Café Express");
  ui->ExpectMsgBox(MsgResult::OK, "Shipping Method already exists!", "Duplicate Field");
  lookup->Command16_Click();
  EXPECT_EQ(Count("LShipMethod"), 2);

  State().EnforceLookupConstraints = true;
  ui->ExpectMsgBox(MsgResult::OK, "Cannot delete Shipping Method, it's currently assigned to an active record.");
  DeleteLookupValue(kLookupShipMethod, "ÜBER NACHT", *lookup);
  EXPECT_EQ(Count("LShipMethod"), 2);

  // Constraints are still on, but no item uses this value, so it may go.
  ui->ExpectMsgBox(MsgResult::OK, "Shipping Method has been deleted successfully.");
  DeleteLookupValue(kLookupShipMethod, "CAFÉ EXPRESS", *lookup);
  EXPECT_EQ(Count("LShipMethod"), 1);
}

// A value that another user deleted meanwhile is not reported as deleted.
TEST_F(PickLists, DeletingAValueThatIsNoLongerThereSaysSo) {
  Exec("INSERT INTO LCode (Code) VALUES ('A1')");
  // The window is filled before the row disappears, so its grid still lists A1 when the delete is
  // tried. The refused delete must refill it as well.
  auto lookup = Lookup("CD");
  Exec("DELETE FROM LCode");
  ui->ExpectMsgBox(MsgResult::OK, "Code 'A1' was not found; it may have been deleted by another user.", "Not Found");
  DeleteLookupValue(kLookupCode, "A1", *lookup);
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Exclamation);
  EXPECT_EQ(lookup->MSFlexGrid1->Rows(), 1);  // the heading alone
}

TEST_F(PickLists, TheDeleteButtonAsksFirst) {
  Exec("INSERT INTO LFOB (LFOB) VALUES ('ORIGIN'), ('DEST')");
  auto lookup = Lookup("FO");
  lookup->MSFlexGrid1->SetRow(1);  // qryFOB lists them sorted: DEST, ORIGIN
  lookup->MSFlexGrid1->SetCol(0);
  // Answering No leaves both rows and the grid selection alone, so the second click asks about
  // DEST again.
  ui->ExpectMsgBox(MsgResult::No, "Are you sure you want to delete DEST from the lookup?", "Confirm");
  lookup->Command13_Click();
  EXPECT_EQ(Count("LFOB"), 2);
  ui->ExpectMsgBox(MsgResult::Yes, "Are you sure you want to delete DEST from the lookup?");
  ui->ExpectMsgBox(MsgResult::OK, "Freight on Board has been deleted successfully.");
  lookup->Command13_Click();
  EXPECT_EQ(Count("LFOB", "LFOB = 'ORIGIN'"), 1);
  EXPECT_EQ(Count("LFOB"), 1);
}

TEST_F(PickLists, ProjectsLiveInTheMaintenanceDatabase) {
  frmAssociations associations;
  {
    Database db = Database::OpenSeparate(QDir(maintenance).filePath(kMaintenanceDb));
    // The doubled quote is SQL escaping; the stored name is o'neil site. The bare 'O' is there to
    // catch a delete that cuts the name at its apostrophe.
    db.Execute("INSERT INTO Projects (PrjName) VALUES ('o''neil site'), ('O'), ('PUMPS')");
  }
  LoadAssocProjects(associations);
  EXPECT_EQ(Entries(associations.cboProject), (QStringList{" ", "O", "O'NEIL SITE", "PUMPS"}));

  State().LookupCode = "PJ";
  frmLookup lookup;
  lookup.Associations = &associations;
  lookup.Data1->DatabaseName = LookupDbPath(kLookupProject);
  lookup.Data1->RecordSource = "qryProjects";
  State().EnforceLookupConstraints = true;
  // Projects are used through Assoc in the main database while the list is in the maintenance
  // database, so the in-use check has to look beyond the list's own database.
  Exec("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ1', 'PUMPS')");
  ui->ExpectMsgBox(MsgResult::OK, "Cannot delete Project, it's currently assigned to an active record.");
  DeleteLookupValue(kLookupProject, "PUMPS", lookup);
  EXPECT_EQ(Projects(), 3);

  ui->ExpectMsgBox(MsgResult::OK, "Project has been deleted successfully.");
  DeleteLookupValue(kLookupProject, "O'NEIL SITE", lookup);
  EXPECT_EQ(Projects(), 2);
  // Only the full name was deleted; the project called O is untouched.
  EXPECT_EQ(Projects("PrjName = 'O'"), 1);
  EXPECT_EQ(Entries(associations.cboProject), (QStringList{" ", "O", "PUMPS"}));

  // Without the maintenance add-in the list holds the blank alone, and a
  // change cannot reach its database.
  State().MaintenanceDataPath.clear();
  LoadAssocProjects(associations);
  EXPECT_EQ(Entries(associations.cboProject), QStringList{" "});
  lookup.Text1->setText("NEW");
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM183 : Update Failed");
  AddLookupValue(kLookupProject, lookup);
}

TEST_F(PickLists, OnlyUsersWhoMayChangeListsChangeThem) {
  Exec("INSERT INTO LCode (Code) VALUES ('A1')");
  struct Case {
    const char* level;
    int16_t superUser;
    uint8_t k2;
    bool may;
  };
  // Level 0 is refused even with K2 set, level 1 needs either K2 or the super user flag, and level
  // 2 needs neither. The super user value -1 counts as set because the test is for non-zero.
  for (const Case c : {Case{"0", 0, 1, false}, Case{"1", 0, 0, false}, Case{"1", 0, 1, true}, Case{"1", -1, 0, true},
                       Case{"2", 0, 0, true}}) {
    SCOPED_TRACE(std::string(c.level) + " super " + std::to_string(c.superUser) + " K2 " + std::to_string(c.k2));
    State().UserAccessLevel = c.level;
    State().IsSuperUser = c.superUser != 0;
    State().RegularMayEditLookups = c.k2 != 0;
    EXPECT_EQ(MayEditLookups(), c.may);
  }
  // The operation itself refuses, whatever state the window's buttons are in.
  State().UserAccessLevel = "0";
  State().IsSuperUser = false;
  auto lookup = Lookup("CD");
  EXPECT_FALSE(lookup->Command13->isEnabled());
  lookup->Text1->setText("B2");
  ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to change lookup values.", "Invalid Authorization");
  AddLookupValue(kLookupCode, *lookup);
  ui->ExpectMsgBox(MsgResult::OK, "You are not authorized to change lookup values.", "Invalid Authorization");
  DeleteLookupValue(kLookupCode, "A1", *lookup);
  EXPECT_EQ(Count("LCode"), 1);
  // Together with the total of one, this shows that B2 was not added and A1 was not deleted.
  EXPECT_EQ(Count("LCode", "Code = 'A1'"), 1);
}
