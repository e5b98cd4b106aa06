#pragma once
// The text of one part entry of the line editor's part list, and what the
// editor reads back out of it:
//   PART : DESCRIPTION · [L @ COST]
// with the link letter L ("M" maker, "V" vendor, "?" other).

#include <QString>

namespace veltrane {

inline const QChar kMiddleDot = QChar(0x00B7);

// The link letter of a stored link type: "M" for 1, "V" for 2, "?" otherwise.
QString LinkLetter(const QString& type);

// The entry the supplier's part list shows for one link; the cost in
// "0.00#", a cost that is no number as stored, an empty cost
// " @ UNDEFINED COST]".
QString SupplierPartEntry(const QString& item, const QString& desc, const QString& type, const QString& cpu);

// The part number of an entry: the text before its first ":", trimmed; the
// whole text trimmed when it holds no ":".
QString PartNumberOfEntry(const QString& entry);

// The link letter of an entry: the character right after its first "· [".
QString LinkLetterOfEntry(const QString& entry);

// The link type an entry stands for, as text: "1" for M, "2" for V, "0" for
// anything else (read from the third character after its first middle dot).
QString TypeCodeOfEntry(const QString& entry);

}  // namespace veltrane
