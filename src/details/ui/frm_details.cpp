/*
 * Builds the item details dialog in code, fills it from the database while it is being
 * constructed, and serves its clicks and keys. The item is the one whose number stands in the main
 * window at that moment. The widgets must exist before Form_Load runs, since it writes straight
 * into them; it then loads the header and the lines as two separate reads, each with its own
 * failure report. Loaded values stay in the labels, in the grid and in lines_, and the clipboard
 * and spreadsheet exports take them from there without reading the database again.
 */
#include "details/ui/frm_details.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <cmath>

#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/frm_data_zoom.h"
#include "reports/report_output.h"

namespace veltrane {
namespace {
// Sizes and places in this window are in twips and pass through TwipsToPx; at 15 twips to the
// pixel this width is 810 pixels.
constexpr int kWindowWidth = 12150;
constexpr int kWindowHeight = 8940;
// Has to match the number of entries in DetailGridTitles and DetailLineCells, because the loops
// below index both lists up to it.
constexpr int kGridCols = 9;
constexpr int kHistoryCol = 8;
constexpr int kMarkCol = 7;
// The two zero widths hide the line's ID (column 6) and the receipt history (column 8). Their text
// is still in the grid, and the double-click handler reads the history from there.
constexpr int kWidths[kGridCols] = {660, 5900, 1215, 1180, 1305, 1005, 0, 300, 0};
constexpr int kAligns[kGridCols] = {flexAlignLeftCenter,  flexAlignLeftCenter,  flexAlignLeftCenter,
                                    flexAlignRightCenter, flexAlignRightCenter, flexAlignRightCenter,
                                    flexAlignGeneral,     flexAlignRightCenter, flexAlignGeneral};
// Stands in each value label until the header is loaded. It stays there when the load fails, and
// then also goes out with the clipboard text.
const QString kPlaceholder = QStringLiteral("---");

// Takes 0xRRGGBB apart from the top byte down: 0x00C800 gives red 0, green 200, blue 0.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QFont ArialFont(bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}
}  // namespace

frmDetails::frmDetails(frmMain& main, QWidget* parent) : QDialog(parent ? parent : &main), main_(main) {
  setWindowTitle(QStringLiteral("Item Details"));
  // With these flags the title bar has no close button, so the window is left through Command2 or
  // the keys handled in eventFilter.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(kWindowWidth), TwipsToPx(kWindowHeight));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);

  Shape1 = new ShapeFrame(this);
  Shape1->SetBackColor(QColor(0, 0, 128));
  Shape1->SetBorderColor(QColor(0, 0, 128));
  // The band starts outside the window and ends beyond its right edge (-240 + 12495 = 12255,
  // against a width of 12150), so only its lower border falls inside.
  Shape1->setGeometry(TwipsToPx(-240), TwipsToPx(-120), TwipsToPx(12495), TwipsToPx(1095));
  Picture1 = new QLabel(this);
  Picture1->move(0, 0);
  Picture1->resize(TwipsToPx(4000), TwipsToPx(960));
  Picture2 = new QLabel(this);
  Picture2->setGeometry(TwipsToPx(10250), TwipsToPx(330), TwipsToPx(1830), TwipsToPx(285));
  Picture2->setPixmap(QIcon(QStringLiteral(":/icons/swirl.svg")).pixmap(Picture2->size()));
  picFade = new QLabel(this);
  picFade->setGeometry(TwipsToPx(-120), TwipsToPx(960), TwipsToPx(13000), TwipsToPx(180));
  picFade->setScaledContents(true);

  BuildHeader();
  BuildGrid();

  Picture7 = new QLabel(this);
  Picture7->setGeometry(TwipsToPx(120), TwipsToPx(7880), TwipsToPx(9255), TwipsToPx(330));
  Picture7->setPixmap(QIcon(QStringLiteral(":/icons/fade.svg")).pixmap(Picture7->size()));
  Picture7->setScaledContents(true);

  // The buttons of the bottom row share size, height and style; only icon, tip and left edge
  // differ.
  auto pictureButton = [this](const QString& icon, const QString& tip, int left) {
    QPushButton* b = Button(this, QString(), tip);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(TwipsToPx(360), TwipsToPx(360)));
    b->setGeometry(TwipsToPx(left), TwipsToPx(8350), TwipsToPx(580), TwipsToPx(480));
    b->setStyleSheet(QStringLiteral("QPushButton { background: white; }"));
    return b;
  };
  Command31 = pictureButton(QStringLiteral(":/icons/cmd/clipboard.svg"),
                            QStringLiteral("Copy details to your clipboard."), 120);
  Command1 = pictureButton(QStringLiteral(":/icons/cmd/reports.svg"),
                           QStringLiteral("Click to export item details to an excel spreadsheet."), 780);
  Command2 = pictureButton(QStringLiteral(":/icons/close.svg"), QStringLiteral("Close details screen."), 11450);

