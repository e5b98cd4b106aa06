// The start-up driven as the host drives it: the context handed over,
// M_Execute or M_ExecAlert, then the main window's timer tick. Each refusal
// ends the process with its message.

#include <QFont>
#include <QLockFile>
#include <QMetaObject>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/pg_backend.h"
#include "common/twips.h"
#include "host/registry.h"
#include "host/ui/frm_wait.h"
#include "host_fixture.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/frm_main.h"
#include "schema/schema_upgrade.h"
#include "support/qt_app.h"
#include "support/scripted_ui.h"
#include "support/server_test.h"

namespace veltrane::test {
namespace {

class StartupTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    EnsureQtApp();
    InstallUserInterfaceStarter();
    sample_ = MakeSample();
  }

  // Hands the context of `contextFile` (changed by `adjust`) to the public
  // class, as the host does before it starts the user interface.
  void HandOver(const QString& contextFile, const std::function<void(HostEnvironment&)>& adjust = {}) {
    HostEnvironment env = Install(contextFile);
    if (adjust) adjust(env);
    HandOverHostContext(env, main_);
  }

  // The main window's 500 ms timer fires.
  void Tick() {
    frmMain* w = MainWindowIfLoaded();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Timer1->isActive());
    ASSERT_EQ(w->Timer1->interval(), 500);
    ASSERT_TRUE(QMetaObject::invokeMethod(w->Timer1, "timeout", Qt::DirectConnection));
  }

  void SetSwitch(int k, const QString& value) {
    Exec(SettingsDb(), "UPDATE ParmKey SET ParmVal = ? WHERE ParmName = ?", {value, "K" + QString::number(k)});
  }
  QString SettingsDb() const { return QDir(sample_.root).filePath(QString("data/") + kSettingsDb); }
  // The size the user last gave the main window, as its preferences keep it.
  void StoreOwnWindowSize(const QString& stored) {
    SetStartupScreenSize(QSize(1920, 1080));
    State().RegistryKeyName = kPreferencesKeyName;
    State().RegistryValueName = "Pr_WinSize";
    State().RegistryValueData = stored;
    SaveRegistrySetting();
  }
  QString ActivityLog() const { return ReadText(QDir(sample_.root).filePath(QString("host/log/") + kActivityLogFile)); }

  SampleEnvironment sample_;
  clsMain main_;
};

