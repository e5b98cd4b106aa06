#pragma once
// The run list of users' reports ("Custom Reports"): the titles the user's
// access level may run, sorted, with their count; Run (or a double-click)
// runs the selected title and shows its output window over the list.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace veltrane {

class frmRepQuery : public QDialog {
  Q_OBJECT

 public:
  // `maximise` is the report menu's "Maximize output screen." box (none
  // from elsewhere); `mainWindow` sizes the output when windows take the
  // main window's size.
  explicit frmRepQuery(QWidget* owner = nullptr, const QCheckBox* maximise = nullptr, QWidget* mainWindow = nullptr);

  QLabel* Picture3 = nullptr;  // logo, from the opener
  QLabel* Picture4 = nullptr;  // title picture
  QLabel* Picture5 = nullptr;  // fade strip
  QLabel* Label7 = nullptr;    // "Available Reports:"
  QListWidget* List1 = nullptr;
  QLabel* Label2 = nullptr;         // count of titles
  QPushButton* Command4 = nullptr;  // run (Enter)
  QPushButton* Command5 = nullptr;  // close (Esc)

  void Form_Activate();
  void Command4_Click();
  void List1_DblClick();
  void Command5_Click();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const QCheckBox* maximise_;
  QWidget* mainWindow_;
  bool firstSelected_ = false;
};

// Refills the run list with the titles the current user may run (RM147
// after the retries; the list then holds what the last try read).
void LoadCustomReportList(frmRepQuery& window);

}  // namespace veltrane
