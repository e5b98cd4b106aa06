// The report menu's custom-report command. It lives here because the run
// list is this folder's window; the built-in reports' folder does not
// include this one.

#include "common/ui_service.h"
#include "customreports/ui/frm_rep_query.h"
#include "reports/ui/frm_reports.h"

namespace veltrane {

void frmReports::Command1_Click() {
  frmRepQuery list(this, Check1, MainWindow());
  LoadCustomReportList(list);
  list.Label2->setText(QString::number(list.List1->count()));
  if (const QPixmap logo = Picture3->pixmap(); !logo.isNull()) list.Picture3->setPixmap(logo);
  Ui().ShowModal(&list);
}

}  // namespace veltrane
