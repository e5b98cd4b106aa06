// The locales: the set-up's refusals and its save, the doors that open only
// in the default locale, and the switch from the main window's indicator.

#include "admin/locales.h"
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_locales.h"
#include "admin/ui/frm_sizing.h"
#include "admin_fixture.h"
#include "common/pg_backend.h"
#include "host/ui/settings_ui.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "platform/ui/flex_grid.h"

namespace veltrane::test {
namespace {

// Checks the set-up of two locales and the switch between them by clicking real windows against a
// settings database. A setting exists in two places, the eKeys table and the process state, and
// the tests compare both: Stored and SetRow work on the table directly, while LoadSettings carries
// the table into the state. Prompts and modal windows are scripted, so each expectation has to be
// queued before the click that raises it. The switch test needs a second data folder with an item
// of its own, since the listed item number shows which folder is being read.
class Locales : public AdminTest {
 protected:
  QString Stored(const char* variable) {
    return SettingsScalar("SELECT Value FROM eKeys WHERE Variable = ?", {variable}).toString();
  }
  // Writes past the process state over a separate connection, so nothing in memory changes until
  // LoadSettings runs. It is a plain UPDATE: a variable that has no row stays without one.
  void SetRow(const char* variable, const QString& value) {
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {value, variable});
  }
  // The new window is built before the old one is destroyed by the assignment. A reference
  // returned by an earlier call dangles after the next call.
  frmLocalesSetup& Open() {
    window_ = std::make_unique<frmLocalesSetup>();
    window_->show();
    return *window_;
  }
  std::unique_ptr<frmLocalesSetup> window_;
};

// Each case must leave the window open. The names are compared trimmed and without regard to case,
// so "north" and " NORTH" clash.
TEST_F(Locales, NamesThatDifferOnlyInCaseOrBlanksAreRefusedAndNothingIsSaved) {
  const QString before = Snapshot(SettingsDb());
  frmLocalesSetup& w = Open();
  struct Case {
    bool enable, second;
    QString name1, name2, message;
  };
  const Case cases[] = {
      {true, true, "Main ", "main", "Duplicate Names"},
      {true, false, "north", " NORTH", "Duplicate Names"},  // also with locale 2 off
      {true, true, "  ", "Two", ""},                        // only the focus moves
      {true, true, "One", "", ""},
      {true, true, "One", "Two", "Invalid Path"},  // no folder for locale 2
  };
  for (const Case& c : cases) {
    (c.enable ? w.Option2 : w.Option1)->click();
    w.Check2->setChecked(c.second);
    w.Text1->setText(c.name1);
    w.Text4->setText(c.name2);
    w.Text3->clear();
    // The two blank-name cases queue no message box, because there the save is refused without a
    // prompt.
    if (!c.message.isEmpty()) ui->ExpectMsgBox(MsgResult::OK, QString(), c.message);
    w.cmdSave->click();
    EXPECT_TRUE(w.isVisible()) << c.name1.toStdString();
  }
  // One comparison after the loop covers all the cases, since a write by an earlier one would
  // still show here.
  EXPECT_EQ(Snapshot(SettingsDb()), before);
}

TEST_F(Locales, TheSaveStoresNamesUpperCasedAndTheFolderInItsOwnCase) {
  const QString second = tmp_.File("North Site");
  QDir().mkpath(second);
  frmMain main;
  // The main window must be shown first: isVisible on its labels is false as long as their window
  // is hidden.
  main.show();
  frmLocalesSetup w(&main);
  w.show();
  w.Option2->click();
  w.Text1->setText(" Main's ");
  w.Text4->setText("north");
  w.Check2->setChecked(true);
  // The dialog picks a file, and the window keeps only the folder that holds it.
  ui->ExpectFile(second + "/TWXMAIN.MDB");
  w.Command2->click();
  EXPECT_EQ(w.Text3->text(), second);
  ui->ExpectMsgBox(MsgResult::OK, "Locale settings successfully saved.", "Locales Updated");
  w.cmdSave->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Stored("ILOCL"), "1");
  // " Main's " is trimmed and upper-cased, and its apostrophe is stored as a back-quote; the state
  // below keeps the apostrophe.
  EXPECT_EQ(Stored("LC1N"), "MAIN`S");
  EXPECT_EQ(Stored("LC2N"), "NORTH");
  EXPECT_EQ(Stored("LC2P"), second);
  EXPECT_EQ(Stored("LC2E"), "1");
  EXPECT_EQ(State().Locale1Name, "MAIN'S");
  EXPECT_EQ(State().Locale2Path, second);
  EXPECT_TRUE(State().LocalesEnabled.On());
  EXPECT_TRUE(main.Label3->isVisible());
  EXPECT_TRUE(main.Picture16->isVisible());
  EXPECT_TRUE(Log().contains("Updated locale settings."));

