/*
 * Loads an order's lines for receiving, stores what was received and reads the stored history text
 * back into entries. The values that LoadReceivingOrder gave out return in the rows passed to
 * WriteReceipt, which writes only if the database still holds them. Each received quantity raises
 * the line's total and adds one line of text to its history. ReceiptLineText and ParseReceiptLine
 * depend on each other: the " - " and "QTY." that one writes are what the other searches for, so
 * they must change together.
 */
#include "receiving/receipts.h"

#include <QHash>
#include <QRegularExpression>

#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "display/command_rules.h"

namespace veltrane {
namespace {

// One to three decimals: 5 is stored as "5.0" and 2.125 as "2.125".
const QString kQtyPattern = QStringLiteral("0.0##");

}  // namespace

// nullopt means that the read failed. An item number that matches nothing still gives an order,
// with an empty status and no lines.
std::optional<ReceivingOrder> LoadReceivingOrder(const QString& itemNumber) {
  ReceivingOrder order;
  const bool ok = RetryRead(failure::RM155, [&] {
    // The block may run again after a failure, so each try starts empty; otherwise lines read
    // before the break would appear twice.
    order = {};
    Database db = OpenMainDb();
    Recordset h = db.Query(QStringLiteral("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?"), {itemNumber});
    if (h.Next()) order.approvalStatus = h.Field("ApprovalStatus").trimmed().toUpper();
    Recordset rs = db.Query(
        QStringLiteral("SELECT d.DetailID, d.LineItem, d.ItemMFGPN, d.ItemPN, d.UOM, d.Qty, d.RQty, d.CPU, "
                       "d.ItemType, d.RecvHist FROM Details d, Header h "
                       "WHERE d.ReqHeaderID = h.ID AND h.ItemNumber = ? ORDER BY d.LineItem ASC, d.DetailID ASC"),
        {itemNumber});
    while (rs.Next()) {
      ReceivingLine line;
      line.detailId = rs.Value("DetailID").toLongLong();
      line.lineItem = rs.Field("LineItem").trimmed();
      line.mfgPart = rs.Field("ItemMFGPN").trimmed();
      line.part = rs.Field("ItemPN").trimmed();
      line.uom = rs.Field("UOM").trimmed();
      line.qty = rs.Field("Qty").trimmed();
      line.rqty = rs.Field("RQty").trimmed();
      // A NULL cost stays empty, while a stored blank becomes "0.00". The difference matters
      // because the inventory hand-off leaves out rows whose cost is empty.
      if (!rs.IsNull("CPU")) {
        line.cost = rs.Field("CPU").trimmed();
        if (line.cost.isEmpty()) line.cost = QStringLiteral("0.00");
      }
      line.type = rs.Field("ItemType").trimmed();
      line.history = rs.Field("RecvHist").trimmed();
      order.lines.push_back(line);
    }
  });
  if (!ok) return std::nullopt;
  return order;
}

failure::Code ReceiptFailureCode(ReceiptCommand command) {
  switch (command) {
    case ReceiptCommand::Save: return failure::RM154;
    case ReceiptCommand::ReceiveAllAndClose: return failure::RM204;
    case ReceiptCommand::ReceiveAllNoClose: return failure::RM226;
  }
  return {};
}

// The clock is read once, so date and time belong to the same moment even around midnight.
QString CurrentReceiptStamp() {
  const QDateTime now = Now();
  return ReceiptDateText(now.date()) + ' ' + FormatDate(now, QStringLiteral("hh:nn:ss AM/PM"));
}

// Uses the user's preferred format, which is also the first one StampDate tries when it reads a
// stamp back.
QString ReceiptDateText(const QDate& day) {
  return FormatDate(QDateTime(day, QTime(0, 0)), State().PreferredDateFormat);
}

bool IsValidOverrideDate(const QString& text) { return ParseLooseDateTime(text.trimmed()).has_value(); }

// A quantity of 1250 with slip 77 ends in "received QTY. 1,250.0 (PL #77)"; a blank slip leaves
// the bracket out.
QString ReceiptLineText(const QString& stamp, const QString& user, double qty, const QString& packingSlip) {
  QString line = stamp.trimmed() + QStringLiteral(" - ") + user + QStringLiteral(" received QTY. ") +
                 FormatNumber(qty, QStringLiteral("#,###,##0.0##"));
  if (!packingSlip.trimmed().isEmpty()) line += QStringLiteral(" (PL #") + packingSlip.trimmed() + ')';
  return line;
}

// New receipts go at the end, so the history runs in the order of writing, and the first one gets
// no line break before it.
QString HistoryWithReceipt(const QString& history, const QString& line) {
  const QString old = history.trimmed();
  return (old.isEmpty() ? line : old + QStringLiteral("\r\n") + line).trimmed();
}

namespace {

// A quantity as receiving writes it: "," groups three digits, "." is the point.
const QRegularExpression kWrittenQuantity(QStringLiteral(R"(^[+-]?(\d{1,3}(,\d{3})+|\d*)(\.\d*)?$)"));
// A quantity written with a decimal comma, "." grouping.
const QRegularExpression kCommaQuantity(QStringLiteral(R"(^[+-]?(\d{1,3}(\.\d{3})+|\d*)(,\d*)?$)"));
// The time that follows the date in a stamp.
const QRegularExpression kStampTime(QStringLiteral(R"(\s+\d{1,2}:\d{2}(:\d{2})?(\s*[AP]M)?$)"),
                                    QRegularExpression::CaseInsensitiveOption);

// The form that receiving itself writes is tried first, so "1,250" is 1250 even where the comma is
// the decimal sign. Only text that does not fit it is tried as a comma decimal: with that setting
// "1.250,5" gives 1250.5 and "2,5" gives 2.5.
double ReceiptQuantity(QString text) {
  text = text.trimmed();
  if (!kWrittenQuantity.match(text).hasMatch() && State().DecimalSeparator == QLatin1Char(',') &&
      kCommaQuantity.match(text).hasMatch()) {
    return Val(text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')));
  }
  return Val(text.remove(QLatin1Char(',')));
}

// The time is cut off first because the preferred format covers the date alone. That format goes
// before the loose parser so that an ambiguous 03/04 is read in the user's own order of day and
// month. A stamp that neither can read gives nullopt.
std::optional<QDate> StampDate(const QString& stamp) {
  QString date = stamp.trimmed();
  date.remove(kStampTime);
  if (auto d = ParseDateInFormat(date, State().PreferredDateFormat)) return d;
  if (auto dt = ParseLooseDateTime(stamp)) return dt->date();
  return std::nullopt;
}

}  // namespace

// A line without " - " is taken as a stamp from end to end, and a line without "QTY." keeps the
// entry's default quantity fields.
ReceiptEntry ParseReceiptLine(const QString& line) {
  ReceiptEntry entry;
  const qsizetype dash = line.indexOf(QLatin1String(" - "));
  entry.stamp = (dash < 0 ? line : line.left(dash)).trimmed();
  entry.date = StampDate(entry.stamp);
  const qsizetype marker = line.indexOf(QLatin1String("QTY."));
  if (marker >= 0) {
    entry.hasQuantity = true;
    // In "QTY. 1,250.0 (PL #77)" the reading starts at the 1 and stops at the blank before the
    // bracket, giving "1,250.0".
    const qsizetype from = marker + 5;  // the marker and the blank after it
    qsizetype to = from;
    while (to < line.size() && line[to] != QLatin1Char(' ') && line[to] != QLatin1Char('\r')) ++to;
    // A line that ends right after the marker puts the start at or past its end; the check then
    // yields an empty quantity.
    entry.quantityText = from < line.size() ? line.mid(from, to - from) : QString();
    entry.quantity = ReceiptQuantity(entry.quantityText);
  }
  return entry;
}

// Splitting at the line feed and dropping a trailing carriage return reads both kinds of line
// ending. Blank lines give no entry.
std::vector<ReceiptEntry> ParseReceiptHistory(const QString& history) {
  std::vector<ReceiptEntry> entries;
  for (QStringView line : QStringView(history).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    entries.push_back(ParseReceiptLine(line.toString()));
  }
  return entries;
}

// A line received beyond its ordered quantity is not outstanding.
bool AnyLineOutstanding(const std::vector<ReceiptRow>& rows) {
  for (const ReceiptRow& r : rows) {
    if (Val(r.received) < Val(r.ordered)) return true;
  }
  return false;
}

// Comparison and updates share one transaction, so either every row is written or none is. Stale
// means that the stored data no longer matches what was loaded, Failed that the tries were used
// up.
ReceiptOutcome WriteReceipt(const QString& itemNumber, const QString& loadedStatus, const std::vector<ReceiptRow>& rows,
                            ReceiptCommand command, const QString& stamp) {
  ReceiptOutcome outcome;
  const QString user = State().UserName;
  const bool ok = RetryWrite(ReceiptFailureCode(command), [&] {
    // Clears the flags that an earlier, failed try may have set.
    outcome = {};
    Database db = OpenMainDb();
    Transaction unit(db);

    // What is stored now must be what the window loaded.
    bool same = false;
    {
      Recordset h = db.Query(QStringLiteral("SELECT ApprovalStatus FROM Header WHERE ItemNumber = ?"), {itemNumber});
      // A missing header row counts as a mismatch too, so an item that has gone gives Stale.
      same = h.Next() && h.Field("ApprovalStatus").trimmed().toUpper() == loadedStatus.trimmed().toUpper();
    }
    if (same) {
      QHash<qint64, std::pair<QString, QString>> stored;
      Recordset rs = db.Query(QStringLiteral("SELECT d.DetailID, d.RQty, d.RecvHist FROM Details d, Header h "
                                             "WHERE d.ReqHeaderID = h.ID AND h.ItemNumber = ?"),
                              {itemNumber});
      while (rs.Next()) {
        stored.insert(rs.Value("DetailID").toLongLong(), {rs.Field("RQty").trimmed(), rs.Field("RecvHist").trimmed()});
      }
      // The count catches lines added meanwhile, the lookup catches lines replaced, and the two
      // text comparisons catch a receipt that someone else has stored since loading. Without them
      // this write would overwrite that receipt's total and history.
      same = stored.size() == qsizetype(rows.size());
      for (const ReceiptRow& r : rows) {
        const auto it = stored.constFind(r.detailId);
        if (!same || it == stored.constEnd() || it->first != r.loadedRQty.trimmed() ||
            it->second != r.history.trimmed()) {
          same = false;
          break;
        }
      }
    }
    if (!same) {
      // Returning normally tells RetryWrite that the work is done, so a mismatch is not tried
      // again.
      outcome.result = ReceiptWrite::Stale;
      return;  // the unit rolls back: nothing was written
    }

    // Part of the same transaction, so the reorder entries come back if a later update fails.
    if (command == ReceiptCommand::ReceiveAllNoClose) {
      db.Send(QStringLiteral("DELETE FROM InvReorder WHERE ItemNumber = ?"), {itemNumber});
    }
    for (const ReceiptRow& r : rows) {
      // With 4 received, 2.5 pending and 10 ordered, RQty becomes "6.5" and the line counts as
      // incomplete. RQty is rewritten even when nothing is pending, but the history grows only for
      // a non-zero quantity.
      const double pending = Val(r.pending);
      const double total = Val(r.received) + pending;
      db.Send(QStringLiteral("UPDATE Details SET RQty = ? WHERE DetailID = ?"),
              {FormatNumber(total, kQtyPattern), r.detailId});
      if (pending != 0) {
        outcome.anyReceived = true;
        // Packing slips are recorded only by Save; both receive-all commands pass an empty one.
        const QString line =
            ReceiptLineText(stamp, user, pending, command == ReceiptCommand::Save ? r.packingSlip : QString());
        db.Send(QStringLiteral("UPDATE Details SET RecvHist = ? WHERE DetailID = ?"),
                {HistoryWithReceipt(r.history, line), r.detailId});
      }
      if (total < Val(r.ordered)) outcome.allComplete = false;
    }
    unit.Commit();
    outcome.result = ReceiptWrite::Written;
  });
  // The other flags may still hold what the last try had gathered, so look at the result before
  // using them.
  if (!ok) outcome.result = ReceiptWrite::Failed;
  return outcome;
}

// Runs the general command rules on an input built for the purpose and reads off the receive
// command, so this answer follows those rules without a copy of them here. Apart from the status,
// what varies comes from the process state.
bool MayReceive(const QString& approvalStatus) {
  CommandInputs in = CommandInputsFromState();
  in.status = approvalStatus.trimmed();
  in.typeCode = QStringLiteral("PO");
  in.listingRows = 2;
  in.countCaption = QStringLiteral("1");
  ItemCommandStates states;
  try {
    ApplyCommandRules(in, states);
  } catch (const DbError&) {
    return false;  // an access level that is no number grants nothing
  }
  return states.cmdReceive.enabled;
}

}  // namespace veltrane
