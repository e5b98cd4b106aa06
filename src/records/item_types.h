#pragma once
// Item types, their codes and the texts every reader compares against.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace veltrane {

enum ItemTypeCode { kTypeRequisition = 0, kTypePurchaseOrder = 1, kTypeQuote = 2, kTypeInvoice = 3 };

inline const QString kRequisition = QStringLiteral("REQUISITION");
inline const QString kPurchaseOrder = QStringLiteral("PURCHASE ORDER");
inline const QString kQuote = QStringLiteral("QUOTE");
inline const QString kInvoice = QStringLiteral("INVOICE");

inline const QString kStatusOpen = QStringLiteral("OPEN");
inline const QString kStatusClosed = QStringLiteral("CLOSED");
inline const QString kNotApproved = QStringLiteral("NOT APPROVED");

// Every fact about an item type, kept here once: readers look a type up
// instead of keeping their own copy.
struct ItemTypeInfo {
  ItemTypeCode code;
  QString text;           // stored ItemType: "REQUISITION"
  QString listingCode;    // listing's type column: "REQ"
  QString pictureKey;     // picture of the type: ":/icons/type/<key>.svg"
  QString prefixField;    // Prefixes field: "ReqPrefix"
  QString shippedPrefix;  // the prefix a new installation starts with: "RQ"
  QString counterField;   // Counters field: "ReqCounter"
  QString editorLabel;    // editor's caption before the number: "Requisition #"
  QString mainLabel;      // main window's label of the number: "Requisition Number:"
  // Border of the editor's type frame (0xRRGGBB); a type without one leaves
  // the border as it is.
  std::optional<uint32_t> editorBorder;
};

// The four types in code order.
const std::array<ItemTypeInfo, 4>& ItemTypes();
// The type of a code; nullptr outside 0..3.
const ItemTypeInfo* ItemTypeOfCode(int typeCode);
// The type whose listing code is exactly `listingCode`; nullptr for none.
const ItemTypeInfo* ItemTypeOfListingCode(const QString& listingCode);
// Resource path of a type's picture.
QString ItemTypePicturePath(const ItemTypeInfo& type);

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
