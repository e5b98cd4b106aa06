#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/settings_table.h"
#include "common/ui_service.h"
#include "common/twips.h"
#include "host/end_program.h"
#include "mainwindow/ui/show_item.h"
#include "platform/ui/controls.h"
#include "records/item_types.h"

namespace veltrane {

namespace {

// Keys of the tree's pictures, in the order the list holds them.
const char* const kTreeImageKeys[] = {
    "SUPPLIER", "REQ",      "PO",         "POCLOSED", "POURGENT", "REQURGENT",
    "POURGENTCLOSED", "APPSTATUS", "ORIGINATOR", "NOSUPPLIER", "CALENDAR", "CODE",
    "SANDH",    "FOB",      "PAYMENT",    "TRUCK",    "ITEMTYPE",
};

QLabel* PictureHolder(QWidget* parent, const QString& resource, QSize size = QSize(16, 16)) {
  auto* label = new QLabel(parent);
  label->setPixmap(QIcon(resource).pixmap(size));
  label->hide();
  return label;
}

// A control of the item header at its place in twips.
template <typename W>
W* Placed(W* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
  return w;
}

QLabel* HeaderText(QWidget* parent, const QString& text, int left, int top, int width, int height = 210) {
  auto* label = Placed(new QLabel(text, parent), left, top, width, height);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* Heading(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = Placed(new QLabel(text, parent), left, top, width, 255);
  label->setStyleSheet(QStringLiteral("background: rgb(64, 64, 64); color: white; font-weight: bold; padding-left: 4px;"));
  return label;
}

QFrame* Box(QWidget* parent, int left, int top, int width, int height) {
  auto* frame = Placed(new QFrame(parent), left, top, width, height);
  frame->setFrameShape(QFrame::Box);
  frame->setStyleSheet(QStringLiteral("color: rgb(160, 160, 160);"));
  return frame;
}

// The header's design extent; the scroll bar shows what the pane cuts off.
constexpr int kHeaderWidthTwips = 9300;
constexpr int kHeaderHeightTwips = 6560;

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), imageList_(std::make_unique<ImageList>()) {
  ImageList1 = imageList_.get();
  for (const char* key : kTreeImageKeys) {
    ImageList1->Add(QString::fromLatin1(key),
                    QIcon(QStringLiteral(":/icons/tree/%1.svg").arg(QString::fromLatin1(key).toLower())));
  }
  BuildControls();

  BuildPopupMenus();
  WireMainCommands(*this);

  connect(MF1, &FlexGrid::Click, this, &frmMain::MF1_Click);
  connect(MF1, &FlexGrid::SelChange, this, &frmMain::MF1_SelChange);
  connect(MF1, &FlexGrid::DblClick, this, &frmMain::MF1_DblClick);
  connect(Check1, &QCheckBox::toggled, this, &frmMain::Check1_Click);
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { picHeader->move(0, -v); });
  MF1->viewport()->installEventFilter(this);
  MF1->installEventFilter(this);
  grdLineItems->viewport()->installEventFilter(this);
  picHeader->installEventFilter(this);
  picLock->installEventFilter(this);
  picHeaderFrame->installEventFilter(this);
  // The window sees every key before the control that has the focus.
  qApp->installEventFilter(this);
}

frmMain::~frmMain() {
  // The tree refers to the image list; let it go before the list does.
  if (TV1) TV1->SetImageList(nullptr);
}

void frmMain::BuildControls() {
  setWindowTitle(QStringLiteral("Veltrane"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* outer = new QVBoxLayout(central);
  outer->addLayout(BuildTopBar(central));

  // Listing (or the hierarchy panel in its place) beside the details.
  Picture2 = new QWidget(central);
  auto* body = new QHBoxLayout(Picture2);
  body->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, Picture2);
  body->addWidget(split);
  outer->addWidget(Picture2, 1);
  split->addWidget(BuildListSide(split));
  split->addWidget(BuildDetails(split));
  // The listing's columns are narrow; the item header needs its design width.
  split->setStretchFactor(0, 2);
  split->setStretchFactor(1, 3);

  BuildPictureHolders(central);

  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(500);

  resize(TwipsToPx(SettingDefault("_WSIZ").toInt()), TwipsToPx(SettingDefault("_HSIZ").toInt()));
}

// Filters and commands along the top.
QHBoxLayout* frmMain::BuildTopBar(QWidget* central) {
  auto* top = new QHBoxLayout();
  cboReqStatus = new QComboBox(central);
  cboReqStatus->setToolTip(QStringLiteral("Requisition status filter."));
  cboStatus = new QComboBox(central);
  cboStatus->setToolTip(QStringLiteral("Approval status filter."));
  // An empty caption means no filter: a new window lists every item.
  lblFilter = new QLabel(central);
  lblFilter->hide();
  lblFilter2 = new QLabel(central);
  lblFilter2->hide();
  top->addWidget(cboReqStatus);
  top->addWidget(cboStatus);
  top->addWidget(lblFilter);
  top->addWidget(lblFilter2);

  cmdAdd = Button(central, QStringLiteral("Add"));
  cmdEdit = Button(central, QStringLiteral("Edit"));
  cmdDelete = Button(central, QStringLiteral("Delete"));
  Command3 = Button(central, QStringLiteral("Copy"));
  cmdSubmit = Button(central, QStringLiteral("Submit"));
  cmdApprove = Button(central, QStringLiteral("Approve"));
  cmdReceive = Button(central, QStringLiteral("Receive"));
  cmdMerge = Button(central, QStringLiteral("Merge/Split"));
  Command52 = Button(central, QStringLiteral("Print"));
  Command6 = Button(central, QStringLiteral("E-Mail"));
  Command44 = Button(central, QStringLiteral("Reports"));
  Command20 = Button(central, QStringLiteral("Custom Reports"));
  Command21 = Button(central, QStringLiteral("Admin"));
  Command21->hide();
  Command53 = Button(central, QStringLiteral("Tree"), QStringLiteral("Display equipment listing in hierarchy format."));
  Command54 = Button(central, QStringLiteral("List"), QStringLiteral("Display equipment listing in list format."));
  Command54->setEnabled(false);
  cmdAdd->setToolTip(QStringLiteral("Click to ADD a new item."));
  cmdEdit->setToolTip(QStringLiteral("Click to EDIT the selected item."));
  Command3->setToolTip(QStringLiteral("Click to COPY the selected item."));
  cmdDelete->setToolTip(QStringLiteral("Click to DELETE the selected item."));
  cmdApprove->setToolTip(QStringLiteral("Click to approve item."));
  cmdSubmit->setToolTip(QStringLiteral("Click to submit requisition."));
  cmdMerge->setToolTip(QStringLiteral("Click to Merge/Split item."));
  cmdReceive->setToolTip(QStringLiteral("Click to receive items."));
  // Until an item is displayed neither Approve nor Submit may be used.
  cmdApprove->setEnabled(false);
  cmdSubmit->setEnabled(false);
  for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, Command3, cmdSubmit, cmdApprove, cmdReceive, cmdMerge,
                         Command52, Command6, Command44, Command20, Command21, Command53, Command54}) {
    top->addWidget(b);
  }
  cmdFilter = Button(central, QStringLiteral("FILTER: OFF"), QStringLiteral("Enable/Disable display filter settings."));
  Command31 = Button(central, QStringLiteral("Refresh"), QStringLiteral("Refresh item listing."));
  Command32 = Button(central, QStringLiteral("All"), QStringLiteral("Show all companies."));
  Command4 = Button(central, QStringLiteral("All"), QStringLiteral("Show all companies."));
  Command46 = Button(central, QStringLiteral("Calendar"), QStringLiteral("Click to view calendar."));
  Command51 = Button(central, QStringLiteral("Reminder"), QStringLiteral("Create a reminder."));
  Command2 = Button(central, QStringLiteral("Exit"), QStringLiteral("Click here to EXIT the Veltrane."));
  top->insertWidget(top->indexOf(cboReqStatus) + 1, Command32);
  top->insertWidget(top->indexOf(cboStatus) + 1, Command4);
  for (QPushButton* b : {cmdFilter, Command31, Command46, Command51, Command2}) top->addWidget(b);
  top->addStretch();

