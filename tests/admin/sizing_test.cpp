// The start-up size window: the limits (width first, one at a time), RESET,
// and the save of both rows in one unit that says when it failed.

#include "admin/startup_size.h"
#include "admin/ui/frm_sizing.h"
#include "admin_fixture.h"

namespace veltrane::test {
namespace {

// Checks the start-up size at three levels: the limit check by itself, the window that applies it,
// and the save of the _WSIZ and _HSIZ rows. A refused size is corrected in the window, one
// dimension per click, and is stored only by a later click that finds nothing to correct. The
// state's width and height fill the window, but a save leaves them alone.
class Sizing : public AdminTest {
 protected:
  QString Stored(const char* variable) {
    return SettingsScalar("SELECT Value FROM eKeys WHERE Variable = ?", {variable}).toString();
  }
};

TEST(StartupSize, TheLimitsAreTestedOneAtATimeWidthFirst) {
  struct Case {
    int width, height;
    QString message;
    int correctedWidth, correctedHeight;
  };
  // The check returns the size to go on with. 13000x8000 comes back as 13875x8000 with only the
  // width message, and the height of 8000 is caught by the next check.
  const Case cases[] = {
      {13874, 9360, "The minimum allowable width is 13875.", 13875, 9360},
      {13875, 8190, "", 13875, 8190},
      {13000, 8000, "The minimum allowable width is 13875.", 13875, 8000},  // the height waits
      {14000, 8189, "The minimum allowable height is 8190.", 14000, 8190},
      {15000, 8500, "", 15000, 8500},  // below the default height is allowed
  };
  for (const Case& c : cases) {
    const StartupSizeCheck check = CheckStartupSize(c.width, c.height);
    EXPECT_EQ(check.message, c.message) << c.width << "x" << c.height;
    EXPECT_EQ(check.width, c.correctedWidth);
    EXPECT_EQ(check.height, c.correctedHeight);
  }
}

TEST_F(Sizing, TheWindowOpensAtTheSizeInForceAndRefusesTooSmallASizeWithoutSaving) {
  State().MainWindowWidth = 14250;
  State().MainWindowHeight = 9000;
  frmSizing w;
  w.show();
  EXPECT_EQ(w.tW->text(), "14250");
  EXPECT_EQ(w.tH->text(), "9000");

  const QString before = Snapshot(SettingsDb());
  // Both values are too small, so three clicks are needed: one corrects the width, one the height,
  // and the third saves.
  w.SetSizeTwips(13500, 7500);
  ui->ExpectMsgBox(MsgResult::OK, "The minimum allowable width is 13875.", "Invalid Setting");
  w.Command3->click();
  EXPECT_EQ(w.tW->text(), "13875");
  EXPECT_EQ(w.tH->text(), "7500");
  ui->ExpectMsgBox(MsgResult::OK, "The minimum allowable height is 8190.", "Invalid Setting");
  w.Command3->click();
  EXPECT_EQ(w.tH->text(), "8190");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Snapshot(SettingsDb()), before);

  ui->ExpectMsgBox(MsgResult::OK, "Form size has been updated.", "Success");
  w.Command3->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Stored("_WSIZ"), "13875");
  EXPECT_EQ(Stored("_HSIZ"), "8190");
  // The size in memory waits for the next start.
  EXPECT_EQ(State().MainWindowWidth, 14250);
}

TEST_F(Sizing, ResetThenSaveStoresTheDefaultsAndAMissingRowIsAdded) {
  {
    Database db = Database::OpenSeparate(SettingsDb());
    // With the row gone, an UPDATE alone would store no height.
    db.Execute("DELETE FROM eKeys WHERE Variable = '_HSIZ'");
  }
  State().MainWindowWidth = 16000;
  State().MainWindowHeight = 11000;
  frmSizing w;
  w.show();
  w.Command1->click();
  EXPECT_EQ(w.tW->text() + "x" + w.tH->text(), "13875x9360");
  ui->ExpectMsgBox(MsgResult::OK, "Form size has been updated.", "Success");
  w.Command3->click();
  EXPECT_EQ(Stored("_WSIZ"), "13875");
  EXPECT_EQ(Stored("_HSIZ"), "9360");
}

TEST_F(Sizing, AFailedSaveIsReportedStoresNothingAndKeepsTheWindowOpen) {
  State().MainWindowWidth = 15000;
  State().MainWindowHeight = 9000;
  frmSizing w;
  w.show();
  const QString before = Snapshot(SettingsDb());
  ui->SetTolerant(true);
  // The save is called directly here, without the window. Both rows must be unchanged after each
  // failure.
  FaultLoop([&] { SaveStartupSize(16000, 10000); }, [&](int) { EXPECT_EQ(Snapshot(SettingsDb()), before); });
  ui->SetTolerant(false);

  // A folder without data makes the window's own save fail, and the message must then match the
  // script.
  State().ActivePath = tmp_.File("no data here");
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM268 : Update Failed");
  w.Command3->click();
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace veltrane::test
