/*
 * Builds the main window in code, fits it to its size and answers its mouse, keyboard and
 * activation events. The constructor makes the controls, then the menus, then the connections,
 * which need both. Place registers controls by name in placed_; a resize computes one layout,
 * ApplyLayout applies it by those names and then sets the sizing bar from its stored fraction. A
 * row selected in MF1 fills the header labels and goes on to ShowItem. Window size and bar
 * position reach the registry routines through shared ProcessState fields, which must be filled
 * just before each call.
 */
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"
#include "mainwindow/ui/print_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include "common/formats.h"
#include "common/process_state.h"
#include "common/settings_table.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "host/end_program.h"
#include "host/registry.h"
#include "mainwindow/ui/show_item.h"
#include "platform/ui/controls.h"
#include "records/item_types.h"

namespace veltrane {

namespace {

// Keys of the tree's pictures, in the order the list holds them.
const char* const kTreeImageKeys[] = {
    "SUPPLIER",   "REQ",      "PO",   "POCLOSED", "POURGENT", "REQURGENT", "POURGENTCLOSED", "APPSTATUS", "ORIGINATOR",
    "NOSUPPLIER", "CALENDAR", "CODE", "SANDH",    "FOB",      "PAYMENT",   "TRUCK",          "ITEMTYPE",
};

// The label is hidden at once, since it serves as a store: other controls copy the pixmap from it.
// The parent owns it. A picture that is not 16 x 16 pixels needs its size passed in, as the
// banners do.
QLabel* PictureHolder(QWidget* parent, const QString& resource, QSize size = QSize(16, 16)) {
  auto* label = new QLabel(parent);
  label->setPixmap(QIcon(resource).pixmap(size));
  label->hide();
  return label;
}

// A control of the item header at its place in twips.
template <typename W>
W* Placed(W* w, int left, int top, int width, int height) {
  // The place is relative to the control's parent. 525 twips at 15 to the pixel is 35 pixels.
  w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
  return w;
}

// The text can be selected with the mouse, so that a value can be copied out of the header. The
// default height of 210 twips is 14 pixels at 15 twips to the pixel.
QLabel* HeaderText(QWidget* parent, const QString& text, int left, int top, int width, int height = 210) {
  auto* label = Placed(new QLabel(text, parent), left, top, width, height);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* Heading(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = Placed(new QLabel(text, parent), left, top, width, 255);
  label->setStyleSheet(
      QStringLiteral("background: rgb(64, 64, 64); color: white; font-weight: bold; padding-left: 4px;"));
  return label;
}

// Widgets with the same parent stack in the order they are created, so a box has to be made before
// the texts that stand inside it.
QFrame* Box(QWidget* parent, int left, int top, int width, int height) {
  auto* frame = Placed(new QFrame(parent), left, top, width, height);
  frame->setFrameShape(QFrame::Box);
  frame->setStyleSheet(QStringLiteral("color: rgb(160, 160, 160);"));
  return frame;
}

// A picture button of the main window: a picture of ours, no caption.
QPushButton* PictureButton(QWidget* parent, const char* picture, const QString& tip) {
  // A null picture leaves the button without an icon, for callers that set one themselves, as
  // BuildCommandRow does for the attachment buttons. The name "exit" leads to
  // :/icons/cmd/exit.svg.
  QPushButton* button = Button(parent, QString(), tip);
  if (picture) button->setIcon(QIcon(QStringLiteral(":/icons/cmd/%1.svg").arg(QString::fromLatin1(picture))));
  button->setIconSize(QSize(16, 16));
  return button;
}

// Gives the captions one font size, the largest up to their present one at
// which every caption fits its control's width, so none is cut on a system
// whose fonts run wider than the ones the window was drawn for.
void FitCaptions(std::initializer_list<QWidget*> controls) {
  const auto textOf = [](QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    // The ampersand marks the shortcut letter and is not drawn, so it must not count towards the
    // width.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().remove(QLatin1Char('&'));
    return QString();
  };
  // A button loses some of its width to its border and inner margin, so 8 pixels are set aside for
  // it; a label is measured bare.
  const auto padding = [](QWidget* w) { return qobject_cast<QAbstractButton*>(w) ? 8 : 0; };
  // The search starts at the first control's size and goes down by half a point, so the list must
  // not be empty and widths and fonts must be set before the call. A first font below 5.5 points,
  // or one sized in pixels, for which Qt reports -1, skips the loop and leaves the fonts as they
  // are.
  for (double size = (*controls.begin())->font().pointSizeF(); size >= 5.5; size -= 0.5) {
    bool fits = true;
    for (QWidget* w : controls) {
      QFont f = w->font();
      f.setPointSizeF(size);
      if (QFontMetrics(f).horizontalAdvance(textOf(w)) + padding(w) > w->width()) fits = false;
    }
    // The last size tried is applied even when a caption still does not fit. From 8 points the
    // last one is 5.5; from 8.25 it is 5.75, because the next step, 5.25, is below the limit.
    if (fits || size - 0.5 < 5.5) {
      for (QWidget* w : controls) {
        QFont f = w->font();
        f.setPointSizeF(size);
        w->setFont(f);
      }
      return;
    }
  }
}

// Negative sizes are not filtered here. ApplyLayout, which can receive them, puts back the
// control's old width or height afterwards.
QRect ToPixels(const TwipRect& r) {
  return {TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height)};
}

// A horizontal separator of the item header from x1 to x2 at height y.
void PlaceLine(QFrame* line, int x1, int x2, int y) {
  // A right end to the left of the start would give a negative width, so the line then keeps the
  // place it had. Otherwise the frame is two pixels high and begins one pixel above y, which
  // centres it on that height.
  if (x2 < x1) return;
  line->setGeometry(TwipsToPx(x1), TwipsToPx(y) - 1, TwipsToPx(x2 - x1), 2);
}

}  // namespace

// The window sees every key before the control that has the focus. This
// filter sits on the application and takes only keys: the window's own
// filter, on its controls, takes their mouse events, so no event passes
// the window's handlers twice (a click on the padlock would toggle it back).
class frmMain::ApplicationKeys : public QObject {
 public:
  // The window is also the filter's parent, so the filter is deleted with it, and Qt takes a
  // deleted filter off the application by itself.
  explicit ApplicationKeys(frmMain* main) : QObject(main), main_(main) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // True ends the event here and the focused control does not see the key; with false the key
    // goes on to that control as usual.
    if (event->type() == QEvent::KeyPress && main_->WindowKeyPress(watched, static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  frmMain* main_;
};

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), imageList_(std::make_unique<ImageList>()) {
  ImageList1 = imageList_.get();
  // A key's picture has the key's name in lower case: "POCLOSED" loads :/icons/tree/poclosed.svg.
  // The list is filled before BuildControls runs, because BuildListSide hands it to the tree.
  for (const char* key : kTreeImageKeys) {
    ImageList1->Add(QString::fromLatin1(key),
                    QIcon(QStringLiteral(":/icons/tree/%1.svg").arg(QString::fromLatin1(key).toLower())));
  }
  BuildControls();

  BuildPopupMenus();
  WireMainCommands(*this);
  WirePrintCommands(*this);

  connect(MF1, &FlexGrid::Click, this, &frmMain::MF1_Click);
  connect(MF1, &FlexGrid::SelChange, this, &frmMain::MF1_SelChange);
  connect(MF1, &FlexGrid::DblClick, this, &frmMain::MF1_DblClick);
  // After the press has made the row under the pointer current.
  connect(MF1, &FlexGrid::MouseDown, this, &frmMain::MF1_MouseDown);
  connect(grdLineItems, &FlexGrid::MouseDown, this, &frmMain::grdLineItems_MouseDown);
  // The toggled signal also fires when code changes the box, and picLock_Click relies on that: it
  // only flips the box and leaves the rest to Check1_Click.
  connect(Check1, &QCheckBox::toggled, this, &frmMain::Check1_Click);
  // Scrolling means moving picHeader up inside picHeaderFrame, which clips it. The bar counts in
  // pixels, as PlaceSizingBar sets its maximum in pixels: at value 30 the header's top stands at
  // -30 and its first 30 pixels are out of sight.
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { picHeader->move(0, -v); });
  picHeader->installEventFilter(this);
  // The wheel over the item header, on whichever of its texts, scrolls it
  // as its bar does.
  picHeaderFrame->installEventFilter(this);
  // A label and a plain widget have no signal for a press or a drag, so the events of picLock and
  // picSizer are picked up in eventFilter.
  picLock->installEventFilter(this);
  picSizer->installEventFilter(this);
  connect(menResetSizer, &QAction::triggered, this, &frmMain::menResetSizer_Click);
  qApp->installEventFilter(new ApplicationKeys(this));
}

// Members are destroyed after this body, and child widgets later still, in the base class. Without
// this step TV1 would outlive the list it points to.
frmMain::~frmMain() {
  // The tree refers to the image list; let it go before the list does.
  if (TV1) TV1->SetImageList(nullptr);
}

// The order counts. Picture5 is made after the top bar so that it lies in front of picFade, and
// BuildPictureHolders comes last because it copies pictures into Picture6 and picLock, which
// BuildDetails and BuildListSide create.
void frmMain::BuildControls() {
  setWindowTitle(QStringLiteral("Veltrane"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // Every control has a place in twips; Form_Resize fits them to the window.
  BuildTopBar(central);

  Picture5 = At(new QWidget(central), "Picture5");
  // The body pane covers the fade strip but for its top edge.
  Picture5->setAutoFillBackground(true);
  BuildListSide(Picture5);
  BuildDetails(Picture5);
  BuildCommandRow(central);
  BuildPictureHolders(central);

  // Single shot: one start gives one timeout after half a second. Nothing in this method starts
  // it.
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  Timer1->setInterval(500);

  // The window is still hidden, so Qt holds the resize event back until the window is about to be
  // shown. Form_Resize first runs then, and the controls stand at their design places until that
  // moment.
  resize(TwipsToPx(SettingDefault("_WSIZ").toInt()), TwipsToPx(SettingDefault("_HSIZ").toInt()));
}

// The header band: logo, the two status filters with their captions and
// show-all buttons.
void frmMain::BuildTopBar(QWidget* central) {
  // Shape1 is the dark band behind the others, so it is made first; the controls created after it
  // with the same parent lie in front.
  Shape1 = At(new ShapeFrame(central), "Shape1");
  Shape1->SetBorderColor(QColor(40, 52, 72));
  Shape1->SetBackColor(QColor(40, 52, 72));
  picFade = At(new QLabel(central), "picFade");
  picFade->setPixmap(QIcon(QStringLiteral(":/icons/fade.svg")).pixmap(QSize(1000, 25)));
  // The strip is drawn once at 1000 x 25 pixels and stretched to whatever size the label is given,
  // so a resize needs no new picture.
  picFade->setScaledContents(true);
  Picture3 = At(new QLabel(central), "Picture3");
  Picture3->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(TwipsToPx(3900), TwipsToPx(945)));
  Picture3->setToolTip(QStringLiteral("Click to view the ABOUT screen."));
  Picture3->setCursor(Qt::PointingHandCursor);

  QFont captionFont = font();
  captionFont.setPointSizeF(8);
  captionFont.setBold(true);
  Label45 = At(new QLabel(QStringLiteral("Item Status:"), central), "Label45");
  Label46 = At(new QLabel(QStringLiteral("Approval Status:"), central), "Label46");
  for (QLabel* l : {Label45, Label46}) {
    l->setFont(captionFont);
    SetForeColor(l, Qt::white);
  }
  // FitCaptions measures against each control's present width and starts from its present font, so
  // it has to run after both are set. Passing the two labels together keeps them at one size.
  FitCaptions({Label45, Label46});
  cboReqStatus = At(new QComboBox(central), "cboReqStatus");
  cboReqStatus->setToolTip(QStringLiteral("Requisition status filter."));
  cboStatus = At(new QComboBox(central), "cboStatus");
  cboStatus->setToolTip(QStringLiteral("Approval status filter."));
  Command32 = At(PictureButton(central, "show_all", QStringLiteral("Show all companies.")), "Command32");
  Command4 = At(PictureButton(central, "show_all", QStringLiteral("Show all companies.")), "Command4");
  // An empty caption means no filter: a new window lists every item.
  lblFilter = new QLabel(central);
  lblFilter->hide();
  lblFilter2 = new QLabel(central);
  lblFilter2->hide();
}

// The bottom row of picture buttons.
void frmMain::BuildCommandRow(QWidget* central) {
  // Each row holds the address of a member pointer, and the loop below stores the new button
  // through it. A member left out of the table is not set by the loop, while later code such as
  // DataCommands uses these pointers without a null check.
  struct Cmd {
    QPushButton** button;
    const char* name;
    const char* picture;
    const char* tip;
  };
  const Cmd commands[] = {
      {&Command2, "Command2", "exit", "Click here to EXIT the Veltrane."},
      {&cmdAdd, "cmdAdd", "add", "Click to ADD a new item."},
      {&cmdEdit, "cmdEdit", "edit", "Click to EDIT the selected item."},
      {&Command3, "Command3", "copy", "Click to COPY the selected item."},
      {&cmdDelete, "cmdDelete", "delete", "Click to DELETE the selected item."},
      {&cmdApprove, "cmdApprove", "approve", "Click to approve item."},
      {&cmdSubmit, "cmdSubmit", "submit", "Click to submit requisition."},
      {&cmdMerge, "cmdMerge", "merge", "Click to Merge/Split item."},
      {&cmdReceive, "cmdReceive", "receive", "Click to receive items."},
      {&Command21, "Command21", "admin", "Click for the Administrator's menu."},
      {&Command31, "Command31", "refresh", "Refresh item listing."},
      {&Command46, "Command46", "calendar", "Click to view calendar."},
      {&Command5, "Command5", nullptr, "Click to view associated attachments."},
      {&Command44, "Command44", "reports", "Reporting menu."},
      {&Command6, "Command6", "email", "Click to E-MAIL selected item."},
      {&Command20, "Command20", "print", "Click to PRINT selected item."},
      {&Command52, "Command52", "bulk_print", "Click to BULK PRINT entries."},
      {&Command19, "Command19", "search", "Click to perform a detailed SEARCH."},
      {&Command43, "Command43", "help", "Click for additional help."},
  };
  for (const Cmd& c : commands) {
    *c.button = At(PictureButton(central, c.picture, QString::fromLatin1(c.tip)), c.name);
    (*c.button)->setIconSize(QSize(24, 24));
  }
  // The attachment button shows whether the shown item has attachments; the
  // two hidden buttons hold its two pictures.
  Command45 = PictureButton(central, nullptr, QStringLiteral("Click to view associated attachments."));
  Command45->setIcon(QIcon(QStringLiteral(":/icons/attach_none.svg")));
  Command45->hide();
  Command50 = PictureButton(central, nullptr, QStringLiteral("Click to view associated attachments."));
  Command50->setIcon(QIcon(QStringLiteral(":/icons/attach_some.svg")));
  Command50->hide();
  // The table gives Command5 no picture, so it takes its first one here: the picture for an item
  // without attachments. The holder has to exist before its icon can be copied.
  Command5->setIcon(Command45->icon());
  Command21->hide();
  // Until an item is displayed neither Approve nor Submit may be used.
  cmdApprove->setEnabled(false);
  cmdSubmit->setEnabled(false);
}

// Inside the body pane: the listing captions, the listing, the hierarchy
// panel that takes its place, the row under them and the locale indicator.
void frmMain::BuildListSide(QWidget* body) {
  QFont paneCaption = font();
  paneCaption.setBold(true);
  paneCaption.setPointSizeF(10);
  Label1 = At(new QLabel(QStringLiteral("ITEM LISTING"), body), "Label1");
  Label2 = At(new QLabel(QStringLiteral("ITEM DETAILS"), body), "Label2");
  for (QLabel* l : {Label1, Label2}) {
    l->setFont(paneCaption);
    SetForeColor(l, QColor(40, 52, 72));
  }

  Picture4 = At(new QWidget(body), "Picture4");
  MF1 = At(new FlexGrid(Picture4), "MF1");
  // Row 0 is the heading, so an empty listing has one row and items start at row 1;
  // ShowCurrentRowAgain, SearchItemNumber and Form_Activate count on this. The handlers read the
  // item number from column 2 and the type code from column 4.
  MF1->SetCols(6);
  MF1->SetRows(1);
  MF1->SetFixedRows(1);
  MF1->SetFixedCols(0);
  QFont listFont(QStringLiteral("Tahoma"));
  listFont.setPointSizeF(8.25);
  MF1->setFont(listFont);
  MF1->SetSelectionMode(flexSelectionByRow);

  Picture39 = At(new QWidget(body), "Picture39");
  cboSortType = At(new QComboBox(Picture39), "cboSortType");
  cboSortType->setToolTip(QStringLiteral("Group type."));
  Command55 = At(PictureButton(Picture39, "expand", QStringLiteral("Expand all nodes.")), "Command55");
  Command56 = At(PictureButton(Picture39, "collapse", QStringLiteral("Collapse all nodes.")), "Command56");
  Command57 = At(PictureButton(Picture39, "print", QStringLiteral("Print hierarchy.")), "Command57");
  Command58 = At(PictureButton(Picture39, "clipboard", QStringLiteral("Copy hierarchy to clipboard.")), "Command58");
  TV1 = At(new TreeView(Picture39), "TV1");
  TV1->SetImageList(ImageList1);
  Picture40 = At(new QLabel(QStringLiteral("Building hierarchy..."), Picture39), "Picture40");
  Picture40->setAlignment(Qt::AlignCenter);
  Picture40->hide();
  // A hidden panel also means that the list is in use: Form_KeyDown reads this state and lets
  // Ctrl+F search only while the panel is hidden.
  Picture39->hide();

  // Over the listing while the editor's save refills it.
  Picture7 = At(new QLabel(QStringLiteral("Saving..."), body), "Picture7");
  Picture7->setAlignment(Qt::AlignCenter);
  Picture7->setStyleSheet(QStringLiteral("background: rgb(255, 255, 225); border: 1px solid rgb(40, 52, 72);"));
  Picture7->hide();

  lblCount = At(new QLabel(QStringLiteral("0"), body), "lblCount");
  lblCount->setToolTip(QStringLiteral("Displays the number of items displayed. (Click for breakdown graph.)"));
  cmdFilter = At(Button(body, QStringLiteral("FILTER: OFF"), QStringLiteral("Enable/Disable display filter settings.")),
                 "cmdFilter");
  QFont small = font();
  small.setPointSizeF(7);
  cmdFilter->setFont(small);
  FitCaptions({cmdFilter});
  cmdFilter->setStyleSheet(QStringLiteral("background: rgb(224, 224, 224); border: 1px solid rgb(128, 128, 128);"));
  // Command53 shows the tree and Command54 goes back to the list; the list
  // is shown at start.
  Command53 = At(PictureButton(body, "view_tree", QStringLiteral("Display equipment listing in hierarchy format.")),
                 "Command53");
  Command54 =
      At(PictureButton(body, "view_list", QStringLiteral("Display equipment listing in list format.")), "Command54");
  for (QPushButton* b : {Command53, Command54}) b->setIconSize(QSize(14, 14));
  Command54->setEnabled(false);
  // The reminder button sits in the corner of the body pane, in front of the
  // listing's caption, which starts its text after it.
  Command51 = At(PictureButton(body, "reminder", QStringLiteral("Create a reminder.")), "Command51");
  // The indent runs from the label's left edge to 60 twips past the button's right edge. With a
  // button at 60 that is 300 wide and a label at 120, it would be 60 + 300 + 60 - 120 = 300 twips,
  // or 20 pixels at 15 twips to the pixel.
  Label1->setIndent(
      TwipsToPx(DesignRect("Command51").left + DesignRect("Command51").width + 60 - DesignRect("Label1").left));
  // The padlock gets its picture later, in BuildPictureHolders, because the two lock pictures do
  // not exist yet.
  picLock = At(new QLabel(body), "picLock");
  picLock->setToolTip(QStringLiteral("Lock/Unlock details window."));
  picLock->setScaledContents(true);
  Check1 = At(new QCheckBox(QStringLiteral("&Lock"), body), "Check1");
  Check1->setToolTip(QStringLiteral("Lock detail display position."));
  // The box sits off the pane (its design place); the padlock is its face.
  Check1->hide();

  Shape6 = At(new ShapeFrame(body), "Shape6");
  Shape5 = At(new ShapeFrame(body), "Shape5");
  Shape5->SetBackColor(QColor(0, 0, 0));
  Picture16 = At(new QLabel(body), "Picture16");
  Picture16->setPixmap(QIcon(QStringLiteral(":/icons/cmd/locale.svg")).pixmap(20, 20));
  Picture16->setAlignment(Qt::AlignCenter);
  Label3 = At(new QLabel(QStringLiteral("ACTIVE LOCALE"), body), "Label3");
  Label4 = At(new QLabel(QStringLiteral("DEFAULT SITE"), body), "Label4");
  QFont localeFont = font();
  localeFont.setPointSizeF(6.5);
  for (QLabel* l : {Label3, Label4}) {
    l->setFont(localeFont);
    SetForeColor(l, Qt::white);
  }
  FitCaptions({Label3, Label4});
  // The locale indicator shows only while more locales are enabled.
  HideLocaleLabels();
  Option1 = new QRadioButton(QStringLiteral("Default"), body);
  Option2 = new QRadioButton(QStringLiteral("Alternate"), body);
  // Radio buttons with the same parent exclude each other, so this one call also settles Option2
  // as off.
  Option1->setChecked(true);
  Option1->hide();
  Option2->hide();
}

// The details pane: the item header (scrolled by its bar), the sizing bar,
// the line items and the no-items picture.
void frmMain::BuildDetails(QWidget* body) {
  // The pane is nested: picHeaderFrame is the visible opening, picHeader the panel that moves
  // inside it, and VScroll1 sits beside the frame as a child of Picture2. The bar and picBotFrame
  // share Picture2's height with the frame, and PlaceSizingBar divides it.
  Picture2 = At(new QWidget(body), "Picture2");
  picHeaderFrame = At(new QWidget(Picture2), "picHeaderFrame");
  BuildItemHeader(picHeaderFrame);
  VScroll1 = At(new QScrollBar(Qt::Vertical, Picture2), "VScroll1");
  // The bar has no travel until PlaceSizingBar works out a maximum from the pane's height.
  VScroll1->setRange(0, 0);

  picSizer = At(new QWidget(Picture2), "picSizer");
  picSizer->setCursor(Qt::SizeVerCursor);
  // Makes the plain widget paint the background that its style sheet sets.
  picSizer->setAttribute(Qt::WA_StyledBackground);
  picSizer->setStyleSheet(QStringLiteral("background: rgb(150, 160, 176);"));
  // This label only keeps the picture that picSizer_MouseDown turns into the mouse pointer during
  // a drag.
  picGrab = new QLabel(Picture2);
  picGrab->setPixmap(QIcon(QStringLiteral(":/icons/cmd/grab.svg")).pixmap(24, 24));
  picGrab->hide();

  picBotFrame = At(new QWidget(Picture2), "picBotFrame");
  grdLineItems = At(new FlexGrid(picBotFrame), "grdLineItems");
  grdLineItems->SetFixedRows(1);
  grdLineItems->SetFixedCols(0);
  grdLineItems->SetBackColorFixed(QColor(64, 64, 64));
  QFont gridFont(QStringLiteral("Arial"));
  gridFont.setPointSizeF(8.25);
  grdLineItems->setFont(gridFont);
  grdLineItems->SetMergeCells(flexMergeFree);
  // The lines are read, not chosen: no cell is painted as selected.
  grdLineItems->setSelectionMode(QAbstractItemView::NoSelection);
  grdLineItems->setStyleSheet(
      QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); "
                     "background-color: rgb(238, 238, 238); }"));

