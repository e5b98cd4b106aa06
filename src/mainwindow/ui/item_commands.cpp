#include "mainwindow/ui/item_commands.h"

#include "common/activity_log.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "records/item_removal.h"

namespace veltrane {
void ReportItemMissing(frmMain& main) {
  MsgBox(QStringLiteral("This item has already been deleted by another user."), MsgIcon::Information,
         QStringLiteral("Item Missing"));
  LoadListing(main);
}

void DeleteItem(frmMain& main, const QString& number, const RaiseAlerts& raiseAlerts) {
  const int noted = main.MF1->Row();
  switch (DeleteItemRows(number)) {
    case RowChange::Missing: ReportItemMissing(main); return;
    case RowChange::Failed: return;
    case RowChange::Done: break;
  }
  LogActivity("Deleted item " + number);
  LoadListing(main);

  FlexGrid* grid = main.MF1;
  const bool anyItem = grid->Rows() > 1;
  grid->SetCol(0);
  if (anyItem) {
    // The row that now stands where the deleted one stood, moved up by one;
    // never the heading row.
    grid->SetRow(qBound(1, noted - 1, grid->Rows() - 1));
    main.MF1_SelChange();
  }
  if (raiseAlerts) raiseAlerts(2, number);
  if (anyItem) {
    grid->setFocus();
    main.MF1_Click();
  } else {
    main.ClearItemPane();
  }
  ConfirmSuccess(QStringLiteral("Item successfully deleted."));
}

bool RejectItem(frmMain& main, const QString& number) {
  switch (RejectItemRow(number)) {
    case RowChange::Missing: ReportItemMissing(main); return false;
    case RowChange::Failed: return false;
    case RowChange::Done: break;
  }
  LogActivity("Rejected item " + main.lblNumber->text().trimmed());
  ConfirmSuccess(QStringLiteral("Item has been successfully rejected."));
  LoadListing(main);
  return true;
}

}  // namespace veltrane
