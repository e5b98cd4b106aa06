// The reports after a day's work: a regular account asks for two orders
// from one supplier, the administrator approves both, part of the first
// arrives and the second arrives whole and closes. The reports, the custom
// report, the search and the breakdowns are then read through their
// windows, as the administrator reads them, and must show exactly that
// work: the same windows read before the work give the difference, since
// the sample holds other items of the same supplier and month.

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <map>

#include "admin/ui/frm_admin.h"
#include "common/text_compare.h"
#include "customreports/ui/frm_input_box.h"
#include "customreports/ui/frm_output.h"
#include "customreports/ui/frm_rep_edit.h"
#include "customreports/ui/frm_rep_query.h"
#include "details/xlsx_reader.h"
#include "platform/ui/desktop_open.h"
#include "reports/ui/frm_rep_display.h"
#include "reports/ui/frm_reports.h"
#include "reports/ui/report_prompts.h"
#include "road_steps.h"
#include "search/ui/frm_search.h"
#include "search/ui/frm_statistics.h"

namespace veltrane::test {
namespace {

const QString kSupplier = QStringLiteral("NORTHFIELD BEARING CO");

// --- Mouse work the shared controls do not offer ----------------------------------

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A click (or a double click) where the user sees the widget's point.
void MouseClick(QWidget* target, const QPoint& at, bool twice = false) {
  ASSERT_TRUE(target->isVisible());
  SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
  if (!twice) return;
  SendMouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  SendMouse(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The tree node whose text starts with `start`, clicked where it is drawn.
void ClickNode(TreeView* tree, const QString& start) {
  TreeNode* node = nullptr;
  for (int i = 1; i <= tree->Count() && !node; ++i)
    if (tree->Node(i)->Text().startsWith(start)) node = tree->Node(i);
  ASSERT_NE(node, nullptr) << "no node " << start.toStdString();
  tree->scrollToItem(node);
  const QRect cell = tree->visualItemRect(node);
  ASSERT_TRUE(cell.isValid() && tree->viewport()->rect().contains(cell.center())) << start.toStdString();
  MouseClick(tree->viewport(), cell.center());
  ASSERT_EQ(tree->SelectedItem(), node) << "the click did not select " << start.toStdString();
}

// The list entry starting with `start`, double-clicked where it is drawn.
void DoubleClickEntry(QListWidget* list, const QString& start) {
  QListWidgetItem* item = nullptr;
  for (int i = 0; i < list->count() && !item; ++i)
    if (list->item(i)->text().startsWith(start)) item = list->item(i);
  ASSERT_NE(item, nullptr) << "no entry " << start.toStdString();
  list->scrollToItem(item);
  MouseClick(list->viewport(), list->visualItemRect(item).center(), /*twice=*/true);
}

// --- Reading a report as its reader does --------------------------------------------

bool IsRule(const QString& line) { return line.size() >= 100 && line.count('-') == line.size(); }

// The lines between a report's two rules: its rows.
QStringList Rows(const QStringList& report) {
  const auto first = std::find_if(report.begin(), report.end(), IsRule);
  if (first == report.end()) return {};
  const auto second = std::find_if(first + 1, report.end(), IsRule);
  return QStringList(first + 1, second);
}

// A line under the second rule (a total), by its start.
QString Footer(const QStringList& report, const QString& start) {
  for (qsizetype i = report.size() - 1; i >= 0; --i)
    if (report[i].startsWith(start)) return report[i].mid(start.size()).trimmed();
  return {};
}

// A row's fields: columns stand apart by two blanks or more.
QStringList Fields(const QString& row) {
  static const QRegularExpression gap(QStringLiteral("\\s{2,}"));
  return row.trimmed().split(gap, Qt::SkipEmptyParts);
}

// The rows `after` holds beyond those of `before` (each row counted as often
// as it appears).
QStringList Added(const QStringList& before, const QStringList& after) {
  QStringList left = before;
  QStringList added;
  for (const QString& row : after)
    if (!left.removeOne(row)) added << row;
  return added;
}

double Amount(const QString& text) {
  QString digits = text.trimmed();
  digits.remove(',');
  bool ok = false;
  const double value = digits.toDouble(&ok);
  EXPECT_TRUE(ok) << "not an amount: " << text.toStdString();
  return value;
}

// The figures of the row whose first field is `name` (the counts or totals
// of a report by name); none without such a row.
std::vector<double> FiguresOf(const QStringList& rows, const QString& name) {
  for (const QString& row : rows) {
    const QStringList f = Fields(row);
    if (f.size() < 2 || f.first() != name) continue;
    std::vector<double> figures;
    for (qsizetype i = 1; i < f.size(); ++i) figures.push_back(Amount(f[i]));
    return figures;
  }
  return {};
}

// A report of totals by name, read before and after: exactly the rows of
// the names given changed, each figure by the amount given (a name without
// a row before counts from 0).
void ExpectRowsMoved(const QStringList& before, const QStringList& after,
                     const std::map<QString, std::vector<double>>& moves) {
  const QString shown = (before + QStringList{"--- after:"} + after).join("\n");
  QStringList changed;
  for (const QString& row : Added(Rows(before), Rows(after))) changed << Fields(row).first();
  changed.sort();
  QStringList names;
  for (const auto& [name, by] : moves) names << name;
  EXPECT_EQ(changed, names) << shown.toStdString();
  for (const auto& [name, by] : moves) {
    std::vector<double> was = FiguresOf(Rows(before), name);
    const std::vector<double> now = FiguresOf(Rows(after), name);
    if (was.empty()) was.assign(by.size(), 0);
    ASSERT_EQ(now.size(), by.size()) << name.toStdString() << "\n" << shown.toStdString();
    for (size_t i = 0; i < by.size(); ++i)
      EXPECT_DOUBLE_EQ(now[i], was[i] + by[i]) << name.toStdString() << " figure " << i << "\n" << shown.toStdString();
  }
}

// A report of costs by month: per month label, each supplier's (or cost
// centre's) amount and the month's total line.
struct MonthCosts {
  std::map<QString, double> suppliers;
  double total = 0;
};
std::map<QString, MonthCosts> CostsByMonth(const QStringList& report) {
  std::map<QString, MonthCosts> months;
  QString month;
  for (const QString& row : Rows(report)) {
    if (row.trimmed().isEmpty()) continue;
    if (row.contains("Month Total")) {
      months[month].total = Amount(Fields(row).last());
      continue;
    }
    if (!row.startsWith(' ')) month = row.left(15).trimmed();
    const QStringList f = Fields(row.mid(15));
    if (f.size() == 2) months[month].suppliers[f[0]] = Amount(f[1]);
  }
  return months;
}

// What the reports, breakdowns and listing show at one moment.
struct Readings {
  std::map<QString, QStringList> reports;  // by menu number ("[01]")
  QStringList statusCounts;                // the status breakdown's nine boxes, root first
  QString typeCount;                       // the type breakdown's words for purchase orders
};

class ReportsRoad : public Road {
 protected:
  // The report of the menu entry starting with `menuNumber`, run from the
  // open report menu, the supplier or the day it asks for answered in its
  // prompt (the road's supplier, today); returns the viewer's lines.
  QStringList RunFromMenu(frmReports& menu, const QString& menuNumber) {
    QStringList lines;
    ClickNode(menu.TV1, menuNumber);
    if (!menu.TV1->SelectedItem()) return lines;
    const QString entry = menu.TV1->SelectedItem()->Text();
    if (entry.contains("selected supplier")) AnswerSupplierPrompt();
    if (entry.contains("selected date")) AnswerDayPrompt(Today().toString("MM/dd/yyyy"));
    InWindow<frmRepDisplay>([&](frmRepDisplay& viewer) {
      lines = viewer.Lines();
      Click(viewer.Command2);
    });
    Click(menu.Command4);
    EXPECT_FALSE(lines.isEmpty()) << menuNumber.toStdString() << " showed nothing\n" << Prompts().toStdString();
    return lines;
  }

  void AnswerSupplierPrompt() {
    InWindow<frmSelItem>([](frmSelItem& prompt) {
      EXPECT_EQ(prompt.Label1->text(), "Select a Supplier:");
      Choose(prompt.Combo1, kSupplier);
      Click(prompt.Command3);
    });
  }

  void AnswerDayPrompt(const QString& day) {
    InWindow<frmSelAnything>([day](frmSelAnything& prompt) {
      EXPECT_EQ(prompt.Label1->text(), "Enter Date (mm/dd/yyyy):");
      Type(prompt.txtInput, day);
      Click(prompt.Command3);
    });
  }

  // The reports through the main window's report button, the status
  // breakdown from its menu and the type breakdown from the listing's count.
  Readings Read() {
    Readings r;
    InWindow<frmReports>([&](frmReports& menu) {
      Click(menu.cmdExpandAll);
      for (const char* number :
           {"[01]", "[02]", "[07]", "[14]", "[20]", "[21]", "[26]", "[30]", "[31]", "[32]", "[33]", "[35]", "[17]"})
        r.reports[number] = RunFromMenu(menu, number);
      Click(menu.Command2);
    });
    Click(Main().Command44);

    ui->ExpectModalOf<frmBreakdown>([&r](frmBreakdown& w) {
      ShowWindow(&w);
      for (QLabel* box :
           {w.Label10, w.Label11, w.Label15, w.Label12, w.Label13, w.Label14, w.Label16, w.Label17, w.Label18})
        r.statusCounts << box->text();
      Click(w.cmdExitFilter);
      return w.result();
    });
    ChooseMenu(Main().menBreakout);

    // The type breakdown follows the listing's filters: open items, any approval.
    ui->ExpectModalOf<frmResource>([&r](frmResource& w) {
      ShowWindow(&w);
      const int bar = int(w.BreakdownTypes.indexOf("PURCHASE ORDER"));
      w.m1->SelectPoint(bar, 1);  // the user's click on its bar
      r.typeCount = w.Label1->text();
      Click(w.Command3);
      return w.result();
    });
    MouseClick(Main().lblCount, Main().lblCount->rect().center());
    EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString() << "\n" << Prompts().toStdString();
    return r;
  }

  // The shown requisition approved in the approval window; returns the
  // order it became.
  QString ApproveListed(const QString& req) {
    SelectListed(req);
    InWindow<frmAppRej>([&](frmAppRej& w) {
      Answer(MsgResult::Yes, "Are you sure you want to approve Requisition Number #" + req + "?",
             "Approve Requisition?");
      ExpectOk("Item has been successfully approved.", "Success");
      Click(w.cmdApprove);
    });
    Click(Main().cmdApprove);
    const QString po = MainValue("SELECT ItemNumber FROM Header WHERE OrgReqNum = ?", {req});
    EXPECT_TRUE(WasAsked("(Requisition will be converted into Purchase Order #" + po + ")")) << Prompts().toStdString();
    return po;
  }

  // The custom report the administrator writes in the report editor: the
  // day's items of a chosen supplier with their ordered and received cost.
  static inline const QString kCustomTitle = QStringLiteral("TODAY BY SUPPLIER");
  static inline const QString kCustomSql = QStringLiteral(
      "SELECT H.ITEMNUMBER AS [ITEM], H.STATUS AS [STATUS], "
      "FORMAT(SUM(CDBL(D.QTY)*CDBL(D.CPU)),'#,###,##0.00') AS [ORDERED COST], "
      "FORMAT(SUM(CDBL(D.RQTY)*CDBL(D.CPU)),'#,###,##0.00') AS [RECEIVED COST] "
      "FROM HEADER H INNER JOIN DETAILS D ON D.REQHEADERID = H.ID "
      "WHERE H.SUPPLIER = '{SELSUPPLIER}' AND H.CREATEDON = '_!CD_' "
      "GROUP BY H.ITEMNUMBER, H.STATUS ORDER BY H.ITEMNUMBER");

  void WriteCustomReport() {
    InWindow<frmAdmin>([&](frmAdmin& admin) {
      InWindow<frmRepEdit>([&](frmRepEdit& editor) {
        InWindow<frmInputBox>([](frmInputBox& name) {
          Type(name.Text2, kCustomTitle);
          Click(name.Command2);
        });
        Click(editor.Command14);
        ASSERT_EQ(editor.SelectedTitle(), kCustomTitle);
        Type(editor.Text1, kCustomSql);
        Click(editor.Option2);
        Click(editor.Command17);
        EXPECT_FALSE(editor.Command17->isEnabled()) << "the save stored the definition";
        Click(editor.Command5);
      });
      Click(admin.Command13);
      Click(admin.Command2);
    });
    Click(Main().Command21);
  }

  // The custom report run from the report menu's custom button: the output
  // grid's headings and rows.
  ReportGrid RunCustomReport() {
    ReportGrid grid;
    InWindow<frmReports>([&](frmReports& menu) {
      InWindow<frmRepQuery>([&](frmRepQuery& list) {
        ClickEntry(list.List1, kCustomTitle);
        AnswerSupplierPrompt();
        InWindow<frmOutput>([&](frmOutput& output) {
          grid = GridTexts(*output.MFG1);
          Click(output.Command5);
        });
        Click(list.Command4);
        Click(list.Command5);
      });
      Click(menu.Command1);
      Click(menu.Command2);
    });
    Click(Main().Command44);
    return grid;
  }

  // The search window's entries for a phrase.
  QStringList Search(frmSearch& w, const QString& phrase, bool includeClosed) {
    SetTicked(w.Check1, includeClosed);
    Type(w.Text1, phrase);
    Click(w.Command1);
    const QStringList found = Entries(w.List1);
    EXPECT_EQ(w.Label4->text(), QString::number(found.size()) + (found.size() == 1 ? " Match." : " Matches."));
    return found;
  }
};

TEST_F(ReportsRoad, TheReportsSearchAndBreakdownsShowExactlyTheDaysOrders) {
  SetUpSite();
  StartAs(Account::Approver);
  const Readings before = Read();
  ASSERT_EQ(before.statusCounts.size(), 9);

  // Two requisitions to one supplier, of known lines and costs.
  StartAs(Account::Regular);
  const QString reqA = CreateRequisitionOf({{"GENERAL ITEM", {}, "RPT-SEAL-77", "PUMP SEAL KIT", "10", "12.5"},
                                            {"GENERAL ITEM", {}, "RPT-GASKET-12", "FLANGE GASKET 12 IN", "2", "40"}});
  ASSERT_TRUE(reqA.startsWith(kSiteRequisitionPrefix)) << reqA.toStdString() << "\n" << Prompts().toStdString();
  SelectListed(reqA);
  SubmitShown();
  const QString reqB = CreateRequisitionOf({{"GENERAL ITEM", {}, "RPT-COUPLING-3", "FLEX COUPLING 3 IN", "3", "100"},
                                            {"GENERAL ITEM", {}, "RPT-SHIM-KIT", "SHIM KIT", "4", "6.25"}});
  ASSERT_TRUE(reqB.startsWith(kSiteRequisitionPrefix)) << Prompts().toStdString();
  SelectListed(reqB);
  SubmitShown();

  // The administrator approves both; 4 of the first order's 10 seals
  // arrive, and the second order arrives whole and closes.
  StartAs(Account::Approver);
  const QString poA = ApproveListed(reqA);
  const QString poB = ApproveListed(reqB);
  ASSERT_TRUE(poA.startsWith(kSiteOrderPrefix)) << poA.toStdString() << "\n" << Prompts().toStdString();
  ASSERT_TRUE(poB.startsWith(kSiteOrderPrefix)) << poB.toStdString();
  SelectListed(poA);
  InWindow<frmReceive>([&](frmReceive& w) {
    EnterReceipt(w, {1, "4", "PS-RPT-1"});
    ExpectOk("Item(s) have been successfully received.");
    Click(w.cmdSave);
  });
  Click(Main().cmdReceive);
  SelectListed(poB);
  InWindow<frmReceive>([&](frmReceive& w) {
    Answer(MsgResult::Yes, "Mark all items as received and close this Purchase Order? ", "All Received Closure");
    ExpectOk("Purchase Order has been closed.", "P.O. Completed");
    Click(w.cmdReceiveAll);
  });
  Click(Main().cmdReceive);
  ASSERT_EQ(MainRows("SELECT ItemNumber, Status, ApprovalStatus FROM Header WHERE ItemNumber IN (?, ?) ORDER BY ID",
                     {poA, poB}),
            (QStringList{poA + "|OPEN|APPROVED", poB + "|CLOSED|COMPLETE"}))
      << Prompts().toStdString();
  const QString today = Today().toString("MM/dd/yyyy");
  // Costs as the lines were entered: the closed order's received cost, the
  // open order's outstanding lines.
  const double closedCost = 3 * 100 + 4 * 6.25;  // 325.00
  const QString month = QLocale::c().toString(Today(), "MMM yyyy");

  const Readings after = Read();

  // The listing by status: the open order joins the open items, the closed
  // one the closed items, each once.
  const auto& open0 = before.reports.at("[01]");
  const auto& open1 = after.reports.at("[01]");
  const QStringList newOpen = Added(Rows(open0), Rows(open1));
  ASSERT_EQ(newOpen.size(), 1) << newOpen.join("\n").toStdString();
  EXPECT_EQ(Fields(newOpen[0]), (QStringList{poA, today, "Marco Ortega", "OPEN", "APPROVED"}));
  EXPECT_TRUE(Added(Rows(open1), Rows(open0)).isEmpty()) << "no open item left the listing";
  EXPECT_EQ(Footer(open1, "Total Items:").toInt(), Footer(open0, "Total Items:").toInt() + 1);
  const QStringList newClosed = Added(Rows(before.reports.at("[02]")), Rows(after.reports.at("[02]")));
  ASSERT_EQ(newClosed.size(), 1) << newClosed.join("\n").toStdString();
  EXPECT_EQ(Fields(newClosed[0]), (QStringList{poB, today, "Marco Ortega", "CLOSED", today}));
  EXPECT_EQ(Footer(after.reports.at("[02]"), "Total Items:").toInt(),
            Footer(before.reports.at("[02]"), "Total Items:").toInt() + 1);

  // The supplier report: the supplier's two new orders, one open, one closed today.
  const auto& supplier1 = after.reports.at("[07]");
  EXPECT_TRUE(supplier1.contains("Supplier: " + kSupplier)) << supplier1.join("\n").toStdString();
  QStringList newForSupplier = Added(Rows(before.reports.at("[07]")), Rows(supplier1));
  ASSERT_EQ(newForSupplier.size(), 2) << newForSupplier.join("\n").toStdString();
  std::sort(newForSupplier.begin(), newForSupplier.end());
  EXPECT_EQ(Fields(newForSupplier[0]), (QStringList{poA, today, "Marco Ortega", "OPEN"}));
  EXPECT_EQ(Fields(newForSupplier[1]), (QStringList{poB, today, "Marco Ortega", "CLOSED", today}));
  EXPECT_EQ(Footer(supplier1, "Total Items:").toInt(), Footer(before.reports.at("[07]"), "Total Items:").toInt() + 2);

  // The counts by supplier, by approval status and by month of creation:
  // this supplier's count up by two, one more approved, one more complete,
  // two more this month; every other count unchanged.
  const auto moved = [&](const char* report, const std::map<QString, std::vector<double>>& moves) {
    SCOPED_TRACE(report);
    ExpectRowsMoved(before.reports.at(report), after.reports.at(report), moves);
  };
  moved("[14]", {{kSupplier, {2}}});
  moved("[21]", {{"APPROVED", {1}}, {"COMPLETE", {1}}});
  moved("[17]", {{month, {2}}});

  // The outstanding lines of the supplier's open approved orders: the open
  // order's two lines, the seals 6 short.
  const auto& outstanding0 = before.reports.at("[30]");
  const auto& outstanding1 = after.reports.at("[30]");
  // (The supplier's name heads its group, which is new when it had nothing outstanding.)
  QStringList newLines = Added(Rows(outstanding0), Rows(outstanding1));
  newLines.removeIf([](const QString& row) { return Fields(row).size() < 4; });
  ASSERT_EQ(newLines.size(), 2) << outstanding1.join("\n").toStdString();
  EXPECT_EQ(Fields(newLines[0]), (QStringList{poA, "RPT-SEAL-77", "6.0", "75.00"})) << newLines[0].toStdString();
  EXPECT_EQ(Fields(newLines[1]), (QStringList{poA, "RPT-GASKET-12", "2.0", "80.00"})) << newLines[1].toStdString();
  EXPECT_DOUBLE_EQ(Amount(Footer(outstanding1, "Total Items:")), Amount(Footer(outstanding0, "Total Items:")) + 8);
  EXPECT_DOUBLE_EQ(Amount(Footer(outstanding1, "Grand Total:")), Amount(Footer(outstanding0, "Grand Total:")) + 155);

  // The same report exported from the viewer: the workbook the desktop
  // opens holds the viewer's lines, one a row.
  QStringList exported;
  SetDesktopOpener([&exported](const QString& path) {
    exported << path;
    return true;
  });
  QStringList viewed;
  InWindow<frmReports>([&](frmReports& menu) {
    Click(menu.cmdExpandAll);
    ClickNode(menu.TV1, "[30]");
    AnswerSupplierPrompt();
    InWindow<frmRepDisplay>([&](frmRepDisplay& viewer) {
      viewed = viewer.Lines();
      Click(viewer.Command1);
      Click(viewer.Command2);
    });
    Click(menu.Command4);
    Click(menu.Command2);
  });
  Click(Main().Command44);
  ASSERT_EQ(exported.size(), 1) << Prompts().toStdString();
  const XlsxSheet sheet = ReadXlsx(exported[0]);
  ASSERT_TRUE(sheet.ok);
  QStringList cells;
  for (int r = 1; r <= viewed.size() + 1; ++r) cells << sheet.Text("A" + QString::number(r));
  QStringList expectedCells;
  for (QString line : viewed) {
    while (line.endsWith(' ')) line.chop(1);
    expectedCells << line;
  }
  EXPECT_EQ(cells, expectedCells + QStringList{QString()});
  EXPECT_TRUE(cells.filter(newLines[0].trimmed()).size() == 1) << "the part-received line is in the workbook";

  // The day's receipts: the open order's 4 seals and the closed order's two
  // lines, nothing else.
  const auto& received = after.reports.at("[31]");
  EXPECT_TRUE(Rows(before.reports.at("[31]")).isEmpty()) << before.reports.at("[31]").join("\n").toStdString();
  QStringList receivedItems, receipts;
  for (const QString& row : Rows(received)) {
    const QStringList f = Fields(row);
    if (f.size() == 1 && !row.startsWith(' ')) receivedItems << f[0];
    if (f.size() == 5) receipts << f.join('|');
  }
  receipts.sort();
  // The items come as their lines' histories sort, descending (equal ones by
  // item number): the receipt stamps hold the time of day, so which order
  // comes first depends on the second each order was received in.
  QStringList histories = MainRows(
      "SELECT d.RecvHist, h.ItemNumber FROM Details d INNER JOIN Header h ON h.ID = d.ReqHeaderID "
      "WHERE h.ItemNumber IN (?, ?) AND d.RecvHist <> '' ORDER BY d.DetailID",
      {poA, poB});
  ASSERT_EQ(histories.size(), 3);
  std::sort(histories.begin(), histories.end(), [](const QString& a, const QString& b) {
    const int c = CompareNoCase(a.section('|', 0, -2), b.section('|', 0, -2));
    return c != 0 ? c > 0 : a.section('|', -1) < b.section('|', -1);
  });
  QStringList expectedItems;
  for (const QString& h : histories) {
    if (expectedItems.isEmpty() || expectedItems.back() != h.section('|', -1)) expectedItems << h.section('|', -1);
  }
  EXPECT_EQ(receivedItems, expectedItems) << received.join("\n").toStdString();
  EXPECT_EQ(QSet<QString>(receivedItems.begin(), receivedItems.end()), (QSet<QString>{poA, poB}));
  EXPECT_EQ(receipts,
            (QStringList{kSupplier + "|RPT-COUPLING-3|3.0|100.00|300.00", kSupplier + "|RPT-SEAL-77|4.0|12.50|50.00",
                         kSupplier + "|RPT-SHIM-KIT|4.0|6.25|25.00"}))
      << received.join("\n").toStdString();
  EXPECT_EQ(Footer(received, "Total Quantity:"), "11.0");
  EXPECT_EQ(Footer(received, "Total Cost    :"), "375.00");

  // The costs by month: this month's total and the supplier's amount in it
  // move by the closed order's received cost; the open order adds nothing.
  const auto costs0 = CostsByMonth(before.reports.at("[33]"));
  const auto costs1 = CostsByMonth(after.reports.at("[33]"));
  ASSERT_TRUE(costs1.count(month)) << after.reports.at("[33]").join("\n").toStdString();
  const MonthCosts was = costs0.count(month) ? costs0.at(month) : MonthCosts{};
  const MonthCosts now = costs1.at(month);
  EXPECT_DOUBLE_EQ(now.total, was.total + closedCost);
  const double supplierWas = was.suppliers.count(kSupplier) ? was.suppliers.at(kSupplier) : 0;
  EXPECT_DOUBLE_EQ(now.suppliers.at(kSupplier), supplierWas + closedCost);
  EXPECT_DOUBLE_EQ(Amount(Footer(after.reports.at("[33]"), "Grand Total:")),
                   Amount(Footer(before.reports.at("[33]"), "Grand Total:")) + closedCost);
  for (const auto& [label, m] : costs0) {
    if (label != month) { EXPECT_DOUBLE_EQ(costs1.at(label).total, m.total) << label.toStdString(); }
  }

  // The same costs by supplier alone and by cost centre (the lines were
  // entered without one), the received ones and the outstanding ones.
  moved("[32]", {{kSupplier, {closedCost}}});
  EXPECT_DOUBLE_EQ(Amount(Footer(after.reports.at("[32]"), "Grand Total:")),
                   Amount(Footer(before.reports.at("[32]"), "Grand Total:")) + closedCost);
  const auto byCentre0 = CostsByMonth(before.reports.at("[35]"));
  const auto byCentre1 = CostsByMonth(after.reports.at("[35]"));
  ASSERT_TRUE(byCentre1.count(month)) << after.reports.at("[35]").join("\n").toStdString();
  const MonthCosts centreWas = byCentre0.count(month) ? byCentre0.at(month) : MonthCosts{};
  EXPECT_DOUBLE_EQ(byCentre1.at(month).total, centreWas.total + closedCost);
  EXPECT_DOUBLE_EQ(byCentre1.at(month).suppliers.at("NONE"),
                   (centreWas.suppliers.count("NONE") ? centreWas.suppliers.at("NONE") : 0) + closedCost);
  moved("[26]", {{"NONE", {11, 375}}});
  moved("[20]", {{"NONE", {8, 155}}});
  EXPECT_DOUBLE_EQ(Amount(Footer(after.reports.at("[20]"), "Grand Total       :")),
                   Amount(Footer(before.reports.at("[20]"), "Grand Total       :")) + 155);

  // The status breakdown: two more items, one open and approved, one closed
  // and complete; the type breakdown of open items one more order.
  const auto count = [](const QStringList& boxes, int i) { return int(Amount(boxes[i])); };
  ASSERT_EQ(after.statusCounts.size(), 9);
  const int more[9] = {2, 1, 1, 0, 0, 1, 1, 0, 0};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(count(after.statusCounts, i), count(before.statusCounts, i) + more[i]) << "box " << i;
  static const QRegularExpression entries("has (\\d+) entr");
  EXPECT_EQ(entries.match(after.typeCount).captured(1).toInt(), entries.match(before.typeCount).captured(1).toInt() + 1)
      << before.typeCount.toStdString() << " / " << after.typeCount.toStdString();

  // The custom report the administrator writes: the day's two orders of the
  // supplier with their costs.
  WriteCustomReport();
  const ReportGrid custom = RunCustomReport();
  EXPECT_EQ(custom.columns, (QStringList{"ITEM", "STATUS", "ORDERED COST", "RECEIVED COST"}));
  const std::vector<QStringList> expected = {{poA, "OPEN", "205.00", "50.00"}, {poB, "CLOSED", "325.00", "325.00"}};
  EXPECT_EQ(custom.rows, expected);

  // The search finds the open order by its number and by a part, the
  // closed one only with closed items included; a double click brings the
  // open order up in the listing.
  InWindow<frmSearch>([&](frmSearch& w) {
    const QString entryA = poA + " : PURCHASE ORDER - " + kSupplier;
    EXPECT_EQ(Search(w, poA, false), QStringList{entryA});
    EXPECT_EQ(Search(w, "rpt-seal-77", false), QStringList{entryA});
    EXPECT_TRUE(Search(w, "RPT-SHIM-KIT", false).isEmpty()) << "closed items are left out";
    EXPECT_EQ(Search(w, "RPT-SHIM-KIT", true), QStringList{poB + " : PURCHASE ORDER - " + kSupplier});
    EXPECT_EQ(Search(w, "PS-RPT-1", true), QStringList{entryA}) << "the receipt's packing slip";
    EXPECT_EQ(Search(w, "RPT-", false), QStringList{entryA});
    DoubleClickEntry(w.List1, poA);
    Click(w.Command15);
  });
  // Another item shown first, so that the double click has something to change.
  for (const QString& number : Listed()) {
    if (number == poA) continue;
    SelectListed(number);
    break;
  }
  Click(Main().Command19);
  EXPECT_EQ(ShownNumber(), poA) << "the double click showed the found order";
  EXPECT_TRUE(ui->Unused().isEmpty()) << ui->Unused().join("\n").toStdString();
}

}  // namespace
}  // namespace veltrane::test
