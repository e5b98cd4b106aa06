// The default bill-to and ship-to windows: their lists and stored values,
// the company pick, the save (one row, one unit) and the ship-to window's
// focus selection.

#include <QDir>

#include "admin/ui/frm_default_address.h"
#include "admin_fixture.h"

namespace veltrane::test {
namespace {

// Runs the default bill-to and ship-to windows against temporary databases and compares what they
// show with what is stored. SetUp seeds the contacts databases and puts their folders into the
// shared State. A test then adjusts State and the DefBT or DefST rows, calls
// LoadDefaultAddressForm with 0 for bill-to or 1 for ship-to, and takes the loaded window from
// BillToDefaultForm or ShipToDefaultForm. Paths and rows must be in place before that call,
// because the load is what reads them into the boxes.
class DefaultAddress : public AdminTest {
 protected:
  void SetUp() override {
    AdminTest::SetUp();
    const QString data = tmp_.File("contacts-data");
    const QString program = tmp_.File("contacts-program");
    // Both databases carry the same file name, kContactsDb, so each needs a folder of its own.
    QDir().mkpath(data);
    QDir().mkpath(program);
    platform::CreateContactsDataDatabase(QDir(data).filePath(kContactsDb));
    platform::CreateContactsProgramDatabase(QDir(program).filePath(kContactsDb));
    {
      Database db = Database::Open(QDir(data).filePath(kContactsDb));
      // Address2 is NULL, which a pick must show as empty text. The mixed case matters too: the
      // company list shows capitals, while a picked address keeps its stored spelling.
      db.Execute(
          "INSERT INTO Listing (Company_Name, Category, Address1, Address2, City, State, ZipCode, Country, "
          "Telephone, Fax) VALUES ('Zeta Works', 'SUPPLIER', '1 Mill Rd', NULL, 'Lowtown', 'Ohio', '44101', "
          "'USA', '555-1', '555-2')");
      // The blanks and small letters show that the list trims and capitalises. Inserted after Zeta
      // Works but expected before it, the row also shows the sorting.
      db.Execute("INSERT INTO Listing (Company_Name, Category) VALUES (' acme ', 'CUSTOMER')");
      // An INACTIVE company must stay out of the company list, so no expected list names it.
      db.Execute("INSERT INTO Listing (Company_Name, Category) VALUES ('Gone Ltd', 'INACTIVE')");
    }
    {
      Database db = Database::Open(QDir(program).filePath(kContactsDb));
      // Stored out of order and in mixed case; the window must list them as OHIO, TEXAS.
      for (const char* st : {"texas", "Ohio"}) db.Execute("INSERT INTO tStateTbl (State) VALUES (?)", {st});
      db.Execute("INSERT INTO tCountryTbl (Country) VALUES ('usa')");
    }
    State().ContactsDataPath = data;
    State().ContactsProgramPath = program;
  }

