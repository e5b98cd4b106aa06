/*
 * Builds new main, settings and locator databases from SQL scripts. Each creator hands a build
 * function to CreateDatabaseFile, which runs it in one transaction and, for a database kept as a
 * file, renames the finished work file into place. The main and settings builders write a base
 * layout and then run the first stepsToRun entries of VersionSteps(), so the same code gives
 * today's layout or an older one. Both walk the same steps but pass RunVersionStep only their own
 * database, and it skips statements meant for the other. The order matters: base tables first,
 * then the steps, then the main views or, for settings, a marker after each step.
 */
#include "schema/schema.h"

#include "records/item_types.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <stdexcept>

#include "common/database.h"
#include "common/file_names.h"
#include "common/settings_table.h"
#include "schema/schema_upgrade.h"

namespace veltrane {
namespace {

// ---------------------------------------------------------------------------
// The base layout: the oldest layout the version steps start from.

// Header's fields from ItemType to Notes4 are the column list every writer
// of an item begins with, in this order. MiscCost, OrderedOn, OrderedBy and
// PTY come later from the version steps, appended in that order.
const char* const kMainBaseDdl = R"sql(
CREATE TABLE Header (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ItemType TEXT(50) COLLATE NOCASE,
  ItemNumber TEXT(10) COLLATE NOCASE,
  Supplier TEXT(75) COLLATE NOCASE,
  SAddress1 TEXT(120) COLLATE NOCASE,
  SAddress2 TEXT(120) COLLATE NOCASE,
  SCity TEXT(50) COLLATE NOCASE,
  SState TEXT(50) COLLATE NOCASE,
  SZip TEXT(20) COLLATE NOCASE,
  SCountry TEXT(50) COLLATE NOCASE,
  STele TEXT(30) COLLATE NOCASE,
  SFax TEXT(30) COLLATE NOCASE,
  SAttention TEXT(50) COLLATE NOCASE,
  BillTo TEXT(75) COLLATE NOCASE,
  BAddress1 TEXT(120) COLLATE NOCASE,
  BAddress2 TEXT(120) COLLATE NOCASE,
  BCity TEXT(50) COLLATE NOCASE,
  BState TEXT(50) COLLATE NOCASE,
  BZip TEXT(20) COLLATE NOCASE,
  BCountry TEXT(50) COLLATE NOCASE,
  BTele TEXT(30) COLLATE NOCASE,
  BFax TEXT(30) COLLATE NOCASE,
  BAttention TEXT(50) COLLATE NOCASE,
  ShipTo TEXT(75) COLLATE NOCASE,
  HAddress1 TEXT(120) COLLATE NOCASE,
  HAddress2 TEXT(120) COLLATE NOCASE,
  HCity TEXT(50) COLLATE NOCASE,
  HState TEXT(50) COLLATE NOCASE,
  HZip TEXT(20) COLLATE NOCASE,
  HCountry TEXT(50) COLLATE NOCASE,
  HTele TEXT(30) COLLATE NOCASE,
  HFax TEXT(30) COLLATE NOCASE,
  HAttention TEXT(50) COLLATE NOCASE,
  DeliverToName TEXT(50) COLLATE NOCASE,
  DeliverToTele TEXT(20) COLLATE NOCASE,
  Status TEXT(50) COLLATE NOCASE,
  ApprovalStatus TEXT(50) COLLATE NOCASE,
  PaymentTerms TEXT(50) COLLATE NOCASE,
  ShippingMethod TEXT(50) COLLATE NOCASE,
  FOB TEXT(50) COLLATE NOCASE,
  Code TEXT(50) COLLATE NOCASE,
  DateNeeded TEXT(10) COLLATE NOCASE,
  Tax TEXT(1) COLLATE NOCASE,
  TaxRate TEXT(10) COLLATE NOCASE,
  ShipSameBill TEXT(1) COLLATE NOCASE,
  Notes1 TEXT(80) COLLATE NOCASE,
  Notes2 TEXT(80) COLLATE NOCASE,
  Notes3 TEXT(80) COLLATE NOCASE,
  Notes4 TEXT(80) COLLATE NOCASE,
  CreatedBy TEXT(50) COLLATE NOCASE,
  CreatedOn TEXT(50) COLLATE NOCASE,
  LastUpdatedBy TEXT(50) COLLATE NOCASE,
  LastUpdatedOn TEXT(50) COLLATE NOCASE,
  SubmittedBy TEXT(50) COLLATE NOCASE,
  SubmittedOn TEXT(50) COLLATE NOCASE,
  ApprovedBy TEXT(50) COLLATE NOCASE,
  ApprovedOn TEXT(50) COLLATE NOCASE,
  ClosedBy TEXT(50) COLLATE NOCASE,
  ClosedOn TEXT(50) COLLATE NOCASE,
  OrgReqNum TEXT(10) COLLATE NOCASE
);
-- The numbering tests a number before using it; under several users that
-- test alone can let two items share a number, which this index refuses.
CREATE UNIQUE INDEX HeaderItemNumber ON Header (ItemNumber COLLATE NOCASE);

CREATE TABLE Details (
  DetailID INTEGER PRIMARY KEY AUTOINCREMENT,
  ReqHeaderID INTEGER,
  LineItem INTEGER,
  ItemType TEXT(50) COLLATE NOCASE,
  ItemPN TEXT(70) COLLATE NOCASE,
  ItemMFGPN TEXT(50) COLLATE NOCASE,
  Desc1 TEXT(255) COLLATE NOCASE,
  Desc2 TEXT(255) COLLATE NOCASE,
  Desc3 TEXT(255) COLLATE NOCASE,
  Desc4 TEXT(255) COLLATE NOCASE,
  Qty TEXT(50) COLLATE NOCASE,
  UOM TEXT(50) COLLATE NOCASE,
  CPU TEXT(50) COLLATE NOCASE,
  Curr TEXT(30) COLLATE NOCASE,
  CostCenter TEXT(20) COLLATE NOCASE,
  RQty TEXT(50) COLLATE NOCASE
);
CREATE INDEX DetailsReqHeaderID ON Details (ReqHeaderID);

CREATE TABLE Prefixes (
  ReqPrefix TEXT(2) COLLATE NOCASE,
  POPrefix TEXT(2) COLLATE NOCASE,
  QuotePrefix TEXT(2) COLLATE NOCASE,
  InvoicePrefix TEXT(2) COLLATE NOCASE
);

CREATE TABLE Counters (
  ReqCounter TEXT COLLATE NOCASE,
  POCounter TEXT COLLATE NOCASE,
  QuoteCounter TEXT COLLATE NOCASE,
  InvoiceCounter TEXT COLLATE NOCASE
);

CREATE TABLE LShipMethod (
  ShipMthd TEXT(50) COLLATE NOCASE
);
CREATE TABLE LPmtTerms (
  LPmtTerms TEXT(50) COLLATE NOCASE
);
CREATE TABLE LFOB (
  LFOB TEXT(50) COLLATE NOCASE
);
CREATE TABLE LCode (
  Code TEXT(50) COLLATE NOCASE
);

CREATE TABLE Assoc (
  ItemNumber TEXT(50) COLLATE NOCASE,
  Project TEXT(40) COLLATE NOCASE
);
CREATE INDEX AssocItemNumber ON Assoc (ItemNumber);

CREATE TABLE Attach (
  ItemNumber TEXT(70) COLLATE NOCASE,
  AttachTitle TEXT(30) COLLATE NOCASE,
  AttachPath TEXT(255) COLLATE NOCASE,
  AttachPic INTEGER
);
CREATE INDEX AttachItemNumber ON Attach (ItemNumber);

CREATE TABLE InvReorder (
  ItemNumber TEXT COLLATE NOCASE,
  Item TEXT COLLATE NOCASE,
  WH TEXT COLLATE NOCASE,
  SL TEXT COLLATE NOCASE,
  RQ TEXT COLLATE NOCASE
);

CREATE TABLE Reports (
  RepTitle TEXT(80) COLLATE NOCASE,
  RepSQL TEXT COLLATE NOCASE,
  MinAccess TEXT(1) COLLATE NOCASE
);

-- The look-up window lists a pick list through these.
CREATE VIEW qryPaymentTerms AS SELECT LPmtTerms FROM LPmtTerms ORDER BY LPmtTerms;
CREATE VIEW qryShipMethods AS SELECT ShipMthd FROM LShipMethod ORDER BY ShipMthd;
CREATE VIEW qryFOB AS SELECT LFOB FROM LFOB ORDER BY LFOB;
CREATE VIEW qryCode AS SELECT Code FROM LCode ORDER BY Code;
)sql";

// One row per item with its Header fields, its key and its project. Header
// and Assoc both have ItemNumber, so the item's number also goes by the name
// "h.itemnumber", the name the searches read and order by. The server fixes
// "h.*" to the columns Header has when the view is made, so the view is made
// again after the version steps that add columns.
const char* const kMainViews = R"sql(
DROP VIEW IF EXISTS qryLink;
CREATE VIEW qryLink AS
  SELECT h.*, h.ItemNumber AS "h.itemnumber",
         (SELECT a.Project FROM Assoc a WHERE a.ItemNumber = h.ItemNumber LIMIT 1) AS Project
  FROM Header h;
)sql";

