#include "host/settings.h"

#include <sqlite3.h>

#include <QDir>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "common/ui_service.h"
#include "host/host_paths.h"

namespace veltrane {
namespace {

constexpr failure::Code kLoadCode = failure::RM182;
constexpr failure::Code kSaveCode = failure::RM188;

// The settings rows of one load, found by name whatever its letter case.
class StoredSettings {
 public:
  explicit StoredSettings(Database& db) {
    Recordset rs = db.Query("SELECT Variable, Value FROM eKeys ORDER BY rowid");
    while (rs.Next()) {
      const QString name = rs.Field("Variable").trimmed().toUpper();
      if (!rows_.contains(name)) rows_.insert(name, rs.Field("Value"));
    }
  }
  std::optional<QString> Get(const char* name) const {
    const auto it = rows_.constFind(QString::fromLatin1(name).toUpper());
    if (it == rows_.constEnd()) return std::nullopt;
    return *it;
  }
  bool Has(const char* name) const { return Get(name).has_value(); }

 private:
  QHash<QString, QString> rows_;
};

QString LocatorPath() { return QDir(FolderPath(State().ProgramPath)).filePath(kLocatorDb); }
QString SettingsPathIn(const QString& folder) { return QDir(FolderPath(folder)).filePath(kSettingsDb); }

// Step 1: the data and backup folders, and how the window shows them.
void LoadFolders(AdminSettings& a, bool defaultLocaleSelected) {
  ProcessState& s = State();
  const QString site = FolderPath(s.SiteDataPath);
  if (!site.isEmpty()) {
    s.ActivePath = site;
    s.BackupPath = site;
    a.Text1 = site;
    a.Text2 = site;
    a.Text1Locked = true;
    a.Text2Locked = true;
    a.Text1ToolTip = kActivePathDesignedTip;
    a.Text2ToolTip = kBackupPathDesignedTip;
    a.Command8Enabled = false;
    a.Command9Enabled = false;
  } else {
    Database locator = Database::Open(LocatorPath());
    Recordset rs = locator.Query("SELECT ActiveDB, BackupDB FROM eConfig");
    if (!rs.Next()) throw DbError("Veltrane.Settings", 3021, "No current record.");
    const QString program = FolderPath(s.ProgramPath);
    const QString active = rs.Field("ActiveDB");
    const QString backup = rs.Field("BackupDB");
    if (active.trimmed().toUpper() == kProgramFolderToken) {
      a.Text1 = kProgramFolderToken;
      a.Text1ToolTip = "The path of the active database. $APP = " + program;
    } else {
      a.Text1 = FolderPath(active);
      a.Text1ToolTip = QStringLiteral("The path of the active database.");
    }
    if (backup.trimmed().toUpper() == kProgramFolderToken) {
      a.Text2 = kProgramFolderToken;
      a.Text2ToolTip = "The path where the backup database will be saved. $APP = " + program;
    } else {
      a.Text2 = FolderPath(backup);
      a.Text2ToolTip = QStringLiteral("The path where the backup database will be saved. ");
    }
    s.ActivePath = ResolveProgramFolderToken(active, program);
    s.BackupPath = ResolveProgramFolderToken(backup, program);
  }
  if (!defaultLocaleSelected) s.ActivePath = FolderPath(s.Locale2Path);
}

// Step 2: the permission switches, in the table's row order.
void LoadSwitches(Database& db, AdminSettings& a) {
  ProcessState& s = State();
  for (int k = 1; k <= 20; ++k) s.*PermissionSwitch(k) = false;
  Recordset rs = db.Query("SELECT ParmName, ParmVal FROM ParmKey ORDER BY rowid");
  while (rs.Next()) {
    const QString name = rs.Field("ParmName").trimmed().toUpper();
    if (!name.startsWith('K')) continue;
    bool isNumber = false;
    const int k = name.mid(1).toInt(&isNumber);
    if (!isNumber || k < 1 || k > 20) continue;
    const long value =
        static_cast<long>(std::clamp(RoundHalfEven(Val(rs.Field("ParmVal"))), -2147483648.0, 2147483647.0));
    s.*PermissionSwitch(k) = PermissionSwitchOn(rs.Field("ParmVal"));
    a.Check[k] = static_cast<int>(std::clamp(value, 0L, 2L));
  }
}

void ApplySwitchVariables() {
  ProcessState& s = State();
  // Without requisitions there is nothing to submit.
  if (!s.RequireRequisitions.On()) {
    s.RequireSubmission = false;
    s.CreatorOnlySubmits = false;
  }
}

// Step 3: the super users.
void LoadSuperUsers(Database& db, AdminSettings& a) {
  ProcessState& s = State();
  a.List2.clear();
  Recordset rs = db.Query("SELECT Suser FROM SUser ORDER BY rowid");
  while (rs.Next()) a.List2 << rs.Field("Suser").trimmed();
  a.Label20 = QString::number(a.List2.size());
  const QString me = s.UserName.trimmed().toUpper();
  s.IsSuperUser = false;
  for (const QString& entry : a.List2) {
    if (!me.isEmpty() && entry.toUpper() == me) s.IsSuperUser = true;
  }
}

// Steps 4 and 5: POSTALL, REGALLOWREQ and the boxes that depend on others,
// as the window's rules leave them.
void LoadDependentBoxes(const StoredSettings& rows, AdminSettings& a) {
  ProcessState& s = State();
  for (const char* key : {"POSTALL", "REGALLOWREQ"}) ApplySetting(*FindSettingRow(key), rows.Get(key), s);
  a.chkPostAll = s.BypassPartNumberCheck.On() ? 1 : 0;
  a.Check[21] = s.RequisitionsForRegular.On() ? 1 : 0;

  const bool k9 = a.Check[9] != 0;
  const bool k10 = a.Check[10] != 0;
  const bool k11 = a.Check[11] != 0;
  a.CheckEnabled[10] = k9;
  a.CheckEnabled[21] = !k9;
  a.CheckEnabled[3] = k9 && k10;
  a.CheckEnabled[13] = k11;
  if (!k9) {
    a.Check[10] = 0;
    a.Check[3] = 0;
  }
  if (!k11) a.Check[13] = 0;
  if (!k10) a.Check[3] = 0;
}

// Step 6: which locale's folder the window shows.
void LoadLocaleStep(AdminSettings& a, bool defaultLocaleSelected) {
  if (defaultLocaleSelected) {
    a.Command8Enabled = true;
    a.Text1Enabled = true;
    a.Label2 = kActivePathCaption;
  } else {
    a.Command8Enabled = false;
    a.Text1Enabled = false;
    a.Text1 = State().Locale2Path;
    a.Label2 = kLocale2PathCaption;
  }
}

// Step 7: the eKeys values, as the settings table converts them. The
// locale rows count only while the default locale is chosen. Returns
// whether the locale rows were read.
bool LoadValues(const StoredSettings& r) {
  ProcessState& s = State();
  for (const SettingRow& row : SettingRows()) {
    if (!row.locale) ApplySetting(row, r.Get(row.key), s);
  }
  if (!s.Locale1Selected.On()) return false;
  for (const SettingRow& row : SettingRows()) {
    if (row.locale) ApplySetting(row, r.Get(row.key), s);
  }
  s.Locale2Name.replace('`', '\'');
  s.Locale2Path = FolderPath(s.Locale2Path);
  return true;
}

// Step 8: the user's role override, once the table exists (marker V25).
void LoadRoleOverride(Database& db, const StoredSettings& rows) {
  ProcessState& s = State();
  s.UserRoleOverride = 0;
  if (!rows.Has("V25")) return;
  const QVariant type = db.Scalar("SELECT ORType FROM Overrides WHERE Name = ?", {s.UserName.trimmed()});
  if (!type.isValid()) return;
  const double code = Val(type.toString());
  if (code == 1 || code == 2) s.UserRoleOverride = static_cast<int16_t>(code);
}

}  // namespace

AdminSettings::AdminSettings()
    : Text1ToolTip(kActivePathDesignedTip), Text2ToolTip(kBackupPathDesignedTip), Label2(kActivePathCaption) {
  std::fill(std::begin(CheckEnabled), std::end(CheckEnabled), true);
  CheckEnabled[10] = false;
  CheckEnabled[3] = false;
}

SettingsLoad LoadSettingsData(bool defaultLocaleSelected) {
  SettingsLoad load;
  State().AlternateRowColor = QStringLiteral("#EBEBEB");
  load.succeeded = RetryRead(kLoadCode, [&] {
    AdminSettings& a = load.admin;
    a = AdminSettings();
    LoadFolders(a, defaultLocaleSelected);
    Database db = Database::Open(SettingsPathIn(State().ActivePath));
    LoadSwitches(db, a);
    LoadSuperUsers(db, a);
    const StoredSettings rows(db);
    LoadDependentBoxes(rows, a);
    ApplySwitchVariables();
    LoadLocaleStep(a, defaultLocaleSelected);
    load.localeRowsRead = LoadValues(rows);
    LoadRoleOverride(db, rows);
    // The reorder processing never skips the part-number check after a load.
    State().BypassPartNumberCheck = false;
  });
  return load;
}

namespace {

struct LocatorFolders {
  QString active, backup;
};

// Points the locator at the folders in a unit of its own and returns what
// it held before (nullopt: it had no row).
std::optional<LocatorFolders> WriteLocatorFolders(const LocatorFolders& folders) {
  Database locator = Database::Open(LocatorPath());
  Transaction unit(locator);
  std::optional<LocatorFolders> previous;
  Recordset rs = locator.Query("SELECT ActiveDB, BackupDB FROM eConfig");
  if (rs.Next()) previous = LocatorFolders{rs.Field("ActiveDB"), rs.Field("BackupDB")};
  if (previous) {
    locator.Execute("UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", {folders.active, folders.backup});
  } else {
    // A locator without its row would silently keep no folder at all.
    locator.Execute("INSERT INTO eConfig (ActiveDB, BackupDB) VALUES (?, ?)", {folders.active, folders.backup});
  }
  unit.Commit();
  return previous;
}

// Puts the locator back after the settings could not be committed; a
// failure here leaves the new folders, which the next save corrects.
void RestoreLocatorFolders(const std::optional<LocatorFolders>& previous) {
  try {
    Database locator = Database::Open(LocatorPath());
    Transaction unit(locator);
    if (previous) {
      locator.Execute("UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", {previous->active, previous->backup});
    } else {
      locator.Execute("DELETE FROM eConfig");
    }
    unit.Commit();
  } catch (...) {}
}

}  // namespace

bool SaveAdminSettingsData(const AdminSettings& w) {
  const bool saved = RetryWrite(kSaveCode, [&] {
    ProcessState& s = State();
    QString activePath = s.ActivePath;
    QString backupPath = s.BackupPath;
    std::optional<LocatorFolders> locatorFolders;
    const QString site = FolderPath(s.SiteDataPath);
    if (!w.Text1Enabled) {
      // The second locale works: its settings are the ones the window was
      // filled from and shows, whether a site folder is set or not.
    } else if (!site.isEmpty()) {
      activePath = site;
      backupPath = site;
    } else {
      // Folders keep their letter case: it matters to the file system.
      auto stored = [](const QString& text) {
        return text.trimmed().toUpper() == kProgramFolderToken ? kProgramFolderToken : FolderPath(text);
      };
      locatorFolders = LocatorFolders{stored(w.Text1), stored(w.Text2)};
      activePath = ResolveProgramFolderToken(locatorFolders->active, s.ProgramPath);
      backupPath = ResolveProgramFolderToken(locatorFolders->backup, s.ProgramPath);
    }
    // The settings of the folder the save points at, in one unit that
    // commits only after the locator took the new folders: a failure
    // anywhere leaves both databases and the process's folders as they were.
    Database db = Database::Open(SettingsPathIn(activePath));
    Transaction unit(db);
    // A missing row is added: updating nothing would lose the switch while
    // the save reports success.
    for (int k = 1; k <= 20; ++k) {
      const QVariantList row = {QString::number(w.Check[k]), "K" + QString::number(k)};
      if (db.Execute("UPDATE ParmKey SET ParmVal = ? WHERE ParmName = ?", row) == 0) {
        db.Execute("INSERT INTO ParmKey (ParmVal, ParmName) VALUES (?, ?)", row);
      }
    }
    WriteSettingRows(db, {{QStringLiteral("POSTALL"), QString::number(w.chkPostAll)},
                          {QStringLiteral("REGALLOWREQ"), QString::number(w.Check[21])}});
    db.Execute("DELETE FROM SUser");
    for (const QString& entry : w.List2) {
      db.Execute("INSERT INTO SUser (Suser) VALUES (?)", {entry.trimmed().toUpper()});
    }
    if (locatorFolders) {
      const std::optional<LocatorFolders> previous = WriteLocatorFolders(*locatorFolders);
      try {
        unit.Commit();
      } catch (...) {
        RestoreLocatorFolders(previous);
        throw;
      }
    } else {
      unit.Commit();
    }
    s.ActivePath = activePath;
    s.BackupPath = backupPath;
  });
  if (!saved) return false;
  LogActivity(QStringLiteral("Saved administrator settings."));
  ConfirmSuccess(QStringLiteral("Parameters successfully updated."));
  return true;
}

MainWindowCommandRules CommandRulesFromSettings() {
  const ProcessState& s = State();
  const AccessLevel& level = s.UserAccessLevel;
  MainWindowCommandRules rules;
  rules.disableCommand44 = !s.ReportsForAll.On() && !IsAdministratorLevel();
  rules.disableCommand20And52 = !s.ReadOnlyMayPrint.On() && level.Is(AccessLevel::ReadOnly);
  rules.command6Enabled =
      !s.MailDisabled.On() && (IsAdministratorLevel() || (level.Is(AccessLevel::Regular) && s.MailForRegular.On()) ||
                               (level.Is(AccessLevel::ReadOnly) && s.MailForReadOnly.On()));
  return rules;
}

}  // namespace veltrane
