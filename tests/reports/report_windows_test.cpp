// The report menu, the report window and the prompts, driven through their
// own handlers while shown; prompts are answered by the script.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

#include "common/database.h"
#include "common/twips.h"
#include "details/xlsx_reader.h"
#include "host/registry.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "reports/reports_fixture.h"
#include "reports/ui/frm_rep_display.h"
#include "reports/ui/frm_reports.h"
#include "reports/ui/report_prompts.h"

namespace veltrane::test {
namespace {

// Holds a loaded and visible report menu for each test. Windows opened from it are modal, so a
// test must script its answers before it calls the handler that opens them.
class ReportWindows : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    menu = std::make_unique<frmReports>(nullptr);
    menu->Form_Load();
    menu->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The menu is destroyed while the base fixture's data and window script still exist.
    menu.reset();
    ReportsTest::TearDown();
  }

  // Takes a menu number from 1 to 38 and finds the node by the entry's key, so the order of the
  // tree's nodes doesn't matter.
  void Select(int menuNumber) {
    const ReportEntry& e = ReportCatalogue()[menuNumber - 1];
    menu->TV1->SetSelectedItem(menu->TV1->NodeByKey(e.Key()));
  }
  // The report window as the run left it: its lines, then closed.
  void ExpectReportWindow(QStringList* lines) {
    // The handler runs later, inside the menu's call, so the list behind the pointer must live
    // until that call has returned. The lines are copied before the window is closed.
    ui->ExpectModalOf<frmRepDisplay>([lines](frmRepDisplay& w) {
      w.show();
      *lines = w.Lines();
      w.Command2_Click();
      return 1;
    });
  }
  static QString PreferenceStored() {
    // The read reports through the shared state, so the flag and the value of an earlier read are
    // cleared first; a stale flag would make a stored value look missing.
    State().RegistryValueMissing = false;
    State().RegistryValue.clear();
    ReadRegistrySetting(kPreferencesSubKey, "Pr_RepMax");
    return State().RegistryValueMissing.On() ? QString("(missing)") : State().RegistryValue;
  }

  std::unique_ptr<frmReports> menu;
};

TEST_F(ReportWindows, MenuHoldsFourGroupsAnd38EntriesWithUnbuiltOnesGreyed) {
  TreeView* tv = menu->TV1;
  // Four group nodes and 38 reports. Nodes are numbered from 1, as the loop below shows.
  ASSERT_EQ(tv->Count(), 42);
  const QStringList groups = {"Item Reports (25)", "Receiving Reports (6)", "Cost Reports (7)",
                              "Client-Specific Reports (0)"};
  QStringList seen;
  int enabled = 0;
  for (int i = 1; i <= tv->Count(); ++i) {
    TreeNode* n = tv->Node(i);
    EXPECT_FALSE(n->Expanded());
    // A node without a parent is a group; all others must carry the key of a catalogue entry.
    if (!n->Parent()) {
      seen << n->Text();
      continue;
    }
    const ReportEntry* e = ReportByKey(n->Key());
    ASSERT_NE(e, nullptr);
    // Group keys are N and the group number, so an entry of group 2 must hang under N2.
    EXPECT_EQ(n->Parent()->Key(), "N" + QString::number(e->group));
    const bool on = n->flags() & Qt::ItemIsEnabled;
    EXPECT_EQ(on, e->build != nullptr) << e->text;
    enabled += on;
  }
  EXPECT_EQ(seen, groups);
  EXPECT_EQ(enabled, 38);
  EXPECT_EQ(tv->SelectedItem(), nullptr);
  EXPECT_EQ(tv->NodeByKey("N1")->Children(), 25);
  EXPECT_EQ(tv->NodeByKey("N4")->Children(), 0);
  // Custom reports come later: their button offers nothing yet.
  EXPECT_FALSE(menu->Command1->isEnabled());

  menu->cmdExpandAll_Click();
  EXPECT_TRUE(tv->NodeByKey("N3")->Expanded());
  menu->cmdCollapseAll_Click();
  EXPECT_FALSE(tv->NodeByKey("N3")->Expanded());
}

