#pragma once
// The database summary ("Summary Report"): six counts of the main database,
// "N/A" until filled.

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmSummary : public QDialog {
  Q_OBJECT

 public:
  explicit frmSummary(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;        // logo, from the administrator window
  QLabel* Picture4 = nullptr;        // title
  QLabel* Picture5 = nullptr;        // fade strip
  QLabel* Label8 = nullptr;          // open purchase orders
  QLabel* Label9 = nullptr;          // open requisitions
  QLabel* Label10 = nullptr;         // closed purchase orders
  QLabel* Label11 = nullptr;         // cancelled items
  QLabel* Label6 = nullptr;          // attachments
  QLabel* Label7 = nullptr;          // associations
  QPushButton* Command15 = nullptr;  // close (Esc)

  void Command15_Click();
};

// Writes the six counts into the window's labels as they are read; a failure
// (RM164, reported) leaves "N/A" in the labels not reached.
void LoadDatabaseSummary(frmSummary& window);

}  // namespace veltrane
