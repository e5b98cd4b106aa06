// The siblings' requests for the items that concern one of their records,
// and the window that answers them.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "host/cls_main.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frm_data_zoom.h"
#include "siblings/associated_documents.h"
#include "siblings/siblings_fixture.h"
#include "siblings/ui/associated_view.h"
#include "siblings/ui/frm_remote.h"
#include "support/qt_app.h"

namespace veltrane::test {
namespace {

// Adds an equipment database to the inventory one, and five items that can be reached by part
// number, by supplier, by the maker of a piece of equipment or by a part tied to it. Some values
// are stored padded, in lower case or with a backtick for an apostrophe, and the tests look them
// up in their cleaned form.
class Associated : public SiblingsTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    SiblingsTest::SetUp();
    equipment_ = tmp_.Path() + "/equipment";
    platform::CreateEquipmentDatabase(QDir(equipment_).filePath(kEquipmentDb));
    platform::InstallAddIn({platform::kEquipmentProgId, tmp_.Path() + "/equipment-program", equipment_});
    {
      Database db = Database::Open(QDir(equipment_).filePath(kEquipmentDb));
      db.Execute("INSERT INTO Equip (e_ID, eManufacturer) VALUES ('PMP-001', ' acme pumps ')");
      db.Execute("INSERT INTO Equip (e_ID, eManufacturer) VALUES ('NOMAKER', '')");
    }
    Inventory("INSERT INTO tAssoc (aItem, AssocItem) VALUES ('IMP-3', 'PMP-001')");
    Inventory("INSERT INTO tAssoc (aItem, AssocItem) VALUES ('SEAL-9', 'PMP-001')");
    // GHOST has no row in Equip, so its items can be found through its tied part SEAL-9 alone.
    Inventory("INSERT INTO tAssoc (aItem, AssocItem) VALUES ('SEAL-9', 'GHOST')");

    const qint64 po = AddItem("PURCHASE ORDER", "PO0000001",
                              {{"Supplier", "ACME PUMPS"},
                               {"CreatedBy", "SYSTEM"},
                               {"CreatedOn", "03/04/2020"},
                               {"DateNeeded", "12/31/2020"},
                               {"PaymentTerms", "net & 30"},
                               {"OrderedOn", "x"}});
    AddLine(po, 1,
            {{"ItemType", "INVENTORIED ITEM"},
             {"ItemPN", "IMP-3"},
             {"ItemMFGPN", "CW-300"},
             {"UOM", "ea"},
             {"Qty", "3"},
             {"RQty", "1.25"}});
    // The same part again: the item must still be listed once. The blank RQty must stay a blank
    // cell and not become zero.
    AddLine(po, 2, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "IMP-3"}, {"Qty", "1"}, {"RQty", ""}});
    AddLine(po, 3, {{"ItemType", "GENERAL ITEM"}, {"ItemMFGPN", "FREIGHT"}, {"Qty", "1"}});
    const qint64 rq = AddItem("REQUISITION", "RQ0000002", {{"Supplier", "O`NEIL"}});
    AddLine(rq, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "SEAL-9"}});
    const qint64 qt = AddItem("QUOTE", "QT0000003", {{"Supplier", "ACME PUMPS"}});
    AddLine(qt, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "O`RING"}});
    AddItem("INVOICE", "IN0000004", {{"Supplier", ""}});
    const qint64 closed = AddItem("PURCHASE ORDER", "PO0000005", {{"Status", "CLOSED"}, {"Supplier", "ACME PUMPS"}});
    AddLine(closed, 1, {{"ItemType", "INVENTORIED ITEM"}, {"ItemPN", "IMP-3"}});
    State().LineNumberFormat = "00#";
  }
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < RemoteWindow().List1->count(); ++i) rows << RemoteWindow().List1->item(i)->text();
    return rows;
  }
  QString equipment_;
};

TEST_F(Associated, ListsByKind) {
  // The last argument picks the closed items instead of the open ones, so PO0000005, which also
  // holds IMP-3, is found only with true.
  EXPECT_EQ(ListAssociatedItems(AssociatedKind::Part, "IMP-3", "", false), QStringList({"PO0000001 : Purchase Order"}));
  EXPECT_EQ(ListAssociatedItems(AssociatedKind::Part, "IMP-3", "", true), QStringList({"PO0000005 : Purchase Order"}));
  // Among these items only the purchase orders have a label of their own; the quote and the
  // invoice read Requisition.
  EXPECT_EQ(ListAssociatedItems(AssociatedKind::Part, "O'RING", "", false), QStringList({"QT0000003 : Requisition"}));
  EXPECT_EQ(ListAssociatedItems(AssociatedKind::Company, "", "O'NEIL", false),
            QStringList({"RQ0000002 : Requisition"}));
  EXPECT_EQ(ListAssociatedItems(AssociatedKind::Company, "", "", false), QStringList({"IN0000004 : Requisition"}));
  // The maker's items first, then those of the tied parts; each once.
  EXPECT_EQ(ListEquipmentItems("pmp-001", false), QStringList({"PO0000001", "QT0000003", "RQ0000002"}));
  EXPECT_EQ(ListEquipmentItems("GHOST", false), QStringList({"RQ0000002"}));
  EXPECT_EQ(ListEquipmentItems("NOMAKER", false), QStringList({"IN0000004"}));
  // Listings by part and by company add " : " and a label to the number, while the equipment
  // listing gives bare numbers; both forms must yield the number.
  EXPECT_EQ(AssociatedRowNumber("PO0000001 : Purchase Order"), "PO0000001");
  EXPECT_EQ(AssociatedRowNumber(" PO0000001 "), "PO0000001");
}