  Option1 = new QRadioButton(QStringLiteral("Locale 1"), central);
  Option2 = new QRadioButton(QStringLiteral("Locale 2"), central);
  Option1->setChecked(true);
  Label4 = new QLabel(QStringLiteral("DEFAULT SITE"), central);
  Option1->hide();
  Option2->hide();
  Label4->hide();
  top->addWidget(Option1);
  top->addWidget(Option2);
  top->addWidget(Label4);
  return top;
}

// The listing, the hierarchy panel that takes its place, and the count.
QWidget* frmMain::BuildListSide(QWidget* parent) {
  auto* listSide = new QWidget(parent);
  auto* listLayout = new QVBoxLayout(listSide);
  listLayout->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(QStringLiteral("ITEM LISTING"), listSide);
  listLayout->addWidget(Label1);
  MF1 = new FlexGrid(listSide);
  MF1->SetCols(6);
  MF1->SetRows(1);
  MF1->SetFixedRows(1);
  MF1->SetFixedCols(0);
  QFont listFont(QStringLiteral("Tahoma"));
  listFont.setPointSizeF(8.25);
  MF1->setFont(listFont);
  MF1->SetSelectionMode(flexSelectionByRow);
  listLayout->addWidget(MF1, 1);

  Picture7 = new QLabel(QStringLiteral("Saving..."), listSide);
  Picture7->setAlignment(Qt::AlignCenter);
  Picture7->hide();
  listLayout->addWidget(Picture7);

  Picture39 = new QWidget(listSide);
  auto* treeLayout = new QVBoxLayout(Picture39);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  cboSortType = new QComboBox(Picture39);
  TV1 = new TreeView(Picture39);
  TV1->SetImageList(ImageList1);
  treeLayout->addWidget(cboSortType);
  auto* treeButtons = new QHBoxLayout();
  Command55 = Button(Picture39, QStringLiteral("Expand"), QStringLiteral("Expand all nodes."));
  Command56 = Button(Picture39, QStringLiteral("Collapse"), QStringLiteral("Collapse all nodes."));
  Command57 = Button(Picture39, QStringLiteral("Print"), QStringLiteral("Print hierarchy."));
  Command58 = Button(Picture39, QStringLiteral("Copy"), QStringLiteral("Copy hierarchy to clipboard."));
  for (QPushButton* b : {Command55, Command56, Command57, Command58}) treeButtons->addWidget(b);
  treeLayout->addLayout(treeButtons);
  treeLayout->addWidget(TV1, 1);
  Picture39->hide();
  listLayout->addWidget(Picture39, 1);

  auto* countRow = new QHBoxLayout();
  lblCount = new QLabel(QStringLiteral("0"), listSide);
  countRow->addWidget(lblCount);
  countRow->addStretch();
  Check1 = new QCheckBox(QStringLiteral("&Lock"), listSide);
  Check1->setToolTip(QStringLiteral("Lock detail display position."));
  picLock = new QLabel(listSide);
  picLock->setToolTip(QStringLiteral("Lock/Unlock details window."));
  countRow->addWidget(Check1);
  countRow->addWidget(picLock);
  listLayout->addLayout(countRow);
  return listSide;
}

