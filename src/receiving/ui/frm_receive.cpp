/*
 * Shows an order's lines for receiving and runs the commands that store receipts, close the order
 * or cancel it. The grid is the working copy: loading fills it from the stored order, the line
 * dialog edits its cells, and the commands read receipt and stock rows back out of it.
 * loadedStatus_ and loadedRQty_ keep the state as loaded, so that a change made elsewhere is
 * noticed before anything is written. A receipt runs in a fixed order: checks, stock validation,
 * write, inventory push, then closing and refreshing the main window. The order number is read
 * from the main window at each use, so that window must stay on the same order meanwhile.
 */
#include "receiving/ui/frm_receive.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "approval/workflow.h"
#include "common/activity_log.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/listing.h"
#include "platform/ui/controls.h"
#include "receiving/ui/frm_rec_item.h"
#include "siblings/inventory_handback.h"

namespace veltrane {
namespace {

// Quantities are kept in the grid as text in this form and turned back into numbers whenever they
// are compared or added.
const QString kQty = QStringLiteral("0.0##");
const QColor kPanelGrey(0xE0, 0xE0, 0xE0);
const QColor kPanelYellow(0xFF, 0xFF, 0x80);

// Heading, width and heading weight of one grid column; a width of 0 makes it a hidden data
// column.
struct Column {
  const char* heading;
  int width;
  bool bold;
};
// The order must match the rc column indices, since LoadReceiveGrid uses one index for heading and
// cell. The hidden columns carry what ReceiptRows and StockRows need besides the visible text, so
// removing one breaks the write or the stock update.
const Column kColumns[] = {
    {"Line #", 595, true},
    {"Item(s)", 2915, true},
    {"UOM", 1200, true},
    {"Ordered Qty.", 1170, true},
    {"Received Qty.", 1305, true},
    {"Pending", 1095, true},
    {"Variance", 1140, true},
    {"ID", 0, false},
    {"IVI", 0, false},
    {"CST", 0, false},
    {"Type", 0, false},
    {"RecHist", 0, false},
    {"PkgList", 0, false},
};

void SetBack(QWidget* w, const QColor& color) {
  FillBackground(w, color);
  SetBoxColor(w, color);
}

// A null icon name gives a button without a picture.
QPushButton* Command(QWidget* parent, const QString& caption, const char* icon, const QString& tip) {
  QPushButton* b = Button(parent, caption, tip);
  if (icon) b->setIcon(QIcon(QStringLiteral(":/icons/cmd/%1.svg").arg(QString::fromLatin1(icon))));
  return b;
}

bool Quiet() { return State().BypassConfirmations.On(); }

// Logs the closing of the order and, unless confirmations are bypassed, says so.
void ReportClosed(const QString& number) {
  LogActivity("Received and closed item " + number);
  if (!Quiet())
    MsgBox(QStringLiteral("Purchase Order has been closed."), MsgIcon::Information, QStringLiteral("P.O. Completed"));
}

// Shared by the checks that find the order different from what was loaded.
const QString kChanged = QStringLiteral("This item was changed by another user. It will be reloaded.");

}  // namespace

// The optional parent decides just the window this dialog belongs to; the order itself is taken
// from main.
frmReceive::frmReceive(frmMain& main, QWidget* parent) : QDialog(parent ? parent : &main), main_(main) {
  setWindowTitle(QStringLiteral("Receive Items"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(TwipsToPx(9945), TwipsToPx(7950));
  SetBack(this, kPanelGrey);

  auto* outer = new QVBoxLayout(this);
  const HeaderBand band = AddHeaderBand(this, outer, QStringLiteral("RECEIVE ITEMS"), BandStyle::Navy);
  Picture3 = band.logo;
  Picture11 = band.fade;

  lblType = new QLabel(QStringLiteral("Purchase Order Number: 0000000"), this);
  lblType->setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
  SetForeColor(lblType, QColor(0, 0, 0x80));
  outer->addWidget(lblType);
  // Stays out of sight and out of the layout: its text is the supplier handed to
  // PushReceivedCosts.
  lblSupplier = new QLabel(this);
  lblSupplier->hide();
  Label1 = new QLabel(QStringLiteral("Double-click on an item to receive:"), this);
  Label1->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
  outer->addWidget(Label1);

  grdReceive = new FlexGrid(this);
  grdReceive->setFont(QFont(QStringLiteral("Arial"), 8));
  grdReceive->SetSelectionMode(flexSelectionByRow);
  grdReceive->SetBackColorFixed(QColor(0x40, 0x40, 0x40));
  QPalette gridColours = grdReceive->palette();
  gridColours.setColor(QPalette::Highlight, QColor(0x00, 0x80, 0x80));
  gridColours.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  grdReceive->setPalette(gridColours);
  outer->addWidget(grdReceive, 1);

  Picture7 = new QLabel(this);
  Picture7->setTextFormat(Qt::RichText);
  // The swatch colours are written out here, so a change to the row colours used by ColourRow has
  // to be repeated in this legend.
  Picture7->setText(QStringLiteral(
      "<span style='background:#ffffff'>&nbsp;&nbsp;&nbsp;&nbsp;</span> Outstanding quantities &nbsp; "
      "<span style='background:#00c800'>&nbsp;&nbsp;&nbsp;&nbsp;</span> All quantities received &nbsp; "
      "<span style='background:#00fa00'>&nbsp;&nbsp;&nbsp;&nbsp;</span> Received quantity exceeds ordered"));
  outer->addWidget(Picture7);

  auto* lower = new QHBoxLayout();
  Picture5 = new QWidget(this);
  SetBack(Picture5, kPanelGrey);
  auto* dates = new QGridLayout(Picture5);
  Option1 = new QRadioButton(QStringLiteral("Use current date time as receiving date."), Picture5);
  Option2 = new QRadioButton(QStringLiteral("Override Date:"), Picture5);
  // This start state, with the date box and Reset disabled, is the same one Option1_Click returns
  // to.
  Option1->setChecked(true);
  Text1 = new QLineEdit(Picture5);
  Text1->setMaxLength(25);
  Text1->setEnabled(false);
  SetBack(Text1, kPanelGrey);
  Command1 = Button(Picture5, QStringLiteral("Reset"));
  Command1->setEnabled(false);
  Picture6 = new QLabel(Picture5);
  Picture6->setPixmap(QIcon(QStringLiteral(":/icons/cmd/calendar.svg")).pixmap(16, 16));
  Picture6->hide();
  dates->addWidget(Option1, 0, 0, 1, 4);
  dates->addWidget(Option2, 1, 0);
  dates->addWidget(Text1, 1, 1);
  dates->addWidget(Command1, 1, 2);
  dates->addWidget(Picture6, 1, 3);
  lower->addWidget(Picture5, 1);
  auto* busy = new QVBoxLayout();
  Picture4 = new QLabel(this);
  Picture4->setPixmap(QIcon(QStringLiteral(":/icons/cmd/receive.svg")).pixmap(32, 32));
  Picture4->hide();
  Label3 = new QLabel(QStringLiteral("Updating Inventory... please wait."), this);
  QFont busyFont(QStringLiteral("Arial"), 8, QFont::Bold);
  busyFont.setItalic(true);
  Label3->setFont(busyFont);
  Label3->hide();
  busy->addWidget(Picture4);
  busy->addWidget(Label3);
  lower->addLayout(busy);
  outer->addLayout(lower);

  auto* commands = new QHBoxLayout();
  cmdSave = Command(this, QStringLiteral("Save"), "receive", QStringLiteral("Save received items."));
  // The doubled ampersand shows as a single one; alone it would mark a shortcut key.
  cmdReceiveAll = Command(this, QStringLiteral("Receive All && Close"), "approve",
                          QStringLiteral("Close purchase order (with all quantities received.)"));
  cmdReceiveAllNoClose =
      Command(this, QStringLiteral("Receive All"), "approve",
              QStringLiteral("Receive everything with all quantities without closing the purchase order."));
  cmdForceClose = Command(this, QStringLiteral("Force Close"), "submit",
                          QStringLiteral("Close purchase order (with displayed quantities.)"));
  cmdCancel = Command(this, QStringLiteral("Cancel P.O."), "delete", QStringLiteral("Cancel purchase order."));
  Command2 = Command(this, QStringLiteral("Close"), "exit", QStringLiteral("Close form."));
  for (QPushButton* b : {cmdSave, cmdReceiveAll, cmdReceiveAllNoClose, cmdForceClose, cmdCancel})
    commands->addWidget(b);
  commands->addStretch(1);
  commands->addWidget(Command2);
  outer->addLayout(commands);

  // The clicked signal is not raised by setChecked, so the option handlers can set their own
  // button without calling themselves again.
  connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
  connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdReceiveAll, &QPushButton::clicked, this, [this] { cmdReceiveAll_Click(); });
  connect(cmdReceiveAllNoClose, &QPushButton::clicked, this, [this] { cmdReceiveAllNoClose_Click(); });
  connect(cmdForceClose, &QPushButton::clicked, this, [this] { cmdForceClose_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(grdReceive, &FlexGrid::DblClick, this, [this] { grdReceive_DblClick(); });
  // Lets Enter on the grid open the line; see eventFilter.
  grdReceive->installEventFilter(this);
}

QString frmReceive::OrderNumber() const { return main_.lblNumber->text().trimmed(); }

// Returns false when the order was read but may not be received, after the user has been told why.
// The caller should then not show the window.
bool frmReceive::Form_Load() {
  CopyMainFade(&main_, Picture11);
  CopyMainLogo(&main_, Picture3);
  lblType->setText(main_.lblTypeNumber->text() + ' ' + main_.lblNumber->text());
  const ProcessState& s = State();
  // With the override controls hidden, Option1 stays checked, so receipts by such users carry the
  // current time.
  if (!AdministratorOrSuperUser() && !s.AnyReceiverMayOverrideDate.On()) {
    for (QWidget* w : std::initializer_list<QWidget*>{Option2, Text1, Command1}) w->hide();
  }
  if (s.UiEnhancements.On()) {
    QFont f = lblType->font();
    f.setFamily(QStringLiteral("Arial Black"));
    lblType->setFont(f);
  }
  LoadReceiveGrid();
  // A grid that could not be read (reported) leaves the window open: the
  // order is checked when a command first finds the grid loaded.
  return !gridLoaded_ || MayActOnLoadedOrder();
}

// Both sides are trimmed and upper-cased, since the loaded status comes that way. The comparison
// precedes the rights check, so a user whose order changed meanwhile is told about the change
// rather than refused without a reason.
bool frmReceive::MayActOnLoadedOrder() {
  // The receive command is offered by the user's rights and the order's
  // status as last shown; both are checked again on the order as stored.
  if (loadedStatus_ != main_.lblShowStat->text().trimmed().toUpper()) {
    MsgBox(kChanged, MsgIcon::Exclamation, QStringLiteral("Item Changed"));
    RefreshListRow(main_, int16_t(main_.MF1->Row()));
    return false;
  }
  if (!MayReceive(loadedStatus_)) {
    MsgBox(QStringLiteral("You are not allowed to receive this item."), MsgIcon::Exclamation,
           QStringLiteral("Invalid Access"));
    return false;
  }
  return true;
}

// Returns true only when the grid was loaded before this call. After a failed load, the first
// click on a command just loads the lines, even if that now succeeds, and a second click carries
// the command out.
bool frmReceive::GridReady() {
  if (gridLoaded_) return true;
  // Nothing was entered in a grid that never loaded: load it, and let the
  // user see the lines before anything acts on them.
  LoadReceiveGrid();
  // The lines are there, but this order may not be received as it stands, so the window closes.
  if (gridLoaded_ && !MayActOnLoadedOrder()) done(QDialog::Rejected);
  return false;
}

// The date text matters only while the override option is chosen. On refusal the focus goes to the
// box and the calling command stops before it changes anything.
bool frmReceive::OverrideDateAccepted() {
  if (!Option2->isChecked() || IsValidOverrideDate(Text1->text())) return true;
  MsgBox(QStringLiteral("Invalid override date. Please set this to a correct date and time."), MsgIcon::Exclamation,
         QStringLiteral("Invalid Date"));
  Text1->setFocus();
  return false;
}

// Rebuilds the grid from the stored order, which throws away pending quantities, corrections and
// packing slips not yet written. It also serves to bring the window back in line after a stale
// write or a failed stock check.
void frmReceive::LoadReceiveGrid() {
  FlexGrid& g = *grdReceive;
  // Drawing stays off until the end of this method, so a return added in between would leave the
  // grid frozen.
  g.SetRedraw(false);
  g.Clear();
  // The count must equal the number of entries in kColumns, as must the loop limit below.
  g.SetCols(13);
  g.SetRows(1);
  g.SetFixedRows(1);
  g.SetFixedCols(0);
  g.SetRow(0);
  g.SetCol(0);
  for (int c = 0; c < 13; ++c) {
    g.SetColWidth(c, kColumns[c].width);
    g.SetColAlignment(c, c <= rcUom ? flexAlignLeftCenter : flexAlignRightCenter);
    g.SetTextMatrix(0, c, QString::fromLatin1(kColumns[c].heading));
    // Bold and text colour apply to the current cell, so the cursor follows the loop along row 0.
    g.SetCol(c);
    g.SetCellFontBold(kColumns[c].bold);
    g.SetCellForeColor(Qt::white);
  }
  // Cleared before the read, so that a failed load leaves no status or quantities of an earlier
  // one behind.
  loadedRQty_.clear();
  loadedStatus_.clear();
  const std::optional<ReceivingOrder> order = LoadReceivingOrder(OrderNumber());
  gridLoaded_ = order.has_value();
  if (order) {
    loadedStatus_ = order->approvalStatus;
    QString lineFormat = State().LineNumberFormat;
    if (lineFormat.isEmpty()) lineFormat = QStringLiteral("00#");
    for (const ReceivingLine& l : order->lines) {
      const int row = g.Rows();
      g.SetRows(row + 1);
      g.SetRow(row);
      g.SetTextMatrix(row, rcLine, Format(l.lineItem, lineFormat));
      // A line with an inventory part shows both numbers, as in "M-100 (P7)"; a general line shows
      // the first alone.
      g.SetTextMatrix(row, rcItem, l.part.isEmpty() ? l.mfgPart : l.mfgPart + " (" + l.part + ")");
      g.SetTextMatrix(row, rcUom, Format(l.uom, kQty));
      g.SetTextMatrix(row, rcOrdered, Format(l.qty, kQty));
      g.SetTextMatrix(row, rcReceived, Format(l.rqty, kQty));
      g.SetTextMatrix(row, rcPending, QStringLiteral("0.0"));
      // Nothing is pending yet, so the variance is received minus ordered: 4 of 10 gives -6.0.
      g.SetTextMatrix(row, rcVariance, FormatNumber(Val(l.rqty) - Val(l.qty), kQty));
      g.SetTextMatrix(row, rcId, QString::number(l.detailId));
      g.SetTextMatrix(row, rcPart, l.part);
      g.SetTextMatrix(row, rcCost, l.cost);
      g.SetTextMatrix(row, rcType, l.type);
      g.SetTextMatrix(row, rcHistory, l.history);
      g.SetTextMatrix(row, rcSlip, QString());
      // Kept as stored, not as formatted for the cell, because the write compares it with the
      // stored text. Entry n belongs to grid row n + 1, so exactly one is added per row and in row
      // order.
      loadedRQty_.push_back(l.rqty);
      // Reads the variance cell, so it has to come after that cell is filled.
      ColourRow(row);
    }
  }
  g.SetCol(0);
  g.SetRedraw(true);
}

// A negative variance means goods are outstanding and keeps the plain background. Zero marks the
// line complete and a positive value marks it over-received: with 5 ordered, 5 received gives the
// first colour and 6 the second. The grid's current cell is restored afterwards.
void frmReceive::ColourRow(int row) {
  FlexGrid& g = *grdReceive;
  const double variance = NumberFromDisplay(g.TextMatrix(row, rcVariance));
  if (variance < 0) return;
  const int keep = g.Col();
  const int keepRow = g.Row();
  g.SetRow(row);
  for (int c = 0; c <= rcVariance; ++c) {
    g.SetCol(c);
    g.SetCellBackColor(variance == 0 ? kRowComplete : kRowOverReceived);
  }
  g.SetRow(keepRow);
  g.SetCol(keep);
}

// Going back to the current time clears the typed date; choosing the override again starts from a
// fresh stamp, not from the earlier text.
void frmReceive::Option1_Click() {
  Option1->setChecked(true);
  Text1->setEnabled(false);
  SetBack(Text1, kPanelGrey);
  Text1->clear();
  SetBack(Picture5, kPanelGrey);
  Picture6->hide();
  Command1->setEnabled(false);
}

// The box is filled with the present date and time, which gives the user a valid text in the right
// form to edit. The yellow panel shows that an override is in force.
void frmReceive::Option2_Click() {
  Option2->setChecked(true);
  SetBack(Text1, Qt::white);
  Text1->setEnabled(true);
  Text1->setText(CurrentReceiptStamp());
  SetBack(Picture5, kPanelYellow);
  Picture6->show();
  Command1->setEnabled(true);
}

void frmReceive::Command1_Click() { Text1->setText(CurrentReceiptStamp()); }

void frmReceive::Command2_Click() {
  done(QDialog::Rejected);
  main_.MF1->setFocus();
}

// Enter on the grid opens the current line. The event is consumed, because a QDialog would
// otherwise answer Enter by pressing its default button. Both Enter keys are passed on as code 13.
bool frmReceive::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdReceive && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      grdReceive_KeyPress(13);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmReceive::grdReceive_KeyPress(int key) {
  if (key == 13) grdReceive_DblClick();
}

// Turns the grid into the rows WriteReceipt expects, skipping the heading. Received and pending
// come from the cells as edited, while loadedRQty comes from the list kept at loading; it is the
// value the stored line is checked against.
std::vector<ReceiptRow> frmReceive::ReceiptRows() const {
  const FlexGrid& g = *grdReceive;
  std::vector<ReceiptRow> rows;
  for (int r = 1; r < g.Rows(); ++r) {
    ReceiptRow row;
    row.detailId = g.TextMatrix(r, rcId).toLongLong();
    row.ordered = g.TextMatrix(r, rcOrdered);
    row.received = g.TextMatrix(r, rcReceived);
    row.pending = g.TextMatrix(r, rcPending);
    row.history = g.TextMatrix(r, rcHistory);
    row.packingSlip = g.TextMatrix(r, rcSlip);
    // Grid row 1 pairs with entry 0. A row without an entry gets an empty text instead of reading
    // past the end.
    row.loadedRQty = size_t(r - 1) < loadedRQty_.size() ? loadedRQty_[size_t(r - 1)] : QString();
    rows.push_back(row);
  }
  return rows;
}

std::vector<StockRow> frmReceive::StockRows() const {
  const FlexGrid& g = *grdReceive;
  std::vector<StockRow> rows;
  for (int r = 1; r < g.Rows(); ++r) {
    rows.push_back({g.TextMatrix(r, rcLine), g.TextMatrix(r, rcPending), g.TextMatrix(r, rcPart),
                    g.TextMatrix(r, rcCost), g.TextMatrix(r, rcType)});
  }
  return rows;
}

// Called before the receipt is written, so a rejected row stops the command while nothing has been
// stored.
bool frmReceive::ValidateAll() { return ValidateStockRows(StockRows()); }

// Runs after the receipt was written and before the grid is reloaded, because the pending
// quantities exist only in the grid. The stock rows go first, then the costs built from those same
// rows.
void frmReceive::PushReceiptsToInventory() {
  const std::vector<StockRow> rows = StockRows();
  PushStockRows(rows, OrderNumber());
  // The costs paid go back while the grid still holds the pending quantities.
  std::vector<ReceivedCostRow> costs;
  costs.reserve(rows.size());
  for (const StockRow& row : rows) costs.push_back({row.part, row.cost, row.pending});
  PushReceivedCosts(costs, lblSupplier->text());
}

// The work that follows blocks the event loop, so the window is painted at once; otherwise the
// notice might not appear until the work was over. Every exit after switching it on must switch it
// off again.
void frmReceive::ShowBusy(bool on) {
  Picture4->setVisible(on);
  Label3->setVisible(on);
  repaint();
}

// True means the receipt is stored. A stale order is announced and reloaded, which drops the
// entries made against the old figures. After a failure, which WriteReceipt has reported, the grid
// is kept so the user can try again.
bool frmReceive::Record(ReceiptCommand command, const QString& stamp, ReceiptOutcome& outcome) {
  outcome = WriteReceipt(OrderNumber(), loadedStatus_, ReceiptRows(), command, stamp);
  if (outcome.result == ReceiptWrite::Stale) {
    MsgBox(kChanged, MsgIcon::Exclamation, QStringLiteral("Item Changed"));
    LoadReceiveGrid();
  }
  return outcome.result == ReceiptWrite::Written;
}

// Force Close and Cancel do not go through WriteReceipt and its comparison, so the stored order is
// read again here. It compares the approval status, not the lines or quantities. An order that
// cannot be read, which the loader reports, also stops the command.
bool frmReceive::StillMayAct() {
  const std::optional<ReceivingOrder> now = LoadReceivingOrder(OrderNumber());
  if (!now) return false;
  if (now->approvalStatus != loadedStatus_) {
    MsgBox(kChanged, MsgIcon::Exclamation, QStringLiteral("Item Changed"));
    LoadReceiveGrid();
    return false;
  }
  if (!MayReceive(now->approvalStatus)) {
    MsgBox(QStringLiteral("You are not allowed to receive this item."), MsgIcon::Exclamation,
           QStringLiteral("Invalid Access"));
    return false;
  }
  return true;
}

// Ends the dialog as accepted and brings the main window up to date. With refill the listing is
// loaded again first, and the hierarchy tree afterwards if its panel is not hidden; without it
// just the current list row is refreshed.
void frmReceive::Refresh(bool refill) {
  frmMain& m = main_;
  if (refill) LoadListing(m);
  done(QDialog::Accepted);
  RefreshListRow(m, int16_t(m.MF1->Row()));
  if (refill && !m.Picture39->isHidden()) LoadHierarchyTree(m);
}

// Stores the pending quantities and offers to close the order once it is complete. Nothing is
// written until the grid, the override date and, where receipts update inventory, the stock rows
// have passed their checks.
void frmReceive::cmdSave_Click() {
  if (!GridReady() || !OverrideDateAccepted()) return;
  const bool toStock = ReceiptsUpdateInventory();
  if (toStock) {
    ShowBusy(true);
    if (!ValidateAll()) {
      // The entries stay in the grid so the user can correct the rejected line.
      ShowBusy(false);
      return;
    }
  }
  // Taken once, so all lines of this receipt carry the same stamp. An override text was already
  // accepted as a date above.
  const QString stamp = Option2->isChecked() ? Text1->text().trimmed() : CurrentReceiptStamp();
  ReceiptOutcome outcome;
  if (!Record(ReceiptCommand::Save, stamp, outcome)) {
    ShowBusy(false);
    return;
  }
  // Inventory follows the stored receipt; pushing earlier would change stock for a receipt that
  // might still be refused as stale.
  if (State().ReceiveUpdatesInventory.On()) PushReceiptsToInventory();
  ShowBusy(false);

  const QString number = OrderNumber();
  bool closed = false;
  // The question is asked only when the write found every line complete. With 10 ordered, 4
  // received and 6 pending, the line counts as complete.
  if (outcome.allComplete &&
      MsgBox(QStringLiteral("All items have been received. Would you like to close this purchase order?"),
             MsgIcon::Question, QStringLiteral("All Items Received"), MsgButtons::YesNo, 1) == MsgResult::Yes) {
    closed = CloseReceivedItemRow(number) == RowChange::Done;
    // The listing is loaded after a Yes whether or not the close worked, which is why the Refresh
    // at the end is called without a refill.
    LoadListing(main_);
  }
  if (closed) {
    ReportClosed(number);
  } else if (outcome.anyReceived) {
    LogActivity("Received items on item " + number);
    ConfirmSuccess(QStringLiteral("Item(s) have been successfully received."));
  }
  Refresh(false);
}

void frmReceive::cmdReceiveAll_Click() { ReceiveAll(ReceiptCommand::ReceiveAllAndClose); }
void frmReceive::cmdReceiveAllNoClose_Click() { ReceiveAll(ReceiptCommand::ReceiveAllNoClose); }

// Fills in whatever is still missing on each line, then writes the receipt as cmdSave_Click does.
// The command decides whether the order is closed as well and whether an override date counts.
void frmReceive::ReceiveAll(ReceiptCommand command) {
  if (!GridReady()) return;
  const bool close = command == ReceiptCommand::ReceiveAllAndClose;
  // The override stamps the receipt only when closing; a text that is no
  // date would corrupt the history every report reads, so it is refused
  // before anything is asked or filled in.
  if (close && !OverrideDateAccepted()) return;
  // Judged by the received totals, without the pending column: a line with 10 ordered, 4 received
  // and 6 pending is still outstanding. When nothing is outstanding, receiving without closing has
  // nothing to do and ends quietly.
  const bool outstanding = AnyLineOutstanding(ReceiptRows());
  if (!close && !outstanding) return;
  QString question;
  if (close) {
    question = outstanding ? QStringLiteral("Mark all items as received and close this Purchase Order? ")
                           : QStringLiteral("Close this Purchase Order? All items have been received.");
  } else {
    question = QStringLiteral("Mark all items as received?\r\n(This will NOT close the Purchase Order.)");
  }
  const QString title = close ? QStringLiteral("All Received Closure") : QStringLiteral("Receive All");
  if (MsgBox(question, MsgIcon::Question, title, MsgButtons::YesNo, 2) != MsgResult::Yes) return;

  FlexGrid& g = *grdReceive;
  for (int r = 1; r < g.Rows(); ++r) {
    const double ordered = Val(g.TextMatrix(r, rcOrdered));
    const double received = Val(g.TextMatrix(r, rcReceived));
    // Short lines get exactly the missing quantity, replacing a pending one entered by hand: 10
    // ordered and 4 received makes 6.0 pending and a variance of 0.0. Lines already complete are
    // left as they are.
    if (received < ordered) {
      g.SetTextMatrix(r, rcPending, FormatNumber(ordered - received, kQty));
      g.SetTextMatrix(r, rcVariance, QStringLiteral("0.0"));
    }
  }
  const bool toStock = ReceiptsUpdateInventory();
  if (toStock) {
    ShowBusy(true);
    if (!ValidateAll()) {
      // The quantities were filled in by this command, not by the user, so a failed stock check
      // takes them out again by reloading.
      LoadReceiveGrid();
      ShowBusy(false);
      return;
    }
  }
  // Receiving without closing uses the current time even if the override option is chosen.
  const QString stamp = close && Option2->isChecked() ? Text1->text().trimmed() : CurrentReceiptStamp();
  ReceiptOutcome outcome;
  if (!Record(command, stamp, outcome)) {
    ShowBusy(false);
    return;
  }
  if (State().ReceiveUpdatesInventory.On()) PushReceiptsToInventory();
  ShowBusy(false);

  const QString number = OrderNumber();
  // The close is tried only after the receipt was stored, so a failed close loses no received
  // quantities.
  if (close && CloseReceivedItemRow(number) == RowChange::Done) {
    ReportClosed(number);
  } else {
    // Without closing, or when the close failed (already reported): the
    // receipt itself is stored.
    LogActivity("Received all items on item " + number);
    if (!close && !Quiet()) {
      MsgBox(QStringLiteral("All items have been received."), MsgIcon::Information,
             QStringLiteral("All Items Received"));
    }
  }
  Refresh(true);
}

// Closes the order with the received quantities already stored; pending quantities in the grid are
// not written. The answer to the outstanding check selects the question and is passed on to
// ForceCloseItemRow.
void frmReceive::cmdForceClose_Click() {
  if (!GridReady()) return;
  const bool outstanding = AnyLineOutstanding(ReceiptRows());
  const MsgResult answer =
      outstanding
          ? MsgBox(QStringLiteral("Are you sure you want to close this P.O. although there are outstanding items?"),
                   MsgIcon::Question, QStringLiteral("Force Closure?"), MsgButtons::YesNo, 2)
          : MsgBox(QStringLiteral("Are you sure you want to close this P.O.? All items have been received."),
                   MsgIcon::Question, QStringLiteral("Close Item?"), MsgButtons::YesNo, 2);
  if (answer != MsgResult::Yes) return;
  // Checked after the question, because the order may have changed while the question was open.
  if (!StillMayAct()) return;
  const QString number = OrderNumber();
  if (ForceCloseItemRow(number, outstanding) != RowChange::Done) return;  // reported; the order stays as it was
  ReportClosed(number);
  Refresh(true);
}

// Cancels the order without writing a receipt. As with Force Close, the stored status is checked
// after the user's answer, and the log entry, message and refresh follow only a completed change;
// otherwise the window stays open.
void frmReceive::cmdCancel_Click() {
  if (!GridReady()) return;
  if (MsgBox(QStringLiteral("Are you sure you want to cancel this Purchase Order?"), MsgIcon::Question,
             QStringLiteral("Cancel?"), MsgButtons::YesNo, 1) != MsgResult::Yes) {
    return;
  }
  if (!StillMayAct()) return;
  const QString number = OrderNumber();
  if (CancelItemRow(number) != RowChange::Done) return;
  LogActivity("Cancelled item " + number);
  ConfirmSuccess(QStringLiteral("Purchase Order has been cancelled."));
  Refresh(true);
}

}  // namespace veltrane
