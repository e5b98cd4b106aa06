#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValueAxis>

#include "../details/xlsx_reader.h"
#include "common/activity_log.h"
#include "common/main_db.h"
#include "mainwindow/ui/show_item.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "search/cost_history.h"
#include "search/ui/frm_cost_history.h"
#include "search_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class CostHistoryTest : public SearchTest {
 protected:
  // One item per cost, created on the given day, each with one line of the
  // part at that cost.
  void AddCosts(const QString& part, const std::vector<std::pair<QString, QString>>& createdAndCost,
                const QString& type = "PURCHASE ORDER", const QString& status = "OPEN") {
    for (const auto& [created, cost] : createdAndCost) {
      AddItem(QString("PO%1").arg(++items_, 7, 10, QChar('0')), type, status, "ACME", {{"CreatedOn", created}},
              {{{"ItemPN", part}, {"ItemMFGPN", "MV-" + part}, {"CPU", cost}}});
    }
  }
  CostHistory Read(const QString& part, CostPartKind kind = CostPartKind::ItemPart) {
    Database db = OpenMainDb();
    return ReadCostHistory(db, part, kind, "GATE VALVE");
  }
  // The listed rows: the lines between the two rules.
  static QStringList Listed(const CostHistory& h) {
    const qsizetype second = h.lines.lastIndexOf(QString(118, '-'));
    return h.lines.mid(4, second - 4);
  }
  static QStringList Figures(const CostHistory& h) {
    return h.lines.filter(QRegularExpression("^(Average|Highest|Lowest) Cost"));
  }
  static QString Log() {
    QFile f(QDir(State().HostLogPath).filePath(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  int items_ = 500;
};

TEST_F(CostHistoryTest, OnlyChangesAreListedWithTheAverageOfEveryLineAndTheRunningAverageCharted) {
  // Created out of order, and a zero cost that counts nowhere.
  AddCosts("VLV-100", {{"01/03/2024", "20"}, {"01/01/2024", "10"}, {"01/02/2024", "10"}, {"01/02/2024", "0"}});
  const CostHistory h = Read("vlv-100");  // without regard to case
  EXPECT_EQ(h.lines[0], "ITEM (PART NUMBER): vlv-100 - GATE VALVE");
  EXPECT_EQ(h.lines[2], "Date" + QString(101, ' ') + "Cost per Unit");
  const QStringList listed = Listed(h);
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[0], "01/01/2024   - PO0000502      OPEN" + QString(58, ' ') + ' ' + QString(20, ' ') + "10.00");
  EXPECT_EQ(listed[0].size(), 118);
  EXPECT_TRUE(listed[1].startsWith("01/03/2024   - PO0000501")) << listed[1].toStdString();
  EXPECT_EQ(h.listed, 2);
  EXPECT_EQ(Figures(h), (QStringList{"Average Cost: 13.33", "Highest Cost: 20.00", "Lowest Cost : 10.00"}));
  EXPECT_TRUE(h.lines.contains("Total of 2 data points."));
  EXPECT_EQ(h.lines.last(), "Note: Only dates where the unit cost has changed is listed on this report.");
  ASSERT_EQ(h.points.size(), 2u);
  EXPECT_DOUBLE_EQ(h.points[0].cost, 10);
  EXPECT_DOUBLE_EQ(h.points[0].average, 40.0 / 3);
  EXPECT_DOUBLE_EQ(h.points[0].runningAverage, 10);
  EXPECT_DOUBLE_EQ(h.points[1].cost, 20);
  EXPECT_DOUBLE_EQ(h.points[1].runningAverage, 15);
}

TEST_F(CostHistoryTest, TheChangeRuleComparesEachCostWithTheOneBeforeIt) {
  const struct {
    std::vector<QString> costs;
    int listed;
  } cases[] = {
      {{"10", "20", "10"}, 3},  // a cost that comes back is listed again
      {{"12.5", "12.50"}, 2},   // another text is a change
      {{" 12.5", "12.5 "}, 1},  // blanks around it are not
      {{"12.00", "12.00", "10.00", "12.00"}, 3},
      {{"5"}, 1},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString part = QString("P%1").arg(++n);
    std::vector<std::pair<QString, QString>> rows;
    int day = 0;
    for (const QString& cost : c.costs) rows.push_back({QString("02/%1/2024").arg(++day, 2, 10, QChar('0')), cost});
    AddCosts(part, rows);
    EXPECT_EQ(Read(part).listed, c.listed) << part.toStdString();
  }
}

TEST_F(CostHistoryTest, DatesAreOrderedAsDatesAndEveryTypeAndStatusCounts) {
  AddCosts("D-1", {{"01/02/2024", "7"}}, "QUOTE", "CLOSED");
  AddCosts("D-1", {{"12/30/2023", "9"}}, "REQUISITION", "OPEN");
  const QStringList listed = Listed(Read("D-1"));
  ASSERT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed[0].startsWith("12/30/2023")) << listed[0].toStdString();
  EXPECT_TRUE(listed[1].contains("CLOSED"));
}