// Details: the item header (scrolled by its bar), sizing bar, line items,
// the no-items picture and the attachment buttons.
QWidget* frmMain::BuildDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  auto* detailLayout = new QVBoxLayout(details);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  Label2 = new QLabel(QStringLiteral("ITEM DETAILS"), details);
  detailLayout->addWidget(Label2);

  picHeaderFrame = new QWidget(details);
  picHeaderFrame->setMinimumHeight(TwipsToPx(1500));
  VScroll1 = new QScrollBar(Qt::Vertical, picHeaderFrame);
  BuildItemHeader(picHeaderFrame);
  detailLayout->addWidget(picHeaderFrame, 3);

  picSizer = new QWidget(details);
  picSizer->setFixedHeight(TwipsToPx(60));
  picSizer->setCursor(Qt::SizeVerCursor);
  picSizer->setStyleSheet(QStringLiteral("background: rgb(160, 160, 160);"));
  detailLayout->addWidget(picSizer);

  picBotFrame = new QWidget(details);
  auto* botLayout = new QVBoxLayout(picBotFrame);
  botLayout->setContentsMargins(0, 0, 0, 0);
  grdLineItems = new FlexGrid(picBotFrame);
  grdLineItems->SetFixedRows(1);
  grdLineItems->SetFixedCols(0);
  grdLineItems->SetBackColorFixed(QColor(64, 64, 64));
  QFont gridFont(QStringLiteral("Arial"));
  gridFont.setPointSizeF(8.25);
  grdLineItems->setFont(gridFont);
  grdLineItems->SetMergeCells(flexMergeFree);
  // The lines are read, not chosen: no cell is painted as selected.
  grdLineItems->setSelectionMode(QAbstractItemView::NoSelection);
  grdLineItems->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); "
                                             "background-color: rgb(238, 238, 238); }"));
  botLayout->addWidget(grdLineItems);
  detailLayout->addWidget(picBotFrame, 2);

  picNoItems = new QLabel(QStringLiteral("No items."), details);
  picNoItems->setAlignment(Qt::AlignCenter);
  picNoItems->hide();
  detailLayout->addWidget(picNoItems, 1);

  auto* attachRow = new QHBoxLayout();
  Command5 = Button(details, QStringLiteral("Attachments"), QStringLiteral("Open attachments."));
  Command45 = Button(details, QString(), QStringLiteral("Open attachments."));
  Command45->setIcon(QIcon(QStringLiteral(":/icons/attach_none.svg")));
  Command45->hide();
  Command50 = Button(details, QString(), QStringLiteral("Open attachments."));
  Command50->setIcon(QIcon(QStringLiteral(":/icons/attach_some.svg")));
  Command50->hide();
  attachRow->addStretch();
  attachRow->addWidget(Command5);
  attachRow->addWidget(Command45);
  attachRow->addWidget(Command50);
  detailLayout->addLayout(attachRow);
  return details;
}

