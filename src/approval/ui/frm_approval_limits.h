#pragma once
// The approval-limits window ("Approval Limits"): the administrator's
// working copy of the per-account limits, saved whole; and the account
// selection ("Account Selection") that offers the accounts to add.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace veltrane {

class frmMain;

class frmAccts : public QDialog {
  Q_OBJECT

 public:
  explicit frmAccts(QWidget* parent = nullptr);

  QListWidget* List1 = nullptr;     // sorted accounts
  QLabel* Label20 = nullptr;        // number of accounts
  QPushButton* Command2 = nullptr;  // close

  // Called with each chosen account; the account then leaves the list.
  std::function<void(const QString&)> Chosen;

  void Form_Activate();
  // Double click or Enter on the selected line.
  void List1_DblClick();
  void Command2_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmApprovalLimits : public QDialog {
  Q_OBJECT

 public:
  explicit frmApprovalLimits(frmMain* main = nullptr, QWidget* parent = nullptr);

  QListWidget* List1 = nullptr;  // "account · limit", sorted
  QLabel* Label20 = nullptr;     // number of lines
  QLabel* lblAccount = nullptr;
  QLineEdit* txtAppLimit = nullptr;
  QPushButton* Command3 = nullptr;   // accept the edited limit
  QPushButton* cmdAdd = nullptr;     // add accounts
  QPushButton* cmdDelete = nullptr;  // remove the selected line
  QPushButton* Command1 = nullptr;   // save
  QPushButton* Command2 = nullptr;   // close
  QLabel* Label5 = nullptr;          // what regular accounts may do
  QLabel* Label7 = nullptr;          // what unlisted super users may do
  QLabel* Label4 = nullptr;          // the selected account
  QLabel* Picture1 = nullptr;        // logo
  QLabel* picFade = nullptr;

  void Form_Load();
  void List1_Click();
  void List1_KeyDown(int keyCode);
  // Enter accepts the limit and moves to the list; true when swallowed.
  bool txtAppLimit_KeyPress(int keyAscii);
  void Command3_Click();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void Command1_Click();
  void Command2_Click();

  // Appends a chosen account with the limit 0.00.
  void AddAccount(const QString& account);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadLimits();
  void SelectLine(int index);
  void ShowCount();

  frmMain* main_;
};

}  // namespace veltrane
