// The databases as they ship: layout, shipped rows, saved queries, and the
// files opened by the sqlite3 command-line tool.

#include <QFile>
#include <QProcess>

#include "common/sql_dialect.h"
#include "schema_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// One table's expected columns. The list is compared in order, so it must follow the CREATE
// statement column by column; the position of a table within the arrays below does not matter,
// since the test sorts both sides.
struct TableLayout {
  const char* table;
  QStringList columns;
};

// A table or column added to the main database needs its entry here too, because the comparison is
// exact both ways: an unlisted table fails just as a missing one does.
const TableLayout kMainLayout[] = {
    {"Header", {"ID",
                "ItemType",
                "ItemNumber",
                "Supplier",
                "SAddress1",
                "SAddress2",
                "SCity",
                "SState",
                "SZip",
                "SCountry",
                "STele",
                "SFax",
                "SAttention",
                "BillTo",
                "BAddress1",
                "BAddress2",
                "BCity",
                "BState",
                "BZip",
                "BCountry",
                "BTele",
                "BFax",
                "BAttention",
                "ShipTo",
                "HAddress1",
                "HAddress2",
                "HCity",
                "HState",
                "HZip",
                "HCountry",
                "HTele",
                "HFax",
                "HAttention",
                "DeliverToName",
                "DeliverToTele",
                "Status",
                "ApprovalStatus",
                "PaymentTerms",
                "ShippingMethod",
                "FOB",
                "Code",
                "DateNeeded",
                "Tax",
                "TaxRate",
                "ShipSameBill",
                "Notes1",
                "Notes2",
                "Notes3",
                "Notes4",
                "CreatedBy",
                "CreatedOn",
                "LastUpdatedBy",
                "LastUpdatedOn",
                "SubmittedBy",
                "SubmittedOn",
                "ApprovedBy",
                "ApprovedOn",
                "ClosedBy",
                "ClosedOn",
                "OrgReqNum",
                "MiscCost",
                "OrderedOn",
                "OrderedBy",
                "PTY"}},
    {"Details",
     {"DetailID", "ReqHeaderID", "LineItem", "ItemType", "ItemPN", "ItemMFGPN", "Desc1", "Desc2", "Desc3", "Desc4",
      "Qty", "UOM", "CPU", "Curr", "CostCenter", "RQty", "VM", "RecvHist"}},
    {"Prefixes", {"ReqPrefix", "POPrefix", "QuotePrefix", "InvoicePrefix"}},
    {"Counters", {"ReqCounter", "POCounter", "QuoteCounter", "InvoiceCounter"}},
    {"LShipMethod", {"ShipMthd"}},
    {"LPmtTerms", {"LPmtTerms"}},
    {"LFOB", {"LFOB"}},
    {"LCode", {"Code"}},
    {"Assoc", {"ItemNumber", "Project"}},
    {"Attach", {"ItemNumber", "AttachTitle", "AttachPath", "AttachPic"}},
    {"DefAttach", {"Supplier", "AttachTitle", "AttachPath", "AttachPic"}},
    {"DefGlobal", {"AttachTitle", "AttachPath", "AttachPic"}},
    {"InvReorder", {"ItemNumber", "Item", "WH", "SL", "RQ"}},
    {"Reports", {"RepTitle", "RepSQL", "MinAccess"}},
    {"Alerts", {"AlertUser", "AlertType", "AlertPr"}},
    {"ArchiveRuns", {"ID", "FileName", "CutOff", "RunOn", "RunBy", "Items"}},
    {"AppLimits", {"Account", "AppLimit"}},
    {"NotifyRules", {"Account", "Rule"}},
    {"DefBT",
     {"Name", "Addr1", "Addr2", "City", "State", "ZIP", "Country", "Telephone", "Fax", "Attn", "DeliverTo", "DTele",
      "SameAsShip", "EnDis"}},
    {"DefST", {"Name", "Addr1", "Addr2", "City", "State", "ZIP", "Country", "Telephone", "Fax", "Attn", "EnDis"}},
};

const TableLayout kSettingsLayout[] = {
    {"eKeys", {"Variable", "Value"}},
    {"ParmKey", {"ParmName", "ParmVal"}},
    {"SUser", {"Suser"}},
    {"Overrides", {"Name", "ORType"}},
};

QStringList TablesOf(Database& db) { return db.TableNames(); }