// eKeys also holds the step markers, as rows named after the step, such as "V35" with the value
// "1". The Overrides table is absent here because step V25 creates it.
const char* const kSettingsBaseDdl = R"sql(
CREATE TABLE eKeys (
  Variable TEXT COLLATE NOCASE,
  Value TEXT COLLATE NOCASE
);
-- Settings are found by name whatever its letter case; one row per name.
CREATE UNIQUE INDEX eKeysVariable ON eKeys (Variable);

CREATE TABLE ParmKey (
  ParmName TEXT COLLATE NOCASE,
  ParmVal TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ParmKeyParmName ON ParmKey (ParmName);

CREATE TABLE SUser (
  Suser TEXT COLLATE NOCASE
);
)sql";

// The version steps work on the main and settings databases only, so this is the locator's whole
// layout. Nothing in the table limits it to one row; CreateLocatorDatabase keeps that rule by
// inserting just one.
const char* const kLocatorDdl = R"sql(
CREATE TABLE eConfig (
  ActiveDB TEXT(255) COLLATE NOCASE,
  BackupDB TEXT(255) COLLATE NOCASE
);
)sql";

}  // namespace

// Only qryLink is dropped and made again; the pick-list views belong to the base layout and stay
// as they are. The DROP has IF EXISTS, so the same script serves a new database, which has no
// qryLink yet, and an upgraded one.
void RemakeMainViews(Database& db) { db.ExecuteScript(QString::fromUtf8(kMainViews)); }

