#include "mainwindow/ui/frm_main.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include "common/settings_table.h"
#include "common/twips.h"
#include "host/end_program.h"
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

QLabel* PictureHolder(QWidget* parent, const QString& resource) {
  auto* label = new QLabel(parent);
  label->setPixmap(QIcon(resource).pixmap(16, 16));
  label->hide();
  return label;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), imageList_(std::make_unique<ImageList>()) {
  ImageList1 = imageList_.get();
  for (const char* key : kTreeImageKeys) {
    ImageList1->Add(QString::fromLatin1(key),
                    QIcon(QStringLiteral(":/icons/tree/%1.svg").arg(QString::fromLatin1(key).toLower())));
  }
  BuildControls();

  connect(MF1, &FlexGrid::Click, this, &frmMain::MF1_Click);
  connect(MF1, &FlexGrid::SelChange, this, &frmMain::MF1_SelChange);
  auto* barCode = new QShortcut(QKeySequence(Qt::Key_F12), this);
  connect(barCode, &QShortcut::activated, this, [this] { Form_KeyDown(123, 0); });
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
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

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
  Command52 = Button(central, QStringLiteral("Print"));
  Command6 = Button(central, QStringLiteral("E-Mail"));
  Command44 = Button(central, QStringLiteral("Reports"));
  Command20 = Button(central, QStringLiteral("Custom Reports"));
  Command21 = Button(central, QStringLiteral("Admin"));
  Command21->hide();
  Command53 = Button(central, QStringLiteral("List"), QStringLiteral("List view."));
  Command54 = Button(central, QStringLiteral("Tree"), QStringLiteral("Tree view."));
  Command53->setEnabled(false);
  for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, Command3, cmdSubmit, cmdApprove, cmdReceive,
                         Command52, Command6, Command44, Command20, Command21, Command53, Command54}) {
    top->addWidget(b);
  }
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
  treeLayout->addWidget(TV1, 1);
  Picture39->hide();
  listLayout->addWidget(Picture39, 1);

  auto* countRow = new QHBoxLayout();
  lblCount = new QLabel(QStringLiteral("0"), listSide);
  countRow->addWidget(lblCount);
  countRow->addStretch();
  Check1 = new QCheckBox(QStringLiteral("&Lock"), listSide);
  Check1->setToolTip(QStringLiteral("Lock detail display position."));
  countRow->addWidget(Check1);
  listLayout->addLayout(countRow);
  return listSide;
}

// Details: heading labels, item header, sizing bar, line items, attachments.
QWidget* frmMain::BuildDetails(QWidget* parent) {
  auto* details = new QWidget(parent);
  auto* detailLayout = new QVBoxLayout(details);
  detailLayout->setContentsMargins(0, 0, 0, 0);

  auto* numberRow = new QHBoxLayout();
  numberRow->setSpacing(TwipsToPx(140));
  lblTypeNumber = new QLabel(details);
  lblNumber = new QLabel(details);
  picUrgent = new QLabel(details);
  picUrgent->setPixmap(QIcon(QStringLiteral(":/icons/urgent.svg")).pixmap(16, 16));
  picUrgent->setToolTip(QStringLiteral("Urgent."));
  picUrgent->hide();
  lblShowStat = new QLabel(details);
  numberRow->addWidget(lblTypeNumber);
  numberRow->addWidget(lblNumber);
  numberRow->addWidget(picUrgent);
  numberRow->addStretch();
  numberRow->addWidget(lblShowStat);
  detailLayout->addLayout(numberRow);

  picHeaderFrame = new QWidget(details);
  auto* headerLayout = new QHBoxLayout(picHeaderFrame);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  auto* headerBody = new QWidget(picHeaderFrame);
  auto* headerBodyLayout = new QVBoxLayout(headerBody);
  lblTypeNumber2 = new QLabel(headerBody);
  txtSupp1 = new QLabel(headerBody);
  headerBodyLayout->addWidget(lblTypeNumber2);
  headerBodyLayout->addWidget(txtSupp1);
  headerBodyLayout->addStretch();
  VScroll1 = new QScrollBar(Qt::Vertical, picHeaderFrame);
  headerLayout->addWidget(headerBody, 1);
  headerLayout->addWidget(VScroll1);
  detailLayout->addWidget(picHeaderFrame, 1);

  picSizer = new QWidget(details);
  picSizer->setFixedHeight(TwipsToPx(60));
  picSizer->setCursor(Qt::SizeVerCursor);
  detailLayout->addWidget(picSizer);

  picBotFrame = new QWidget(details);
  auto* botLayout = new QVBoxLayout(picBotFrame);
  botLayout->setContentsMargins(0, 0, 0, 0);
  grdLineItems = new FlexGrid(picBotFrame);
  botLayout->addWidget(grdLineItems);
  detailLayout->addWidget(picBotFrame, 1);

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
}

QString frmMain::TypeLabelOf(const QString& typeCode) {
  const ItemTypeInfo* type = ItemTypeOfListingCode(typeCode);
  return type ? type->mainLabel : QString();
}

void frmMain::ShowRowLabels(const QString& typeCode, const QString& number) {
  const QString label = TypeLabelOf(typeCode);
  lblTypeNumber->setText(label);
  lblTypeNumber2->setText(label);
  // The number follows the label at a fixed gap whatever the type (the row's
  // spacing), so no placement of its own is needed.
  lblNumber->setText(number);
}

void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  EndProgram();
}

void frmMain::MF1_Click() {
  ++paneHandlerCalls.click;
  picUrgent->hide();
  picUrgent->repaint();
  const int row = MF1->Row();
  MF1->SetRedraw(false);
  ShowRowLabels(MF1->TextMatrix(row, 4).trimmed(), MF1->TextMatrix(row, 2).trimmed());
  MF1->SetRedraw(true);
  // The item's details are shown by the display, which follows these labels.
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
}

void frmMain::ClearItemPane() {
  ++paneHandlerCalls.clear;
  picHeaderFrame->hide();
  VScroll1->hide();
  picBotFrame->hide();
  picSizer->hide();
  picUrgent->hide();
  picNoItems->show();
  cmdApprove->show();
  cmdApprove->setEnabled(false);
  cmdSubmit->hide();
  cmdSubmit->setEnabled(false);
  for (QPushButton* b : {cmdDelete, Command3, cmdEdit, cmdReceive}) b->setEnabled(false);
}

}  // namespace veltrane