TEST_F(StartupTest, TheTimerTickStartsUpAndShowsTheMainWindow) {
  SetStartupScreenSize(QSize(1920, 1080));
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  main_.M_Execute();
  frmMain& w = MainWindow();
  EXPECT_FALSE(w.isVisible());  // the host's call returns before any start-up work
  Tick();

  EXPECT_EQ(endProgramCalls, 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_FALSE(WaitWindow().isVisible());
  const ProcessState& s = State();
  EXPECT_EQ(s.RetryLimit, 10);  // the host's Retry_Count
  EXPECT_TRUE(s.MonthFirstDates.On());
  EXPECT_TRUE(s.Locale1Selected.On());
  EXPECT_EQ(s.ActivePath, QDir(sample_.root).filePath("data"));
  EXPECT_EQ(s.ContactsDataPath, QDir(sample_.root).filePath("addins/contacts/data"));
  EXPECT_EQ(s.ContactsProgramPath, QDir(sample_.root).filePath("addins/contacts/program"));
  EXPECT_EQ(s.MailerProgramPath, QDir(sample_.root).filePath("addins/mailer/program"));
  EXPECT_EQ(s.InventoryDataPath, QDir(sample_.root).filePath("addins/inventory/data"));
  EXPECT_TRUE(s.RegularMayAdd.On());
  EXPECT_EQ(w.Label4->text(), "MAIN PLANT");

  ASSERT_EQ(w.cboSortType->count(), 18);
  QStringList shown;
  for (int i = 0; i < w.cboSortType->count(); ++i) shown << w.cboSortType->itemText(i);
  QStringList sorted = GroupingNames();
  sorted.sort();
  EXPECT_EQ(shown, sorted);
  EXPECT_EQ(w.cboSortType->currentText(), "BY SUPPLIER");
  EXPECT_FALSE(w.Command21->isHidden());  // the administrator's button
  EXPECT_TRUE(w.cmdAdd->isEnabled());
  EXPECT_TRUE(w.Command3->isEnabled());
  EXPECT_GT(w.MF1->Rows(), 1);  // the open sample items are listed
  // The stored start-up size (_WSIZ, _HSIZ) on a screen that holds it.
  EXPECT_EQ(w.size(), QSize(TwipsToPx(13875), TwipsToPx(9360)));
  // The sizing bar is placed before the window shows, at its default top
  // when nothing is stored, and keeps that share of the pane as the window
  // takes its size.
  State().RegistryValueMissing = false;
  ReadRegistrySetting(kPreferencesSubKey, "Pr_VertBar");
  ASSERT_FALSE(State().RegistryValueMissing.On());
  const double fraction = ReadSizerFraction(State().RegistryValue);
  EXPECT_NEAR(fraction, 3180.0 / 6430, 0.01);
  EXPECT_NEAR(w.SizerTop(), fraction * PxToTwips(w.Picture2->height()), 1);

  // The host asking again does not start a second time.
  main_.M_Execute();
  EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(StartupTest, TheClosedSystemRefusesAllButAdministratorsAndSuperUsers) {
  SetSwitch(1, "1");
  struct Case {
    const char* name;
    const char* level;
    bool refused;
  };
  const Case cases[] = {
      {"Marco Ortega", "1", true},
      {"Ruth Baker", "0", true},
      {"Lin Chen", "1", false},  // a super user of the sample
      {"Dana Whitfield", "2", false},
  };
  for (const Case& c : cases) {
    HandOver(sample_.contextFile, [&](HostEnvironment& env) {
      env.user[1] = c.name;
      env.user[13] = c.level;
    });
    endProgramCalls = 0;
    {
      ScriptedUiScope ui;
      if (c.refused) ui->ExpectMsgBox(MsgResult::OK, kSystemClosedText, kSystemClosedTitle);
      main_.M_Execute();
      Tick();
      if (c.refused) { EXPECT_EQ(ui->Asked().at(0).icon, MsgIcon::Critical); }
    }
    EXPECT_EQ(endProgramCalls, c.refused ? 1 : 0) << c.name;
    EXPECT_EQ(MainWindow().isVisible(), !c.refused) << c.name;
    UnloadStartupWindows();
    ReleaseInstanceLock();
  }
}

TEST_F(StartupTest, ADateFormatThatDisagreesWithTheRegionalOrderEndsTheProcess) {
  HandOver(sample_.contextFile);
  ASSERT_EQ(State().PreferredDateFormat, "MM/DD/YYYY");
  SetSystemShortDatePattern(QStringLiteral("dd/MM/yyyy"));
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, "(MM/DD/YYYY)", kDateFormatTitle);
  main_.M_Execute();
  Tick();
  EXPECT_TRUE(ui->Asked().at(0).text.contains("(dd/MM/yyyy)"));
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_FALSE(MainWindow().isVisible());
}

TEST_F(StartupTest, ASecondInstanceOfTheSameUserEndsAtOnce) {
  QDir().mkpath(Temp("run"));
  QLockFile firstInstance(InstanceLockFile());
  firstInstance.setStaleLockTime(0);
  ASSERT_TRUE(firstInstance.tryLock(0));

  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, kSecondInstanceText, kSecondInstanceTitle);
  main_.M_Execute();
  Tick();
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_EQ(State().RetryLimit, 0);  // nothing of the start-up ran
  EXPECT_FALSE(MainWindow().isVisible());
}

TEST_F(StartupTest, TheWindowOpensNoLargerThanTheScreen) {
  // 13875 x 9360 twips is 925 x 624 pixels: wider and taller than the screen.
  SetStartupScreenSize(QSize(800, 600));
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  main_.M_Execute();
  Tick();
  const frmMain& w = MainWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_LE(w.frameGeometry().width(), 800);
  EXPECT_LE(w.frameGeometry().height(), 600);
  // The commands at the right end of the bottom row are on the screen.
  EXPECT_LE(w.Command43->mapTo(&w, QPoint(w.Command43->width(), w.Command43->height())).x(), w.width());
  EXPECT_LE(w.Command43->mapTo(&w, QPoint(0, w.Command43->height())).y(), w.height());
}

