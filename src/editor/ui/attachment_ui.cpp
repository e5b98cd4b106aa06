/*
 * Fills the attachment window's tree from the database and gives an attachment button the picture
 * that tells whether the item has attachments, borrowed from one of two buttons of the main
 * window.
 */
#include "editor/ui/attachment_ui.h"

#include "attachments/ui/frm_attach.h"
#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/show_item.h"
#include "records/attachment_rows.h"

namespace veltrane {

void LoadAttachmentTree(frmAttach& window, const QString& number) {
  window.SaveNumber = number.trimmed();
  RetryRead(failure::RM168, [&] {
    // Cleared inside the retried block, so that a second attempt does not list the rows of a
    // failed one twice.
    window.TV1->Clear();
    Database db = OpenMainDb();
    for (const AttachmentRow& row : ReadAttachments(db, number)) {
      window.TV1->Add(QString(), tvwLast, QString(), AttachmentNodeText(row), window.ImageList1->KeyAt(row.picture));
    }
  });
}

void ShowAttachmentState(const QString& number, uint8_t target, frmMain& main, frmAdd* editor) {
  if (target == 0) {
    ShowMainAttachmentState(main, number);
    return;
  }
  QPushButton* button = nullptr;
  if (target == 1 && editor) button = editor->Command6;
  // Target 1 without an editor, and a target above 1, end here before the look-up is made.
  if (!button) return;
  const bool has = ItemHasAttachments(number);
  QPushButton* source = has ? main.Command50 : main.Command45;
  if (source) button->setIcon(source->icon());
}

}  // namespace veltrane
