// The role overrides window: the lists it offers, moving accounts between
// them, and the save that replaces the table in one unit and never over
// lists that could not be read.

#include "admin/role_overrides.h"
#include "admin/ui/frm_limits.h"
#include "admin_fixture.h"

namespace veltrane::test {
namespace {

class RoleOverrides : public AdminTest {
 protected:
  void Store(const QString& name, const QString& type) {
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("INSERT INTO Overrides (Name, ORType) VALUES (?, ?)", {name, type});
  }
  QStringList Stored() {
    Database db = Database::OpenSeparate(SettingsDb());
    Recordset rs = db.Query("SELECT Name, ORType FROM Overrides ORDER BY Name");
    QStringList rows;
    while (rs.Next()) rows << rs.Field(0) + "=" + rs.Field(1);
    return rows;
  }
  static QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }
  void Drag(frmLimits& w, int from, const QString& account, int to) {
    QListWidget* source = from == 1 ? w.List1 : from == 2 ? w.List2 : w.List3;
    source->setCurrentItem(source->findItems(account, Qt::MatchExactly).value(0));
    w.ListMouseDown(from, Qt::LeftButton);
    w.ListDragDrop(to);
  }
};

TEST_F(RoleOverrides, SuperUsersAndAccountsWithAnOverrideAreNotOfferedWhateverTheirCase) {
  Store("ZOE ADAMS", "1");
  Store("ann lee", "2");
  Store("GHOST", "7");  // neither kind: not shown
  frmLimits w;
  w.LoadAccounts({"smith"});
  w.show();
  // "Bob Low" has role 0; "Smith" is a super user; the others have an
  // override, stored in another case than the host's.
  EXPECT_EQ(Entries(w.List2), QStringList());
  EXPECT_EQ(Entries(w.List1), QStringList({"ZOE ADAMS"}));
  EXPECT_EQ(Entries(w.List3), QStringList({"ann lee"}));
  EXPECT_EQ(w.Label20->text(), "0");
  EXPECT_EQ(w.Label4->text(), "1");
  EXPECT_EQ(w.Label6->text(), "1");
}

TEST_F(RoleOverrides, DragAndDropMovesAnAccountAndTheSaveStoresTheListsUpperCased) {
  Store("GHOST", "7");
  frmLimits w;
  w.LoadAccounts({});
  w.show();
  EXPECT_EQ(Entries(w.List2), QStringList({"Ann Lee", "Smith", "Zoe Adams"}));

  Drag(w, 2, "Zoe Adams", 1);
  Drag(w, 2, "Ann Lee", 3);
  Drag(w, 3, "Ann Lee", 3);  // on its own list: nothing moves
  Drag(w, 2, "Smith", 3);
  Drag(w, 3, "Smith", 2);  // and back, sorted in
  // A right button only marks the source; a drop then moves nothing when
  // the list has no current entry.
  w.List1->setCurrentRow(-1);
  w.ListMouseDown(1, Qt::RightButton);
  EXPECT_EQ(w.DragSource(), 1);
  w.ListDragDrop(2);
  EXPECT_EQ(Entries(w.List2), QStringList({"Smith"}));
  EXPECT_EQ(Entries(w.List1), QStringList({"Zoe Adams"}));
  EXPECT_EQ(Entries(w.List3), QStringList({"Ann Lee"}));
  EXPECT_EQ(w.Label20->text() + w.Label4->text() + w.Label6->text(), "111");

  ui->ExpectMsgBox(MsgResult::OK, "Override settings successfully saved.", "Overrides Updated");
  w.cmdSave->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(Stored(), QStringList({"ANN LEE=2", "ZOE ADAMS=1"}));
  EXPECT_TRUE(Log().contains("Saved override settings."));

  // Reopened, the names show as stored and the host's accounts stay out.
  frmLimits again;
  again.LoadAccounts({});
  again.show();
  EXPECT_EQ(Entries(again.List2), QStringList({"Smith"}));
  EXPECT_EQ(Entries(again.List1), QStringList({"ZOE ADAMS"}));
}

TEST_F(RoleOverrides, AnAccountNamedTwiceIsStoredOnceWhereItFirstStands) {
  ASSERT_TRUE(SaveRoleOverrides({" ann lee ", "Zoe Adams", ""}, {"ANN LEE", "zoe adams", "Smith"}));
  EXPECT_EQ(Stored(), QStringList({"ANN LEE=1", "SMITH=2", "ZOE ADAMS=1"}));
}

TEST_F(RoleOverrides, ListsThatCouldNotBeReadAreNeverSavedOverTheTable) {
  Store("ZOE ADAMS", "1");
  {
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("ALTER TABLE Overrides RENAME TO OverridesAway");
  }
  frmLimits w;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM208");
  w.LoadAccounts({});
  w.show();
  {
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("ALTER TABLE OverridesAway RENAME TO Overrides");
  }
  ui->ExpectMsgBox(MsgResult::OK, "cannot be saved", "Overrides Not Saved");
  w.cmdSave->click();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(Stored(), QStringList({"ZOE ADAMS=1"}));
}

TEST_F(RoleOverrides, AFailedSaveLeavesTheTableAsItWas) {
  Store("SMITH", "2");
  const QString before = Snapshot(SettingsDb());
  ui->SetTolerant(true);
  FaultLoop(
      [] {
        SaveRoleOverrides({"Ann Lee", "Zoe Adams"}, {"Bob Low"});
      },
      [&](int) { EXPECT_EQ(Snapshot(SettingsDb()), before); });
  EXPECT_EQ(Stored(), QStringList({"ANN LEE=1", "BOB LOW=2", "ZOE ADAMS=1"}));
}

}  // namespace
}  // namespace veltrane::test
