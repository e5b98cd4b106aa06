#pragma once
// The merge and split window: for the item the main window shows, either
// moves ticked line items into a new item of the same kind (split) or folds
// the item into another open item of its type (merge). It reads the item
// from the main window's labels and line grid, and refreshes the main
// window's listing itself after a split or merge.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace veltrane {

class frmMain;

class frmMergeSplit : public QDialog {
  Q_OBJECT

 public:
  // Sets the window up as its load does: pictures, item caption, both lists.
  explicit frmMergeSplit(frmMain& main);

  QLabel* Label5 = nullptr;         // "Select Function:"
  QRadioButton* Option1 = nullptr;  // "Split"
  QRadioButton* Option2 = nullptr;  // "Merge"
  QLabel* Label4 = nullptr;         // the item worked on

  QWidget* Picture1 = nullptr;      // split panel
  QLabel* Label2 = nullptr;         // "SPLIT ITEM"
  QLabel* Label6 = nullptr;         // split instruction
  QListWidget* List1 = nullptr;     // the line items, sorted, one check box each
  QCheckBox* Check1 = nullptr;      // copy the attachments
  QPushButton* Command1 = nullptr;  // split

  QWidget* Picture2 = nullptr;      // merge panel
  QLabel* Label3 = nullptr;         // "MERGE ITEM"
  QLabel* Label1 = nullptr;         // merge instruction
  QListWidget* List2 = nullptr;     // the items that may receive the merge, sorted
  QPushButton* Command3 = nullptr;  // merge

  QPushButton* Command2 = nullptr;  // close (Esc)

  QLabel* Picture9 = nullptr;   // title picture of the split
  QLabel* Picture10 = nullptr;  // title picture of the merge
  QLabel* Picture6 = nullptr;   // title picture
  QLabel* Picture3 = nullptr;   // logo
  QLabel* picFade = nullptr;
  QLabel* Picture7 = nullptr;  // shaded strip along the bottom edge
  QLabel* Picture8 = nullptr;  // shaded strip above the panel

  void Form_Load();
  void Option1_Click();
  void Option2_Click();
  // The split.
  void Command1_Click();
  // The merge request: asks, then merges into the chosen item.
  void Command3_Click();
  void Command2_Click();

  // One entry per line item of the main window's line grid (the rows with a
  // quantity), by its manufacturer's part number.
  void LoadSplitLines();
  // The items the shown item may be merged into.
  void LoadMergeTargets();
  void MergeItems();

  // Esc closes the window as its close button does.
  void reject() override;

 private:
  void BuildControls();
  // Refills the main window's listing and shows the item on the row that
  // was current, whatever item stands there now.
  void RefreshMainWindow();
  bool ShownIsRequisition() const;

  frmMain& main_;
};

// The main window's merge/split command: with an item row selected in the
// listing, shows the window modally.
void OpenMergeSplit(frmMain& main);

}  // namespace veltrane
