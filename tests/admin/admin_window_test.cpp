// The administrator's window: the dependent boxes, the super users, the
// folder pickers, the save with its refusals and its round trip through a
// fresh settings load, and the doors.

#include <QCoreApplication>
#include <QKeyEvent>

#include "admin/ui/frm_about.h"
#include "admin/ui/frm_addin_effects.h"
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_bulk_delete.h"
#include "admin/ui/frm_summary.h"
#include "admin_fixture.h"
#include "approval/ui/frm_alerts.h"
#include "approval/ui/frm_approval_limits.h"
#include "archive/ui/frm_archive.h"
#include "customreports/ui/frm_rep_edit.h"
#include "host/ui/settings_ui.h"
#include "mainwindow/ui/frm_main.h"
#include "printing/ui/frm_rep_hdr.h"

namespace veltrane::test {
namespace {

class AdminWindow : public AdminTest {
 protected:
  // The window as the main window's button opens it: loaded by the settings
  // load, then shown.
  frmAdmin& Open() {
    // The form is installed before the settings load, so that load fills it. A test that needs
    // particular stored switches must therefore call SetSwitch before Open.
    InstallAdminForm();
    frmAdmin& w = AdminForm();
    LoadSettings();
    w.show();
    return w;
  }
  void SetSwitch(int k, const QString& value) {
    Database db = Database::OpenSeparate(SettingsDb());
    // An UPDATE changes only a row that is already there, so a number without its K row in ParmKey
    // would leave the switch unset without an error.
    db.Execute("UPDATE ParmKey SET ParmVal = ? WHERE ParmName = ?", {value, "K" + QString::number(k)});
  }
  // Keeps the list's own order, so comparing the result checks the order of the entries as well as
  // their text.
  static QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }
};

// One expected box: its index in the window's Check array, and whether it is ticked and can be
// clicked.
struct BoxState {
  int box;
  bool checked;
  bool enabled;
};

// Two results are checked per box because a box may be cleared yet enabled, or cleared and
// disabled. The label in `when` tells which step failed, as one test calls this several times.
void ExpectBoxes(const frmAdmin& w, std::initializer_list<BoxState> states, const char* when) {
  for (const BoxState& b : states) {
    EXPECT_EQ(w.Check[b.box]->checkState() != Qt::Unchecked, b.checked) << when << ": Check" << b.box;
    EXPECT_EQ(w.Check[b.box]->isEnabled(), b.enabled) << when << ": Check" << b.box;
  }
}

TEST_F(AdminWindow, DependentBoxesFollowTheirRules) {
  SetSwitch(9, "0");
  SetSwitch(10, "1");
  SetSwitch(3, "1");
  SetSwitch(11, "1");
  SetSwitch(13, "1");
  frmAdmin& w = Open();
  // K10 and K3 are stored as "1", yet both boxes open cleared and disabled: Check10 depends on
  // Check9, and Check3 on Check10. Check21 runs the other way and is enabled while Check9 is
  // clear. Check13 keeps its stored tick because K11 is on.
  ExpectBoxes(w, {{10, false, false}, {3, false, false}, {21, false, true}, {13, true, true}}, "opened, K9 off");

  w.Check[9]->click();
  // Ticking Check9 frees only the next box in the chain; Check3 still waits for Check10, whose
  // earlier stored tick does not come back.
  ExpectBoxes(w, {{10, false, true}, {3, false, false}, {21, false, false}}, "Check9 ticked");
  w.Check[10]->click();
  ExpectBoxes(w, {{10, true, true}, {3, false, true}}, "Check10 ticked");
  // Check3 is ticked first so that clearing Check9 has two dependent ticks to remove, not merely
  // two boxes to disable.
  w.Check[3]->click();
  w.Check[9]->click();
  ExpectBoxes(w, {{10, false, false}, {3, false, false}, {21, false, true}}, "Check9 cleared");

  w.Check[11]->click();
  ExpectBoxes(w, {{13, false, false}}, "Check11 cleared");
  // Ticking Check11 again enables Check13 but does not restore the tick it lost.
  w.Check[11]->click();
  ExpectBoxes(w, {{13, false, true}}, "Check11 ticked again");
  EXPECT_FALSE(w.chkPostAll->isEnabled());
}

TEST_F(AdminWindow, DeletingSuperUsersKeepsASelectionAndTheCount) {
  frmAdmin& w = Open();
  w.List2->addItems({"A", "B", "C"});
  // Deleting row 0 moves "B" up into its place, and "B" becomes the current entry, so the button
  // can be clicked again without a new selection.
  w.List2->setCurrentRow(0);
  w.Command6->click();
  EXPECT_EQ(Entries(w.List2), QStringList({"B", "C"}));
  EXPECT_EQ(w.List2->currentItem()->text(), "B");
  EXPECT_EQ(w.Label20->text(), "2");

  // Row 1 is now the last row. With no entry after it to take over, the selection falls back to
  // "B".
  w.List2->setCurrentRow(1);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // The key goes straight to the list, so this covers deleting by keyboard, apart from the button.
  QCoreApplication::sendEvent(w.List2, &del);
  EXPECT_EQ(Entries(w.List2), QStringList({"B"}));
  EXPECT_EQ(w.List2->currentItem()->text(), "B");

  w.Command6->click();
  EXPECT_EQ(w.List2->count(), 0);
  EXPECT_EQ(w.Label20->text(), "0");
  w.Command6->click();  // nothing selected: nothing happens
  EXPECT_EQ(w.Label20->text(), "0");
}

TEST_F(AdminWindow, AddingSuperUsersOffersTheAccountsNotListedYet) {
  frmAdmin& w = Open();
  w.List2->addItem("SMITH");
  // The expectation is set before the click because the picker runs modally inside it; the checks
  // below are done before click() returns.
  ui->ExpectModalOf<frmAccts>([](frmAccts& a) {
    QStringList offered;
    for (int i = 0; i < a.List1->count(); ++i) offered << a.List1->item(i)->text();
    // Role "0" is never offered; the listed "SMITH" hides "Smith".
    EXPECT_EQ(offered, QStringList({"Ann Lee", "Zoe Adams"}));
    // Row 1 is "Zoe Adams". The second double-click has no new selection before it and still takes
    // "Ann Lee", so the picker must select a remaining entry after each transfer.
    a.List1->setCurrentRow(1);
    a.List1_DblClick();
    a.List1_DblClick();
    EXPECT_EQ(a.List1->count(), 0);
    return 0;
  });
  w.Command3->click();
  // Accounts are appended in the order they were picked, not sorted: one entry already listed plus
  // two picked makes the count 3.
  EXPECT_EQ(Entries(w.List2), QStringList({"SMITH", "Zoe Adams", "Ann Lee"}));
  EXPECT_EQ(w.Label20->text(), "3");
}

TEST_F(AdminWindow, AnUnreadableAccountListShowsRm135AndNoPicker) {
  frmAdmin& w = Open();
  // Changed after the window is open, since the accounts are read when the button is clicked. The
  // folder is never created, so the read has to fail.
  State().HostUserDataPath = tmp_.File("nowhere");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM135 : Retrieval Error");
  w.Command3->click();
  EXPECT_EQ(w.List2->count(), 0);
}

TEST_F(AdminWindow, TheFolderPickersTakeOnlyTheirFile) {
  frmAdmin& w = Open();
  const QString before = w.Text1->text();
  // No chosen file stands for a cancelled dialog, which must leave the box as it was.
  ui->ExpectFile(std::nullopt);
  w.Command8->click();
  EXPECT_EQ(w.Text1->text(), before);

  // The same name in small letters is refused, so the comparison is exact about letter case.
  ui->ExpectFile(tmp_.File("Other Place") + "/twxmain.mdb");
  ui->ExpectMsgBox(MsgResult::OK, "Invalid Database. You must select a TWXMAIN.MDB file.", "Invalid Database");
  w.Command8->click();
  EXPECT_EQ(w.Text1->text(), before);

  // Only the folder part goes into the box. The test never creates this file, so the picker goes
  // by the name alone.
  ui->ExpectFile(tmp_.File("Other Place") + "/TWXMAIN.MDB");
  w.Command8->click();
  EXPECT_EQ(w.Text1->text(), tmp_.File("Other Place"));

  // The backup picker takes the .BAK name and fills the other box, Text2.
  ui->ExpectFile(tmp_.File("Saved") + "/TWXMAIN.BAK");
  w.Command9->click();
  EXPECT_EQ(w.Text2->text(), tmp_.File("Saved"));
}

TEST_F(AdminWindow, TheSaveRefusesMissingPathsAndAFolderWithoutTheMainDatabase) {
  frmAdmin& w = Open();
  // Both databases are captured before the first attempt, so the comparison at the end covers all
  // the refusals together.
  const QString locator = Snapshot(Locator());
  const QString settings = Snapshot(SettingsDb());
  struct Case {
    QString text1, text2, message, title;
  };
  // This folder exists but holds nothing, which separates a missing database from the missing
  // folder of the next case.
  const QString empty = tmp_.File("Empty Folder");
  QDir().mkpath(empty);
  // Blanks alone count as a missing path in either box. The remaining cases give a real text that
  // must fail the check for the main database.
  const Case cases[] = {
      {"  ", "x", "Invalid Active Path. Please enter path of active database.", "Missing Path"},
      {data_, " ", "Invalid Backup Path. Please enter path of backup database.", "Missing Path"},
      {empty, tmp_.File("backup"), "does not contain the TWXMAIN.MDB database.", "Invalid Path"},
      {tmp_.File("no such folder"), tmp_.File("backup"), "does not contain the TWXMAIN.MDB database.", "Invalid Path"},
      // The file system tells letter cases apart.
      {data_.toLower() == data_ ? data_.toUpper() : data_.toLower(), tmp_.File("backup"),
       "does not contain the TWXMAIN.MDB database.", "Invalid Path"},
      // A relative folder names no place: started elsewhere, the program
      // would not find it.
      {QDir::current().relativeFilePath(data_), tmp_.File("backup"), "does not contain the TWXMAIN.MDB database.",
       "Invalid Path"},
  };
  for (const Case& c : cases) {
    w.Text1->setText(c.text1);
    w.Text2->setText(c.text2);
    // Flips a box as well, so a refused save has more than the paths that it could wrongly write.
    w.Check[1]->click();
    ui->ExpectMsgBox(MsgResult::OK, c.message, c.title);
    w.Command1->click();
    EXPECT_TRUE(w.isVisible()) << c.text1.toStdString();
    // The latest prompt is the one this case raised.
    EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
  }
  EXPECT_EQ(Snapshot(Locator()), locator);
  EXPECT_EQ(Snapshot(SettingsDb()), settings);
}

TEST_F(AdminWindow, ASavedWindowComesBackFromAFreshLoad) {
  // Capitals and a space in the folder name show that the active path is stored and loaded with
  // its letter case kept.
  const QString mixed = tmp_.File("Data Two");
  UseServerIfAsked(mixed);
  CreateDataFolder(mixed);
  frmAdmin& w = Open();
  for (int k = 1; k <= 21; ++k) {
    if (!w.Check[k]->isEnabled()) continue;
    // Aims for ticks on the multiples of three and none elsewhere, clicking only where the state
    // differs. Whether a box is enabled is asked anew on each pass, because an earlier click may
    // have changed it.
    if ((k % 3 == 0) != (w.Check[k]->checkState() != Qt::Unchecked)) w.Check[k]->click();
  }
  w.Check[9]->click();  // on: Check10 may be used
  w.Check[10]->click();
  w.Check[3]->click();
  // Mixed case and outer blanks are typed on purpose: the names come back as "ZOE ADAMS" and
  // "SMITH".
  w.List2->addItems({"Zoe Adams", " smith "});
  // The trailing separator must be gone after the save, both in the process state and in the
  // locator.
  w.Text1->setText(mixed + "/");
  w.Text2->setText("$app");
  // Taken before the save, which closes the window; the reloaded boxes are compared with these
  // values.
  const AdminSettings typed = w.Values();
  ui->ExpectMsgBox(MsgResult::OK, "Parameters successfully updated.", "Success");
  w.Command1->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(State().ActivePath, mixed);
  {
    Database locator = Database::OpenSeparate(Locator());
    EXPECT_EQ(locator.Scalar("SELECT ActiveDB FROM eConfig").toString(), mixed);
  }

  // The old window and the active path are dropped first. Otherwise values left in memory could
  // pass for values read back from the databases.
  UnloadAdminForm();
  State().ActivePath.clear();
  frmAdmin& again = Open();
  for (int k = 1; k <= 21; ++k) {
    EXPECT_EQ(again.Check[k]->checkState(), typed.Check[k] == 0 ? Qt::Unchecked : Qt::Checked) << "Check" << k;
  }
  EXPECT_EQ(Entries(again.List2), QStringList({"ZOE ADAMS", "SMITH"}));
  EXPECT_EQ(again.Label20->text(), "2");
  EXPECT_EQ(again.Text1->text(), mixed);
  EXPECT_EQ(again.Text2->text(), "$APP");
  EXPECT_EQ(State().ActivePath, mixed);
}

// A save that fails keeps the process's folders and values, says RM188 and
// shows the stored values again.
TEST_F(AdminWindow, AFailedSaveShowsRm188AndTheStoredValues) {
  frmAdmin& w = Open();
  w.Check[4]->click();
  w.List2->addItem("Ann Lee");
  // The fault strikes at the commit, when the changed box and the new super user have already been
  // sent to the database, so both must be rolled back.
  faults::FailAt(1, faults::Kind::Commit);
  ui->ExpectMsgBox(MsgResult::OK, "Could not update database.", "RM188 : Update Failed");
  w.Command1->click();
  EXPECT_TRUE(w.isVisible());
  // "Ann Lee" was typed but never stored, so showing the stored values empties the list again.
  EXPECT_EQ(w.List2->count(), 0);
  EXPECT_EQ(w.Check[4]->checkState(), Qt::Unchecked);
  EXPECT_EQ(SettingsScalar("SELECT count(*) FROM SUser").toInt(), 0);
  EXPECT_EQ(State().ActivePath, data_);
}

TEST_F(AdminWindow, TheBuiltDoorsOpenTheirWindowsAndTheOthersAreDisabled) {
  frmAdmin& w = Open();
  for (QPushButton* b : {w.Command4, w.Command5, w.Command7, w.Command10, w.Command11, w.Command12, w.Command13,
                         w.Command14, w.Command15, w.Command16, w.Command17, w.Command18, w.Command19, w.Command20}) {
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  }
  // A plain coloured picture that the windows opened below can be recognised by. It is compared as
  // a QImage, which compares contents; QPixmap offers no such comparison.
  QPixmap logo(20, 10);
  logo.fill(Qt::red);
  w.Picture1->setPixmap(logo);

  ui->ExpectModalOf<frmRepHdr>([](frmRepHdr&) { return 0; });
  w.Command10->click();
  ui->ExpectModalOf<frmAlerts>([&](frmAlerts& a) {
    EXPECT_EQ(a.Picture3->pixmap().toImage(), logo.toImage());
    return 0;
  });
  w.Command12->click();
  ui->ExpectModalOf<frmRepEdit>([&](frmRepEdit& e) {
    EXPECT_EQ(e.parentWidget(), &w);
    EXPECT_EQ(e.Picture1->pixmap().toImage(), logo.toImage());
    return 0;
  });
  w.Command13->click();
  ui->ExpectModalOf<frmSummary>([&](frmSummary& s) {
    EXPECT_EQ(s.parentWidget(), &w);
    EXPECT_EQ(s.Label8->text(), "0");
    EXPECT_EQ(s.Picture1->pixmap().toImage(), logo.toImage());
    return 0;
  });
  w.Command14->click();
  ui->ExpectModalOf<frmAddinEffects>([&](frmAddinEffects& e) {
    EXPECT_EQ(e.parentWidget(), &w);
    EXPECT_EQ(e.Label4->text(), "N O  L I N K  A V A I L A B L E");
    return 0;
  });
  w.Command15->click();
  ui->ExpectModalOf<frmBulkDelete>([&](frmBulkDelete& d) {
    EXPECT_EQ(d.parentWidget(), &w);
    // The box must start unticked each time the window opens.
    EXPECT_FALSE(d.Check1->isChecked());
    return 0;
  });
  w.Command11->click();
  ui->ExpectModalOf<frmApprovalLimits>([&](frmApprovalLimits& l) {
    EXPECT_EQ(l.parentWidget(), &w);
    return 0;
  });
  w.Command17->click();
  ui->ExpectModalOf<frmArchive>([&](frmArchive& a) {
    EXPECT_EQ(a.parentWidget(), &w);
    EXPECT_EQ(a.Picture2->pixmap().toImage(), logo.toImage());
    // The archive window is handed the active folder along with the logo.
    EXPECT_EQ(a.Text2->text(), State().ActivePath);
    return 0;
  });
  w.Command16->click();
}

}  // namespace
}  // namespace veltrane::test

