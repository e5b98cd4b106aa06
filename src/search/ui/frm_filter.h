#pragma once
// The display filter window: restricts the main window's listing to the
// items associated with one project, to the items of one supplier, or both.
// It is shown modally and unloaded when closed, so its lists are filled
// afresh at each opening.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStringList>

namespace veltrane {

class frmMain;

class frmFilter : public QDialog {
  Q_OBJECT

 public:
  // Loads the window: fills both lists (projects first, then suppliers).
  explicit frmFilter(frmMain& main, QWidget* parent = nullptr);

  QCheckBox* chkFilterItem = nullptr;  // "Filter listing by Associated Project:"
  QComboBox* cboProject = nullptr;
  QCheckBox* Check1 = nullptr;  // "Filter listing by Supplier:"
  QComboBox* cboSuppliers = nullptr;
  QPushButton* cmdSaveFilter = nullptr;
  QPushButton* cmdExitFilter = nullptr;

  void chkFilterItem_Click();
  void Check1_Click();
  // Sets the main window's project and supplier filter captions from the
  // ticked boxes and closes; a ticked box with an empty list refuses.
  void cmdSaveFilter_Click();
  void cmdExitFilter_Click();

  // Adds entries to one of the sorted lists, each in its alphabetical place.
  void AddSorted(QComboBox* list, const QStringList& entries);

 private:
  frmMain& main_;
};

// The display-filter button: the window opens with the boxes set from the
// filter in force and is shown modally; its save stores the filter, sets
// the button's caption and colour and reloads the listing (and the tree).
void OpenDisplayFilter(frmMain& main);

}  // namespace veltrane
