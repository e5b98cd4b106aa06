#pragma once
// The alert rules window ("Alert Conditions") and its rule dialog ("Alert
// Condition"): which host accounts are told, at which priority, when an item
// is added, edited or deleted.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/flex_grid.h"

namespace veltrane {

class frmMain;
class frmAlerts;

class frmAlertNew : public QDialog {
  Q_OBJECT

 public:
  explicit frmAlertNew(frmAlerts* listing, QWidget* parent = nullptr);

  QComboBox* Combo1 = nullptr;  // accounts
  QComboBox* Combo2 = nullptr;  // events
  QComboBox* Combo3 = nullptr;  // priorities
  QLabel* Label4 = nullptr;     // edited rule's event (hidden)
  QLabel* Label5 = nullptr;     // edited rule's user (hidden)
  QLabel* Label6 = nullptr;     // "0" new, "1" edit (hidden)
  QLabel* Picture3 = nullptr;   // title picture
  QLabel* picFade = nullptr;
  QPushButton* Command16 = nullptr;  // save
  QPushButton* Command15 = nullptr;  // cancel

  void Form_Load();
  void Command16_Click();
  void Command15_Click();

 private:
  void LoadAlertUsers();
  // true when the dialog may close.
  bool SaveAlert();

  frmAlerts* listing_;
};

class frmAlerts : public QDialog {
  Q_OBJECT

 public:
  explicit frmAlerts(frmMain* main = nullptr, QWidget* parent = nullptr);

  FlexGrid* m1 = nullptr;      // Action, Notify, Priority
  QLabel* Picture3 = nullptr;  // title picture
  QLabel* picFade = nullptr;
  QPushButton* Command14 = nullptr;  // add
  QPushButton* Command12 = nullptr;  // edit
  QPushButton* Command13 = nullptr;  // delete
  QPushButton* Command15 = nullptr;  // close

  void Form_Load();
  void SetGrid();
  void LoadAlerts();
  void Command14_Click();
  void Command12_Click();
  void Command13_Click();
  void Command15_Click();
  void m1_KeyDown(int keyCode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRuleDialog(bool editing);

  frmMain* main_;
};

}  // namespace veltrane
