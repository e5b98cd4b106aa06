// The notification rules window with its account picker, and the mail
// settings window.

#include <QFile>

#include "common/activity_log.h"
#include "email/mail_settings.h"
#include "email/notify_rules.h"
#include "email/ui/frm_mail_config.h"
#include "email/ui/frm_mail_notify.h"
#include "email_fixture.h"
#include "support/db_snapshot.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Drives the notification rules window, its account picker and the mail settings window through
// their handlers, then reads the result back from the databases. Account rules are rows of
// NotifyRules in the main database, while the switches are rows of eKeys in the settings database
// and are also held in State(), so a save has to keep all three in step. Windows read State() when
// they are built, so tests set it first. A modal window is played by a function that is queued
// before the click that opens it. The failure tests compare snapshots taken before the save with
// the databases after each injected fault.
class RulesWindows : public EmailTest {
 protected:
  // The accounts differ in ways the tests rely on: "Bo Kim" is in mixed case and has no address
  // yet is still offered in the picker, and the apostrophe in "CARL O'DE" would break a statement
  // that had the name pasted into it.
  void SetUp() override {
    EmailTest::SetUp();
    AddAccount(1, "ANNA LEE", "anna@plant.example");
    AddAccount(2, "Bo Kim", "");
    AddAccount(3, "CARL O'DE", "carl@plant.example");
    AddAccount(4, "ZED ROE", "zed@plant.example");
  }
  // Reads the stored row through a new connection, so it shows what the save wrote and not what
  // State() holds.
  QString Setting(const QString& name) {
    Database db = Database::Open(SettingsDb());
    return db.Scalar("SELECT Value FROM eKeys WHERE Variable = ?", {name}).toString();
  }
  // Rows come back as "account|rule" in the order they were inserted, so comparing the list also
  // checks the order of saving.
  QStringList StoredRules() {
    Database db = Database::Open(MainDb());
    Recordset rs = db.Query("SELECT Account, Rule FROM NotifyRules ORDER BY rowid");
    QStringList rows;
    while (rs.Next()) rows << rs.Field(0) + "|" + rs.Field(1);
    return rows;
  }
  // A log that cannot be opened gives an empty string, so a check for a line in it fails plainly.
  QString ActivityLog() const {
    QFile file(QDir(State().HostLogPath).filePath(kActivityLogFile));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }
  static QStringList Ticked(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->checkState() == Qt::Checked) texts << list->item(i)->text();
    }
    return texts;
  }
};

// The stored " zed roe " is shown trimmed and in upper case. The list follows the order of the
// rows and is not sorted, and the account under the rule "OTHER" is left out, which makes the
// count 2.
TEST_F(RulesWindows, OpensWithTheStoredRulesAndSwitches) {
  AddRule(" zed roe ");
  AddRule("ANNA LEE");
  AddRule("CARL O'DE", "OTHER");
  State().NotifyOnApproveReject = true;
  State().WaitingOnPartsNotice = false;
  frmMailNotify w;
  EXPECT_EQ(w.windowTitle(), "E-Mail Notifications");
  EXPECT_EQ(Texts(w.List1), QStringList({"ZED ROE", "ANNA LEE"}));
  EXPECT_EQ(w.lblCount->text(), "2");
  EXPECT_EQ(w.List1->currentRow(), 0);
  EXPECT_TRUE(w.Check1->isChecked());
  EXPECT_FALSE(w.Check2->isChecked());
}