  connect(Command31, &QPushButton::clicked, this, [this] { Command31_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(grdReceive, &FlexGrid::DblClick, this, [this] { grdReceive_DblClick(); });
  // The dialog filters its own events, so eventFilter sees a key press before QDialog applies its
  // own handling of Enter and Escape.
  installEventFilter(this);

  Form_Load();
}

void frmDetails::BuildHeader() {
  Picture4 = new QWidget(this);
  Picture4->setGeometry(TwipsToPx(-240), TwipsToPx(1100), TwipsToPx(12405), TwipsToPx(2680));
  Picture4->setAutoFillBackground(true);
  QPalette pal = Picture4->palette();
  pal.setColor(QPalette::Window, QColor(240, 240, 240));
  Picture4->setPalette(pal);

  // Places are relative to the panel, which starts 240 twips left of the
  // window; the columns are moved in by that much so they read as laid out.
  struct Cell {
    // Addresses of the member pointers, so that one loop can create each label and store it under
    // its member name. Until the loop has run, those members point to no label and must not be
    // used.
    QLabel** caption;
    const char* text;
    QLabel** value;
    int column;
    int top;
  };
  const Cell cells[] = {
      {&Label7, "Item Type:", &Label12, 0, 100},
      {&Label6, "Item:", &Label1, 0, 340},
      {&Label8, "Status:", &Label2, 0, 700},
      {&Label9, "Approval Status:", &Label3, 0, 940},
      {&Label10, "Original Requisition No.:", &Label4, 0, 1300},
      {&Label11, "Associated Project:", &Label5, 0, 1540},
      {&Label13, "Created On:", &Label17, 1, 100},
      {&Label14, "Created By:", &Label18, 1, 340},
      {&Label21, "Submitted On:", &Label27, 1, 720},
      {&Label22, "Submitted By:", &Label28, 1, 960},
      {&Label23, "Approved On:", &Label29, 1, 1320},
      {&Label24, "Approved By:", &Label30, 1, 1560},
      {&Label34, "Ordered On:", &Label36, 2, 100},
      {&Label35, "Ordered By:", &Label37, 2, 340},
      {&Label25, "Closed On:", &Label31, 2, 720},
      {&Label26, "Closed By:", &Label32, 2, 960},
      {&Label15, "Last Updated On:", &Label19, 2, 1320},
      {&Label16, "Last Updated By:", &Label20, 2, 1560},
  };
  // Indexed by a cell's column, 0 to 2. A caption reaches as far as its value's left edge: in the
  // first column 2595 - 500 = 2095 twips. A fourth column would need an entry in each of the three
  // arrays.
  const int captionLeft[] = {500, 4725, 8275};
  const int valueLeft[] = {2595, 6250, 9960};
  const int valueWidth[] = {2100, 2000, 2200};
  for (const Cell& c : cells) {
    auto* caption = new QLabel(QString::fromLatin1(c.text), Picture4);
    caption->setFont(ArialFont(true));
    SetForeColor(caption, QColor(0, 0, 128));
    caption->setGeometry(TwipsToPx(captionLeft[c.column]), TwipsToPx(c.top),
                         TwipsToPx(valueLeft[c.column] - captionLeft[c.column]), TwipsToPx(255));
    caption->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; the filter turns a mouse release on a caption into
    // CaptionLabel_Click.
    caption->installEventFilter(this);
    auto* value = new QLabel(kPlaceholder, Picture4);
    value->setFont(ArialFont(false));
    SetForeColor(value, QColor(0, 0, 0));
    value->setGeometry(TwipsToPx(valueLeft[c.column]), TwipsToPx(c.top), TwipsToPx(valueWidth[c.column]),
                       TwipsToPx(255));
    *c.caption = caption;
    *c.value = value;
  }
  // Item, type and the two statuses stand out in bold. This has to follow the loop, which creates
  // these labels and gives them the plain font.
  for (QLabel* bold : {Label1, Label12, Label2, Label3}) bold->setFont(ArialFont(true));
  // The pairs in the order the header reads, left column first.
  for (const Cell& c : cells) pairs_.push_back({*c.caption, *c.value});

  lblPrevClosed = new QLabel(QStringLiteral(" (NOTE: This item was re-opened.)"), Picture4);
  QFont note = ArialFont(true);
  note.setItalic(true);
  lblPrevClosed->setFont(note);
  lblPrevClosed->setAutoFillBackground(true);
  QPalette yellow = lblPrevClosed->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 0));
  lblPrevClosed->setPalette(yellow);
  lblPrevClosed->setGeometry(TwipsToPx(8275), TwipsToPx(1820), TwipsToPx(2900), TwipsToPx(255));
  // Hidden until LoadDetailHeader has read a status and a closing date to judge by.
  lblPrevClosed->hide();

