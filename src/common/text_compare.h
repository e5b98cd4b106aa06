#pragma once
// Names are compared without regard to letter case in every script, not
// only A-Z ("MÜLLER GMBH" is "müller gmbh"), and listed in alphabetical
// order that puts accented letters beside their plain ones ("CAFE", "CAFÉ",
// "ÉCOLE", "FABRIK"). The databases use the same comparison for every text
// column (equality, DISTINCT, GROUP BY, unique indexes, ORDER BY), so a list
// sorted here and one sorted by a query agree.

#include <QString>
#include <QStringList>

namespace veltrane {

// <0, 0, >0. Equal when the case-folded texts are equal; ordered by the text
// without accents and case first, then by the case-folded text.
int CompareNoCase(const QString& a, const QString& b);
inline bool EqualNoCase(const QString& a, const QString& b) { return CompareNoCase(a, b) == 0; }

// Sorts in that order and keeps the first of entries that compare equal.
QStringList SortedDistinctNoCase(QStringList entries);

}  // namespace veltrane
