#pragma once
// The phrase search across items and their line items: every item in scope
// is read once with each of its lines, and an item is listed when the phrase
// occurs in any of its searched columns (header or line), whatever the
// letter case. The phrase is plain text: it never becomes part of the SQL,
// and "%", "_", "*", "?" and "'" are ordinary characters.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace veltrane {

class Database;

// Which items a phrase search reads and how each item's rows are tested.
struct PhraseSearch {
  // A condition over the item's columns as qryLink gives them (alias "q"),
  // beginning "WHERE ", with "?" marks for `params`; empty for every item.
  QString where;
  QVariantList params;
  // Only the item's first line (its lowest DetailID) is tested with its
  // header, not every line.
  bool firstLineOnly = false;
  // The lines' receipt history is tested too.
  bool receiptHistory = true;
};

// The walk every phrase search shares: one entry per matching item,
// "<number> : <type> - <supplier>" (each part trimmed, a Null part empty), in
// the order of the items' keys. A column matches when it contains the phrase,
// whatever the letter case; DateNeeded is matched as the user sees it
// (PreferredDateFormat); quantities, costs and the tax rate as stored. Rows
// are read one at a time. Throws DbError.
QStringList SearchItemRows(Database& db, const QString& phrase, const PhraseSearch& how);

// The main window's search: every line of an item is tested, receipt
// history included. Only open items unless `includeClosed`. Throws DbError.
QStringList SearchItems(Database& db, const QString& phrase, bool includeClosed);

}  // namespace veltrane
