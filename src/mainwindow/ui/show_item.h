#pragma once
// The display of one item in the main window's details pane: the header
// fields, the line grid with its totals, the status marks and the enabled
// state of every item command.

#include <QString>

namespace veltrane {

class frmMain;

// Shows the item with that number (compared exactly). A number no item has
// puts the pane into its invalid-item state while the window is visible.
// Retried as a whole; after the last try reported as RM175, with the item
// commands disabled.
void ShowItem(frmMain& main, const QString& itemNumber);

// The main window's attachment button shows whether the item has any
// attachment (also when that cannot be read).
void ShowMainAttachmentState(frmMain& main, const QString& itemNumber);

}  // namespace veltrane
