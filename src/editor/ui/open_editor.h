#pragma once
// The editor's windows opened from the main window: the editor itself
// (add, edit and copy buttons) and the attachment window, read-only.

namespace veltrane {

class frmMain;

// Mode 0 new, 1 edit, 3 copy (of the shown item). Nothing opens when the
// main window's guard refuses (edit and copy need a selected row). The
// editor updates the main window itself when it saves or is cancelled.
void OpenEditor(frmMain& main, int mode);

// The attachments of the shown item, to be seen and opened but not changed:
// save, add and delete are hidden. Nothing without a shown item.
void OpenMainAttachments(frmMain& main);

}  // namespace veltrane
