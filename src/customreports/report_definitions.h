#pragma once
// The stored report definitions (table Reports of the main database): one
// row per title with its statement ("~" for every apostrophe) and the least
// access level that may run it: '0' everybody, '1' regular users and
// administrators, '2' administrators only.

#include <QStringList>

namespace veltrane {

// The titles the access level may run, each trimmed and upper-cased, in the
// order the table gives them: "2" every row, "1" the rows whose level is not
// '2' (a row with no level is not listed), "0" the rows of level '0'. Any
// other level lists nothing. Throws DbError.
QStringList ReadRunnableReportTitles(const QString& accessLevel);

}  // namespace veltrane
