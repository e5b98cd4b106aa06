#pragma once
// The full text of one archived item, as the archive viewer shows it in
// fixed-width lines and copies it to the clipboard: number and state, the
// supplier, bill-to and ship-to addresses, the order details, the dates,
// every line item and the totals.

#include <QString>
#include <QStringList>

namespace veltrane {

class Database;

struct ArchivedItemText {
  QStringList lines;
  bool hasAttachments = false;
};

// Reads the item from an open archive. A labelled line is a 19-character
// label and the stored value trimmed (dates, quantities and unit costs as
// stored); amounts are written "0.00". Sub-total: quantity times unit cost of
// every line whose two values are numbers; tax: sub-total times the stored
// rate (whatever the taxable flag); shipping: the misc. cost; total: the
// three, from their unrounded values. Nothing here fails: a part that cannot
// be read is left out (a missing item gives the headings, the project line
// and totals of 0.00), as an archive of an older layout may lack a column.
ArchivedItemText ArchivedItemDetail(Database& db, const QString& itemNumber, const QString& lineNumberFormat);

}  // namespace veltrane