  // Switched off, the indicator goes at once; the rest is still written.
  frmLocalesSetup off(&main);
  off.show();
  EXPECT_TRUE(off.Option2->isChecked());
  off.Option1->click();
  EXPECT_FALSE(off.Text4->isEnabled());
  State().BypassConfirmations = true;  // quiet mode: no confirmation
  off.cmdSave->click();
  EXPECT_EQ(Stored("ILOCL"), "0");
  EXPECT_FALSE(main.Label3->isVisible());
  EXPECT_FALSE(main.Label4->isVisible());
}

// Walks through all four combinations of the two switches. The cases where they differ would
// expose one switch being stored or loaded in the other's place.
TEST_F(Locales, EachSwitchIsStoredAndTakenUpOnItsOwn) {
  const QString second = tmp_.File("south");
  QDir().mkpath(second);
  const struct { bool enabled, second; } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    frmLocalesSetup& w = Open();
    (c.enabled ? w.Option2 : w.Option1)->click();
    w.Check2->setChecked(c.second);
    w.Text1->setText("main");
    w.Text4->setText("south");
    w.Text3->setText(second);
    ui->ExpectMsgBox(MsgResult::OK, "Locale settings successfully saved.", "Locales Updated");
    w.cmdSave->click();
    EXPECT_FALSE(w.isVisible()) << c.enabled << c.second;
    EXPECT_EQ(Stored("ILOCL"), c.enabled ? "1" : "0") << c.enabled << c.second;
    EXPECT_EQ(Stored("LC2E"), c.second ? "1" : "0") << c.enabled << c.second;
    EXPECT_EQ(State().LocalesEnabled.On(), c.enabled);
    EXPECT_EQ(State().Locale2Enabled.On(), c.second);
    // Read back from the store, and shown so by the next window.
    State().LocalesEnabled = !c.enabled;
    // Both switches are first turned to the wrong value in memory, so the checks below pass only
    // if LoadSettings fetched them from the table.
    State().Locale2Enabled = !c.second;
    LoadSettings();
    // This replaces the window behind w, which must not be used from here on.
    frmLocalesSetup& again = Open();
    EXPECT_EQ(again.Option2->isChecked(), c.enabled) << c.enabled << c.second;
    EXPECT_EQ(again.Check2->isChecked(), c.second) << c.enabled << c.second;
  }
}

TEST_F(Locales, TheDefaultFolderOrOneSharingItsServerDatabaseIsRefused) {
  const QString first = tmp_.File("one"), second = tmp_.File("two"), third = tmp_.File("three");
  for (const QString& f : {first, second, third}) QDir().mkpath(f);
  // A trailing slash does not make it another folder.
  EXPECT_EQ(RefuseLocaleFolder(first, first + "/").title, "Invalid Path");
  // Before the server files are written, two different folders are accepted; an empty title means
  // no refusal.
  EXPECT_EQ(RefuseLocaleFolder(first, second).title, "");
  ServerConfig server;
  server.host = "db.example.org";
  server.database = "veltrane";
  server.user = "purchasing";
  WriteServerFile(first, server);
  // The host now differs only in case, so the second folder still counts as the same server
  // database. The third folder has the same host but another database name and is accepted.
  server.host = "DB.example.org";
  WriteServerFile(second, server);
  server.database = "other";
  WriteServerFile(third, server);
  const LocaleRefusal shared = RefuseLocaleFolder(first, second);
  EXPECT_EQ(shared.title, "Invalid Path");
  EXPECT_TRUE(shared.text.contains("same server database"));
  EXPECT_EQ(RefuseLocaleFolder(first, third).title, "");

  // The window refuses it too, also while locales are being disabled.
  frmLocalesSetup& w = Open();
  w.Text2->setText(first);
  w.Text3->setText(second);
  w.Option1->click();
  ui->ExpectMsgBox(MsgResult::OK, "same server database", "Invalid Path");
  w.cmdSave->click();
  EXPECT_TRUE(w.isVisible());
}

