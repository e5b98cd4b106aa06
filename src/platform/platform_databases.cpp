/*
 * Holds the SQL layout of each database as a constant script and runs the right one into a newly
 * made file. The public creators differ only in the script they pass; the shared helper refuses an
 * existing file, makes the folder, opens the database and commits the layout as one transaction.
 * No rows are inserted, so the caller fills the tables afterwards.
 */
#include "platform/platform_databases.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "common/database.h"

namespace veltrane::platform {
namespace {

// Throws DbError for an existing file or a folder that cannot be made, before the database is
// opened.
void CreateWithLayout(const QString& path, const char* ddl) {
  // Checked before opening, so that a layout is never run against a database that already holds
  // data.
  if (QFileInfo::exists(path)) {
    throw DbError("Veltrane.Platform", SQLITE_CANTOPEN, "Database '" + path + "' already exists.");
  }
  // mkpath makes missing parents as well and succeeds when the folder is already there.
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    throw DbError("Veltrane.Platform", SQLITE_CANTOPEN, "Could not create the folder of '" + path + "'.");
  }
  Database db = Database::Open(path, true);
  // SQLite includes table creation in transactions, so the tables of a script appear together at
  // the commit. Declared after db, the transaction is also destroyed before it.
  Transaction unit(db);
  db.ExecuteScript(QString::fromUtf8(ddl));
  unit.Commit();
}

// The unique index takes over the column's NOCASE collation, so "Retry_Count" and "RETRY_COUNT"
// are the same key and the second insert fails. SitePath has no such collation and compares with
// regard to case.
const char* const kHostSystemDdl = R"sql(
CREATE TABLE tKeys (
  KeyName TEXT COLLATE NOCASE,
  KeyValue TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX tKeysKeyName ON tKeys (KeyName);
CREATE TABLE tSites (
  SiteID INTEGER PRIMARY KEY,
  SiteName TEXT COLLATE NOCASE,
  SitePath TEXT
);
CREATE TABLE CompInfo (
  InfoNo INTEGER PRIMARY KEY,
  InfoText TEXT
);
CREATE TABLE SupportInfo (
  InfoNo INTEGER PRIMARY KEY,
  InfoText TEXT
);
)sql";

// empno is an alias of SQLite's row id and unique in EMPS, whereas usites has no key and accepts
// the same account and site repeatedly. AUTOINCREMENT keeps the number of a deleted reminder or
// alert from being given out again.
const char* const kHostUserDdl = R"sql(
CREATE TABLE EMPS (
  empno INTEGER PRIMARY KEY,
  Account TEXT COLLATE NOCASE,
  EmpName TEXT COLLATE NOCASE,
  Title TEXT COLLATE NOCASE,
  Class TEXT COLLATE NOCASE,
  Role TEXT COLLATE NOCASE,
  WorkPhone TEXT COLLATE NOCASE,
  CellPhone TEXT COLLATE NOCASE,
  EMail TEXT COLLATE NOCASE
);
CREATE TABLE usites (
  empno INTEGER,
  siteid INTEGER,
  role INTEGER
);
CREATE TABLE tReminders (
  RemID INTEGER PRIMARY KEY AUTOINCREMENT,
  RemUser TEXT COLLATE NOCASE,
  StartDate TEXT,
  DueDate TEXT,
  Subject TEXT,
  CalStyle INTEGER,
  ProgId TEXT COLLATE NOCASE,
  ItemRef TEXT COLLATE NOCASE,
  Account TEXT COLLATE NOCASE,
  CreatedBy TEXT COLLATE NOCASE,
  ReminderFolder TEXT,
  RemText TEXT
);
CREATE TABLE tAlerts (
  AlertID INTEGER PRIMARY KEY AUTOINCREMENT,
  Recipient TEXT COLLATE NOCASE,
  SenderAccount TEXT COLLATE NOCASE,
  SenderName TEXT COLLATE NOCASE,
  Product TEXT COLLATE NOCASE,
  DueDate TEXT,
  Priority INTEGER,
  Message TEXT,
  ProgId TEXT COLLATE NOCASE,
  ItemRef TEXT COLLATE NOCASE,
  ReminderFolder TEXT
);
)sql";

// "E-Mail" needs its quotes here and in every query, since the hyphen would otherwise read as a
// minus sign. No foreign key ties matrix_t to Listing.
const char* const kContactsDataDdl = R"sql(
CREATE TABLE Listing (
  ListingID INTEGER PRIMARY KEY AUTOINCREMENT,
  Company_Name TEXT COLLATE NOCASE,
  Category TEXT COLLATE NOCASE,
  Address1 TEXT COLLATE NOCASE,
  Address2 TEXT COLLATE NOCASE,
  City TEXT COLLATE NOCASE,
  State TEXT COLLATE NOCASE,
  ZipCode TEXT COLLATE NOCASE,
  Country TEXT COLLATE NOCASE,
  Telephone TEXT COLLATE NOCASE,
  Fax TEXT COLLATE NOCASE,
  EMail TEXT COLLATE NOCASE,
  Vendor_Number TEXT COLLATE NOCASE,
  Rating TEXT COLLATE NOCASE
);
CREATE TABLE matrix_t (
  vnum TEXT COLLATE NOCASE,
  "E-Mail" TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Title TEXT COLLATE NOCASE
);
)sql";

// Neither table has a key or an index, so repeated entries are accepted.
const char* const kContactsProgramDdl = R"sql(
CREATE TABLE tStateTbl (
  State TEXT COLLATE NOCASE
);
CREATE TABLE tCountryTbl (
  Country TEXT COLLATE NOCASE
);
)sql";