// The header's controls at their design places (twips).
void frmMain::BuildItemHeader(QWidget* frame) {
  picHeader = new QWidget(frame);
  picHeader->setAutoFillBackground(true);
  QPalette pal = picHeader->palette();
  pal.setColor(QPalette::Window, Qt::white);
  picHeader->setPalette(pal);
  picHeader->resize(TwipsToPx(kHeaderWidthTwips), TwipsToPx(kHeaderHeightTwips));
  QWidget* h = picHeader;

  QFont typeFont = font();
  typeFont.setBold(true);
  typeFont.setPointSizeF(11);
  // The second copy of the type label sits 15 twips lower and to the right,
  // in grey behind the first: a shadow, not a second caption.
  lblTypeNumber2 = Placed(new QLabel(h), 540, 120, 4620, 285);
  lblTypeNumber2->setFont(typeFont);
  lblTypeNumber2->setStyleSheet(QStringLiteral("color: rgb(190, 190, 190);"));
  lblTypeNumber = Placed(new QLabel(h), 525, 105, 4620, 285);
  lblTypeNumber->setFont(typeFont);
  lblNumber = Placed(new QLabel(h), 2880, 105, 2310, 330);
  QFont numberFont = typeFont;
  numberFont.setPointSizeF(12);
  lblNumber->setFont(numberFont);
  lblNumber->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
  picUrgent = Placed(new QLabel(h), 4200, -10, 660, 615);
  picUrgent->setPixmap(QIcon(QStringLiteral(":/icons/urgent.svg")).pixmap(24, 24));
  picUrgent->setAlignment(Qt::AlignCenter);
  picUrgent->setToolTip(QStringLiteral("This item is URGENT."));
  picUrgent->hide();

  Picture6 = Placed(new QLabel(h), 7080, 70, 2040, 330);
  Picture6->setScaledContents(true);
  lblShowStat = Placed(new QLabel(Picture6), 400, 70, 1575, 255);
  QFont statFont = font();
  statFont.setBold(true);
  lblShowStat->setFont(statFont);
  picSysGen = Placed(new QLabel(QStringLiteral("SYSTEM GENERATED"), h), 7685, 410, 1650, 300);
  picSysGen->setAlignment(Qt::AlignCenter);
  picSysGen->setStyleSheet(QStringLiteral("color: rgb(0, 110, 0); font-weight: bold; border: 1px solid rgb(0, 110, 0);"));
  picSysGen->setToolTip(QStringLiteral("Created by the automatic reorder processing."));
  picSysGen->hide();

  Picture17 = Heading(h, QStringLiteral("SUPPLIER"), 100, 570, 2265);
  static const int supplierTops[10] = {840, 1050, 1275, 1500, 1725, 1950, 2175, 2400, 2625, 2850};
  for (int i = 0; i < 10; ++i) txtSupp[size_t(i)] = HeaderText(h, QString(), 360, supplierTops[i], 3195);
  txtSupp1 = txtSupp[0];
  QFont bold = font();
  bold.setBold(true);
  txtSupp1->setFont(bold);

  Text9 = HeaderText(h, QStringLiteral("Payment Terms:"), 3720, 720, 2115);
  txtPayment = HeaderText(h, QString(), 3840, 960, 3075);
  Text10 = HeaderText(h, QStringLiteral("Shipping Method:"), 3720, 1200, 2115);
  txtShipMethod = HeaderText(h, QString(), 3840, 1440, 3075);
  Text14 = HeaderText(h, QStringLiteral("Freight on Board (FOB):"), 3720, 1680, 2115);
  txtFOB = HeaderText(h, QString(), 3840, 1920, 3075);
  Text13 = HeaderText(h, QStringLiteral("Code:"), 3720, 2160, 2115);
  txtCode = HeaderText(h, QString(), 3840, 2400, 3075);
  for (QLabel* caption : {Text9, Text10, Text14, Text13}) caption->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));

  Shape2 = Box(h, 3600, 2625, 1450, 495);
  Text17 = HeaderText(h, QStringLiteral("Date Needed:"), 3720, 2660, 1155);
  txtDateNeeded = HeaderText(h, QString(), 3720, 2880, 1200);
  Shape3 = Box(h, 5295, 2625, 1480, 495);
  Text2 = HeaderText(h, QStringLiteral("Approved On:"), 5400, 2660, 1275);
  txtDateApproved = HeaderText(h, QString(), 5400, 2880, 1275);
  Shape4 = Box(h, 6990, 2625, 1485, 495);
  Text3 = HeaderText(h, QStringLiteral("Ordered On:"), 7080, 2640, 1275);
  txtDateOrdered = HeaderText(h, QString(), 7080, 2880, 1275);
  Picture14 = Placed(new QLabel(h), 8190, 2460, 450, 435);
  Picture14->setPixmap(QIcon(QStringLiteral(":/icons/status/ordered.svg")).pixmap(24, 24));
  // The captions of the three date boxes are smaller, to fit their boxes.
  for (QLabel* caption : {Text17, Text2, Text3}) {
    QFont small = caption->font();
    small.setPointSizeF(7.5);
    caption->setFont(small);
  }
  txtDateOrderedUS = HeaderText(h, QString(), 8520, 2880, 675);
  txtDateOrderedUS->hide();
  for (QWidget* w : {static_cast<QWidget*>(Shape3), static_cast<QWidget*>(Text2), static_cast<QWidget*>(txtDateApproved),
                     static_cast<QWidget*>(Shape4), static_cast<QWidget*>(Text3), static_cast<QWidget*>(txtDateOrdered),
                     static_cast<QWidget*>(Picture14)}) {
    w->hide();
  }

  auto* line1 = Placed(new QFrame(h), 120, 3200, 9085, 15);
  line1->setFrameShape(QFrame::HLine);
  Picture18 = Heading(h, QStringLiteral("BILL TO"), 100, 3300, 2265);
  Picture19 = Heading(h, QStringLiteral("SHIP TO"), 3600, 3300, 2250);
  static const int addressTops[10] = {3575, 3795, 4020, 4245, 4470, 4695, 4920, 5145, 5370, 5595};
  for (int i = 0; i < 10; ++i) {
    txtBillTo[size_t(i)] = HeaderText(h, QString(), 360, addressTops[i], 3160);
    txtShipTo[size_t(i)] = HeaderText(h, QString(), 3840, addressTops[i], 3080);
  }
  auto* line3 = Placed(new QFrame(h), 120, 5880, 9085, 15);
  line3->setFrameShape(QFrame::HLine);
  Picture20 = Heading(h, QStringLiteral("DELIVER TO"), 100, 6000, 2250);
  txtDeliverTo = HeaderText(h, QString(), 360, 6240, 6645);

  lblOriginator = new QLabel(QStringLiteral("(Originator)"), h);
  lblCreateDate = new QLabel(QStringLiteral("(Original Create Date)"), h);
  lblApprovedBy = new QLabel(QStringLiteral("(Original Approved By)"), h);
  lblApprovedDate = new QLabel(QStringLiteral("(Original Approved Date)"), h);
  lblSubmittedBy = new QLabel(QStringLiteral("(Original Submission By)"), h);
  lblSubmittedOn = new QLabel(QStringLiteral("(Original Submission Date)"), h);
  for (QLabel* l : {lblOriginator, lblCreateDate, lblApprovedBy, lblApprovedDate, lblSubmittedBy, lblSubmittedOn}) {
    l->hide();
  }
  LayoutHeaderScroll();
}

