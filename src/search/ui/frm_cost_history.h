#pragma once
// The cost history of one part: the lines where its unit cost changed over
// every item, a chart of those costs with the overall and the running
// average, and the report's export, copy and print. Computed once while the
// window loads; modal and read only.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/chart.h"
#include "search/cost_history.h"

namespace veltrane {

class frmMain;

class frmCostHistory : public QDialog {
  Q_OBJECT

 public:
  frmCostHistory(frmMain* main, const QString& part, CostPartKind kind);

  QLabel* Picture3 = nullptr;   // the main window's logo
  QLabel* Picture11 = nullptr;  // the main window's fade strip
  QLabel* Label4 = nullptr;     // "Cost History for ..."
  Chart* m1 = nullptr;          // unit cost, overall average, running average
  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;  // export to a workbook
  QPushButton* Command3 = nullptr;  // copy to the clipboard
  QPushButton* Command8 = nullptr;  // print
  QPushButton* Command2 = nullptr;  // close (Esc)
  QLabel* Label3 = nullptr;         // "Generating report... please wait."
  QLabel* Picture4 = nullptr;       // beside Label3
  QLabel* Label1 = nullptr;         // "Exporting Report to Excel... Please wait."
  QLabel* Label2 = nullptr;         // export progress

  // Reads the history into the list and the chart under the retry
  // convention (RM415); after the last failed try the failure is reported
  // and the window opens with what that try left.
  void Form_Load();
  void Command1_Click();
  void Command3_Click();
  void Command8_Click();
  void Command2_Click();

  QStringList Lines() const;

 private:
  void ResetChart();
  frmMain* main_;
  QString part_;
  CostPartKind kind_;
};

// The line grid's two cost-history entries: the part number is read from
// the grid (by item part number from the description row under the line's
// first row, cut before its first ":"; by M/V part number from the first
// row itself); an empty one shows nothing.
void ShowCostHistory(frmMain& main, CostPartKind kind);

}  // namespace veltrane
