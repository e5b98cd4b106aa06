#pragma once
// Filling the main window's item listing (MF1) and the panes around it.

#include <cstdint>

#include "mainwindow/item_listing.h"

namespace veltrane {

class frmMain;

// The four filters as the main window's controls hold them now.
ListingFilters ListingFiltersOf(const frmMain& main);

// Refills the listing from the main database and ends with
// UpdateListingPanes. With either status box empty it stops and leaves the
// rows as they were. Reports its own failure (RM180), after which the window
// shows that the items could not be read (frmMain::SetDataUnread) until a
// later fill succeeds.
void LoadListing(frmMain& main);

// The item count, the details panes (or the empty state) and the display
// of the current row's item, after a fill. Errors are ignored.
void UpdateListingPanes(frmMain& main);

// Appends a row for an item as a fill would show it and returns its row
// number. For an item the filters leave out, which stays listed at the end
// until the next fill.
int AppendListingRow(frmMain& main, const ListingRecord& record);

// Fills the two status boxes with their entries and selects the defaults
// (DefaultStatusFilter, DefaultApprovalFilter); a default that is no entry
// leaves its box without a selection.
void LoadStatusFilters(frmMain& main);

// Reselects listing row `row`, shows its item again and brings its
// percentage received up to date. Row 0 or a row past the end does nothing.
void RefreshListRow(frmMain& main, int16_t row);

// Empties the line-item grid to its heading row and sets its column widths.
void SetLineItemGrid(frmMain& main);

}  // namespace veltrane