TEST_F(CostHistoryTest, NoMatchingLineListsNoFigures) {
  AddCosts("ZERO", {{"01/01/2024", "0"}, {"01/02/2024", "abc"}});
  const CostHistory h = Read("ZERO");
  EXPECT_EQ(h.lines,
            (QStringList{"ITEM (PART NUMBER): ZERO - GATE VALVE", "", "Date" + QString(101, ' ') + "Cost per Unit",
                         QString(118, '-'), QString(118, '-'), "Total of 0 data points.", "",
                         "Note: Only dates where the unit cost has changed is listed on this report."}));
  EXPECT_TRUE(h.points.empty());
}

TEST_F(CostHistoryTest, TheChartStopsAt199PointsButTheFiguresCoverEveryListedRow) {
  std::vector<std::pair<QString, QString>> rows;
  const QDate start(2020, 1, 1);
  for (int i = 0; i < 250; ++i) {
    // The highest and the lowest lie beyond the chart's points.
    const double cost = i == 220 ? 900 : i == 230 ? 0.5 : 100 + i % 2;
    rows.push_back({start.addDays(i).toString("MM/dd/yyyy"), QString::number(cost)});
  }
  AddCosts("MANY", rows);
  const CostHistory h = Read("MANY");
  EXPECT_EQ(h.listed, 250);
  EXPECT_EQ(Listed(h).size(), 250);
  EXPECT_EQ(h.points.size(), 199u);
  EXPECT_TRUE(h.lines.contains("Total of 250 data points."));
  EXPECT_TRUE(h.lines.contains("Highest Cost: 900.00"));
  EXPECT_TRUE(h.lines.contains("Lowest Cost : 0.50"));
}

TEST_F(CostHistoryTest, OneCostAboveTenMillionIsItsOwnLowest) {
  AddCosts("BIG", {{"01/01/2024", "20000000"}});
  EXPECT_EQ(Figures(Read("BIG")),
            (QStringList{"Average Cost: 20000000.00", "Highest Cost: 20000000.00", "Lowest Cost : 20000000.00"}));
}

TEST_F(CostHistoryTest, TheMakersPartNumberMatchesItsOwnColumnAndQuotesAreText) {
  AddCosts("O'RING", {{"01/01/2024", "3"}});
  EXPECT_EQ(Read("O'RING").listed, 1);
  const CostHistory h = Read("MV-O'RING", CostPartKind::MakerPart);
  EXPECT_EQ(h.listed, 1);
  EXPECT_EQ(h.lines[0], "M/V PART NUMBER: MV-O'RING - GATE VALVE");
  EXPECT_EQ(Read("MV-O'RING").listed, 0);  // not an item part number
}

// The window, opened from the line grid's menu of the shown main window.
class CostHistoryWindow : public CostHistoryTest {
 protected:
  void SetUp() override {
    CostHistoryTest::SetUp();
    State().AutoSizeForms = false;
    main->show();
    AddCosts("VLV-100", {{"01/01/2024", "10"}, {"01/02/2024", "20"}});
    // A line's first row and its description row, as the item display
    // writes them.
    FlexGrid* g = main->grdLineItems;
    g->SetRows(4);
    g->SetCols(6);
    g->SetTextMatrix(1, 0, "001");
    g->SetTextMatrix(1, 1, "MV-VLV-100");
    g->SetTextMatrix(1, 4, "10.00");
    g->SetTextMatrix(2, 0, "001");  // repeated, so the grid merges it
    g->SetTextMatrix(2, 1, " VLV-100 : GATE VALVE");
    g->SetTextMatrix(3, 0, "002");
    g->SetTextMatrix(3, 1, "");
    g->SetTextMatrix(3, 4, "5.00");
    g->SetRow(1);
  }
};

