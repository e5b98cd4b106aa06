#pragma once
// Receiving an order's goods: the lines the receiving window loads, the
// receipt history's text, and the write of a receipt.
//
// A receipt is computed from the quantities the window loaded. Another
// workstation may have received the same order since; a receipt written over
// that one would drop it. So the write first checks that the order's lines,
// their received quantities and histories and the order's approval status
// are still as loaded, and writes nothing when they are not.

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/failure_codes.h"

namespace veltrane {

// One line of an order, as stored, for the receiving grid.
struct ReceivingLine {
  qint64 detailId = 0;
  QString lineItem;  // LineItem as text
  QString mfgPart;   // ItemMFGPN, trimmed
  QString part;      // ItemPN, trimmed: the inventory part, "" on a general line
  QString uom;       // UOM, trimmed
  QString qty;       // Qty, trimmed: ordered
  QString rqty;      // RQty, trimmed: received before this receipt
  QString cost;      // CPU, trimmed; "0.00" for an empty text, "" for Null
  QString type;      // ItemType, trimmed
  QString history;   // RecvHist, trimmed
};

struct ReceivingOrder {
  QString approvalStatus;            // Header.ApprovalStatus, trimmed and upper-cased
  std::vector<ReceivingLine> lines;  // by LineItem
};

// The order with exactly this number and its lines. RM155 after the last
// failed try (reported); nullopt then.
std::optional<ReceivingOrder> LoadReceivingOrder(const QString& itemNumber);

// The three commands that write a receipt.
enum class ReceiptCommand { Save, ReceiveAllAndClose, ReceiveAllNoClose };

// Failure codes: RM154, RM204, RM226.
failure::Code ReceiptFailureCode(ReceiptCommand command);

// One row of the receiving grid when a command writes it.
struct ReceiptRow {
  qint64 detailId = 0;
  QString ordered;      // "Ordered Qty."
  QString received;     // "Received Qty.": the stored total, possibly corrected
  QString pending;      // "Pending": received now
  QString history;      // "RecHist": the history as loaded
  QString packingSlip;  // "PkgList"
  QString loadedRQty;   // RQty as the window loaded it
};

// The date and time that begin a receipt line: today in PreferredDateFormat,
// a blank and the time as "HH:MM:SS AM/PM".
QString CurrentReceiptStamp();
// A day as a receipt line's stamp begins with it (PreferredDateFormat).
QString ReceiptDateText(const QDate& day);
// Whether an override text reads as a date, with or without a time.
bool IsValidOverrideDate(const QString& text);
// "<stamp> - <user> received QTY. <qty as #,###,##0.0##>", with
// " (PL #<slip>)" when the trimmed slip is not empty.
QString ReceiptLineText(const QString& stamp, const QString& user, double qty, const QString& packingSlip = {});
// The history with the receipt line added (CR LF between lines), trimmed.
QString HistoryWithReceipt(const QString& history, const QString& line);

// One receipt line of a history read back: what ReceiptLineText wrote.
struct ReceiptEntry {
  QString stamp;              // the text before the first " - "
  std::optional<QDate> date;  // the stamp's date; none when it reads as no date
  bool hasQuantity = false;   // the line holds "QTY."
  QString quantityText;       // after "QTY." and one blank, up to the next blank
  double quantity = 0;        // its value; 0 when it is no number
};

// Reads one receipt line. The stamp's date is read in PreferredDateFormat,
// the form receiving writes it in, and otherwise as a typed date (an
// overridden receipt date). The quantity is read in the form receiving
// writes it ("1,234.5"), whatever the region; only a text that cannot be
// in that form and reads as a decimal-comma number where the region writes
// one ("2,5", "1.234,5") is read that way.
ReceiptEntry ParseReceiptLine(const QString& line);
// The lines of a history (split at each line break), each read as above;
// blank lines hold no receipt and are left out.
std::vector<ReceiptEntry> ParseReceiptHistory(const QString& history);

// Whether any row's received total is below its ordered quantity.
bool AnyLineOutstanding(const std::vector<ReceiptRow>& rows);

enum class ReceiptWrite { Written, Stale, Failed };

struct ReceiptOutcome {
  ReceiptWrite result = ReceiptWrite::Failed;
  bool anyReceived = false;  // some Pending is not zero
  bool allComplete = true;   // every line's received + pending reaches its ordered quantity
};

// Writes, in one unit: every row's RQty (received + pending, "0.0##") and,
// for each row with a non-zero pending quantity, its history with one receipt
// line stamped `stamp` (Save adds the packing slip); for ReceiveAllNoClose
// also deletes the order's reorder requests. Stale when the stored lines or
// the approval status (`loadedStatus`) differ from what was loaded; nothing is
// written then. Failed after the command's failure code was reported.
ReceiptOutcome WriteReceipt(const QString& itemNumber, const QString& loadedStatus, const std::vector<ReceiptRow>& rows,
                            ReceiptCommand command, const QString& stamp);

// Whether the signed-in user may receive an order of this approval status:
// the rule that enables the main window's receive command.
bool MayReceive(const QString& approvalStatus);

}  // namespace veltrane