TEST_F(ReportWindows, MaximisePreferenceIsStoredOnCloseAndReadAtLoad) {
  EXPECT_FALSE(menu->Check1->isChecked());
  menu->reject();  // Esc
  EXPECT_EQ(PreferenceStored(), "0");

  // A new window is needed to see the stored value, because the preference is read at load. Esc
  // above and the close button below must both store it.
  frmReports again(nullptr);
  again.Form_Load();
  again.show();
  again.Check1->setChecked(true);
  again.Command2_Click();
  EXPECT_EQ(PreferenceStored(), "1");

  frmReports third(nullptr);
  third.Form_Load();
  EXPECT_TRUE(third.Check1->isChecked());
}

TEST_F(ReportWindows, GroupNodesRunNothing) {
  // Three kinds of selection are tried with the button, the Return key and the double click: an
  // empty group, a filled group and no node at all. Nothing is scripted, so any window or message
  // would show up in the list checked at the end.
  menu->TV1->SetSelectedItem(menu->TV1->NodeByKey("N4"));
  menu->Command4_Click();
  menu->TV1_KeyDown(Qt::Key_Return);
  menu->TV1->SetSelectedItem(menu->TV1->NodeByKey("N1"));
  menu->TV1_DblClick();
  menu->TV1->SetSelectedItem(nullptr);
  menu->Command4_Click();
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(ReportWindows, SupplierReportRunsThroughThePromptIntoTheReportWindow) {
  AddFifteenItems();
  Select(8);
  // The prompt and the report window are both scripted before the double click, which returns only
  // after both have closed.
  ui->ExpectModalOf<frmSelItem>([](frmSelItem& w) {
    w.show();
    EXPECT_EQ(w.Label1->text(), "Select a Supplier:");
    // Suppliers in their stored case, once each, in alphabetical order.
    QStringList entries;
    for (int i = 0; i < w.Combo1->count(); ++i) entries << w.Combo1->itemText(i);
    // The differing spellings of one supplier are merged into a single entry, although the typed
    // answer below need not match its letter case.
    EXPECT_EQ(entries, QStringList({"", "", "(NO SUPPLIER SELECTED)", "Acme Supply", "Baker & Sons <Tools>",
                                    "O`NEIL PARTS", "Zenith Valves"}));
    EXPECT_TRUE(w.Combo1->currentText().isEmpty());
    w.Combo1->setEditText("acme supply");
    w.Command3_Click();
    return 1;
  });
  QStringList lines;
  ExpectReportWindow(&lines);
  menu->TV1_DblClick();
  // Seven lines stand above the items: title, time, a blank, the supplier's two, heading and rule.
  // Three open items, the closing rule and the total make twelve.
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines[0], "[08] ALL OPEN ITEMS (REQ/PO) FOR A SELECTED SUPPLIER.");
  EXPECT_EQ(lines[3], "Supplier: ACME SUPPLY");
  EXPECT_EQ(lines.last(), "Total Items:  3");
  EXPECT_FALSE(menu->Label3->isVisible());
  EXPECT_FALSE(menu->Picture4->isVisible());
}

TEST_F(ReportWindows, DateReportAsksForTheDayInTheRegionalOrderStartingAtYesterday) {
  AddFifteenItems();
  UseDateOrder(false);
  Select(31);
  ui->ExpectModalOf<frmSelAnything>([](frmSelAnything& w) {
    w.show();
    EXPECT_EQ(w.Label1->text(), "Enter Date (dd/mm/yyyy):");
    // The clock stands at 1 March 2024, so yesterday is the leap day.
    EXPECT_EQ(w.txtInput->text(), "29/02/2024");
    w.txtInput->setText("14/03/2005");
    w.Command3_Click();
    return 1;
  });
  QStringList lines;
  ExpectReportWindow(&lines);
  menu->Command4_Click();
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines[3], "DATE: 14/03/2005");
  // Read day first, two histories hold a receipt of 14 March: one piece at 2.125 and half a piece
  // whose cost is "abc". The first gives 2.125, shown as 2.13, and the second adds nothing.
  EXPECT_EQ(lines.last(), "Total Cost    : 2.13");
}