  static QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }
};

TEST_F(DefaultAddress, TheWindowsListCompaniesAccountsStatesAndTheStoredRow) {
  State().UserName = "SYSTEM";
  // The name is no listed company, so the box must show it as free text, trimmed and in capitals.
  // SameAsShip '1' ticks Check1 and EnDis '0' leaves Check2 clear.
  Exec(
      "INSERT INTO DefBT (Name, Addr1, City, ZIP, DeliverTo, DTele, SameAsShip, EnDis) "
      "VALUES (' hq ', 'main st', 'town', '1', 'zoe adams', '7', '1', '0')");
  LoadDefaultAddressForm(0);
  frmBillToDefault& w = BillToDefaultForm();
  w.show();
  EXPECT_EQ(Items(w.cboBillTo), QStringList({" ", "ACME", "ZETA WORKS"}));
  EXPECT_EQ(Items(w.cboDeliverTo), QStringList({" ", "ANN LEE", "BOB LOW", "SMITH", "SYSTEM", "ZOE ADAMS"}));
  EXPECT_EQ(Items(w.cboState), QStringList({" ", "OHIO", "TEXAS"}));
  EXPECT_EQ(Items(w.cboCountry), QStringList({" ", "USA"}));
  EXPECT_EQ(w.cboBillTo->currentText(), "HQ");
  EXPECT_EQ(w.txtAddress1->text(), "MAIN ST");
  EXPECT_EQ(w.txtCity->text(), "TOWN");
  EXPECT_EQ(w.cboDeliverTo->currentText(), "ZOE ADAMS");
  EXPECT_EQ(w.Text1->text(), "7");
  EXPECT_TRUE(w.Check1->isChecked());
  EXPECT_FALSE(w.Check2->isChecked());

  // A user "system" in lower case gets no entry of its own; the ship-to
  // window has no deliver-to list and shows its own row.
  State().UserName = "system";
  Exec("INSERT INTO DefST (Name, City, EnDis) VALUES ('dock', 'port', '1')");
  LoadDefaultAddressForm(1);
  frmShipToDefault& s = ShipToDefaultForm();
  // Both windows have this member, but here it is null, so code serving both must test it before
  // use.
  EXPECT_EQ(s.cboDeliverTo, nullptr);
  EXPECT_EQ(s.cboBillTo->currentText(), "DOCK");
  EXPECT_TRUE(s.Check2->isChecked());
}

TEST_F(DefaultAddress, WithoutTheContactsAddInTheListsHoldOnlyTheBlank) {
  State().ContactsDataPath.clear();
  State().ContactsProgramPath.clear();
  LoadDefaultAddressForm(1);
  frmShipToDefault& w = ShipToDefaultForm();
  for (QComboBox* box : {w.cboBillTo, w.cboState, w.cboCountry}) EXPECT_EQ(Items(box), QStringList({" "}));
  // Without a stored row the boxes show their designed texts.
  EXPECT_EQ(w.txtZip->text(), " ");
  EXPECT_EQ(w.txtAddress1->text(), "");
}

TEST_F(DefaultAddress, AFailureWhileTheStatesAreReadLeavesWhatCameBefore) {
  State().RetryLimit = 2;
  Exec("INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES ('HQ', '0', '0')");
  // A path that is set but leads nowhere is a failure with a message, unlike the empty path, which
  // only leaves the lists blank. The checks below also fix the reading order: companies, accounts,
  // states, countries, then the stored row.
  State().ContactsProgramPath = tmp_.File("no contacts here");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM200 : Retrieval Error");
  LoadDefaultAddressForm(0);
  frmBillToDefault& w = BillToDefaultForm();
  EXPECT_EQ(Items(w.cboBillTo), QStringList({" ", "ACME", "ZETA WORKS"}));
  // The blank, ANN LEE, BOB LOW, SMITH and ZOE ADAMS; SYSTEM is added only for a user of that
  // name.
  EXPECT_EQ(w.cboDeliverTo->count(), 5);
  EXPECT_EQ(Items(w.cboState), QStringList({" "}));
  EXPECT_EQ(Items(w.cboCountry), QStringList({" "}));
  EXPECT_EQ(w.cboBillTo->currentText(), "");  // the stored row was not reached
}

TEST_F(DefaultAddress, PickingACompanyFillsTheAddressAfterAskingWhenOneIsThere) {
  LoadDefaultAddressForm(0);
  frmBillToDefault& w = BillToDefaultForm();
  w.show();
  w.txtAttention->setText("PAT");
  w.cboDeliverTo->setEditText("ZOE ADAMS");
  w.txtAddress1->setText("   ");  // only blanks: no question
  w.cboBillTo->setCurrentIndex(w.cboBillTo->findText("ZETA WORKS"));
  // Choosing an index from code does not emit QComboBox's activated signal, so the handler is
  // called directly.
  w.cboBillTo_Click();
  EXPECT_EQ(w.txtAddress1->text(), "1 Mill Rd");
  EXPECT_EQ(w.txtAddress2->text(), "");
  EXPECT_EQ(w.txtCity->text(), "Lowtown");
  EXPECT_EQ(w.cboState->currentText(), "Ohio");
  EXPECT_EQ(w.txtZip->text(), "44101");
  EXPECT_EQ(w.cboCountry->currentText(), "USA");
  EXPECT_EQ(w.txtTelephone->text(), "555-1");
  EXPECT_EQ(w.txtFax->text(), "555-2");
  // The pick empties the attention box but leaves the deliver-to choice alone.
  EXPECT_EQ(w.txtAttention->text(), "");
  EXPECT_EQ(w.cboDeliverTo->currentText(), "ZOE ADAMS");

  w.cboBillTo->setCurrentIndex(w.cboBillTo->findText("ACME"));
  // Answering No must keep the Zeta Works address, although the company box already shows ACME.
  ui->ExpectMsgBox(MsgResult::No, "Information already exists. Do you want to overwrite the existing information?",
                   "Overwrite Data?");
  w.cboBillTo_Click();
  EXPECT_EQ(w.txtAddress1->text(), "1 Mill Rd");
  // The second button is the default, so pressing Enter alone does not accept the first choice.
  EXPECT_EQ(ui->Asked().back().defaultButton, 2);

  // The blank entry matches no company: nothing changes after the question.
  w.cboBillTo->setCurrentIndex(0);
  // Part of the message is enough for ExpectMsgBox to match.
  ui->ExpectMsgBox(MsgResult::Yes, "Information already exists.");
  w.cboBillTo_Click();
  EXPECT_EQ(w.txtCity->text(), "Lowtown");
}

TEST_F(DefaultAddress, TheSaveLeavesOneRowAsTyped) {
  // With two old rows, the count of 1 after the save proves that it replaces whatever was stored
  // instead of updating one row.
  Exec("INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES ('OLD ONE', '0', '0')");
  Exec("INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES ('OLD TWO', '0', '0')");
  State().BypassConfirmations = true;  // quiet mode does not hide this one
  LoadDefaultAddressForm(0);
  frmBillToDefault& w = BillToDefaultForm();
  w.show();
  // A name of blanks only is stored as a single blank, not as an empty text.
  w.cboBillTo->setEditText("   ");
  // The save trims, capitalises and turns the apostrophe into a backquote, giving O`NEIL WAY.
  w.txtAddress1->setText("  o'neil way ");
  w.txtCity->setText("x");
  w.cboDeliverTo->setEditText("zoe adams");
  w.Check1->setChecked(true);
  ui->ExpectMsgBox(MsgResult::OK, "Settings successfully saved.", "Defaults Saved");
  w.cmdSave->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Count("DefBT"), 1);
  // In SQL, joining with a NULL gives NULL, so this match also proves that none of the six columns
  // is NULL.
  EXPECT_EQ(Scalar("SELECT Name || '|' || Addr1 || '|' || City || '|' || DeliverTo || '|' || SameAsShip || '|' || "
                   "EnDis FROM DefBT")
                .toString(),
            " |O`NEIL WAY|X|ZOE ADAMS|1|0");
  EXPECT_TRUE(Log().contains("Updated Default BillTo Information (Veltrane)"));
  // The next use loads the window afresh.
  EXPECT_NE(&BillToDefaultForm(), &w);
}

