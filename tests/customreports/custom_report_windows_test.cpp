// The run list opened from the report menu, the run through the prompt
// windows and the output window, shown and driven through their handlers.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/process_state.h"
#include "common/twips.h"
#include "customreports/ui/frm_output.h"
#include "customreports/ui/frm_rep_query.h"
#include "reports/reports_fixture.h"
#include "reports/ui/frm_reports.h"
#include "reports/ui/report_prompts.h"
#include "support/server_test.h"

namespace veltrane::test {
namespace {

// Drives the real windows by calling their handlers. Modal windows are scripted: each expectation
// is queued before the call that opens the window, and its handler's return value becomes the
// window's result.
class CustomReportWindows : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    AddFifteenItems();
    // The reports' line items are not these tests' own: each adds its own.
    Exec("DELETE FROM Details");
    State().UserAccessLevel = "2";
    State().ReportColumnWidth = "2500";
    State().ReportFontSize = "8";
    // Colours are stored as decimal numbers with blue in the high byte: 8388608 is 0x800000, a
    // dark blue, and 16711680 is 0xFF0000, a full blue. The output window test checks them as
    // QColor values.
    State().ReportBackColor = "16777215";
    State().ReportForeColor = "8388608";
    State().ReportHeadingBackColor = "16711680";
    State().ReportHeadingForeColor = "16777215";
    State().ReportOutputBackColor = "12632256";
  }
  // The level is a QVariant so that a test can store NULL, a definition with no level.
  void Define(const QString& title, const QString& sql, const QVariant& level) {
    Exec("INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES (?, ?, ?)", {title, sql, level});
  }
  // The caller owns the menu. Pending events are processed before it is returned, so the test sees
  // it as shown. The access state must be set before this call.
  std::unique_ptr<frmReports> OpenMenu() {
    auto menu = std::make_unique<frmReports>(nullptr);
    menu->Form_Load();
    menu->show();
    QCoreApplication::processEvents();
    return menu;
  }
  // The run list the menu's custom-report button opens: its titles and count.
  QStringList ListedFor(const QString& level, QString* count = nullptr) {
    // The level stays set after the call, so later windows in the same test see it too.
    State().UserAccessLevel = level;
    auto menu = OpenMenu();
    QStringList titles;
    // The lambda captures locals by reference; this works because Command1_Click below returns
    // only after the modal window has closed.
    ui->ExpectModalOf<frmRepQuery>([&](frmRepQuery& w) {
      w.show();
      for (int i = 0; i < w.List1->count(); ++i) titles << w.List1->item(i)->text();
      if (count) *count = w.Label2->text();
      w.Command5_Click();
      return 0;
    });
    // Calls the handler and does not click the button, so the list can be read for levels whose
    // button is disabled.
    menu->Command1_Click();
    return titles;
  }
};

TEST_F(CustomReportWindows, EachLevelListsTheDefinitionsItMayRun) {
  Define("  level one ", "SELECT 1", "1");
  Define("LEVEL TWO", "SELECT 2", "2");
  // With no level stored, the definition is listed for level 2 but not for 0 or 1.
  Define("NO LEVEL", "SELECT 3", QVariant());
  QString count;
  // The shipped definition is open to level 0, so it heads each list below.
  EXPECT_EQ(ListedFor("0", &count), QStringList({"CLOSED PURCHASE ORDERS BY MONTH"}));
  EXPECT_EQ(count, "1");
  EXPECT_EQ(ListedFor("1"), QStringList({"CLOSED PURCHASE ORDERS BY MONTH", "LEVEL ONE"}));
  EXPECT_EQ(ListedFor("2", &count),
            QStringList({"CLOSED PURCHASE ORDERS BY MONTH", "LEVEL ONE", "LEVEL TWO", "NO LEVEL"}));
  EXPECT_EQ(count, "4");
  // A super user runs what its level may run.
  State().IsSuperUser = true;
  EXPECT_EQ(ListedFor("1"), QStringList({"CLOSED PURCHASE ORDERS BY MONTH", "LEVEL ONE"}));
  EXPECT_EQ(ListedFor("0"), QStringList({"CLOSED PURCHASE ORDERS BY MONTH"}));
}

