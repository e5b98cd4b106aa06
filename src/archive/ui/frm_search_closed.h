#pragma once
// The archive search ("Search Archive"): a word or phrase looked for in the
// archived items that the viewer's current filter lets through, one row per
// item found; choosing a row selects that item in the viewer's listing,
// which shows its text. Opened modally over the archive viewer; it reads the
// archive the viewer's path box names and never writes to it.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace veltrane {

class frmArchiveViewer;
class frmMain;

class frmSearchClosed : public QDialog {
  Q_OBJECT

 public:
  frmSearchClosed(frmArchiveViewer& viewer, frmMain* main = nullptr);

  QLabel* Picture2 = nullptr;        // the main window's logo
  QLabel* Picture1 = nullptr;        // title
  QLabel* Picture5 = nullptr;        // fade strip
  QLabel* Label2 = nullptr;          // "Enter Search Word/Phrase:"
  QLineEdit* Text1 = nullptr;        // the phrase, at most 60 characters
  QPushButton* Command1 = nullptr;   // search (the default button)
  QLabel* Label1 = nullptr;          // "Items that contain your Search Word/Phrase:"
  QListWidget* List1 = nullptr;      // results, in text order
  QLabel* Label4 = nullptr;          // "0 Matches"
  QLabel* lblFilter = nullptr;       // the viewer's filter, written out (hidden)
  QLabel* lblScope = nullptr;        // says the search keeps to the viewer's filter, when one is set
  QLabel* Picture4 = nullptr;        // busy picture (hidden)
  QLabel* Label3 = nullptr;          // "Searching... Please wait." (hidden)
  QPushButton* Command15 = nullptr;  // close (Esc)

  // The search: the phrase trimmed, each item the viewer's filter lets
  // through tested with its header and its first line item, one row per
  // item found, then the count; the box then holds one blank. A blank
  // phrase, or a viewer with nothing listed, only puts the focus in the
  // box. RM242 after the retries when the archive cannot be read.
  void Command1_Click();
  // Selects the chosen row's item in the viewer's listing, when listed.
  void List1_Click();
  void Command15_Click();

  void reject() override;

 private:
  // lblScope after the viewer's filter of the moment.
  void ShowScope();
  frmArchiveViewer& viewer_;
};

}  // namespace veltrane