QString DeclaredType(Database& db, const QString& table, const QString& column) {
  return db.Scalar("SELECT type FROM pragma_table_info(?) WHERE name = ?", {table, column}).toString();
}

// Builds both databases anew for each test, so the tests may insert rows freely and still count on
// the shipped contents at their start.
class ShippedDatabases : public SchemaTest {
 protected:
  // Folder() has to come before CreateDataFolder(): on the server run it puts the server file in
  // the folder, and the databases are then created with that file already in place.
  void SetUp() override {
    SchemaTest::SetUp();
    folder = Folder("data");
    CreateDataFolder(folder);
  }
  // Only the path is kept. Each test opens its own connections, to the main database, the
  // settings, or both.
  QString folder;
};

}  // namespace

TEST_F(ShippedDatabases, HaveEveryTableWithItsColumnsInOrder) {
  // The tuples turn the arrays into plain pointers, which gives both the same type so they fit in
  // one list. The pointer no longer knows its length, hence the separate count.
  for (const auto& [path, layout, count] :
       {std::tuple{MainIn(folder), kMainLayout, std::size(kMainLayout)},
        std::tuple{SettingsIn(folder), kSettingsLayout, std::size(kSettingsLayout)}}) {
    Database db = Database::Open(path);
    QStringList expectedTables;
    for (size_t i = 0; i < count; ++i) {
      expectedTables << layout[i].table;
      // Compares whole lists, so two swapped columns fail as surely as a missing one.
      EXPECT_EQ(db.ColumnNames(layout[i].table), layout[i].columns) << layout[i].table;
    }
    // Both lists are sorted the same way because the order in which tables are created is not
    // under test. Sorting ignores case but the comparison does not, so a table name spelled in
    // another case still fails.
    expectedTables.sort(Qt::CaseInsensitive);
    QStringList actual = TablesOf(db);
    actual.sort(Qt::CaseInsensitive);
    EXPECT_EQ(actual, expectedTables) << path.toStdString();
  }
}

TEST_F(ShippedDatabases, DeclareTheFieldWidthsAndTypes) {
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  };
  // A sample of the declared types, compared as literal text: TEXT(25) and TEXT differ here
  // although SQLite itself enforces no length for either.
  const Case cases[] = {
      {"Header", "ID", "INTEGER"},
      {"Header", "ItemNumber", "TEXT(10)"},
      {"Header", "Supplier", "TEXT(75)"},
      {"Header", "Notes4", "TEXT(80)"},
      {"Header", "MiscCost", "TEXT(25)"},
      {"Header", "OrderedOn", "TEXT(50)"},
      {"Header", "PTY", "TEXT(1)"},
      {"Details", "ReqHeaderID", "INTEGER"},
      {"Details", "LineItem", "INTEGER"},
      {"Details", "ItemPN", "TEXT(70)"},
      {"Details", "CostCenter", "TEXT(20)"},
      {"Details", "VM", "TEXT(1)"},
      {"Details", "RecvHist", "TEXT"},
      {"Attach", "ItemNumber", "TEXT(70)"},
      {"Attach", "AttachPic", "INTEGER"},
      {"DefAttach", "Supplier", "TEXT(255)"},
      {"DefGlobal", "AttachTitle", "TEXT(30)"},
      {"Reports", "RepTitle", "TEXT(80)"},
      {"Reports", "RepSQL", "TEXT"},
      {"AppLimits", "Account", "TEXT(30)"},
      {"NotifyRules", "Rule", "TEXT(30)"},
      {"DefBT", "Name", "TEXT(75)"},
      {"DefBT", "DTele", "TEXT(20)"},
      {"DefST", "EnDis", "TEXT(1)"},
      {"Assoc", "Project", "TEXT(40)"},
      {"Prefixes", "ReqPrefix", "TEXT(2)"},
  };
  SKIP_ON_SERVER("the server keeps no declared widths");
  Database db = Database::Open(MainIn(folder));
  for (const Case& c : cases) EXPECT_EQ(DeclaredType(db, c.table, c.column), c.type) << c.table << "." << c.column;
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(DeclaredType(settings, "Overrides", "Name"), "TEXT(255)");
  EXPECT_EQ(DeclaredType(settings, "Overrides", "ORType"), "TEXT(10)");
}

