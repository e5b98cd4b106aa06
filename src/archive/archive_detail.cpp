/*
 * Renders one archived item as lines of plain text, in a fixed order from number and state through
 * addresses, details and dates to line items and totals. Rows are read whole into maps keyed by
 * column name, and the text is built from those maps. A column the archive lacks drops its line,
 * and a failed read leaves its part empty, so archives with differing tables still give a usable
 * text. The header's ID leads to the line items, whose quantities and costs feed the totals.
 */
#include "archive/archive_detail.h"

#include <QHash>
#include <optional>
#include <vector>

#include "common/database.h"
#include "common/formats.h"
#include "records/attachment_rows.h"

namespace veltrane {
namespace {

using Row = QHash<QString, QString>;  // column name in lower case -> text (Null as empty)

const QString kRule = QString(60, QLatin1Char('-'));

// Names are stored in lower case and Column lowers the name it looks for, so the case used in the
// archive's tables does not matter.
Row ReadRow(const Recordset& rs) {
  Row row;
  for (int i = 0; i < rs.FieldCount(); ++i) row.insert(rs.FieldName(i).toLower(), rs.Field(i));
  return row;
}

// A column's text trimmed, or nothing when the row or the column is missing.
std::optional<QString> Column(const std::optional<Row>& row, const char* name) {
  if (!row) return std::nullopt;
  const auto it = row->constFind(QString::fromLatin1(name).toLower());
  // A missing column differs from an empty one: the first gives no value and usually no line, the
  // second still prints its label with nothing after it.
  if (it == row->constEnd()) return std::nullopt;
  return it->trimmed();
}

// "Supplier         : ", "|UOM             : ".
QString Label(const char* caption) { return QString::fromLatin1(caption).leftJustified(17) + QStringLiteral(": "); }
// The bar and 16 characters make 17, the width Label uses, so the colons of both kinds of line
// stand in one column. A longer caption would be padded by nothing and push its colon to the
// right.
QString LineLabel(const char* caption) {
  return QLatin1Char('|') + QString::fromLatin1(caption).leftJustified(16) + QStringLiteral(": ");
}

// The number a stored text holds, when it holds one.
std::optional<double> NumberIn(const QString& text) {
  // Text that is not a number gives no value rather than 0, which lets the caller choose: shipping
  // and tax rate fall back to 0, while a line item is left out of the sub-total.
  if (!IsNumeric(text)) return std::nullopt;
  return NumberFromDisplay(text);
}

// Runs a read that may fail on an archive that does not have what it needs.
template <class F>
void Quietly(F read) {
  // Only DbError is swallowed; other exceptions still reach the caller. Whatever the read had
  // stored before it failed is kept.
  try {
    read();
  } catch (const DbError&) {}
}

}  // namespace

// An item that is not found does not give an empty result: the headings, an empty state section
// and totals of 0.00 are still written.
ArchivedItemText ArchivedItemDetail(Database& db, const QString& itemNumber, const QString& lineNumberFormat) {
  ArchivedItemText out;
  QStringList& lines = out.lines;
  const QString number = itemNumber.trimmed();

  QString project;
  Quietly([&] {
    Recordset rs = db.Query("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid", {number});
    if (rs.Next()) project = rs.Field(0).trimmed();
  });
  std::optional<Row> header;
  Quietly([&] {
    // SELECT * keeps the query valid when the archive lacks some columns, which naming them would
    // not. If the number occurs more than once, the row with the lowest ID is used.
    Recordset rs = db.Query("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID", {number});
    if (rs.Next()) header = ReadRow(rs);
  });

  qint64 headerId = 0;
  double shipping = 0;
  double taxRate = 0;
  if (const auto id = Column(header, "ID")) headerId = id->toLongLong();
  if (const auto misc = Column(header, "MiscCost")) shipping = misc->isEmpty() ? 0 : NumberIn(*misc).value_or(0);
  if (const auto rate = Column(header, "TaxRate"); rate && !rate->isEmpty()) {
    // The rate is stored as a percentage: "7.5" becomes 0.075.
    taxRate = NumberIn(*rate).value_or(0) / 100;
  }

  // These helpers append straight to the output, so the order of the calls below is the order of
  // the text.
  const auto labelled = [&](const char* caption, const char* column) {
    if (const auto v = Column(header, column)) lines << Label(caption) + *v;
  };
  const auto labelledUpper = [&](const char* caption, const char* column) {
    if (const auto v = Column(header, column)) lines << Label(caption) + v->toUpper();
  };
  // Stored dates read month first; they are shown in the user's format, as
  // everywhere else.
  const auto labelledDate = [&](const char* caption, const char* column) {
    if (const auto v = Column(header, column)) lines << Label(caption) + StoredToDisplay(*v).toUpper();
  };

  // Number and state.
  if (const auto type = Column(header, "ItemType")) {
    // Only REQUISITION, in any letter case, is labelled as such; every other type is shown as a
    // purchase order.
    lines << Label(type->toUpper() == QLatin1String("REQUISITION") ? "Requisition" : "Purchase Order #") +
                 Column(header, "ItemNumber").value_or(QString());
  }
  labelled("Org. Req. #", "OrgReqNum");
  labelled("Status", "Status");
  labelled("Approval Status", "ApprovalStatus");
  // Any non-empty text in the column counts as high priority.
  if (const auto pty = Column(header, "PTY")) lines << Label("High Priority") + (pty->isEmpty() ? "NO" : "YES");
  lines << QString();

  // The three addresses.
  struct AddressBlock {
    const char* heading;
    // Matched by position with addressCaptions below, so a change in the order of one needs the
    // same change in the other.
    const char* columns[9];
  };
  const AddressBlock blocks[3] = {
      {"Supplier:", {"SAddress1", "SAddress2", "SCity", "SState", "SZip", "SCountry", "STele", "SFax", "SAttention"}},
      {"Bill To:", {"BAddress1", "BAddress2", "BCity", "BState", "BZip", "BCountry", "BTele", "BFax", "BAttention"}},
      {"Ship To:", {"HAddress1", "HAddress2", "HCity", "HState", "HZip", "HCountry", "HTele", "HFax", "HAttention"}},
  };
  const char* const addressCaptions[9] = {"Address (1)", "Address (2)", "City", "State",    "Postal Code/ZIP",
                                          "Country",     "Telephone",   "Fax",  "Attention"};
  for (const AddressBlock& block : blocks) {
    lines << QString::fromLatin1(block.heading) << kRule;
    // Comparing addresses picks out the first block, the only one that starts with a name line.
    if (&block == &blocks[0]) labelled("Supplier", "Supplier");
    for (int i = 0; i < 9; ++i) labelled(addressCaptions[i], block.columns[i]);
    lines << QString();
  }

  // Details.
  lines << QStringLiteral("Details:") << kRule;
  labelled("Deliver To", "DeliverToName");
  labelled("Telephone #", "DeliverToTele");
  labelled("Payment Terms", "PaymentTerms");
  labelled("Shipping Method", "ShippingMethod");
  labelled("F.O.B.", "FOB");
  labelled("Code", "Code");
  lines << Label("Project") + project;
  labelledDate("Date Needed", "DateNeeded");
  if (const auto tax = Column(header, "Tax")) lines << Label("Taxable?") + (*tax == QLatin1String("1") ? "YES" : "NO");
  if (const auto rate = Column(header, "TaxRate")) lines << Label("Tax Rate") + *rate + QLatin1Char('%');
  // Each note keeps its own label: only the first note column is labelled.
  const char* const notes[4] = {"Notes1", "Notes2", "Notes3", "Notes4"};
  for (int i = 0; i < 4; ++i) {
    const auto note = Column(header, notes[i]);
    if (!note || note->isEmpty()) continue;
    // 19 spaces equal the 17 of a padded label plus its colon and space, so further notes line up
    // under the first.
    lines << (i == 0 ? Label("Notes") : QString(19, QLatin1Char(' '))) + *note;
  }
  lines << QString();

  // Dates, with user names in capitals.
  lines << QStringLiteral("Dates:") << kRule;
  labelledDate("Created On", "CreatedOn");
  labelledUpper("Created By", "CreatedBy");
  labelledDate("Last Updated On", "LastUpdatedOn");
  labelledUpper("Last Updated By", "LastUpdatedBy");
  labelledDate("Submitted On", "SubmittedOn");
  labelledUpper("Submitted By", "SubmittedBy");
  labelledDate("Approved On", "ApprovedOn");
  labelledUpper("Approved By", "ApprovedBy");
  labelledDate("Ordered On", "OrderedOn");
  labelledUpper("Ordered By", "OrderedBy");
  labelledDate("Closed On", "ClosedOn");
  labelledUpper("Closed By", "ClosedBy");
  lines << QString();

  // Line items, in the order they were written.
  double subTotal = 0;
  lines << QStringLiteral("Line Items:") << kRule;
  std::vector<Row> details;
  // Rows are collected before any is formatted. If the read breaks off, those already fetched are
  // still shown and counted.
  if (header) {
    Quietly([&] {
      Recordset rs = db.Query("SELECT * FROM Details WHERE ReqHeaderID = ? ORDER BY DetailID", {headerId});
      while (rs.Next()) details.push_back(ReadRow(rs));
    });
  }
  for (const Row& row : details) {
    // Column expects an optional row. Wrapping it once avoids a new temporary at each call, and
    // QHash shares its data, so the copy is cheap.
    const std::optional<Row> line = row;
    const auto put = [&](const char* caption, const char* column) {
      if (const auto v = Column(line, column)) lines << LineLabel(caption) + *v;
    };
    // Without a LineItem column the item type is left out too, since both share this line.
    if (const auto lineItem = Column(line, "LineItem")) {
      lines << Format(QVariant(*lineItem), lineNumberFormat) + QStringLiteral(" : ") +
                   Column(line, "ItemType").value_or(QString());
    }
    put("Item (PN)", "ItemPN");
    put("M/V Part #", "ItemMFGPN");
    // The first description written carries the label, whichever column it
    // comes from.
    bool described = false;
    for (const char* desc : {"Desc1", "Desc2", "Desc3", "Desc4"}) {
      const auto text = Column(line, desc);
      if (!text || text->isEmpty()) continue;
      lines << (described ? LineLabel("") : LineLabel("Description")) + *text;
      described = true;
    }
    const auto cpu = Column(line, "CPU");
    const auto curr = Column(line, "Curr");
    // Cost and currency share one line, which needs both columns; the cost is printed as stored.
    if (cpu && curr) lines << LineLabel("Cost per Unit") + *cpu + QLatin1Char(' ') + *curr;
    put("Cost Center", "CostCenter");
    put("UOM", "UOM");
    put("Ordered Qty.", "Qty");
    put("Received Qty.", "RQty");
    lines << QString();
    const auto qty = Column(line, "Qty");
    const std::optional<double> q = qty ? NumberIn(*qty) : std::nullopt;
    const std::optional<double> c = cpu ? NumberIn(*cpu) : std::nullopt;
    // The ordered quantity counts here, not the received one: 4 at 5.016 adds 20.064. A line whose
    // quantity or cost is not a number is printed but adds nothing.
    if (q && c) subTotal += *q * *c;
  }
  lines << kRule;

  // Totals: the tax follows the rate alone, and the total is rounded once.
  const double tax = subTotal * taxRate;
  const QString money = QStringLiteral("0.00");
  lines << Label("Sub-Total") + FormatNumber(subTotal, money);
  lines << Label("Tax") + FormatNumber(tax, money);
  lines << Label("Shipping") + FormatNumber(shipping, money);
  // The total is built from the unrounded parts, so it can differ by a cent from the sum of the
  // printed ones. A sub-total of 20.064 at 2 percent prints 20.06 and tax 0.40, but with no
  // shipping the total is 20.46528 and prints 20.47.
  lines << Label("Total") + FormatNumber(tax + subTotal + shipping, money);

  // If the attachments cannot be read, the flag keeps its initial value and the text is still
  // returned.
  Quietly([&] { out.hasAttachments = !ReadAttachments(db, number).empty(); });
  return out;
}

}  // namespace veltrane
