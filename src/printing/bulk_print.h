#pragma once
// What the bulk printing window lists and shows: one line per item, the
// item numbers of the ticked lines, and the run's progress text.

#include <QString>
#include <QStringList>

namespace veltrane {

// The lines of the items that pass the two status filters ("ALL" means no
// condition), each "NUMBER : TYPE - SUPPLIER", sorted by their whole text.
// Nothing is reported on failure: the lines read before it are kept.
QStringList BulkPrintLines(const QString& requestStatus, const QString& approvalStatus);

// The item number of a list line: the text before its first ":", trimmed.
QString BulkLineNumber(const QString& line);

// "k of n  (p%)", the whole percentage rounded.
QString BulkProgressText(int k, int n);

// The count label after "show all": "1 Available item." or "n Available items.".
QString AvailableItemsText(int count);

}  // namespace veltrane
