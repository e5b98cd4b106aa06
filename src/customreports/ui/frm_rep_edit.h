#pragma once
// The report editor ("Report Editor"): the administrators' window over
// table Reports. It shows one definition at a time, the title selected in
// List1 with its statement and least access level, and creates, saves and
// deletes definitions. Save and run tell whether the shown definition is
// the stored one: any change enables save and disables run, a load or a
// save the other way round, so a definition only runs as stored. Changes
// not saved are never dropped without a question: picking another title or
// closing the window asks first.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace veltrane {

class frmMain;

class frmRepEdit : public QDialog {
  Q_OBJECT

 public:
  explicit frmRepEdit(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;  // logo, from the opener
  QLabel* Picture4 = nullptr;  // title
  QLabel* Picture5 = nullptr;  // fade strip
  QLabel* Label1 = nullptr;    // "Available Reports:"
  QListWidget* List1 = nullptr;
  QLabel* Label4 = nullptr;  // count of titles
  QLabel* Label2 = nullptr;  // "SQL Command:"; a click opens the zoom window
  QPlainTextEdit* Text1 = nullptr;
  QLabel* Label3 = nullptr;          // "Minimum Access Level:"
  QRadioButton* Option1 = nullptr;   // Read-Only, '0'
  QRadioButton* Option2 = nullptr;   // Regular, '1'
  QRadioButton* Option3 = nullptr;   // System Administrator, '2'
  QPushButton* Command14 = nullptr;  // new
  QPushButton* Command13 = nullptr;  // delete
  QPushButton* Command17 = nullptr;  // save
  QPushButton* Command1 = nullptr;   // field dictionary
  QPushButton* Command2 = nullptr;   // variables
  QPushButton* Command4 = nullptr;   // run the stored definition
  QPushButton* Command5 = nullptr;   // close (Esc)

  // The title selected in List1, empty when none.
  QString SelectedTitle() const;
  // The level the selected option stands for: "0", "1" or "2".
  QString SelectedAccess() const;

  void List1_Click();
  void Command17_Click();
  void Command13_Click();
  void Command14_Click();
  void Label2_Click();
  void Command1_Click();
  void Command2_Click();
  // Runs the selected definition as stored and shows its output.
  void Command4_Click();
  void Command5_Click();
  void reject() override;  // Esc and the window's close button: as Close

  // Whether the shown definition differs from the stored one (save enabled).
  bool HasUnsavedChanges() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MarkChanged();
  void MarkStored();
  // Before the shown definition makes way for another or the window closes
  // with changes not saved: asks whether to save them. True when the editor
  // may go on (saved, or the changes dropped by the user's choice).
  bool MayLeaveShownDefinition();
  void List1_RowChanged();
  void SelectShownTitle();

  frmMain* main_;
  bool loading_ = false;
  QString shownTitle_;       // the title whose definition the boxes show
  int rowBeforePress_ = -1;  // the current row when the mouse went down on the list
};

// The count label of the report windows: white on dark blue, centred.
QLabel* CountLabel(QWidget* parent, const QString& text, const QString& tip);

// Refills the editor's list with every stored title, writes their count into
// Label4 and selects the first title, which loads it. A read failure is
// reported (RM128) and leaves the list empty.
void LoadReportEditorList(frmRepEdit& editor);

// The administrator's way in: the editor filled with the stored
// definitions, the logo in its header, sized from the main window when
// windows take its size, and shown modally over `owner`.
void OpenReportEditor(frmMain* main, QWidget* owner, const QPixmap& logo);

}  // namespace veltrane
