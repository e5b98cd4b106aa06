#pragma once
// The report window: the lines of one built-in report in a fixed-pitch list,
// filled by the run while the window loads, with export to a workbook, copy
// to the clipboard, print through the report template and the print window,
// and close.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace veltrane {

class frmReports;

class frmRepDisplay : public QDialog {
  Q_OBJECT

 public:
  explicit frmRepDisplay(frmReports& menu);

  QLabel* Picture3 = nullptr;   // logo, after a run that did not fail
  QLabel* Picture11 = nullptr;  // fade strip
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // export to a workbook
  QPushButton* Command3 = nullptr;  // copy to the clipboard
  QPushButton* Command8 = nullptr;  // print
  QPushButton* Command2 = nullptr;  // close (Esc)
  QLabel* Label3 = nullptr;         // busy label during a print
  QLabel* Picture4 = nullptr;       // busy picture during a print
  QLabel* Label1 = nullptr;         // "Exporting Report to Excel... Please wait."
  QLabel* Label2 = nullptr;         // export progress

  // Runs the report of the menu's selected node into the list. false when
  // the run was cancelled: the window is then not to be shown.
  bool Form_Load();
  void Command1_Click();
  void Command3_Click();
  void Command8_Click();
  void Command2_Click();

  QStringList Lines() const;

 private:
  void ShowPrintBusy(bool busy);
  frmReports& menu_;
};

}  // namespace veltrane
