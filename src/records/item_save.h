#pragma once
// Saving the document editor's item: the checks, the numbering and the rows,
// written as one unit of work. A save that fails part-way leaves the
// database as it was (counter, rows and links), and a repeated try starts
// from the same state, so it never writes a second item nor advances the
// counter twice.

#include <QString>
#include <optional>

#include "records/editor_item.h"

namespace veltrane {

// The editor's modes (EditorMode).
enum EditorSaveMode { kSaveNew = 0, kSaveEdit = 1, kSaveCopy = 3 };

struct SaveRequest {
  int mode = kSaveNew;
  // The editor's values as its controls hold them (untrimmed texts; the save
  // trims them and stores apostrophes as back-quotes). item.itemType is the
  // type box's text, item.itemNumber the shown number, dateNeededStored the
  // stored form of the date needed, miscCost the shipping label's text.
  EditorItem item;
  QString allocatedNumber;  // the number proposed (or the item's number at opening)
  QString originalNumber;   // edit: the item's number at opening; else empty
  // The number the item's links were written under before the save: the
  // proposal of a new or copied item. Empty for an edit.
  QString linkNumber;
  QString currency;  // the item's one currency (every line's Curr)
  // Edit: the item as it was loaded. The save refuses when anything stored
  // for the item (header, lines, links) is not as its mark says: another
  // user saved to it since. Links the editor's own windows write renew the
  // mark's part for them.
  std::optional<EditorItem> loaded;
};

enum class SaveOutcome {
  Saved,
  NoCounter,         // the counter could not be advanced (nothing written)
  NoNumber,          // the item has no number to be saved under (nothing written)
  Duplicate,         // a custom number that an item already has
  Renamed,           // an edit whose item's number at opening no longer exists
  NotFound,          // an edit whose stored item is gone (RM120)
  ChangedMeanwhile,  // an edit whose item another user saved to since loading
  Failed,            // every try failed (RM122, reported)
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Failed;
  QString number;       // the number the item was saved under
  bool bumped = false;  // the proposal was taken meanwhile; `number` is the next free one
  int linesWritten = 0;
};

// The description cell's four parts: split at the first three middle dots,
// the rest of the text trimmed before each further split; the fourth part
// keeps any further marks.
std::array<QString, 4> SplitDescription(const QString& cell);

// The stored text of a received quantity: the cell's leading number as plain
// decimal text ("2.50" -> "2.5", "1.0" -> "1", "" -> "0").
QString StoredQuantity(const QString& cell);

// A new or copied item's number changed in the editor (another type, a
// custom number): its attachment and project rows move from the old number
// to the new one in one unit of work, so they stay with the item. Nothing
// moves when a saved item holds either number: those rows are that item's.
// false after the retries (RM118, reported).
bool MoveUnsavedItemLinks(const QString& from, const QString& to);

// Runs the save. Prompts nothing but the failure report (RM122) and the
// counter's own failure report; the caller tells the user the outcome.
SaveResult SaveEditorItem(const SaveRequest& request);

}  // namespace veltrane
