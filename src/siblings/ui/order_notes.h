#pragma once
// The ordering notes the notes window shows for the parts being ordered.

#include <QString>
#include <optional>

namespace veltrane {

class frmAdd;
class frmLineItem;

struct OrderNotesView {
  QString caption;               // the label above the notes box
  std::optional<QString> notes;  // nullopt: the read failed (reported); keep the box as it is
};

// With the line editor shown (`lineEditor` not null): the notes of its part
// when its type is "INVENTORIED ITEM", captioned with that part. Otherwise
// the notes of every inventoried line of the document editor's grid, in
// grid order, under the general caption.
OrderNotesView LoadInventoryOrderNotes(const frmLineItem* lineEditor, const frmAdd& editor);

}  // namespace veltrane
