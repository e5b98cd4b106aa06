#include "attachments/ui/frm_attach_name.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "common/ui_service.h"
#include "platform/ui/controls.h"
#include "platform/ui/tree_view.h"

namespace veltrane {

frmAttachName::frmAttachName(QWidget* parent, const TreeView* tree) : QDialog(parent), tree_(tree) {
  setWindowTitle(QStringLiteral("Attachments"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel(QStringLiteral("Enter a Description for this attachment:"), this));
  Text2 = new QLineEdit(this);
  Text2->setToolTip(QStringLiteral("Description of the attachment."));
  // The stored title holds 30 characters; a longer one is not accepted
  // rather than cut without a word.
  Text2->setMaxLength(30);
  outer->addWidget(Text2);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  Command26 = Button(this, QStringLiteral("OK"), QStringLiteral("Click to save attachment."));
  Command2 = Button(this, QStringLiteral("Cancel"), QStringLiteral("Click to cancel."));
  buttons->addWidget(Command26);
  buttons->addWidget(Command2);
  outer->addLayout(buttons);

  // Typed letters become capitals and "|" never enters.
  connect(Text2, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = Text2->cursorPosition();
    QString clean = text.toUpper();
    const int before = clean.left(cursor).count('|');
    clean.remove('|');
    if (clean != text) {
      Text2->setText(clean);
      Text2->setCursorPosition(cursor - before);
    }
  });
  connect(Text2, &QLineEdit::returnPressed, this, [this] { Command26_Click(); });
  connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmAttachName::Command26_Click() {
  const QString text = Text2->text();
  if (text.trimmed().isEmpty()) {
    Text2->setFocus();
    return;
  }
  if (text.contains(QChar(0x00B7))) {
    MsgBox(QStringLiteral("Invalid character has been used."), MsgIcon::Critical, QStringLiteral("Invalid Character"));
    Text2->setFocus();
    return;
  }
  const QString title = AttachmentTitle(text);
  if (tree_) {
    for (int i = 1; i <= tree_->Count(); ++i) {
      if (NodeTitlePart(tree_->Node(i)->Text()).compare(title, Qt::CaseInsensitive) == 0) {
        MsgBox(QStringLiteral("This item already exists!"), MsgIcon::Critical, QStringLiteral("Duplicate Found"));
        return;
      }
    }
  }
  NewAttachmentTitle() = title;
  accept();
}

void frmAttachName::Command2_Click() {
  NewAttachmentTitle().clear();
  QDialog::reject();
}

void frmAttachName::reject() { Command2_Click(); }

}  // namespace veltrane