  picNoItems = At(new QLabel(QStringLiteral("No items."), Picture2), "picNoItems");
  picNoItems->setAlignment(Qt::AlignCenter);
  picNoItems->hide();
  // The sizing bar, the line items and the no-items picture were created after the scroll bar and
  // would cover it wherever they overlap.
  VScroll1->raise();
}

// The header's controls at their design places (twips).
void frmMain::BuildItemHeader(QWidget* frame) {
  picHeader = new QWidget(frame);
  picHeader->setAutoFillBackground(true);
  QPalette pal = picHeader->palette();
  pal.setColor(QPalette::Window, Qt::white);
  picHeader->setPalette(pal);
  Place(picHeader, QStringLiteral("picHeader"));
  QWidget* h = picHeader;

  QFont typeFont = font();
  typeFont.setBold(true);
  typeFont.setPointSizeF(11);
  // The second copy of the type label sits 15 twips lower and to the right,
  // in grey behind the first: a shadow, not a second caption.
  lblTypeNumber2 = Placed(new QLabel(h), 540, 120, 4620, 285);
  // 15 twips is one pixel at 15 twips to the pixel. The shadow is created first so that
  // lblTypeNumber is drawn over it, and both must carry the same text, which ShowRowLabels sees
  // to.
  lblTypeNumber2->setFont(typeFont);
  lblTypeNumber2->setStyleSheet(QStringLiteral("color: rgb(190, 190, 190);"));
  lblTypeNumber = Placed(new QLabel(h), 525, 105, 4620, 285);
  lblTypeNumber->setFont(typeFont);
  // The left edge and width given here last only until a row is shown: PlaceNumber then shrinks
  // the label to its text and moves it behind the type label. PlaceUrgentMark does the same for
  // the left edge of picUrgent below.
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
  // The status text is a child of Picture6, so 400 and 70 count from the banner's corner, and the
  // text moves and hides together with the banner.
  lblShowStat = Placed(new QLabel(Picture6), 400, 70, 1575, 255);
  QFont statFont = font();
  statFont.setBold(true);
  lblShowStat->setFont(statFont);
  picSysGen = Placed(new QLabel(QStringLiteral("SYSTEM GENERATED"), h), 7685, 410, 1650, 300);
  picSysGen->setAlignment(Qt::AlignCenter);
  picSysGen->setStyleSheet(QStringLiteral("color: rgb(0, 110, 0); border: 1px solid rgb(0, 110, 0);"));
  picSysGen->setToolTip(QStringLiteral("Created by the automatic reorder processing."));
  {
    // The mark stands in a picture's fixed place: its lettering shrinks to fit.
    QFont mark = picSysGen->font();
    mark.setBold(true);
    // Goes down by half a point until the text fits with 6 pixels to spare, or the size reaches 5.
    // At 15 twips to the pixel the 1650 twips are 110 pixels, so the text may take 104. The bold
    // face is set first because it is wider.
    while (mark.pointSizeF() > 5 && QFontMetrics(mark).horizontalAdvance(picSysGen->text()) > picSysGen->width() - 6)
      mark.setPointSizeF(mark.pointSizeF() - 0.5);
    picSysGen->setFont(mark);
  }
  picSysGen->hide();

  Picture17 = Heading(h, QStringLiteral("SUPPLIER"), 100, 570, 2265);
  // The lines are 225 twips apart, except for 210 between the first two. At a height of 210 each,
  // they touch but do not overlap.
  static const int supplierTops[10] = {840, 1050, 1275, 1500, 1725, 1950, 2175, 2400, 2625, 2850};
  for (int i = 0; i < 10; ++i) txtSupp[size_t(i)] = HeaderText(h, QString(), 360, supplierTops[i], 3195);
  // txtSupp1 is a second name for the first element, not another label, so the bold font set below
  // shows on the first supplier line.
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
  for (QLabel* caption : {Text9, Text10, Text14, Text13})
    caption->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));

  // The caption and value have to stay within the box: it runs from 2625 to 2625 + 495 = 3120, and
  // the value line ends at 2880 + 210 = 3090. The two boxes that follow have the same top and
  // height.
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
  // The approval and order boxes start hidden and only Date Needed shows. The casts give the
  // braced list a single element type, without which the mix of QFrame and QLabel pointers would
  // not compile.
  for (QWidget* w :
       {static_cast<QWidget*>(Shape3), static_cast<QWidget*>(Text2), static_cast<QWidget*>(txtDateApproved),
        static_cast<QWidget*>(Shape4), static_cast<QWidget*>(Text3), static_cast<QWidget*>(txtDateOrdered),
        static_cast<QWidget*>(Picture14)}) {
    w->hide();
  }

  Line1 = new QFrame(h);
  Line1->setFrameShape(QFrame::HLine);
  PlaceLine(Line1, 120, 9205, 3200);
  Picture18 = Heading(h, QStringLiteral("BILL TO"), 100, 3300, 2265);
  Picture19 = Heading(h, QStringLiteral("SHIP TO"), 3600, 3300, 2250);
  // Both address columns use these tops, so their lines stay level. The last line ends at 5595 +
  // 210 = 5805, above Line3 at 5880, and a BILL TO line ends at 360 + 3160 = 3520, before SHIP TO
  // starts at 3840.
  static const int addressTops[10] = {3575, 3795, 4020, 4245, 4470, 4695, 4920, 5145, 5370, 5595};
  for (int i = 0; i < 10; ++i) {
    txtBillTo[size_t(i)] = HeaderText(h, QString(), 360, addressTops[i], 3160);
    txtShipTo[size_t(i)] = HeaderText(h, QString(), 3840, addressTops[i], 3080);
  }
  Line3 = new QFrame(h);
  Line3->setFrameShape(QFrame::HLine);
  PlaceLine(Line3, 120, 9205, 5880);
  Picture20 = Heading(h, QStringLiteral("DELIVER TO"), 100, 6000, 2250);
  txtDeliverTo = HeaderText(h, QString(), 360, 6240, 6645);

  Command1 = PictureButton(h, "details", QStringLiteral("Click to view details about the displayed item."));
  Command1->setFlat(true);
  Command1->setIconSize(QSize(18, 18));
  // Place gives these controls their rectangles again, from DesignRect, and registers them for
  // ApplyLayout. The numbers used when they were created are therefore overwritten, and changing
  // those has no lasting effect. Controls of this header that are not registered, such as the
  // supplier lines, keep the place they were created with.
  for (auto [name, w] : std::initializer_list<std::pair<const char*, QWidget*>>{{"Command1", Command1},
                                                                                {"Picture6", Picture6},
                                                                                {"picSysGen", picSysGen},
                                                                                {"Picture18", Picture18},
                                                                                {"Picture19", Picture19},
                                                                                {"Shape2", Shape2},
                                                                                {"Text17", Text17},
                                                                                {"txtDateNeeded", txtDateNeeded},
                                                                                {"Shape3", Shape3},
                                                                                {"Text2", Text2},
                                                                                {"txtDateApproved", txtDateApproved},
                                                                                {"Shape4", Shape4},
                                                                                {"Text3", Text3},
                                                                                {"txtDateOrdered", txtDateOrdered},
                                                                                {"Picture14", Picture14},
                                                                                {"Picture20", Picture20},
                                                                                {"txtDeliverTo", txtDeliverTo}}) {
    Place(w, QString::fromLatin1(name));
  }
  for (int i = 0; i < 10; ++i) {
    // The array counts from 0 and the layout's names from 1, so element 0 is registered as
    // txtBillTo1 and element 9 as txtBillTo10.
    Place(txtBillTo[size_t(i)], QStringLiteral("txtBillTo%1").arg(i + 1));
    Place(txtShipTo[size_t(i)], QStringLiteral("txtShipTo%1").arg(i + 1));
  }

  // These labels are given no place and stay hidden; they carry text for the item on display.
  // ClearItemPane and ShowItemPane both empty them, so that one item's values do not remain for
  // the next.
  lblOriginator = new QLabel(QStringLiteral("(Originator)"), h);
  lblCreateDate = new QLabel(QStringLiteral("(Original Create Date)"), h);
  lblApprovedBy = new QLabel(QStringLiteral("(Original Approved By)"), h);
  lblApprovedDate = new QLabel(QStringLiteral("(Original Approved Date)"), h);
  lblSubmittedBy = new QLabel(QStringLiteral("(Original Submission By)"), h);
  lblSubmittedOn = new QLabel(QStringLiteral("(Original Submission Date)"), h);
  for (QLabel* l : {lblOriginator, lblCreateDate, lblApprovedBy, lblApprovedDate, lblSubmittedBy, lblSubmittedOn}) {
    l->hide();
  }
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
  // 136 x 22 pixels is 2040 x 330 twips at 15 to the pixel, the size Picture6 is created with. At
  // another size Picture6 scales the banner it is given.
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
  // The open padlock matches Check1, which starts unchecked. From here on Check1_Click keeps the
  // two in step.
  picLock->setPixmap(picLockOpen->pixmap());
}

