/*
 * Holds the one table of item types and the lookups that translate between numeric codes, stored
 * texts, listing codes and database field names. The text and field getters go through the lookup
 * by code, so a code outside the table gives an empty string instead of a bad access.
 */
#include "records/item_types.h"

namespace veltrane {

const std::array<ItemTypeInfo, 4>& ItemTypes() {
  static const std::array<ItemTypeInfo, 4> types = {{
      {kTypeRequisition, kRequisition, "REQ", "req", "ReqPrefix", "RQ", "ReqCounter", "Requisition #",
       "Requisition Number:", 0x0000C8},
      {kTypePurchaseOrder, kPurchaseOrder, "PO", "po", "POPrefix", "PO", "POCounter", "Purchase Order #",
       "Purchase Order Number:", 0xC80000},
      {kTypeQuote, kQuote, "QTE", "quote", "QuotePrefix", "QT", "QuoteCounter", "Quote #",
       "Quote Number:", std::nullopt},
      {kTypeInvoice, kInvoice, "INV", "invoice", "InvoicePrefix", "IN", "InvoiceCounter", "Invoice #",
       "Invoice Number:", std::nullopt},
  }};
  return types;
}

const ItemTypeInfo* ItemTypeOfCode(int code) {
  // The code is used directly as the index, so the table's entries must stay in the order of their
  // codes: 2 gives the quote entry, while -1 and 4 give nullptr.
  return code >= 0 && code < int(ItemTypes().size()) ? &ItemTypes()[code] : nullptr;
}

const ItemTypeInfo* ItemTypeOfListingCode(const QString& listingCode) {
  for (const ItemTypeInfo& t : ItemTypes()) {
    // Points into the static table, so the result stays valid after the call.
    if (listingCode == t.listingCode) return &t;
  }
  return nullptr;
}

QString ItemTypePicturePath(const ItemTypeInfo& type) {
  return QStringLiteral(":/icons/type/%1.svg").arg(type.pictureKey);
}

QString ItemTypeText(int code) {
  const ItemTypeInfo* t = ItemTypeOfCode(code);
  return t ? t->text : QString();
}

int ItemTypeCodeOf(const QString& itemType) {
  // Both trimmed and upper-cased to meet the table's capitals: " Quote " becomes "QUOTE" and gives
  // 2.
  const QString text = itemType.trimmed().toUpper();
  for (const ItemTypeInfo& t : ItemTypes()) {
    if (text == t.text) return t.code;
  }
  return -1;
}

QString ListingCodeOf(int code) {
  const ItemTypeInfo* t = ItemTypeOfCode(code);
  return t ? t->listingCode : QString();
}
QString PrefixFieldOf(int code) {
  const ItemTypeInfo* t = ItemTypeOfCode(code);
  return t ? t->prefixField : QString();
}
QString CounterFieldOf(int code) {
  const ItemTypeInfo* t = ItemTypeOfCode(code);
  return t ? t->counterField : QString();
}

}  // namespace veltrane