TEST_F(StartupTest, TheWindowOpensAtTheUsersOwnLastSize) {
  StoreOwnWindowSize("18000,12000");
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  main_.M_Execute();
  Tick();
  frmMain& w = MainWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(1200, 800));

  // Sized by the user, the window keeps that size for the next start.
  w.resize(1000, 700);
  w.Form_Resize();
  State().RegistryValueMissing = false;
  ReadRegistrySetting(kPreferencesSubKey, "Pr_WinSize");
  EXPECT_EQ(State().RegistryValue, "15000,10500,13875,9360");
}

TEST_F(StartupTest, AStartupSizeTheAdministratorSetsLaterWinsOverTheUsersOwnSize) {
  StoreOwnWindowSize("18000,12000");
  Exec(SettingsDb(), "UPDATE eKeys SET Value = ? WHERE Variable = ?", {"16500", "_WSIZ"});
  Exec(SettingsDb(), "UPDATE eKeys SET Value = ? WHERE Variable = ?", {"10500", "_HSIZ"});
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  main_.M_Execute();
  Tick();
  frmMain& w = MainWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(1100, 700));
}

TEST_F(StartupTest, AScreenSmallerThan800By600EndsTheProcess) {
  SetStartupScreenSize(QSize(800, 599));
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, kScreenTooSmallText, kScreenTooSmallTitle);
  main_.M_Execute();
  Tick();
  EXPECT_EQ(endProgramCalls, 1);
  EXPECT_FALSE(MainWindow().isVisible());
}

TEST_F(StartupTest, AnAlertItemThatNoLongerExistsIsReported) {
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, "The object referenced in this alert / reminder no longer exists.", "Invalid Object");
  main_.M_ExecAlert("PO9999999");
  Tick();
  EXPECT_EQ(ui->Asked().at(0).icon, MsgIcon::Critical);
  EXPECT_EQ(State().AlertItemRow, 0);
  EXPECT_EQ(State().DefaultStatusFilter, "ALL");
  EXPECT_EQ(State().DefaultApprovalFilter, "ALL");
  EXPECT_EQ(endProgramCalls, 0);
  EXPECT_TRUE(MainWindow().isVisible());
}

TEST_F(StartupTest, AnAlertItemIsFoundSelectedAndUnderlined) {
  HandOver(sample_.contextFile);
  ScriptedUiScope ui;
  main_.M_ExecAlert("PO0000007");  // a closed, cancelled order: listed because the filters become "ALL"
  Tick();
  frmMain& w = MainWindow();
  const int row = State().AlertItemRow;
  ASSERT_GT(row, 0);
  EXPECT_EQ(w.MF1->TextMatrix(row, 2), "PO0000007");
  EXPECT_EQ(w.MF1->Row(), row);
  // The display of the item reads the row's type from column 4 and leaves
  // column 0 current; the mark stays on the number's cell.
  EXPECT_EQ(w.MF1->Col(), 0);
  w.MF1->SetCol(2);
  EXPECT_TRUE(w.MF1->CellFontUnderline());
  w.MF1->SetRow(row == 1 ? 2 : 1);
  EXPECT_FALSE(w.MF1->CellFontUnderline()) << "only the alert's item is underlined";
}

TEST_F(StartupTest, TheCommandsFollowTheUsersRights) {
  // The first item's display decides Edit: a regular account (the sample
  // lets it edit) only on an item not yet approved.
  enum class Edit { Never, Always, WhenNotApproved };
  struct Case {
    const char* context;
    const char* roleOverride;  // "" none
    bool admin, add;
    Edit edit;
  };
  const Case cases[] = {
      {kSampleRegularContextFile, "", false, true, Edit::WhenNotApproved},  // level 1 with the add right
      {kSampleRegularContextFile, "2", false, false, Edit::Never},          // may receive but not create
      {kSampleReadOnlyContextFile, "", false, false, Edit::Never},          // level 0
      {kSampleContextFile, "", true, true, Edit::Always},
  };
  for (const Case& c : cases) {
    Exec(SettingsDb(), "DELETE FROM Overrides");
    HandOver(QDir(sample_.root).filePath(c.context));
    if (*c.roleOverride) {
      Exec(SettingsDb(), "INSERT INTO Overrides (Name, ORType) VALUES (?, ?)",
           {State().UserName.toUpper(), c.roleOverride});
    }
    {
      ScriptedUiScope ui;
      main_.M_Execute();
      Tick();
    }
    frmMain& w = MainWindow();
    const std::string label = std::string(c.context) + " override " + c.roleOverride;
    EXPECT_EQ(!w.Command21->isHidden(), c.admin) << label;
    EXPECT_EQ(w.cmdAdd->isEnabled(), c.add) << label;
    EXPECT_EQ(w.Command3->isEnabled(), c.add) << label;
    const bool edit =
        c.edit == Edit::Always || (c.edit == Edit::WhenNotApproved && w.lblShowStat->text() == "NOT APPROVED");
    EXPECT_EQ(w.cmdEdit->isEnabled(), edit) << label << " shown " << w.lblShowStat->text().toStdString();
    UnloadStartupWindows();
    ReleaseInstanceLock();
  }
}

