#include "attachments/ui/frm_attach_global.h"

#include "attachments/attachment_links.h"
#include "attachments/ui/attach_links_ui.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "common/ui_service.h"

namespace veltrane {

frmAttachGlobal::frmAttachGlobal(QWidget* parent) : frmAttach(parent) {
  setWindowTitle(QStringLiteral("Global Attachments"));
  lblList->setText(QStringLiteral("Global Attachments:"));
  TV1->setToolTip(QStringLiteral("Attachment listing."));
  LoadGlobalAttachments();
}

void frmAttachGlobal::LoadGlobalAttachments() {
  RetryRead(failure::RM235, [&] {
    TV1->Clear();
    Database db = OpenMainDb();
    for (const AttachmentRow& link : ReadGlobalAttachments(db)) AddAttachmentNode(*TV1, link);
  });
}

void frmAttachGlobal::Command5_Click() {
  // The kinds that attachment printing handles; the same text coming back
  // means the dialog was cancelled.
  const std::optional<AttachmentRow> link =
      AskNewAttachment(this, *TV1, QStringLiteral("*.DOC;*.DOCX;*.XLS;*.XLSX;*.PDF;*.VSD"));
  if (link) AddAttachmentNode(*TV1, *link);
}

void frmAttachGlobal::Command26_Click() {
  if (!SaveGlobalAttachments(AttachmentNodes(*TV1))) return;
  accept();
  ConfirmSuccess(QStringLiteral("Attachments have been successfully updated."));
}

}  // namespace veltrane
