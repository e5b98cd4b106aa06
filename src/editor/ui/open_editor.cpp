#include "editor/ui/open_editor.h"

#include "attachments/ui/frm_attach.h"
#include "common/ui_service.h"
#include "editor/ui/attachment_ui.h"
#include "editor/ui/frm_add.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"

namespace veltrane {

void OpenEditor(frmMain& main, int mode) {
  if (!PrepareEditor(main, mode)) return;
  frmAdd editor(&main, &main);
  editor.Form_Load();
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