  Line2 = new QFrame(Picture4);
  Line2->setFrameShape(QFrame::HLine);
  Line2->setStyleSheet(QStringLiteral("color: #808080;"));
  Line2->setGeometry(0, 0, Picture4->width(), 1);
  Line1 = new QFrame(Picture4);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setStyleSheet(QStringLiteral("color: #808080;"));
  Line1->setGeometry(0, TwipsToPx(1980), Picture4->width(), 1);
  Label33 = new QLabel(QStringLiteral("Line Item Details:"), Picture4);
  Label33->setFont(ArialFont(true));
  SetForeColor(Label33, QColor(0, 0, 128));
  Label33->setGeometry(TwipsToPx(360), TwipsToPx(2040), TwipsToPx(3000), TwipsToPx(255));
}

void frmDetails::BuildGrid() {
  grdReceive = new FlexGrid(this);
  grdReceive->setGeometry(TwipsToPx(120), TwipsToPx(3360), TwipsToPx(11895), TwipsToPx(4500));
  grdReceive->setToolTip(QStringLiteral("Line item details."));
  grdReceive->SetFixedCols(0);
  // The column widths are set for this size; a larger font cuts the titles.
  grdReceive->setFont(ArialFont(false));
  // Never shown itself: it only keeps the picture that LoadDetailLines puts into the mark cells.
  Picture3 = new QLabel(this);
  Picture3->setPixmap(QIcon(QStringLiteral(":/icons/cmd/view_list.svg")).pixmap(17, 14));
  Picture3->hide();
}

// Serves two kinds of watched object: the captions for mouse releases and the dialog itself for
// keys. Returning true ends the event here; whatever matches neither case goes on to QDialog.
bool frmDetails::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* label = qobject_cast<QLabel*>(watched)) {
      // Only captions listed in pairs_ react; a release on another label is passed on.
      for (const LabelPair& p : pairs_) {
        if (p.caption == label) {
          CaptionLabel_Click(label);
          return true;
        }
      }
    }
  }
  if (watched == this && event->type() == QEvent::KeyPress) {
    // Enter and Escape both close: the close button is the default and the
    // cancel button.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      Command2_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmDetails::Form_Load() {
  if (main_.picFade) picFade->setPixmap(main_.picFade->pixmap());
  if (main_.Picture3) {
    Picture1->setPixmap(main_.Picture3->pixmap());
    Picture1->adjustSize();
  }
  // At 1440 twips to the inch, 12 twips to the pixel means 120 dots per inch. The value is rounded
  // first because it need not be whole. On such a display most value labels drop from 8.25 to 7
  // points to fit their fixed boxes.
  if (std::lround(TwipsPerPixelX()) == 12) {
    Picture2->move(width() - Picture2->width() - TwipsToPx(190), TwipsToPx(360));
    // The ordered-on and ordered-by values keep their design size.
    for (QLabel* l : {Label1, Label12, Label2, Label3, Label4, Label5, Label17, Label18, Label19, Label20, Label27,
                      Label28, Label29, Label30, Label31, Label32}) {
      QFont f = l->font();
      f.setPointSizeF(7);
      l->setFont(f);
    }
  }
  if (State().UiEnhancements.On()) {
    for (QLabel* l : {Label1, Label12, Label2, Label3}) {
      // Starts from the label's present font, so bold and a size reduced above are kept and only
      // the family changes.
      QFont f = l->font();
      f.setFamily(QStringLiteral("Arial Black"));
      l->setFont(f);
    }
  }
  LoadDetailHeader();
  LoadDetailLines();
}

