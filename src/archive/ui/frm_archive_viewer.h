#pragma once
// The archive viewer ("Archive Viewer"): an archive database chosen by path,
// its items listed and narrowed by four filters (supplier, originating
// requisition, approval status, closing user), the chosen item's full text,
// its attachment links to look at, a clipboard copy of the text and the
// phrase search over the archive. The path box is the only reference to the
// archive: every operation opens the file named there, reads it read-only
// and lets it go. The working databases are refused.

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "archive/archive_view.h"

namespace veltrane {

class frmMain;

class frmArchiveViewer : public QDialog {
  Q_OBJECT

 public:
  explicit frmArchiveViewer(frmMain* main = nullptr, QWidget* parent = nullptr);

  // Header band.
  QLabel* Picture2 = nullptr;  // logo, copied in by the opener
  QLabel* Picture5 = nullptr;  // title
  QLabel* Picture9 = nullptr;  // fade strip

  QLabel* Label1 = nullptr;         // "Select Archive Database:"
  QLineEdit* Text2 = nullptr;       // archive path; only Browse writes it
  QPushButton* Command1 = nullptr;  // browse
  QPushButton* Command4 = nullptr;  // connect

  QFrame* Picture1 = nullptr;  // frame of the filters, the lists and the attachments button
  QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
  // The filters on Supplier, OrgReqNum, ApprovalStatus and ClosedBy: the
  // archive's values, then "*" for any value.
  QComboBox *cb1 = nullptr, *cb2 = nullptr, *cb3 = nullptr, *cb4 = nullptr;
  QLabel* Label2 = nullptr;          // "Purchase Orders:"
  QLabel* Label3 = nullptr;          // "Purchase Order Details:"
  QListWidget* List1 = nullptr;      // "<number> : <supplier>" per archived item
  QListWidget* List2 = nullptr;      // the selected item's text, fixed width
  QLabel* Label51 = nullptr;         // number of rows in List1
  QPushButton* Command13 = nullptr;  // attachments; its picture says whether there are any

  QPushButton* Command20 = nullptr;  // copy the item's text to the clipboard
  QLabel* Picture4 = nullptr;        // busy picture, shown with Label8
  QLabel* Label8 = nullptr;          // "Retrieving records..." (hidden)
  QLabel* lblFilter = nullptr;       // the last listing's filter, written out (hidden)
  QPushButton* Command19 = nullptr;  // search
  QPushButton* Command2 = nullptr;   // close (Esc)

  // True while Connect fills the filter boxes; the boxes' choices do nothing
  // then, and after a failed Connect until one succeeds.
  bool FillingFilters = false;

  std::array<QComboBox*, kArchiveFilterColumns> FilterBoxes() const { return {cb1, cb2, cb3, cb4}; }
  // The filter of the current listing, as the search narrows by it.
  const ArchiveFilter& ListedFilter() const { return listed_; }

  // Browse: a file chosen in the dialog goes into the path box (refused
  // unless it ends in ".MDB"); nothing else changes until Connect.
  void Command1_Click();
  // Connect: fills the filter boxes from the archive and lists every item
  // (RM237 when the file is no archive or is a working database).
  void Command4_Click();
  // The listing with the filter boxes' current values; selects the first row.
  void LoadArchiveList();
  void cb1_Click();
  void cb2_Click();
  void cb3_Click();
  void cb4_Click();
  // The selected item's text into List2 and the attachments picture (RM238
  // when the archive cannot be opened).
  void List1_Click();
  // The selected item's attachment links, read-only.
  void Command13_Click();
  void Command20_Click();
  void Command19_Click();
  void Command2_Click();

  // Esc closes as the close button does.
  void reject() override;

 private:
  void SetAttachmentPicture(bool hasAttachments);

  frmMain* main_;
  ArchiveFilter listed_;
};

}  // namespace veltrane