namespace veltrane::test {
namespace {

// The main window's administration button and logo.
TEST_F(AdminWindow, TheMainWindowOpensTheAdministratorWindowAndTheAboutWindow) {
  frmMain main;
  main.show();
  QPixmap logo(30, 12);
  logo.fill(Qt::blue);
  main.Picture3->setPixmap(logo);
  {
    // The row is written before the button is used, in a block of its own so that this connection
    // is closed by then. Finding it in List2 shows that the main window loads the stored settings
    // into the form.
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("INSERT INTO SUser (Suser) VALUES ('ZOE ADAMS')");
  }
  ui->ExpectModalOf<frmAdmin>([&](frmAdmin& w) {
    EXPECT_EQ(w.parentWidget(), &main);
    EXPECT_EQ(w.Picture1->pixmap().toImage(), logo.toImage());
    EXPECT_EQ(Entries(w.List2), QStringList({"ZOE ADAMS"}));
    EXPECT_EQ(w.Text1->text(), data_);
    return 0;
  });
  main.Command21_Click();
  // Closing destroys the window.
  EXPECT_EQ(LoadedAdminForm(), nullptr);

  // Typed in small letters to show that the about window puts the name in capitals.
  State().UserName = "dana reyes";
  ui->ExpectModalOf<frmAbout>([&](frmAbout& w) {
    EXPECT_EQ(w.Label9->text(), "DANA REYES");
    EXPECT_EQ(w.Label10->text(), "SYSTEM ADMINISTRATOR");
    EXPECT_EQ(w.Picture2->pixmap().toImage(), logo.toImage());
    return 0;
  });
  main.Picture3_Click();
}

}  // namespace
}  // namespace veltrane::test
