// The additional defaults window: the round trip through the save and a fresh
// settings load, the currency list, RESET and the fault loop.

#include <QDir>

#include "admin/ui/frm_defaults_other.h"
#include "common/settings_table.h"
#include "defaults_fixture.h"
#include "platform/platform_databases.h"

namespace veltrane::test {
namespace {

// The additional defaults window.
class OtherDefaultsWindow : public DefaultSettingsWindow {
 protected:
  // Adds an equipment database to the base set-up, because the window's currency list is read from
  // there. The path goes into the state last, once the folder and its table exist.
  void SetUp() override {
    DefaultSettingsWindow::SetUp();
    const QString equipment = tmp_.File("equipment");
    QDir().mkpath(equipment);
    platform::CreateEquipmentDatabase(QDir(equipment).filePath(kEquipmentDb));
    Database db = Database::Open(QDir(equipment).filePath(kEquipmentDb));
    // One code is in lower case and the other is padded, and they are inserted out of order. The
    // list must show them as EUR, USD.
    for (const char* c : {"usd", " EUR "}) db.Execute("INSERT INTO Curr (CurrType) VALUES (?)", {c});
    State().EquipmentDataPath = equipment;
  }
  // Flattens the window into 18 strings (nine colours, two lists, seven switches), so two windows
  // can be compared with one check. The order is fixed, so a difference can be traced to its
  // control by position.
  static QStringList Controls(const frmDefaultsOther& w) {
    QStringList out;
    for (const QLabel* box : {w.Picture11, w.Picture12, w.Picture13, w.Picture5, w.Picture6, w.Picture7, w.Picture8,
                              w.Picture9, w.Picture10}) {
      out << QString::number(SwatchColor(box));
    }
    out << w.cboCurrency->currentText() << w.cboFormat->currentText();
    for (const QAbstractButton* b : std::initializer_list<const QAbstractButton*>{w.Check3, w.Check1, w.chkUI, w.optAsc,
                                                                                  w.optDesc, w.Option1, w.Option2}) {
      out << (b->isChecked() ? "on" : "off");
    }
    return out;
  }
  // The window as the default settings window's door opens it.
  void OpenFromDefaults(const std::function<void(frmDefaultsOther&)>& drive) {
    OpenDirectly([&](frmDefaults& defaults) {
      // The expectation is queued before the click, since the click opens the window and runs the
      // callback before it returns.
      ui->ExpectModalOf<frmDefaultsOther>([&](frmDefaultsOther& w) {
        w.show();
        drive(w);
        return 0;
      });
      defaults.Command9->click();
    });
  }
};

TEST_F(OtherDefaultsWindow, EveryControlRoundTripsThroughTheSaveAndAFreshLoad) {
  QStringList set;
  OpenFromDefaults([&](frmDefaultsOther& w) {
    for (int i = 0; i < w.cboCurrency->count(); ++i) set << w.cboCurrency->itemText(i);
    // The list starts with an entry of one blank, ahead of the sorted codes.
    EXPECT_EQ(set, QStringList({" ", "EUR", "USD"}));
    EXPECT_EQ(w.cboFormat->currentText(), "00#");
    EXPECT_TRUE(w.Check1->isChecked());
    EXPECT_TRUE(w.optAsc->isChecked());
    ui->ExpectColor(8388608);
    w.Command3->click();
    EXPECT_EQ(SwatchColor(w.Picture7), 8388608);  // the preview follows
    ui->ExpectColor(255);
    w.Command1->click();
    ui->ExpectColor(32768);
    w.Command2->click();
    // The switches alternately on and off, so that one filled from its
    // neighbour's setting shows; the other way round below.
    w.Check3->setChecked(true);
    w.cboCurrency->setCurrentText("USD");
    w.cboFormat->setCurrentText("#");
    w.Check1->setChecked(false);
    w.chkUI->setChecked(true);
    w.optAsc->setChecked(true);
    w.Option2->setChecked(true);
    // Taken before the save, because the save unloads the window. From here on the variable holds
    // the control values, no longer the currency list.
    set = Controls(w);
    ui->ExpectMsgBox(MsgResult::OK, "Defaults have been successfully saved.", "Success");
    w.cmdSaveDef->click();
    EXPECT_TRUE(w.Unloaded());
  });
  const std::vector<std::pair<QString, QString>> rows = {
      {"LITEMBG1", "8388608"}, {"LITEMBG2", "255"}, {"LITEMBG3", "32768"}, {"BCONF", "YES"}, {"DEFCURR", "USD"},
      {"LCFORMAT", "#"},       {"FRMAUTO", "0"},    {"DELTO", "1"},        {"UIFONTS", "1"}, {"DEFSORT", "0"}};
  for (const auto& [variable, value] : rows) EXPECT_EQ(Row(variable), value) << variable.toStdString();
  EXPECT_TRUE(State().BypassConfirmations.On());
  EXPECT_EQ(State().LineNumberFormat, "#");
  EXPECT_FALSE(State().SortDescending.On());

  // The state still holds the values just saved. Setting it back to the defaults first means the
  // new window can match only through what LoadSettings read from the table.
  ApplySettingDefaults(State());
  LoadSettings();
  {
    frmDefaultsOther again;
    again.show();
    EXPECT_EQ(Controls(again), set);
  }

  // The second pass turns the five switch settings round and leaves the colours and lists alone.
  // The final comparison therefore also shows that the first pass's colours, currency and format
  // survive another save.
  OpenFromDefaults([&](frmDefaultsOther& w) {
    w.Check3->setChecked(false);
    w.Check1->setChecked(true);
    w.chkUI->setChecked(false);
    w.optDesc->setChecked(true);
    w.Option1->setChecked(true);
    set = Controls(w);
    ui->ExpectMsgBox(MsgResult::OK, "Defaults have been successfully saved.", "Success");
    w.cmdSaveDef->click();
    EXPECT_TRUE(w.Unloaded());
  });
  for (const auto& [variable, value] : std::vector<std::pair<QString, QString>>{
           {"BCONF", "NO"}, {"FRMAUTO", "1"}, {"DELTO", "0"}, {"UIFONTS", "0"}, {"DEFSORT", "1"}}) {
    EXPECT_EQ(Row(variable), value) << variable.toStdString();
  }
  EXPECT_FALSE(State().BypassConfirmations.On());
  EXPECT_TRUE(State().SortDescending.On());
  ApplySettingDefaults(State());
  LoadSettings();
  frmDefaultsOther again;
  again.show();
  EXPECT_EQ(Controls(again), set);
}

TEST_F(OtherDefaultsWindow, ResetStrayValuesAndAFailedSave) {
  State().DefaultCurrency = "YEN";
  // Goes into the state only, not into the table. The window shows the stray 7 as Option1.
  ApplySetting(*FindSettingRow("DELTO"), QString("7"), State());  // a stray stored value
  frmDefaultsOther w;
  w.show();
  // YEN is not among the offered currencies, so no entry is selected.
  EXPECT_EQ(w.cboCurrency->currentIndex(), -1);
  EXPECT_TRUE(w.Option1->isChecked());
  // No value stands for a cancelled colour dialog; the swatch must keep its colour.
  ui->ExpectColor(std::nullopt);
  w.Command2->click();
  EXPECT_EQ(SwatchColor(w.Picture10), 14477040);
  w.chkUI->setChecked(false);
  ui->ExpectColor(1);
  w.Command3->click();
  w.cmdReset->click();
  // RESET undoes the changes made just above: the colour picked as 1 and the cleared chkUI.
  EXPECT_EQ(SwatchColor(w.Picture5), 15132390);
  EXPECT_TRUE(w.chkUI->isChecked());

  w.Check3->setChecked(true);
  State().RetryLimit = 1;
  ui->SetTolerant(true);
  // Taken after the controls are changed but before a save, so it is what each failed run must
  // leave behind.
  const QString settings = Snapshot(SettingsDb());
  // The second callback runs after a failed save. The table, the state and the open window must
  // all be as before, so the state may change only once the write has succeeded. The checks after
  // the loop rely on its last run having gone through.
  FaultLoop([&] { w.cmdSaveDef_Click(); },
            [&](int n) {
              EXPECT_EQ(Snapshot(SettingsDb()), settings) << "fault point " << n;
              EXPECT_FALSE(State().BypassConfirmations.On()) << "fault point " << n;
              EXPECT_FALSE(State().DeliverToDefault.On()) << "fault point " << n;
              EXPECT_FALSE(w.Unloaded()) << "fault point " << n;
            });
  // The stray 7 is gone: the save writes the choice the window shows, and Option1 is stored as 0.
  EXPECT_EQ(Row("DELTO"), "0");
  EXPECT_EQ(Row("DEFCURR"), "");
  EXPECT_TRUE(State().BypassConfirmations.On());
}

}  // namespace
}  // namespace veltrane::test
