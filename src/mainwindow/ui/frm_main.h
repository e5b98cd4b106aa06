#pragma once
// The main window: the item listing on the left, the shown item's details on
// the right, the status filters above them and the hierarchy panel (hidden
// until the tree view is switched on) in the listing's place.
//
// The controls are public members under their own names: the procedures that
// fill the listing, the tree and the details set them directly, and other
// windows read the current selection from them. The window itself holds no
// database logic.
//
// Handlers that open another subsystem's window are declared here and
// defined beside that window, because that subsystem's folder already
// includes this one:
//   admin/ui/admin_openers.cpp           Command21_Click (administration),
//                                        Picture3_Click (the logo: About)
//   approval/ui/approval_commands.cpp    cmdSubmit_Click, cmdApprove_Click,
//                                        UnapprovePurchaseOrder
//   lineitems/ui/line_openers.cpp        OpenBarCodeWindow (F12)
//   receiving/ui/receive_openers.cpp     cmdReceive_Click, menOrdered_Click,
//                                        menOrdered2_Click (mark ordered)
//   reports/ui/report_openers.cpp        Command44_Click (report menu)
//   search/ui/search_openers.cpp         Command19_Click (search),
//                                        lblCount_Click (type breakdown),
//                                        menBreakout_Click, menBreakout2_Click
//                                        (status breakdown),
//                                        menCostHistory_Click,
//                                        menCostHistoryPart_Click (cost history)
// WireMainCommands (main_commands.cpp) connects the controls to all of them.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "mainwindow/main_layout.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

class QAction;
class QKeyEvent;

namespace veltrane {

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Listing and filters -----------------------------------------------------
  FlexGrid* MF1 = nullptr;            // six columns, one fixed row, no fixed column
  QLabel* lblCount = nullptr;         // number of listed items
  QLabel* Label1 = nullptr;           // "ITEM LISTING"
  QLabel* Label2 = nullptr;           // "ITEM DETAILS"
  QComboBox* cboReqStatus = nullptr;  // item status filter ("ALL", "OPEN", "CLOSED")
  QComboBox* cboStatus = nullptr;     // approval status filter
  QLabel* lblFilter = nullptr;        // project of the display filter (hidden)
  QLabel* lblFilter2 = nullptr;       // supplier of the display filter (hidden)
  QWidget* Picture2 = nullptr;        // holds the listing and the details
  QLabel* Picture7 = nullptr;         // "saving" notice shown in the listing's place

  // --- Hierarchy panel ---------------------------------------------------------
  QWidget* Picture39 = nullptr;      // shown = tree mode
  QComboBox* cboSortType = nullptr;  // the 18 groupings
  TreeView* TV1 = nullptr;           // the hierarchy tree
  ImageList* ImageList1 = nullptr;   // the tree's 17 pictures, keyed

  // --- Shown item --------------------------------------------------------------
  QLabel* lblTypeNumber = nullptr;
  QLabel* lblTypeNumber2 = nullptr;
  QLabel* lblNumber = nullptr;
  QLabel* lblShowStat = nullptr;
  QLabel* txtSupp1 = nullptr;         // first line of the supplier block (txtSupp[0])
  QLabel* picUrgent = nullptr;        // urgent mark
  QWidget* picHeaderFrame = nullptr;  // item header
  QWidget* picHeader = nullptr;       // the header's fields, scrolled by VScroll1
  QScrollBar* VScroll1 = nullptr;     // the item header's scroll bar
  QWidget* picBotFrame = nullptr;     // line-item pane
  QWidget* picSizer = nullptr;        // sizing bar between header and lines
  FlexGrid* grdLineItems = nullptr;
  // The stored part number (ItemPN) of the line each row of grdLineItems
  // begins, by row; empty on the other rows and on lines without one.
  std::vector<QString> lineItemParts;
  QLabel* picNoItems = nullptr;  // shown when no item is listed
  QCheckBox* Check1 = nullptr;   // lock of the details position
  QLabel* picLock = nullptr;     // padlock beside the lock; a click toggles it