namespace {

// Needs an empty database: the base script creates its tables without IF NOT EXISTS.
void BuildMainBase(Database& db) {
  db.ExecuteScript(QString::fromUtf8(kMainBaseDdl));
  // The values are matched to the columns by position, so the item types must stay in the order
  // requisition, purchase order, quote, invoice.
  db.Execute("INSERT INTO Prefixes (ReqPrefix, POPrefix, QuotePrefix, InvoicePrefix) VALUES (?, ?, ?, ?)",
             {ItemTypes()[kTypeRequisition].shippedPrefix, ItemTypes()[kTypePurchaseOrder].shippedPrefix,
              ItemTypes()[kTypeQuote].shippedPrefix, ItemTypes()[kTypeInvoice].shippedPrefix});
  // The counters are text columns, so the leading zeros of the seven digits are kept as written.
  db.Execute("INSERT INTO Counters (ReqCounter, POCounter, QuoteCounter, InvoiceCounter) VALUES (?, ?, ?, ?)",
             {"0000001", "0000001", "0000001", "0000001"});
}

// Must run before the steps, which add their own settings rows and markers to eKeys.
void BuildSettingsBase(Database& db) {
  db.ExecuteScript(QString::fromUtf8(kSettingsBaseDdl));
  // The rows that ship hold what the settings load gives when they are
  // missing, so a new installation behaves as documented for defaults.
  for (const auto& [variable, value] : SettingsWrittenBy("")) {
    // A plain INSERT, so a name listed twice, even in another letter case, is refused by the
    // unique index and ends the build.
    db.Execute("INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {variable, value});
  }
  // Every permission switch ships off, as a missing switch reads.
  for (int k = 1; k <= 20; ++k) {
    // The switches are read in row order, so they go in by number. Sorted as text, K10 would come
    // before K2.
    db.Execute("INSERT INTO ParmKey (ParmName, ParmVal) VALUES (?, ?)", {"K" + QString::number(k), "0"});
  }
}

// Index in VersionSteps() of the step named, or the number of steps for "".
size_t StepIndex(const QString& stepName) {
  const auto& steps = VersionSteps();
  // An empty name means every step is to run.
  if (stepName.isEmpty()) return steps.size();
  for (size_t i = 0; i < steps.size(); ++i) {
    // The index found is also the number of steps that come before the named one. For "V35" it is
    // 5: V15, V20, V25, V30 and V33 run, V35 does not.
    if (steps[i].name.compare(stepName.trimmed(), Qt::CaseInsensitive) == 0) return i;
  }
  // A name that is not in the list, such as "V36", is refused and not rounded to a neighbouring
  // step.
  throw std::invalid_argument("unknown version step: " + stepName.toStdString());
}

void BuildMain(Database& db, size_t stepsToRun) {
  BuildMainBase(db);
  for (size_t i = 0; i < stepsToRun; ++i) {
    // A failed statement ends the build here, whereas UpgradeDataFolder counts it and carries on.
    RunVersionStep(VersionSteps()[i], &db, nullptr, OnStatementFailure::Throw);
  }
  // Needed even when stepsToRun is 0, since the base script does not create qryLink.
  RemakeMainViews(db);
}

// Steps whose statements all concern the main database, such as V33, still pass through here,
// because their markers are kept in the settings database.
void BuildSettings(Database& db, size_t stepsToRun) {
  BuildSettingsBase(db);
  for (size_t i = 0; i < stepsToRun; ++i) {
    RunVersionStep(VersionSteps()[i], nullptr, &db, OnStatementFailure::Throw);
    // Without the marker, UpgradeDataFolder would take the step as not yet run and run it again on
    // a new installation.
    WriteStepMarker(db, VersionSteps()[i].name);
  }
}

// The empty suffix is the database itself; the others are the side files SQLite keeps next to it.
// They must go too, because SQLite could apply a leftover journal to a new file of the same name.
// A file that does not exist is simply passed over.
void RemoveDatabaseFiles(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + suffix);
}

// Builds the file under a temporary name and gives it its real name only
// when complete.
void CreateDatabaseFile(const QString& path, const std::function<void(Database&)>& build) {
  if (Database::Exists(path)) {
    throw DbError("Veltrane.Schema", SQLITE_CANTOPEN, "Database '" + path + "' already exists.");
  }
  if (Database::IsServerBacked(path)) {
    // The server builds the whole schema in one unit: all of it or nothing.
    Database db = Database::Open(path, true);
    Transaction unit(db);
    build(db);
    unit.Commit();
    return;
  }
  // The work file lies in the same folder as the final one, so the rename does not have to copy
  // between drives.
  const QString work = path + ".new";
  // Clears what an interrupted run may have left, since the base script would fail on tables that
  // already exist.
  RemoveDatabaseFiles(work);
  try {
    {
      // The inner block ends the transaction and this handle before CloseConnections is called.
      Database db = Database::Open(work, true);
      Transaction unit(db);
      build(db);
      unit.Commit();
    }
    // The work file's connection writes its journal back before the rename.
    Database::CloseConnections();
    // QFile::rename does not overwrite: if a file has appeared at the path since the check above,
    // it returns false and that file is kept.
    if (!QFile::rename(work, path)) {
      throw DbError("Veltrane.Schema", SQLITE_CANTOPEN, "Could not create database '" + path + "'.");
    }
  } catch (...) {
    // Connections are closed first because Windows does not let an open database file be deleted.
    // The exception is then passed on unchanged, whatever its type.
    Database::CloseConnections();
    RemoveDatabaseFiles(work);
    throw;
  }
}

// Both databases get the same stepsToRun, so the markers in the settings match the steps run on
// the main database.
void CreateFolderDatabases(const QString& folder, size_t stepsToRun) {
  // mkpath also makes missing parent folders and succeeds when the folder is already there.
  if (!QDir().mkpath(folder)) {
    throw DbError("Veltrane.Schema", SQLITE_CANTOPEN, "Could not create folder '" + folder + "'.");
  }
  CreateDatabaseFile(QDir(folder).filePath(kMainDb), [&](Database& db) { BuildMain(db, stepsToRun); });
  CreateDatabaseFile(QDir(folder).filePath(kSettingsDb), [&](Database& db) { BuildSettings(db, stepsToRun); });
}

}  // namespace

