#pragma once
// Deleting and rejecting the item chosen in the main window, with the
// listing refresh, log line, alert and confirmation around the row changes.

#include <QString>
#include <functional>

namespace veltrane {

class frmMain;

// Raises the system alerts of an event (2: deleted) for an item number.
using RaiseAlerts = std::function<void(int, const QString&)>;

// "This item has already been deleted by another user." ("Item Missing"),
// then the listing refilled: what a command finds when its item is gone.
void ReportItemMissing(frmMain& main);

// Deletes the item (number as given) with all its rows, logs "Deleted item
// <number>", refills the listing and shows the row above the deleted one
// (the first item row when the deleted item was first; none when the
// listing is empty), raises the deleted-item alerts and confirms. An item
// already gone: "Item Missing" and a refill, nothing else.
void DeleteItem(frmMain& main, const QString& number, const RaiseAlerts& raiseAlerts);

// Sets the item back to "NOT APPROVED", logs "Rejected item <shown number>",
// confirms and refills the listing. An item that is gone is reported as
// such ("Item Missing") and the listing refilled; nothing is logged.
// true when the item was rejected.
bool RejectItem(frmMain& main, const QString& number);

}  // namespace veltrane