  // --- Item header fields (filled by ShowItem) ----------------------------------
  // txtSupp[0] to txtSupp[9] are txtSupp1 to txtSupp10; likewise the others.
  std::array<QLabel*, 10> txtSupp{};
  std::array<QLabel*, 10> txtBillTo{};
  std::array<QLabel*, 10> txtShipTo{};
  QLabel* Picture17 = nullptr;  // headings of the supplier, bill-to,
  QLabel* Picture18 = nullptr;  // ship-to and deliver-to blocks
  QLabel* Picture19 = nullptr;  // "SHIP TO" heading
  QLabel* Picture20 = nullptr;  // "DELIVER TO" heading
  QLabel* Text9 = nullptr;      // "Payment Terms:"
  QLabel* txtPayment = nullptr;
  QLabel* Text10 = nullptr;  // "Shipping Method:"
  QLabel* txtShipMethod = nullptr;
  QLabel* Text14 = nullptr;  // "Freight on Board (FOB):"
  QLabel* txtFOB = nullptr;
  QLabel* Text13 = nullptr;  // "Code:"
  QLabel* txtCode = nullptr;
  QFrame* Shape2 = nullptr;  // date-needed box
  QLabel* Text17 = nullptr;  // "Date Needed:"
  QLabel* txtDateNeeded = nullptr;
  QFrame* Shape3 = nullptr;  // approved-on mark
  QLabel* Text2 = nullptr;   // "Approved On:"
  QLabel* txtDateApproved = nullptr;
  QFrame* Shape4 = nullptr;  // ordered-on mark
  QLabel* Text3 = nullptr;   // "Ordered On:"
  QLabel* txtDateOrdered = nullptr;
  QLabel* Picture14 = nullptr;         // picture of the ordered-on mark
  QLabel* txtDateOrderedUS = nullptr;  // stored OrderedOn of the shown item (hidden)
  QLabel* txtDeliverTo = nullptr;
  QLabel* picSysGen = nullptr;  // mark of a system-generated item
  QLabel* Picture6 = nullptr;   // status banner behind lblShowStat
  // Hidden hand-off labels: the shown row's stored texts for the editor's
  // save and the rejection.
  QLabel* lblOriginator = nullptr;
  QLabel* lblCreateDate = nullptr;
  QLabel* lblApprovedBy = nullptr;
  QLabel* lblApprovedDate = nullptr;
  QLabel* lblSubmittedBy = nullptr;
  QLabel* lblSubmittedOn = nullptr;

  // --- Hidden picture holders --------------------------------------------------
  QLabel* picStatOpen = nullptr;
  QLabel* picStatSubmitted = nullptr;
  QLabel* picStatApproved = nullptr;
  QLabel* picStatOrdered = nullptr;
  QLabel* picStatComplete = nullptr;
  QLabel* picStatIncomplete = nullptr;
  QLabel* picStatCancelled = nullptr;
  QLabel* picTypeReq = nullptr;
  QLabel* picTypePO = nullptr;
  QLabel* picTypeQuote = nullptr;
  QLabel* picTypeInvoice = nullptr;
  QLabel* picFade = nullptr;
  QLabel* Picture3 = nullptr;  // logo
  // Status banners, one per approval status (Picture6 copies one of them).
  QLabel* Picture8 = nullptr;       // APPROVED
  QLabel* Picture9 = nullptr;       // NOT APPROVED and anything else
  QLabel* Picture10 = nullptr;      // SUBMITTED
  QLabel* Picture11 = nullptr;      // CANCELLED
  QLabel* Picture12 = nullptr;      // INCOMPLETE
  QLabel* Picture13 = nullptr;      // COMPLETE
  QLabel* picSwirl = nullptr;       // reorder mark of a line
  QLabel* picCC = nullptr;          // cost-centre mark of a line
  QLabel* picLockClosed = nullptr;  // the two padlocks picLock shows
  QLabel* picLockOpen = nullptr;