// The picker ticks exactly the listed names (letter case included), and
// confirming rebuilds the list from the ticked host accounts alone; the
// save then stores them upper case, deleting every other row.
TEST_F(RulesWindows, PickingAndSavingRebuildsTheRules) {
  AddRule("ANNA LEE");
  // Has no host account, so the picker cannot offer it and confirming drops it from the list.
  AddRule("GONE AWAY");
  AddRule("BO KIM");
  AddRule("CARL O'DE", "OTHER");
  // Both switches start as the opposite of what is ticked later, so a save that forgot one of them
  // would show.
  State().NotifyOnApproveReject = false;
  State().WaitingOnPartsNotice = true;
  frmMailNotify w;
  // Runs when cmdEdit_Click opens the picker. The value it returns stands for the dialog's result:
  // 1 here for confirmed, 0 in the cancelling test.
  ui->ExpectModalOf<frmSelAccounts>([&](frmSelAccounts& s) {
    EXPECT_EQ(s.windowTitle(), "Select Users");
    EXPECT_EQ(Texts(s.List1), QStringList({"ANNA LEE", "Bo Kim", "CARL O'DE", "ZED ROE"}));
    EXPECT_EQ(Ticked(s.List1), QStringList({"ANNA LEE"}));  // "Bo Kim" is not "BO KIM"
    s.cmdYesSel_Click();
    EXPECT_EQ(Ticked(s.List1).size(), 4);
    s.cmdNoSel_Click();
    EXPECT_TRUE(Ticked(s.List1).isEmpty());
    // Rows 1 and 2 are "Bo Kim" and "CARL O'DE". ANNA LEE stays unticked, so her rule has to
    // disappear.
    s.List1->item(1)->setCheckState(Qt::Checked);
    s.List1->item(2)->setCheckState(Qt::Checked);
    s.cmdSave_Click();
    return 1;
  });
  w.cmdEdit_Click();
  // The list keeps the host's spelling "Bo Kim". Upper case comes only with the save.
  EXPECT_EQ(Texts(w.List1), QStringList({"Bo Kim", "CARL O'DE"}));
  EXPECT_EQ(w.lblCount->text(), "2");
  // Nothing is stored before the save.
  EXPECT_EQ(StoredRules().size(), 4);

  w.Check1->setChecked(true);
  w.Check2->setChecked(false);
  ui->ExpectMsgBox(MsgResult::OK, "Notifications have been updated successfully.", "Success");
  w.cmdSave_Click();
  EXPECT_EQ(StoredRules(), QStringList({"BO KIM|NEEDSAPPROVAL", "CARL O'DE|NEEDSAPPROVAL"}));
  EXPECT_EQ(Setting("APPREJNOTIFY"), "1");
  EXPECT_EQ(Setting("WOWAITNOTIFY"), "0");
  EXPECT_TRUE(State().NotifyOnApproveReject.On());
  EXPECT_FALSE(State().WaitingOnPartsNotice.On());
  EXPECT_TRUE(ActivityLog().contains("Updated notification settings. (Veltrane)"));
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(RulesWindows, CancellingThePickerOrTheWindowStoresNothing) {
  AddRule("ANNA LEE");
  const QString before = Snapshot(MainDb());
  frmMailNotify w;
  ui->ExpectModalOf<frmSelAccounts>([&](frmSelAccounts& s) {
    // Ticks every account before closing, so a picker that passed its ticks on despite the cancel
    // would change the list.
    s.cmdYesSel_Click();
    s.cmdClose_Click();
    return 0;
  });
  w.cmdEdit_Click();
  EXPECT_EQ(Texts(w.List1), QStringList({"ANNA LEE"}));
  w.Check1->setChecked(true);
  w.cmdClose_Click();
  EXPECT_EQ(Snapshot(MainDb()), before);
  EXPECT_FALSE(State().NotifyOnApproveReject.On());
}

// Of the three site rows only account 1 qualifies. Account 3 belongs to site 2 but has -1 as its
// last value, and account 4 belongs to site 1.
TEST_F(RulesWindows, WithASiteOnlyTheSitesAccountsAreOffered) {
  State().SiteDataPath = "/SITE2";
  State().HostSiteId = 2;
  AddSite(1, 2, 1);
  AddSite(3, 2, -1);
  AddSite(4, 1, 1);
  EXPECT_EQ(LoadAccountList(), QStringList({"ANNA LEE"}));
}

TEST_F(RulesWindows, AnEmptyListDeletesEveryRuleAndQuietModeShowsNoBox) {
  AddRule("ANNA LEE");
  State().BypassConfirmations = true;
  // The values are the approve/reject switch, the waiting-on-parts switch and the accounts. An
  // empty account list is a valid choice that clears the rules, not a reason to refuse the save.
  EXPECT_TRUE(SaveNotificationSettings({false, true, {}}));
  EXPECT_TRUE(StoredRules().isEmpty());
  EXPECT_TRUE(ui->Asked().empty());
}

// The rules and the switches lie in two databases, so a failure in either has to leave both as
// they were, and State() may change only once both are written.
TEST_F(RulesWindows, AFailedSaveChangesNeitherDatabaseNorTheSwitches) {
  AddRule("ANNA LEE");
  State().RetryLimit = 1;
  // No boxes are queued for the runs below, so the scripted ui is told to accept the ones that
  // come.
  ui->SetTolerant(true);
  const QString main = Snapshot(MainDb());
  const QString settings = Snapshot(SettingsDb());
  // Repeats the save with a failing statement at successive points and checks after each failed
  // run. The last run meets no fault, which is why the rules and the switch are expected to be
  // stored afterwards.
  FaultLoop(
      [&] {
        SaveNotificationSettings({true, false, {"Bo Kim", "ZED ROE"}});
      },
      [&](int n) {
        EXPECT_EQ(Snapshot(MainDb()), main) << "fault point " << n;
        EXPECT_EQ(Snapshot(SettingsDb()), settings) << "fault point " << n;
        EXPECT_FALSE(State().NotifyOnApproveReject.On()) << "fault point " << n;
      },
      faults::Kind::Statement);
  EXPECT_EQ(StoredRules(), QStringList({"BO KIM|NEEDSAPPROVAL", "ZED ROE|NEEDSAPPROVAL"}));
  EXPECT_TRUE(State().NotifyOnApproveReject.On());
}

// Each list has its own code, so a report tells which load failed: RM227 for the accounts, read
// through HostUserDataPath, and RM229 for the rules in the main database. Both loads return an
// empty list after the box.
TEST_F(RulesWindows, ALoadFailureIsReportedUnderItsCode) {
  State().RetryLimit = 1;
  State().HostUserDataPath = folder.File("nowhere");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM227 : Retrieval Error");
  EXPECT_TRUE(LoadAccountList().isEmpty());
  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM229 : Retrieval Error");
  EXPECT_TRUE(LoadNotifyAccounts().isEmpty());
}

// --- Mail settings ----------------------------------------------------------------

class MailSettingsWindow : public RulesWindows {};

// The values are set in State() only, so a window that read the stored rows instead would open
// with other ticks.
TEST_F(MailSettingsWindow, OpensFromTheSettingsInMemoryAndSavesEveryRow) {
  State().MailDisabled = true;
  State().MailForRegular = true;
  State().MailForReadOnly = false;
  State().MailDefaultToFreeAddress = true;
  State().MailDefaultAttach = true;
  frmMailNotify notify;
  ui->ExpectModalOf<frmMailConfig>([&](frmMailConfig& w) {
    EXPECT_EQ(w.windowTitle(), "Manual E-Mail Parameters");
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_FALSE(w.Check2->isChecked());
    EXPECT_TRUE(w.Check7->isChecked());
    EXPECT_FALSE(w.Check8->isChecked());
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_FALSE(w.Check5->isChecked());
    EXPECT_TRUE(w.Check6->isChecked());
    w.Check1->setChecked(false);
    // Neighbours set differently, so that a box stored as another shows.
    w.Check2->setChecked(true);
    w.Check3->setChecked(false);
    w.Check4->setChecked(true);
    w.Check8->setChecked(true);
    // The radio buttons exclude each other, so choosing this one also clears Option2. That is why
    // MLDEFACCOUNT is stored as 1 and MLDEFFREE as 0.
    w.Option1->setChecked(true);
    w.Check5->setChecked(true);
    // Queued inside the function because the save, and with it the box, happens while the settings
    // window is still open.
    ui->ExpectMsgBox(MsgResult::OK, "Notification parameters have been updated successfully.", "Success");
    w.cmdSave_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    return 1;
  });
  notify.Command1_Click();
  // Keys are listed as they are stored, DISABLML included. MLDEFATTACH and ALLOWREGML were not
  // touched in the window, so their 1 shows that unchanged boxes are written as well.
  const std::vector<std::pair<QString, QString>> expected = {
      {"DISABLML", "0"},  {"DISABLEMLSUPP", "1"}, {"DISABLEMLACCT", "0"}, {"DISABLEMLFREE", "1"}, {"ALLOWREGML", "1"},
      {"ALLOWROML", "1"}, {"MLDEFACCOUNT", "1"},  {"MLDEFFREE", "0"},     {"MLDEFHTML", "1"},     {"MLDEFATTACH", "1"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(Setting(name), value) << name.toStdString();
  const ProcessState& s = State();
  // The save also has to update the settings in memory, or windows opened later would go on using
  // the old ones.
  EXPECT_FALSE(s.MailDisabled.On());
  EXPECT_TRUE(s.MailToFreeAddressDisabled.On());
  EXPECT_FALSE(s.MailToAccountDisabled.On());
  EXPECT_TRUE(s.MailDefaultToAccount.On());
  EXPECT_FALSE(s.MailDefaultToFreeAddress.On());
  EXPECT_TRUE(s.MailDefaultHtml.On());
}

TEST_F(MailSettingsWindow, AMissingRowIsAddedAndCloseDiscards) {
  {
    Database db = Database::Open(SettingsDb());
    // An update alone would match no row for this key and store nothing, so the save has to insert
    // it. The block closes this connection before the window writes.
    db.Execute("DELETE FROM eKeys WHERE Variable = 'MLDEFHTML'");
  }
  State().BypassConfirmations = true;
  frmMailConfig w;
  w.Check5->setChecked(true);
  w.cmdSave_Click();
  EXPECT_TRUE(ui->Asked().empty());
  EXPECT_TRUE(State().MailDefaultHtml.On());
  Database db = Database::Open(SettingsDb());
  EXPECT_EQ(db.Scalar("SELECT Value FROM eKeys WHERE Variable = 'MLDEFHTML'").toString(), "1");

  // A second window shows the saved tick, and its own change to Check1 is then dropped by closing.
  frmMailConfig again;
  EXPECT_TRUE(again.Check5->isChecked());
  again.Check1->setChecked(true);
  again.cmdClose_Click();
  EXPECT_FALSE(State().MailDisabled.On());
}

TEST_F(MailSettingsWindow, AFailedSaveChangesNoRowAndNoSetting) {
  State().RetryLimit = 1;
  ui->SetTolerant(true);
  const QString before = Snapshot(SettingsDb());
  // Starts from the current settings, so only the two fields changed below differ from what is
  // stored.
  MailSettings m = CurrentMailSettings();
  m.mailDisabled = true;
  m.defaultKind = DefaultRecipientKind::Account;
  FaultLoop([&] { SaveMailSettings(m); },
            [&](int n) {
              EXPECT_EQ(Snapshot(SettingsDb()), before) << "fault point " << n;
              EXPECT_FALSE(State().MailDisabled.On()) << "fault point " << n;
            });
  // True only because the loop ends with a run that succeeds.
  EXPECT_TRUE(State().MailDisabled.On());
  EXPECT_EQ(Setting("MLDEFACCOUNT"), "1");
  State().RetryLimit = 2;
  ui->SetTolerant(false);
  // With the settings database gone the save fails for good: one box is expected even with a retry
  // limit of 2, and the call returns false.
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM232 : Update Failed");
  test::RemoveDatabase(SettingsDb());
  EXPECT_FALSE(SaveMailSettings(m));
}

}  // namespace
