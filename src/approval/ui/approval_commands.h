#pragma once
// Approving the item the main window shows, and the rights test that the
// approve commands make before it.

#include <QString>

namespace veltrane {

class frmMain;

// The shown item's type caption without its colon, as the approve and
// reject questions name the item: "Requisition Number:" -> "Requisition Number".
QString ShownTypeText(const frmMain& main);

// Whether the signed-in user holds the approval right for the shown item
// (its originator from the details pane); refuses with "Invalid
// Authorization" when not.
bool ApprovalRightForShownItem(frmMain& main);

// Approves the shown item after its checks and question: a purchase order in
// place, any other item by conversion into a purchase order under the next
// number. Logs, refreshes and re-selects the remembered row. The caller has
// run the approval-limit check.
void ApproveSelectedItem(frmMain& main);

}  // namespace veltrane
