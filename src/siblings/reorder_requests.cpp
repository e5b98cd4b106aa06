#include "siblings/reorder_requests.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "siblings/reorder_document.h"

namespace veltrane {
namespace {

constexpr double kSecondsPerDay = 86400;

// REQOPT 1: reorder when the stock is at its point, not only below it.
bool ReorderAtPoint() {
  Database control = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryControlDb));
  Recordset rs = control.Query("SELECT Value FROM eKeys WHERE Variable = 'REQOPT'");
  if (!rs.Next()) return false;
  const double option = RoundHalfEven(Val(rs.Field("Value")));
  return option == 1;
}

// A batch counts while it is younger than the part's DAR days. A date that
// cannot be read counts as old.
bool Fresh(const QString& received, double darDays) {
  const std::optional<QDate> date = ParseStoredDate(received.trimmed());
  if (!date) return false;
  const double ageSeconds = QDateTime(*date, QTime(0, 0)).secsTo(Now());
  return darDays * kSecondsPerDay > ageSeconds;
}

struct PendingRow {
  QString item, warehouse, stockLocation, quantity;
};

bool StillPending(Database& db, const PendingRow& row) {
  // Compared with Nulls as empty text: a row filed without a place still
  // matches itself.
  return db
      .Query(
          "SELECT Item FROM InvReorder WHERE (ItemNumber IS NULL OR ItemNumber = '') "
          "AND COALESCE(Item, '') = ? AND COALESCE(WH, '') = ? AND COALESCE(SL, '') = ? LIMIT 1",
          {row.item, row.warehouse, row.stockLocation})
      .Next();
}

void DeletePending(Database& db, const QString& part) {
  if (part.isEmpty()) {
    db.Execute("DELETE FROM InvReorder WHERE (ItemNumber IS NULL OR ItemNumber = '') AND (Item IS NULL OR Item = '')");
    return;
  }
  db.Execute("DELETE FROM InvReorder WHERE (ItemNumber IS NULL OR ItemNumber = '') AND Item = ?", {part});
}

// A line's quantity holds 50 characters, as the line editor's box does.
constexpr int kLineQuantityLength = 50;

// A quantity an automatic line can order: a number written as digits with
// at most one point, above 0 as the line stores it (three decimals), and
// short enough for the line both as passed and as stored.
bool OrderableQuantity(const QString& text) {
  static const QRegularExpression number(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
  const QString quantity = text.trimmed();
  if (quantity.size() > kLineQuantityLength || !number.match(quantity).hasMatch()) return false;
  const QString stored = Format(quantity, QStringLiteral("0.0##"));
  return stored.size() <= kLineQuantityLength && Val(stored) > 0;
}

// A request whose quantity no line can order is logged with that quantity
// and goes; the rows removed are that request's own.
void RemoveUnorderable(Database& db, const PendingRow& row) {
  const int removed = db.Execute(
      "DELETE FROM InvReorder WHERE (ItemNumber IS NULL OR ItemNumber = '') AND COALESCE(Item, '') = ? "
      "AND COALESCE(WH, '') = ? AND COALESCE(SL, '') = ? AND COALESCE(RQ, '') = ?",
      {row.item, row.warehouse, row.stockLocation, row.quantity});
  if (removed == 0) return;
  LogActivity("NOTICE: reorder request for part " + row.item.trimmed() + " at " + row.warehouse.trimmed() + " " +
              row.stockLocation.trimmed() + " removed: its quantity \"" + row.quantity +
              "\" is not a quantity to order.");
}

// An open item of any type holds a line of the part not yet received in full.
bool PartOnOrder(Database& db, const QString& part) {
  return db
      .Query(
          "SELECT D.ItemPN FROM Details D, Header H WHERE H.ID = D.ReqHeaderID AND D.ItemPN = ? "
          "AND D.ItemType = 'INVENTORIED ITEM' AND H.Status = 'OPEN' AND D.Qty <> D.RQty LIMIT 1",
          {part})
      .Next();
}

}  // namespace

