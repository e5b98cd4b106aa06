// The public class: the host context read by position, the folder members,
// the site override and the sibling calls in a process the host never
// started.

#include "common/retry.h"
#include "host_fixture.h"
#include "schema/schema.h"
#include "support/scripted_ui.h"

namespace veltrane::test {
namespace {

// Tests that need a data folder call MakeProgramFolder first: it writes a locator database and
// stores its folder in the shared State(), which the clsMain members read. Tests that only hand
// over host lists skip it.
class ClsMainTest : public HostTest {
 protected:
  // A program folder whose locator points at `activeDb`.
  void MakeProgramFolder(const QString& activeDb) {
    // The folder has to exist before a database file can be created in it.
    QDir().mkpath(Temp("program"));
    CreateLocatorDatabase(QDir(Temp("program")).filePath(kLocatorDb), activeDb, "$APP");
    State().ProgramPath = Temp("program");
  }
};

TEST_F(ClsMainTest, HostContextIsReadByPosition) {
  clsMain main;
  // Surrounding blanks and a closing slash are dropped, so " /h/system/ " is stored as
  // "/h/system". The sixth item is a filler: the info path is the seventh and the site path the
  // eighth.
  main.R_PATH({" /h/system/ ", "/h/rem", "/h/mail", "/h/log/", "/h/user", "/h/six", "/h/info", "  /Sites/North  "});
  // Fillers carry their own position, so a reading that is off by one shows: the access level is
  // item 14, and reading item 15 would give "15" instead of "2".
  main.R_USER({"ACC7", "  Dana Whitfield ", "Manager", "MGMT", "5", "6", "7", "8", "9", "10", "11", "555-1", "555-2",
               "2", "15", "dana@x.example", "17"});
  main.R_FLAG({"1", "2", "3", "4", "1", "1", "1", "14", "9", "DD/MM/YYYY", "MAIN PLANT"});
  const ProcessState& s = State();
  EXPECT_EQ(s.HostSystemDataPath, "/h/system");
  EXPECT_EQ(s.HostReminderPath, "/h/rem");
  EXPECT_EQ(s.HostMailPath, "/h/mail");
  EXPECT_EQ(s.HostLogPath, "/h/log");
  EXPECT_EQ(s.HostUserDataPath, "/h/user");
  EXPECT_EQ(s.HostInfoPath, "/h/info");
  // Letter case of a path matters here, so it is kept.
  EXPECT_EQ(s.SiteDataPath, "/Sites/North");
  EXPECT_EQ(s.UserAccount, "ACC7");
  EXPECT_EQ(s.UserName, "  Dana Whitfield ");  // exactly as the host gives it
  EXPECT_EQ(s.UserTitle, "Manager");
  EXPECT_EQ(s.UserClass, "MGMT");
  EXPECT_EQ(s.UserWorkPhone, "555-1");
  EXPECT_EQ(s.UserCellPhone, "555-2");
  EXPECT_EQ(s.UserAccessLevel.Text(), "2");
  EXPECT_EQ(s.UserEMail, "dana@x.example");
  EXPECT_TRUE(s.RemindersDisabled.On());
  EXPECT_TRUE(s.LevelZeroMayCreateReminders.On());
  EXPECT_EQ(s.CalendarStyle, 1);
  EXPECT_EQ(s.ReminderDueDays, "14");
  EXPECT_EQ(s.PreferredDateFormat, "DD/MM/YYYY");
  EXPECT_EQ(s.HostSiteName, "MAIN PLANT");
}

TEST_F(ClsMainTest, ShortCollectionsLeaveTheMissingItemsEmptyAndFlagsAreBytes) {
  clsMain main;
  main.R_PATH({"/h/system"});
  main.R_USER({"ACC"});
  // Items five to seven are no number, above 255 and below 0. None fits a byte, and each counts as
  // 0 rather than being wrapped or cut to the nearest limit.
  main.R_FLAG({"", "", "", "", "abc", "300", "-4"});
  EXPECT_FALSE(State().RemindersDisabled.On());
  EXPECT_FALSE(State().LevelZeroMayCreateReminders.On());  // only exactly 1 allows
  EXPECT_EQ(State().CalendarStyle, 0);
  // The expected results fit rounding halves to the even neighbour: 0.5 gives 0, while 1.5 and 2.5
  // both give 2. So neither switch turns on and the calendar style is 2.
  main.R_FLAG({"", "", "", "", "0.5", "1.5", "2.5"});
  EXPECT_EQ(State().SiteDataPath, "");
  EXPECT_EQ(State().UserAccessLevel.Text(), "");
  EXPECT_EQ(State().PreferredDateFormat, "");
  EXPECT_FALSE(State().RemindersDisabled.On());
  EXPECT_FALSE(State().LevelZeroMayCreateReminders.On());
  EXPECT_EQ(State().CalendarStyle, 2);
}

TEST_F(ClsMainTest, SetOverrideActsOnlyOnTheFamilysKey) {
  clsMain main;
  main.SetOverride("/sites/a", "");  // no key in the environment: nothing is accepted
  EXPECT_EQ(State().SiteDataPath, "");

  platform::SetSiblingOverrideKey("$123456");
  // A key that differs from the one set leaves the site path as it was.
  main.SetOverride("/sites/a", "$654321");
  EXPECT_EQ(State().SiteDataPath, "");
  // Path and key are both trimmed before use, and the path also loses its closing slash.
  main.SetOverride("  /sites/a/  ", "  $123456 ");
  EXPECT_EQ(State().SiteDataPath, "/sites/a");
}

TEST_F(ClsMainTest, DlocAnswersTheDataFolder) {
  clsMain main;
  MakeProgramFolder("  /data/main/ ");
  EXPECT_EQ(main.DLOC(), "/data/main");
  EXPECT_EQ(main.CLOC(), Temp("program"));

  // The same object answers differently after this update, so DLOC reads the locator on each call
  // here instead of keeping its first answer. "$app" stands for the program folder, in lower case
  // too.
  Exec(QDir(Temp("program")).filePath(kLocatorDb), "UPDATE eConfig SET ActiveDB = '$app'");
  EXPECT_EQ(main.DLOC(), Temp("program"));

  // A site path wins over the locator, which still names the program folder at this point.
  State().SiteDataPath = "/sites/north";
  EXPECT_EQ(main.DLOC(), "/sites/north");
}

TEST_F(ClsMainTest, DlocAnswersErrorWithoutALocatorRow) {
  clsMain main;
  MakeProgramFolder("/data/main");
  Exec(QDir(Temp("program")).filePath(kLocatorDb), "DELETE FROM eConfig");
  EXPECT_EQ(main.DLOC(), "ERROR");

  // A program folder that does not exist gives the same text as a locator without a row.
  State().ProgramPath = Temp("no-such-folder");
  EXPECT_EQ(main.DLOC(), "ERROR");
}

// A process that only serves the inventory add-in: no settings, RetryLimit 0.
TEST_F(ClsMainTest, InvOrderOnANeverStartedProcessFilesThroughTheLocatorsFolder) {
  ScriptedUiScope ui;
  CreateDataFolder(Temp("data"));
  MakeProgramFolder(Temp("data"));
  // Guards the premise: with a higher limit the write below would not show that zero retries still
  // means one try.
  ASSERT_EQ(State().RetryLimit, 0);

  QStringList received;
  SiblingRequestHandlers handlers;
  handlers.fileReorderRequest = [&](const QString& part, const QString& wh, const QString& sl, const QString& rq) {
    received = {part, wh, sl, rq};
    // One real write under the retry convention: with RetryLimit 0 it still
    // makes its one try.
    return RetryWrite("RM999", "Update Failed", [&] {
      // Opening through ActivePath makes the write depend on InvOrder having set that path before
      // it calls the handler.
      Database db = Database::Open(QDir(State().ActivePath).filePath(kMainDb));
      db.Execute("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES ('', ?, ?, ?, ?)", {part, wh, sl, rq});
    });
  };
  SetSiblingRequestHandlers(handlers);

  clsMain main;
  QString item = "  brg-6205 ", wh = " main", sl = "a-01-02 ", rq = " 12 ";
  // Each text is trimmed and put in upper case on the way, so " main" arrives as "MAIN".
  EXPECT_TRUE(main.InvOrder(item, wh, sl, rq));
  EXPECT_EQ(State().ActivePath, Temp("data"));
  EXPECT_EQ(received, QStringList({"BRG-6205", "MAIN", "A-01-02", "12"}));
  EXPECT_EQ(item, "  brg-6205 ");  // the caller's texts are not changed
  Database db = Database::OpenSeparate(QDir(Temp("data")).filePath(kMainDb));
  // Joining the four columns lets one comparison check the stored row, including that no value
  // landed in a neighbouring column.
  EXPECT_EQ(db.Scalar("SELECT Item || '|' || WH || '|' || SL || '|' || RQ FROM InvReorder").toString(),
            "BRG-6205|MAIN|A-01-02|12");
}

TEST_F(ClsMainTest, InvOrderAnswersFalseWhenTheRequestCannotBeHandedOn) {
  MakeProgramFolder("/data/main");
  clsMain main;
  QString item = "P1", wh = "W", sl = "S", rq = "1";
  EXPECT_FALSE(main.InvOrder(item, wh, sl, rq));
  // The path is set even though the call answers false, so a failed hand-over does not undo it.
  EXPECT_EQ(State().ActivePath, "/data/main");
}

// The view shows some texts as passed (its caption), so the member hands
// them on untouched; what the view does to them reaches the caller.
TEST_F(ClsMainTest, ViewCallsHandTheirTextsOnAsPassedAndBackByReference) {
  MakeProgramFolder("/data/main");
  struct Call {
    QString key, supplier, name, role, format;
    // Starting values that no view call is expected to pass, so the checks for kind 1 and closed 0
    // cannot succeed on untouched fields.
    int kind = 0, closed = -1;
  } call;
  SiblingRequestHandlers handlers;
  handlers.showAssociatedDocuments = [&](QString& key, QString& supplier, QString& name, QString& role, QString& format,
                                         int kind, int closed) {
    // Copied before the key is overwritten, so the record keeps what the member passed.
    call = {key, supplier, name, role, format, kind, closed};
    // The new key and the answer both derive from the kind: kind 1 gives "K1" and 10, which shows
    // which member called and that both results travel back.
    key = "K" + QString::number(kind);
    return QVariant(kind * 10);
  };
  SetSiblingRequestHandlers(handlers);
  clsMain main;

  QString item = " brg-6205 ", name = " ruth baker ", role = " 0 ", format = "MM/DD/YYYY";
  EXPECT_EQ(main.INView(item, name, role, format).toInt(), 10);
  EXPECT_EQ(call.key, " brg-6205 ");
  EXPECT_EQ(call.name, " ruth baker ");
  EXPECT_EQ(call.role, " 0 ");
  EXPECT_EQ(item, "K1");
  EXPECT_EQ(call.kind, 1);
  EXPECT_EQ(call.supplier, "");
  EXPECT_EQ(call.closed, 0);
  EXPECT_EQ(State().ActivePath, "/data/main");

  QString equipment = "pmp-001";
  EXPECT_EQ(main.EQView(equipment, name, role, format).toInt(), 20);
  EXPECT_EQ(call.key, "pmp-001");
  EXPECT_EQ(equipment, "K2");

  QString company = " summit pipe ", coId = " summit pipe & valve ";
  // EView takes no date format. Its second text goes to the supplier argument, and its kind is 3,
  // hence 30.
  EXPECT_EQ(main.EView(company, coId, name, role).toInt(), 30);
  EXPECT_EQ(call.supplier, " summit pipe & valve ");
  EXPECT_EQ(call.format, "");  // a missing date format arrives empty
}

TEST_F(ClsMainTest, StartMembersRecordTheItemAndStartTheUserInterface) {
  int starts = 0;
  SetUserInterfaceStarter([&] { ++starts; });
  clsMain main;
  main.M_ExecAlert("PO0000012");
  EXPECT_EQ(State().PendingAlertItem, "PO0000012");
  main.M_Execute();
  // M_Execute clears the item that M_ExecAlert left, so a plain start does not reopen the earlier
  // alert.
  EXPECT_EQ(State().PendingAlertItem, "");
  // One start for each of the two members.
  EXPECT_EQ(starts, 2);

  main.Drop();
  EXPECT_EQ(endProgramCalls, 1);
}

}  // namespace
}  // namespace veltrane::test
