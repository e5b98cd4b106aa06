#pragma once
// "Archive Purchase Orders": moves every item closed before the chosen
// cut-off date out of the main database into a new archive file
// (archive/archive_run.h). Opened from the administrator window.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmArchive : public QDialog {
  Q_OBJECT

 public:
  explicit frmArchive(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture2 = nullptr;  // logo, from the administrator window
  QLabel* Picture5 = nullptr;  // title
  QLabel* Picture9 = nullptr;  // fade strip
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;        // the cut-off as the user reads it
  QPushButton* Command29 = nullptr;  // calendar
  QLabel* Label1 = nullptr;
  QLineEdit* Text2 = nullptr;       // the folder the archive goes to
  QLabel* Label3 = nullptr;         // warning
  QPushButton* Command4 = nullptr;  // run
  QLabel* lblGo = nullptr;          // shown while the run works
  QPushButton* Command2 = nullptr;  // close (Esc)
  QLineEdit* Text3 = nullptr;       // hidden: the cut-off as "MM/DD/YYYY"

  void Command29_Click();
  void Command4_Click();
  void Command2_Click();
};

}  // namespace veltrane