// The listing's right-click menu, menPopup3, repeats the entries of menPopup except the font
// sizes, as separate actions. Enabling one does not enable its twin, so the state of an entry such
// as menBulk1 has to be set on menBulk2 as well.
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

  // menPopup2 opens on a right click on the header panel, and menPopup4 on a line's main row in
  // the line items.
  menPopup2 = new QMenu(this);
  menResetSizer = entry(menPopup2, "Reset Sizing Bar", true);

  menPopup4 = new QMenu(this);
  menCostHistoryPart = entry(menPopup4, "View Cost History by M/V Part Number", true);
  menCostHistory = entry(menPopup4, "View Cost History by Item (PN)", true);
}

// A code that matches no type gives an empty label; PlaceNumber then puts the number near the
// left, one gap after the empty label.
QString frmMain::TypeLabelOf(const QString& typeCode) {
  const ItemTypeInfo* type = ItemTypeOfListingCode(typeCode);
  return type ? type->mainLabel : QString();
}

// The label and its shadow get the same text. The number has to be placed last, since its position
// depends on the width of both new texts' labels being settled.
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
  // The width read here is right only after the adjustSize calls above. With the type label at
  // pixel 35 and 100 pixels wide, the number starts about 9 pixels after 135, at 15 twips to the
  // pixel. Its top is left alone, because ApplyLayout sets it.
  lblNumber->move(lblTypeNumber->x() + lblTypeNumber->width() + TwipsToPx(140), lblNumber->y());
}

