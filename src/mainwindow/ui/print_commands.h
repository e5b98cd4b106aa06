#pragma once
// The main window's print commands: the shown item's printout (also with
// its received quantities, in total or receipt by receipt) and the bulk
// printing window.

namespace veltrane {

class frmMain;

// Connects the print button, the four received-quantity menu entries and
// the bulk-print button; called once by the window.
void WirePrintCommands(frmMain& main);

// The print button: the shown item's printout with its attachments, when a
// listing row with a type and a supplier is shown.
void PrintShownItem(frmMain& main);
// The received-quantity prints: the printout with a receipt row per line,
// itemized by receipt or not; the switch is off again afterwards.
void PrintWithReceivedQuantities(frmMain& main, bool itemized);
// The bulk-print button: the bulk printing window, modeless, over the main
// window, filled by its status filters.
void OpenBulkPrint(frmMain& main);

}  // namespace veltrane
