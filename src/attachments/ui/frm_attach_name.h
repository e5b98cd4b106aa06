#pragma once
// The title prompt of the attachment windows. An accepted title is handed
// back through NewAttachmentTitle(); a title already in the opener's tree is
// refused with "This item already exists!".

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace veltrane {

class TreeView;

class frmAttachName : public QDialog {
  Q_OBJECT

 public:
  frmAttachName(QWidget* parent, const TreeView* tree);

  QLineEdit* Text2 = nullptr;        // the attachment's description
  QPushButton* Command26 = nullptr;  // accept
  QPushButton* Command2 = nullptr;   // cancel (Esc)

  void Command26_Click();
  void Command2_Click();

 protected:
  void reject() override;

 private:
  const TreeView* tree_;
};

}  // namespace veltrane