// Builds on the number's place and fitted width, so it has to run after PlaceNumber; otherwise the
// mark would stand where the previous number ended.
void frmMain::PlaceUrgentMark() {
  picUrgent->move(lblNumber->x() + lblNumber->width() + TwipsToPx(120), picUrgent->y());
}

// Registers the control for later resizes and gives it its design place. A second control under
// the same name replaces the first in placed_, and the layout then no longer moves the first. A
// name DesignRect does not know gives a zero rectangle, which leaves the control without any size.
void frmMain::Place(QWidget* w, const QString& name) {
  placed_[name] = w;
  // The control answers to its name, as the layout knows it, wherever it is
  // looked up or reported.
  w->setObjectName(name);
  w->setGeometry(ToPixels(DesignRect(name)));
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Form_Resize();
}

// This list and the one in HideLocaleLabels must name the same controls, or part of the indicator
// would stay behind.
void frmMain::ShowLocaleLabels() {
  for (QWidget* w : std::initializer_list<QWidget*>{Shape6, Shape5, Picture16, Label3, Label4}) w->show();
}

void frmMain::HideLocaleLabels() {
  for (QWidget* w : std::initializer_list<QWidget*>{Shape6, Shape5, Picture16, Label3, Label4}) w->hide();
}

// Measures the window in twips, has the layout computed from those numbers alone, applies it and
// then stores the size. A client area 800 pixels wide goes in as 12000 at 15 twips to the pixel.
void frmMain::Form_Resize() {
  // The outer size counts the frame and title bar; before the window is
  // shown the two sizes are the same.
  const QRect outer = frameGeometry();
  MainLayoutInput in;
  in.outerWidth = PxToTwips(outer.width());
  in.outerHeight = PxToTwips(outer.height());
  in.clientWidth = PxToTwips(width());
  in.clientHeight = PxToTwips(height());
  in.twipsPerPixel = TwipsPerPixelX();
  ApplyLayout(ComputeMainLayout(in));
  // The size the user gives the window is the one it opens at next time.
  if (isVisible() && windowState() == Qt::WindowNoState) {
    // These fields are filled after ApplyLayout because the sizing bar uses the same ones for its
    // own value. A window of 800 x 600 pixels is written as 12000 and 9000 twips at 15 to the
    // pixel, followed by the start-up size in force, which lets ReadWindowSize drop the entry once
    // that has changed.
    ProcessState& s = State();
    s.RegistryKeyName = kPreferencesKeyName;
    s.RegistryValueName = QStringLiteral("Pr_WinSize");
    s.RegistryValueData =
        WindowSizeText(QSize(PxToTwips(width()), PxToTwips(height())), QSize(s.MainWindowWidth, s.MainWindowHeight));
    SaveRegistrySetting();
  }
}

