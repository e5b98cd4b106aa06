// The default settings window: opened by the administrator window's door,
// every control round-tripped through the save and a fresh settings load,
// the key filters, the colour buttons, RESET, the refusals, a missing row,
// the fault loop and the doors to the other settings windows.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <atomic>
#include <chrono>
#include <thread>

#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_default_address.h"
#include "admin/ui/frm_defaults.h"
#include "admin/ui/frm_limits.h"
#include "admin_fixture.h"
#include "attachments/ui/frm_attach_assoc.h"
#include "common/main_db.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "common/ui/stored_color.h"
#include "defaults_fixture.h"
#include "email/ui/frm_mail_notify.h"
#include "host/ui/settings_ui.h"
#include "records/item_numbering.h"
#include "records/item_types.h"

namespace veltrane::test {
namespace {

void Type(QWidget* box, const QString& keys) {
  for (const QChar c : keys) {
    // Qt's key code of a printable character is its capital's code.
    QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(box, &press);
  }
}

void PressEnter(QWidget* box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &press);
}

// Every control of the window as text, for comparing two openings.
QStringList Controls(const frmDefaults& w) {
  QStringList out;
  for (const QLineEdit* box : {w.Text1, w.Text2, w.Text3, w.Text4, w.Text5, w.Text6, w.Text7, w.Text8}) {
    out << box->text();
  }
  for (const QLabel* swatch : {w.Picture5, w.Picture6, w.Picture7, w.Picture8, w.Picture9}) {
    out << QString::number(SwatchColor(swatch));
  }
  out << w.cboReqStatus->currentText() << w.cboStatus->currentText();
  for (const QAbstractButton* box : std::initializer_list<const QAbstractButton*>{
           w.Check1, w.Check2, w.Check3, w.Check4, w.Check5, w.Check6, w.chkRecExd, w.chkOverride, w.chkEnforce,
           w.optAutoGenPO, w.optAutoGenReq}) {
    out << (box->isChecked() ? "on" : "off");
  }
  return out;
}

// The window's on/off boxes and the rows they are stored in.
struct SwitchBox {
  QCheckBox* frmDefaults::*box;
  const char* variable;
  const char* on;
  const char* off;
};
constexpr SwitchBox kSwitches[] = {
    {&frmDefaults::Check1, "SLOCK", "1", "0"},
    {&frmDefaults::Check2, "DEFTAX", "1", "0"},
    {&frmDefaults::Check3, "LGFONTPRINT", "YES", "NO"},
    {&frmDefaults::Check4, "SACO", "1", "0"},
    {&frmDefaults::Check5, "SACP", "1", "0"},
    {&frmDefaults::Check6, "MULTIKEY", "1", "0"},
    {&frmDefaults::chkRecExd, "RECEXD", "1", "0"},
    {&frmDefaults::chkOverride, "ALLOWORALL", "1", "0"},
    {&frmDefaults::chkEnforce, "SUPPLYENFORCE", "1", "0"},
};

TEST_F(DefaultSettingsWindow, EveryControlRoundTripsThroughTheSaveAndAFreshLoad) {
  SetCounters("0000007", "0000042");
  QStringList set;
  OpenFromAdmin([&](frmDefaults& w) {
    EXPECT_EQ(w.Text6->text(), "42");
    EXPECT_EQ(w.Text4->text(), "7");
    EXPECT_EQ(SwatchColor(w.Picture6), 8388608);  // the shipped navy

    w.Text2->clear();
    Type(w.Text2, "1x2");
    w.Text3->clear();
    Type(w.Text3, "3000");
    const int colors[5] = {255, 8388608, 32768, 65535, 12632256};
    QPushButton* buttons[5] = {w.Command3, w.Command4, w.Command6, w.Command7, w.Command8};
    for (int i = 0; i < 5; ++i) {
      ui->ExpectColor(colors[i]);
      buttons[i]->click();
    }
    w.cboReqStatus->setCurrentText("CLOSED");
    w.cboStatus->setCurrentText("SUBMITTED");
    // Alternately on and off, so that a box filled from its neighbour's
    // setting shows; the other way round below.
    for (size_t i = 0; i < std::size(kSwitches); ++i) (w.*kSwitches[i].box)->setChecked(i % 2 == 0);
    w.optAutoGenReq->setChecked(true);
    w.Text1->clear();
    Type(w.Text1, "r-q ");
    w.Text5->clear();
    Type(w.Text5, "px");
    w.Text4->setText("");
    Type(w.Text4, "15a");
    w.Text8->clear();
    Type(w.Text8, "1.5.");
    w.Text7->clear();
    Type(w.Text7, "45");
    set = Controls(w);
    ui->ExpectMsgBox(MsgResult::OK, "Default settings updated successfully.", "Success");
    w.cmdSaveDef->click();
    EXPECT_TRUE(w.Unloaded());
  });
  EXPECT_EQ(set.mid(0, 8), QStringList({"RQ", "12", "3000", "15", "PX", "42", "45", "1.5"}));

  const std::vector<std::pair<QString, QString>> rows = {
      {"OUTFONT", "12"},      {"OUTCELLWIDTH", "3000"}, {"OUTBG", "255"},      {"OUTFG", "8388608"},
      {"OUTBG2", "32768"},    {"OUTFG2", "65535"},      {"REPBG", "12632256"}, {"FILT1", "CLOSED"},
      {"FILT2", "SUBMITTED"}, {"DEFRATE", "1.5"},       {"DAYSOUT", "45"},     {"AUTOGENPO", "0"}};
  for (const auto& [variable, value] : rows) EXPECT_EQ(Row(variable), value) << variable.toStdString();
  for (size_t i = 0; i < std::size(kSwitches); ++i) {
    EXPECT_EQ(Row(kSwitches[i].variable), i % 2 == 0 ? kSwitches[i].on : kSwitches[i].off) << kSwitches[i].variable;
  }
  EXPECT_EQ(Scalar("SELECT ReqPrefix || '|' || POPrefix FROM Prefixes").toString(), "RQ|PX");
  // Only the counter the administrator changed is written.
  EXPECT_EQ(Scalar("SELECT ReqCounter || '|' || POCounter FROM Counters").toString(), "15|0000042");
  // The process state took the values at once.
  EXPECT_EQ(State().ReportForeColor, "8388608");
  EXPECT_EQ(State().DefaultStatusFilter, "CLOSED");
  EXPECT_FALSE(State().AutoRequestsAsOrders.On());
  EXPECT_TRUE(State().LargePrintFonts.On());
  EXPECT_EQ(GetNumberPrefix(kTypePurchaseOrder) + GetNextNumber(kTypePurchaseOrder), "PX0000042");
  EXPECT_EQ(GetNumberPrefix(kTypeRequisition) + GetNextNumber(kTypeRequisition), "RQ0000015");

  ApplySettingDefaults(State());
  LoadSettings();
  OpenDirectly([&](frmDefaults& again) { EXPECT_EQ(Controls(again), set); });

  // Every switch the other way.
  OpenDirectly([&](frmDefaults& w) {
    for (const SwitchBox& b : kSwitches) (w.*b.box)->setChecked(!(w.*b.box)->isChecked());
    w.optAutoGenPO->setChecked(true);
    set = Controls(w);
    ui->ExpectMsgBox(MsgResult::OK, "Default settings updated successfully.", "Success");
    w.cmdSaveDef->click();
  });
  for (size_t i = 0; i < std::size(kSwitches); ++i) {
    EXPECT_EQ(Row(kSwitches[i].variable), i % 2 == 0 ? kSwitches[i].off : kSwitches[i].on) << kSwitches[i].variable;
  }
  EXPECT_EQ(Row("AUTOGENPO"), "1");
  EXPECT_TRUE(State().AutoRequestsAsOrders.On());
  EXPECT_FALSE(State().LargePrintFonts.On());
  ApplySettingDefaults(State());
  LoadSettings();
  OpenDirectly([&](frmDefaults& again) { EXPECT_EQ(Controls(again), set); });
}

TEST_F(DefaultSettingsWindow, RefusalsWriteNothing) {
  const QString settings = Snapshot(SettingsDb());
  const QString main = Snapshot(MainDb());
  OpenDirectly([&](frmDefaults& w) {
    w.Text7->clear();
    ui->ExpectMsgBox(MsgResult::OK, "A value must be entered for the 'date needed' default.", "Missing Value");
    w.cmdSaveDef_Click();
    EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Critical);
    EXPECT_FALSE(w.Unloaded());

    w.Text7->setText("30");
    w.Text1->setText("ab");
    w.Text5->setText("AB ");
    ui->ExpectMsgBox(MsgResult::Yes, "Do you wish to change prefixes before continuing?", "Notice");
    w.cmdSaveDef_Click();
    EXPECT_FALSE(w.Unloaded());
    EXPECT_EQ(Snapshot(SettingsDb()), settings);
    EXPECT_EQ(Snapshot(MainDb()), main);

    // No keeps the equal prefixes.
    ui->ExpectMsgBox(MsgResult::No, "prefixes are the same", "Notice");
    ui->ExpectMsgBox(MsgResult::OK, "Default settings updated successfully.", "Success");
    w.cmdSaveDef_Click();
    EXPECT_TRUE(w.Unloaded());
  });
  EXPECT_EQ(Scalar("SELECT ReqPrefix || '|' || POPrefix FROM Prefixes").toString(), "AB|AB");
}

