/*
 * Reads one item's header and lines from the database and turns them into display values, then
 * works out the amounts. The header comes first, because its numeric ID is the key the line query
 * needs and its tax flag, rate and shipping text feed the totals. Stored text is trimmed and
 * converted on the way in, and a value that cannot be converted throws, so the caller gets a
 * complete header or none. The totals are computed from the texts as displayed, which keeps the
 * shown figures consistent with each other.
 */
#include "display/item_display.h"

#include "common/formats.h"
#include "common/process_state.h"

namespace veltrane {
namespace {

const char* const kSource = "Veltrane.Display";
constexpr int kTypeMismatch = 13;

[[noreturn]] void TypeMismatch() { throw DbError(kSource, kTypeMismatch, QStringLiteral("Type mismatch")); }

// Keeps the order of the field list, and PackAddressBlock picks its prefixes by that position:
// telephone, fax and attention must be entries 7, 8 and 9.
AddressBlock Candidates(const Recordset& rs, const char* const (&fields)[10]) {
  AddressBlock values;
  for (size_t i = 0; i < values.size(); ++i) values[i] = rs.Field(QString::fromLatin1(fields[i]));
  return values;
}

// The tax flag: a stored number from 0 to 255. An empty flag reads as not
// taxable rather than failing the whole display.
uint8_t TaxFlagOf(const QString& stored) {
  const QString text = stored.trimmed();
  if (text.isEmpty()) return 0;
  if (!IsNumeric(text)) TypeMismatch();
  // The range is checked after rounding to the nearest whole number, halves going to the even one:
  // 254.5 becomes 254 and passes, 255.5 becomes 256 and throws.
  const double value = RoundHalfEven(NumberFromDisplay(text));
  if (value < 0 || value > 255) TypeMismatch();
  return static_cast<uint8_t>(value);
}

// The rate is read with "0" in front, so an empty rate is 0%.
double TaxRateOf(const QString& stored) {
  // An empty text becomes "0", and "7.5" becomes "07.5", which still reads as 7.5.
  const QString text = (QStringLiteral("0") + stored.trimmed()).trimmed();
  if (!IsNumeric(text)) TypeMismatch();
  return NumberFromDisplay(text);
}

}  // namespace

AddressBlock PackAddressBlock(const AddressBlock& candidates) {
  static const char* const prefixes[10] = {"", "", "", "", "", "", "", "PHONE: ", "FAX: ", "ATTN: "};
  AddressBlock packed;
  // Counts filled slots separately from the candidate index. With only the name, city and
  // telephone given (candidates 0, 3 and 7), slots 0, 1 and 2 are filled and the rest stay empty;
  // the prefix still follows the candidate index.
  size_t used = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const QString value = candidates[i].trimmed();
    if (value.isEmpty()) continue;
    packed[used++] = QString::fromLatin1(prefixes[i]) + value;
  }
  return packed;
}

QString StoredDateShown(const QString& stored) {
  const QString text = stored.trimmed();
  if (text.isEmpty()) return {};
  // Text that does not parse is let through to the conversion only when MonthFirstDates is on.
  if (!ParseStoredDate(text) && !State().MonthFirstDates.On()) TypeMismatch();
  return StoredToDisplay(text);
}

std::optional<DisplayHeader> ReadDisplayHeader(Database& db, const QString& itemNumber, const QString& userName) {
  Recordset rs = db.Query(QStringLiteral("SELECT * FROM Header WHERE ItemNumber = ?"), {itemNumber});
  // Only the first matching row is read.
  if (!rs.Next()) return std::nullopt;

  static const char* const supplierFields[10] = {"Supplier", "SAddress1", "SAddress2", "SCity", "SState",
                                                 "SZip",     "SCountry",  "STele",     "SFax",  "SAttention"};
  static const char* const billFields[10] = {"BillTo", "BAddress1", "BAddress2", "BCity", "BState",
                                             "BZip",   "BCountry",  "BTele",     "BFax",  "BAttention"};
  static const char* const shipFields[10] = {"ShipTo", "HAddress1", "HAddress2", "HCity", "HState",
                                             "HZip",   "HCountry",  "HTele",     "HFax",  "HAttention"};

  DisplayHeader h;
  h.isUrgent = rs.Field("PTY").trimmed() == QLatin1String("1");
  // Stays false when the current user is SYSTEM, so that account does not see its own items
  // flagged. Both names are compared without regard to case or outer blanks.
  h.systemGenerated = rs.Field("CreatedBy").trimmed().toUpper() == QLatin1String("SYSTEM") &&
                      userName.toUpper().trimmed() != QLatin1String("SYSTEM");
  bool idOk = false;
  h.headerId = rs.Field("ID").trimmed().toInt(&idOk);
  // An empty ID fails here too, which prevents a line query with the default id 0.
  if (!idOk) TypeMismatch();
  h.supplier = PackAddressBlock(Candidates(rs, supplierFields));
  h.displayedApprovalStatus = rs.Field("ApprovalStatus").trimmed();
  h.createdBy = rs.Field("CreatedBy").trimmed();
  h.createdOn = rs.Field("CreatedOn").trimmed();
  h.approvedBy = rs.Field("ApprovedBy").trimmed();
  h.approvedOn = rs.Field("ApprovedOn").trimmed();
  h.submittedBy = rs.Field("SubmittedBy").trimmed();
  h.submittedOn = rs.Field("SubmittedOn").trimmed();
  h.billTo = PackAddressBlock(Candidates(rs, billFields));
  h.shipTo = PackAddressBlock(Candidates(rs, shipFields));
  h.payment = rs.Field("PaymentTerms").trimmed();
  h.shipMethod = rs.Field("ShippingMethod").trimmed();
  h.fob = rs.Field("FOB").trimmed();
  h.code = rs.Field("Code").trimmed();
  h.shippingCostText = rs.Field("MiscCost").trimmed();
  h.dateNeeded = StoredDateShown(rs.Field("DateNeeded"));

  if (!h.approvedOn.isEmpty()) {
    h.approvedOnText = StoredDateShown(h.approvedOn);
    h.approvedByText = h.approvedBy.toUpper();
  }
  // Covers both a missing approval date and one that converts to blank. The approver's name is
  // dropped with it, so a name is not shown beside "(Unknown)".
  if (h.approvedOnText.trimmed().isEmpty()) {
    h.approvedOnText = QStringLiteral("(Unknown)");
    h.approvedByText.clear();
  }
  const QString orderedOn = rs.Field("OrderedOn").trimmed();
  // Unlike approval, an item without an order date gets no placeholder: the three order values
  // stay empty.
  if (!orderedOn.isEmpty()) {
    h.orderedOnText = StoredDateShown(orderedOn);
    h.orderedByText = rs.Field("OrderedBy").trimmed().toUpper();
    h.orderedOnStored = orderedOn;
  }

  const QString name = rs.Field("DeliverToName").trimmed();
  const QString tele = rs.Field("DeliverToTele").trimmed();
  h.deliverTo = tele.isEmpty() ? name : name + " (" + tele + ")";

  h.isTaxable = TaxFlagOf(rs.Field("Tax"));
  h.taxRate = TaxRateOf(rs.Field("TaxRate"));
  return h;
}