void frmMain::ApplyLayout(const MainLayout& layout) {
  // The grid repaints once, after its frame and columns have their sizes.
  grdLineItems->setUpdatesEnabled(false);
  for (const auto& [name, rect] : layout.rects) {
    const auto it = placed_.find(name);
    // A name in the layout without a registered control is passed over.
    if (it == placed_.end()) continue;
    QWidget* w = it->second;
    // A size below zero is refused: the control keeps its size but moves.
    QRect g = ToPixels(rect);
    // Setting the width of a QRect leaves its left edge in place. For a height of -300 twips, a
    // control 20 pixels high goes to its new top and stays 20 pixels high.
    if (rect.width < 0) g.setWidth(w->width());
    if (rect.height < 0) g.setHeight(w->height());
    w->setGeometry(g);
  }
  // The type label and the number size themselves to their texts; the
  // layout only gives them their tops.
  for (QLabel* l : {lblTypeNumber, lblTypeNumber2, lblNumber}) {
    // Looking up a missing name with at() throws, so the layout has to contain all three labels.
    // The left edge is kept, since PlaceNumber decides it for the number.
    l->move(l->x(), TwipsToPx(layout
                                  .at(l == lblNumber       ? QStringLiteral("lblNumber")
                                      : l == lblTypeNumber ? QStringLiteral("lblTypeNumber")
                                                           : QStringLiteral("lblTypeNumber2"))
                                  .top));
  }
  Picture6->setVisible(layout.statusPictureShown);
  // The layout supplies the right end for both lines, and a height only for Line3; Line1 keeps its
  // design height.
  PlaceLine(Line1, DesignRect(QStringLiteral("Line1")).left, layout.lineRightEnd,
            DesignRect(QStringLiteral("Line1")).top);
  PlaceLine(Line3, DesignRect(QStringLiteral("Line3")).left, layout.lineRightEnd, layout.line3Y);
  // Column 1 exists only when the grid has at least two columns, and a negative width means that
  // the old one stays.
  if (layout.itemColumnWidth >= 0 && grdLineItems->Cols() > 1) grdLineItems->SetColWidth(1, layout.itemColumnWidth);

  // This has to follow the loop: the bar's place is a share of the height of Picture2, which the
  // loop may just have changed.
  RestoreSizingBar();
  grdLineItems->setUpdatesEnabled(true);
}

