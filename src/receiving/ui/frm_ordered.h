#pragma once
// The window that marks the order shown in the main window as ordered (who
// ordered it and when), changes the mark or removes it.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmOrdered : public QDialog {
  Q_OBJECT

 public:
  explicit frmOrdered(frmMain& main);

  QLabel* Picture2 = nullptr;        // logo
  QLabel* Picture3 = nullptr;        // fade strip
  QLabel* Label4 = nullptr;          // "Ordered By:"
  QComboBox* cboAccounts = nullptr;  // sorted, no typing
  QLabel* Label1 = nullptr;          // "Ordered On:"
  QLineEdit* Text1 = nullptr;        // the date in PreferredDateFormat (read-only)
  QPushButton* Command29 = nullptr;  // the host's calendar
  QLineEdit* Text3 = nullptr;        // hidden: the date as stored, "MM/DD/YYYY"
  QCheckBox* Check1 = nullptr;       // "Remove Date Ordered Information"
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdClose = nullptr;

  void Command29_Click();
  void Text1_KeyDown(int keyCode);
  void cmdSave_Click();
  void cmdClose_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmMain& main_;
};

// Fills frmOrdered.cboAccounts with the accounts that may be named as
// orderer; without the host's user folder the list keeps its entries.
void LoadOrderingAccounts(frmOrdered& window);

}  // namespace veltrane
