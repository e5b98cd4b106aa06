/*
 * Collects the part or parts being ordered, from the line editor when one is given and otherwise
 * from the document grid, and reads their notes through one call.
 */
#include "siblings/ui/order_notes.h"

#include <QComboBox>

#include "editor/ui/frm_add.h"
#include "lineitems/ui/frm_line_item.h"
#include "platform/ui/flex_grid.h"
#include "siblings/inventory_handback.h"

namespace veltrane {

namespace {
const QString kInventoried = QStringLiteral("INVENTORIED ITEM");
}

OrderNotesView LoadInventoryOrderNotes(const frmLineItem* lineEditor, const frmAdd& editor) {
  OrderNotesView view{kOrderNotesCaption, QString()};
  if (lineEditor) {
    // Another type returns an engaged but empty text, which differs from the nullopt of a failed
    // read.
    if (lineEditor->cboItemType->currentText() != kInventoried) return view;
    const QString part = PartOfItemBox(lineEditor->cboItem->currentText());
    view.notes = InventoryOrderNotes({part});
    view.caption = OrderNotesCaptionFor(part);
    return view;
  }
  QStringList parts;
  const FlexGrid& grid = *editor.Flx1;
  for (int row = 1; row < grid.Rows(); ++row) {
    if (grid.TextMatrix(row, 1) == kInventoried) parts << grid.TextMatrix(row, 2);
  }
  view.notes = InventoryOrderNotes(parts);
  return view;
}

}  // namespace veltrane