void frmDetails::LoadDetailHeader() {
  const QString number = main_.lblNumber ? main_.lblNumber->text() : QString();
  // Carries "no such item" out of the read. The lambda returns normally in that case, so RetryRead
  // takes it as a finished read and not as a failure to repeat.
  bool missing = false;
  const bool read = RetryRead(failure::RM137, [&] {
    // The connection is opened inside the lambda, so each attempt starts with a new one.
    Database db = OpenMainDb();
    const std::optional<DetailHeader> header = ReadDetailHeader(db, number);
    missing = !header;
    if (missing) return;
    const DetailHeader& h = *header;
    Label1->setText(h.itemNumber);
    Label12->setText(h.itemType);
    Label2->setText(h.status);
    Label3->setText(h.approvalStatus);
    Label4->setText(h.orgReqNum);
    Label18->setText(h.createdBy);
    Label37->setText(h.orderedBy);
    Label17->setText(h.createdOn);
    Label36->setText(h.orderedOn);
    Label20->setText(h.lastUpdatedBy);
    Label19->setText(h.lastUpdatedOn);
    Label28->setText(h.submittedBy);
    Label27->setText(h.submittedOn);
    Label30->setText(h.approvedBy);
    Label29->setText(h.approvedOn);
    Label32->setText(h.closedBy);
    Label31->setText(h.closedOn);
    // A second query on the same connection, since ReadDetailHeader leaves the project empty.
    Label5->setText(ReadDetailProject(db, number));
  });
  if (read && missing) {
    // Another try cannot bring the item back: report at once.
    State().LastDbError = QStringLiteral(": 0: Missing header.");
    ReportFailure(failure::RM137, kRetrieveFailed);
    // The labels keep their placeholders, and Form_Load still goes on to load the lines.
    return;
  }
  // Judged from the labels just filled. After a failed read Label31 would still hold "---", which
  // ShowsReopenedNote would take for a closing date.
  if (read) lblPrevClosed->setVisible(ShowsReopenedNote(Label2->text(), Label31->text()));
}

// Leaves the grid with its title row alone, so that LoadDetailLines can append below it. Redraw is
// off while the cells change and has to be switched on again at the end, or the grid would stay
// unpainted.
void frmDetails::ClearGrid() {
  FlexGrid* g = grdReceive;
  g->SetRedraw(false);
  g->SetRows(1);
  g->SetCols(kGridCols);
  g->Clear();
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  g->SetRow(0);
  g->SetCol(0);
  const QStringList& titles = DetailGridTitles();
  for (int c = 0; c < kGridCols; ++c) {
    g->SetColAlignment(c, kAligns[c]);
    g->SetTextMatrix(0, c, titles[c]);
    // Text, alignment and width take a column number, but the bold setting acts on the current
    // cell, so the column has to be made current first.
    g->SetCol(c);
    // Bold for each title but the last, that of the hidden history column.
    g->SetCellFontBold(c < kHistoryCol);
    g->SetColWidth(c, kWidths[c]);
  }
  g->SetCol(0);
  g->SetRedraw(true);
}

void frmDetails::LoadDetailLines() {
  const QString number = main_.lblNumber ? main_.lblNumber->text() : QString();
  ClearGrid();
  // Emptied before the read, so after a failure the exports find no lines, in step with the
  // cleared grid.
  lines_.clear();
  // Filled apart from lines_ and moved there only after a successful read, so a broken attempt
  // leaves nothing half loaded behind.
  std::vector<DetailLine> lines;
  const bool read = RetryRead(failure::RM138, [&] {
    lines.clear();
    Database db = OpenMainDb();
    lines = ReadDetailLines(db, number);
  });
  if (!read) return;
  lines_ = std::move(lines);
  FlexGrid* g = grdReceive;
  g->SetRedraw(false);
  const QPixmap mark = Picture3->pixmap();
  for (const DetailLine& line : lines_) {
    // The row count is also the index of the row about to be added: with only the titles present
    // it is 1, and the first line goes to row 1.
    const int r = g->Rows();
    g->SetRows(r + 1);
    const QStringList cells = DetailLineCells(line);
    for (int c = 0; c < kGridCols; ++c) g->SetTextMatrix(r, c, cells[c]);
    g->SetRow(r);
    // Column 5 is the variance. A line that is still outstanding yields no shade and keeps the
    // grid's own background; otherwise columns 0 to 5 are coloured, up to and including the
    // variance.
    if (const auto shade = VarianceShade(g->TextMatrix(r, 5))) {
      for (int c = 0; c <= 5; ++c) {
        g->SetCol(c);
        g->SetCellBackColor(FromRgb(*shade));
      }
    }
    // The mark tells the user that a double click on this cell opens the receipt history.
    if (!line.receiptHistory.isEmpty()) {
      g->SetCol(kMarkCol);
      g->SetCellPicture(mark);
      g->SetCellPictureAlignment(flexAlignCenterCenter);
    }
  }
  // The loop may have left the mark column current, and grdReceive_DblClick decides by the current
  // column.
  g->SetCol(0);
  g->SetRedraw(true);
}