// The header scrolls under its bar when the pane is lower than the header.
void frmMain::LayoutHeaderScroll() {
  const QSize area = picHeaderFrame->size();
  const int barWidth = VScroll1->sizeHint().width();
  VScroll1->setGeometry(area.width() - barWidth, 0, barWidth, area.height());
  VScroll1->setRange(0, std::max(0, picHeader->height() - area.height()));
  VScroll1->setPageStep(std::max(1, area.height()));
  picHeader->move(0, -VScroll1->value());
}

// Hidden holders of the pictures the listing and other windows copy.
void frmMain::BuildPictureHolders(QWidget* central) {
  picStatOpen = PictureHolder(central, QStringLiteral(":/icons/status/open.svg"));
  picStatSubmitted = PictureHolder(central, QStringLiteral(":/icons/status/submitted.svg"));
  picStatApproved = PictureHolder(central, QStringLiteral(":/icons/status/approved.svg"));
  picStatOrdered = PictureHolder(central, QStringLiteral(":/icons/status/ordered.svg"));
  picStatComplete = PictureHolder(central, QStringLiteral(":/icons/status/complete.svg"));
  picStatIncomplete = PictureHolder(central, QStringLiteral(":/icons/status/incomplete.svg"));
  picStatCancelled = PictureHolder(central, QStringLiteral(":/icons/status/cancelled.svg"));
  picTypeReq = PictureHolder(central, ItemTypePicturePath(ItemTypes()[kTypeRequisition]));
  picTypePO = PictureHolder(central, ItemTypePicturePath(ItemTypes()[kTypePurchaseOrder]));
  picTypeQuote = PictureHolder(central, ItemTypePicturePath(ItemTypes()[kTypeQuote]));
  picTypeInvoice = PictureHolder(central, ItemTypePicturePath(ItemTypes()[kTypeInvoice]));
  picFade = PictureHolder(central, QStringLiteral(":/icons/fade.svg"));
  Picture3 = PictureHolder(central, QStringLiteral(":/icons/logo.svg"));
  const QSize banner(136, 22);
  Picture8 = PictureHolder(central, QStringLiteral(":/icons/banner/approved.svg"), banner);
  Picture9 = PictureHolder(central, QStringLiteral(":/icons/banner/open.svg"), banner);
  Picture10 = PictureHolder(central, QStringLiteral(":/icons/banner/submitted.svg"), banner);
  Picture11 = PictureHolder(central, QStringLiteral(":/icons/banner/cancelled.svg"), banner);
  Picture12 = PictureHolder(central, QStringLiteral(":/icons/banner/incomplete.svg"), banner);
  Picture13 = PictureHolder(central, QStringLiteral(":/icons/banner/complete.svg"), banner);
  Picture6->setPixmap(Picture9->pixmap());
  picSwirl = PictureHolder(central, QStringLiteral(":/icons/swirl.svg"), QSize(14, 14));
  picCC = PictureHolder(central, QStringLiteral(":/icons/cost_centre.svg"), QSize(68, 11));
  picLockClosed = PictureHolder(central, QStringLiteral(":/icons/lock_closed.svg"));
  picLockOpen = PictureHolder(central, QStringLiteral(":/icons/lock_open.svg"));
  picLock->setPixmap(picLockOpen->pixmap());
}

