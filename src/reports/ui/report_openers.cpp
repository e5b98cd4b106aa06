// The main window's report command. It lives here because the report menu
// reads the main window's pictures; the main window's folder does not
// include this one.

#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "reports/ui/frm_reports.h"

namespace veltrane {

void frmMain::Command44_Click() {
  {
    frmReports menu(this);
    if (const QPixmap logo = Picture3->pixmap(); !logo.isNull()) menu.Picture3->setPixmap(logo);
    if (const QPixmap fade = picFade->pixmap(); !fade.isNull()) menu.Picture11->setPixmap(fade);
    menu.Form_Load();
    Ui().ShowModal(&menu);
  }
  if (MF1) MF1->setFocus();
}

}  // namespace veltrane
