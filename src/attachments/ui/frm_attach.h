#pragma once
// The attachment window: an item's attached files as a tree, one top-level
// node per file ("title · · path"), each showing the picture of its file
// kind. The buttons that change attachments (delete, add, save) may be
// hidden or disabled by the opener.

#include <QDialog>
#include <QPushButton>
#include <memory>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

namespace veltrane {

class frmAttach : public QDialog {
  Q_OBJECT

 public:
  explicit frmAttach(QWidget* parent = nullptr);
  ~frmAttach() override;

  TreeView* TV1 = nullptr;
  // Eight pictures keyed, in order, "Executables", "Pictures", "Databases",
  // "Document", "Others", "PDF", "Excel", "Word"; an attachment's picture
  // code 1 to 8 is the position of its picture here.
  ImageList* ImageList1 = nullptr;

  QPushButton* Command3 = nullptr;   // delete
  QPushButton* Command5 = nullptr;   // add
  QPushButton* Command26 = nullptr;  // save
  QPushButton* Command25 = nullptr;  // close (Esc)

 private:
  std::unique_ptr<ImageList> images_;
};

}  // namespace veltrane