TEST_F(ReportWindows, CancelledPromptShowsNoWindowAndNoMessage) {
  Select(12);
  ui->ExpectModalOf<frmSelItem>([](frmSelItem& w) {
    w.show();
    w.Command15_Click();
    EXPECT_FALSE(w.Answer);
    return 0;
  });
  menu->Command4_Click();
  // The list of questions counts modal windows as well as messages, so the single entry is the
  // prompt itself.
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_FALSE(menu->Label3->isVisible());
}

TEST_F(ReportWindows, FailingSupplierListAfterAnEarlierAnswerRunsNoReport) {
  AddFifteenItems();
  State().RetryLimit = 2;
  // The supplier list is read before the prompt can show. Without the database the run therefore
  // ends at the prompt, with the list's own message and not the report's.
  RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM189 : Retrieval Error");
  Select(7);
  menu->Command4_Click();
  EXPECT_EQ(ui->Asked().size(), 1u);  // no report window, no RM152
  EXPECT_TRUE(Log().contains("ERROR: RM189 : Retrieval Error"));
}

TEST_F(ReportWindows, SelectionWindowReturnsTypedValueUpperCasedWithBackQuotes) {
  struct Case {
    QStringList entries;
    QString typed;                 // nullptr-like "\x01": keep what the window offers
    std::optional<QString> value;  // nullopt: no answer
    bool closed;
  };
  const Case cases[] = {
      {{"Only One"}, "\x01", "ONLY ONE", true},  // one entry is offered ready
      {{"A", "B"}, "  o'neil parts ", "O`NEIL PARTS", true},
      {{"A", "B"}, "NOT IN THE LIST", "NOT IN THE LIST", true},
      {{"A", "B"}, "   ", std::nullopt, false},  // blank keeps the window open
  };
  for (const Case& c : cases) {
    // A fresh window for each row, so that no answer or result is carried over from the row
    // before.
    frmSelItem w;
    w.SetEntries(c.entries);
    w.show();
    // The marker row skips the typing, which leaves the single entry the window has already put in
    // the box.
    if (c.typed != "\x01") w.Combo1->setEditText(c.typed);
    w.Command3_Click();
    // Must stop the test on a mismatch, since the value is read from the answer next.
    ASSERT_EQ(w.Answer.has_value(), c.value.has_value()) << c.typed.toStdString();
    if (c.value) EXPECT_EQ(w.Answer->value, *c.value) << c.typed.toStdString();
    // A window still open has the default result, which is not Accepted; this is how the blank row
    // shows that it was refused.
    EXPECT_EQ(w.result() == QDialog::Accepted, c.closed) << c.typed.toStdString();
  }
  frmSelAnything free;
  free.show();
  EXPECT_EQ(free.Label1->text(), "Enter a part number:");
  free.txtInput->setText(" bolt 'a' ");
  free.Command3_Click();
  ASSERT_TRUE(free.Answer);
  // The outer blanks go, the letters become capitals and each quote becomes a back-quote, the form
  // in which names such as O`NEIL PARTS are stored.
  EXPECT_EQ(free.Answer->value, "BOLT `A`");
}

