// The version steps on old installations: what each step does to existing
// rows, running each step once, statement failures, and failures to open.

#include "schema_fixture.h"
#include "support/scripted_ui.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// An installation from before V15 with items, lines and attachments as the
// old program wrote them (no MiscCost, no VM ...).
void AddOldItems(const QString& folder) {
  Database db = Database::Open(MainIn(folder));
  db.Execute(
      "INSERT INTO Header (ItemType, ItemNumber, Supplier, Status, ApprovalStatus, Notes1, ClosedOn) "
      "VALUES ('PURCHASE ORDER', 'PO0000007', 'ACME SUPPLY', 'CLOSED', 'COMPLETE', 'FIRST', '03/15/2004')");
  db.Execute(
      "INSERT INTO Header (ItemType, ItemNumber, Supplier, Status, ApprovalStatus) "
      "VALUES ('REQUISITION', 'RQ0000003', 'BOLT CO', 'OPEN', 'NOT APPROVED')");
  const QVariant po = db.Scalar("SELECT ID FROM Header WHERE ItemNumber = 'PO0000007'");
  const QVariant rq = db.Scalar("SELECT ID FROM Header WHERE ItemNumber = 'RQ0000003'");
  const char* line =
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemMFGPN, Qty, CPU, CostCenter, RQty) "
      "VALUES (?, ?, 'GENERAL ITEM', ?, '2.0', '10.00', ?, '2.0')";
  db.Execute(line, {po, 1, "MFG-1", QVariant()});
  db.Execute(line, {po, 2, "MFG-2", ""});
  db.Execute(line, {po, 3, "MFG-3", "   "});
  db.Execute(line, {rq, 1, "MFG-9", "SHOP"});
  const char* attach =
      "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES ('PO0000007', ?, ?, ?)";
  db.Execute(attach, {"DRAWING", "/DOCS/DRAWING.DOC", 5});
  db.Execute(attach, {"MANUAL", "/docs/manual.docx", 5});
  db.Execute(attach, {"COSTS", "/DOCS/COSTS.XLSX", 5});
  db.Execute(attach, {"SHEET", "/DOCS/OLD.XLS", 5});
  db.Execute(attach, {"QUOTE", "/DOCS/QUOTE.PDF", 5});
  db.Execute(attach, {"PHOTO", "/DOCS/PUMP.JPG", 2});
  db.Execute(attach, {"NOTE", "/DOCS/NOTE.TXT", 4});
  db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES ('RQ0000003', 'BOILER')");
  db.Execute("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES ('RQ0000003', 'PART-1', 'MAIN', 'A1', '4')");
}

// The fields the old program wrote, so a comparison shows nothing lost.
QStringList OldRows(const QString& folder) {
  Database db = Database::Open(MainIn(folder));
  QStringList rows;
  rows << Column(
      db,
      "SELECT ID || '|' || ItemType || '|' || ItemNumber || '|' || Supplier || '|' || Status || '|' || "
      "ApprovalStatus || '|' || COALESCE(Notes1, '') || '|' || COALESCE(ClosedOn, '') FROM Header ORDER BY ID");
  rows << Column(db,
                 "SELECT DetailID || '|' || ReqHeaderID || '|' || LineItem || '|' || ItemMFGPN || '|' || Qty || "
                 "'|' || CPU || '|' || RQty FROM Details ORDER BY DetailID");
  rows << Column(db, "SELECT ItemNumber || '|' || AttachTitle || '|' || AttachPath FROM Attach ORDER BY AttachTitle");
  rows << Column(db, "SELECT ItemNumber || '|' || Project FROM Assoc");
  rows << Column(db, "SELECT ItemNumber || '|' || Item || '|' || WH || '|' || SL || '|' || RQ FROM InvReorder");
  return rows;
}

class Upgrade : public SchemaTest {
 protected:
  QString OldFolder(const QString& before) {
    const QString folder = Folder("old-" + before);
    CreateDatabasesAsBefore(folder, before);
    return folder;
  }
  // Index in VersionSteps() of a step.
  static int StepPosition(const QString& name) { return int(AllStepNames().indexOf(name)); }
};

}  // namespace