TEST_F(ShippedDatabases, TextComparesWithoutCaseAndItemNumbersAreUnique) {
  Database db = Database::Open(MainIn(folder));
  db.Execute("INSERT INTO Header (ItemType, ItemNumber, Supplier) VALUES ('REQUISITION', 'RQ0000001', 'Acme')");
  // Both conditions use a different letter case from the stored row ('Acme', 'REQUISITION'), so
  // the row is found only if the columns themselves compare without case.
  EXPECT_EQ(Column(db, "SELECT ItemNumber FROM Header WHERE Supplier = 'ACME' AND ItemType = 'requisition'"),
            QStringList{"RQ0000001"});
  // Another user saving the same number, in any letter case, is refused.
  EXPECT_THROW(db.Execute("INSERT INTO Header (ItemType, ItemNumber) VALUES ('PURCHASE ORDER', 'rq0000001')"), DbError);
  // Items without a number yet do not collide with each other.
  db.Execute("INSERT INTO Header (ItemType) VALUES ('QUOTE')");
  // The second row without a number is the one that matters: a unique index treats NULLs as
  // distinct, whereas an empty text stored in their place would collide here.
  db.Execute("INSERT INTO Header (ItemType) VALUES ('QUOTE')");
  // RQ0000001 and the two quotes make 3; the refused 'rq0000001' must have left no row.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM Header").toInt(), 3);

  Database settings = Database::Open(SettingsIn(folder));
  // The row is stored as DEFTAX, so this lookup shows that the settings database ignores case as
  // well.
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'deftax'").toString(), "0");
}

TEST_F(ShippedDatabases, RefuseTheEmptyTextWhereZeroLengthIsNotAllowed) {
  Database db = Database::Open(MainIn(folder));
  struct Case {
    const char* sql;
    bool accepted;
  };
  // Each refused row has a single empty value, so the refusal can be pinned to that column: in the
  // first three, Name, SameAsShip and EnDis in turn. A single space counts as text and is accepted
  // for Name, while optional columns such as Addr1 and Attn take the empty text.
  const Case cases[] = {
      {"INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES ('', '0', '0')", false},
      {"INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES (' ', '', '0')", false},
      {"INSERT INTO DefBT (Name, SameAsShip, EnDis) VALUES (' ', '0', '')", false},
      {"INSERT INTO DefBT (Name, Addr1, SameAsShip, EnDis) VALUES (' ', '', '0', '0')", true},
      {"INSERT INTO DefST (Name, EnDis) VALUES ('', '0')", false},
      {"INSERT INTO DefST (Name, Attn, EnDis) VALUES ('ACME', '', '1')", true},
      {"INSERT INTO NotifyRules (Account, Rule) VALUES ('', 'NEEDSAPPROVAL')", false},
      {"INSERT INTO NotifyRules (Account, Rule) VALUES ('SMITH', '')", true},
      {"INSERT INTO Alerts (AlertUser, AlertType, AlertPr) VALUES ('', '', '')", true},
  };
  for (const Case& c : cases) {
    if (c.accepted) {
      EXPECT_NO_THROW(db.Execute(c.sql)) << c.sql;
    } else {
      EXPECT_THROW(db.Execute(c.sql), DbError) << c.sql;
    }
  }
  Database settings = Database::Open(SettingsIn(folder));
  // Name must hold text, but ORType may be empty, as the accepted row after this one shows.
  EXPECT_THROW(settings.Execute("INSERT INTO Overrides (Name, ORType) VALUES ('', '1')"), DbError);
  EXPECT_NO_THROW(settings.Execute("INSERT INTO Overrides (Name, ORType) VALUES ('SMITH', '')"));
}

