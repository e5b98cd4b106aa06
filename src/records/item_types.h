#pragma once
// Item types, their codes and the texts every reader compares against.

#include <QString>

namespace veltrane {

enum ItemTypeCode { kTypeRequisition = 0, kTypePurchaseOrder = 1, kTypeQuote = 2, kTypeInvoice = 3 };

inline const QString kRequisition = QStringLiteral("REQUISITION");
inline const QString kPurchaseOrder = QStringLiteral("PURCHASE ORDER");
inline const QString kQuote = QStringLiteral("QUOTE");
inline const QString kInvoice = QStringLiteral("INVOICE");

inline const QString kStatusOpen = QStringLiteral("OPEN");
inline const QString kStatusClosed = QStringLiteral("CLOSED");
inline const QString kNotApproved = QStringLiteral("NOT APPROVED");

// "REQUISITION" for 0 ... "INVOICE" for 3; empty for any other code.
QString ItemTypeText(int typeCode);
// The code of a stored ItemType (trimmed, any case); -1 when it is none of the four.
int ItemTypeCodeOf(const QString& itemType);
// "REQ", "PO", "QTE", "INV".
QString ListingCodeOf(int typeCode);
// Prefixes/Counters field of a type ("ReqPrefix", "ReqCounter" ...); empty outside 0..3.
QString PrefixFieldOf(int typeCode);
QString CounterFieldOf(int typeCode);

}  // namespace veltrane