TEST_F(DefaultAddress, AFailedSaveKeepsTheStoredRowAndTheWindow) {
  Exec("INSERT INTO DefST (Name, City, EnDis) VALUES ('DOCK', 'PORT', '0')");
  const QString before = Scalar("SELECT Name || City || EnDis FROM DefST").toString();
  LoadDefaultAddressForm(1);
  frmShipToDefault& w = ShipToDefaultForm();
  w.show();
  w.cboBillTo->setEditText("NEW DOCK");
  ui->SetTolerant(true);
  int failed = 0;
  // FaultLoop repeats the save with a fault at successive points until one run succeeds. After
  // each failed run the old row must be whole and the window still open, so the user can try
  // again.
  FaultLoop([&] { w.cmdSave_Click(); },
            [&](int n) {
              ++failed;
              EXPECT_EQ(Count("DefST"), 1) << n;
              EXPECT_EQ(Scalar("SELECT Name || City || EnDis FROM DefST").toString(), before) << n;
              EXPECT_TRUE(w.isVisible()) << n;
              EXPECT_EQ(ui->Asked().back().title, "RM197 : Update Failed");
            });
  // Guards against a loop that met no fault and so checked nothing.
  EXPECT_GE(failed, 3);
  EXPECT_EQ(Scalar("SELECT Name FROM DefST").toString(), "NEW DOCK");
}

TEST_F(DefaultAddress, TheShipToBoxesSelectTheirTrimmedLengthOnFocus) {
  LoadDefaultAddressForm(1);
  frmShipToDefault& w = ShipToDefaultForm();
  w.show();
  w.txtCity->setText("  abc");
  w.SelectOnFocus(w.txtCity);
  // The trimmed text has 3 characters, but the selection starts at position 0 of the untrimmed
  // box, so it covers two blanks and the "a".
  EXPECT_EQ(w.txtCity->selectedText(), "  a");
}

}  // namespace
}  // namespace veltrane::test