TEST_F(ShippedDatabases, ShipOneNumberingRowTheSwitchesAndTheReportDefinition) {
  Database db = Database::Open(MainIn(folder));
  // Joining the columns into one text checks the values and the row count together: a second row
  // would add a second list entry, and a NULL in any column would turn the whole text into
  // "<null>".
  EXPECT_EQ(
      Column(db, "SELECT ReqPrefix || '|' || POPrefix || '|' || QuotePrefix || '|' || InvoicePrefix FROM Prefixes"),
      QStringList{"RQ|PO|QT|IN"});
  // The counters keep their leading zeros. Stored as numbers they would read "1|1|1|1" and fail.
  EXPECT_EQ(Column(db,
                   "SELECT ReqCounter || '|' || POCounter || '|' || QuoteCounter || '|' || InvoiceCounter "
                   "FROM Counters"),
            QStringList{"0000001|0000001|0000001|0000001"});
  EXPECT_EQ(Column(db, "SELECT RepTitle || '|' || MinAccess FROM Reports"),
            QStringList{"CLOSED PURCHASE ORDERS BY MONTH|0"});
  // The definition is longer than 255 characters, the largest width among the types checked above,
  // so it depends on RepSQL being declared as TEXT without a width.
  const QString sql = db.Scalar("SELECT RepSQL FROM Reports").toString();
  EXPECT_GT(sql.size(), 255);
  EXPECT_FALSE(sql.contains('\'')) << "report definitions store apostrophes as ~";
  for (const char* table :
       {"Header", "Details", "LShipMethod", "LPmtTerms", "LFOB", "LCode", "Assoc", "Attach", "DefAttach", "DefGlobal",
        "InvReorder", "Alerts", "AppLimits", "NotifyRules", "DefBT", "DefST"}) {
    // A table name cannot be a bound parameter, so it is joined into the statement; the names come
    // only from the fixed list above.
    EXPECT_EQ(db.Scalar(QString("SELECT COUNT(*) FROM ") + table).toInt(), 0) << table;
  }

  Database settings = Database::Open(SettingsIn(folder));
  QStringList switches;
  // Gives K1=0 to K20=0 in numeric order. Sorting by name would put K10 before K2, so the rows
  // must also have been inserted in this order.
  for (int k = 1; k <= 20; ++k) switches << "K" + QString::number(k) + "=0";
  // Read in row order, as the settings load does.
  EXPECT_EQ(Column(settings, "SELECT ParmName || '=' || ParmVal FROM ParmKey ORDER BY rowid"), switches);
  EXPECT_EQ(settings.Scalar("SELECT COUNT(*) FROM SUser").toInt(), 0);
  EXPECT_EQ(settings.Scalar("SELECT COUNT(*) FROM Overrides").toInt(), 0);
}

// Each settings row with the value the settings load gives when the row is
// missing (or, for rows a version step adds, the value the step gives).
TEST_F(ShippedDatabases, ShipEverySettingsRowWithItsDefaultAndEveryMarkerOnce) {
  // Values are compared as exact text. An empty string here means a stored empty text, not NULL,
  // which Column() would report as "<null>", and rptFile holds one space rather than nothing.
  const std::pair<const char*, const char*> expected[] = {
      {"OUTFONT", "8"},
      {"OUTCELLWIDTH", "2500"},
      {"OUTBG", "16777215"},
      {"OUTFG", "8388608"},
      {"OUTBG2", "16711680"},
      {"OUTFG2", "16777215"},
      {"REPBG", "16777215"},
      {"FILT1", "OPEN"},
      {"FILT2", "ALL"},
      {"SLOCK", "0"},
      {"DEFTAX", "0"},
      {"DEFRATE", ""},
      {"DAYSOUT", "30"},
      {"rptHeader", "0"},
      {"rptFile", " "},
      {"USECONSTRAINTS", "0"},
      {"SHOWLOCS", "0"},
      {"REGALLOWREQ", "0"},
      {"PNTWIDTH", "660"},
      {"DEFPRINTSIZE", "9"},
      {"PRINTBGCOL", "#EBEBEB"},
      {"ATTACHPRINT", "0"},
      {"ATTACHTYPES", "0000"},
      {"ATTACHASSOC", "1"},
      {"APPREJNOTIFY", "0"},
      {"DISABLML", "0"},
      {"DISABLEMLSUPP", "0"},
      {"DISABLEMLACCT", "0"},
      {"DISABLEMLFREE", "0"},
      {"ALLOWREGML", "1"},
      {"ALLOWROML", "1"},
      {"MLDEFACCOUNT", "0"},
      {"MLDEFFREE", "0"},
      {"MLDEFHTML", "0"},
      {"MLDEFATTACH", "0"},
      {"UGLOBAL", "0"},
      {"POSTALL", "1"},
      {"ILOCL", "0"},
      {"LC1N", "DEFAULT"},
      {"LC2N", "LOCALE 2"},
      {"LC2P", ""},
      {"LC2E", "0"},
      {"WOWAITNOTIFY", "1"},
      {"SACO", "0"},
      {"SACP", "0"},
      {"AUTOGENPO", "1"},
      {"LGFONTPRINT", "NO"},
      {"MULTIKEY", "0"},
      {"RECEXD", "0"},
      {"ALLOWORALL", "0"},
      {"SUPPLYENFORCE", "0"},
      {"LITEMBG1", "15132390"},
      {"LITEMBG2", "16777215"},
      {"LITEMBG3", "14477040"},
      {"BCONF", "NO"},
      {"DEFCURR", ""},
      {"LCFORMAT", "00#"},
      {"FRMAUTO", "1"},
      {"DELTO", "0"},
      {"UIFONTS", "1"},
      {"DEFSORT", "0"},
      {"_WSIZ", "13875"},
      {"_HSIZ", "9360"},
  };
  Database settings = Database::Open(SettingsIn(folder));
  for (const auto& [variable, value] : expected) {
    // Comparing with a one-entry list covers three failures at once: a missing row gives an empty
    // list, a duplicate gives two entries, and a wrong value differs.
    EXPECT_EQ(Column(settings, "SELECT Value FROM eKeys WHERE Variable = ?", {variable}), QStringList{value})
        << variable;
  }
  // Markers() repeats a name for each stored row, so equality with the step names means that no
  // marker is missing and none is doubled.
  EXPECT_EQ(Markers(settings), AllStepNames());
  // A fixed number, so adding a version step fails here until this count and the one in the row
  // total below are both raised.
  EXPECT_EQ(AllStepNames().size(), 23);
  // Nothing else: every row is a setting above or a marker.
  EXPECT_EQ(settings.Scalar("SELECT COUNT(*) FROM eKeys").toInt(), int(std::size(expected)) + 23);
}

