#pragma once
// The stored report definitions (table Reports of the main database): one
// row per title with its statement ("~" for every apostrophe) and the least
// access level that may run it: '0' everybody, '1' regular users and
// administrators, '2' administrators only.

#include <QStringList>

namespace veltrane {

class Database;

// How a list shows a stored title: trimmed and upper-cased.
QString ShownReportTitle(const QString& stored);

// The titles, exactly as stored and in the order stored, of the rows that a
// title shown in a list names: every row whose title reads the same once
// trimmed and upper-cased. A stored title with blanks around it is thus
// found, changed and deleted under the title the lists show. Throws DbError.
QStringList StoredTitlesNamed(Database& db, const QString& shownTitle);

// The titles the access level may run, each trimmed and upper-cased, in the
// order the table gives them: "2" every row, "1" the rows whose level is not
// '2' (a row with no level is not listed), "0" the rows of level '0'. Any
// other level lists nothing. Throws DbError.
QStringList ReadRunnableReportTitles(const QString& accessLevel);

}  // namespace veltrane
