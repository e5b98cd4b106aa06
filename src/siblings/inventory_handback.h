#pragma once
// What the rest of the system hands to, or reads from, the inventory add-in
// beyond part descriptions and stock places: the ordering notes of the parts
// being ordered, and the unit costs paid for received parts.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace veltrane {

// The caption above the notes box until a single part is looked up.
inline const QString kOrderNotesCaption = QStringLiteral("Ordering Details from Associated Inventoried Items:");

// The ordering notes of the parts, in order: each part's OrderDetails,
// trimmed and followed by a blank line, when it is not blank. A part is
// looked up with each apostrophe as a back-quote, the form lines store it.
// "" when the add-in is absent. After the retries the failure is reported
// (RM176) and nullopt returned: the notes box keeps what it showed.
std::optional<QString> InventoryOrderNotes(const QStringList& parts);

// The part of the line editor's item box (a list entry "part : description
// ..." or a bare part): the text before the first ":", trimmed and
// upper-cased.
QString PartOfItemBox(const QString& itemBoxText);
// The caption above the notes box for the part the line editor shows.
QString OrderNotesCaptionFor(const QString& part);

// One line of the receiving grid as the cost hand-back reads it.
struct ReceivedCostRow {
  QString part;      // "IVI": the line's inventory part number
  QString unitCost;  // "CST": the line's unit cost
  QString pending;   // "Pending": the quantity being received now
};

// Tells the inventory add-in the unit cost paid for each row with a cost and
// a pending quantity that is not 0 (to three decimals), whatever its line
// type, as that supplier's cost of the part. Nothing when the add-in is
// absent; every failure of the add-in is ignored.
void PushReceivedCosts(const std::vector<ReceivedCostRow>& rows, const QString& supplier);

}  // namespace veltrane