// Uses one item with a project but no lines, and one with two lines but no project, so that each
// join in the queries meets both a match and a gap.
TEST_F(ShippedDatabases, SavedQueriesListItemsWithTheirProjectAndThePickLists) {
  Database db = Database::Open(MainIn(folder));
  db.Execute(
      "INSERT INTO Header (ItemType, ItemNumber, Status, MiscCost) VALUES ('REQUISITION', 'RQ0000002', 'OPEN', "
      "'5.00')");
  db.Execute("INSERT INTO Header (ItemType, ItemNumber, Status) VALUES ('PURCHASE ORDER', 'PO0000001', 'CLOSED')");
  // The number is in lower case on purpose: the view must still match it to RQ0000002.
  db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES ('rq0000002', 'PUMP OVERHAUL')");
  // Selecting from Header fills in the generated ID without reading it first. If the number
  // matched no item, the statement would insert nothing and raise no error; the count of joined
  // rows further down would then come out wrong.
  db.Execute(
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemMFGPN) SELECT ID, 1, 'A' FROM Header WHERE ItemNumber = "
      "'PO0000001'");
  db.Execute(
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemMFGPN) SELECT ID, 2, 'B' FROM Header WHERE ItemNumber = "
      "'PO0000001'");

  // One row per item: the Header fields, its key, its project, and its
  // number under the name the searches use.
  Recordset rs = db.Query("SELECT * FROM qryLink ORDER BY \"h.itemnumber\"");
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field("h.itemnumber"), "PO0000001");
  // An item without an Assoc row must stay in the list with an empty project; an inner join would
  // drop it.
  EXPECT_EQ(rs.Field("Project"), "");
  EXPECT_EQ(rs.Field("Status"), "CLOSED");
  ASSERT_TRUE(rs.Next());
  EXPECT_EQ(rs.Field("h.itemnumber"), "RQ0000002");
  EXPECT_EQ(rs.Field("Project"), "PUMP OVERHAUL");
  EXPECT_EQ(rs.Field("MiscCost"), "5.00");
  EXPECT_FALSE(rs.Field("ID").isEmpty());
  // Two items give two rows, although PO0000001 has two lines: the view itself must not multiply
  // items by their details.
  EXPECT_FALSE(rs.Next());
  // The search's join: one row per line, one row for an item without lines.
  EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM qryLink q LEFT JOIN Details d ON q.ID = d.ReqHeaderID").toInt(), 3);

  // Inserted out of alphabetical order, because qryPaymentTerms is read below without an ORDER BY
  // and has to supply the sorting itself.
  for (const char* v : {"NET 30", "COD", "DUE ON RECEIPT"}) db.Execute("INSERT INTO LPmtTerms VALUES (?)", {v});
  db.Execute("INSERT INTO LShipMethod VALUES ('GROUND')");
  db.Execute("INSERT INTO LFOB VALUES ('ORIGIN')");
  db.Execute("INSERT INTO LCode VALUES ('MAINT')");
  EXPECT_EQ(Column(db, "SELECT * FROM qryPaymentTerms"), (QStringList{"COD", "DUE ON RECEIPT", "NET 30"}));
  EXPECT_EQ(Column(db, "SELECT * FROM qryShipMethods"), QStringList{"GROUND"});
  EXPECT_EQ(Column(db, "SELECT * FROM qryFOB"), QStringList{"ORIGIN"});
  EXPECT_EQ(Column(db, "SELECT * FROM qryCode"), QStringList{"MAINT"});
}

