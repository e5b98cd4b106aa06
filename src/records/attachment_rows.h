#pragma once
// An item's attachment rows as the attachment tree shows them.

#include <QString>
#include <vector>

namespace veltrane {

class Database;
class Recordset;

struct AttachmentRow {
  QString title;    // trimmed
  QString path;     // trimmed
  int picture = 0;  // AttachPic: position of the picture in the attachment window's image list
};

// The separator between title and path in a tree node's text.
QString AttachmentSeparator();
// Title, separator, path: the text of the attachment's tree node.
QString AttachmentNodeText(const AttachmentRow& row);

// Every row of a query over Attach, DefAttach or DefGlobal, in the order
// given: title and path trimmed, picture code read as a number.
std::vector<AttachmentRow> ReadAttachmentRows(Recordset& rs);

// The Attach rows of the number (trimmed, upper-cased), in stored order.
// Throws DbError on failure.
std::vector<AttachmentRow> ReadAttachments(Database& db, const QString& number);

// Whether the number (as given) has any attachment row. Reports nothing; when
// the look-up fails the item counts as having attachments, so the button
// never hides files that may be there.
bool ItemHasAttachments(const QString& number);

// A supplier name as the defaults list and stores it: trimmed, upper case,
// each apostrophe a back-quote.
QString SupplierKey(const QString& supplier);

// Inside the writer's own unit: gives a new item its supplier's defaults
// (DefAttach, matched by supplier key, so without regard to case) under the
// number trimmed and upper-cased, title and path trimmed, a Null picture code
// as 0; nothing when BypassAttachAssociations is on. Links the item
// already has are not compared. Returns how many were added. Throws DbError.
int CopySupplierDefaults(Database& db, const QString& number, const QString& supplier);

// Inside the writer's own unit: gives the number `to` a copy of every Attach
// row of the number `from` (both as given), in stored order, title and path
// trimmed, a Null title or path stored as empty and a Null picture code as 0,
// as the attachment window writes rows. Returns how many were added. Throws
// DbError.
int CopyItemAttachments(Database& db, const QString& from, const QString& to);

}  // namespace veltrane