// e_ID is an ordinary column without a uniqueness rule; a lookup by it may find several rows.
const char* const kEquipmentDdl = R"sql(
CREATE TABLE Curr (
  CurrType TEXT COLLATE NOCASE
);
CREATE TABLE Units (
  Unit TEXT COLLATE NOCASE
);
CREATE TABLE CostCenters (
  Account TEXT COLLATE NOCASE
);
CREATE TABLE Equip (
  e_ID TEXT COLLATE NOCASE,
  eDescription TEXT COLLATE NOCASE,
  eManufacturer TEXT COLLATE NOCASE,
  eModel TEXT COLLATE NOCASE,
  eLocation TEXT COLLATE NOCASE
);
)sql";

// The view sorts by the column's NOCASE collation, which puts "alpha" before "Beta"; a plain
// binary order would reverse them. It gives out only the names, not the description or status.
const char* const kMaintenanceDdl = R"sql(
CREATE TABLE Projects (
  PrjName TEXT COLLATE NOCASE,
  PrjDescription TEXT COLLATE NOCASE,
  PrjStatus TEXT COLLATE NOCASE
);
CREATE VIEW qryProjects AS SELECT PrjName FROM Projects ORDER BY PrjName;
CREATE TABLE OPENWO (
  WONum TEXT COLLATE NOCASE,
  wUser TEXT COLLATE NOCASE,
  wSTAT TEXT COLLATE NOCASE,
  wDesc TEXT COLLATE NOCASE
);
CREATE TABLE WOParts (
  WONum TEXT COLLATE NOCASE,
  PART TEXT COLLATE NOCASE,
  Qty TEXT COLLATE NOCASE
);
)sql";

// Quantities, costs and dates are TEXT and compare as such: "10" sorts before "9" unless a query
// casts them. "Desc" is quoted because DESC is an SQL keyword. tItems allows an item once
// regardless of case, while the index on MfgVend is not unique, so an item can have several
// manufacturer rows.
const char* const kInventoryDdl = R"sql(
CREATE TABLE tItems (
  Item TEXT COLLATE NOCASE,
  "Desc" TEXT COLLATE NOCASE,
  OrderDetails TEXT COLLATE NOCASE,
  UnitofMeasure TEXT COLLATE NOCASE,
  Currency TEXT COLLATE NOCASE,
  costcenter TEXT COLLATE NOCASE,
  UseWHCC TEXT COLLATE NOCASE,
  Expires TEXT COLLATE NOCASE,
  DAR TEXT COLLATE NOCASE,
  ACTIVE TEXT COLLATE NOCASE,
  ImagePath TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX tItemsItem ON tItems (Item);
CREATE TABLE MfgVend (
  mItem TEXT COLLATE NOCASE,
  CompName TEXT COLLATE NOCASE,
  OrgPartNo TEXT COLLATE NOCASE,
  Model TEXT COLLATE NOCASE,
  CPU TEXT COLLATE NOCASE,
  Type TEXT COLLATE NOCASE,
  LeadTime TEXT COLLATE NOCASE,
  Active TEXT COLLATE NOCASE
);
CREATE INDEX MfgVendItem ON MfgVend (mItem);
CREATE TABLE Inventory (
  Item TEXT COLLATE NOCASE,
  Warehouse TEXT COLLATE NOCASE,
  StockLoc TEXT COLLATE NOCASE,
  Quantity TEXT COLLATE NOCASE,
  ReOrderPT TEXT COLLATE NOCASE,
  DateReceived TEXT COLLATE NOCASE
);
CREATE TABLE tWH (
  Warehouse TEXT COLLATE NOCASE,
  CostCenter TEXT COLLATE NOCASE
);
CREATE TABLE tAssoc (
  aItem TEXT COLLATE NOCASE,
  AssocItem TEXT COLLATE NOCASE
);
CREATE TABLE tRecv (
  RecvID INTEGER PRIMARY KEY AUTOINCREMENT,
  Item TEXT COLLATE NOCASE,
  Qty TEXT COLLATE NOCASE,
  UnitCost TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  DocNumber TEXT COLLATE NOCASE,
  DateReceived TEXT COLLATE NOCASE
);
)sql";

// Unlike tKeys, this table has no unique index, so one Variable may occur in several rows.
const char* const kInventoryControlDdl = R"sql(
CREATE TABLE eKeys (
  Variable TEXT COLLATE NOCASE,
  Value TEXT COLLATE NOCASE
);
)sql";

}  // namespace

// The path is used as given here and in the creators below; none of them checks that the file name
// suits the layout.
void CreateHostSystemDatabase(const QString& path) { CreateWithLayout(path, kHostSystemDdl); }
void CreateHostUserDatabase(const QString& path) { CreateWithLayout(path, kHostUserDdl); }
void CreateContactsDataDatabase(const QString& path) { CreateWithLayout(path, kContactsDataDdl); }
void CreateContactsProgramDatabase(const QString& path) { CreateWithLayout(path, kContactsProgramDdl); }
void CreateEquipmentDatabase(const QString& path) { CreateWithLayout(path, kEquipmentDdl); }
void CreateMaintenanceDatabase(const QString& path) { CreateWithLayout(path, kMaintenanceDdl); }
void CreateInventoryDatabase(const QString& path) { CreateWithLayout(path, kInventoryDdl); }
void CreateInventoryControlDatabase(const QString& path) { CreateWithLayout(path, kInventoryControlDdl); }

}  // namespace veltrane::platform
