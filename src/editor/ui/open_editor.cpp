#include "editor/ui/open_editor.h"

#include "attachments/ui/frm_attach.h"
#include "common/ui_service.h"
#include "editor/ui/attachment_ui.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"
#include "records/item_types.h"

namespace veltrane {

void OpenEditor(frmMain& main, int mode) {
  if (!PrepareEditor(main, mode)) return;
  frmAdd editor(&main, &main);
  editor.Form_Load();
  // A requisition's or order's number ends in its counter's digits; without
  // them its counter could not be read, and the item could not be saved.
  if (mode != 1) {
    const QString number = editor.lblNumber->text().trimmed();
    const int code = ItemTypeCodeOf(editor.cboType->currentText().trimmed().toUpper());
    if ((code == kTypeRequisition || code == kTypePurchaseOrder) && (number.isEmpty() || !number.back().isDigit())) {
      MsgBox(QStringLiteral("No number could be read for the new item, so the editor was not opened. Try again "
                            "once the database can be reached."),
             MsgIcon::Exclamation, QStringLiteral("No Item Number"));
      return;
    }
  }
  if (mode == 1) editor.Command1->setEnabled(true);
  Ui().ShowModal(&editor);
}

void OpenMainAttachments(frmMain& main) {
  if (!ShownItemSelected(main)) return;
  main.MF1->SetCol(0);
  frmAttach window(&main);
  LoadAttachmentTree(window, main.lblNumber->text());
  window.SetReadOnly();
  Ui().ShowModal(&window);
  main.MF1->setFocus();
}

}  // namespace veltrane
