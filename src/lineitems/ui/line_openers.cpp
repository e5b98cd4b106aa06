// The document editor's two openers of the line editor, and the main
// window's key that opens the bar-code window. They live here because the
// windows they open read the opener's controls; the opener's folder does
// not include this one.

#include "common/formats.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "editor/ui/editor_load.h"
#include "editor/ui/frm_add.h"
#include "lineitems/ui/frm_bar_code.h"
#include "lineitems/ui/frm_line_item.h"
#include "lineitems/ui/frm_side_dialogs.h"
#include "mainwindow/ui/frm_main.h"

namespace veltrane {

void frmAdd::Command3_Click() {
  State().LineMode = 0;
  frmLineItem window(this);
  window.Form_Load();
  const int k = int(Val(lblTotalCount->text()));
  window.lblCount->setText(QString::number(k + 1) + " of " + QString::number(k + 1));
  if (k > 0) {
    window.cboCurrency->setCurrentText(lblCurrFix->text().trimmed());
    window.cboCurrency->setEnabled(false);
  }
  window.Check1->setVisible(true);
  window.Check2->setChecked(State().MultiKeySearchDefault.On());
  Ui().ShowModal(&window);
  RecalcTotals(*this);
}

void frmAdd::cmdEdit_Click() {
  if (Flx1->Rows() <= 1) return;
  Flx1->SetCol(0);
  if (Val(Flx1->TextMatrix(Flx1->Row(), 0)) == 0) return;
  State().LineMode = 1;
  frmLineItem window(this);
  window.Form_Load();
  if (lblStatus->text().trimmed().toUpper() == QLatin1String("CLOSED")) window.LockFields();
  window.Check1->setVisible(false);
  window.Check2->setChecked(State().MultiKeySearchDefault.On());
  Ui().ShowModal(&window);
  RecalcTotals(*this);
}

void frmAdd::Command15_Click() {
  frmMiscCost dialog(this);
  dialog.Text1->setText(FormatNumber(NumberFromDisplay(lblMiscCost->text()), QStringLiteral("0.00")));
  dialog.Command2->setEnabled(cmdSave->isEnabled());
  Ui().ShowModal(&dialog);
}

void frmMain::OpenBarCodeWindow() { ShowBarCodeWindow(*this); }

}  // namespace veltrane