TEST_F(StartupTest, TheTreeFontSizeComesFromThePreferences) {
  struct Case {
    const char* stored;  // nullptr: no value
    int expected;
  };
  const Case cases[] = {{nullptr, 8}, {"12", 12}, {"0", 8}, {"abc", 8}};
  for (const Case& c : cases) {
    QFile::remove(Temp("registry.ini"));
    if (c.stored) {
      State().RegistryKeyName = kPreferencesKeyName;
      State().RegistryValueName = "Vtx_FntSz";
      State().RegistryValueData = c.stored;
      SaveRegistrySetting();
    }
    EXPECT_EQ(MainWindow().TV1->font().pointSize(), c.expected) << (c.stored ? c.stored : "missing");
    UnloadStartupWindows();
  }
}

// A settings database without rows (an installation from before the version
// steps): the start-up runs on every missing-row default, since the settings
// are loaded before the upgrade, and the upgrade then writes the steps' rows
// and markers back.
TEST_F(StartupTest, AnEmptySettingsDatabaseStartsOnTheDefaultsAndIsUpgradedAfterTheLoad) {
  for (const char* table : {"eKeys", "ParmKey", "SUser"}) Exec(SettingsDb(), QString("DELETE FROM ") + table);
  HandOver(sample_.contextFile);
  {
    ScriptedUiScope ui;
    main_.M_Execute();
    Tick();
  }
  EXPECT_EQ(endProgramCalls, 0);
  frmMain& w = MainWindow();
  ASSERT_TRUE(w.isVisible());
  const ProcessState& s = State();
  EXPECT_EQ(s.DefaultStatusFilter, "OPEN");
  EXPECT_EQ(s.DefaultApprovalFilter, "ALL");
  EXPECT_EQ(s.LineNumberFormat, "00#");
  EXPECT_TRUE(s.MailForRegular.On());
  EXPECT_TRUE(s.WaitingOnPartsNotice.On());
  EXPECT_TRUE(s.BypassAttachAssociations.On());
  EXPECT_EQ(s.DefaultCurrency, "");
  EXPECT_FALSE(s.RegularMayAdd.On());
  EXPECT_FALSE(s.IsSuperUser.On());
  EXPECT_EQ(w.Label4->text(), "DEFAULT");
  EXPECT_TRUE(w.Label4->isHidden());
  EXPECT_EQ(w.height(), TwipsToPx(9360));

  Database db = Database::OpenSeparate(SettingsDb());
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM eKeys WHERE Variable LIKE 'V__'").toInt(), int(VersionSteps().size()));
  EXPECT_EQ(db.Scalar("SELECT Value FROM eKeys WHERE Variable = 'ALLOWREGML'").toString(), "1");
  EXPECT_EQ(db.Scalar("SELECT Value FROM eKeys WHERE Variable = '_WSIZ'").toString(), "13875");
}

// The working locale's name is shown only while locales are in use (ILOCL 1).
TEST_F(StartupTest, TheLocaleNameShowsOnlyWhileLocalesAreInUse) {
  for (const char* ilocl : {"1", "0", "1"}) {
    Exec(SettingsDb(), "UPDATE eKeys SET Value = ? WHERE Variable = 'ILOCL'", {QString(ilocl)});
    HandOver(sample_.contextFile);
    {
      ScriptedUiScope ui;
      main_.M_Execute();
      Tick();
    }
    frmMain& w = MainWindow();
    ASSERT_TRUE(w.isVisible()) << ilocl;
    EXPECT_EQ(w.Label4->text(), "MAIN PLANT");
    EXPECT_EQ(State().LocalesEnabled.On(), QString(ilocl) == "1");
    EXPECT_EQ(w.Label4->isHidden(), QString(ilocl) != "1") << "ILOCL " << ilocl;
    UnloadStartupWindows();
    ReleaseInstanceLock();
  }
}