TEST_F(Upgrade, OldFixturesStandJustBeforeTheirStep) {
  const QString folder = OldFolder("V35");
  Database main = Database::Open(MainIn(folder));
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Markers(settings), (QStringList{"V15", "V20", "V25", "V30", "V33"}));
  EXPECT_TRUE(main.TableExists("Alerts"));
  EXPECT_FALSE(main.TableExists("DefAttach"));
  EXPECT_TRUE(main.ColumnNames("Header").contains("MiscCost"));
  EXPECT_FALSE(main.ColumnNames("Header").contains("PTY"));
  EXPECT_FALSE(settings.Scalar("SELECT 1 FROM eKeys WHERE Variable = 'ATTACHPRINT'").isValid());

  const QString oldest = OldFolder("V15");
  Database oldMain = Database::Open(MainIn(oldest));
  Database oldSettings = Database::Open(SettingsIn(oldest));
  EXPECT_TRUE(Markers(oldSettings).isEmpty());
  EXPECT_FALSE(oldMain.TableExists("DefBT"));
  EXPECT_FALSE(oldMain.ColumnNames("Details").contains("VM"));
  EXPECT_FALSE(oldSettings.TableExists("Overrides"));

  EXPECT_THROW(CreateDatabasesAsBefore(Folder("x"), "V99"), std::invalid_argument);
}

TEST_F(Upgrade, FreshFolderIsAlreadyCurrentAndASecondRunChangesNothing) {
  const QString folder = Folder("fresh");
  CreateDataFolder(folder);
  const QString before = FolderSnapshot(folder);
  const FolderUpgrade result = UpgradeDataFolder(folder);
  EXPECT_TRUE(result.stepsRun.isEmpty());
  EXPECT_EQ(FolderSnapshot(folder), before);
}

// On the server the reads in the items' case-blind order (the listing both
// ways, the tree by number or by supplier first) can take that order from an
// index instead of computing each item's key at every read: on a new
// database and on one brought up from before the indexes.
TEST_F(Upgrade, TheItemOrdersCanBeReadFromAnIndexOnTheServer) {
  if (!OnServer()) GTEST_SKIP() << "SQLite's case-blind columns are indexed in their own order";
  const QString fresh = Folder("fresh");
  CreateDataFolder(fresh);
  const QString old = OldFolder("V72");
  const FolderUpgrade upgrade = UpgradeDataFolder(old);
  EXPECT_EQ(upgrade.stepsRun, QStringList{"V72"});
  EXPECT_EQ(upgrade.failedStatements, 0);
  struct Case {
    const char* name;
    QStringList columns;
    const char* direction;
    const char* index;
  };
  const Case cases[] = {
      {"listing", {"h.ItemNumber"}, " ASC", "headeritemnumberkey"},
      {"listing, latest first", {"h.ItemNumber"}, " DESC", "headeritemnumberkey"},
      {"tree by date", {"h.ItemNumber", "MiscCost"}, "", "headeritemnumberkey"},
      {"tree by supplier", {"h.Supplier", "h.ItemNumber", "MiscCost"}, "", "headersupplierkey"},
  };
  for (const QString& folder : {fresh, old}) {
    Database db = Database::Open(MainIn(folder));
    for (const Case& c : cases) {
      SCOPED_TRACE((QString(folder == fresh ? "new database, " : "upgraded database, ") + c.name).toStdString());
      QStringList order;
      for (const QString& column : c.columns) order << db.CaseBlindOrder(column) + c.direction;
      // A few rows are cheaper to sort than to look up: the planner is told
      // to shun both, so only an index of the very order can serve.
      Transaction unit(db);
      db.Execute("SET LOCAL enable_seqscan = off");
      db.Execute("SET LOCAL enable_sort = off");
      const QString plan = Column(db, "EXPLAIN SELECT h.ID FROM Header h ORDER BY " + order.join(", ")).join("\n");
      EXPECT_TRUE(plan.contains(QLatin1String(c.index))) << plan.left(300).toStdString();
    }
  }
}