TEST_F(CostHistoryWindow, EachEntryReadsItsPartFromTheGridAndShowsTheHistory) {
  ui->ExpectModalOf<frmCostHistory>([](frmCostHistory& w) {
    w.show();
    EXPECT_EQ(w.windowTitle(), "Cost History");
    EXPECT_EQ(w.Label4->text(), "Cost History for Item (Part Number) VLV-100:");
    EXPECT_TRUE(w.List1->item(0)->text().startsWith("ITEM (PART NUMBER): VLV-100 - "));
    EXPECT_EQ(w.m1->RowCount(), 2);
    EXPECT_EQ(w.m1->ColumnCount(), 3);
    EXPECT_DOUBLE_EQ(w.m1->Data(2, 1), 20);
    EXPECT_DOUBLE_EQ(w.m1->Data(2, 3), 15);
    EXPECT_EQ(w.m1->PointLabelSize(1), 7);
    EXPECT_TRUE(w.m1->isVisible());
    EXPECT_TRUE(w.List1->isVisible());
    return 0;
  });
  main->menCostHistory->trigger();
  ui->ExpectModalOf<frmCostHistory>([](frmCostHistory& w) {
    w.show();
    EXPECT_EQ(w.Label4->text(), "Cost History for M/V Part Number MV-VLV-100:");
    EXPECT_TRUE(w.Lines().contains("Total of 2 data points."));
    return 0;
  });
  main->menCostHistoryPart->trigger();
  EXPECT_EQ(ui->Asked().size(), 2u);

  // A line with neither an M/V part number nor a description row shows
  // nothing.
  main->grdLineItems->SetRow(3);
  main->menCostHistoryPart->trigger();
  main->menCostHistory->trigger();
  EXPECT_EQ(ui->Asked().size(), 2u);
}

// On a shown item, "by Item (PN)" takes the line's own stored part number;
// the text before ":" on its description row only stands in for a line that
// has none. The user right-clicks each line's first row in turn: the press
// makes that row current, so each history is that line's.
TEST_F(CostHistoryTest, TheItemEntryTakesTheStoredPartNumberOfTheLineUnderThePointer) {
  State().AutoSizeForms = false;
  struct Line {
    const char* part;
    const char* desc1;
    const char* shown;  // "" no window
  };
  const Line lines[] = {
      {"VLV-100", "GATE VALVE 2 IN", "VLV-100"},         // a description without the part
      {"FLT-20", "FLT-OLD : PLEATED FILTER", "FLT-20"},  // a description naming another part
      {"", "SEAL-9 : SHAFT SEAL", "SEAL-9"},             // no stored part: the description's
      {"", "", ""},                                      // neither: nothing shown
  };
  std::vector<QVariantMap> rows;
  int n = 0;
  for (const Line& l : lines) {
    rows.push_back(
        {{"ItemPN", l.part}, {"ItemMFGPN", QString("MV-%1").arg(++n)}, {"Desc1", l.desc1}, {"CPU", "5"}, {"Qty", "1"}});
  }
  AddItem("PO0000900", "PURCHASE ORDER", "OPEN", "ACME", {}, rows);
  main->resize(1000, 700);
  main->show();
  ShowItem(*main, "PO0000900");
  FlexGrid* g = main->grdLineItems;
  std::vector<int> firstRows;
  for (int r = 1; r < g->Rows(); ++r)
    if (g->TextMatrix(r, 1).startsWith("MV-")) firstRows.push_back(r);
  ASSERT_EQ(firstRows.size(), std::size(lines));
  g->SetRow(firstRows.back());  // the row selected before
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i].desc1);
    g->EnsureRowVisible(firstRows[i]);
    const QPoint at = g->visualRect(g->model()->index(firstRows[i], 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, g->viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
    ASSERT_TRUE(main->menPopup4->isVisible()) << "the menu of the row under the pointer";
    main->menPopup4->hide();
    EXPECT_EQ(g->Row(), firstRows[i]);
    const size_t asked = ui->Asked().size();
    if (*lines[i].shown) {
      const QString expected = "Cost History for Item (Part Number) " + QString(lines[i].shown) + ":";
      ui->ExpectModalOf<frmCostHistory>([expected](frmCostHistory& w) {
        w.show();
        EXPECT_EQ(w.Label4->text(), expected);
        return 0;
      });
    }
    main->menCostHistory->trigger();
    EXPECT_EQ(ui->Asked().size(), asked + (*lines[i].shown ? 1 : 0));
  }
  main->hide();
}

