#include "schema/schema_upgrade.h"

#include "schema/schema.h"

#include <QDir>

#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_table.h"

namespace veltrane {
namespace {

// The upgrade's failure code and kind (RM198 is used by no other operation).
constexpr failure::Code kUpgradeCode = failure::RM198;

StepStatement Main(const QString& sql) { return StepStatement{StepDb::Main, sql, {}, {}, {}}; }

StepStatement SettingsSql(const QString& sql) { return StepStatement{StepDb::Settings, sql, {}, {}, {}}; }

const QString kInsertSettingSql = QStringLiteral(
    "INSERT INTO eKeys (Variable, Value) SELECT ?1, ?2 "
    "WHERE NOT EXISTS (SELECT 1 FROM eKeys WHERE Variable = ?1)");

StepStatement Setting(const QString& variable, const QString& value) {
  return StepStatement{StepDb::Settings, kInsertSettingSql, {variable, value}, {}, {}};
}

// The settings rows a step writes, as the settings table lists them.
std::vector<StepStatement> Settings(const char* step) {
  std::vector<StepStatement> s;
  for (const auto& [variable, value] : SettingsWrittenBy(step)) s.push_back(Setting(variable, value));
  return s;
}

// A step's statements followed by the settings rows it writes.
std::vector<StepStatement> WithSettings(std::vector<StepStatement> s, const char* step) {
  for (StepStatement& st : Settings(step)) s.push_back(std::move(st));
  return s;
}

StepStatement AddColumn(const QString& table, const QString& column, const QString& type) {
  return StepStatement{StepDb::Main, "ALTER TABLE " + table + " ADD COLUMN " + column + " " + type, {}, table, column};
}

// Picture codes of linked files by their path's ending; the codes 6 to 8
// came with step V60, which sets them on the links already stored.
std::vector<StepStatement> PictureCodesFromEndings(const QString& table) {
  const QString update = "UPDATE " + table + " SET AttachPic = %1 WHERE %2";
  auto endsWith = [](const QString& ending) {
    // LIKE ignores letter case on both back ends.
    return QString("AttachPath LIKE '%%1'").arg(ending);
  };
  return {
      Main(update.arg(8).arg(endsWith("DOC") + " OR " + endsWith("DOCX"))),
      Main(update.arg(7).arg(endsWith("XLS") + " OR " + endsWith("XLSX"))),
      Main(update.arg(6).arg(endsWith("PDF"))),
  };
}

VersionStep UpgradeV15() {
  return {"V15",
          {
              Main("CREATE TABLE IF NOT EXISTS DefBT (\n"
                   "  Name TEXT(75) COLLATE NOCASE CHECK (Name <> ''),\n"
                   "  Addr1 TEXT(120) COLLATE NOCASE,\n"
                   "  Addr2 TEXT(120) COLLATE NOCASE,\n"
                   "  City TEXT(50) COLLATE NOCASE,\n"
                   "  State TEXT(50) COLLATE NOCASE,\n"
                   "  ZIP TEXT(20) COLLATE NOCASE,\n"
                   "  Country TEXT(50) COLLATE NOCASE,\n"
                   "  Telephone TEXT(30) COLLATE NOCASE,\n"
                   "  Fax TEXT(30) COLLATE NOCASE,\n"
                   "  Attn TEXT(50) COLLATE NOCASE,\n"
                   "  DeliverTo TEXT(50) COLLATE NOCASE,\n"
                   "  DTele TEXT(20) COLLATE NOCASE,\n"
                   "  SameAsShip TEXT(1) COLLATE NOCASE CHECK (SameAsShip <> ''),\n"
                   "  EnDis TEXT(1) COLLATE NOCASE CHECK (EnDis <> '')\n"
                   ")"),
              Main("CREATE TABLE IF NOT EXISTS DefST (\n"
                   "  Name TEXT(75) COLLATE NOCASE CHECK (Name <> ''),\n"
                   "  Addr1 TEXT(120) COLLATE NOCASE,\n"
                   "  Addr2 TEXT(120) COLLATE NOCASE,\n"
                   "  City TEXT(50) COLLATE NOCASE,\n"
                   "  State TEXT(50) COLLATE NOCASE,\n"
                   "  ZIP TEXT(20) COLLATE NOCASE,\n"
                   "  Country TEXT(50) COLLATE NOCASE,\n"
                   "  Telephone TEXT(30) COLLATE NOCASE,\n"
                   "  Fax TEXT(30) COLLATE NOCASE,\n"
                   "  Attn TEXT(50) COLLATE NOCASE,\n"
                   "  EnDis TEXT(1) COLLATE NOCASE CHECK (EnDis <> '')\n"
                   ")"),
              AddColumn("Details", "VM", "TEXT(1) COLLATE NOCASE"),
              // Lines written before the field existed carry manufacturers'
              // numbers. Only unfilled rows: a rerun must not undo a "V".
              Main("UPDATE Details SET VM = 'M' WHERE VM IS NULL"),
          }};
}

VersionStep UpgradeV20() {
  return {"V20",
          {
              AddColumn("Header", "MiscCost", "TEXT(25) COLLATE NOCASE"),
              Main("UPDATE Header SET MiscCost = '0.00' WHERE MiscCost IS NULL"),
          }};
}

VersionStep UpgradeV25() {
  return {"V25",
          {
              SettingsSql("CREATE TABLE IF NOT EXISTS Overrides (\n"
                          "  Name TEXT(255) COLLATE NOCASE CHECK (Name <> ''),\n"
                          "  ORType TEXT(10) COLLATE NOCASE\n"
                          ")"),
          }};
}

VersionStep UpgradeV33() {
  return {"V33",
          {
              Main("CREATE TABLE IF NOT EXISTS Alerts (\n"
                   "  AlertUser TEXT(255) COLLATE NOCASE,\n"
                   "  AlertType TEXT(255) COLLATE NOCASE,\n"
                   "  AlertPr TEXT(255) COLLATE NOCASE\n"
                   ")"),
          }};
}

VersionStep UpgradeV35() {
  return {"V35", WithSettings(
                     {
                         Main("CREATE TABLE IF NOT EXISTS DefAttach (\n"
                              "  Supplier TEXT(255) COLLATE NOCASE,\n"
                              "  AttachTitle TEXT(30) COLLATE NOCASE,\n"
                              "  AttachPath TEXT(255) COLLATE NOCASE,\n"
                              "  AttachPic INTEGER\n"
                              ")"),
                     },
                     "V35")};
}

VersionStep UpgradeV37() {
  return {"V37", WithSettings(
                     {
                         Main("CREATE TABLE IF NOT EXISTS NotifyRules (\n"
                              "  Account TEXT(255) COLLATE NOCASE CHECK (Account <> ''),\n"
                              "  Rule TEXT(30) COLLATE NOCASE\n"
                              ")"),
                     },
                     "V37")};
}

VersionStep UpgradeV40() { return {"V40", Settings("V40")}; }

VersionStep UpgradeV42() {
  return {"V42", WithSettings(
                     {
                         Main("CREATE TABLE IF NOT EXISTS DefGlobal (\n"
                              "  AttachTitle TEXT(30) COLLATE NOCASE,\n"
                              "  AttachPath TEXT(255) COLLATE NOCASE,\n"
                              "  AttachPic INTEGER\n"
                              ")"),
                     },
                     "V42")};
}

VersionStep UpgradeV46() { return {"V46", Settings("V46")}; }

VersionStep UpgradeV50() {
  return {"V50",
          {
              Main("CREATE TABLE IF NOT EXISTS AppLimits (\n"
                   "  Account TEXT(30) COLLATE NOCASE,\n"
                   "  AppLimit TEXT(255) COLLATE NOCASE\n"
                   ")"),
          }};
}

VersionStep UpgradeV55() {
  // Existing items keep these Null, which every reader takes as empty
  // (not ordered, not urgent).
  return {"V55",
          {
              AddColumn("Header", "OrderedOn", "TEXT(50) COLLATE NOCASE"),
              AddColumn("Header", "OrderedBy", "TEXT(50) COLLATE NOCASE"),
              AddColumn("Header", "PTY", "TEXT(1) COLLATE NOCASE"),
          }};
}

VersionStep UpgradeV60() {
  std::vector<StepStatement> s = Settings("V60");
  for (const char* table : {"Attach", "DefAttach", "DefGlobal"}) {
    for (StepStatement& st : PictureCodesFromEndings(table)) s.push_back(std::move(st));
  }
  return {"V60", std::move(s)};
}

VersionStep UpgradeV61() {
  return {"V61", WithSettings(
                     {
                         AddColumn("Details", "RecvHist", "TEXT COLLATE NOCASE"),
                     },
                     "V61")};
}

// Closed, non-cancelled purchase orders counted and their received cost
// totalled by month of closing. Stored as report definitions are: every
// apostrophe written as "~".
const QString kClosedOrdersByMonthTitle = QStringLiteral("CLOSED PURCHASE ORDERS BY MONTH");
const QString kClosedOrdersByMonthSql = QStringLiteral(
    "SELECT RIGHT(T.CLOSEDON,4) & ~/~ & LEFT(T.CLOSEDON,2) AS [MONTH], "
    "COUNT(T.ID) AS [PURCHASE ORDERS], "
    "FORMAT(SUM(IIF(ISNULL(T.COST),0,T.COST)),~#,###,##0.00~) AS [RECEIVED COST] "
    "FROM (SELECT H.ID, H.CLOSEDON, "
    "(SELECT SUM(CDBL(IIF(ISNULL(D.RQTY) OR D.RQTY=~~,0,D.RQTY))*CDBL(IIF(ISNULL(D.CPU) OR D.CPU=~~,0,D.CPU))) "
    "FROM DETAILS D WHERE D.REQHEADERID=H.ID) AS COST "
    "FROM HEADER H WHERE H.ITEMTYPE=~PURCHASE ORDER~ AND H.STATUS=~CLOSED~ AND H.APPROVALSTATUS<>~CANCELLED~) AS T "
    "GROUP BY RIGHT(T.CLOSEDON,4) & ~/~ & LEFT(T.CLOSEDON,2) "
    "ORDER BY RIGHT(T.CLOSEDON,4) & ~/~ & LEFT(T.CLOSEDON,2)");

// The last step also carries the work that older installations received
// from steps whose numbers are not recorded: settings rows (each with the
// value the settings load gives when it is missing), the shipped report
// definition and the cost centre of lines that have none.
VersionStep UpgradeV70() {
  std::vector<StepStatement> s = Settings("V70");
  s.push_back(StepStatement{StepDb::Main,
                            "INSERT INTO Reports (RepTitle, RepSQL, MinAccess) SELECT ?1, ?2, '0' "
                            "WHERE NOT EXISTS (SELECT 1 FROM Reports WHERE RepTitle = ?1)",
                            {kClosedOrdersByMonthTitle, kClosedOrdersByMonthSql},
                            {},
                            {}});
  s.push_back(Main("UPDATE Details SET CostCenter = 'NONE' WHERE CostCenter IS NULL OR trim(CostCenter) = ''"));
  return {"V70", std::move(s)};
}

// The archive runs, each recorded in the unit that deletes its items from
// the main database, so a start after an interrupted run knows whether the
// run's archive file is complete (Archive runs: archive/archive_run.h).
VersionStep UpgradeV71() {
  return {"V71",
          {
              Main("CREATE TABLE IF NOT EXISTS ArchiveRuns (\n"
                   "  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                   "  FileName TEXT(255) COLLATE NOCASE,\n"
                   "  CutOff TEXT(10) COLLATE NOCASE,\n"
                   "  RunOn TEXT(20) COLLATE NOCASE,\n"
                   "  RunBy TEXT(50) COLLATE NOCASE,\n"
                   "  Items INTEGER\n"
                   ")"),
          }};
}

// The listing and the hierarchy tree read items in the case-blind order of
// their numbers, the tree grouped by supplier first when so arranged: on
// the server the order's key is then read from an index instead of being
// computed for every item at every read. SQLite's case-blind columns are
// indexed in that order already.
VersionStep UpgradeV72() {
  std::vector<StepStatement> s;
  for (const auto& [name, column] :
       {std::pair{"HeaderItemNumberKey", "ItemNumber"}, {"HeaderSupplierKey", "Supplier"}}) {
    StepStatement st{StepDb::Main, {}, {}, {}, {}};
    st.caseBlindIndex = StepStatement::CaseBlindIndex{name, "Header", {column}};
    s.push_back(std::move(st));
  }
  return {"V72", std::move(s)};
}

// Step numbers of the range whose content is not known: they only mark.
VersionStep MarkerOnly(const QString& name) { return {name, {}}; }

std::vector<VersionStep> BuildSteps() {
  return {
      UpgradeV15(),      UpgradeV20(),      UpgradeV25(),      MarkerOnly("V30"), UpgradeV33(),      UpgradeV35(),
      UpgradeV37(),      MarkerOnly("V38"), UpgradeV40(),      UpgradeV42(),      MarkerOnly("V44"), UpgradeV46(),
      MarkerOnly("V48"), UpgradeV50(),      MarkerOnly("V52"), UpgradeV55(),      MarkerOnly("V57"), UpgradeV60(),
      UpgradeV61(),      MarkerOnly("V65"), UpgradeV70(),      UpgradeV71(),      UpgradeV72(),
  };
}

}  // namespace

const std::vector<VersionStep>& VersionSteps() {
  static const std::vector<VersionStep> steps = BuildSteps();
  return steps;
}

const VersionStep* FindVersionStep(const QString& name) {
  for (const VersionStep& step : VersionSteps()) {
    if (step.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &step;
  }
  return nullptr;
}

int RunVersionStep(const VersionStep& step, Database* mainDb, Database* settingsDb, OnStatementFailure onFailure) {
  int failed = 0;
  for (const StepStatement& st : step.statements) {
    Database* db = st.db == StepDb::Main ? mainDb : settingsDb;
    if (!db) continue;
    if (!st.addsColumn.isEmpty() && db->ColumnNames(st.addsColumnTo).contains(st.addsColumn, Qt::CaseInsensitive)) {
      continue;
    }
    QString sql = st.sql;
    if (st.caseBlindIndex) {
      sql = db->CaseBlindIndex(st.caseBlindIndex->name, st.caseBlindIndex->table, st.caseBlindIndex->columns);
      if (sql.isEmpty()) continue;
    }
    try {
      db->Execute(sql, st.params);
    } catch (const DbError&) {
      if (onFailure == OnStatementFailure::Throw) throw;
      ++failed;
    }
  }
  return failed;
}

bool HasStepMarker(Database& settingsDb, const QString& stepName) {
  return settingsDb.Scalar("SELECT 1 FROM eKeys WHERE Variable = ?", {stepName}).isValid();
}

void WriteStepMarker(Database& settingsDb, const QString& stepName) {
  InsertSettingIfMissing(settingsDb, stepName, "1");
}

void InsertSettingIfMissing(Database& settingsDb, const QString& variable, const QString& value) {
  settingsDb.Execute(kInsertSettingSql, {variable, value});
}

FolderUpgrade UpgradeDataFolder(const QString& folder) {
  Database mainDb = Database::Open(QDir(folder).filePath(kMainDb));
  Database settingsDb = Database::Open(QDir(folder).filePath(kSettingsDb));
  LayoutLock layout(mainDb);
  FolderUpgrade result;
  for (const VersionStep& step : VersionSteps()) {
    if (HasStepMarker(settingsDb, step.name)) continue;
    result.stepsRun << step.name;
    result.failedStatements += RunVersionStep(step, &mainDb, &settingsDb, OnStatementFailure::Continue);
    // The marker is written whatever the statements did, as the last
    // statement of the step; when even it fails, the step runs again at the
    // next start, which its statements allow.
    try {
      WriteStepMarker(settingsDb, step.name);
    } catch (const DbError&) { ++result.failedStatements; }
  }
  if (!result.stepsRun.isEmpty()) RemakeMainViews(mainDb);
  return result;
}

bool UpgradeDatabases() {
  QStringList folders{State().ActivePath};
  const QString second = State().Locale2Path.trimmed();
  if (State().LocalesEnabled.On() && !second.isEmpty() &&
      QDir::cleanPath(second).toUpper() != QDir::cleanPath(State().ActivePath.trimmed()).toUpper()) {
    folders << second;
  }
  bool allOpened = true;
  for (const QString& folder : folders) {
    const bool ok = RunWithRetry(kUpgradeCode, kUpdateFailed, [&] { UpgradeDataFolder(folder); });
    allOpened = allOpened && ok;
  }
  return allOpened;
}

}  // namespace veltrane
