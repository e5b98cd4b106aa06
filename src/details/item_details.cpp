/*
 * Reads one item's header, project and lines and turns them into display texts, from which the row
 * shading and the clipboard text are then derived. The header comes without its project, which is
 * a separate read that the caller makes. Quantities are compared once, while the lines are read;
 * later steps work from the formatted variance. The titles and the cells of a line are two lists
 * in the same column order and have to change together.
 */
#include "details/item_details.h"

#include <QStringList>
#include <QVariant>
#include <utility>

#include "common/formats.h"
#include "common/process_state.h"
#include "lineitems/inventory_reads.h"

namespace veltrane {
namespace {
QString Shown(const Recordset& rs, const char* column) { return rs.Field(column).trimmed().toUpper(); }

QString DateShown(const Recordset& rs, const char* column) {
  // Always read month first, whatever the regional order; a text that is no
  // date is shown as stored rather than failing the whole header.
  return StoredToDisplay(rs.Field(column));
}

// "0.0##" for numbers; an empty text or one that is no number stays as it is.
QString Quantity(const QString& trimmed) {
  // With this pattern 3 becomes 3.0 and 1.2346 becomes 1.235, while a text such as N/A passes
  // through untouched.
  if (!IsNumeric(trimmed)) return trimmed;
  return Format(QVariant(trimmed), QStringLiteral("0.0##"));
}
}  // namespace

std::optional<DetailHeader> ReadDetailHeader(Database& db, const QString& shownNumber) {
  DetailHeader h;
  {
    Recordset rs =
        db.Query(QStringLiteral("SELECT * FROM Header WHERE ItemNumber = ? ORDER BY ID"), {shownNumber.trimmed()});
    // When several rows carry the number, the one with the lowest ID is shown.
    if (!rs.Next()) return std::nullopt;
    h.itemNumber = Shown(rs, "ItemNumber");
    h.itemType = Shown(rs, "ItemType");
    h.status = Shown(rs, "Status");
    h.approvalStatus = Shown(rs, "ApprovalStatus");
    h.orgReqNum = Shown(rs, "OrgReqNum");
    h.createdBy = Shown(rs, "CreatedBy");
    h.orderedBy = Shown(rs, "OrderedBy");
    h.createdOn = DateShown(rs, "CreatedOn");
    h.orderedOn = DateShown(rs, "OrderedOn");
    h.lastUpdatedBy = Shown(rs, "LastUpdatedBy");
    h.lastUpdatedOn = DateShown(rs, "LastUpdatedOn");
    h.submittedBy = Shown(rs, "SubmittedBy");
    h.submittedOn = DateShown(rs, "SubmittedOn");
    h.approvedBy = Shown(rs, "ApprovedBy");
    h.approvedOn = DateShown(rs, "ApprovedOn");
    h.closedBy = Shown(rs, "ClosedBy");
    h.closedOn = DateShown(rs, "ClosedOn");
  }
  return h;
}

QString ReadDetailProject(Database& db, const QString& shownNumber) {
  // Keyless list: its first row in stored order.
  Recordset assoc = db.Query(QStringLiteral("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid LIMIT 1"),
                             {shownNumber.toUpper().trimmed()});
  return assoc.Next() ? Shown(assoc, "Project") : QString();
}

// Both arguments are label texts, and any text that is not blank counts as a closing date, a
// placeholder included. Call it only once the labels hold loaded values.
bool ShowsReopenedNote(const QString& statusShown, const QString& closedOnShown) {
  return statusShown.trimmed().toUpper() == QLatin1String("OPEN") && !closedOnShown.trimmed().isEmpty();
}

std::vector<DetailLine> ReadDetailLines(Database& db, const QString& shownNumber) {
  std::vector<DetailLine> lines;
  // DetailID settles the order of lines that share a line number, so repeated reads list them
  // alike.
  Recordset rs = db.Query(QStringLiteral("SELECT d.* FROM Details d, Header h WHERE d.ReqHeaderID = h.ID AND "
                                         "h.ItemNumber = ? ORDER BY d.LineItem ASC, d.DetailID ASC"),
                          {shownNumber});
  // Fetched once, so all lines of one read share the same number format.
  const QString lineFormat = State().LineNumberFormat;
  while (rs.Next()) {
    DetailLine line;
    line.lineNumber = Format(QVariant(rs.Field("LineItem").trimmed()), lineFormat);
    // The description is looked up by the manufacturer's or vendor's part
    // number on every line, inventoried or general.
    const QString mfgPN = rs.Field("ItemMFGPN").trimmed();
    const QString desc = GetInventoryPartDesc(rs.Field("ItemMFGPN")).trimmed();
    const QString suffix = desc.isEmpty() ? QString() : " : " + desc;
    const QString itemPN = rs.Field("ItemPN").trimmed();
    // Part number AB1 with item part number 77 and description BOLT gives "AB1 (77) : BOLT";
    // without the last two it is just "AB1".
    line.itemText = itemPN.isEmpty() ? mfgPN + suffix : mfgPN + " (" + itemPN + ")" + suffix;
    line.uom = rs.Field("UOM").trimmed();
    const QString qty = rs.Field("Qty").trimmed();
    const QString rqty = rs.Field("RQty").trimmed();
    line.ordered = Quantity(qty);
    line.received = Quantity(rqty);
    // Received minus ordered, so an outstanding line is negative: 4 received of 10 ordered gives
    // -6.0. It is worked out from the stored texts, not from the rounded ones shown beside it.
    line.variance = FormatNumber(Val(rqty) - Val(qty), QStringLiteral("0.0##"));
    line.detailId = rs.Field("DetailID").trimmed();
    line.receiptHistory = rs.Field("RecvHist").trimmed();
    lines.push_back(std::move(line));
  }
  return lines;
}

// Works on the rounded text, so a difference of 0.0004, formatted as 0.0, counts as fully
// received. A negative variance such as -6.0 falls through to no shade.
std::optional<uint32_t> VarianceShade(const QString& varianceText) {
  const double v = Val(varianceText);
  if (v == 0) return 0x00C800u;
  if (v > 0) return 0x00FA00u;
  return std::nullopt;
}

const QStringList& DetailGridTitles() {
  static const QStringList titles = {"Line #", "Item(s)", "UOM", "Ordered Qty.", "Received Qty.", "Variance",
                                     "ID",     "Rh",      ""};
  return titles;
}

QStringList DetailLineCells(const DetailLine& line) {
  // The empty text holds the place of the mark column; without it the receipt history would move
  // from column 8 to column 7.
  return {line.lineNumber, line.itemText, line.uom,  line.ordered,       line.received,
          line.variance,   line.detailId, QString(), line.receiptHistory};
}

QString DetailsClipboardText(const DetailHeader& s, const std::vector<DetailLine>& lines) {
  // Applied to the number, project and name fields; the item, type, statuses and dates go out
  // exactly as passed in.
  auto plain = [](const QString& v) { return v.toUpper().trimmed(); };
  // The order of this array is the order of the header lines in the text.
  const std::pair<const char*, QString> header[] = {
      {"Item: ", s.itemNumber},
      {"Item Type: ", s.itemType},
      {"Status: ", s.status},
      {"Approval Status: ", s.approvalStatus},
      {"Original Req. Number: ", plain(s.orgReqNum)},
      {"Associated Project: ", plain(s.project)},
      {"Created On: ", s.createdOn},
      {"Created By: ", plain(s.createdBy)},
      {"Last Updated On: ", s.lastUpdatedOn},
      {"Last Updated By: ", plain(s.lastUpdatedBy)},
      {"Submitted On: ", s.submittedOn},
      {"Submitted By: ", plain(s.submittedBy)},
      {"Approved On: ", s.approvedOn},
      {"Approved By: ", plain(s.approvedBy)},
      {"Ordered On: ", s.orderedOn},
      {"Ordered By: ", plain(s.orderedBy)},
      {"Closed On: ", s.closedOn},
      {"Closed By: ", plain(s.closedBy)},
  };
  QString text;
  for (const auto& [title, value] : header) text += QLatin1String(title) + value + "\r\n";
  for (const DetailLine& l : lines) {
    // The line's ID and its receipt history are left out of the text.
    text += "Line #" + l.lineNumber + ", " + l.itemText + ", " + l.uom + ", Qty: " + l.ordered +
            ", Received: " + l.received + ", Variance: " + l.variance + "\r\n";
  }
  return text;
}

}  // namespace veltrane