  // --- Commands ----------------------------------------------------------------
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* Command3 = nullptr;  // copy
  QPushButton* cmdApprove = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* cmdReceive = nullptr;
  QPushButton* cmdMerge = nullptr;
  QPushButton* Command44 = nullptr;  // reports
  QPushButton* Command20 = nullptr;  // print the shown item
  QPushButton* Command52 = nullptr;  // print
  QPushButton* Command6 = nullptr;   // e-mail
  QPushButton* Command21 = nullptr;  // administration
  QPushButton* Command53 = nullptr;  // to the tree view
  QPushButton* Command54 = nullptr;  // back to the list view
  QPushButton* Command5 = nullptr;   // attachments
  QPushButton* Command45 = nullptr;  // picture: item without attachments
  QPushButton* Command50 = nullptr;  // picture: item with attachments

  QPushButton* Command51 = nullptr;  // reminder

  // --- Locale indicator --------------------------------------------------------
  QRadioButton* Option1 = nullptr;  // hidden: the default locale is active
  QRadioButton* Option2 = nullptr;  // hidden: the alternate locale is active
  QLabel* Label4 = nullptr;         // the active locale's name

  // --- Popup menus ---------------------------------------------------------------
  // menPopup opens on the hierarchy tree, menPopup3 on the listing; each item
  // entry of the first has a twin in the second whose name ends in 2.
  QMenu* menPopup = nullptr;
  QMenu* menPopup2 = nullptr;  // on the item header: "Reset Sizing Bar"
  QMenu* menPopup3 = nullptr;
  QMenu* menPopup4 = nullptr;  // on a line's main row: cost history
  QAction *mnuPRS = nullptr, *mnuIRQ = nullptr, *menUnapprovePO = nullptr, *menBulk1 = nullptr,
          *menForcedDelete = nullptr, *menResetAll = nullptr, *menUrgentOn = nullptr, *menUrgentOff = nullptr,
          *menOrdered = nullptr, *menBreakout = nullptr, *menFontInc = nullptr, *menFontDec = nullptr,
          *menFontReset = nullptr;
  QAction *mnuPRS2 = nullptr, *mnuIRQ2 = nullptr, *menUnapprovePO2 = nullptr, *menBulk2 = nullptr,
          *menForcedDelete2 = nullptr, *menResetAll2 = nullptr, *menUrgentOn2 = nullptr, *menUrgentOff2 = nullptr,
          *menOrdered2 = nullptr, *menBreakout2 = nullptr;
  QAction* menResetSizer = nullptr;
  QAction *menCostHistoryPart = nullptr, *menCostHistory = nullptr;

  // --- Window frame: header band, body pane, bottom row ---------------------------
  ShapeFrame* Shape1 = nullptr;      // band behind the logo and the filters
  QLabel* Label45 = nullptr;         // "Item Status:"
  QLabel* Label46 = nullptr;         // "Approval Status:"
  QPushButton* Command32 = nullptr;  // item status filter to "ALL"
  QPushButton* Command4 = nullptr;   // approval status filter to "ALL"
  QWidget* Picture5 = nullptr;       // body pane: listing, tree and details
  QWidget* Picture4 = nullptr;       // listing pane, holds MF1
  QPushButton* cmdFilter = nullptr;  // "FILTER: OFF" / "FILTER: ON"
  QPushButton* Command55 = nullptr;  // tree: expand all
  QPushButton* Command56 = nullptr;  // tree: collapse all
  QPushButton* Command57 = nullptr;  // tree: print
  QPushButton* Command58 = nullptr;  // tree: copy to the clipboard
  QLabel* Picture40 = nullptr;       // shown in the tree pane while it fills
  ShapeFrame* Shape5 = nullptr;      // locale indicator: fill
  ShapeFrame* Shape6 = nullptr;      // locale indicator: frame
  QLabel* Picture16 = nullptr;       // locale indicator: picture
  QLabel* Label3 = nullptr;          // "ACTIVE LOCALE"
  QPushButton* Command1 = nullptr;   // details of the shown item
  QFrame* Line1 = nullptr;           // separators of the item header
  QFrame* Line3 = nullptr;           // separator under the item header
  QLabel* picGrab = nullptr;         // cursor picture while the bar is dragged
  QPushButton* Command2 = nullptr;   // exit
  QPushButton* Command19 = nullptr;  // search
  QPushButton* Command31 = nullptr;  // refresh
  QPushButton* Command43 = nullptr;  // help
  QPushButton* Command46 = nullptr;  // calendar

