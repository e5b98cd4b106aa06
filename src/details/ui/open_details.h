#pragma once
// The main window's details command.

namespace veltrane {

class frmMain;

// Opens the details window over the shown item: nothing when the listing's
// title row is current, when the current row has no type code, or when no
// valid item is shown (the supplier box is blank).
void OpenDetails(frmMain& main);

}  // namespace veltrane
