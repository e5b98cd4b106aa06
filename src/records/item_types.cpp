#include "records/item_types.h"

#include <QDir>

#include "common/file_names.h"
#include "common/process_state.h"

namespace veltrane {
namespace {
struct TypeRow {
  const char* text;
  const char* listing;
  const char* prefix;
  const char* counter;
};
const TypeRow kTypes[] = {
    {"REQUISITION", "REQ", "ReqPrefix", "ReqCounter"},
    {"PURCHASE ORDER", "PO", "POPrefix", "POCounter"},
    {"QUOTE", "QTE", "QuotePrefix", "QuoteCounter"},
    {"INVOICE", "INV", "InvoicePrefix", "InvoiceCounter"},
};
bool Valid(int code) { return code >= 0 && code < 4; }
}  // namespace

QString ItemTypeText(int code) { return Valid(code) ? QString::fromLatin1(kTypes[code].text) : QString(); }

int ItemTypeCodeOf(const QString& itemType) {
  const QString t = itemType.trimmed().toUpper();
  for (int i = 0; i < 4; ++i) {
    if (t == QLatin1String(kTypes[i].text)) return i;
  }
  return -1;
}

QString ListingCodeOf(int code) { return Valid(code) ? QString::fromLatin1(kTypes[code].listing) : QString(); }
QString PrefixFieldOf(int code) { return Valid(code) ? QString::fromLatin1(kTypes[code].prefix) : QString(); }
QString CounterFieldOf(int code) { return Valid(code) ? QString::fromLatin1(kTypes[code].counter) : QString(); }

}  // namespace veltrane