void frmMain::RestoreSizingBar() {
  // The bar keeps its stored share of the pane; with nothing stored it goes
  // to its default place.
  ProcessState& s = State();
  // The flag is cleared before the read, so that a miss left over from an earlier value is not
  // taken for a miss of this one.
  s.RegistryValueMissing = false;
  ReadRegistrySetting(kPreferencesSubKey, QStringLiteral("Pr_VertBar"));
  if (s.RegistryValueMissing.On()) {
    PlaceSizingBar(kSizerDefaultTop);
  } else {
    // A stored 0.4 in a pane of 8000 twips puts the bar at 3200. A text that does not begin with a
    // number reads as 0.
    PlaceSizingBar(PxToTwips(Picture2->height()) * ReadSizerFraction(s.RegistryValue));
  }
}

// Restoring, dragging and resetting all end here, so the panes, the scroll bar, sizerTop_ and the
// stored fraction change together. Moving picSizer by any other way would leave them out of step.
void frmMain::PlaceSizingBar(double top) {
  const int pane = PxToTwips(Picture2->height());
  const SizerPlacement p = PlaceSizer(top, pane);
  // The top is kept in twips for DragSizerTop; working it out again from the bar's pixels would
  // bring rounding into a drag.
  sizerTop_ = p.top;
  const auto setHeight = [](QWidget* w, int twips) {
    // The same rule as in ApplyLayout: a negative height is refused and the control keeps the one
    // it had, while zero is applied.
    if (twips >= 0) w->resize(w->width(), TwipsToPx(twips));
  };
  picSizer->move(picSizer->x(), TwipsToPx(p.top));
  setHeight(picHeaderFrame, p.headerFrameHeight);
  picBotFrame->move(picBotFrame->x(), TwipsToPx(p.botFrameTop));
  setHeight(picBotFrame, p.botFrameHeight);
  setHeight(grdLineItems, p.gridHeight);
  setHeight(VScroll1, p.scrollHeight);
  // The position drops to a lowered maximum and the header follows it.
  VScroll1->setMaximum(TwipsToPx(p.scrollMax));
  // A page is the visible part of the header, and at least 1 when the pane has no height. The
  // single step below is 225 twips, the distance between most of the header's address lines, or 15
  // pixels at 15 twips to the pixel.
  VScroll1->setPageStep(std::max(1, TwipsToPx(p.scrollHeight)));
  VScroll1->setSingleStep(TwipsToPx(225));

  // No fraction of a pane without height: the stored one stays.
  if (const std::optional<QString> text = SizerFractionText(p.top, pane)) {
    // A top of 3180 in a pane of 7950 twips is stored as the fraction 0.4, so a later resize keeps
    // the share and not the distance. During a drag this runs for each accepted move.
    ProcessState& s = State();
    s.RegistryKeyName = kPreferencesKeyName;
    s.RegistryValueName = QStringLiteral("Pr_VertBar");
    s.RegistryValueData = *text;
    SaveRegistrySetting();
  }
}

