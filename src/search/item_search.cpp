#include "search/item_search.h"

#include <QStringMatcher>

#include "common/database.h"
#include "common/formats.h"

namespace veltrane {
namespace {

// The columns the phrase is looked for in, after the three that make the
// entry. Both sides of the join have an ItemType, so each is read under an
// alias of its own; the item number is read from the item's own column.
constexpr int kKey = 0;
constexpr int kNumber = 1;
constexpr int kType = 2;
constexpr int kSupplier = 3;

const char* const kSelect =
    "SELECT q.ID AS HeaderKey, q.ItemNumber AS ItemNo, q.ItemType AS HeaderType, q.Supplier AS SupplierName, "
    "q.SAddress1, q.SAddress2, q.SCity, q.SState, q.SZip, q.SCountry, q.STele, q.SFax, q.SAttention, "
    "q.BillTo, q.BAddress1, q.BAddress2, q.BCity, q.BState, q.BZip, q.BCountry, q.BTele, q.BFax, q.BAttention, "
    "q.ShipTo, q.HAddress1, q.HAddress2, q.HCity, q.HState, q.HZip, q.HCountry, q.HTele, q.HFax, q.HAttention, "
    "q.DeliverToName, q.DeliverToTele, q.Status, q.ApprovalStatus, "
    "q.PaymentTerms, q.ShippingMethod, q.FOB, q.Code, q.DateNeeded, q.TaxRate, "
    "q.Notes1, q.Notes2, q.Notes3, q.Notes4, q.OrgReqNum, q.Project, "
    "d.ItemType AS LineType, d.ItemPN, d.ItemMFGPN, d.Desc1, d.Desc2, d.Desc3, d.Desc4, "
    "d.Qty, d.UOM, d.CPU, d.Curr, d.CostCenter";
const char* const kFrom = " FROM qryLink q LEFT JOIN Details d ON q.ID = d.ReqHeaderID ";

}  // namespace

namespace {

// The phrase found in a column's value: the value contains it, ignoring
// letter case; an empty phrase is found in every value that is not empty.
// The phrase's skip table is built once for all the values tested.
class PhraseMatcher {
 public:
  explicit PhraseMatcher(const QString& phrase) : empty_(phrase.isEmpty()), matcher_(phrase, Qt::CaseInsensitive) {}
  bool In(const QString& value) const { return empty_ ? !value.isEmpty() : matcher_.indexIn(value) >= 0; }

 private:
  bool empty_;
  QStringMatcher matcher_;
};

}  // namespace

QStringList SearchItemRows(Database& db, const QString& phrase, const PhraseSearch& how) {
  const PhraseMatcher wanted(phrase.toUpper());
  QString sql = QString::fromLatin1(kSelect);
  if (how.receiptHistory) sql += QStringLiteral(", d.RecvHist");
  sql += QString::fromLatin1(kFrom);
  if (!how.where.isEmpty()) sql += how.where + QLatin1Char(' ');
  // An item's rows follow one another, so each item is decided once; its
  // first line is the one written first.
  sql += QStringLiteral("ORDER BY q.ID, d.DetailID");

  QStringList entries;
  Recordset rs = db.Query(sql, how.params);
  const int columns = rs.FieldCount();
  int dateNeeded = -1;  // the server gives the names in lower case
  for (int c = 0; c < columns; ++c) {
    if (rs.FieldName(c).compare(QLatin1String("DateNeeded"), Qt::CaseInsensitive) == 0) dateNeeded = c;
  }
  bool haveLast = false;
  qint64 lastDecided = 0;
  while (rs.Next()) {
    const qint64 key = rs.Value(kKey).toLongLong();
    if (haveLast && key == lastDecided) continue;  // already listed, or only its first line counts
    bool found = false;
    for (int c = kNumber; c < columns && !found; ++c) {
      QString value = rs.Field(c);
      if (c == dateNeeded && ParseStoredDate(value)) value = StoredToDisplay(value);
      found = wanted.In(value);
    }
    if (!found && !how.firstLineOnly) continue;
    haveLast = true;
    lastDecided = key;
    if (!found) continue;
    entries << rs.Field(kNumber).trimmed() + QStringLiteral(" : ") + rs.Field(kType).trimmed() + QStringLiteral(" - ") +
                   rs.Field(kSupplier).trimmed();
  }
  return entries;
}

QStringList SearchItems(Database& db, const QString& phrase, bool includeClosed) {
  PhraseSearch how;
  if (!includeClosed) {
    how.where = QStringLiteral("WHERE q.Status = ?");
    how.params << QStringLiteral("OPEN");
  }
  return SearchItemRows(db, phrase, how);
}

}  // namespace veltrane