void BuildMainLayout(Database& db) { BuildMain(db, VersionSteps().size()); }
void BuildSettingsLayout(Database& db) { BuildSettings(db, VersionSteps().size()); }

// For a database kept as a file, the folder must already exist; only CreateFolderDatabases makes
// it.
void CreateMainDatabase(const QString& path) {
  CreateDatabaseFile(path, [](Database& db) { BuildMain(db, VersionSteps().size()); });
}

void CreateSettingsDatabase(const QString& path) {
  CreateDatabaseFile(path, [](Database& db) { BuildSettings(db, VersionSteps().size()); });
}

// Both paths are stored as given, so "$APP" goes into the row unexpanded.
void CreateLocatorDatabase(const QString& path, const QString& activeDb, const QString& backupDb) {
  CreateDatabaseFile(path, [&](Database& db) {
    db.ExecuteScript(QString::fromUtf8(kLocatorDdl));
    // The paths are bound as parameters, so an apostrophe in a folder name needs no special
    // treatment.
    db.Execute("INSERT INTO eConfig (ActiveDB, BackupDB) VALUES (?, ?)", {activeDb, backupDb});
  });
}

QString MainFileLayout() {
  // The static is filled by the first call, and C++ makes other threads wait for it. If the work
  // throws, nothing is kept and the next call tries again. The temporary folder is removed when
  // the lambda ends.
  static const QString layout = [] {
    QTemporaryDir folder;
    if (!folder.isValid()) throw DbError("Veltrane.Schema", SQLITE_CANTOPEN, "Could not make a temporary folder.");
    const QString path = QDir(folder.path()).filePath(QString::fromLatin1(kMainDb));
    CreateMainDatabase(path);
    return Database::OpenReadOnly(path).Layout();
  }();
  return layout;
}

void CreateDataFolder(const QString& folder) { CreateFolderDatabases(folder, VersionSteps().size()); }

void CreateDatabasesAsBefore(const QString& folder, const QString& stepName) {
  // Refused here because StepIndex would take an empty name as "run every step" and build today's
  // layout in place of an old one.
  if (stepName.trimmed().isEmpty()) throw std::invalid_argument("a version step name is needed");
  CreateFolderDatabases(folder, StepIndex(stepName));
}

}  // namespace veltrane
