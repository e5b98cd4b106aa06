#include "details/ui/open_details.h"

#include "common/ui_service.h"
#include "details/ui/frm_details.h"
#include "mainwindow/ui/frm_main.h"

namespace veltrane {

void OpenDetails(frmMain& main) {
  FlexGrid* listing = main.MF1;
  // The hidden type-code column tells an item row from an empty one.
  listing->SetCol(4);
  if (listing->Row() == 0) return;
  if (listing->Text().trimmed().isEmpty()) return;
  if (main.txtSupp1->text().trimmed().isEmpty()) return;
  listing->SetCol(0);
  frmDetails window(main);
  Ui().ShowModal(&window);
}

}  // namespace veltrane