// Collects the header from the labels, so the clipboard gets what the user sees, placeholders
// included. The pairing of labels and fields must mirror LoadDetailHeader: if a value moves to
// another label there, it has to move here too.
DetailHeader frmDetails::ShownHeader() const {
  DetailHeader h;
  h.itemNumber = Label1->text();
  h.itemType = Label12->text();
  h.status = Label2->text();
  h.approvalStatus = Label3->text();
  h.orgReqNum = Label4->text();
  h.project = Label5->text();
  h.createdOn = Label17->text();
  h.createdBy = Label18->text();
  h.lastUpdatedOn = Label19->text();
  h.lastUpdatedBy = Label20->text();
  h.submittedOn = Label27->text();
  h.submittedBy = Label28->text();
  h.approvedOn = Label29->text();
  h.approvedBy = Label30->text();
  h.orderedOn = Label36->text();
  h.orderedBy = Label37->text();
  h.closedOn = Label31->text();
  h.closedBy = Label32->text();
  return h;
}

void frmDetails::Command1_Click() {
  platform::Spreadsheet sheet(OpenWithDesktop, QString(), Label1->text().trimmed());
  // The workbook holds the columns the window shows as text: the line's key
  // is hidden, the receipt marker is a picture and the receipt history
  // opens in its own window.
  constexpr int kShownTextCols = 6;
  // Titles and lines are cut to the same first six columns, "Line #" to "Variance", so each value
  // stays under its title. With no lines loaded the table is the title row alone.
  std::vector<QStringList> table{DetailGridTitles().mid(0, kShownTextCols)};
  for (const DetailLine& line : lines_) table.push_back(DetailLineCells(line).mid(0, kShownTextCols));
  ExportTableToSpreadsheet(table, sheet);
}

void frmDetails::Command31_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(DetailsClipboardText(ShownHeader(), lines_));
  // Shown in quiet mode too: the copy has nothing else to show it worked.
  MsgBox(QStringLiteral("Information has been copied to your clipboard."), MsgIcon::Information,
         QStringLiteral("Success"));
}

void frmDetails::Command2_Click() {
  // Closed first, so that the focus is handed to the main window once this dialog is out of the
  // way.
  done(QDialog::Rejected);
  if (main_.MF1) main_.MF1->setFocus();
}

void frmDetails::grdReceive_DblClick() {
  // Reacts to the mark column alone; a double click on another cell does nothing.
  if (grdReceive->Col() != kMarkCol) return;
  const QString history = grdReceive->TextMatrix(grdReceive->Row(), kHistoryCol).trimmed();
  // Covers lines without receipts and also the title row, whose history title is empty.
  if (history.isEmpty()) return;
  frmDataZoom zoom(this);
  zoom.setWindowTitle(QStringLiteral("Receipt History"));
  zoom.Text1->setPlainText(
      QStringLiteral("NOTE: Receipt records are in the order they are recorded (oldest on top). Dates may not be in "
                     "sequential order if date overrides have been used.\r\n\r\n") +
      history);
  QFont fixed = zoom.Text1->font();
  fixed.setFamily(QStringLiteral("Courier New"));
  // Lets Qt pick another fixed-width font where Courier New is not installed.
  fixed.setStyleHint(QFont::Monospace);
  zoom.Text1->setFont(fixed);
  Ui().ShowModal(&zoom);
}

// Opens the value beside the clicked caption in the zoom window, where a text too long for its
// label can be read in full. It shows the label's text as it stands, so before a successful load
// that is the placeholder.
void frmDetails::CaptionLabel_Click(QLabel* caption) {
  for (const LabelPair& p : pairs_) {
    if (p.caption != caption) continue;
    frmDataZoom zoom(this);
    zoom.Text1->setPlainText(p.value->text());
    Ui().ShowModal(&zoom);
    return;
  }
}

}  // namespace veltrane
