/*
 * Shows a report's rows in a grid and hands the grid's texts to the spreadsheet, CSV and print
 * exports. ShowRows shifts the data one row down and one column right to make room for the fixed
 * cells, and GridTexts undoes that shift, so the exports get what is on screen. The layout is kept
 * in twips and worked out again at each resize. The exports run inside the click handlers, which
 * repaint by hand to show progress.
 */
#include "customreports/ui/frm_output.h"

#include "customreports/report_export.h"
#include "customreports/ui/report_export_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QResizeEvent>

#include "common/twips.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"

namespace veltrane {

namespace {

constexpr int kButtonHeight = 480;  // twips
constexpr int kMargin = 120;

// A control placed in twips, as the window's layout gives it.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QPushButton* PictureButton(QWidget* parent, const QString& icon, const QString& tip) {
  QPushButton* b = Button(parent, QString(), tip);
  b->setIcon(QIcon(icon));
  b->setIconSize(QSize(TwipsToPx(360), TwipsToPx(360)));
  return b;
}

}  // namespace

frmOutput::frmOutput(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("Report (Output)"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  FillBackground(this, QColor(0xE0, 0xE0, 0xE0));

  // The export notices lie under the grid: the spreadsheet export hides the
  // grid to show them.
  Label1 = new QLabel(QStringLiteral("Exporting Report to Excel... Please wait."), this);
  // Sibling widgets stack in the order they are made, so both notice labels have to be created
  // before MFG1 to lie behind it.
  Label1->setFont(QFont(QStringLiteral("Arial"), 21));
  Label1->setAlignment(Qt::AlignCenter);
  Place(Label1, 0, 3240, 11415, 615);
  Label2 = new QLabel(QStringLiteral("0%"), this);
  Label2->setFont(QFont(QStringLiteral("Arial"), 21));
  Label2->setAlignment(Qt::AlignCenter);
  SetForeColor(Label2, QColor(0xFF, 0, 0));
  Place(Label2, 0, 3720, 11415, 615);

  Shape1 = new QFrame(this);
  FillBackground(Shape1, Qt::white);
  // Starting left of and above the window keeps those edges of the band out of sight. Its bottom
  // is at 1095 - 120 = 975 twips, just above the grid's top at 990.
  Place(Shape1, -240, -120, 13340, 1095);
  Picture1 = new QLabel(this);
  Picture1->setScaledContents(true);
  Place(Picture1, 0, 0, 1275, 930);
  Picture2 = new QLabel(this);
  Picture2->setText(QStringLiteral("REPORT OUTPUT"));
  QFont titleFont(QStringLiteral("Arial"), 14);
  titleFont.setBold(true);
  Picture2->setFont(titleFont);
  SetForeColor(Picture2, QColor(0, 0, 0x80));
  Picture2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Place(Picture2, 10440, 300, 2445, 420);

  MFG1 = new FlexGrid(this);
  MFG1->setFont(QFont(QStringLiteral("Arial"), 8));
  MFG1->SetFixedRows(1);
  MFG1->SetFixedCols(1);
  // One fixed row and column plus one ordinary one of each, until ShowRows sets the real counts.
  MFG1->SetRows(2);
  MFG1->SetCols(2);
  Place(MFG1, 0, 990, 13050, 6485);

  Command1 = PictureButton(this, QStringLiteral(":/icons/cmd/view_list.svg"),
                           QStringLiteral("Click to export report to an excel spreadsheet."));
  Command2 = PictureButton(this, QStringLiteral(":/icons/cmd/copy.svg"),
                           QStringLiteral("Click to copy selected cell information to your clipboard."));
  Command3 = PictureButton(this, QStringLiteral(":/icons/cmd/details.svg"),
                           QStringLiteral("Click to export report to a CSV file."));
  Command10 = PictureButton(this, QStringLiteral(":/icons/cmd/print.svg"), QStringLiteral("Click to PRINT report."));
  Command5 = PictureButton(this, QStringLiteral(":/icons/cmd/exit.svg"),
                           QStringLiteral("Click to close the report output screen."));
  Place(Command1, kMargin, 7575, 580, kButtonHeight);
  Place(Command2, 795, 7575, 580, kButtonHeight);
  Place(Command3, 1470, 7575, 580, kButtonHeight);
  Place(Command10, 2145, 7575, 580, kButtonHeight);
  Place(Command5, 12390, 7575, 580, kButtonHeight);

  Label3 = new QLabel(QStringLiteral("Processing... please wait."), this);
  QFont busy(QStringLiteral("Arial"), 8);
  busy.setBold(true);
  busy.setItalic(true);
  Label3->setFont(busy);
  Place(Label3, 3315, 7710, 4695, 255);
  Label3->hide();
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/swirl.svg")).pixmap(TwipsToPx(345), TwipsToPx(345)));
  Place(Picture4, 2880, 7665, 345, 345);
  Picture4->hide();

  // Form_Resize uses the controls without testing for null, so they are all made before the first
  // size is given.
  resize(TwipsToPx(13050), TwipsToPx(8235));
  connect(MFG1, &FlexGrid::Click, this, [this] { MFG1_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

// A window that is destroyed without having been closed through done() lets go of its snapshot
// here, with its other members.
frmOutput::~frmOutput() = default;

void frmOutput::ShowRows(const ReportGrid& rows) {
  MFG1->SetRedraw(false);
  // The extra column and row hold the fixed cells: 3 headings and 10 records make a grid of 4
  // columns by 11 rows.
  MFG1->SetCols(static_cast<int>(rows.columns.size()) + 1);
  MFG1->SetRows(static_cast<int>(rows.rows.size()) + 1);
  for (int c = 0; c < rows.columns.size(); ++c) MFG1->SetTextMatrix(0, c + 1, rows.columns[c]);
  QList<QStringList> body;
  body.reserve(static_cast<qsizetype>(rows.rows.size()));
  // The empty first text fills column 0 and moves each cell under its heading, which was written
  // to column c + 1.
  for (const QStringList& r : rows.rows) body.append(QStringList{QString()} + r);
  MFG1->FillRows(body);
  MFG1->SetRedraw(true);
}

void frmOutput::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

void frmOutput::Form_Resize() {
  // The window's inner size: the frame and title bar the window manager adds
  // lie outside it and are not known yet when the window is first sized, so
  // placing by the outer size left a strip of the body below the buttons.
  const int width = PxToTwips(this->width());
  const int height = PxToTwips(this->height());
  auto px = [](int twips) { return TwipsToPx(twips); };
  // A size that cannot be applied (a very small window) leaves the control
  // as it was.
  auto setWidth = [&](QWidget* w, int twips) {
    // Sizes only the width; the grid's height is set separately further down.
    if (twips > 0) w->resize(px(twips), w->height());
  };
  setWidth(Shape1, width + 200);
  setWidth(MFG1, width - 90);
  setWidth(Label1, width);
  setWidth(Label2, width);
  // The percentage starts at half the window's height and the notice 480 twips above it: for a
  // height of 8235 that is 4117 and 3637.
  Label2->move(Label2->x(), px(height / 2));
  Label1->move(Label1->x(), px(height / 2 - 480));
  // 12 twips to the pixel means 120 pixels to the inch; the title then stands 500 twips nearer the
  // right edge than at other densities.
  Picture2->move(px(TwipsPerPixelX() == 12 ? width - 2200 : width - 2700), Picture2->y());
  // The buttons keep the margin from the bottom that the first keeps from
  // the left.
  const int buttonTop = height - kButtonHeight - kMargin;
  // Places the whole row at one height and keeps each button's left edge; Command5 is then moved
  // again, because it follows the right edge.
  for (QPushButton* b : {Command1, Command2, Command5, Command10, Command3}) b->move(b->x(), px(buttonTop));
  Command5->move(px(width - 750), px(buttonTop));
  // 990 is the grid's top and 100 the gap above the buttons. A height of 8235 gives a button top
  // of 7635 and a grid height of 6545.
  const int gridHeight = buttonTop - 990 - 100;
  if (gridHeight > 0) MFG1->resize(MFG1->width(), px(gridHeight));
  Label3->move(Label3->x(), px(buttonTop + 135));
  Picture4->move(Picture4->x(), px(buttonTop + 90));
}

void frmOutput::MFG1_Click() { MFG1->setToolTip(MFG1->Text()); }

// The trimmed text serves only to detect a blank cell; what goes to the clipboard keeps its
// spaces.
void frmOutput::Command2_Click() {
  const QString text = MFG1->Text();
  if (text.trimmed().isEmpty()) return;
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(text);
  MsgBox(QStringLiteral("Selected entry has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Success"));
}

void frmOutput::Command5_Click() { done(QDialog::Rejected); }

// Releasing the snapshot here rather than in the destructor lets its file go as soon as the window
// closes, if no one else holds it, even while the window object lives on.
void frmOutput::done(int result) {
  // The rows shown are all there is: the snapshot they came from goes now.
  snapshot_.reset();
  QDialog::done(result);
}

// Reads the texts as shown, so dates that were converted for display reach the exports in the
// user's format. A grid with headings and no records gives an empty list of rows.
ReportGrid GridTexts(const FlexGrid& grid) {
  ReportGrid out;
  const int cols = grid.Cols();
  for (int c = 1; c < cols; ++c) out.columns << grid.TextMatrix(0, c);
  for (int r = 1; r < grid.Rows(); ++r) {
    QStringList cells;
    cells.reserve(cols - 1);
    for (int c = 1; c < cols; ++c) cells << grid.TextMatrix(r, c);
    out.rows.push_back(std::move(cells));
  }
  return out;
}

void frmOutput::Command1_Click() {
  // The notice lies behind the grid: hiding the grid uncovers it.
  Label2->setText(QStringLiteral("0%"));
  MFG1->hide();
  // The export holds the event loop until it returns, so the uncovered notice has to be painted
  // now, and again after each new percentage.
  PaintPendingNow();
  // Hiding the grid does not touch its texts, so they can still be read here.
  ExportReportToSpreadsheet(GridTexts(*MFG1), reportTitle_, [this](int percent) {
    Label2->setText(QString::number(percent) + '%');
    PaintPendingNow();
  });
  MFG1->show();
}

void frmOutput::Command3_Click() { ExportReportCsv(GridTexts(*MFG1)); }

void frmOutput::Command10_Click() {
  // Printing leaves the grid in view and reports its progress beside the buttons, through the
  // callback that replaces the label's text.
  Label3->show();
  Picture4->show();
  PaintPendingNow();
  PrintReportGrid(GridTexts(*MFG1), reportTitle_, mainWindow_, [this](const QString& text) {
    Label3->setText(text);
    PaintPendingNow();
  });
  Label3->hide();
  Picture4->hide();
}

}  // namespace veltrane