TEST_F(CustomReportWindows, TheMenuButtonIsForAdministratorsOrForAllWhenAllowed) {
  State().UserAccessLevel = "1";
  State().CustomReportsForAll = false;
  EXPECT_FALSE(OpenMenu()->Command1->isEnabled());
  State().CustomReportsForAll = true;
  EXPECT_TRUE(OpenMenu()->Command1->isEnabled());
  State().UserAccessLevel = "2";
  State().CustomReportsForAll = false;
  EXPECT_TRUE(OpenMenu()->Command1->isEnabled());

  // A super user is no administrator here; the level may come padded.
  const struct {
    const char* level;
    bool superUser;
    bool forAll;
    bool enabled;
  } cases[] = {{"1", true, false, false},  {"0", true, false, false},  {"0", true, true, true},
               {" 2", false, false, true}, {"2 ", false, false, true}, {"x", false, false, false},
               {"", false, false, false}};
  // Each case opens a menu of its own after its state is set. Blanks around the level are ignored,
  // so " 2" counts as 2, while "x" and an empty level give no access. Super user with level 0 gets
  // the button through forAll alone.
  for (const auto& c : cases) {
    State().UserAccessLevel = c.level;
    State().IsSuperUser = c.superUser;
    State().CustomReportsForAll = c.forAll;
    EXPECT_EQ(OpenMenu()->Command1->isEnabled(), c.enabled) << '"' << c.level << '"' << c.superUser << c.forAll;
  }
}

// The shipped definition, from the menu to the output window; the same rows
// on files and on the server.
TEST_F(CustomReportWindows, TheShippedReportShowsItsMonthsInTheOutputWindow) {
  const qint64 po8 = Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000008'").toLongLong();
  // The received cost is quantity times unit price, both stored as text: 2 x 1,250.5 = 2,501.00
  // despite the thousands comma. The second line has an empty quantity and adds 0, so the order's
  // total stays 2,501.00.
  AddLine(po8, 1, {{"RQty", "2"}, {"CPU", "1,250.5"}});
  AddLine(po8, 2, {{"RQty", ""}, {"CPU", "3"}});
  const qint64 po2 = Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000002'").toLongLong();
  AddLine(po2, 1, {{"RQty", "1"}, {"CPU", "0.5"}});
  auto menu = OpenMenu();
  menu->Check1->setChecked(false);
  // Kept outside the handlers because the file is checked after the output window has gone.
  QString snapshot;
  ui->ExpectModalOf<frmRepQuery>([&](frmRepQuery& list) {
    list.show();
    // The first title is already selected, so Command4_Click below runs the shipped report without
    // a selection step.
    EXPECT_EQ(list.List1->currentRow(), 0);
    // Queued inside the list's handler, since the output window opens on top of the list and
    // closes before it.
    ui->ExpectModalOf<frmOutput>([&](frmOutput& w) {
      w.show();
      QCoreApplication::processEvents();
      EXPECT_EQ(w.windowTitle(), "Report (Output) - CLOSED PURCHASE ORDERS BY MONTH");
      const ReportGrid g = GridTexts(*w.MFG1);
      EXPECT_EQ(g.columns, QStringList({"MONTH", "PURCHASE ORDERS", "RECEIVED COST"}));
      // The first row has a bare slash for its month: a closed order whose date gives neither year
      // nor month is still counted. Orders without line items cost 0.00.
      std::vector<QStringList> expected = {
          {" / ", "1", "0.00"}, {"2005/01", "1", "0.00"}, {"2005/02", "1", "2,501.00"}, {"2005/03", "1", "0.50"}};
      EXPECT_EQ(g.rows, expected);
      // Column 0 is the grid's fixed column, so the report's columns start at 1 and RECEIVED COST
      // is column 3. The tolerance of 15 twips is one pixel.
      EXPECT_NEAR(w.MFG1->ColWidth(0), 200, 15);
      EXPECT_NEAR(w.MFG1->ColWidth(3), 2500, 15);
      EXPECT_EQ(w.MFG1->BackColorFixed(), QColor(0, 0, 0xFF));
      EXPECT_EQ(w.MFG1->ForeColor(), QColor(0, 0, 0x80));
      EXPECT_EQ(w.MFG1->BackColorBkg(), QColor(0xC0, 0xC0, 0xC0));
      // On the server the window holds a snapshot file, on SQLite files it holds none. The path is
      // noted now and must no longer exist once the windows are closed.
      if (w.Snapshot()) snapshot = w.Snapshot()->Path();
      EXPECT_EQ(!snapshot.isEmpty(), OnServer());
      // The clicked cell's whole text becomes the tooltip; the copy takes it.
      w.MFG1->SetRow(3);
      // Row 0 holds the headings, so row 3 is the third month line, 2005/02, and column 3 its
      // cost.
      w.MFG1->SetCol(3);
      w.MFG1_Click();
      EXPECT_EQ(w.MFG1->toolTip(), "2,501.00");
      ui->ExpectMsgBox(MsgResult::OK, "Selected entry has been copied to your clipboard.", "Success");
      w.Command2_Click();
      EXPECT_EQ(QApplication::clipboard()->text(), "2,501.00");
      w.Command5_Click();
      return 0;
    });
    // Returns when the output window has been closed; the list is still open and is then closed by
    // its own button.
    list.Command4_Click();
    list.Command5_Click();
    return 0;
  });
  menu->Command1_Click();
  if (OnServer()) EXPECT_FALSE(QFileInfo::exists(snapshot));
}