void frmMain::BuildPopupMenus() {
  const auto entry = [](QMenu* menu, const char* caption, bool enabled) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setEnabled(enabled);
    return a;
  };
  // Design states: the item entries wait for the first display.
  menPopup = new QMenu(this);
  mnuPRS = entry(menPopup, "Print with Received Quantities", true);
  mnuIRQ = entry(menPopup, "Print with Itemized Received Quantities", true);
  menUnapprovePO = entry(menPopup, "Unapprove Purchase Order", false);
  menBulk1 = entry(menPopup, "Bulk Delete Items", false);
  menForcedDelete = entry(menPopup, "Override Deletion", false);
  menPopup->addSeparator();
  menResetAll = entry(menPopup, "Reset Status Filters", true);
  menPopup->addSeparator();
  menUrgentOn = entry(menPopup, "Mark Item as Urgent", false);
  menUrgentOff = entry(menPopup, "Mark Item as Non-Urgent", false);
  menPopup->addSeparator();
  menOrdered = entry(menPopup, "Mark Ordered", true);
  menPopup->addSeparator();
  menBreakout = entry(menPopup, "Item Status Breakdown", true);
  menPopup->addSeparator();
  menFontInc = entry(menPopup, "Increase Font Size", true);
  menFontDec = entry(menPopup, "Decrease Font Size", true);
  menFontReset = entry(menPopup, "Reset Font Size", true);

  menPopup3 = new QMenu(this);
  mnuPRS2 = entry(menPopup3, "Print with Received Quantities", true);
  mnuIRQ2 = entry(menPopup3, "Print with Itemized Received Quantities", true);
  menUnapprovePO2 = entry(menPopup3, "Unapprove Purchase Order", false);
  menBulk2 = entry(menPopup3, "Bulk Delete Items", false);
  menForcedDelete2 = entry(menPopup3, "Override Deletion", false);
  menPopup3->addSeparator();
  menResetAll2 = entry(menPopup3, "Reset Status Filters", true);
  menPopup3->addSeparator();
  menUrgentOn2 = entry(menPopup3, "Mark Item as Urgent", false);
  menUrgentOff2 = entry(menPopup3, "Mark Item as Non-Urgent", false);
  menPopup3->addSeparator();
  menOrdered2 = entry(menPopup3, "Mark Ordered", true);
  menPopup3->addSeparator();
  menBreakout2 = entry(menPopup3, "Item Status Breakdown", true);

  menPopup2 = new QMenu(this);
  menResetSizer = entry(menPopup2, "Reset Sizing Bar", true);

  menPopup4 = new QMenu(this);
  menCostMV = entry(menPopup4, "View Cost History by M/V Part Number", true);
  menCostPN = entry(menPopup4, "View Cost History by Item (PN)", true);
}

