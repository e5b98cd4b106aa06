#pragma once
// The association window: ties the item being edited to one project of the
// maintenance add-in. Its save stores the choice at once, under the editor's
// number; for an item that is not open it only shows the stored project.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace veltrane {

class frmAdd;

class frmAssociations : public QDialog {
  Q_OBJECT

 public:
  // `editor` is the editor whose number and status the window reads (may be
  // null: no item, nothing stored).
  explicit frmAssociations(frmAdd* editor = nullptr, QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;          // "Project:"
  QComboBox* cboProject = nullptr;   // sorted drop-down list; " " means no project
  QLabel* Label2 = nullptr;          // the stored project of an item that is not open
  QPushButton* Command10 = nullptr;  // the projects' look-up window
  QPushButton* cmdSave = nullptr;    // default button
  QPushButton* cmdExit = nullptr;    // cancel button

  // Choosing mode for an "OPEN" item (list, look-up and save), showing mode
  // otherwise; then the stored project.
  void Form_Load();
  // A key typed into the project list: true when it is refused (a full list
  // takes nothing but Backspace; "|" never passes).
  bool cboProject_KeyPress(QChar key);
  void Command10_Click();
  void cmdSave_Click();
  void cmdExit_Click();
  // Shows the stored project in the zoom window.
  void Label2_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Number() const;
  QString Status() const;
  void LoadAssociation();
  void SaveAssociation();
  frmAdd* editor_;
};

// Refills frmAssociations.cboProject: a single blank " ", then every project
// name of the maintenance add-in (upper-cased, trimmed), sorted; the blank
// alone when that add-in is absent. Retried; RM113.
void LoadAssocProjects(frmAssociations& window);

}  // namespace veltrane
