#pragma once
// "E-Mail Notifications": who is told that a submitted requisition needs
// approval, and the switches of the two other automatic notices. Its
// companion frmSelAccounts picks the accounts from the host's list; nothing
// is stored until this window's save.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace veltrane {

class frmMailNotify : public QDialog {
  Q_OBJECT

 public:
  explicit frmMailNotify(QWidget* parent = nullptr);

  QLabel* Label6 = nullptr;      // what the list is for
  QListWidget* List1 = nullptr;  // accounts to notify, unsorted
  QLabel* lblCount = nullptr;
  QPushButton* cmdEdit = nullptr;
  QCheckBox* Check1 = nullptr;  // NotifyOnApproveReject
  QCheckBox* Check2 = nullptr;  // WaitingOnPartsNotice
  QPushButton* cmdSave = nullptr;
  QPushButton* Command1 = nullptr;  // mail settings
  QPushButton* cmdClose = nullptr;

  // Runs at construction; fills the list and the boxes.
  void Form_Load();
  void LoadNotifyAccounts();
  void cmdEdit_Click();
  void cmdSave_Click();
  void Command1_Click();
  void cmdClose_Click();

  // The entries of List1, in order.
  QStringList Accounts() const;
  void ShowCount();

 protected:
  void reject() override;
};

class frmSelAccounts : public QDialog {
  Q_OBJECT

 public:
  explicit frmSelAccounts(frmMailNotify* opener);

  QLabel* Label6 = nullptr;      // "Select all applicable accounts:"
  QListWidget* List1 = nullptr;  // host accounts, sorted, with tick boxes
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdYesSel = nullptr;
  QPushButton* cmdNoSel = nullptr;
  QPushButton* cmdClose = nullptr;

  void LoadAccountList();
  void cmdSave_Click();
  void cmdYesSel_Click();
  void cmdNoSel_Click();
  void cmdClose_Click();

 protected:
  void reject() override;

 private:
  frmMailNotify* opener_;
};

}  // namespace veltrane