// An account that may not define the sort key's function still upgrades without a failed statement, and its reads sort
// by the case-blind type's own order.
TEST_F(Upgrade, WithoutTheRightToDefineTheKeyTheUpgradePassesAndTheOrderFallsBack) {
  if (!OnServer()) GTEST_SKIP() << "a server account's rights";
  const QString folder = Folder("plain");
  CreateDataFolder(folder);
  {
    Database db = Database::Open(MainIn(folder));
    for (const char* number : {"po-3", "PO-1", "rq-2", "Po-2"}) {
      db.Execute(
          "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus) VALUES (?, 'QUOTE', 'OPEN', 'NOT "
          "APPROVED')",
          {number});
    }
    Database settings = Database::Open(SettingsIn(folder));
    settings.Execute("DELETE FROM eKeys WHERE Variable = 'V72'");
  }
  UseAccountWithoutFunctionRight(folder);

  const FolderUpgrade upgrade = UpgradeDataFolder(folder);
  EXPECT_EQ(upgrade.stepsRun, QStringList{"V72"});
  EXPECT_EQ(upgrade.failedStatements, 0);
  Database db = Database::Open(MainIn(folder));
  EXPECT_FALSE(db.Layout().contains("nocase_key"));
  EXPECT_EQ(Column(db, "SELECT ItemNumber FROM Header h ORDER BY " + db.CaseBlindOrder("h.ItemNumber") + " DESC"),
            (QStringList{"rq-2", "po-3", "Po-2", "PO-1"}));
}

TEST_F(Upgrade, OldInstallationComesOutCurrentWithItsRowsIntactAndFilled) {
  const QString folder = OldFolder("V15");
  AddOldItems(folder);
  const QStringList oldRows = OldRows(folder);

  State().ActivePath = folder;
  ASSERT_TRUE(UpgradeDatabases());

  // The same layout as a new installation: every step's tables and columns,
  // appended columns in the order archives rely on.
  const QString fresh = Folder("fresh");
  CreateDataFolder(fresh);
  EXPECT_EQ(SchemaOf(MainIn(folder)), SchemaOf(MainIn(fresh)));
  EXPECT_EQ(SchemaOf(SettingsIn(folder)), SchemaOf(SettingsIn(fresh)));

  EXPECT_EQ(OldRows(folder), oldRows);

  Database db = Database::Open(MainIn(folder));
  EXPECT_EQ(Column(db, "SELECT MiscCost FROM Header ORDER BY ID"), (QStringList{"0.00", "0.00"}));
  EXPECT_EQ(Column(db,
                   "SELECT OrderedOn FROM Header UNION ALL SELECT OrderedBy FROM Header UNION ALL "
                   "SELECT PTY FROM Header"),
            QStringList(6, "<null>"));
  EXPECT_EQ(Column(db, "SELECT VM FROM Details ORDER BY DetailID"), QStringList(4, "M"));
  EXPECT_EQ(Column(db, "SELECT CostCenter FROM Details ORDER BY DetailID"),
            (QStringList{"NONE", "NONE", "NONE", "SHOP"}));
  EXPECT_EQ(Column(db, "SELECT RecvHist FROM Details"), QStringList(4, "<null>"));
  EXPECT_EQ(Column(db, "SELECT AttachTitle || '=' || AttachPic FROM Attach ORDER BY AttachTitle"),
            (QStringList{"COSTS=7", "DRAWING=8", "MANUAL=8", "NOTE=4", "PHOTO=2", "QUOTE=6", "SHEET=7"}));
  EXPECT_EQ(Column(db, "SELECT RepTitle FROM Reports"), QStringList{"CLOSED PURCHASE ORDERS BY MONTH"});

  // The settings rows the steps insert, with the rows that shipped before.
  const QString freshRows = Snapshot(SettingsIn(fresh));
  EXPECT_EQ(Snapshot(SettingsIn(folder)), freshRows);
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Markers(settings), AllStepNames());

  // Running it again adds no row, no column and no marker.
  const QString after = FolderSnapshot(folder);
  ASSERT_TRUE(UpgradeDatabases());
  EXPECT_EQ(FolderSnapshot(folder), after);
}