TEST_F(Locales, TheDoorsOpenInTheDefaultLocaleWhateverItsName) {
  InstallAdminForm();
  frmAdmin& admin = AdminForm();
  LoadSettings();
  admin.show();
  // A name with an apostrophe shows with a back-quote after a save: the
  // doors look at the working locale, not at the names.
  frmMain& main = MainWindow();
  main.Label4->setText("O`BRIEN");
  State().Locale1Name = "O'BRIEN";
  // This flag alone is turned between the two halves of the test. The label and the stored name
  // already disagree here, and the doors open all the same.
  State().Locale1Selected = true;
  ui->ExpectModalOf<frmLocalesSetup>([](frmLocalesSetup& w) {
    EXPECT_EQ(w.Text1->text(), "O'BRIEN");
    return 0;
  });
  admin.Command19->click();
  ui->ExpectModalOf<frmSizing>([](frmSizing&) { return 0; });
  admin.Command20->click();

  State().Locale1Selected = false;
  ui->ExpectMsgBox(MsgResult::OK, "You are not in the DEFAULT locale.", "Option Denied");
  admin.Command19->click();
  ui->ExpectMsgBox(MsgResult::OK, "This option is only available when the default locale is active.",
                   "Option not Available");
  admin.Command20->click();
  // Goes back over all the prompts of the test; the modal windows are among them and carry no icon
  // to check, hence the test on the kind.
  for (const AskedPrompt& p : ui->Asked()) {
    if (p.kind == PromptKind::MsgBox) { EXPECT_EQ(p.icon, MsgIcon::Critical); }
  }
}

TEST_F(Locales, TheSwitchListsTheSecondLocalesItemsAndShowsItsName) {
  const QString second = tmp_.File("north");
  UseServerIfAsked(second);
  CreateDataFolder(second);
  {
    // PO0000077 goes into the second folder's own database and PO0000011 into the default one, so
    // the list at the end can't be right by accident.
    Database db = Database::OpenSeparate(QDir(second).filePath(kMainDb));
    db.Execute(
        "INSERT INTO Header (ItemType, ItemNumber, Status, ApprovalStatus) VALUES "
        "('PURCHASE ORDER', 'PO0000077', 'OPEN', 'NOT APPROVED')");
  }
  AddItem("PURCHASE ORDER", "PO0000011");
  SetRow("ILOCL", "1");
  // Locales are on but the second is off: the indicator shows, yet there is nothing to switch to.
  SetRow("LC2E", "0");
  SetRow("LC2N", "NORTH");
  SetRow("LC2P", second);
  frmMain& main = MainWindow();
  main.show();
  LoadSettings();
  EXPECT_TRUE(main.Label4->isVisible());
  EXPECT_EQ(main.Label4->text(), "DEFAULT");

  // Locale 2 not enabled: the click only says so.
  ui->ExpectMsgBox(MsgResult::OK, "There are no other active locales to select.", "No Additional Locales");
  main.Label3_Click();
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);

  SetRow("LC2E", "1");
  LoadSettings();
  {
    // The blockers keep the two lists silent while they are filled and set to ALL. They end with
    // this block, before the switch is made.
    const QSignalBlocker quietItemStatus(main.cboReqStatus);
    const QSignalBlocker quietApproval(main.cboStatus);
    LoadStatusFilters(main);
    main.cboReqStatus->setCurrentIndex(main.cboReqStatus->findText("ALL"));
    main.cboStatus->setCurrentIndex(main.cboStatus->findText("ALL"));
  }
  // The window opens with the other locale chosen and the current one disabled. The callback
  // returns 1, the value of QDialog::Accepted, as the window's result.
  ui->ExpectModalOf<frmLocales>([](frmLocales& w) {
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_FALSE(w.Option1->isEnabled());
    EXPECT_EQ(w.Option1->text(), "DEFAULT");
    EXPECT_EQ(w.Option2->text(), "NORTH");
    w.Command2_Click();
    return 1;
  });
  main.Label3_Click();
  EXPECT_EQ(State().ActivePath, second);
  EXPECT_FALSE(State().Locale1Selected.On());
  EXPECT_EQ(main.Label4->text(), "NORTH");
  EXPECT_TRUE(main.Option2->isChecked());
  QStringList numbers;
  // Row 0 is skipped as the heading; column 2 holds the item number.
  for (int r = 1; r < main.MF1->Rows(); ++r) numbers << main.MF1->TextMatrix(r, 2);
  EXPECT_EQ(numbers, QStringList({"PO0000077"}));

  // And back.
  ui->ExpectModalOf<frmLocales>([](frmLocales& w) {
    EXPECT_TRUE(w.Option1->isChecked());
    EXPECT_FALSE(w.Option2->isEnabled());
    w.Command2_Click();
    return 1;
  });
  main.Label3_Click();
  // The switch back must restore the fixture's own data folder, not just the label.
  EXPECT_EQ(State().ActivePath, data_);
  EXPECT_EQ(main.Label4->text(), "DEFAULT");
}

}  // namespace
}  // namespace veltrane::test
