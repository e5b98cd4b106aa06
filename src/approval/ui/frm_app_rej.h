#pragma once
// The approval window ("Approval Menu"): an approver approves or rejects the
// submitted item that the main window shows, or previews it.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmAppRej : public QDialog {
  Q_OBJECT

 public:
  explicit frmAppRej(frmMain* main, QWidget* parent = nullptr);

  QLabel* Label6 = nullptr;     // the item's type label, set by the opener
  QLabel* lblNumber = nullptr;  // the item's number, set by the opener
  QLabel* Label1 = nullptr;     // what approving and rejecting do
  QLabel* Label2 = nullptr;     // "APPROVE"
  QLabel* Label3 = nullptr;     // "REJECT"
  QLabel* Label4 = nullptr;     // the account whose limit is shown
  QLabel* Label5 = nullptr;     // its limit
  QLabel* Picture1 = nullptr;   // logo
  QLabel* picFade = nullptr;
  QPushButton* cmdApprove = nullptr;
  QPushButton* cmdReject = nullptr;
  QPushButton* cmdPreview = nullptr;
  QPushButton* Command2 = nullptr;  // cancel

  void Form_Load();
  void cmdApprove_Click();
  void cmdReject_Click();
  void cmdPreview_Click();
  void Command2_Click();

 private:
  // A host reminder to the originator about the rejected item (this
  // window's number); false when none was filed.
  bool CreateRejectionReminder(const QString& originator);

  frmMain* main_;
};

}  // namespace veltrane