TEST_F(CustomReportWindows, PromptsOpenInOrderAndCancelShowsNothing) {
  // SELCODE is used twice, but just one code prompt is scripted below; a second would find no
  // expectation.
  Define("BY TYPE AND CODE",
         "SELECT ItemNumber FROM Header WHERE ItemType = ~{SELTYPE}~ AND Code = ~{SELCODE}~ AND "
         "Supplier <> ~{SELCODE}~ AND CDate(CreatedOn) <= #{SELDATEEND}# ORDER BY ItemNumber",
         "0");
  frmRepQuery list;
  LoadCustomReportList(list);
  list.show();
  // Selected by title, because the shipped definition is in the same list.
  list.List1->setCurrentItem(list.List1->findItems("BY TYPE AND CODE", Qt::MatchExactly).value(0));
  QStringList asked;
  // The expectations are used up in the order they are queued, so this sequence is also the prompt
  // order under test. Returning 1 accepts a prompt, 0 cancels it.
  ui->ExpectModalOf<frmSelItem>([&](frmSelItem& w) {
    asked << w.Label1->text();
    // Typed in lower case on purpose: the answer must still match the stored PURCHASE ORDER.
    w.Combo1->setEditText("purchase order");
    w.Command3_Click();
    return 1;
  });
  ui->ExpectModalOf<frmDateRange>([&](frmDateRange& w) {
    // The range is accepted as the window offers it.
    asked << "dates";
    w.Command3_Click();
    return 1;
  });
  ui->ExpectModalOf<frmSelItem>([&](frmSelItem& w) {
    asked << w.Label1->text();
    w.Combo1->setEditText("maint");
    w.Command3_Click();
    return 1;
  });
  ui->ExpectModalOf<frmOutput>([&](frmOutput& w) {
    w.show();
    const ReportGrid g = GridTexts(*w.MFG1);
    EXPECT_EQ(g.rows, (std::vector<QStringList>{{"PO0000004"}, {"PO0000008"}}));
    w.Command5_Click();
    return 0;
  });
  list.Command4_Click();
  EXPECT_EQ(asked, QStringList({"Select an Item Type:", "dates", "Select Code:"}));

  // Cancelled at the second prompt: no output window opens (an unexpected
  // one would fail the script).
  ui->ExpectModalOf<frmSelItem>([&](frmSelItem& w) {
    w.Combo1->setEditText("purchase order");
    w.Command3_Click();
    return 1;
  });
  ui->ExpectModalOf<frmDateRange>([&](frmDateRange& w) {
    w.Command2_Click();
    return 0;
  });
  list.Command4_Click();
  // Nothing left over means that both prompts did open, so the run ended at the second and not
  // before it.
  EXPECT_TRUE(ui->Unused().isEmpty());
}

