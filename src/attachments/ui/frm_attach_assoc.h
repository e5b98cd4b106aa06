#pragma once
// The suppliers' default attachments: files every new item of a supplier
// receives. Listed by supplier, added to one or to all suppliers, removed
// from one or from all; each change is stored at once. The box turns the
// copying into new items off.

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

namespace veltrane {

class frmAttachAssoc : public QDialog {
  Q_OBJECT

 public:
  // Loads the supplier list and the first supplier's defaults.
  explicit frmAttachAssoc(QWidget* parent = nullptr);
  ~frmAttachAssoc() override;

  QListWidget* List1 = nullptr;  // suppliers, sorted
  TreeView* TV1 = nullptr;       // the chosen supplier's default attachments
  ImageList* ImageList1 = nullptr;
  QPushButton* Command5 = nullptr;  // add to the selected supplier
  QPushButton* Command3 = nullptr;  // remove from the selected supplier
  QPushButton* Command1 = nullptr;  // add to all suppliers
  QPushButton* Command2 = nullptr;  // remove from all suppliers
  QPushButton* Command4 = nullptr;  // global attachments
  QPushButton* cmdExit = nullptr;   // close (Esc)
  QCheckBox* Check1 = nullptr;      // ticked: new items receive no defaults

  void LoadAttachSuppliers();
  void LoadSupplierAttachments(const QString& supplier);
  bool SupplierListed(const QString& text) const;
  // The selected entry of the list (empty with none).
  QString SelectedSupplier() const;

  void List1_Click();
  void TV1_DblClick();
  void Command5_Click();
  void Command1_Click();
  void Command3_Click();
  void Command2_Click();
  void Command4_Click();
  void Check1_Click();
  void cmdExit_Click();

 private:
  void RemoveSelected(bool fromAll);
  std::unique_ptr<ImageList> images_;
};

}  // namespace veltrane
