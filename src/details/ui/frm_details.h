#pragma once
// The item details window: the workflow record of the item the main window
// shows (who and when at every step, type, number, statuses, original
// requisition and project) and its lines with ordered and received
// quantities, the variance and the receipt histories, all read-only. The
// lines go to a new spreadsheet workbook or, with the header, to the
// clipboard as plain text.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <vector>

#include "details/item_details.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"

namespace veltrane {

class frmMain;

class frmDetails : public QDialog {
  Q_OBJECT

 public:
  // Builds the window and runs its load: pictures, fonts, then the header
  // and the lines of the item whose number the main window's lblNumber shows.
  explicit frmDetails(frmMain& main, QWidget* parent = nullptr);

  ShapeFrame* Shape1 = nullptr;  // dark-blue band across the top
  QLabel* Picture1 = nullptr;    // logo, from the main window
  QLabel* Picture2 = nullptr;    // picture at the top right
  QLabel* picFade = nullptr;     // fade strip, from the main window
  QWidget* Picture4 = nullptr;   // header panel

  // Caption labels (clickable: each shows its value in the zoom window) and
  // value labels, paired as the header shows them.
  QLabel *Label7 = nullptr, *Label12 = nullptr;   // "Item Type:"
  QLabel *Label6 = nullptr, *Label1 = nullptr;    // "Item:"
  QLabel *Label8 = nullptr, *Label2 = nullptr;    // "Status:"
  QLabel *Label9 = nullptr, *Label3 = nullptr;    // "Approval Status:"
  QLabel *Label10 = nullptr, *Label4 = nullptr;   // "Original Requisition No.:"
  QLabel *Label11 = nullptr, *Label5 = nullptr;   // "Associated Project:"
  QLabel *Label13 = nullptr, *Label17 = nullptr;  // "Created On:"
  QLabel *Label14 = nullptr, *Label18 = nullptr;  // "Created By:"
  QLabel *Label21 = nullptr, *Label27 = nullptr;  // "Submitted On:"
  QLabel *Label22 = nullptr, *Label28 = nullptr;  // "Submitted By:"
  QLabel *Label23 = nullptr, *Label29 = nullptr;  // "Approved On:"
  QLabel *Label24 = nullptr, *Label30 = nullptr;  // "Approved By:"
  QLabel *Label34 = nullptr, *Label36 = nullptr;  // "Ordered On:"
  QLabel *Label35 = nullptr, *Label37 = nullptr;  // "Ordered By:"
  QLabel *Label25 = nullptr, *Label31 = nullptr;  // "Closed On:"
  QLabel *Label26 = nullptr, *Label32 = nullptr;  // "Closed By:"
  QLabel *Label15 = nullptr, *Label19 = nullptr;  // "Last Updated On:"
  QLabel *Label16 = nullptr, *Label20 = nullptr;  // "Last Updated By:"
  QLabel* lblPrevClosed = nullptr;                // re-opened note
  QLabel* Label33 = nullptr;                      // "Line Item Details:"
  QFrame* Line1 = nullptr;                        // separators of the header panel
  QFrame* Line2 = nullptr;

  FlexGrid* grdReceive = nullptr;    // the lines
  QLabel* Picture3 = nullptr;        // hidden: the receipt-history mark
  QLabel* Picture7 = nullptr;        // strip above the buttons
  QPushButton* Command31 = nullptr;  // copy to the clipboard
  QPushButton* Command1 = nullptr;   // export to a spreadsheet
  QPushButton* Command2 = nullptr;   // close (Enter, Escape)

  // The caption labels with their value labels, in the order of the header.
  struct LabelPair {
    QLabel* caption;
    QLabel* value;
  };
  const std::vector<LabelPair>& LabelPairs() const { return pairs_; }

  void Form_Load();
  // Fill the value labels and the re-opened note; RM137 after the retries,
  // at once for an item that is gone.
  void LoadDetailHeader();
  // Rebuild the grid from the item's lines; RM138 after the retries.
  void LoadDetailLines();

  void Command1_Click();   // export
  void Command31_Click();  // copy
  void Command2_Click();   // close
  void grdReceive_DblClick();
  // A caption label's click: its value in the zoom window.
  void CaptionLabel_Click(QLabel* caption);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildHeader();
  void BuildGrid();
  void ClearGrid();
  DetailHeader ShownHeader() const;

  frmMain& main_;
  // The rows the grid was last filled from: the copy and the export take
  // them from here, not back from the grid's cells.
  std::vector<DetailLine> lines_;
  std::vector<LabelPair> pairs_;
};

}  // namespace veltrane
