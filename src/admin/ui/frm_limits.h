#pragma once
// The role overrides window ("Role Limitation Override"): the host accounts
// without an override, the accounts that may create and edit but not
// receive, and those that may receive but not create or edit. Accounts move
// between the three lists by drag and drop; the save rewrites the table.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>

namespace veltrane {

class frmMain;

class frmLimits : public QDialog {
  Q_OBJECT

 public:
  explicit frmLimits(frmMain* main = nullptr, QWidget* parent = nullptr);

  QLabel* Picture1 = nullptr;  // logo
  QLabel* Picture4 = nullptr;  // title
  QLabel* Picture2 = nullptr;  // fade strip
  QLabel* Label5 = nullptr;    // the note
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  QListWidget* List2 = nullptr;  // accounts without an override (sorted)
  QListWidget* List1 = nullptr;  // may create/edit but not receive
  QListWidget* List3 = nullptr;  // may receive but not create/edit
  QLabel* Label20 = nullptr;     // count of List2
  QLabel* Label4 = nullptr;      // count of List1
  QLabel* Label6 = nullptr;      // count of List3
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdExit = nullptr;  // close (Esc)

  // The super users, never offered in List2.
  void LoadAccounts(const QStringList& superUsers);
  void RefreshCount();

  // List n (1 to 3): a press of `button` makes it the drag source; the left
  // button on a list with a current entry starts a drag (the window runs it
  // through Qt's drag and drop; ListDragDrop is its drop).
  void ListMouseDown(int n, Qt::MouseButton button);
  // A drop on list n: the source's current entry moves there.
  void ListDragDrop(int n);
  int DragSource() const { return dragSource_; }

  void cmdSave_Click();
  void cmdExit_Click();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* ListOf(int n) const;
  int NumberOf(const QObject* viewport) const;
  int dragSource_ = 0;
  // The accounts and the stored overrides were read: only then may the
  // save replace the table.
  bool listsRead_ = false;
  QPoint pressAt_;
};

// Opens the window modally over `parent`, with the super users of the
// administrator window (its unsaved list when it is open).
void OpenRoleOverrides(frmMain* main, QWidget* parent);

}  // namespace veltrane