TEST_F(Associated, EquipmentWithoutTheInventoryAddInListsTheMakersItems) {
  platform::UninstallAllAddIns();
  platform::InstallAddIn({platform::kEquipmentProgId, tmp_.Path() + "/equipment-program", equipment_});
  // RQ0000002 drops out, as only the tied part SEAL-9 led to it and those ties are kept in the
  // inventory database. The other two have the maker as their supplier.
  EXPECT_EQ(ListEquipmentItems("PMP-001", false), QStringList({"PO0000001", "QT0000003"}));
}

TEST_F(Associated, TheSiblingsCallsOpenTheWindow) {
  InstallSiblingRequestHandlers();
  State().ProgramPath = tmp_.Path();
  State().SiteDataPath = DataFolder();
  clsMain main;
  // The calls take these by reference: item and name come back trimmed and in upper case, format
  // as it was given. Literals would not do.
  QString item = " imp-3 ", name = " ruth ", role = " 1 ", format = "dd/mm/yyyy";
  EXPECT_EQ(main.INView(item, name, role, format), QVariant(true));
  EXPECT_EQ(item, "IMP-3");
  EXPECT_EQ(name, "RUTH");
  EXPECT_EQ(format, "dd/mm/yyyy");
  frmRemote& w = RemoteWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.label1->text(), "Associated items for : IMP-3 (Inventory)");
  // The labels keep the request for later clicks: the item, the name, the role trimmed to "1", the
  // date format and the kind, 1 for inventory. List1_Click takes the format from Label31, so
  // changing that label changes how dates are shown.
  EXPECT_EQ(QStringList({w.Label28->text(), w.Label27->text(), w.Label29->text(), w.Label30->text(), w.Label31->text(),
                         w.Label32->text()}),
            QStringList({"IMP-3", "", "RUTH", "1", "dd/mm/yyyy", "1"}));
  EXPECT_EQ(Rows(), QStringList({"PO0000001 : Purchase Order"}));

  QString equipment = " pmp-001 ";
  EXPECT_EQ(main.EQView(equipment, name, role, format), QVariant(true));
  // The caption shows the equipment as the caller gave it, blanks included, while the search finds
  // it in its cleaned form.
  EXPECT_EQ(w.label1->text(), "Associated items for :  pmp-001  (Equipment)");
  EXPECT_EQ(Rows(), QStringList({"PO0000001", "QT0000003", "RQ0000002"}));

  QString contact = "ruth", company = " o'neil ";
  EXPECT_EQ(main.EView(contact, company, name, role), QVariant(true));
  EXPECT_EQ(w.label1->text(), "Associated items for :  o'neil  (Contacts)");
  EXPECT_EQ(company, "O'NEIL");
  EXPECT_EQ(Rows(), QStringList({"RQ0000002 : Requisition"}));
  EXPECT_EQ(&RemoteWindow(), &w);  // one window, refilled
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Associated, SelectingARowShowsTheItem) {
  QString key = "IMP-3", supplier, name, role, format = "DD/MM/YYYY";
  ASSERT_EQ(ShowAssociatedDocuments(key, supplier, name, role, format, 1, 0), QVariant(true));
  frmRemote& w = RemoteWindow();
  // Activation selects the first row, and that fills the labels and the grid checked below.
  w.Form_Activate();
  EXPECT_EQ(w.lblCount->text(), "1");
  EXPECT_EQ(w.Label16->text(), "PO0000001");
  EXPECT_EQ(w.Label17->text(), "ACME PUMPS");
  EXPECT_EQ(w.Label18->text(), "NET & 30");
  EXPECT_EQ(w.Label23->text(), "SYSTEM");
  // Dates are stored month first and swapped for a day-first format: 03/04/2020 shows as
  // 04/03/2020. The next one, 12/31/2020, proves the stored order, since 31 cannot be a month.
  EXPECT_EQ(w.Label24->text(), "04/03/2020");
  EXPECT_EQ(w.Label25->text(), "31/12/2020");
  EXPECT_EQ(w.Label35->text(), "X");
  // The marker is for items created by SYSTEM. isHidden() reads the label's own flag, so the check
  // does not depend on the window being on the screen.
  EXPECT_FALSE(w.lblSysGen->isHidden());
  FlexGrid& g = *w.grdReceive;
  EXPECT_FALSE(g.isHidden());
  ASSERT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextMatrix(0, 3), "Ordered Qty.");
  EXPECT_EQ(g.TextMatrix(1, 0), "001");
  EXPECT_EQ(g.TextMatrix(1, 1), "CW-300 (IMP-3)");
  // A whole quantity gains one decimal, "3" becoming "3.0", while "1.25" stays as it is.
  EXPECT_EQ(g.TextMatrix(1, 3), "3.0");
  EXPECT_EQ(g.TextMatrix(1, 4), "1.25");
  EXPECT_EQ(g.TextMatrix(2, 4), "");
  EXPECT_EQ(g.TextMatrix(3, 1), "FREIGHT");

  // Month-first formats show the stored dates; a user named SYSTEM sees no
  // marker.
  State().UserName = "system";
  w.Label31->setText("MM/DD/YYYY");
  w.List1_Click();
  EXPECT_EQ(w.Label24->text(), "03/04/2020");
  EXPECT_TRUE(w.lblSysGen->isHidden());

  ui->ExpectModalOf<frmDataZoom>([](frmDataZoom& zoom) {
    EXPECT_EQ(zoom.Text1->toPlainText(), "NET & 30");
    return 0;
  });
  w.ValueLabel_Click(w.Label18);
}

