#pragma once
// The bulk printing window: the items of the main window's status filters
// (or every item) in a list with a check box on each line; the ticked ones
// print one after another without preview, each followed by its attachments.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace veltrane {

class frmBulkPrint : public QDialog {
  Q_OBJECT

 public:
  // Fills the list from the two status filters (request and approval
  // status, "ALL" for no condition) as it loads.
  frmBulkPrint(const QString& requestStatus, const QString& approvalStatus, QWidget* owner = nullptr);

  QLabel* Picture2 = nullptr;        // logo from the opener
  QLabel* Label12 = nullptr;         // "Select Items to Print:"
  QListWidget* List1 = nullptr;      // the items, each line with a check box
  QLabel* Label2 = nullptr;          // number of lines
  QPushButton* Command10 = nullptr;  // start
  QPushButton* Command4 = nullptr;   // select all
  QPushButton* Command3 = nullptr;   // deselect all
  QPushButton* Command1 = nullptr;   // show all items
  QPushButton* Command5 = nullptr;   // close (Esc)
  QLabel* Label4 = nullptr;          // "Loading... Please wait."
  QWidget* Picture1 = nullptr;       // the run's panel
  QLabel* Label3 = nullptr;          // "Now Printing..."
  QLabel* Label1 = nullptr;          // the run's progress

  // The item numbers of the ticked lines, in list order.
  QStringList Selection() const;

  void Command1_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command10_Click();

 private:
  void Fill(const QStringList& lines);
  void TickAll(bool ticked);
};

}  // namespace veltrane
