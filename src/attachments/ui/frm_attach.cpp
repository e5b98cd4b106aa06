/*
 * Lets the user edit one item's links in a tree and writes them back as a whole. The opener fills
 * the tree and sets SaveNumber and SaveTarget before a save; adding and deleting then touch only
 * tree nodes. Saving turns the nodes into rows, stores them in one unit and announces the result
 * through Saved before the window closes. Read-only mode hides the changing buttons and is tested
 * again in each handler that changes something.
 */
#include "attachments/ui/frm_attach.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"

namespace veltrane {

frmAttach::frmAttach(QWidget* parent) : QDialog(parent), images_(std::make_unique<ImageList>()) {
  setWindowTitle(QStringLiteral("Attachments"));
  // The window owns the list through images_; ImageList1 is only a plain pointer to it for the
  // tree and for callers.
  ImageList1 = images_.get();
  FillAttachmentPictures(*ImageList1);

  auto* outer = new QVBoxLayout(this);
  lblList = new QLabel(QStringLiteral("Associated Attachments:"), this);
  outer->addWidget(lblList);
  TV1 = new TreeView(this);
  TV1->setToolTip(QStringLiteral("List of attachments."));
  TV1->SetImageList(ImageList1);
  // The tree has the focus when Delete is pressed, so the key is caught here through eventFilter.
  TV1->installEventFilter(this);
  outer->addWidget(TV1, 1);
  auto* buttons = new QHBoxLayout();
  Command5 = Button(this, QStringLiteral("Add"), QStringLiteral("Click to add a new attachment."));
  Command3 = Button(this, QStringLiteral("Delete"), QStringLiteral("Click to delete the selected attachment."));
  Command26 = Button(this, QStringLiteral("Save"), QStringLiteral("Click to save attachments."));
  Command25 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close attachments window."));
  buttons->addWidget(Command5);
  buttons->addWidget(Command3);
  buttons->addWidget(Command26);
  buttons->addStretch(1);
  buttons->addWidget(Command25);
  outer->addLayout(buttons);
  resize(720, 480);
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
  connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
  connect(TV1, &TreeView::NodeDblClick, this, [this] { TV1_DblClick(); });
}

frmAttach::~frmAttach() {
  // The tree refers to the image list; let it go before the list does.
  TV1->SetImageList(nullptr);
}

bool frmAttach::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TV1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      // 46 is the code TV1_KeyDown knows Delete by. The key is swallowed even when nothing is
      // removed, so the tree does not act on it as well.
      TV1_KeyDown(46);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmAttach::SetReadOnly() {
  readOnly_ = true;
  for (QPushButton* b : {Command26, Command5, Command3}) b->hide();
}

void frmAttach::Command5_Click() {
  // Hiding the button does not stop a direct call, so the flag is tested as well; the same goes
  // for deleting and saving.
  if (readOnly_) return;
  const std::optional<AttachmentRow> link = AskNewAttachment(this, *TV1, QStringLiteral("*.*"));
  if (link) AddAttachmentNode(*TV1, *link);
}

void frmAttach::Command3_Click() {
  if (readOnly_) return;
  TreeNode* node = TV1->SelectedItem();
  if (!node || node->Text().trimmed().isEmpty()) return;
  // Repainting is held back while the node goes, and the focus returns to the tree so that Delete
  // can be pressed again.
  TV1->setUpdatesEnabled(false);
  TV1->Remove(node);
  TV1->setUpdatesEnabled(true);
  TV1->setFocus();
}

void frmAttach::TV1_KeyDown(int keyCode) {
  // Only where removing is offered: a viewing window hides the button.
  if (keyCode == 46 && Command3->isEnabled() && !Command3->isHidden()) Command3_Click();
}

void frmAttach::TV1_DblClick() { OpenSelectedAttachment(*TV1); }

void frmAttach::Command26_Click() {
  if (readOnly_) return;
  const std::vector<AttachmentRow> links = AttachmentNodes(*TV1);
  // On failure the window stays open with the tree as edited, so the user can try again. On
  // success SavedMark is filled before Saved is emitted, and a receiver can already read it.
  if (!SaveItemAttachments(SaveNumber, SaveTarget, links, &SavedMark)) return;
  emit Saved(!links.empty());
  accept();
  ConfirmSuccess(QStringLiteral("Attachments have been successfully updated."));
}

void frmAttach::Command25_Click() { reject(); }

}  // namespace veltrane