TEST_F(ReportWindows, DateRangeOffersThirtyDaysAndRefusesAnEndBeforeTheStart) {
  UseDateOrder(false);
  ui->ExpectModalOf<frmDateRange>([](frmDateRange& w) {
    w.show();
    EXPECT_EQ(w.Text1->text(), "01/03/2024");  // day first, as the user reads dates
    // Thirty days before 1 March 2024 is 31 January, as February has 29 days in that year.
    EXPECT_EQ(w.Text2->text(), "31/01/2024");
    w.Command2_Click();
    return 0;
  });
  EXPECT_FALSE(ShowDateRangePrompt());

  ui->ExpectModalOf<frmDateRange>([this](frmDateRange& w) {
    w.show();
    // The two labels hold the range itself, month first even for a day-first user; Label3 is the
    // end and Label2 the start.
    w.Label3->setText("01/30/2024");  // the calendar's pick, one day before the start
    w.Label2->setText("01/31/2024");
    ui->ExpectMsgBox(MsgResult::OK, "Ending date must exceed Starting date.", "Invalid Range");
    w.Command3_Click();
    // A refused range leaves the window open with no result, so the same window can be corrected
    // and confirmed.
    EXPECT_EQ(w.result(), 0);
    w.Label3->setText("01/31/2024");
    w.Command3_Click();
    return w.result();
  });
  const PromptAnswer dates = ShowDateRangePrompt();
  ASSERT_TRUE(dates);
  // A range of a single day is accepted, and the answer keeps the month-first form although the
  // boxes show the day first.
  EXPECT_EQ(dates->dateStart, "01/31/2024");
  EXPECT_EQ(dates->dateEnd, "01/31/2024");
}

// The date boxes take no typing: they are drawn read-only in the window's
// colour, wide enough for a date, each with its calendar button beside it.
TEST_F(ReportWindows, DateBoxesLookReadOnlyBesideTheirCalendarButtons) {
  frmDateRange w;
  w.show();
  // Lets the layout settle, because the checks below compare positions and widths.
  QCoreApplication::processEvents();
  const std::pair<QLineEdit*, QPushButton*> rows[] = {{w.Text2, w.Command29}, {w.Text1, w.Command1}};
  for (const auto& [box, button] : rows) {
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->palette().color(QPalette::Base), w.palette().color(QPalette::Window))
        << box->toolTip().toStdString();
    // Qt's right edge is the last pixel inside the box, so neighbours that touch give 1 and an
    // overlap gives 0 or less.
    const int gap = button->geometry().left() - box->geometry().right();
    EXPECT_GE(gap, 0) << box->toolTip().toStdString();
    // 90 twips are 6 pixels at 96 dots per inch.
    EXPECT_LE(gap, TwipsToPx(90)) << box->toolTip().toStdString();
    EXPECT_EQ(button->geometry().center().y(), box->geometry().center().y());
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("00/00/0000"));
  }
}

// Opens the report window directly with given lines, without running a report. The window is built
// on the menu, so a test must let it go before TearDown; a local variable does that.
class ReportOutput : public ReportWindows {
 protected:
  // A report window holding these lines, shown.
  std::unique_ptr<frmRepDisplay> Display(const QStringList& lines) {
    auto w = std::make_unique<frmRepDisplay>(*menu);
    w->List1->addItems(lines);
    w->show();
    QCoreApplication::processEvents();
    return w;
  }
};

TEST_F(ReportOutput, ExportPutsEachLineInColumnAAsTextInAFixedFont) {
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString("  %1 line  ").arg(i);
  lines[4] = "  12.50";  // a number stays text
  auto w = Display(lines);
  QStringList opened;
  // Replaces the desktop's own opening of files: it records the path for reading the workbook
  // back, and true reports that a program took it.
  SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  w->Command1_Click();
  ASSERT_EQ(opened.size(), 1);
  const XlsxSheet sheet = ReadXlsx(opened[0]);
  ASSERT_TRUE(sheet.ok);
  // Row r holds list entry r - 1, so the figure put at index 4 is found in A5.
  for (int r = 1; r <= 200; ++r) {
    const QString ref = "A" + QString::number(r);
    // Leading blanks stay, so the columns line up as in the window;
    // trailing ones go.
    const QString expected = r == 5 ? QString("  12.50") : QString("  %1 line").arg(r);
    EXPECT_EQ(sheet.Text(ref), expected) << ref.toStdString();
    EXPECT_FALSE(sheet.cells.at(ref).number) << ref.toStdString();
    EXPECT_EQ(sheet.StyleOf(ref).font, "Courier") << ref.toStdString();
  }
  EXPECT_EQ(sheet.Text("A201"), "");
  EXPECT_NEAR(sheet.widths.at(1), 90, 1);
  EXPECT_TRUE(w->List1->isVisible());
}

