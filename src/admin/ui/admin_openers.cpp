// The main window's commands that open the administration windows: the
// administration button and the logo. They live here because those windows
// read the main window; the main window's folder does not include this one.

#include "admin/ui/frm_about.h"
#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_bulk_delete.h"
#include "common/ui_service.h"
#include "host/ui/settings_ui.h"
#include "mainwindow/ui/frm_main.h"

namespace veltrane {

void frmMain::Command21_Click() {
  InstallAdminForm();
  frmAdmin& window = AdminForm(this);
  LoadSettings();
  window.Picture1->setPixmap(Picture3->pixmap());
  Ui().ShowModal(&window);
  // Closing destroys the window: the next opening starts afresh.
  UnloadAdminForm();
  MF1->SetCol(0);
  MF1->setFocus();
}

void frmMain::Picture3_Click() {
  frmAbout window(this, this);
  FillAbout(window);
  window.Picture2->setPixmap(Picture3->pixmap());
  Ui().ShowModal(&window);
}

void frmMain::menBulk1_Click() { OpenBulkDeleteSelection(*this, true); }

void frmMain::menBulk2_Click() { OpenBulkDeleteSelection(*this, false); }

}  // namespace veltrane