TEST_F(DefaultSettingsWindow, MissingRowsAreAddedAndTheConfirmationShowsInQuietMode) {
  {
    Database db = Database::OpenSeparate(SettingsDb());
    db.Execute("DELETE FROM eKeys WHERE Variable IN ('DaysOut', 'SUPPLYENFORCE')");
  }
  Exec("DELETE FROM Prefixes");
  Exec("DELETE FROM Counters");
  State().BypassConfirmations = true;
  OpenDirectly([&](frmDefaults& w) {
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_EQ(w.Text4->text(), "0");
    w.Text1->setText("RQ");
    w.Text5->setText("PO");
    w.Text4->setText("5");
    w.Text7->setText("12");
    w.chkEnforce->setChecked(true);
    ui->ExpectMsgBox(MsgResult::OK, "Default settings updated successfully.", "Success");
    w.cmdSaveDef_Click();
  });
  EXPECT_EQ(Row("DAYSOUT"), "12");
  EXPECT_EQ(Row("SUPPLYENFORCE"), "1");
  EXPECT_EQ(Scalar("SELECT count(*) FROM Prefixes").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT ReqPrefix || '|' || POPrefix FROM Prefixes").toString(), "RQ|PO");
  EXPECT_EQ(Scalar("SELECT ReqCounter FROM Counters").toString(), "5");
}

TEST_F(DefaultSettingsWindow, AFailedSaveLeavesBothDatabasesAndTheSettingsAsTheyWere) {
  State().RetryLimit = 1;
  ui->SetTolerant(true);
  frmDefaults w;
  FillDefaults(w);
  w.show();
  w.Text7->setText("44");
  w.Text5->setText("PX");
  w.Text6->setText("900");
  w.Check3->setChecked(true);
  w.optAutoGenReq->setChecked(true);
  SetSwatchColor(w.Picture6, 255);
  const QString settings = Snapshot(SettingsDb());
  const QString main = Snapshot(MainDb());
  FaultLoop([&] { w.cmdSaveDef_Click(); },
            [&](int n) {
              EXPECT_EQ(Snapshot(SettingsDb()), settings) << "fault point " << n;
              EXPECT_EQ(Snapshot(MainDb()), main) << "fault point " << n;
              EXPECT_EQ(State().DefaultDaysNeeded, "30") << "fault point " << n;
              EXPECT_EQ(State().ReportForeColor, "8388608") << "fault point " << n;
              EXPECT_FALSE(State().LargePrintFonts.On()) << "fault point " << n;
              EXPECT_TRUE(State().AutoRequestsAsOrders.On()) << "fault point " << n;
              EXPECT_FALSE(w.Unloaded()) << "fault point " << n;
            });
  EXPECT_TRUE(w.Unloaded());
  EXPECT_EQ(State().DefaultDaysNeeded, "44");
  EXPECT_EQ(Scalar("SELECT POCounter FROM Counters").toString(), "900");
}

// Other users take numbers while the window is open. Writing back the
// counter the window showed would move it back, and the numbers of items
// deleted or archived meanwhile would be handed out again.
TEST_F(DefaultSettingsWindow, TheSaveWritesACounterOnlyWhereTheAdministratorChangedIt) {
  struct Case {
    const char* req;  // typed into the next-number boxes ("" leaves a box)
    const char* po;
    const char* stored;  // ReqCounter|POCounter after the save
  };
  const Case cases[] = {
      {"", "", "0000019|0000052"},      // nothing changed: the numbers others took stay
      {"15", "", "15|0000052"},         // one changed: the other stays
      {"", "0042", "0000019|0000052"},  // the number shown, written another way, is no change
      {"30", "60", "30|60"},
  };
  for (const Case& c : cases) {
    SetCounters("0000007", "0000042");
    OpenDirectly([&](frmDefaults& w) {
      ASSERT_EQ(w.Text4->text(), "7");
      ASSERT_EQ(w.Text6->text(), "42");
      // Meanwhile two workstations number new items.
      SetCounters("0000019", "0000052");
      if (*c.req) w.Text4->setText(c.req);
      if (*c.po) w.Text6->setText(c.po);
      ui->ExpectMsgBox(MsgResult::OK, "Default settings updated successfully.", "Success");
      w.cmdSaveDef_Click();
    });
    EXPECT_EQ(Scalar("SELECT ReqCounter || '|' || POCounter FROM Counters").toString(), c.stored)
        << c.req << "/" << c.po;
  }
}

// Two administrators save at the same moment. The second save, on a
// workstation of its own (a thread with its own connections), starts while
// the first is at its main database's part: it must wait for the whole of
// the first, never put its settings and its numbering between the first's.
TEST_F(DefaultSettingsWindow, TwoSavesAtOnceNeverMixTheirSettingsAndTheirNumbering) {
  auto save = [](const QString& who, const std::function<void()>& meanwhile) {
    return StoreSettingsThenApply(failure::RM132, {{QStringLiteral("LASTSAVE"), who}}, [&] {
      if (meanwhile) meanwhile();
      Database db = OpenMainDb();
      Transaction unit(db);
      db.Execute("UPDATE Prefixes SET ReqPrefix = ?", {who});
      unit.Commit();
    });
  };
  std::thread second;
  std::atomic<bool> secondDone{false};
  std::atomic<bool> secondSaved{false};
  const bool firstSaved = save("A", [&] {
    if (second.joinable()) return;
    second = std::thread([&] {
      secondSaved = save("B", {});
      Database::CloseConnections();
      secondDone = true;
    });
    // Time enough for the second save to run through, were it let in.
    for (int i = 0; i < 100 && !secondDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  second.join();
  EXPECT_TRUE(firstSaved);
  EXPECT_TRUE(secondSaved);
  EXPECT_EQ(Row("LASTSAVE"), "B");
  EXPECT_EQ(Scalar("SELECT ReqPrefix FROM Prefixes").toString(), Row("LASTSAVE"));
}

// A window that could not read the numbering, or opened after the settings
// could not be read, would store its blanks and zeros over the real values:
// its save stays disabled.
TEST_F(DefaultSettingsWindow, AFailedReadWhenTheWindowOpensLeavesSaveDisabled) {
  faults::FailAt(1, faults::Kind::Open);
  OpenDirectly([&](frmDefaults& w) {
    EXPECT_TRUE(faults::Fired());
    EXPECT_EQ(w.Text1->text(), "");
    EXPECT_FALSE(w.cmdSaveDef->isEnabled());
  });
  faults::Clear();

  State().RetryLimit = 1;
  InstallAdminForm();
  frmAdmin& admin = AdminForm();
  faults::FailAt(1);
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM182 : Retrieval Error");
  LoadSettings();
  admin.show();
  EXPECT_FALSE(admin.Command1->isEnabled());
  ui->ExpectModalOf<frmDefaults>([&](frmDefaults& w) {
    w.show();
    EXPECT_EQ(w.Text4->text(), "1");  // the numbering was read
    EXPECT_FALSE(w.cmdSaveDef->isEnabled());
    return 0;
  });
  admin.Command4->click();
  // A load that reads everything allows the save again.
  LoadSettings();
  EXPECT_TRUE(admin.Command1->isEnabled());
  ui->ExpectModalOf<frmDefaults>([&](frmDefaults& w) {
    EXPECT_TRUE(w.cmdSaveDef->isEnabled());
    return 0;
  });
  admin.Command4->click();
  UnloadAdminForm();
}

// A paste (the paste keys) or a drop goes in as typing it would: the box's
// rule drops, or turns into capitals, each character.
TEST_F(DefaultSettingsWindow, PastesAndDropsGoThroughTheBoxesRules) {
  OpenDirectly([&](frmDefaults& w) {
    struct Case {
      QLineEdit* box;
      const char* pasted;
      const char* shown;
    };
    const Case cases[] = {
        {w.Text4, "a-b 1.2", "12"},     {w.Text6, "7 500", "7500"},   {w.Text7, "a-b", ""},
        {w.Text8, "a-b 1.2.5", "1.25"}, {w.Text2, "1x2", "12"},       {w.Text3, "3,000 tw", "3000"},
        {w.Text1, "r-q", "RQ"},         {w.Text5, "\u00e9p o", "PO"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pasted);
      c.box->clear();
      c.box->setFocus();
      QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
      QCoreApplication::sendEvent(c.box, &paste);
      EXPECT_EQ(c.box->text(), c.shown);

      c.box->clear();
      QMimeData dragged;
      dragged.setText(QString::fromUtf8(c.pasted));
      // A drop comes after the drag has entered the box.
      QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(c.box, &enter);
      QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(c.box, &drop);
      EXPECT_EQ(c.box->text(), c.shown);
    }
  });
}

// Every custom report's columns take the default width: at 0 they show
// nothing, so a width must be greater than 0.
TEST_F(DefaultSettingsWindow, TheColumnWidthMustBeGreaterThanZero) {
  const QString settings = Snapshot(SettingsDb());
  OpenDirectly([&](frmDefaults& w) {
    for (const char* width : {"0", "", "000"}) {
      w.Text3->setText(width);
      ui->ExpectMsgBox(MsgResult::OK, "The default column width must be greater than 0.", "Invalid Value");
      w.cmdSaveDef_Click();
      EXPECT_FALSE(w.Unloaded()) << width;
      EXPECT_EQ(w.focusWidget(), w.Text3) << width;
    }
  });
  EXPECT_EQ(Snapshot(SettingsDb()), settings);
}

TEST_F(DefaultSettingsWindow, ColourButtonsResetAndClose) {
  const QString settings = Snapshot(SettingsDb());
  OpenDirectly([&](frmDefaults& w) {
    // A cancel and the marker colour both leave the swatch.
    ui->ExpectColor(std::nullopt);
    w.Command3->click();
    ui->ExpectColor(20 + 256 * 10 + 65536 * 30);
    w.Command3->click();
    EXPECT_EQ(SwatchColor(w.Picture5), 16777215);
    ui->ExpectColor(123);
    w.Command8->click();
    EXPECT_EQ(SwatchColor(w.Picture9), 123);
    w.Text2->setText("11");
    w.Text7->setText("9");
    w.cmdReset->click();
    EXPECT_EQ(w.Text2->text(), "8");
    EXPECT_EQ(w.Text3->text(), "2500");
    EXPECT_EQ(SwatchColor(w.Picture9), 16777215);
    EXPECT_EQ(SwatchColor(w.Picture6), 8388608);
    EXPECT_EQ(SwatchColor(w.Picture7), 16711680);
    EXPECT_EQ(w.Text7->text(), "9");  // outside the report frame
    w.cmdExitFilter->click();
    EXPECT_TRUE(w.Unloaded());
  });
  EXPECT_EQ(Snapshot(SettingsDb()), settings);
}

TEST_F(DefaultSettingsWindow, EnterWalksTheNumberingAndItemBoxes) {
  OpenDirectly([&](frmDefaults& w) {
    w.Text1->setFocus();
    const std::vector<std::pair<QWidget*, QWidget*>> walk = {
        {w.Text1, w.Text4},  {w.Text4, w.Text5}, {w.Text5, w.Text6},     {w.Text6, w.Check2},
        {w.Check2, w.Text8}, {w.Text8, w.Text7}, {w.Text7, w.cmdSaveDef}};
    for (const auto& [from, to] : walk) {
      from->setFocus();
      PressEnter(from);
      EXPECT_EQ(w.focusWidget(), to) << from->toolTip().toStdString();
    }
  });
  // A stored filter that is no entry shows no choice.
  State().DefaultStatusFilter = "PENDING";
  OpenDirectly([&](frmDefaults& w) { EXPECT_EQ(w.cboReqStatus->currentIndex(), -1); });
}

TEST_F(DefaultSettingsWindow, TheDoorsOpenTheirWindowsAndKeepTheUnsavedValues) {
  State().BypassAttachAssociations = true;
  OpenDirectly([&](frmDefaults& w) {
    w.Text7->setText("77");
    ui->ExpectModalOf<frmBillToDefault>([](frmBillToDefault&) { return 0; });
    w.Command1->click();
    ui->ExpectModalOf<frmShipToDefault>([](frmShipToDefault&) { return 0; });
    w.Command2->click();
    ui->ExpectModalOf<frmAttachAssoc>([](frmAttachAssoc& a) {
      EXPECT_TRUE(a.Check1->isChecked());
      return 0;
    });
    w.Command10->click();
    ui->ExpectModalOf<frmMailNotify>([](frmMailNotify&) { return 0; });
    w.Command11->click();
    ui->ExpectModalOf<frmLimits>([&](frmLimits& l) {
      EXPECT_EQ(l.parentWidget(), &w);
      return 0;
    });
    w.Command5->click();
    EXPECT_EQ(w.Text7->text(), "77");
  });
  // Setting the box before the window shows stored nothing.
  EXPECT_EQ(Row("ATTACHASSOC"), "1");
  UnloadDefaultAddressForms();
}

}  // namespace
}  // namespace veltrane::test