// Every line ends with " (Veltrane)" under the user's name, and neither a
// log line nor a message ever shows one of the environment's secrets, in any
// letter case (messages upper-case what they quote): not in a start-up that
// goes through, nor when every database fails.
TEST_F(StartupTest, LogLinesCarryTheUserAndNoSecretIsEverShown) {
  const HostEnvironment env = ReadHostContext(sample_.contextFile);
  const QStringList secrets = {env.databasePassword, env.hostLibraryToken, env.overrideKey};
  for (const QString& secret : secrets) ASSERT_FALSE(secret.isEmpty());
  std::vector<AskedPrompt> asked;
  QStringList errors;

  HandOver(sample_.contextFile);
  {
    ScriptedUiScope ui;
    main_.M_Execute();
    Tick();
    asked = ui->Asked();
  }
  ASSERT_TRUE(MainWindow().isVisible());
  errors << State().LastDbError;
  UnloadStartupWindows();
  ReleaseInstanceLock();

  HandOver(sample_.contextFile);
  QDir(QDir(sample_.root).filePath("data")).removeRecursively();
  {
    ScriptedUiScope ui;
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM182 : Retrieval Error");
    ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM198 : Update Failed");
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM163 : Retrieval Error");
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM180 : Retrieval Error");
    main_.M_Execute();
    Tick();
    asked.insert(asked.end(), ui->Asked().begin(), ui->Asked().end());
  }
  ASSERT_EQ(asked.size(), 4u);
  errors << State().LastDbError;
  LogActivity("Opened the listing");

  const QString log = ActivityLog();
  const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 4);
  for (const QString& line : lines) {
    EXPECT_TRUE(line.endsWith(" (Veltrane)")) << line.toStdString();
    EXPECT_TRUE(line.contains("\tDana Whitfield\t")) << line.toStdString();
  }
  EXPECT_TRUE(lines.last().endsWith("\tOpened the listing (Veltrane)"));
  for (const QString& secret : secrets) {
    EXPECT_FALSE(log.contains(secret, Qt::CaseInsensitive));
    for (const QString& error : errors)
      EXPECT_FALSE(error.contains(secret, Qt::CaseInsensitive)) << error.toStdString();
    for (const AskedPrompt& p : asked) {
      EXPECT_FALSE(p.text.contains(secret, Qt::CaseInsensitive)) << p.text.toStdString();
      EXPECT_FALSE(p.title.contains(secret, Qt::CaseInsensitive));
    }
  }
}

// A server that refuses the workstation's sign-in refuses every read of the
// start-up alike: the user is told once, and the window opens saying that
// the items could not be read, with the commands that need them held back.
TEST_F(StartupTest, AServerThatRefusesTheSignInIsReportedOnceAndTheWindowSaysTheItemsAreUnread) {
  if (!OnServer()) GTEST_SKIP() << "needs the test server, which asks for a password";
  const QString server = Temp("server");
  UseServerIfAsked(server);
  SampleOptions options;
  options.itemsPerKind = 1;
  options.serverFile = QDir(server).filePath(kServerFile);
  options.databasePassword = ServerPassword();
  const SampleEnvironment sample = CreateSampleEnvironment(Temp("server-env"), options);
  Database::CloseConnections();

  HandOver(sample.contextFile, [](HostEnvironment& env) {
    env.databasePassword = "wrong-" + env.databasePassword;
    InstallHostEnvironment(env);
  });
  State().RetryLimit = 10;
  {
    ScriptedUiScope ui;
    ui->ExpectMsgBox(MsgResult::OK, "refused the sign-in of user", "RM182");
    main_.M_Execute();
    Tick();
    EXPECT_EQ(ui->Asked().size(), 1u);
  }
  frmMain& w = MainWindow();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.DataUnread());
  EXPECT_FALSE(w.cmdAdd->isEnabled());
  EXPECT_TRUE(w.Command31->isEnabled());
}

}  // namespace
}  // namespace veltrane::test