  // Fits every control to the window's current size (runs on every resize).
  void Form_Resize();
  // Places the sizing bar with its top at `top` twips in the details pane,
  // fits the header frame, the line items and the header's scroll bar to it
  // and stores the bar's fraction of the pane's height.
  void PlaceSizingBar(double top);
  // Places the bar at its stored fraction of the details pane's height, or
  // at its default top when no fraction is stored.
  void RestoreSizingBar();
  // The sizing bar's mouse handling; y in twips from the bar's top, buttons
  // as Qt reports them (a drag moves the bar with the left button alone).
  void picSizer_MouseDown(Qt::MouseButtons buttons);
  void picSizer_MouseMove(Qt::MouseButtons buttons, double y);
  void picSizer_MouseUp();
  // "Reset Sizing Bar": the bar back to its default top.
  void menResetSizer_Click();
  bool SizerDragging = false;
  // The bar's top in twips, as last placed.
  int SizerTop() const { return sizerTop_; }

  // One-shot start-up timer (500 ms), off until the host starts the window.
  QTimer* Timer1 = nullptr;

  // The window's mouse pointer; the busy pointer while long work runs.
  Qt::CursorShape MousePointer() const { return cursor().shape(); }
  void SetMousePointer(Qt::CursorShape shape) { setCursor(shape); }

  // Shows the item of the listing's current row, on whatever row is current.
  void MF1_Click();
  // As the click, but only while the window is visible and the current row
  // holds a number; unless the lock is ticked the item header scrolls to the top.
  void MF1_SelChange();

  // Connects a command on the shown item to its control. After the command
  // the listing's current row is shown again as it now is, so the details
  // and the command states never lag behind what the command changed; a
  // command that moved the current row (a reload to its row, a refresh to
  // the first) is followed to where it left it.
  void OnItemCommand(QAbstractButton* control, std::function<void()> command);
  void OnItemCommand(QAction* control, std::function<void()> command);
  // Shows the item of the current row again; nothing while the pane shows no
  // item (an empty listing, a group of the tree) or no item row is current.
  void ShowCurrentRowAgain();

  // F12: the bar-code window. Defined beside that window, which reads this
  // one.
  void OpenBarCodeWindow();
  // Receive, and the two "Mark Ordered" entries: defined beside the windows
  // they open, which read this one.
  void cmdReceive_Click();
  // The report menu (defined with the report windows).
  void Command44_Click();
  void menOrdered_Click();
  void menOrdered2_Click();

  // The administration button and the logo (the About window). Defined
  // beside the administration windows, which read this one.
  void Command21_Click();
  void Picture3_Click();
  // The locale indicator (Picture16, Label3, Label4, Shape5, Shape6) shown
  // or hidden as a whole.
  void ShowLocaleLabels();
  void HideLocaleLabels();
  // A click on the indicator: the locale switch, or the refusal without a
  // second locale. Defined in admin/ui/frm_locales.cpp.
  void Label3_Click();
  // "Bulk Delete Items" on the tree (its group's items) and on the listing
  // (every item the user may delete). Defined in admin/ui/admin_openers.cpp.
  void menBulk1_Click();
  void menBulk2_Click();

  // The workflow commands: submit, approve (the approval window for a
  // submitted item) and the unapprove entries of both popup menus. Defined
  // beside the approval windows, which read this one.
  void cmdSubmit_Click();
  void cmdApprove_Click();
  void UnapprovePurchaseOrder();