void frmMain::picSizer_MouseDown(Qt::MouseButtons) {
  // A press of any button sets the flag, but picSizer_MouseMove acts only while the left button
  // alone is held.
  SizerDragging = true;
  picSizer->setCursor(QCursor(picGrab->pixmap()));
}

void frmMain::picSizer_MouseMove(Qt::MouseButtons buttons, double y) {
  if (!SizerDragging || buttons != Qt::LeftButton) return;
  // The distance y counts from the bar's own top and is negative above it. From a top of 3180, y =
  // 150 asks for 3330; in a pane of 6000 twips the result stays between 700 and 5800. The bar
  // moves with the pointer, so the next y counts from the new top.
  PlaceSizingBar(DragSizerTop(sizerTop_, y, PxToTwips(Picture2->height())));
  // Paints at once instead of waiting for the event loop, so the panes follow the pointer during
  // the drag.
  Picture5->repaint();
}

void frmMain::picSizer_MouseUp() {
  SizerDragging = false;
  picSizer->setCursor(Qt::SizeVerCursor);
}

// Goes through PlaceSizingBar, so the default place is also stored, as a fraction of the present
// pane.
void frmMain::menResetSizer_Click() { PlaceSizingBar(kSizerDefaultTop); }

// Closing this window ends the whole program, and nothing here can refuse the close.
void frmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  EndProgram();
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Qt sends this event both when the window gains and when it loses activation; the second test
  // lets only the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool frmMain::WindowKeyPress(QObject* watched, QKeyEvent* key) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // The application filter sees the keys of all windows, dialogs included, and also objects that
  // are not widgets. Only a key sent to a widget of this window counts, so a dialog in front keeps
  // its own keys.
  if (!widget || widget->window() != this || !isVisible()) return false;
  if (Form_KeyDown(key->key(), key->modifiers())) return true;
  // Qt offers a key that a control ignores to its parents in turn, and the filter sees each offer.
  // Testing for MF1 itself keeps one press from deleting twice. The key is then still passed on to
  // the grid.
  if (watched == MF1 && key->key() == Qt::Key_Delete) MF1_KeyDown(key->key(), key->modifiers());
  return false;
}

// Presses, moves and releases are acted on here and then handed to the base class, so the controls
// still get them. Only a wheel event passed on to the scroll bar is ended here.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched == picHeader) {
        picHeader_MouseDown(mouse->button(), mouse->globalPosition().toPoint());
      } else if (watched == picSizer) {
        picSizer_MouseDown(mouse->buttons());
      } else if (watched == picLock && mouse->button() == Qt::LeftButton) {
        picLock_Click();
      }
      break;
    }
    case QEvent::MouseMove:
      if (watched == picSizer) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is in pixels from the bar's own top and may be negative; picSizer_MouseMove
        // expects twips.
        picSizer_MouseMove(mouse->buttons(), PxToTwips(qRound(mouse->position().y())));
      }
      break;
    case QEvent::MouseButtonRelease:
      if (watched == picSizer) picSizer_MouseUp();
      break;
    case QEvent::Wheel:
      // The texts of the header let the wheel pass up to this frame. VScroll1 is a child of
      // Picture2 and not of the frame, so the event sent to it cannot come back here. With an
      // empty pane the bar is hidden and the wheel is left alone.
      if (watched == picHeaderFrame && VScroll1->isVisible()) {
        QApplication::sendEvent(VScroll1, event);
        return true;
      }
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Also called directly by SearchItemNumber and ShowCurrentRowAgain, so it reads the row from the
// grid and not from a click. Unlike MF1_SelChange it does not itself move the header's scroll bar,
// which leaves the reading position alone when an item is shown again.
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

// The command runs to its end before the row is shown again, so the display takes in what it
// changed. The window is the connection's context, so the connection ends with it. An empty
// function would throw when called, so a real one must be passed.
void frmMain::OnItemCommand(QAbstractButton* control, std::function<void()> command) {
  connect(control, &QAbstractButton::clicked, this, [this, command = std::move(command)] {
    command();
    ShowCurrentRowAgain();
  });
}

void frmMain::OnItemCommand(QAction* control, std::function<void()> command) {
  connect(control, &QAction::triggered, this, [this, command = std::move(command)] {
    command();
    ShowCurrentRowAgain();
  });
}