TEST_F(ReportOutput, AWorkbookNoProgramOpensIsSavedAndTheUserToldWhere) {
  auto w = Display({"ITEMS BY SUPPLIER", "l2"});
  int opened = 0;
  SetDesktopOpener([&](const QString&) {
    ++opened;
    return false;
  });
  const QString folder = QDir::toNativeSeparators(platform::WorkbookFolder());
  // The file name starts with the report's first line. The expected text ends after it, so
  // whatever the name adds is left open.
  ui->ExpectMsgBox(MsgResult::OK, "The workbook has been saved as\r\n" + folder + "/ITEMS BY SUPPLIER ",
                   "Workbook Saved");
  w->Command1_Click();
  EXPECT_EQ(opened, 1);
  // A missing program is no failure: the user gets a plain notice, nothing is logged as an error,
  // and the file stays readable in its folder.
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);
  EXPECT_FALSE(Log().contains("ERROR"));
  const QStringList written = QDir(folder).entryList({"*.xlsx"}, QDir::Files);
  ASSERT_EQ(written.size(), 1);
  const XlsxSheet sheet = ReadXlsx(QDir(folder).filePath(written[0]));
  ASSERT_TRUE(sheet.ok);
  EXPECT_EQ(sheet.Text("A2"), "l2");
}

TEST_F(ReportOutput, AWorkbookThatCannotBeWrittenIsReportedOnce) {
  auto w = Display({"l1", "l2"});
  State().RetryLimit = 5;
  // The folder's place is taken by a file.
  test::TempFolder temp;
  QFile blocker(temp.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A folder can't be created beneath a plain file, so writing fails on every attempt and not just
  // the first.
  platform::SetWorkbookFolder(blocker.fileName() + "/workbooks");
  int opened = 0;
  SetDesktopOpener([&](const QString&) {
    ++opened;
    return true;
  });
  ui->ExpectMsgBox(MsgResult::OK, "An instance of excel could not be started properly.\r\n(Spreadsheet: ",
                   "RM406 : Object Creation Error");
  w->Command1_Click();
  EXPECT_EQ(opened, 0);
  // The limit of five tries must not lead to five reports; one log line and one message are
  // enough.
  EXPECT_EQ(Log().count("ERROR: RM406 : Object Creation Error"), 1);
  EXPECT_TRUE(w->List1->isVisible());
}

TEST_F(ReportOutput, ClipboardCopiesAllLinesOrTheSelectedOneOrNothing) {
  auto w = Display({"l1", "l2", "l3"});
  QClipboard* clip = QGuiApplication::clipboard();
  ui->ExpectMsgBox(MsgResult::Yes, "Do you want to copy the entire report?", "Copy to Clipboard");
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied to your clipboard.", "Success");
  w->Command3_Click();
  // Each line ends with a line break, the last one included, while the single line copied further
  // down has none.
  EXPECT_EQ(clip->text(), "l1\r\nl2\r\nl3\r\n");

  // No, with no line selected, empties the clipboard and still reports success.
  ui->ExpectMsgBox(MsgResult::No);
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied");
  w->Command3_Click();
  EXPECT_EQ(clip->text(), "");

  w->List1->setCurrentRow(1);
  ui->ExpectMsgBox(MsgResult::No);
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied");
  w->Command3_Click();
  EXPECT_EQ(clip->text(), "l2");

  // Cancel differs from No: the clipboard keeps the line copied before.
  ui->ExpectMsgBox(MsgResult::Cancel);  // no success message follows
  w->Command3_Click();
  EXPECT_EQ(clip->text(), "l2");
}

}  // namespace
}  // namespace veltrane::test