QString frmMain::TypeLabelOf(const QString& typeCode) {
  const ItemTypeInfo* type = ItemTypeOfListingCode(typeCode);
  return type ? type->mainLabel : QString();
}

void frmMain::ShowRowLabels(const QString& typeCode, const QString& number) {
  const QString label = TypeLabelOf(typeCode);
  lblTypeNumber->setText(label);
  lblTypeNumber2->setText(label);
  lblNumber->setText(number);
  PlaceNumber();
}

void frmMain::PlaceNumber() {
  // The type label sizes itself to its text, so the number follows it at the
  // same gap whatever the type.
  lblTypeNumber->adjustSize();
  lblTypeNumber2->adjustSize();
  lblNumber->adjustSize();
  lblNumber->move(lblTypeNumber->x() + lblTypeNumber->width() + TwipsToPx(140), lblNumber->y());
}

void frmMain::PlaceUrgentMark() {
  picUrgent->move(lblNumber->x() + lblNumber->width() + TwipsToPx(120), picUrgent->y());
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  EndProgram();
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!widget || widget->window() != this || !isVisible()) break;
      auto* key = static_cast<QKeyEvent*>(event);
      if (Form_KeyDown(key->key(), key->modifiers())) return true;
      if (watched == MF1 && key->key() == Qt::Key_Delete) MF1_KeyDown(key->key(), key->modifiers());
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched == MF1->viewport()) {
        MF1_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
      } else if (watched == grdLineItems->viewport()) {
        grdLineItems_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
      } else if (watched == picHeader) {
        picHeader_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
      } else if (watched == picLock && mouse->button() == Qt::LeftButton) {
        picLock_Click();
      }
      break;
    }
    case QEvent::Resize:
      if (watched == picHeaderFrame) LayoutHeaderScroll();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::MF1_Click() {
  ++paneHandlerCalls.click;
  picUrgent->hide();
  picUrgent->repaint();
  const int row = MF1->Row();
  MF1->SetRedraw(false);
  ShowRowLabels(MF1->TextMatrix(row, 4).trimmed(), MF1->TextMatrix(row, 2).trimmed());
  MF1->SetRedraw(true);
  // A row selected from code is shown whole, never half under the heading.
  MF1->EnsureRowVisible(row);
  ShowItem(*this, MF1->TextMatrix(row, 2));
}

void frmMain::MF1_SelChange() {
  ++paneHandlerCalls.selChange;
  if (!isVisible()) return;
  const int row = MF1->Row();
  const QString number = MF1->TextMatrix(row, 2).trimmed();
  if (number.isEmpty()) return;
  picUrgent->hide();
  picUrgent->repaint();
  if (!Check1->isChecked()) VScroll1->setValue(0);
  ShowRowLabels(MF1->TextMatrix(row, 4).trimmed(), number);
  MF1->EnsureRowVisible(row);
  ShowItem(*this, number);
}

void frmMain::MF1_DblClick() {
  const int row = MF1->Row();
  if (row == 0 || MF1->TextMatrix(row, 2).trimmed().isEmpty() || !cmdEdit->isEnabled()) return;
  cmdEdit->click();
}

void frmMain::MF1_KeyDown(int keyCode, Qt::KeyboardModifiers) {
  if (keyCode == Qt::Key_Delete && cmdDelete->isEnabled()) cmdDelete->click();
}

void frmMain::MF1_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
  if (button == Qt::RightButton) menPopup3->popup(globalPos);
}

void frmMain::picHeader_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
  if (button == Qt::RightButton) menPopup2->popup(globalPos);
}

void frmMain::grdLineItems_MouseDown(Qt::MouseButton button, const QPoint& globalPos) {
  if (button != Qt::RightButton) return;
  // Only a line's main row holds both a line number and a unit cost.
  const int row = grdLineItems->Row();
  if (grdLineItems->TextMatrix(row, 0).isEmpty() || grdLineItems->TextMatrix(row, 4).isEmpty()) return;
  menPopup4->popup(globalPos);
}

