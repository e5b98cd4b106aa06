#pragma once
// The output window of a users' report: the rows in a grid under their
// column headings, the full text of a clicked cell as the grid's tooltip,
// the copy of the current cell, and the exports. The run fills and
// configures it (customreports/ui/custom_report_runner.h) before it is
// shown; closing it lets go of the rows and of the server snapshot they
// were read from.
//
// The spreadsheet (Command1), CSV (Command3) and print (Command10) buttons
// run the exports of the grid's texts (GridTexts).

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "customreports/report_grid.h"
#include "customreports/server_snapshot.h"
#include "platform/ui/flex_grid.h"

class QFrame;

namespace veltrane {

class frmOutput : public QDialog {
  Q_OBJECT

 public:
  explicit frmOutput(QWidget* owner = nullptr);
  ~frmOutput() override;

  QFrame* Shape1 = nullptr;          // header band
  QLabel* Picture1 = nullptr;        // logo, set by the run
  QLabel* Picture2 = nullptr;        // title picture
  FlexGrid* MFG1 = nullptr;          // the rows
  QPushButton* Command1 = nullptr;   // spreadsheet export
  QPushButton* Command2 = nullptr;   // copy the current cell
  QPushButton* Command3 = nullptr;   // CSV export
  QPushButton* Command10 = nullptr;  // print
  QPushButton* Command5 = nullptr;   // close (Esc)
  QLabel* Label3 = nullptr;          // print progress, hidden
  QLabel* Picture4 = nullptr;        // busy picture, hidden
  QLabel* Label1 = nullptr;          // "Exporting Report to Excel... Please wait.", behind the grid
  QLabel* Label2 = nullptr;          // spreadsheet export percentage, behind the grid

  // Puts the rows into the grid: headings in row 0 and the records below,
  // from column 1 on; column 0 stays empty.
  void ShowRows(const ReportGrid& rows);
  // Kept until the window closes.
  void KeepSnapshot(std::shared_ptr<ServerSnapshot> snapshot) { snapshot_ = std::move(snapshot); }
  const std::shared_ptr<ServerSnapshot>& Snapshot() const { return snapshot_; }

  void Form_Resize();
  void MFG1_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command10_Click();
  void Command5_Click();
  // The report's title for the printed page, and the window that wears
  // the busy pointer while it prints; set by the run.
  void SetReport(const QString& title, QWidget* mainWindow) {
    reportTitle_ = title;
    mainWindow_ = mainWindow;
  }
  void done(int result) override;  // Esc, the close box and Command5

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::shared_ptr<ServerSnapshot> snapshot_;
  QString reportTitle_;
  QWidget* mainWindow_ = nullptr;
};

// The grid's headings and cell texts as the exports read them: row 0 from
// column 1 on gives the headings, each later row a record.
ReportGrid GridTexts(const FlexGrid& grid);

}  // namespace veltrane
