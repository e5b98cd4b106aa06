#pragma once
// The items that concern one record of a sibling add-in: an inventory part,
// an equipment record or a supplier company. Every operation throws
// DbError; the caller runs it under the retry rule.

#include <QString>
#include <QStringList>

namespace veltrane {

enum class AssociatedKind { Part = 1, Equipment = 2, Company = 3 };

// The caption ending of each kind: " (Inventory)", " (Equipment)", " (Contacts)".
QString AssociatedCaptionEnding(AssociatedKind kind);

// A listed item: its number (trimmed, upper case), " : " and "Purchase
// Order" when its type is exactly that, else "Requisition".
QString AssociatedRowText(const QString& number, const QString& type);

// The number a list row stands for: the text before its first ":", or the
// whole row, trimmed.
QString AssociatedRowNumber(const QString& row);

// Items, open (`closed` false) or closed, holding an inventoried line of the
// part (kind Part) or addressed to the company (kind Company); one row per
// item, in the order read. Keys go in with apostrophes as back-quotes.
QStringList ListAssociatedItems(AssociatedKind kind, const QString& key, const QString& supplier, bool closed);

// The bare numbers of the items of an equipment record: those addressed to
// its maker, then those holding a line of a part the inventory add-in ties
// to it; each once, in that order. The sibling folders are located afresh.
QStringList ListEquipmentItems(const QString& equipmentId, bool closed);

}  // namespace veltrane