TEST_F(CustomReportWindows, TheOutputWindowKeepsItsButtonsAtTheBottomWhenResized) {
  frmOutput w;
  ReportGrid rows;
  rows.columns = QStringList({"A", "B"});
  rows.rows = {{"  padded  ", ""}, {"x", "y"}};
  w.ShowRows(rows);
  w.show();
  // Resized after it is shown; the events must be processed before the positions are read, or the
  // old layout would be measured.
  w.resize(TwipsToPx(9000), TwipsToPx(6000));
  QCoreApplication::processEvents();
  // Placed inside the window: the buttons keep the left margin (120) from
  // the bottom too, with no strip of the body below them, and the grid
  // reaches down to 100 above them.
  const int height = PxToTwips(w.height());
  // The sizes are read back from the window, so the checks hold for whatever size it really took.
  const int width = PxToTwips(w.width());
  EXPECT_NEAR(PxToTwips(w.Command5->x()), width - 750, 15);
  EXPECT_NEAR(PxToTwips(w.Command1->x()), 120, 15);
  for (QPushButton* b : {w.Command1, w.Command2, w.Command3, w.Command10, w.Command5}) {
    // QRect::bottom() is the last pixel row inside the button, one less than y + height; hence the
    // extra 1 in the gap.
    EXPECT_NEAR(PxToTwips(w.height() - b->geometry().bottom() - 1), 120, 15);
  }
  EXPECT_EQ(w.Command3->x(), TwipsToPx(1470));
  EXPECT_NEAR(PxToTwips(w.MFG1->height()), height - 600 - 990 - 100, 15);
  EXPECT_NEAR(PxToTwips(w.MFG1->width()), width - 90, 15);
  EXPECT_EQ(GridTexts(*w.MFG1).rows, rows.rows);
  // Blanks are copied as they are; an empty cell copies nothing.
  w.MFG1->SetRow(1);
  w.MFG1->SetCol(1);
  ui->ExpectMsgBox(MsgResult::OK, "Selected entry has been copied", "Success");
  w.Command2_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "  padded  ");
  // No message box is queued for the empty cell, and the clipboard must still hold the earlier
  // copy.
  w.MFG1->SetCol(2);
  w.Command2_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "  padded  ");
}

TEST_F(CustomReportWindows, TheOutputWindowsCsvButtonWritesTheCellsAsShown) {
  frmOutput w;
  ReportGrid rows;
  rows.columns = {"Supplier", "Total"};
  rows.rows = {{"ACME, INC.", "12.50"}, {"O\"NEIL", "3"}};
  w.ShowRows(rows);
  w.show();
  ASSERT_TRUE(w.Command3->isEnabled());
  const QString path = QDir(State().ActivePath).filePath("out.csv");
  // Gives the path the export's file prompt will answer with; it must be queued before the click,
  // like the message box.
  ui->ExpectFile(path);
  ui->ExpectMsgBox(MsgResult::OK, "Data successfully exported.", "Success");
  w.Command3->click();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each line, the headings too, ends with a comma before its CRLF. Cells holding a comma or a
  // quote are quoted, and quotes inside are doubled: O"NEIL becomes "O""NEIL".
  EXPECT_EQ(f.readAll(), QByteArray("Supplier,Total,\r\n\"ACME, INC.\",12.50,\r\n\"O\"\"NEIL\",3,\r\n"));
}

}  // namespace
}  // namespace veltrane::test