TEST_F(SchemaTest, LocatorHoldsOneRowNamingTheFolders) {
  const QString path = tmp.File(kLocatorDb);
  CreateLocatorDatabase(path, "$APP", "/srv/backup");
  Database db = Database::Open(path);
  // "$APP" must come back exactly as passed in: the creator stores the placeholder and does not
  // replace it with a folder. The one-entry list also proves that there is a single row.
  EXPECT_EQ(Column(db, "SELECT ActiveDB || '|' || BackupDB FROM eConfig"), QStringList{"$APP|/srv/backup"});
}

TEST_F(SchemaTest, CreatorsRefuseAnExistingFileAndLeaveNothingHalfMade) {
  const QString path = tmp.File(kMainDb);
  CreateMainDatabase(path);
  // Taken before the refused second call, to show that the refusal leaves the existing database's
  // contents untouched and does not replace them.
  const QString before = Snapshot(path);
  EXPECT_THROW(CreateMainDatabase(path), DbError);
  EXPECT_EQ(Snapshot(path), before);

  // A failure at any point of the creation leaves neither the database nor
  // its work file behind.
  const QString other = tmp.File("other.mdb");
  // Counts the points at which a fault was tried. The first function is the attempt, the second
  // the check after a fault. The comparison after the loop needs the database to exist, so the
  // loop has to end with an attempt that succeeds.
  const int points = FaultLoop(
      [&] {
        // Only DbError is swallowed, the error a failed creation is expected to raise. Any other
        // exception type escapes from the attempt.
        try {
          CreateMainDatabase(other);
        } catch (const DbError&) {}
      },
      [&](int n) {
        // The next attempt depends on this too: a leftover file would make the creator refuse at
        // once, and the later fault points would never be reached.
        EXPECT_FALSE(QFile::exists(other)) << "fault " << n;
        EXPECT_FALSE(QFile::exists(other + ".new")) << "fault " << n;
      });
  // Guards against a loop that passes because hardly any fault was tried.
  EXPECT_GT(points, 10);
  // The database made after all the failed attempts must have the same tables, views and indexes
  // as one made undisturbed.
  EXPECT_EQ(SchemaOf(other), SchemaOf(path));
}

TEST_F(SchemaTest, TheCommandLineToolReadsEveryFile) {
  SKIP_ON_SERVER("the files are SQLite's");
  const QString data = Folder("data");
  CreateDataFolder(data);
  CreateLocatorDatabase(tmp.File(kLocatorDb), "$APP", "$APP");
  struct Case {
    QString path;
    QStringList shows;
  };
  // SQLite keeps the text of CREATE statements and .schema prints it, so these fragments depend on
  // the spelling and spacing used in the creators, such as the space before the bracket.
  const Case cases[] = {
      {MainIn(data),
       {"CREATE TABLE Header (", "MiscCost TEXT(25) COLLATE NOCASE", "RecvHist TEXT COLLATE NOCASE",
        "CREATE UNIQUE INDEX HeaderItemNumber", "CREATE VIEW qryLink", "CREATE TABLE DefBT (",
        "CREATE TABLE AppLimits ("}},
      {SettingsIn(data), {"CREATE TABLE eKeys (", "CREATE TABLE ParmKey (", "CREATE TABLE Overrides ("}},
      {tmp.File(kLocatorDb), {"CREATE TABLE eConfig ("}},
  };
  for (const Case& c : cases) {
    QProcess tool;
    tool.start("sqlite3", {c.path, ".schema"});
    // Waits without a time limit. The result is false if the tool could not be started, so a
    // machine without sqlite3 stops here and not at a puzzling exit code.
    ASSERT_TRUE(tool.waitForFinished(-1));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    for (const QString& s : c.shows)
      EXPECT_TRUE(out.contains(s)) << c.path.toStdString() << " lacks " << s.toStdString();

    tool.start("sqlite3", {c.path, "PRAGMA integrity_check"});
    ASSERT_TRUE(tool.waitForFinished(-1));
    // The integrity check prints the single word "ok" when it finds no damage and a list of
    // problems otherwise; trimming removes the line end.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).trimmed(), "ok");
  }
}

