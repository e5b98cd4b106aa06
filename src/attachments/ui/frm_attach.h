#pragma once
// The attachment window: an item's attached files as a tree, one top-level
// node per file ("title · · path"), each showing the picture of its file
// kind. The buttons that change attachments (delete, add, save) may be
// hidden or disabled by the opener. The tree is a working copy: adding and
// removing change only the window until it is saved.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"
#include "records/item_writes.h"

namespace veltrane {

class frmAttach : public QDialog {
  Q_OBJECT

 public:
  explicit frmAttach(QWidget* parent = nullptr);
  ~frmAttach() override;

  TreeView* TV1 = nullptr;  // the attachments, by type
  // Eight pictures keyed, in order, "Executables", "Pictures", "Databases",
  // "Document", "Others", "PDF", "Excel", "Word"; an attachment's picture
  // code 1 to 8 is the position of its picture here.
  ImageList* ImageList1 = nullptr;
  QLabel* lblList = nullptr;

  QPushButton* Command3 = nullptr;   // delete
  QPushButton* Command5 = nullptr;   // add
  QPushButton* Command26 = nullptr;  // save
  QPushButton* Command25 = nullptr;  // close (Esc)

  // The item number the save writes under; the tree's loader sets it. What
  // the number stands for: the save checks it inside its unit.
  QString SaveNumber;
  ItemTarget SaveTarget = ItemTarget::Stored;
  // After a save: the mark of the set written (records/editor_item.h).
  QString SavedMark;

  // For looking only: the buttons that change the links are hidden, and the
  // Delete key removes nothing; a double click still opens a file.
  void SetReadOnly();
  bool ReadOnly() const { return readOnly_; }

  virtual void Command5_Click();
  void Command3_Click();
  void TV1_KeyDown(int keyCode);
  void TV1_DblClick();
  virtual void Command26_Click();
  void Command25_Click();

 signals:
  // After a successful save, before the window closes: whether the item now
  // has attachments.
  void Saved(bool hasAttachments);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<ImageList> images_;
  bool readOnly_ = false;
};

}  // namespace veltrane
