#pragma once
// The mark that an approved order has been placed with its supplier: who
// ordered it (upper case) and on which day ("MM/DD/YYYY"), in
// Header.OrderedBy and Header.OrderedOn. Both are set, or both cleared,
// together.

#include <QString>
#include <QStringList>

namespace veltrane {

// The accounts that may be named as orderer, in the order read, trimmed:
// every account whose host role is not "0", or with a site folder the site's
// accounts whose site role is neither -1 nor 0. Nothing without the host's
// user folder; a failure ends the list where it stands, without a message.
QStringList LoadOrderingAccountNames();

// Sets OrderedBy to the account (trimmed, upper case) and OrderedOn to the
// stored date (trimmed, upper case) of the item with this number, in one
// unit. RM418 after the last failed try, and when no item holds the number
// any more (nothing written); false then.
bool SaveOrderMark(const QString& itemNumber, const QString& account, const QString& storedDate);
// Clears both. RM418 likewise.
bool RemoveOrderMark(const QString& itemNumber);

}  // namespace veltrane
