/*
 * Gives each receiving test a freshly built order, inventory and user state, and reads results
 * back straight from the databases. SetUp runs the records fixture first, then fixes clock and
 * user, stores the order with its lines under headerId_, and finally builds the inventory that the
 * add-in settings point to. The reading helpers depend on headerId_, kOrder and inventory_, so
 * they work only after SetUp.
 */
#pragma once
// An approved purchase order with an inventoried line ordered 10 and
// received 4, a general line, and an inventoried line received beyond its
// quantity; a reorder request stamped with the order; the inventory add-in
// installed over a parts list; the clock fixed at 12/15/2026 2:05:09 PM.

#include <QDir>

#include "common/clock.h"
#include "common/file_names.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "records/records_fixture.h"

namespace veltrane::test {

inline const QString kOrder = QStringLiteral("PO0000042");

class ReceivingTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    // Tests compare stamps literally, so the time must not move.
    SetClock(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
    State().UserName = "STOREMAN";
    State().UserAccessLevel = "2";
    State().PreferredDateFormat = "MM/DD/YYYY";
    headerId_ = AddItem("PURCHASE ORDER", kOrder, {{"ApprovalStatus", "APPROVED"}, {"Supplier", "ACME SUPPLY"}});
    AddLine(headerId_, 1,
            {{"ItemType", "INVENTORIED ITEM"},
             {"ItemMFGPN", "MFG-100"},
             {"ItemPN", "P-100"},
             {"Qty", "10"},
             {"RQty", "4"},
             {"CPU", "12.50"},
             {"UOM", "EA"}});
    // The grid shows the empty cost as 0.00 and the numeric unit as 12.0.
    AddLine(headerId_, 2, {{"ItemMFGPN", "GASKET SET"}, {"Qty", "3"}, {"RQty", "0"}, {"CPU", ""}, {"UOM", "12"}});
    AddLine(headerId_, 3,
            {{"ItemType", "INVENTORIED ITEM"},
             {"ItemMFGPN", "MFG-200"},
             {"ItemPN", "P-200"},
             {"Qty", "2"},
             {"RQty", "3"},
             {"CPU", "4.00"},
             {"RecvHist", "12/01/2026 09:00:00 AM - DANA received QTY. 3.0"}});
    Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES (?, 'P-100', 'MAIN', 'A1', '5')", {kOrder});
    // Belongs to another order, so tests can see that closing deletes just its own request.
    Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES ('PO0000043', 'P-100', 'MAIN', 'A1', '5')");

    inventory_ = tmp_.Path() + "/inventory";
    QDir().mkpath(inventory_);
    platform::CreateInventoryDatabase(InventoryDb());
    Database inv = Database::Open(InventoryDb());
    // The first entry spells out std::pair because the loop takes the list's type from it.
    for (const auto& [item, active] : {std::pair{"P-100", "YES"}, {"P-200", "CON"}, {"P-300", "NO"}}) {
      inv.Execute("INSERT INTO tItems (Item, ACTIVE) VALUES (?, ?)", {item, active});
    }
    inv.Execute("INSERT INTO Inventory (Item, Warehouse, StockLoc, Quantity) VALUES ('P-100', 'MAIN', 'A1', '7')");
    // Differs from the order line's 12.50, so an updated cost is noticeable.
    inv.Execute(
        "INSERT INTO MfgVend (mItem, CompName, CPU, Type, Active) VALUES ('P-100', 'ACME SUPPLY', '10.00', '2', '1')");
    platform::InstallAddIn({platform::kInventoryProgId, tmp_.Path(), inventory_});
    State().InventoryDataPath = inventory_;
    State().ReceiveUpdatesInventory = true;
  }

  QString InventoryDb() const { return QDir(inventory_).filePath(kInventoryDb); }
  QVariant InventoryScalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(InventoryDb());
    return db.Scalar(sql, params);
  }
  // A column name cannot be bound as a parameter and is therefore joined into the SQL; the values
  // are bound. NULL reads as an empty string.
  QString LineField(int line, const QString& field) {
    return Scalar("SELECT " + field + " FROM Details WHERE LineItem = ? AND ReqHeaderID = ?", {line, headerId_})
        .toString();
  }
  QString HeaderField(const QString& field) {
    return Scalar("SELECT " + field + " FROM Header WHERE ItemNumber = ?", {kOrder}).toString();
  }

  qint64 headerId_ = 0;
  QString inventory_;
};

}  // namespace veltrane::test