std::vector<DisplayLine> ReadDisplayLines(Database& db, int32_t headerId, const QString& shownNumber) {
  std::vector<DisplayLine> lines;
  {
    // The inner block ends this recordset's life before the reorder queries below start. DetailID
    // breaks ties, so lines sharing a LineItem value come back in a repeatable order.
    Recordset rs = db.Query(
        QStringLiteral("SELECT * FROM Details WHERE ReqHeaderID = ? ORDER BY LineItem ASC, DetailID ASC"), {headerId});
    while (rs.Next()) {
      DisplayLine l;
      l.lineItem = rs.Field("LineItem").trimmed();
      // Compares the first 11 characters, the length of the word, so text may follow it. The match
      // is case-sensitive and the field is not trimmed first.
      l.inventoried = rs.Field("ItemType").left(11) == QLatin1String("INVENTORIED");
      l.itemPN = rs.Field("ItemPN");
      l.mfgPN = rs.Field("ItemMFGPN").trimmed();
      l.qty = rs.Field("Qty").trimmed();
      l.uom = rs.Field("UOM").trimmed();
      l.cpu = rs.Field("CPU").trimmed();
      for (int i = 0; i < 4; ++i)
        l.desc[static_cast<size_t>(i)] = rs.Field(QStringLiteral("Desc%1").arg(i + 1)).trimmed();
      l.costCenter = rs.Field("CostCenter").trimmed();
      lines.push_back(l);
    }
  }
  const QString number = shownNumber.trimmed();
  for (DisplayLine& l : lines) {
    // Runs once per line, and a single returned row is enough to set the mark. The part number is
    // trimmed for the lookup only; the line keeps it as stored.
    Recordset rs = db.Query(QStringLiteral("SELECT ItemNumber FROM InvReorder WHERE ItemNumber = ? AND Item = ?"),
                            {number, l.itemPN.trimmed()});
    l.hasReorderRequest = rs.Next();
  }
  return lines;
}

double LineExtendedCost(const DisplayLine& line) { return Val(line.cpu) * Val(line.qty); }

// Rounds by formatting to two decimals and reading the text back: 2 at 1.234 is 2.468, which
// counts as 2.47. Three such lines add up to 7.41, where rounding the full-precision sum would
// give 7.40.
double LineRoundedAmount(const DisplayLine& line) { return Val(FormatNumber(LineExtendedCost(line), "0.00")); }

DisplayTotals ComputeDisplayTotals(double subTotal, uint8_t isTaxable, double taxRate,
                                   const QString& shippingCostText) {
  DisplayTotals t;
  t.subTotalText = FormatNumber(subTotal, "0.00");
  double tax = 0;
  // The flag may hold up to 255, but only the value 1 is taxed.
  if (isTaxable == 1) {
    // The rate is a percentage: 7 on 33.33 gives 2.3331, shown as 2.33. A zero or negative
    // sub-total gets no tax.
    t.taxText = subTotal > 0 ? FormatNumber(taxRate / 100.0 * subTotal, "0.00") : QStringLiteral("0.00");
    tax = Val(t.taxText);
  } else {
    t.taxText = QStringLiteral("0.00");
  }
  t.shippingText = shippingCostText;
  // Adds the rounded sub-total and tax instead of the raw amounts, so the total agrees with the
  // lines above it: 33.33 + 2.33 + 5 of shipping is 40.66.
  t.total = Val(t.subTotalText) + tax + Val(shippingCostText);
  t.totalText = FormatNumber(t.total, "0.00");
  return t;
}

}  // namespace veltrane
