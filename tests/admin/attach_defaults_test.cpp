// The attachment printing window: the round trip of each mode, the refusal
// of printing without a type, select and deselect all, and the fault loop.

#include <QDir>

#include "admin/ui/frm_attach_defaults.h"
#include "defaults_fixture.h"
#include "platform/platform_databases.h"

namespace veltrane::test {
namespace {

// The attachment printing window.
class AttachDefaultsWindow : public DefaultSettingsWindow {
 protected:
  // The state of all eight controls in a fixed order: the three modes, the four types, then the
  // global box. Words instead of flags make a failed comparison readable.
  static QStringList Controls(const frmAttachDefaults& w) {
    QStringList out;
    // Radio buttons and check boxes share only this base class, so the list's type has to be
    // spelled out.
    for (const QAbstractButton* b : std::initializer_list<const QAbstractButton*>{
             w.Option1, w.Option2, w.Option3, w.Check1, w.Check2, w.Check3, w.Check4, w.Check5}) {
      out << (b->isChecked() ? "on" : "off");
    }
    return out;
  }
};

TEST_F(AttachDefaultsWindow, EveryControlRoundTripsThroughTheSaveAndAFreshLoad) {
  struct Case {
    // Pointers to members let the table name controls before any window exists; each case applies
    // them to its own window.
    QRadioButton* frmAttachDefaults::*option;
    std::vector<QCheckBox * frmAttachDefaults::*> ticked;
    bool global;
    const char* mode;
    // One digit for each of Check1 to Check4, in order: Check3 alone gives "0010", Check1 with
    // Check4 gives "1001".
    const char* types;
  };
  const Case cases[] = {
      {&frmAttachDefaults::Option3, {&frmAttachDefaults::Check3}, true, "2", "0010"},
      {&frmAttachDefaults::Option2, {&frmAttachDefaults::Check1, &frmAttachDefaults::Check4}, false, "1", "1001"},
      {&frmAttachDefaults::Option1, {}, true, "0", "0000"},
      // Each box is on in one case and off in another where its neighbours are not.
      {&frmAttachDefaults::Option3, {&frmAttachDefaults::Check2, &frmAttachDefaults::Check4}, false, "2", "0101"},
  };
  for (const Case& c : cases) {
    QStringList set;
    OpenDirectly([&](frmDefaults& defaults) {
      ui->ExpectModalOf<frmAttachDefaults>([&](frmAttachDefaults& w) {
        w.show();
        // Clears the types the previous case saved. Without it the second case would still have
        // Check3 ticked and store "1011" instead of "1001".
        w.Command3->click();
        for (auto box : c.ticked) (w.*box)->setChecked(true);
        (w.*c.option)->setChecked(true);
        w.Check5->setChecked(c.global);
        // Recorded before the save unloads the window, for comparison with the freshly loaded one.
        set = Controls(w);
        ui->ExpectMsgBox(MsgResult::OK, "Attachment defaults have been successfully saved.", "Success");
        w.cmdSave->click();
        EXPECT_TRUE(w.Unloaded());
        return 0;
      });
      defaults.cmdAttachPrint->click();
    });
    EXPECT_EQ(Row("ATTACHPRINT"), c.mode);
    EXPECT_EQ(Row("ATTACHTYPES"), c.types);
    EXPECT_EQ(Row("UGLOBAL"), c.global ? "1" : "0");
    EXPECT_EQ(State().AttachmentPrintTypes, c.types);
    // Puts the defaults back first, so the values seen afterwards must come from the load and not
    // from what the save left in memory.
    ApplySettingDefaults(State());
    LoadSettings();
    frmAttachDefaults again;
    again.show();
    EXPECT_EQ(Controls(again), set) << c.types;
  }
}

TEST_F(AttachDefaultsWindow, NoTypeForPrintingIsRefusedAndAFailedSaveChangesNothing) {
  // A types text shorter than four digits and a mode outside 0 to 2: the window must open with
  // both.
  State().AttachmentPrintTypes = "1";
  State().AttachmentPrintMode = 5;
  frmAttachDefaults w;
  w.show();
  // Mode 5 shows as the first option, and the missing digits count as off, leaving only Check1
  // ticked.
  EXPECT_EQ(Controls(w), QStringList({"on", "off", "off", "on", "off", "off", "off", "off"}));
  w.Command4->click();
  EXPECT_EQ(Controls(w), QStringList({"on", "off", "off", "on", "on", "on", "on", "off"}));
  w.Command3->click();
  const QString settings = Snapshot(SettingsDb());
  // With no types ticked, modes 1 and 2 are each refused with their own message; mode 0 saves
  // without types, as the round trip shows.
  w.Option2->setChecked(true);
  ui->ExpectMsgBox(MsgResult::OK, "there are no attachments types selected", "Configuration Issue");
  w.cmdSave_Click();
  w.Option3->setChecked(true);
  ui->ExpectMsgBox(MsgResult::OK, "Although you prompt for printing attachments", "Configuration Issue");
  w.cmdSave_Click();
  EXPECT_FALSE(w.Unloaded());
  EXPECT_EQ(Snapshot(SettingsDb()), settings);

  w.Check3->setChecked(true);
  State().RetryLimit = 1;
  ui->SetTolerant(true);
  // Repeats the save with a fault at one point after another until it succeeds. After each failure
  // the file and the process state must both be unchanged, so the state may only be updated once
  // the save is committed.
  FaultLoop([&] { w.cmdSave_Click(); },
            [&](int n) {
              EXPECT_EQ(Snapshot(SettingsDb()), settings) << "fault point " << n;
              EXPECT_EQ(State().AttachmentPrintMode, 5) << "fault point " << n;
              EXPECT_EQ(State().AttachmentPrintTypes, "1") << "fault point " << n;
            });
  // The pass that succeeds stores Option3 as 2 and Check3 alone as "0010".
  EXPECT_EQ(State().AttachmentPrintMode, 2);
  EXPECT_EQ(Row("ATTACHTYPES"), "0010");
}

}  // namespace
}  // namespace veltrane::test
