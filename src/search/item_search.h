#pragma once
// The phrase search across items and their line items: every item in scope
// is read once with each of its lines, and an item is listed when the phrase
// occurs in any of its searched columns (header or line), whatever the
// letter case. The phrase is plain text: it never becomes part of the SQL,
// and "%", "_", "*", "?" and "'" are ordinary characters.

#include <QString>
#include <QStringList>

namespace veltrane {

class Database;

// One entry per matching item, "<number> : <type> - <supplier>" (each part
// trimmed, a Null part empty), in the order of the items' keys. Only open
// items unless `includeClosed`. DateNeeded is matched as the user sees it
// (PreferredDateFormat); quantities, costs and the tax rate as stored.
// Rows are read one at a time, so memory does not grow with the lines.
// Throws DbError.
QStringList SearchItems(Database& db, const QString& phrase, bool includeClosed);

}  // namespace veltrane
