#pragma once
// The main window's commands: status filters and refresh, the item count,
// the item workflow buttons whose work is done here (delete, submit), the
// popup-menu actions (override deletion, urgency), the tool commands that
// need no other window (calendar, reminder, e-mail add-in test, exit), the
// print options and the hierarchy view. Each is a free function on the
// window so tests can run it as a click would.

#include <QString>

namespace veltrane {

class frmMain;

// Connects the controls to the commands below; called once by the window.
void WireMainCommands(frmMain& main);

// --- Filters and refresh ---------------------------------------------------------
// Either status box changed: reloads the listing (and the tree, with the
// details emptied, while the tree is shown). Nothing while the window is hidden.
void StatusFilterChanged(frmMain& main);
// Sets `which` (cboReqStatus or cboStatus) to "ALL"; only the focus moves
// when it already reads "ALL".
void ShowAllStatuses(frmMain& main, bool approvalBox);
// Back to the start texts: each box that differs is set, so both differing
// reload twice.
void ResetStatusFilters(frmMain& main);
// The full refresh: reorder requests, listing, tree, first row shown.
void RefreshListing(frmMain& main);
// The item count: refused ("Invalid Access") unless level "2" or K14.
// Returns true when the breakdown may open.
bool ItemCountAllowed();
// A click on the locale indicator: refused ("No Additional Locales") while
// locale 2 is not enabled. Answers whether the chooser may open.
bool LocaleChooserAllowed();
// The display filter's caption and colour from ListFilterActive.
void ShowDisplayFilterState(frmMain& main);
// What a saved display filter runs: listing reloaded, tree rebuilt with the
// details emptied while the tree is shown.
void ReloadAfterFilter(frmMain& main);

// --- Item workflow ---------------------------------------------------------------
// Add (0), edit (1) and copy (3): edit and copy need a selected row. Sets
// EditorMode and answers whether the editor may open.
bool PrepareEditor(frmMain& main, int mode);
// Submit, up to the editor-independent checks: refused ("Submission
// Aborted") without line items, before the row is looked at; false also
// without a selected row (current column back to 0).
bool SubmitAllowed(frmMain& main);
// Delete: refused while the item has received anything (or when that
// cannot be read), asked, then deleted. The row's number is used for the
// check, the question and the deletion alike.
void DeleteCommand(frmMain& main);
// Override deletion: as delete without the received test.
void OverrideDeleteCommand(frmMain& main);
// Urgent on / off from the popup menus.
void MarkUrgent(frmMain& main, bool urgent);

// --- Tool commands ---------------------------------------------------------------
// The host calendar, view only; RM400 after RetryLimit failed tries.
void ShowHostCalendar(frmMain& main);
// A host reminder for the shown number.
void CreateReminder(frmMain& main);
// The documentation page shipped beside the program, opened with the
// desktop's browser; a message when none could show it.
void OpenOnlineHelp(frmMain& main);
QString DocumentationPage();
// The e-mail add-in test: false after "Missing Add-In".
bool MailAddInPresent();
// The shown-item test of the details, print, attachments and e-mail commands.
bool ShownItemSelected(frmMain& main);

// --- Hierarchy view ----------------------------------------------------------------
inline constexpr int kHierarchyLimit = 20000;
void ShowTreeView(frmMain& main);                   // Command53
void ShowListView(frmMain& main);                   // Command54
void ExpandAllNodes(frmMain& main, bool expanded);  // Command55 / Command56
void PrintTree(frmMain& main);                      // Command57
void CopyTree(frmMain& main);                       // Command58
void GroupingChanged(frmMain& main);
void TreeNodeClick(frmMain& main);
void TreeDoubleClick(frmMain& main);
// Brings the listed item `number` up: finds it in the listing's number
// column (exact text), underlines it, makes its row the top one and shows
// it, after ShowItemPane(paneMode) when paneMode is 0 or more. The details
// pane and its scroll bar stay hidden while the listing is scanned. An item
// the listing does not hold (its filters hide it) gives the information box
// titled `missingTitle`, and false.
bool BringUpListedItem(frmMain& main, const QString& number, int paneMode, const QString& missingTitle);
// +1 (at most 30), -1 (at least 2) or 0 (back to 8); stored as Vtx_FntSz.
void ChangeTreeFontSize(frmMain& main, int step);

}  // namespace veltrane