TEST_F(Associated, TheToggleSwitchesBetweenOpenAndClosedItems) {
  QString key = "IMP-3", supplier, name, role, format = "MM/DD/YYYY";
  ShowAssociatedDocuments(key, supplier, name, role, format, 1, 0);
  frmRemote& w = RemoteWindow();
  // Command3 lists the closed items and Command1 the open ones. After the switch only the button
  // for the other list is left showing, and the first row of the new list is selected at once,
  // without another activation.
  w.Command3_Click();
  EXPECT_EQ(Rows(), QStringList({"PO0000005 : Purchase Order"}));
  EXPECT_EQ(w.Label33->text(), " CLOSED ITEMS ");
  EXPECT_TRUE(w.Command3->isHidden());
  EXPECT_FALSE(w.Command1->isHidden());
  EXPECT_EQ(w.Label16->text(), "PO0000005");
  w.Command1_Click();
  EXPECT_EQ(Rows(), QStringList({"PO0000001 : Purchase Order"}));
  EXPECT_EQ(w.Label33->text(), " OPEN ITEMS ");
  EXPECT_EQ(w.lblCount->text(), "1");
  EXPECT_EQ(w.Label16->text(), "PO0000001");

  // Nothing listed: no selection, no grid, no message.
  w.Command1_Click();
  // The key matches nothing, so the count and the grid of IMP-3 must not be left over from the
  // request before.
  QString none = "NOPE";
  ShowAssociatedDocuments(none, supplier, name, role, format, 1, 0);
  w.Form_Activate();
  EXPECT_EQ(w.lblCount->text(), "0");
  EXPECT_TRUE(w.grdReceive->isHidden());
  EXPECT_TRUE(ui->Asked().empty());
}

// The equipment listing reports its own failure; the window still opens.
TEST_F(Associated, AnUnreadableEquipmentDatabaseIsReportedAndTheWindowStillShown) {
  QString key = "IMP-3", supplier, name, role, format;
  // Fills the list first, so that the failed request after it has something to leave in place.
  ShowAssociatedDocuments(key, supplier, name, role, format, 1, 0);
  platform::UninstallAllAddIns();
  platform::InstallAddIn({platform::kEquipmentProgId, tmp_.Path() + "/equipment-program", tmp_.Path() + "/gone"});
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM167 : Retrieval Error");
  QString equipment = "PMP-001";
  EXPECT_EQ(ShowAssociatedDocuments(equipment, supplier, name, role, format, 2, 0), QVariant(true));
  EXPECT_EQ(RemoteWindow().label1->text(), "Associated items for : PMP-001 (Equipment)");
  EXPECT_EQ(Rows(), QStringList({"PO0000001 : Purchase Order"}));  // the list as it was
  EXPECT_TRUE(RemoteWindow().isVisible());
}

TEST_F(Associated, AFailedListingIsReportedAndAnswersEmpty) {
  Exec("DROP TABLE Details");
  QString key = "IMP-3", supplier, name, role, format;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM186 : Retrieval Error");
  // A failed part listing returns an invalid QVariant and leaves the window closed, unlike the
  // equipment listing above, which reports its error, returns true and still shows the window.
  EXPECT_FALSE(ShowAssociatedDocuments(key, supplier, name, role, format, 1, 0).isValid());
  EXPECT_FALSE(RemoteWindow().isVisible());
}

}  // namespace
}  // namespace veltrane::test