// The shipped definition runs as a custom report runs it: apostrophes back
// from "~", the whole statement upper-cased, then the Access dialect.
TEST_F(ShippedDatabases, ShippedReportDefinitionCountsAndTotalsClosedOrdersByMonth) {
  SKIP_ON_SERVER("report SQL is in the Access dialect, which the SQLite connections speak");
  Database db = Database::Open(MainIn(folder));
  struct Item {
    const char* type;
    const char* number;
    const char* status;
    const char* approval;
    const char* closedOn;
  };
  // Three items should be counted: PO0000001 and PO0000002 in March 2004 and PO0000003 in November
  // 2003. INCOMPLETE still counts as closed, while the cancelled order, the open order and the
  // requisition each test one exclusion.
  const Item items[] = {
      {"PURCHASE ORDER", "PO0000001", "CLOSED", "COMPLETE", "03/15/2004"},
      {"PURCHASE ORDER", "PO0000002", "CLOSED", "INCOMPLETE", "03/02/2004"},
      {"PURCHASE ORDER", "PO0000003", "CLOSED", "COMPLETE", "11/30/2003"},
      {"PURCHASE ORDER", "PO0000004", "CLOSED", "CANCELLED", "03/20/2004"},
      {"PURCHASE ORDER", "PO0000005", "OPEN", "APPROVED", ""},
      {"REQUISITION", "RQ0000001", "CLOSED", "COMPLETE", "03/21/2004"},
  };
  for (const Item& i : items) {
    db.Execute("INSERT INTO Header (ItemType, ItemNumber, Status, ApprovalStatus, ClosedOn) VALUES (?, ?, ?, ?, ?)",
               {i.type, i.number, i.status, i.approval, i.closedOn});
  }
  // The parameters are line number, part, unit price, received quantity and item number. The
  // ordered quantity is fixed at 9.0 and never equals the received one, so a total built from Qty
  // by mistake would show: 9,000.00 instead of 2,000.00 for part A.
  const char* line =
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemMFGPN, Qty, CPU, RQty) "
      "SELECT ID, ?, ?, '9.0', ?, ? FROM Header WHERE ItemNumber = ?";
  db.Execute(line, {1, "A", "1000.00", "2.0", "PO0000001"});  // 2,000.00 received
  db.Execute(line, {2, "B", "2.50", "", "PO0000001"});        // nothing received
  db.Execute(line, {1, "C", "0.125", "4.0", "PO0000002"});    // 0.50
  db.Execute(line, {1, "D", "7.00", "1.0", "PO0000004"});     // cancelled: left out
  db.Execute(line, {1, "E", "3.00", "1.0", "RQ0000001"});     // not an order: left out
  // PO0000003 has no lines: counted, adds nothing.

  QString sql =
      db.Scalar("SELECT RepSQL FROM Reports WHERE RepTitle = ?", {"CLOSED PURCHASE ORDERS BY MONTH"}).toString();
  // Upper-casing the whole statement also changes its column aliases, which is why the fields are
  // read below as MONTH, PURCHASE ORDERS and RECEIVED COST.
  sql = sql.replace('~', '\'').toUpper();
  Recordset rs = db.Query(AccessSql(sql));
  QStringList rows;
  while (rs.Next()) rows << rs.Field("MONTH") + "|" + rs.Field("PURCHASE ORDERS") + "|" + rs.Field("RECEIVED COST");
  // March totals 2,000.00 + 0.00 + 0.50. Rounding the price 0.125 to cents before multiplying by 4
  // would miss the 0.50. The order count is 2 although three lines are joined, so orders must be
  // counted once each. The year comes first in the month text, which puts 2003/11 before 2004/03;
  // the stored dates, compared as text, would sort the other way.
  EXPECT_EQ(rows, (QStringList{"2003/11|1|0.00", "2004/03|2|2,000.50"}));
}
