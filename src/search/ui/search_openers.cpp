// The main window's commands that open the search and statistics windows.
// They live here because those windows read the main window's controls; the
// main window's folder does not include this one.

#include "common/process_state.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/main_commands.h"
#include "search/ui/frm_cost_history.h"
#include "search/ui/frm_search.h"
#include "search/ui/frm_statistics.h"

namespace veltrane {

void frmMain::Command19_Click() {
  // A detached search window gives way to the new modal one.
  delete DetachedSearchWindow();
  frmSearch window(*this, false);
  CopyMainLogo(this, window.Picture2);
  Ui().ShowModal(&window);
  MF1->SetCol(0);
  MF1->setFocus();
}

void frmMain::lblCount_Click() {
  if (ItemCountAllowed()) {
    frmResource window(*this);
    if (State().AutoSizeForms.On()) window.resize(width() - TwipsToPx(600), height() - TwipsToPx(600));
    ShowItemTypeBreakdown(*this, window);
  }
  MF1->setFocus();
}

void frmMain::menBreakout_Click() { ShowStatusBreakdown(*this); }
void frmMain::menBreakout2_Click() { ShowStatusBreakdown(*this); }

void frmMain::menCostHistory_Click() { ShowCostHistory(*this, CostPartKind::ItemPart); }
void frmMain::menCostHistoryPart_Click() { ShowCostHistory(*this, CostPartKind::MakerPart); }

}  // namespace veltrane