bool FileReorderRequest(const QString& part, const QString& warehouse, const QString& stockLocation,
                        const QString& quantity) {
  return TryOnce([&] {
    Database db = OpenMainDb();
    // The test and the insert are one unit: two add-ins filing the same part
    // at once leave one row.
    Transaction unit(db);
    if (db.Query("SELECT Item FROM InvReorder WHERE Item = ? LIMIT 1", {part}).Next()) return;
    db.Execute("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES ('', ?, ?, ?, ?)",
               {part, warehouse, stockLocation, quantity});
    unit.Commit();
  });
}

std::optional<bool> IsBelowReorderPoint(const QString& part, const QString& warehouse, const QString& stockLocation) {
  if (part.trimmed().isEmpty()) return false;
  if (State().InventoryDataPath.trimmed().isEmpty()) return true;
  try {
    const bool atPoint = ReorderAtPoint();
    Database inventory = Database::Open(QDir(State().InventoryDataPath).filePath(kInventoryDb));
    bool expires = false;
    double darDays = 0;
    {
      Recordset rs = inventory.Query("SELECT Expires, DAR FROM tItems WHERE Item = ?", {part});
      if (rs.Next()) {
        expires = rs.Field("Expires").trimmed() == QLatin1String("YES");
        darDays = Val(rs.Field("DAR"));
      }
    }
    Recordset rs = inventory.Query(
        "SELECT Quantity, ReOrderPT, DateReceived FROM Inventory WHERE Item = ? AND Warehouse = ? AND StockLoc = ?",
        {part, warehouse, stockLocation});
    bool any = false;
    double total = 0, point = 0;
    while (rs.Next()) {
      if (expires && !Fresh(rs.Field("DateReceived"), darDays)) continue;
      total += Val(rs.Field("Quantity"));
      point = any ? std::max(point, Val(rs.Field("ReOrderPT"))) : Val(rs.Field("ReOrderPT"));
      any = true;
    }
    // An expiring part with no fresh batch at the place has nothing usable:
    // reorder. A part that does not expire and has no stock row there was
    // never stocked there: nothing to reorder.
    if (!any) return expires;
    return atPoint ? point >= total : point > total;
  } catch (const DbError&) { return std::nullopt; }
}

void ProcessReorderRequests() {
  RetryRead(failure::RM163, [&] {
    Database db = OpenMainDb();
    // A handled request stays while its document is open, also once a
    // converted requisition's order carries it under the order's number.
    db.Execute(
        "DELETE FROM InvReorder WHERE ItemNumber IS NOT NULL AND ItemNumber <> '' "
        "AND ItemNumber NOT IN (SELECT ItemNumber FROM Header WHERE Status = 'OPEN' AND ItemNumber IS NOT NULL) "
        "AND ItemNumber NOT IN (SELECT OrgReqNum FROM Header WHERE Status = 'OPEN' AND OrgReqNum IS NOT NULL)");

    std::vector<PendingRow> pending;
    {
      Recordset rs = db.Query("SELECT Item, WH, SL, RQ FROM InvReorder WHERE ItemNumber IS NULL OR ItemNumber = ''");
      while (rs.Next()) pending.push_back({rs.Field("Item"), rs.Field("WH"), rs.Field("SL"), rs.Field("RQ")});
    }
    for (const PendingRow& row : pending) {
      // An earlier row of this run may have deleted or stamped it.
      if (!StillPending(db, row)) continue;
      if (!OrderableQuantity(row.quantity)) {
        RemoveUnorderable(db, row);
        continue;
      }
      const std::optional<bool> below = IsBelowReorderPoint(row.item, row.warehouse, row.stockLocation);
      if (!below) continue;
      const QString part = row.item.trimmed();
      if (!*below || (!State().BypassPartNumberCheck.On() && PartOnOrder(db, part))) {
        DeletePending(db, part);
        continue;
      }
      CreateReorderDocument(part, row.quantity.trimmed(), row.warehouse.trimmed(), row.stockLocation.trimmed());
    }
  });
}

}  // namespace veltrane
