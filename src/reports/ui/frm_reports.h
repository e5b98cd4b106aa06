#pragma once
// The report menu: the catalogue of built-in reports as a tree of four
// groups, the run of the selected report into the report window, expand and
// collapse, and the per-user choice to show report output maximised
// (Pr_RepMax). It stays open, behind the report window, for a whole run.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

namespace veltrane {

class frmReports : public QDialog {
  Q_OBJECT

 public:
  // `mainWindow` gives the report window its size when windows size
  // themselves from the main window.
  explicit frmReports(QWidget* mainWindow);

  QLabel* Picture3 = nullptr;   // logo, from the main window
  QLabel* Picture11 = nullptr;  // fade strip
  QLabel* Label1 = nullptr;     // "Available Reports:"
  TreeView* TV1 = nullptr;
  QPushButton* Command4 = nullptr;  // run the selected report
  QPushButton* cmdExpandAll = nullptr;
  QPushButton* cmdCollapseAll = nullptr;
  QCheckBox* Check1 = nullptr;      // "Maximize output screen."
  QLabel* Label3 = nullptr;         // busy label during a run
  QLabel* Picture4 = nullptr;       // busy picture during a run
  QPushButton* Command1 = nullptr;  // custom report menu
  QPushButton* Command2 = nullptr;  // close (Esc)

  void Form_Load();
  void Command4_Click();
  void TV1_KeyDown(int keyCode);
  void TV1_DblClick();
  void cmdExpandAll_Click();
  void cmdCollapseAll_Click();
  void Command2_Click();
  void Command1_Click();   // customreports/ui/custom_report_openers.cpp
  void reject() override;  // Esc closes as Command2 does

  QWidget* MainWindow() const { return main_; }
  void ShowBusy(bool busy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunSelectedReport();
  void SetAllExpanded(bool expanded);
  QWidget* main_;
  ImageList images_;
};

}  // namespace veltrane
