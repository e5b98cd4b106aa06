#include "search/ui/frm_cost_history.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "lineitems/inventory_reads.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "reports/ui/report_lines_commands.h"

namespace veltrane {

frmCostHistory::frmCostHistory(frmMain* main, const QString& part, CostPartKind kind)
    : QDialog(main), main_(main), part_(part), kind_(kind) {
  setWindowTitle(QStringLiteral("Cost History"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(TwipsToPx(13050), TwipsToPx(8235));
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("COST HISTORY"));
  Picture3 = band.logo;
  Picture11 = band.fade;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(120), TwipsToPx(60), TwipsToPx(120), TwipsToPx(120));
  Label4 = new QLabel(this);
  Label4->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  SetForeColor(Label4, QColor(0, 0, 0x80));
  body->addWidget(Label4);

  // The export notice lies under the chart and the list: hiding both
  // uncovers it.
  auto* content = new QWidget(this);
  auto* contentCol = new QVBoxLayout(content);
  contentCol->setContentsMargins(0, 0, 0, 0);
  m1 = new Chart(content);
  m1->SetKind(Chart::Kind::Lines);
  m1->SetLegendVisible(true);
  // Its lines are 118 characters wide: the list scrolls sideways.
  List1 = ReportLinesList(content);
  // The chart and the list share the height between the caption and the
  // buttons equally.
  contentCol->addWidget(m1, 1);
  contentCol->addWidget(List1, 1);
  body->addWidget(OverExportNotice(this, content, Label1, Label2), 1);

  auto* row = new QHBoxLayout();
  Command1 = Button(this, QStringLiteral("Excel"), QStringLiteral("Click to export report to an excel spreadsheet."));
  Command3 = Button(this, QStringLiteral("Copy"),
                    QStringLiteral("Click to copy selected cell information to your clipboard."));
  Command8 = Button(this, QStringLiteral("Print"), QStringLiteral("Click to print report."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click here to close cost history."));
  Command1->setIcon(QIcon(QStringLiteral(":/icons/cmd/view_list.svg")));
  Command3->setIcon(QIcon(QStringLiteral(":/icons/cmd/clipboard.svg")));
  Command8->setIcon(QIcon(QStringLiteral(":/icons/cmd/print.svg")));
  Label3 = new QLabel(QStringLiteral("Generating report... please wait."), this);
  QFont busyFont(QStringLiteral("Arial"), 8, QFont::Bold);
  busyFont.setItalic(true);
  Label3->setFont(busyFont);
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/swirl.svg")).pixmap(16, 16));
  Label3->hide();
  Picture4->hide();
  row->addWidget(Command1);
  row->addWidget(Command3);
  row->addWidget(Command8);
  row->addWidget(Picture4);
  row->addWidget(Label3);
  row->addStretch(1);
  row->addWidget(Command2);
  body->addLayout(row);
  outer->addLayout(body, 1);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  Command2->setAutoDefault(false);
}

QStringList frmCostHistory::Lines() const {
  QStringList lines;
  for (int i = 0; i < List1->count(); ++i) lines << List1->item(i)->text();
  return lines;
}

void frmCostHistory::ResetChart() {
  m1->SetRowCount(0);
  m1->SetColumnCount(3);
  m1->SetColumnLabel(1, QStringLiteral("Unit Cost"));
  m1->SetColumnLabel(2, QStringLiteral("Average"));
  m1->SetColumnLabel(3, QStringLiteral("Running Average"));
  m1->SetPointLabelSize(1, 7);
}

void frmCostHistory::Form_Load() {
  CopyMainLogo(main_, Picture3);
  CopyMainFade(main_, Picture11);
  Label4->setText(kind_ == CostPartKind::ItemPart ? "Cost History for Item (Part Number) " + part_ + ":"
                                                  : "Cost History for M/V Part Number " + part_ + ":");
  // The description comes from the inventory add-in; a part it does not
  // hold has none.
  const QString description = GetInventoryPartDesc(part_);
  RunWithRetry(failure::RM415, QStringLiteral("Could not generate cost history chart."), [&] {
    List1->clear();
    ResetChart();
    Database db = OpenMainDb();
    const CostHistory history = ReadCostHistory(db, part_, kind_, description);
    List1->addItems(history.lines);
    m1->SetRowCount(static_cast<int>(history.points.size()));
    for (int k = 1; k <= static_cast<int>(history.points.size()); ++k) {
      const CostHistoryPoint& p = history.points[k - 1];
      m1->SetRowLabel(k, p.label);
      m1->SetData(k, 1, p.cost);
      m1->SetData(k, 2, p.average);
      m1->SetData(k, 3, p.runningAverage);
    }
  });
}

void frmCostHistory::Command1_Click() {
  ExportReportLines(Lines(), {m1, List1}, Label2, failure::RM412, windowTitle());
}

void frmCostHistory::Command3_Click() { CopyReportLines(*List1); }

void frmCostHistory::Command8_Click() {
  PrintReportLines(
      Lines(), main_,
      [this](bool busy) {
        Label3->setVisible(busy);
        Picture4->setVisible(busy);
      },
      failure::RM413);
}

void frmCostHistory::Command2_Click() { done(QDialog::Accepted); }

void ShowCostHistory(frmMain& main, CostPartKind kind) {
  FlexGrid* grid = main.grdLineItems;
  const int row = grid->Row();
  QString part;
  if (kind == CostPartKind::MakerPart) {
    part = grid->TextMatrix(row, 1).trimmed();
  } else if (row >= 0 && size_t(row) < main.lineItemParts.size() && !main.lineItemParts[size_t(row)].isEmpty()) {
    // The line's own part number, as stored; the description row below is
    // only the fallback for a line that has none.
    part = main.lineItemParts[size_t(row)];
  } else if (row + 1 < grid->Rows() && grid->TextMatrix(row + 1, 4).isEmpty()) {
    // The description row under the line's first row starts with the part
    // number (it repeats the line number, which the grid merges). A line
    // without one is followed by another line's first row or the totals,
    // which carry a cost or a caption there and no part number of this line.
    part = grid->TextMatrix(row + 1, 1).trimmed();
    if (const qsizetype colon = part.indexOf(':'); colon >= 0) part = part.left(colon).trimmed();
  }
  if (part.isEmpty()) return;
  frmCostHistory window(&main, part, kind);
  if (State().AutoSizeForms.On()) { window.resize(main.width() - TwipsToPx(600), main.height() - TwipsToPx(600)); }
  window.Form_Load();
  Ui().ShowModal(&window);
}

}  // namespace veltrane
