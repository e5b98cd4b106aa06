/*
 * Shows two modal statistics windows: a bar chart of items per type, and a tree of boxes with
 * items per status. Each takes its figures from one read under the retry convention and is shown
 * only if that read succeeds. The type breakdown keeps its names and counts in two lists indexed
 * like the chart's columns, so that a click on a bar can be put into words. The status breakdown
 * builds its nine boxes from a table, then fills in their counts and each part's share of its
 * parent. Its boxes and connector lines are placed in the same twips, so they have to be moved
 * together.
 */
#include "search/ui/frm_statistics.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QVBoxLayout>

#include "common/formats.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "platform/ui/controls.h"
#include "search/item_statistics.h"

namespace veltrane {
namespace {

const QColor kPanel(64, 64, 64);

QPushButton* CloseButton(QWidget* parent, const QString& tip) {
  QPushButton* b = Button(parent, QString(), tip);
  b->setIcon(QIcon(QStringLiteral(":/icons/close.svg")));
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(TwipsToPx(580), TwipsToPx(480));
  return b;
}

}  // namespace

// --- Item type breakdown ----------------------------------------------------------

frmResource::frmResource(frmMain& main) : QDialog(&main) {
  setWindowTitle(QStringLiteral("Item Type Breakdown"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  resize(TwipsToPx(10950), TwipsToPx(7905));
  PaintGreyBody(this);
  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("ITEM TYPE BREAKDOWN"));
  outer->setContentsMargins(0, 0, 0, TwipsToPx(120));
  outer->setSpacing(0);
  picLogo = band.logo;
  Picture1 = band.title;
  Picture5 = band.fade;

  auto* body = new QVBoxLayout();
  body->setContentsMargins(TwipsToPx(120), TwipsToPx(60), TwipsToPx(120), 0);
  m1 = new Chart(this);
  m1->setToolTip(QStringLiteral("Category breakdown graph."));
  body->addWidget(m1, 1);
  auto* bottom = new QHBoxLayout();
  auto* captions = new QVBoxLayout();
  lblFilters = new QLabel(this);
  lblFilters->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  Label1 = new QLabel(QStringLiteral("No data point selected."), this);
  Label1->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  SetForeColor(Label1, QColor(0, 0, 0x80));
  Label1->setToolTip(QStringLiteral("Series information."));
  captions->addWidget(lblFilters);
  captions->addWidget(Label1);
  bottom->addLayout(captions, 1);
  Command3 = CloseButton(this, QStringLiteral("Click to close the item type breakdown screen."));
  bottom->addWidget(Command3, 0, Qt::AlignBottom);
  body->addLayout(bottom);
  outer->addLayout(body, 1);

  CopyMainLogo(&main, picLogo);
  CopyMainFade(&main, Picture5);
  // The point's row is ignored, because the chart has a single row and the series alone identifies
  // the type.
  connect(m1, &Chart::PointSelected, this, [this](int series, int) { m1_SeriesSelected(series); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// Series count from 1, and index 0 of both lists is a blank placeholder, hence the lower bound.
// The upper bounds cover a click while the lists hold nothing but that placeholder. With
// BreakdownTypes {"", "A", "B"} and BreakdownCounts {"", "7", "1"}, series 2 gives "The B type has
// 1 entry." and series 1 "The A type has 7 entries.".
void frmResource::m1_SeriesSelected(int series) {
  if (series < 1 || series >= BreakdownTypes.size() || series >= BreakdownCounts.size()) return;
  const QString& count = BreakdownCounts[series];
  Label1->setText("The " + BreakdownTypes[series] + " type has " + count +
                  (Val(count) == 1 ? QStringLiteral(" entry.") : QStringLiteral(" entries.")));
}

void frmResource::Command3_Click() { reject(); }

// Fills a window supplied by the caller and shows it. Returns false, without showing it, when the
// read fails; otherwise returns true once ShowModal has returned. The two status filters are taken
// from the main window's boxes before the first try, so every try uses the same values.
bool ShowItemTypeBreakdown(frmMain& main, frmResource& window) {
  Chart* chart = window.m1;
  const QString itemStatus = main.cboReqStatus->currentText();
  const QString approval = main.cboStatus->currentText();
  std::vector<TypeCount> rows;
  const bool read = RetryRead(failure::RM185, [&] {
    // Each try starts by resetting the lists and the chart, so nothing is left over from an
    // earlier use of the window. The single blank entry takes index 0, which lets the types
    // appended later share their index with the chart's columns.
    window.BreakdownTypes = QStringList{QString()};
    window.BreakdownCounts = QStringList{QString()};
    chart->SetColumnCount(1);
    chart->SetRowCount(1);
    chart->SetTitle(QStringLiteral("Item Type Breakdown"));
    chart->SetLegendVisible(true);
    chart->SetLegendColors(QColor(0, 0, 0), QColor(0, 180, 180));
    window.lblFilters->setText("Parameters: ITEM STATUS = " + itemStatus.trimmed() +
                               "; APPROVAL STATUS= " + approval.trimmed() + ".");
    Database db = OpenMainDb();
    rows = ReadTypeBreakdown(db, itemStatus, approval);
  });
  if (!read) return false;
  // Each type is a series of its own: a bar in the chart's one row, named
  // in the legend. With no items the chart stays empty.
  if (!rows.empty()) {
    // One column per type must exist before the loop below labels and fills the columns.
    chart->SetColumnCount(static_cast<int>(rows.size()));
    chart->SetRowCount(1);
  }
  for (size_t k = 0; k < rows.size(); ++k) {
    // rows counts from 0 and the chart from 1. The first type, k = 0, goes to column 1 and is also
    // appended at index 1 of both lists, behind the blank. Skipping a row in this loop would break
    // that match and make m1_SeriesSelected name the wrong type.
    const int column = static_cast<int>(k) + 1;
    const QString count = QString::number(rows[k].count);
    window.BreakdownTypes << rows[k].type;
    window.BreakdownCounts << count;
    chart->SetColumnLabel(column, rows[k].type);
    chart->SetData(1, column, static_cast<double>(rows[k].count));
    chart->SetPointLabelSize(column, 7);
  }
  Ui().ShowModal(&window);
  return true;
}

// --- Status breakdown ---------------------------------------------------------------

namespace {

// Twips of the window's design, placed in pixels.
QRect Design(int left, int top, int width, int height) {
  return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

// The dark panel behind the boxes, with the tree's connectors: dotted lines
// from each parent box to its children, an arrowhead pointing at the parent.
class TreePanel : public QWidget {
 public:
  // origin is the panel's top left corner in the window, in pixels. Painting subtracts it, because
  // the line coordinates are measured from the window while the painter draws from the panel's own
  // corner.
  TreePanel(QWidget* parent, QPoint origin) : QWidget(parent), origin_(origin) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), kPanel);
    // Lines in the window's twips, drawn on the panel: light enough to
    // show on it.
    const auto at = [this](int x, int y) { return QPoint(TwipsToPx(x), TwipsToPx(y)) - origin_; };
    p.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
    // Each row is x1, y1, x2, y2 in twips of the window. The long horizontals leave the open and
    // closed boxes at their right edge, the short verticals drop to the three children of each,
    // and the vertical at x 2760 joins the two branches. The ends follow the box table in
    // frmBreakdown: the NOT SUBMITTED box starts at 5760 and is 2295 wide, so its connector at
    // 6960 meets its top edge, y 2520, near the middle.
    const int lines[][4] = {{2520, 1920, 3000, 1920},  {5280, 1920, 11760, 1920},  {2760, 4800, 3000, 4800},
                            {5280, 4800, 11640, 4800}, {2760, 1920, 2760, 4800},   {6960, 1920, 6960, 2520},
                            {9360, 1920, 9360, 2520},  {11760, 1920, 11760, 2520}, {6840, 4800, 6840, 5280},
                            {9360, 4800, 9360, 5280},  {11640, 4800, 11640, 5280}};
    for (const auto& l : lines) p.drawLine(at(l[0], l[1]), at(l[2], l[3]));
    p.setPen(QPen(Qt::white, 1));
    // Two strokes run from each tip 120 twips to the right, one up and one down, so the heads
    // point left at the parent. The tips sit at the parents' right edges: the open box ends at
    // 3000 + 2295 = 5295, and its tip is at 5280.
    for (const QPoint tip : {QPoint(2520, 1920), QPoint(5280, 1920), QPoint(5280, 4800)}) {
      p.drawLine(at(tip.x(), tip.y()), at(tip.x() + 120, tip.y() - 120));
      p.drawLine(at(tip.x(), tip.y()), at(tip.x() + 120, tip.y() + 120));
    }
  }

 private:
  QPoint origin_;
};

// One row of the status tree: the box's corner in window twips, its fill, its title and the colour
// behind the title. The size is not stored, since it depends only on whether the box is the root.
struct BoxDesign {
  int left, top;
  QColor colour;
  const char* title;
  QColor band;
};

}  // namespace

frmBreakdown::frmBreakdown(frmMain& main) : QDialog(&main) {
  setWindowTitle(QStringLiteral("Item Status Breakdown"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(13125), TwipsToPx(7770));
  PaintGreyBody(this);
  // The band and its strip keep to the top; the panel and its boxes below
  // are placed by the design's twips.
  auto* top = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, top, QStringLiteral("ITEM STATUS BREAKDOWN"));
  top->setSpacing(0);
  top->addStretch(1);
  Picture10 = band.logo;
  Picture11 = band.title;
  picFade = band.fade;
  // The panel is a child of the window and is created before the boxes, which are its siblings. Qt
  // stacks later siblings on top, so the boxes cover the panel and the line ends that reach under
  // them.
  const QRect panel = Design(105, 1200, 12900, 5775);
  auto* tree = new TreePanel(this, panel.topLeft());
  tree->setGeometry(panel);

  const QColor cyan(128, 255, 255);
  const QColor green(128, 255, 128);
  // The order matters: counts and shares below are matched to these rows by index, and row 0 is
  // treated as the root. A row that is moved or added must be changed in all three arrays.
  const BoxDesign boxes[9] = {
      {240, 1320, Qt::white, "TOTAL ITEMS", QColor(0, 128, 128)},
      {3000, 1800, cyan, "OPEN ITEMS", QColor(192, 64, 0)},
      {3000, 4680, green, "CLOSED ITEMS", QColor(192, 64, 0)},
      {5760, 2520, cyan, "NOT SUBMITTED", QColor(128, 0, 128)},
      {8160, 2520, cyan, "SUBMITTED", QColor(128, 0, 128)},
      {10560, 2520, cyan, "APPROVED", QColor(128, 0, 128)},
      {5760, 5280, green, "COMPLETE", QColor(128, 64, 64)},
      {8160, 5280, green, "INCOMPLETE", QColor(128, 64, 64)},
      {10560, 5280, green, "CANCELLED", QColor(128, 64, 64)},
  };
  // Holds the addresses of the label members, so that the loop can store each label it creates in
  // the right one. The numbers do not follow the box order: the closed box at index 2 is Label15.
  std::array<QLabel**, 9> counts{&Label10, &Label11, &Label15, &Label12, &Label13,
                                 &Label14, &Label16, &Label17, &Label18};
  // The total has no share, so its slot is null and the loop must not write through it; the root
  // test below sees to that. The last three labels run backwards, from Label26 for COMPLETE to
  // Label24 for CANCELLED.
  std::array<QLabel**, 9> shares{nullptr,  &Label19, &Label20, &Label21, &Label22,
                                 &Label23, &Label26, &Label25, &Label24};
  for (int i = 0; i < 9; ++i) {
    const BoxDesign& d = boxes[i];
    const bool root = i == 0;
    auto* box = new QWidget(this);
    FillBackground(box, d.colour);
    // Placed by hand outside the layout, in window coordinates. The root is taller than the
    // others, 1815 twips against 1455, and its count sits lower and is inset by 120 twips on
    // either side.
    box->setGeometry(Design(d.left, d.top, 2295, root ? 1815 : 1455));
    auto* title = new QLabel(QString::fromLatin1(d.title), box);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    SetForeColor(title, Qt::white);
    FillBackground(title, d.band);
    // Two pixels are added to the bottom of the title strip after the conversion from twips.
    title->setGeometry(Design(0, 0, 2295, 225).adjusted(0, 0, 0, 2));
    auto* count = new QLabel(QStringLiteral("0"), box);
    count->setAlignment(Qt::AlignCenter);
    count->setFont(QFont(QStringLiteral("Courier New"), 18, QFont::Bold));
    count->setGeometry(root ? Design(120, 720, 2295 - 240, 495) : Design(0, 480, 2295, 495));
    *counts[i] = count;
    if (!root) {
      auto* share = new QLabel(QStringLiteral("0%"), box);
      share->setAlignment(Qt::AlignCenter);
      share->setFont(QFont(QStringLiteral("Courier New"), 14, QFont::Bold));
      SetForeColor(share, QColor(128, 128, 128));
      share->setGeometry(Design(0, 840, 2295, 495));
      *shares[i] = share;
    }
    Boxes[i] = box;
  }

  cmdExitFilter = CloseButton(this, QStringLiteral("Close."));
  cmdExitFilter->move(TwipsToPx(12450), TwipsToPx(7155));
  CopyMainLogo(&main, Picture10);
  CopyMainFade(&main, picFade);
  connect(cmdExitFilter, &QPushButton::clicked, this, [this] { cmdExitFilter_Click(); });
}

// Reads the counts and writes them to the boxes made by the constructor. When the read fails it
// returns false before touching a label, so the boxes keep their initial "0" and "0%".
bool frmBreakdown::LoadStatusBreakdown() {
  StatusCounts c;
  const bool read = RetryRead(failure::RM251, [&c] {
    // The connection is opened anew in each try and closed with it, and c is assigned only when
    // the whole read has succeeded.
    Database db = OpenMainDb();
    c = ReadStatusCounts(db);
  });
  if (!read) return false;
  const auto count = [](QLabel* label, int64_t n) {
    label->setText(FormatNumber(static_cast<double>(n), QStringLiteral("#,###,##0")));
  };
  count(Label10, c.total);
  count(Label11, c.open);
  count(Label15, c.closed);
  count(Label12, c.notSubmitted);
  count(Label13, c.submitted);
  count(Label14, c.approved);
  count(Label16, c.complete);
  count(Label17, c.incomplete);
  count(Label18, c.cancelled);
  // Shares are taken of the parent box, not of the grand total: open and closed of all items, the
  // next three of the open items, the last three of the closed ones. With 40 items, 32 of them
  // open and 1 of those not submitted, the open box shows "80.00%" and NOT SUBMITTED shows 1 of
  // 32, "3.13%".
  Label19->setText(ShareText(c.open, c.total));
  Label20->setText(ShareText(c.closed, c.total));
  Label21->setText(ShareText(c.notSubmitted, c.open));
  Label22->setText(ShareText(c.submitted, c.open));
  Label23->setText(ShareText(c.approved, c.open));
  // With no closed items the whole is 0, and these three read "0.00%".
  Label26->setText(ShareText(c.complete, c.closed));
  Label25->setText(ShareText(c.incomplete, c.closed));
  Label24->setText(ShareText(c.cancelled, c.closed));
  return true;
}

void frmBreakdown::cmdExitFilter_Click() { reject(); }

// The window lives on the stack for one showing, so the figures are read afresh each time. A
// failed load returns before the window appears, which keeps a tree of zeros from being taken for
// real counts.
void ShowStatusBreakdown(frmMain& main) {
  frmBreakdown window(main);
  if (!window.LoadStatusBreakdown()) return;
  Ui().ShowModal(&window);
}

}  // namespace veltrane
