#pragma once
// Bulk deletion: "Bulk Delete Items" (frmBulkDeleteSel), opened from the main
// window's popup menus, deletes the ticked items the user may delete; the
// administrator's whole deletion (frmBulkDelete) empties the item tables or
// only the reorder requests.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <optional>

namespace veltrane {

class frmMain;

class frmBulkDeleteSel : public QDialog {
  Q_OBJECT

 public:
  // `onlyIds`: the items of the tree group the menu was opened on; nullopt
  // for every item the user may delete.
  frmBulkDeleteSel(frmMain* main, std::optional<QSet<qint64>> onlyIds, QWidget* parent = nullptr);

  QLabel* Picture3 = nullptr;  // logo
  QLabel* Picture2 = nullptr;  // title
  QLabel* picFade = nullptr;
  QLabel* Label5 = nullptr;
  QListWidget* List1 = nullptr;  // a check box on every row
  QLabel* lblCount = nullptr;
  QRadioButton* Option1 = nullptr;  // by item number
  QRadioButton* Option2 = nullptr;  // by supplier
  QPushButton* Command1 = nullptr;  // delete the ticked items
  QPushButton* Command4 = nullptr;  // tick all
  QPushButton* Command3 = nullptr;  // clear all
  QPushButton* Command5 = nullptr;  // close (Esc)
  QLabel* Picture1 = nullptr;       // busy sign
  QLabel* Label4 = nullptr;         // busy text

  void LoadDeletableItems();
  void Option1_Click();
  void Option2_Click();
  void Command4_Click();
  void Command3_Click();
  void Command1_Click();
  void Command5_Click();
  void reject() override;

 private:
  void TickAll(bool on);
  void ShowBusy(bool on);
  frmMain* main_;
  std::optional<QSet<qint64>> onlyIds_;
};

class frmBulkDelete : public QDialog {
  Q_OBJECT

 public:
  explicit frmBulkDelete(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture3 = nullptr;  // logo
  QLabel* Picture2 = nullptr;  // title
  QLabel* picFade = nullptr;
  QWidget* Picture1 = nullptr;  // the warning panel
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* Check1 = nullptr;      // only the reorder requests
  QPushButton* Command1 = nullptr;  // delete
  QPushButton* Command5 = nullptr;  // close (Esc)

  void Command1_Click();
  void Command5_Click();
  void reject() override;

 private:
  frmMain* main_;
};

// What the main window's "Bulk Delete Items" entries open: the tree's entry
// on a group node lists the items of that group, on an item node (and the
// listing's entry) every item the user may delete.
void OpenBulkDeleteSelection(frmMain& main, bool fromTree);

}  // namespace veltrane