// A part whose lines carry no cost has no point to chart: the chart keeps
// its axes but writes no numbers on them; a part with points keeps its scale.
TEST_F(CostHistoryWindow, AChartWithoutPointsWritesNoValuesOnItsAxis) {
  AddCosts("FREE", {{"01/01/2024", "0"}});
  const struct {
    const char* part;
    int points;
    bool values;
  } cases[] = {{"VLV-100", 2, true}, {"FREE", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    frmCostHistory w(main.get(), c.part, CostPartKind::ItemPart);
    w.Form_Load();
    w.show();
    EXPECT_EQ(w.m1->RowCount(), c.points);
    const QList<QAbstractAxis*> axes = w.m1->Drawing()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* values = qobject_cast<QValueAxis*>(axes[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(values->isVisible());
    EXPECT_EQ(values->labelsVisible(), c.values);
    if (c.values) EXPECT_GE(values->max(), 20.0);  // the highest cost is on the scale
  }
}

TEST_F(CostHistoryWindow, AnUnreadableDatabaseIsReportedAndTheWindowStillOpens) {
  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not generate cost history chart.\r\n(", "RM415 : Generation Error");
  ui->ExpectModalOf<frmCostHistory>([](frmCostHistory& w) {
    w.show();
    EXPECT_EQ(w.List1->count(), 0);  // each try starts from an empty list
    return 0;
  });
  main->menCostHistory->trigger();
  EXPECT_EQ(Log().count("ERROR: RM415 : Generation Error"), 1);
}

TEST_F(CostHistoryWindow, TheReportLeavesByWorkbookClipboardAndPrintUnderItsOwnCodes) {
  frmCostHistory w(main.get(), "VLV-100", CostPartKind::ItemPart);
  w.Form_Load();
  w.show();
  QStringList opened;
  SetDesktopOpener([&](const QString& path) {
    opened << path;
    return true;
  });
  w.Command1_Click();
  ASSERT_EQ(opened.size(), 1);
  const XlsxSheet sheet = ReadXlsx(opened[0]);
  ASSERT_TRUE(sheet.ok);
  QString first = w.List1->item(0)->text();
  while (first.endsWith(' ')) first.chop(1);
  EXPECT_EQ(sheet.Text("A1"), first);
  EXPECT_TRUE(w.m1->isVisible());
  EXPECT_TRUE(w.List1->isVisible());

  // Named for the part; with no program to open it, the user is told where.
  EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(w.windowTitle().left(12)));
  SetDesktopOpener([](const QString&) { return false; });
  ui->ExpectMsgBox(MsgResult::OK, "The workbook has been saved as", "Workbook Saved");
  w.Command1_Click();
  EXPECT_TRUE(w.m1->isVisible());

  // A workbook that cannot be written is the export's failure, under its code.
  test::TempFolder temp;
  QFile blocker(temp.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  platform::SetWorkbookFolder(blocker.fileName() + "/workbooks");
  ui->ExpectMsgBox(MsgResult::OK, "An instance of excel could not be started properly.",
                   "RM412 : Object Creation Error");
  w.Command1_Click();
  EXPECT_TRUE(w.m1->isVisible());

  ui->ExpectMsgBox(MsgResult::Yes, "Do you want to copy the entire report?", "Copy to Clipboard");
  ui->ExpectMsgBox(MsgResult::OK, "Information has been copied to your clipboard.", "Success");
  w.Command3_Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), w.Lines().join("\r\n") + "\r\n");

  // No template in the program folder: the print's own code.
  QFile::remove(TemplatePath("tblrpt.htm"));
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM413 : Conversion Error");
  w.Command8_Click();
  EXPECT_FALSE(w.Label3->isVisible());
  EXPECT_TRUE(Log().contains("ERROR: RM413 : Conversion Error"));
}

}  // namespace
