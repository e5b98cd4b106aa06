#pragma once
// Filling the document editor from a stored item, keeping its totals, and
// handing a counter advance's number to its labels.

#include <QString>

namespace veltrane {

class frmAdd;

// Fills the editor (loaded, hidden, EditorMode 1 or 3, lists and grid set
// up) from the item with exactly this number. Edit keeps the item's number,
// type and status; copy proposes a new number of the type the rights allow
// and starts with nothing received. A number without an item disables
// cmdSave and shows "Missing Item"; other failures are retried (RM192).
void LoadItemIntoEditor(frmAdd& editor, const QString& number);

// Sub-total, tax, shipping and total of the editor from its line grid,
// taxable box, tax rate and shipping label.
void RecalcTotals(frmAdd& editor);

// The counter advance of a save under the proposed number: advances the
// counter of the type (0 requisition, 1 purchase order) with the editor's
// number; when that number was taken meanwhile, the next free one goes into
// lblNumber and lblAllocatedNum and NumberWasBumped is set. false when the
// counter could not be advanced.
bool AdvanceEditorCounter(frmAdd& editor, int typeCode);

// Gives the type frame (Shape2) the border of the type, when the type has
// one; other types leave the border as it is.
void ShowTypeBorder(frmAdd& editor, int typeCode);

}  // namespace veltrane
