#pragma once
// The receiving window: the lines of the order shown in the main window, in
// a grid where the goods that arrived are entered line by line, and the
// commands that store them, receive everything, force close or cancel.
// Nothing reaches the database until one of those commands runs.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "platform/ui/flex_grid.h"
#include "receiving/inventory_handoff.h"
#include "receiving/receipts.h"

namespace veltrane {

class frmMain;

// Columns of the receiving grid.
enum ReceiveCol {
  rcLine = 0,
  rcItem = 1,
  rcUom = 2,
  rcOrdered = 3,
  rcReceived = 4,
  rcPending = 5,
  rcVariance = 6,
  rcId = 7,
  rcPart = 8,
  rcCost = 9,
  rcType = 10,
  rcHistory = 11,
  rcSlip = 12,
};

// Row colours: complete, received beyond the order, changed in this window.
inline const QColor kRowComplete{0, 200, 0};
inline const QColor kRowOverReceived{0, 250, 0};
inline const QColor kRowChanged{255, 255, 0};

class frmReceive : public QDialog {
  Q_OBJECT

 public:
  explicit frmReceive(frmMain& main, QWidget* parent = nullptr);

  QLabel* lblType = nullptr;      // "<type label> <number>"
  QLabel* Label1 = nullptr;       // "Double-click on an item to receive:"
  QLabel* lblSupplier = nullptr;  // hidden: the order's supplier, set by the opener
  FlexGrid* grdReceive = nullptr;
  QRadioButton* Option1 = nullptr;  // current date and time
  QRadioButton* Option2 = nullptr;  // "Override Date:"
  QLineEdit* Text1 = nullptr;       // the override date and time
  QPushButton* Command1 = nullptr;  // Reset
  QLabel* Picture6 = nullptr;       // shown while the override is chosen
  QWidget* Picture5 = nullptr;      // panel of the date controls
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdReceiveAll = nullptr;
  QPushButton* cmdReceiveAllNoClose = nullptr;
  QPushButton* cmdForceClose = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* Command2 = nullptr;  // close without saving
  QLabel* Label3 = nullptr;         // "Updating Inventory... please wait."
  QLabel* Picture4 = nullptr;       // shown with Label3
  QLabel* Picture3 = nullptr;       // logo
  QLabel* Picture11 = nullptr;      // fade strip
  QLabel* Picture7 = nullptr;       // legend of the row colours

  // Fills the window for the order shown in the main window. False, after
  // saying why, when the signed-in user may not receive it (the window is
  // then not shown). A grid that could not be read (reported) leaves the
  // window to be shown with its headings only.
  bool Form_Load();
  // Rebuilds the grid from the database, dropping what was entered.
  void LoadReceiveGrid();
  void Option1_Click();
  void Option2_Click();
  void Command1_Click();
  void Command2_Click();
  void grdReceive_KeyPress(int key);
  void grdReceive_DblClick();
  void cmdSave_Click();
  void cmdReceiveAll_Click();
  void cmdReceiveAllNoClose_Click();
  void cmdForceClose_Click();
  void cmdCancel_Click();
  // The inventory add-in's check of the rows as they stand.
  bool ValidateAll();

  frmMain& Main() { return main_; }
  // The grid rows as the save commands write them.
  std::vector<ReceiptRow> ReceiptRows() const;
  std::vector<StockRow> StockRows() const;

 protected:
  // Enter on the grid opens the current line, as a double click does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString OrderNumber() const;
  void ShowBusy(bool on);
  void ReceiveAll(ReceiptCommand command);
  // Whether the order as loaded is still the one shown and the user may
  // receive it; says why not.
  bool MayActOnLoadedOrder();
  // True when the grid holds the order. Otherwise loads it (closing the
  // window when the order may no longer be received) and answers false.
  bool GridReady();
  // True unless the override is chosen and its text is no date (refused).
  bool OverrideDateAccepted();
  // Writes the rows; on a stale order says so and reloads. True when written.
  bool Record(ReceiptCommand command, const QString& stamp, ReceiptOutcome& outcome);
  void PushReceiptsToInventory();
  // Whether the order is still as loaded and the user may still act on it;
  // says why not (and reloads a changed order) when it is not.
  bool StillMayAct();
  void ColourRow(int row);
  void Refresh(bool refill);

  frmMain& main_;
  QString loadedStatus_;
  bool gridLoaded_ = false;          // the last load read the order
  std::vector<QString> loadedRQty_;  // per data row
};

}  // namespace veltrane
