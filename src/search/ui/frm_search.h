#pragma once
// The search window: a word or phrase looked for in every item's header and
// line columns; one entry per matching item, and a double click brings that
// item up in the main window's listing. Opened modally from the main window;
// detached, it reopens empty as a window that stays above the others while
// the user works in the main window.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace veltrane {

class frmMain;

class frmSearch : public QDialog {
  Q_OBJECT

 public:
  // `detached`: the modeless, topmost form, whose detach button is off.
  frmSearch(frmMain& main, bool detached);

  QLabel* Picture2 = nullptr;        // the main window's logo
  QLabel* Picture5 = nullptr;        // the main window's shading strip
  QLabel* Picture1 = nullptr;        // title
  QLabel* Label2 = nullptr;          // "Enter Search Word/Phrase:"
  QLineEdit* Text1 = nullptr;        // the phrase, at most 60 characters
  QCheckBox* Check1 = nullptr;       // "Include closed items."
  QPushButton* Command1 = nullptr;   // search (the default button)
  QLabel* Label1 = nullptr;          // "Items that contain your Search Word/Phrase:"
  QListWidget* List1 = nullptr;      // results, in text order
  QLabel* Label4 = nullptr;          // "0 Matches"
  QLabel* Label3 = nullptr;          // "Searching... Please wait." (hidden)
  QLabel* Picture4 = nullptr;        // busy picture (hidden)
  QPushButton* Command2 = nullptr;   // detach
  QPushButton* Command15 = nullptr;  // close (Esc)

  bool Detached() const { return detached_; }

  // The search: the phrase trimmed (and written back), every item in scope
  // tested, the entries listed and counted; the box then holds one blank.
  // A database that cannot be read is reported (RM123) after the retries;
  // the count and the phrase then stay as they were.
  void Command1_Click();
  // Enter in the phrase box runs the search; true when the key was taken.
  bool Text1_KeyPress(int key);
  // Brings the selected entry's item up in the main window's listing.
  void List1_DblClick();
  // Closes this window and opens the detached one.
  void Command2_Click();
  void Command15_Click();

  // Esc closes as the close button does.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmMain& main_;
  bool detached_;
};

// The detached search window while one is open, else nullptr.
frmSearch* DetachedSearchWindow();

}  // namespace veltrane