void frmMain::Check1_Click() {
  picLock->setPixmap(Check1->isChecked() ? picLockClosed->pixmap() : picLockOpen->pixmap());
  MF1->setFocus();
}

void frmMain::picLock_Click() { Check1->setChecked(!Check1->isChecked()); }

bool frmMain::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) {
  if (keyCode == Qt::Key_F12) {
    OpenBarCodeWindow();
    return true;
  }
  if (keyCode == Qt::Key_F && (shift & Qt::ControlModifier) && Picture39->isHidden()) {
    SearchItemNumber();
    return true;
  }
  return false;
}

void frmMain::SearchItemNumber() {
  const std::optional<QString> answer =
      Ui().InputBox({QStringLiteral("Enter Item Number.\r\n(Do not include prefixes such as PO or RQ)"),
                     QStringLiteral("Item Search"), QString()});
  if (!answer || answer->trimmed().isEmpty()) return;
  const double wanted = Val(*answer);
  // Numbers are compared without their first two characters, the usual
  // prefix, so "123" finds PO0000123.
  for (int row = 1; row < MF1->Rows(); ++row) {
    if (Val(MF1->TextMatrix(row, 2).mid(2).trimmed()) != wanted) continue;
    MF1->SetCol(2);
    MF1->SetRow(row);
    MF1->SetTopRow(row);
    MF1->SetCellFontUnderline(true);
    MF1_Click();
    MF1->SetCol(0);
    return;
  }
  MsgBox(QStringLiteral("Item number not found."), MsgIcon::Information, QStringLiteral("Item Not Found"));
}

void frmMain::Form_Activate() {
  ProcessState& s = State();
  if (s.UiEnhancements != 0) {
    for (QLabel* caption : {Label1, Label2}) {
      QFont f = caption->font();
      f.setFamily(QStringLiteral("Segoe UI"));
      caption->setFont(f);
    }
  }
  if (s.MainWindowActivated != 0 || MF1->Rows() <= 1) return;
  MF1->SetRow(s.PendingAlertItem.trimmed().isEmpty() ? 1 : s.AlertItemRow);
  MF1_SelChange();
  s.MainWindowActivated = 1;
}

void frmMain::ClearItemPane() {
  ++paneHandlerCalls.clear;
  for (QLabel* l : {lblOriginator, lblCreateDate, lblApprovedBy, lblApprovedDate, lblSubmittedBy, lblSubmittedOn}) {
    l->clear();
  }
  picHeaderFrame->hide();
  VScroll1->hide();
  picBotFrame->hide();
  picSizer->hide();
  picNoItems->show();
  cmdApprove->setEnabled(false);
  cmdApprove->show();
  cmdSubmit->hide();
  cmdSubmit->setEnabled(false);
  for (QAction* a : {menBulk1, menBulk2, menForcedDelete, menForcedDelete2, mnuPRS, mnuPRS2, menUrgentOn,
                     menUrgentOff, menUrgentOn2, menUrgentOff2, menOrdered, menOrdered2}) {
    a->setEnabled(false);
  }
  for (QPushButton* b : {cmdDelete, Command3, cmdEdit, cmdReceive, cmdMerge}) b->setEnabled(false);
  picUrgent->hide();
}

void frmMain::ShowItemPane(int mode) {
  for (QLabel* l : {lblOriginator, lblCreateDate, lblApprovedBy, lblApprovedDate, lblSubmittedBy, lblSubmittedOn}) {
    l->clear();
  }
  picHeaderFrame->show();
  VScroll1->show();
  picBotFrame->show();
  picSizer->show();
  picNoItems->hide();
  cmdApprove->hide();
  cmdSubmit->show();
  if (mode == 1) return;
  // Opened broadly: the display that follows decides every command last.
  for (QPushButton* b : {cmdSubmit, cmdDelete}) b->setEnabled(true);
  menBulk1->setEnabled(true);
  menBulk2->setEnabled(true);
  const bool administrator = Val(State().UserAccessLevel) == 2;
  menForcedDelete->setEnabled(administrator);
  menForcedDelete2->setEnabled(administrator);
  mnuPRS->setEnabled(true);
  mnuPRS2->setEnabled(true);
  if (State().UserAccessLevel != QLatin1String("0")) {
    for (QAction* a : {menUrgentOn, menUrgentOff, menUrgentOn2, menUrgentOff2, menOrdered, menOrdered2}) {
      a->setEnabled(true);
    }
  }
  for (QPushButton* b : {Command3, cmdEdit, cmdReceive, cmdMerge}) b->setEnabled(true);
}

}  // namespace veltrane