// A step whose marker got lost runs again over rows written since: it fills
// only what it finds unfilled, and keeps settings already stored.
TEST_F(Upgrade, StepsFillOnlyRowsTheyFindUnfilledAndKeepExistingSettings) {
  const QString folder = OldFolder("V55");
  AddOldItems(folder);
  {
    Database db = Database::Open(MainIn(folder));
    db.Execute("UPDATE Header SET MiscCost = '12.50' WHERE ItemNumber = 'PO0000007'");
    db.Execute("UPDATE Details SET VM = 'V' WHERE ItemMFGPN = 'MFG-2'");
    db.Execute(
        "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES ('RQ0000003', 'X', '/A.EXE', 1)");
    Database settings = Database::Open(SettingsIn(folder));
    settings.Execute("DELETE FROM eKeys WHERE Variable IN ('V15', 'V20')");
    // Settings an administrator already changed, stored in another case.
    settings.Execute("UPDATE eKeys SET Variable = 'disablml', Value = '1' WHERE Variable = 'DISABLML'");
    settings.Execute("INSERT INTO eKeys (Variable, Value) VALUES ('BCONF', 'YES')");
  }
  const FolderUpgrade result = UpgradeDataFolder(folder);
  EXPECT_EQ(result.stepsRun, (QStringList{"V15", "V20", "V55", "V57", "V60", "V61", "V65", "V70", "V71", "V72"}));
  EXPECT_EQ(result.failedStatements, 0);

  Database db = Database::Open(MainIn(folder));
  EXPECT_EQ(Column(db, "SELECT MiscCost FROM Header ORDER BY ID"), (QStringList{"12.50", "0.00"}));
  EXPECT_EQ(Column(db, "SELECT VM FROM Details ORDER BY DetailID"), (QStringList{"M", "V", "M", "M"}));
  EXPECT_EQ(Column(db, "SELECT AttachPic FROM Attach WHERE AttachTitle = 'X'"), QStringList{"1"});
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Column(settings,
                   "SELECT Variable || '=' || Value FROM eKeys WHERE Variable IN ('bConf', 'DISABLML') "
                   "ORDER BY rowid"),
            (QStringList{"disablml=1", "BCONF=YES"}));
  EXPECT_EQ(Markers(settings), AllStepNames());
}

TEST_F(Upgrade, LocalesUpgradeBothFolders) {
  const QString first = OldFolder("V15");
  const QString second = Folder("locale2");
  CreateDatabasesAsBefore(second, "V60");
  State().ActivePath = first;
  State().Locale2Path = second;

  State().LocalesEnabled = false;
  ASSERT_TRUE(UpgradeDatabases());
  {
    Database s2 = Database::Open(SettingsIn(second));
    EXPECT_FALSE(Markers(s2).contains("V60")) << "second locale left alone while locales are off";
  }

  State().LocalesEnabled = true;
  ASSERT_TRUE(UpgradeDatabases());
  Database s1 = Database::Open(SettingsIn(first));
  Database s2 = Database::Open(SettingsIn(second));
  EXPECT_EQ(Markers(s1), AllStepNames());
  EXPECT_EQ(Markers(s2), AllStepNames());
  Database m2 = Database::Open(MainIn(second));
  EXPECT_TRUE(m2.ColumnNames("Details").contains("RecvHist"));
}

