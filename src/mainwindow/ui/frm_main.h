#pragma once
// The main window: the item listing on the left, the shown item's details on
// the right, the status filters above them and the hierarchy panel (hidden
// until the tree view is switched on) in the listing's place.
//
// The controls are public members under their own names: the procedures that
// fill the listing, the tree and the details set them directly, and other
// windows read the current selection from them. The window itself holds no
// database logic.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <memory>

#include "platform/ui/flex_grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

class QHBoxLayout;

namespace veltrane {

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Listing and filters -----------------------------------------------------
  FlexGrid* MF1 = nullptr;            // six columns, one fixed row, no fixed column
  QLabel* lblCount = nullptr;         // number of listed items
  QComboBox* cboReqStatus = nullptr;  // item status filter ("ALL", "OPEN", "CLOSED")
  QComboBox* cboStatus = nullptr;     // approval status filter
  QLabel* lblFilter = nullptr;        // project of the display filter (hidden)
  QLabel* lblFilter2 = nullptr;       // supplier of the display filter (hidden)
  QWidget* Picture2 = nullptr;        // holds the listing and the details
  QLabel* Picture7 = nullptr;         // "saving" notice shown in the listing's place

  // --- Hierarchy panel ---------------------------------------------------------
  QWidget* Picture39 = nullptr;       // shown = tree mode
  QComboBox* cboSortType = nullptr;   // the 18 groupings
  TreeView* TV1 = nullptr;
  ImageList* ImageList1 = nullptr;    // the tree's 17 pictures, keyed

  // --- Shown item --------------------------------------------------------------
  QLabel* lblTypeNumber = nullptr;
  QLabel* lblTypeNumber2 = nullptr;
  QLabel* lblNumber = nullptr;
  QLabel* lblShowStat = nullptr;
  QLabel* txtSupp1 = nullptr;         // first line of the supplier block
  QLabel* picUrgent = nullptr;        // urgent mark
  QWidget* picHeaderFrame = nullptr;  // item header
  QScrollBar* VScroll1 = nullptr;     // the item header's scroll bar
  QWidget* picBotFrame = nullptr;     // line-item pane
  QWidget* picSizer = nullptr;        // sizing bar between header and lines
  FlexGrid* grdLineItems = nullptr;
  QLabel* picNoItems = nullptr;       // shown when no item is listed
  QCheckBox* Check1 = nullptr;        // lock of the details position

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
  QLabel* Picture3 = nullptr;         // logo

  // --- Commands ----------------------------------------------------------------
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdEdit = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* Command3 = nullptr;    // copy
  QPushButton* cmdApprove = nullptr;
  QPushButton* cmdSubmit = nullptr;
  QPushButton* cmdReceive = nullptr;
  QPushButton* Command44 = nullptr;   // reports
  QPushButton* Command20 = nullptr;
  QPushButton* Command52 = nullptr;   // print
  QPushButton* Command6 = nullptr;    // e-mail
  QPushButton* Command21 = nullptr;   // administration
  QPushButton* Command53 = nullptr;   // list view
  QPushButton* Command54 = nullptr;   // tree view
  QPushButton* Command5 = nullptr;    // attachments
  QPushButton* Command45 = nullptr;   // picture: item without attachments
  QPushButton* Command50 = nullptr;   // picture: item with attachments

  // --- Locale indicator --------------------------------------------------------
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QLabel* Label4 = nullptr;           // the active locale's name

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

  // Window keys: F12 (123) opens the bar-code window. Defined beside that
  // window, which reads this one.
  void Form_KeyDown(int keyCode, int shift);

  // Puts the details area into its empty state: the panes and the urgent
  // mark hidden, the no-items picture shown, the item commands disabled.
  void ClearItemPane();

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

 private:
  void BuildControls();
  QHBoxLayout* BuildTopBar(QWidget* central);
  QWidget* BuildListSide(QWidget* parent);
  QWidget* BuildDetails(QWidget* parent);
  void BuildPictureHolders(QWidget* central);
  void ShowRowLabels(const QString& typeCode, const QString& number);

  std::unique_ptr<ImageList> imageList_;
};

}  // namespace veltrane
