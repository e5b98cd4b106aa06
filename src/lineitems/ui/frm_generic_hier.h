#pragma once
// The supplier-to-part picker: every part of the inventory add-in as a tree
// grouped by supplier. A pick puts the part into the line editor's part list
// and fills the line from the part and the link it was picked under.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"

namespace veltrane {

class frmLineItem;

class frmGenericHier : public QDialog {
  Q_OBJECT

 public:
  explicit frmGenericHier(frmLineItem* line, QWidget* parent = nullptr);
  ~frmGenericHier() override;

  TreeView* TV1 = nullptr;   // the hierarchy being picked from
  QLabel* Label7 = nullptr;  // heading
  QLabel* Label3 = nullptr;  // busy label
  QPushButton* cmdExpandAll = nullptr;
  QPushButton* cmdCollapseAll = nullptr;
  QPushButton* Command19 = nullptr;  // search
  QPushButton* cmdExit = nullptr;
  ImageList* ImageList1 = nullptr;

  void Form_Activate();
  void LoadHierarchyView();
  void BuildHierarchy();
  void cmdExpandAll_Click();
  void cmdCollapseAll_Click();
  void Command19_Click();
  void TV1_DblClick();
  void PickHierarchyPart(const QString& partText, const QString& supplier);
  void cmdExit_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Ctrl+F searches from wherever the focus is in the window.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  frmLineItem* line_;
  std::unique_ptr<ImageList> images_;
  bool activated_ = false;
};

}  // namespace veltrane