void frmMain::ShowCurrentRowAgain() {
  const int row = MF1->Row();
  // The row is read after the command, which may have changed the listing. Nothing is shown for
  // the heading, for a row past the end, or when the header was hidden by ClearItemPane. isHidden
  // reports such an explicit hide, and not merely a window that is out of sight.
  if (row < 1 || row >= MF1->Rows() || picHeaderFrame->isHidden()) return;
  if (MF1->TextMatrix(row, 2).trimmed().isEmpty()) return;
  MF1_Click();
}

void frmMain::MF1_SelChange() {
  ++paneHandlerCalls.selChange;
  // Selection changes made before the window is on screen are ignored; Form_Activate calls this
  // method itself for the first item.
  if (!isVisible()) return;
  const int row = MF1->Row();
  const QString number = MF1->TextMatrix(row, 2).trimmed();
  // A row without a number leaves the item on display as it is.
  if (number.isEmpty()) return;
  picUrgent->hide();
  picUrgent->repaint();
  // Another item starts at the top of the header unless the padlock is closed, in which case the
  // same part stays in view from item to item.
  if (!Check1->isChecked()) VScroll1->setValue(0);
  ShowRowLabels(MF1->TextMatrix(row, 4).trimmed(), number);
  MF1->EnsureRowVisible(row);
  ShowItem(*this, number);
}

void frmMain::MF1_DblClick() {
  const int row = MF1->Row();
  // Row 0 is the heading. Going through the button's click runs the same command as the Edit
  // button, under the same condition: it must be enabled.
  if (row == 0 || MF1->TextMatrix(row, 2).trimmed().isEmpty() || !cmdEdit->isEnabled()) return;
  cmdEdit->click();
}

// Pressing the button from code keeps one path for deletion, and a disabled button blocks the key
// too.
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
  // Gives the focus back to the listing, so that the arrow keys go on moving through the items.
  MF1->setFocus();
}

void frmMain::picLock_Click() { Check1->setChecked(!Check1->isChecked()); }

// True means that the key is used up and goes no further. Ctrl is tested as one bit of the
// modifiers, so Ctrl+Shift+F also searches. F12 works in both the list and the hierarchy view.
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
  // A cancelled box and a blank answer both end the search without a message.
  if (!answer || answer->trimmed().isEmpty()) return;
  const double wanted = Val(*answer);
  // Numbers are compared without their first two characters, the usual
  // prefix, so "123" finds PO0000123.
  for (int row = 1; row < MF1->Rows(); ++row) {
    // The first match from the top wins: for 123 that is PO0000123 or RQ0000123, whichever stands
    // higher. Taking off two characters leaves "0000123", and comparing as numbers makes the
    // leading zeros irrelevant.
    if (Val(MF1->TextMatrix(row, 2).mid(2).trimmed()) != wanted) continue;
    // The underline applies to the current cell, so column and row are set first. Afterwards the
    // column goes back to 0.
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
  if (s.UiEnhancements.On()) {
    for (QLabel* caption : {Label1, Label2}) {
      QFont f = caption->font();
      f.setFamily(QStringLiteral("Segoe UI"));
      caption->setFont(f);
    }
  }
  // The first item is chosen once. An empty listing returns without setting the flag, so the next
  // activation tries again when there are rows to choose from.
  if (s.MainWindowActivated.On() || MF1->Rows() <= 1) return;
  // Row 1 is the first item under the heading; a pending alert item takes its place with the row
  // held in AlertItemRow.
  MF1->SetRow(s.PendingAlertItem.trimmed().isEmpty() ? 1 : s.AlertItemRow);
  MF1_SelChange();
  s.MainWindowActivated = true;
}

// The counterpart of ShowItemPane: it swaps the header, the line items and their bars for the
// no-items picture. Approve stays in view but disabled and Submit is hidden, so one of the two
// still fills their place in the row.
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
  for (QAction* a : {menBulk1, menBulk2, menForcedDelete, menForcedDelete2, mnuPRS, mnuPRS2, menUrgentOn, menUrgentOff,
                     menUrgentOn2, menUrgentOff2, menOrdered, menOrdered2}) {
    a->setEnabled(false);
  }
  for (QPushButton* b : {cmdDelete, Command3, cmdEdit, cmdReceive, cmdMerge}) b->setEnabled(false);
  picUrgent->hide();
}

// The commands that SetDataUnread holds back. Exit (Command2) and Refresh (Command31) are left
// out, so the user can still leave or try again while the data is unread.
std::vector<QAbstractButton*> frmMain::DataCommands() const {
  return {cmdAdd,   cmdEdit,   Command3, cmdDelete, cmdApprove, cmdSubmit, cmdMerge,  cmdReceive, Command5,
          Command1, Command44, Command6, Command20, Command52,  Command19, Command53, cmdFilter};
}

void frmMain::SetDataUnread(bool unread) {
  // A second call with true would record the buttons as they are while held back, all disabled,
  // and nothing would be enabled again later.
  if (unread == dataUnread_) return;
  dataUnread_ = unread;
  if (unread) {
    // Runs before the states are recorded, so they are those of an empty pane: cmdEdit is recorded
    // as disabled and stays so after recovery, while an enabled cmdAdd comes back enabled.
    ClearItemPane();
    picNoItems->setWordWrap(true);
    picNoItems->setText(
        QStringLiteral("The items could not be read from the database.\n\nClick Refresh to try again."));
    heldBack_.clear();
    for (QAbstractButton* b : DataCommands()) {
      heldBack_.emplace_back(b, b->isEnabled());
      b->setEnabled(false);
    }
    return;
  }
  picNoItems->setText(QStringLiteral("No items."));
  for (const auto& [b, enabled] : heldBack_) b->setEnabled(enabled);
  heldBack_.clear();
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
  // Mode 1 only brings the pane into view; the commands and menu entries keep the state they had.
  if (mode == 1) return;
  // Opened broadly: the display that follows decides every command last.
  for (QPushButton* b : {cmdSubmit, cmdDelete}) b->setEnabled(true);
  menBulk1->setEnabled(true);
  menBulk2->setEnabled(true);
  // Overriding a deletion is for administrators, so these two entries are set either way and a
  // state left from before cannot remain.
  const bool administrator = IsAdministratorLevel();
  menForcedDelete->setEnabled(administrator);
  menForcedDelete2->setEnabled(administrator);
  mnuPRS->setEnabled(true);
  mnuPRS2->setEnabled(true);
  // For a read-only user these entries are not touched, so they stay disabled if ClearItemPane ran
  // before.
  if (!State().UserAccessLevel.Is(AccessLevel::ReadOnly)) {
    for (QAction* a : {menUrgentOn, menUrgentOff, menUrgentOn2, menUrgentOff2, menOrdered, menOrdered2}) {
      a->setEnabled(true);
    }
  }
  for (QPushButton* b : {Command3, cmdEdit, cmdReceive, cmdMerge}) b->setEnabled(true);
}

}  // namespace veltrane