  // The search, the item type breakdown (a click on the item count, after
  // its access rule) and the two "Item Status Breakdown" entries. Defined
  // beside the statistics windows, which read this one.
  void Command19_Click();
  void lblCount_Click();
  void menBreakout_Click();
  void menBreakout2_Click();
  // The line grid's cost history, by item part number and by M/V part
  // number.
  void menCostHistory_Click();
  void menCostHistoryPart_Click();

  // Puts the details area into its empty state: the panes and the urgent
  // mark hidden, the no-items picture shown, the item commands disabled.
  void ClearItemPane();

  // The items could not be read (at the start or at a refresh): the details
  // pane says so in place of "No items." and every command that works on
  // the data is disabled, until a read succeeds and gives each its state
  // back. Refresh, the administration and Exit stay.
  void SetDataUnread(bool unread);
  bool DataUnread() const { return dataUnread_; }
  // The commands SetDataUnread holds back.
  std::vector<QAbstractButton*> DataCommands() const;
  // Shows the panes. Mode 1 only shows them; any other mode also opens the
  // item commands broadly, for the display that follows to narrow them.
  void ShowItemPane(int mode);

  // Double click: edits the shown item when Edit is enabled.
  void MF1_DblClick();
  // Delete key in the listing: deletes the shown item when Delete is enabled.
  void MF1_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
  // Right button on the listing, the item header or a line's main row opens
  // that place's popup menu at globalPos. In the two grids the press has
  // already made the row under the pointer current (and shown its item).
  void MF1_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
  void picHeader_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
  void grdLineItems_MouseDown(Qt::MouseButton button, const QPoint& globalPos);
  // The lock of the details position and its padlock.
  void Check1_Click();
  void picLock_Click();
  // Keys the window sees before its controls: F12 the bar-code window,
  // Ctrl+F the search by item number. true when the key was taken.
  bool Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
  // The search by item number (Ctrl+F).
  void SearchItemNumber();
  // lblNumber follows its type label at 140 twips; the urgent mark follows
  // the number at 120 twips.
  void PlaceNumber();
  void PlaceUrgentMark();

  // Every activation: caption fonts; the first that finds item rows selects
  // the start row.
  void Form_Activate();

  // How often the details-pane handlers above have run on this window. Code
  // calls them as well as the controls (which never emit from code), so
  // tests count these calls, not signals.
  struct PaneHandlerCalls {
    int click = 0;      // MF1_Click
    int selChange = 0;  // MF1_SelChange
    int clear = 0;      // ClearItemPane
  };
  PaneHandlerCalls paneHandlerCalls;

  // The type label of a listing type code ("REQ" -> "Requisition Number:"),
  // empty for anything else.
  static QString TypeLabelOf(const QString& typeCode);

 protected:
  // Closing the main window in any way ends the process at once.
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool dataUnread_ = false;
  // The data commands' states while the data is unread.
  std::vector<std::pair<QAbstractButton*, bool>> heldBack_;

  // The application-wide filter that hands every key to the window first.
  class ApplicationKeys;
  // A key pressed anywhere in this window: F12, Ctrl+F, Delete in the
  // listing. true when the key was taken.
  bool WindowKeyPress(QObject* watched, QKeyEvent* key);

  void BuildControls();
  void BuildTopBar(QWidget* central);
  void BuildCommandRow(QWidget* central);
  void BuildListSide(QWidget* body);
  void BuildDetails(QWidget* body);
  void BuildPictureHolders(QWidget* central);
  void BuildItemHeader(QWidget* parent);
  void BuildPopupMenus();
  void ApplyLayout(const MainLayout& layout);
  // Puts a control at its design place and lets the layout move it by name.
  template <typename W>
  W* At(W* w, const char* name) {
    Place(w, QString::fromLatin1(name));
    return w;
  }
  void Place(QWidget* w, const QString& name);
  std::map<QString, QWidget*> placed_;
  int sizerTop_ = kSizerDefaultTop;
  void ShowRowLabels(const QString& typeCode, const QString& number);

  std::unique_ptr<ImageList> imageList_;
};

}  // namespace veltrane
