/*
 * Builds an inventory folder and a contacts folder under the test's temporary folder, creates the
 * add-in databases in them and points the process state at both. The code under test finds the
 * add-ins through those state paths, so a test can simulate an absent or unreadable add-in by
 * changing a path. The helpers open the databases by the fixture's own folder names and keep
 * working after such a change. Requests, headers and lines live in the main database, which the
 * base fixture provides.
 */
#pragma once
// A data folder (on the server in the server run) with the inventory and
// contacts add-ins' databases beside it, and helpers that fill them.

#include <QDir>

#include "common/file_names.h"
#include "platform/automation.h"
#include "platform/platform_databases.h"
#include "records/records_fixture.h"

namespace veltrane::test {

class SiblingsTest : public RecordsTest {
 protected:
  // The databases are created before their paths are published and before the add-in is
  // registered, so nothing is pointed at a folder that is still empty.
  void SetUp() override {
    RecordsTest::SetUp();
    inventory_ = tmp_.Path() + "/inventory";
    contacts_ = tmp_.Path() + "/contacts";
    platform::CreateInventoryDatabase(QDir(inventory_).filePath(kInventoryDb));
    platform::CreateInventoryControlDatabase(QDir(inventory_).filePath(kInventoryControlDb));
    platform::CreateContactsDataDatabase(QDir(contacts_).filePath(kContactsDb));
    State().InventoryDataPath = inventory_;
    State().ContactsDataPath = contacts_;
    platform::InstallAddIn({platform::kInventoryProgId, tmp_.Path() + "/inventory-program", inventory_});
  }

  int Inventory(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::Open(QDir(inventory_).filePath(kInventoryDb));
    return db.Execute(sql, params);
  }
  QVariant InventoryScalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::Open(QDir(inventory_).filePath(kInventoryDb));
    return db.Scalar(sql, params);
  }
  // Adds a row and does not change an existing one, so set a variable once per test.
  void Control(const QString& variable, const QString& value) {
    Database db = Database::Open(QDir(inventory_).filePath(kInventoryControlDb));
    db.Execute("INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {variable, value});
  }
  void Contacts(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::Open(QDir(contacts_).filePath(kContactsDb));
    db.Execute(sql, params);
  }
  // The currency is always lower-case 'usd', so a document line showing USD proves the
  // upper-casing. orderDetails comes last here but third in the column list, which the parameter
  // list below has to follow.
  void AddPart(const QString& item, const QString& desc, const QString& unit = "EA", const QString& useWHCC = "NO",
               const QString& costCenter = "MAINT", const QString& expires = "NO", const QString& dar = "0",
               const QString& orderDetails = "") {
    Inventory(
        "INSERT INTO tItems (Item, \"Desc\", OrderDetails, UnitofMeasure, Currency, costcenter, UseWHCC, Expires, DAR) "
        "VALUES (?, ?, ?, ?, 'usd', ?, ?, ?, ?)",
        {item, desc, orderDetails, unit, costCenter, useWHCC, expires, dar});
  }
  // Type "1" is a maker, "2" and "3" are vendors. A supplier with active "0" is passed over when
  // one is chosen.
  void AddSupplier(const QString& item, const QString& company, const QString& partNo, const QString& cpu,
                   const QString& type, const QString& lead = "5", const QString& model = "",
                   const QString& active = "1") {
    Inventory(
        "INSERT INTO MfgVend (mItem, CompName, OrgPartNo, Model, CPU, Type, LeadTime, Active) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {item, company, partNo, model, cpu, type, lead, active});
  }
  // Each call adds a batch, also for a place that has one. The default date is years old, so pass
  // a recent one for an expiring part whose stock should count.
  void AddStock(const QString& item, const QString& wh, const QString& sl, const QString& qty, const QString& point,
                const QString& received = "01/15/2020") {
    Inventory(
        "INSERT INTO Inventory (Item, Warehouse, StockLoc, Quantity, ReOrderPT, DateReceived) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {item, wh, sl, qty, point, received});
  }
  void AddCompany(const QString& name, const QString& rating, const QString& city = "") {
    Contacts(
        "INSERT INTO Listing (Company_Name, Address1, City, State, ZipCode, Country, Telephone, Fax, Rating) "
        "VALUES (?, '1 main st', ?, 'oh', '44101', 'usa', '555-0100', '555-0101', ?)",
        {name, city, rating});
  }
  // An empty number makes the request pending. Writing the row directly skips the
  // one-request-per-part rule of InvOrder, so a part can have several.
  void AddRequest(const QString& item, const QString& wh, const QString& sl, const QString& rq,
                  const QString& number = "") {
    Exec("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES (?, ?, ?, ?, ?)", {number, item, wh, sl, rq});
  }
  // The field goes into the SQL as text and must be a column name. A missing document reads as
  // empty, just like an empty field.
  QString Header(const QString& number, const QString& field) {
    return Scalar("SELECT " + field + " FROM Header WHERE ItemNumber = ?", {number}).toString();
  }
  // Gives one value without any ordering, so it suits documents with a single line.
  QString Line(const QString& number, const QString& field) {
    return Scalar("SELECT d." + field + " FROM Details d, Header h WHERE d.ReqHeaderID = h.ID AND h.ItemNumber = ?",
                  {number})
        .toString();
  }

  QString inventory_, contacts_;
};

}  // namespace veltrane::test