// A failing statement is skipped: the step's other statements and its marker
// are still written, and the steps after it still run.
TEST_F(Upgrade, AFailingStatementDoesNotStopItsStep) {
  const VersionStep& v40 = *FindVersionStep("V40");
  ASSERT_EQ(v40.statements.size(), 10u);
  const QStringList mailRows{"DISABLML",  "DISABLEMLSUPP", "DISABLEMLACCT", "DISABLEMLFREE", "ALLOWREGML",
                             "ALLOWROML", "MLDEFACCOUNT",  "MLDEFFREE",     "MLDEFHTML",     "MLDEFATTACH"};
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const QString folder = Folder("v40-" + QString::number(k));
    CreateDatabasesAsBefore(folder, "V40");
    // Before V40's statements: one marker read per earlier step, then V40's.
    faults::FailAt(StepPosition("V40") + 1 + k, faults::Kind::Statement);
    const FolderUpgrade result = UpgradeDataFolder(folder);
    ASSERT_TRUE(faults::Fired());
    faults::Clear();
    EXPECT_EQ(result.failedStatements, 1);

    Database settings = Database::Open(SettingsIn(folder));
    QStringList expected = mailRows;
    expected.removeAt(k - 1);
    EXPECT_EQ(Column(settings, "SELECT Variable FROM eKeys WHERE Variable IN ('" + mailRows.join("','") +
                                   "') "
                                   "ORDER BY rowid"),
              expected);
    EXPECT_EQ(Markers(settings).count("V40"), 1);
    EXPECT_EQ(Markers(settings).count("V70"), 1);
  }

  // A table that could not be made: the rest of V15 is done and marked.
  const QString folder = OldFolder("V15");
  AddOldItems(folder);
  faults::FailAt(2, faults::Kind::Statement);  // V15's marker read, then CREATE DefBT
  const FolderUpgrade result = UpgradeDataFolder(folder);
  faults::Clear();
  EXPECT_EQ(result.failedStatements, 1);
  Database main = Database::Open(MainIn(folder));
  EXPECT_FALSE(main.TableExists("DefBT"));
  EXPECT_TRUE(main.TableExists("DefST"));
  EXPECT_EQ(Column(main, "SELECT DISTINCT VM FROM Details"), QStringList{"M"});
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Markers(settings), AllStepNames());
}

TEST_F(Upgrade, AStepWhoseMarkerWasNotWrittenRunsAgainWithoutDoubling) {
  const QString folder = OldFolder("V40");
  const VersionStep& v40 = *FindVersionStep("V40");
  // The statement after V40's ten inserts is its marker.
  faults::FailAt(StepPosition("V40") + 1 + int(v40.statements.size()) + 1, faults::Kind::Statement);
  UpgradeDataFolder(folder);
  ASSERT_TRUE(faults::Fired());
  faults::Clear();
  {
    Database settings = Database::Open(SettingsIn(folder));
    EXPECT_FALSE(Markers(settings).contains("V40"));
  }

  const FolderUpgrade again = UpgradeDataFolder(folder);
  EXPECT_EQ(again.stepsRun, QStringList{"V40"});
  Database settings = Database::Open(SettingsIn(folder));
  EXPECT_EQ(Markers(settings), AllStepNames());
  EXPECT_EQ(settings
                .Scalar("SELECT COUNT(*) FROM eKeys WHERE Variable LIKE 'DISAB%' OR Variable LIKE 'MLDEF%' "
                        "OR Variable IN ('ALLOWREGML', 'ALLOWROML')")
                .toInt(),
            10);
}

TEST_F(Upgrade, DatabasesThatCannotBeOpenedAreReported) {
  struct Case {
    const char* name;
    bool hasMain;
    bool hasSettings;
  };
  for (const Case& c :
       {Case{"no databases", false, false}, Case{"no settings", true, false}, Case{"no main", false, true}}) {
    SCOPED_TRACE(c.name);
    const QString folder = Folder(c.name);
    CreateDataFolder(folder);
    if (!c.hasMain) RemoveDatabase(MainIn(folder));
    if (!c.hasSettings) RemoveDatabase(SettingsIn(folder));
    State().ActivePath = folder;
    State().RetryLimit = 3;

    ScriptedUiScope ui;
    ui->ExpectMsgBox(MsgResult::OK, "Could not update database.\r\n(", "RM198 : Update Failed");
    EXPECT_FALSE(UpgradeDatabases());
    ASSERT_EQ(ui->Asked().size(), 1u) << "one message after the last try";
    EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(ui->Asked()[0].text.contains(c.hasMain ? kSettingsDb : kMainDb)) << ui->Asked()[0].text.toStdString();
  }

  // A missing second locale is reported; the first locale is still upgraded.
  const QString first = OldFolder("V15");
  State().ActivePath = first;
  State().LocalesEnabled = true;
  State().Locale2Path = Folder("nowhere");
  State().RetryLimit = 1;
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, "nowhere", "RM198 : Update Failed");
  EXPECT_FALSE(UpgradeDatabases());
  Database settings = Database::Open(SettingsIn(first));
  EXPECT_EQ(Markers(settings), AllStepNames());
}
