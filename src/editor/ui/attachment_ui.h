#pragma once
// An item's attachments in the attachment window's tree, and the picture of
// an attachment button that tells whether the item has any.

#include <QString>
#include <cstdint>

namespace veltrane {

class frmAttach;
class frmMain;
class frmAdd;

// Empties the tree and adds one node per attachment of the number: text
// "title · · path", picture by its code (1 to 8; another code shows none).
// Retried from an empty tree each time (RM168).
void LoadAttachmentTree(frmAttach& window, const QString& number);

// Target 0: the main window's Command5; 1: the editor's Command6. The button
// gets the picture of main.Command50 when the item has attachments (or the
// look-up fails), else that of main.Command45. Reports nothing.
void ShowAttachmentState(const QString& number, uint8_t target, frmMain& main, frmAdd* editor = nullptr);

}  // namespace veltrane
