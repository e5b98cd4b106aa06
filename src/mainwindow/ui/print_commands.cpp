#include "mainwindow/ui/print_commands.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "common/process_state.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/main_commands.h"
#include "platform/ui/flex_grid.h"
#include "printing/ui/frm_bulk_print.h"
#include "printing/ui/item_printout_ui.h"

namespace veltrane {

void PrintShownItem(frmMain& main) {
  if (!ShownItemSelected(main)) return;
  State().PrintAttachmentsNow = true;
  RenderItemPrintout(main.lblNumber->text().trimmed().toUpper(), false, &main);
}

void PrintWithReceivedQuantities(frmMain& main, bool itemized) {
  ProcessState& s = State();
  s.PrintReceivedQty = true;
  s.PrintItemizedReceipts = itemized;
  PrintShownItem(main);
  s.PrintReceivedQty = false;
}

void OpenBulkPrint(frmMain& main) {
  auto* window = new frmBulkPrint(main.cboReqStatus->currentText(), main.cboStatus->currentText(), &main);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->Picture2->setPixmap(main.Picture3->pixmap());
  window->show();
  main.MF1->setFocus();
}

void WirePrintCommands(frmMain& m) {
  frmMain* w = &m;
  QObject::connect(m.Command20, &QPushButton::clicked, w, [w] { PrintShownItem(*w); });
  QObject::connect(m.Command52, &QPushButton::clicked, w, [w] { OpenBulkPrint(*w); });
  for (QAction* a : {m.mnuPRS, m.mnuPRS2}) {
    QObject::connect(a, &QAction::triggered, w, [w] { PrintWithReceivedQuantities(*w, false); });
  }
  for (QAction* a : {m.mnuIRQ, m.mnuIRQ2}) {
    QObject::connect(a, &QAction::triggered, w, [w] { PrintWithReceivedQuantities(*w, true); });
  }
}

}  // namespace veltrane
