#include "search/ui/filter_lists.h"
#include "main_window_fixture.h"
#include "search/ui/frm_filter.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class FilterListsTest : public MainWindowTest {
 protected:
  void MakeProjects(const QVariantList& names) {
    const QString maintenance = folder.Path() + "/maint";
    QDir().mkpath(maintenance);
    Database db = Database::Open(QDir(maintenance).filePath(kMaintenanceDb), true);
    db.Execute("CREATE TABLE Projects (PrjName TEXT COLLATE NOCASE)");
    for (const QVariant& n : names) db.Execute("INSERT INTO Projects (PrjName) VALUES (?)", {n});
    State().MaintenanceDataPath = maintenance;
  }

  static QStringList Entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
};

TEST_F(FilterListsTest, ProjectsAndSuppliersAreListedUpperCasedTrimmedAndSorted) {
  MakeProjects({"river dam", " SMITH`S PLANT ", QVariant(), "Alpha"});
  Database::Open(MainDb()).Execute("INSERT INTO Header (ItemNumber, Supplier) VALUES ('PO0000013', ' acme supply')");
  frmFilter filter(*main);
  EXPECT_EQ(Entries(filter.cboProject), (QStringList{"", "ALPHA", "RIVER DAM", "SMITH`S PLANT"}));
  // Suppliers differing only in letter case are one (the database compares
  // text without case); one differing by a leading blank is listed once too,
  // and a Null and an empty supplier give one empty entry.
  EXPECT_EQ(Entries(filter.cboSuppliers),
            (QStringList{"", "(NO SUPPLIER SELECTED)", "ACME SUPPLY", "BOLT & NUT", "O`NEIL PARTS"}));
  EXPECT_EQ(filter.windowTitle(), "Display Filter");
  EXPECT_FALSE(filter.cboProject->isEnabled());
  EXPECT_FALSE(filter.cboSuppliers->isEnabled());
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(FilterListsTest, WithoutTheMaintenanceAddInTheProjectListStaysEmpty) {
  State().MaintenanceDataPath = "   ";
  frmFilter filter(*main);
  EXPECT_EQ(filter.cboProject->count(), 0);
  EXPECT_EQ(filter.cboSuppliers->count(), 5);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(FilterListsTest, FailuresAreReportedAndTheOtherListStillLoads) {
  State().MaintenanceDataPath = folder.Path() + "/no-such-folder";
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM178 : Retrieval Error");
  frmFilter filter(*main);
  EXPECT_EQ(filter.cboProject->count(), 0);
  EXPECT_EQ(filter.cboSuppliers->count(), 5);

  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM213 : Retrieval Error");
  State().MaintenanceDataPath.clear();
  frmFilter second(*main);
  EXPECT_EQ(second.cboSuppliers->count(), 0);
}

TEST_F(FilterListsTest, ARetriedReadAddsItsEntriesOnce) {
  State().MaintenanceDataPath.clear();
  faults::FailAt(2);  // the supplier query of the first try
  frmFilter filter(*main);
  EXPECT_TRUE(faults::Fired());
  EXPECT_EQ(filter.cboSuppliers->count(), 5);
}

TEST_F(FilterListsTest, NamesInAnyScriptAreListedOnceInAlphabeticalOrder) {
  State().MaintenanceDataPath.clear();
  Database db = Database::Open(MainDb());
  db.Execute("DELETE FROM Header");
  for (const char* name : {"MÜLLER GMBH", "müller gmbh", "FABRIK", "École", "CAFÉ", "cafe", "café", "ΣΟΦΙΑ", "σοφια"}) {
    db.Execute("INSERT INTO Header (ItemNumber, Supplier) VALUES (?, ?)",
               {QString("PO%1").arg(db.Scalar("SELECT COUNT(*) FROM Header").toInt() + 100), QString::fromUtf8(name)});
  }
  frmFilter filter(*main);
  EXPECT_EQ(Entries(filter.cboSuppliers), (QStringList{"CAFE", "CAFÉ", "ÉCOLE", "FABRIK", "MÜLLER GMBH", "ΣΟΦΙΑ"}));
}

TEST_F(FilterListsTest, SavingSetsTheMainWindowsFilterCaptions) {
  MakeProjects({"SMITH`S PLANT", "RIVER DAM"});
  main->lblFilter->setText("old");
  main->lblFilter2->setText("old");
  {
    frmFilter filter(*main);
    filter.chkFilterItem->setChecked(true);
    EXPECT_TRUE(filter.cboProject->isEnabled());
    // A ticked box with nothing chosen refuses and changes nothing.
    filter.cmdSaveFilter_Click();
    EXPECT_EQ(main->lblFilter->text(), "old");
    EXPECT_EQ(filter.result(), 0);
    filter.cboProject->setCurrentIndex(filter.cboProject->findText("SMITH`S PLANT"));
    filter.cmdSaveFilter_Click();
    EXPECT_EQ(main->lblFilter->text(), "SMITH`S PLANT");
    EXPECT_EQ(main->lblFilter2->text(), "");
    EXPECT_EQ(filter.result(), QDialog::Accepted);
  }
  {
    frmFilter filter(*main);
    filter.Check1->setChecked(true);
    filter.cboSuppliers->setCurrentIndex(filter.cboSuppliers->findText("O`NEIL PARTS"));
    filter.cmdSaveFilter_Click();
    EXPECT_EQ(main->lblFilter->text(), "");
    EXPECT_EQ(main->lblFilter2->text(), "O`NEIL PARTS");
  }
  {
    frmFilter filter(*main);
    filter.cmdSaveFilter_Click();  // neither ticked: no filter
    EXPECT_EQ(main->lblFilter2->text(), "");
  }
  {
    main->lblFilter->setText("kept");
    frmFilter filter(*main);
    filter.cmdExitFilter_Click();
    EXPECT_EQ(main->lblFilter->text(), "kept");
  }
}

}  // namespace
