// Loading the settings (every row's missing-row default and conversion, the
// switches and the administrator window's values) and saving the
// administrator's settings.

#include <functional>
#include <vector>

#include "common/activity_log.h"
#include "common/settings_table.h"
#include "host/settings.h"
#include "host_fixture.h"
#include "records/pick_lists.h"
#include "schema/schema.h"
#include "support/db_snapshot.h"
#include "support/scripted_ui.h"

namespace veltrane::test {
namespace {

// Gives each test a data folder with its settings database and a locator in the program folder
// that names the data and backup folders. The helpers change rows through separate connections, so
// a test stores its rows first and then loads to see what the program makes of them.
class SettingsTest : public HostTest {
 protected:
  // The base set-up comes first because it redirects the registry file and the instance lock into
  // the temporary folder. The process state is filled in last, so the paths it names already
  // exist.
  void SetUp() override {
    HostTest::SetUp();
    CreateDataFolder(Temp("data"));
    QDir().mkpath(Temp("program"));
    QDir().mkpath(Temp("log"));
    CreateLocatorDatabase(Locator(), Temp("data"), Temp("backup"));
    ProcessState& s = State();
    s.ProgramPath = Temp("program");
    s.HostLogPath = Temp("log");
    s.UserName = "Lin Chen";
    s.UserAccessLevel = "1";
    s.RetryLimit = 2;
    platform::SetHostLibraryToken("T0K3N");
  }

  // The locator belongs to the program folder and the settings to the data folder, so a save that
  // moves the data folder touches two databases.
  QString Locator() const { return QDir(Temp("program")).filePath(kLocatorDb); }
  QString SettingsDb() const { return QDir(Temp("data")).filePath(kSettingsDb); }

  // Deleting before inserting leaves one row under this spelling of the name, whether or not the
  // row was there before.
  void SetRow(const QString& variable, const QString& value) {
    Exec(SettingsDb(), "DELETE FROM eKeys WHERE Variable = ?", {variable});
    Exec(SettingsDb(), "INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {variable, value});
  }
  // Takes the number alone: 5 changes the row K5. This is a plain update, so a row that was
  // deleted stays missing and no error tells of it.
  void SetSwitch(int k, const QString& value) {
    Exec(SettingsDb(), "UPDATE ParmKey SET ParmVal = ? WHERE ParmName = ?", {value, "K" + QString::number(k)});
  }
  // Gives an empty text when the log cannot be opened, so a check for a logged line then fails
  // instead of crashing.
  QString ActivityLog() const { return ReadText(QDir(Temp("log")).filePath(kActivityLogFile)); }
};

// Each setting as text, so one table can hold them all.
struct Setting {
  const char* name;
  // Asks the process state at the time of the call, so the same entry shows the value before and
  // after a load.
  std::function<QString()> read;
};

QString N(int v) { return QString::number(v); }
// The overload is picked by the field's type: a switch becomes "on" or "off", a whole number its
// decimal text.
QString N(Switch v) { return v.On() ? "on" : "off"; }

// The names here are the keys by which the tables of expected values find a setting. The list is
// built once, at the first call.
const std::vector<Setting>& AllSettings() {
  static const std::vector<Setting> all = {
      {"ReportFontSize", [] { return State().ReportFontSize; }},
      {"ReportColumnWidth", [] { return State().ReportColumnWidth; }},
      {"ReportBackColor", [] { return State().ReportBackColor; }},
      {"ReportForeColor", [] { return State().ReportForeColor; }},
      {"ReportHeadingBackColor", [] { return State().ReportHeadingBackColor; }},
      {"ReportHeadingForeColor", [] { return State().ReportHeadingForeColor; }},
      {"ReportOutputBackColor", [] { return State().ReportOutputBackColor; }},
      {"DefaultStatusFilter", [] { return State().DefaultStatusFilter; }},
      {"DefaultApprovalFilter", [] { return State().DefaultApprovalFilter; }},
      {"StartDetailsLocked", [] { return N(State().StartDetailsLocked); }},
      {"AutoRequestsAsOrders", [] { return N(State().AutoRequestsAsOrders); }},
      {"DefaultTaxable", [] { return N(State().DefaultTaxable); }},
      {"DefaultTaxRate", [] { return State().DefaultTaxRate; }},
      {"DefaultDaysNeeded", [] { return State().DefaultDaysNeeded; }},
      {"LargePrintFonts", [] { return N(State().LargePrintFonts); }},
      {"ShowCostCenterOnView", [] { return N(State().ShowCostCenterOnView); }},
      {"ShowCostCenterOnPrint", [] { return N(State().ShowCostCenterOnPrint); }},
      {"MultiKeySearchDefault", [] { return N(State().MultiKeySearchDefault); }},
      {"AllowOverReceipt", [] { return N(State().AllowOverReceipt); }},
      {"AnyReceiverMayOverrideDate", [] { return N(State().AnyReceiverMayOverrideDate); }},
      {"EnforceSupplier", [] { return N(State().EnforceSupplier); }},
      {"LineItemColor1", [] { return State().LineItemColor1; }},
      {"LineItemColor2", [] { return State().LineItemColor2; }},
      {"LineTotalsColor", [] { return State().LineTotalsColor; }},
      {"BypassConfirmations", [] { return N(State().BypassConfirmations); }},
      {"DefaultCurrency", [] { return State().DefaultCurrency; }},
      {"LineNumberFormat", [] { return State().LineNumberFormat; }},
      {"AutoSizeForms", [] { return N(State().AutoSizeForms); }},
      {"DeliverToDefault", [] { return N(State().DeliverToDefault); }},
      {"UiEnhancements", [] { return N(State().UiEnhancements); }},
      {"SortDescending", [] { return N(State().SortDescending); }},
      {"AttachmentPrintMode", [] { return N(State().AttachmentPrintMode); }},
      {"AttachmentPrintTypes", [] { return State().AttachmentPrintTypes; }},
      {"IncludeGlobalAttachments", [] { return N(State().IncludeGlobalAttachments); }},
      {"BypassAttachAssociations", [] { return N(State().BypassAttachAssociations); }},
      {"MainWindowWidth", [] { return N(State().MainWindowWidth); }},
      {"MainWindowHeight", [] { return N(State().MainWindowHeight); }},
      {"LocalesEnabled", [] { return N(State().LocalesEnabled); }},
      {"Locale2Enabled", [] { return N(State().Locale2Enabled); }},
      {"Locale1Name", [] { return State().Locale1Name; }},
      {"Locale2Name", [] { return State().Locale2Name; }},
      {"Locale2Path", [] { return State().Locale2Path; }},
      {"MailDisabled", [] { return N(State().MailDisabled); }},
      {"MailToSupplierDisabled", [] { return N(State().MailToSupplierDisabled); }},
      {"MailToAccountDisabled", [] { return N(State().MailToAccountDisabled); }},
      {"MailToFreeAddressDisabled", [] { return N(State().MailToFreeAddressDisabled); }},
      {"MailForRegular", [] { return N(State().MailForRegular); }},
      {"MailForReadOnly", [] { return N(State().MailForReadOnly); }},
      {"MailDefaultToAccount", [] { return N(State().MailDefaultToAccount); }},
      {"MailDefaultToFreeAddress", [] { return N(State().MailDefaultToFreeAddress); }},
      {"MailDefaultHtml", [] { return N(State().MailDefaultHtml); }},
      {"MailDefaultAttach", [] { return N(State().MailDefaultAttach); }},
      {"NotifyOnApproveReject", [] { return N(State().NotifyOnApproveReject); }},
      {"WaitingOnPartsNotice", [] { return N(State().WaitingOnPartsNotice); }},
      {"BypassPartNumberCheck", [] { return N(State().BypassPartNumberCheck); }},
      {"RequisitionsForRegular", [] { return N(State().RequisitionsForRegular); }},
      {"EnforceLookupConstraints", [] { return N(State().EnforceLookupConstraints); }},
      {"ShowLocations", [] { return N(State().ShowLocations); }},
      {"PrintTableWidth", [] { return State().PrintTableWidth; }},
      {"PrintFontSize", [] { return N(State().PrintFontSize); }},
      {"AlternateRowColor", [] { return State().AlternateRowColor; }},
      {"UserRoleOverride", [] { return N(State().UserRoleOverride); }},
      {"IsSuperUser", [] { return N(State().IsSuperUser); }},
      {"RequireRequisitions", [] { return N(State().RequireRequisitions); }},
      {"RequireSubmission", [] { return N(State().RequireSubmission); }},
      {"CreatorOnlySubmits", [] { return N(State().CreatorOnlySubmits); }},
      {"RegularMayAdd", [] { return N(State().RegularMayAdd); }},
      {"BypassPrintPreview", [] { return N(State().BypassPrintPreview); }},
      {"HtmlLineBreaks", [] { return N(State().HtmlLineBreaks); }},
  };
  return all;
}

// Compares names exactly, letter case included. An unknown name marks the test as failed and gives
// an empty text, so the remaining rows of the table are still checked.
QString ReadSetting(const QString& name) {
  for (const Setting& s : AllSettings()) {
    if (name == QLatin1String(s.name)) return s.read();
  }
  ADD_FAILURE() << "no setting " << name.toStdString();
  return QString();
}

// Values that no load gives, so a load that forgets a setting shows.
void Scramble() {
  // Neither table of expected values holds "x", 7 or 77, so a text or a number that the load
  // leaves alone fails its comparison.
  ProcessState& s = State();
  s.ReportFontSize = s.ReportColumnWidth = s.ReportBackColor = s.ReportForeColor = "x";
  s.ReportHeadingBackColor = s.ReportHeadingForeColor = s.ReportOutputBackColor = "x";
  s.DefaultStatusFilter = s.DefaultApprovalFilter = s.DefaultTaxRate = s.DefaultDaysNeeded = "x";
  s.LineItemColor1 = s.LineItemColor2 = s.LineTotalsColor = s.DefaultCurrency = s.LineNumberFormat = "x";
  s.AttachmentPrintTypes = s.Locale1Name = s.Locale2Name = s.Locale2Path = s.PrintTableWidth = "x";
  s.AlternateRowColor = "x";
  s.StartDetailsLocked = s.DefaultTaxable = s.AllowOverReceipt = s.DeliverToDefault = true;
  s.AutoRequestsAsOrders = s.LargePrintFonts = s.ShowCostCenterOnView = s.ShowCostCenterOnPrint = true;
  s.MultiKeySearchDefault = s.AnyReceiverMayOverrideDate = s.EnforceSupplier = s.BypassConfirmations = true;
  s.AutoSizeForms = s.UiEnhancements = s.SortDescending = s.BypassAttachAssociations = true;
  s.LocalesEnabled = s.Locale2Enabled = s.MailDisabled = s.MailToSupplierDisabled = true;
  s.MailToAccountDisabled = s.MailToFreeAddressDisabled = s.MailForRegular = s.MailForReadOnly = true;
  s.MailDefaultToAccount = s.MailDefaultToFreeAddress = s.MailDefaultHtml = s.MailDefaultAttach = true;
  s.NotifyOnApproveReject = s.WaitingOnPartsNotice = s.BypassPartNumberCheck = true;
  s.RequisitionsForRegular = s.EnforceLookupConstraints = s.ShowLocations = s.IsSuperUser = true;
  s.UserRoleOverride = 7;
  s.IncludeGlobalAttachments = true;
  s.AttachmentPrintMode = s.MainWindowWidth = s.MainWindowHeight = 7;
  s.PrintFontSize = 77;
  s.RequireRequisitions = s.RequireSubmission = s.CreatorOnlySubmits = s.RegularMayAdd = true;
  s.BypassPrintPreview = s.HtmlLineBreaks = true;
}

TEST_F(SettingsTest, AnEmptySettingsDatabaseGivesEveryMissingRowDefault) {
  // Empties the tables but keeps them, so the load meets missing rows and not a missing table. The
  // locator is untouched and still leads to the data folder.
  for (const char* table : {"eKeys", "ParmKey", "SUser"}) Exec(SettingsDb(), QString("DELETE FROM ") + table);
  // Has to come before the load; otherwise a value already in the process state could pass for a
  // default.
  Scramble();
  ScriptedUiScope ui;
  const SettingsLoad load = LoadSettingsData(true);
  ASSERT_TRUE(load.succeeded);

  // A missing row does not always mean off: AutoRequestsAsOrders, AutoSizeForms, UiEnhancements,
  // BypassAttachAssociations, MailForRegular, MailForReadOnly and WaitingOnPartsNotice are on
  // without one.
  const std::vector<std::pair<const char*, QString>> defaults = {
      {"ReportFontSize", "8"},
      {"ReportColumnWidth", "2500"},
      {"ReportBackColor", "16777215"},
      {"ReportForeColor", "8388608"},
      {"ReportHeadingBackColor", "16711680"},
      {"ReportHeadingForeColor", "16777215"},
      {"ReportOutputBackColor", "16777215"},
      {"DefaultStatusFilter", "OPEN"},
      {"DefaultApprovalFilter", "ALL"},
      {"StartDetailsLocked", "off"},
      {"AutoRequestsAsOrders", "on"},
      {"DefaultTaxable", "off"},
      {"DefaultTaxRate", ""},
      {"DefaultDaysNeeded", "30"},
      {"LargePrintFonts", "off"},
      {"ShowCostCenterOnView", "off"},
      {"ShowCostCenterOnPrint", "off"},
      {"MultiKeySearchDefault", "off"},
      {"AllowOverReceipt", "off"},
      {"AnyReceiverMayOverrideDate", "off"},
      {"EnforceSupplier", "off"},
      {"LineItemColor1", "15132390"},
      {"LineItemColor2", "16777215"},
      {"LineTotalsColor", "14477040"},
      {"BypassConfirmations", "off"},
      {"DefaultCurrency", ""},
      {"LineNumberFormat", "00#"},
      {"AutoSizeForms", "on"},
      {"DeliverToDefault", "off"},
      {"UiEnhancements", "on"},
      {"SortDescending", "off"},
      {"AttachmentPrintMode", "0"},
      {"AttachmentPrintTypes", "0000"},
      {"IncludeGlobalAttachments", "off"},
      {"BypassAttachAssociations", "on"},
      {"MainWindowWidth", "13875"},
      {"MainWindowHeight", "9360"},
      {"LocalesEnabled", "off"},
      {"Locale2Enabled", "off"},
      {"Locale1Name", "DEFAULT"},
      {"Locale2Name", "LOCALE 2"},
      {"Locale2Path", ""},
      {"MailDisabled", "off"},
      {"MailToSupplierDisabled", "off"},
      {"MailToAccountDisabled", "off"},
      {"MailToFreeAddressDisabled", "off"},
      {"MailForRegular", "on"},
      {"MailForReadOnly", "on"},
      {"MailDefaultToAccount", "off"},
      {"MailDefaultToFreeAddress", "off"},
      {"MailDefaultHtml", "off"},
      {"MailDefaultAttach", "off"},
      {"NotifyOnApproveReject", "off"},
      {"WaitingOnPartsNotice", "on"},
      {"BypassPartNumberCheck", "off"},
      {"RequisitionsForRegular", "off"},
      {"EnforceLookupConstraints", "off"},
      {"ShowLocations", "off"},
      {"PrintTableWidth", "660"},
      {"PrintFontSize", "9"},
      {"AlternateRowColor", "#EBEBEB"},
      {"UserRoleOverride", "0"},
      {"IsSuperUser", "off"},
      {"RequireRequisitions", "off"},
      {"RequireSubmission", "off"},
      {"CreatorOnlySubmits", "off"},
      {"RegularMayAdd", "off"},
      {"BypassPrintPreview", "off"},
      {"HtmlLineBreaks", "off"},
  };
  // Makes a setting that is added to AllSettings without a default here fail the test.
  ASSERT_EQ(defaults.size(), AllSettings().size());
  for (const auto& [name, expected] : defaults) EXPECT_EQ(ReadSetting(name), expected) << name;
  // Tells that the locale rows were looked for, not that some were found: the table is empty here.
  EXPECT_TRUE(load.localeRowsRead);
  EXPECT_EQ(load.admin.List2, QStringList());
  // With no override for the user the label shows 0, not a blank.
  EXPECT_EQ(load.admin.Label20, "0");
}

// The stored texts a switch meets: what the savers write ("1"/"0",
// "YES"/"NO"), and what older rows, other programs and hand edits leave
// ("-1", "True", a blank, 2, which the administrator's window shows as a
// greyed, ticked box).
const QStringList kSwitchTexts = {"-1", "1", "0", "", "True", "False", "2", "yes"};

// What a load makes of each stored text: one mark per text of
// kSwitchTexts, + on and . off.
std::string Reads(const std::function<bool()>& on, const std::function<void(const QString&)>& store) {
  // The marks keep the order of kSwitchTexts. For example ".+....+." means that the second text,
  // "1", and the seventh, "2", read as on and the other six as off.
  std::string marks;
  for (const QString& text : kSwitchTexts) {
    // Each text is stored and then loaded in full, so the mark shows the whole way from the row to
    // the switch in memory.
    store(text);
    ScriptedUiScope ui;
    EXPECT_TRUE(LoadSettingsData(true).succeeded);
    marks += on() ? '+' : '.';
  }
  return marks;
}

// Every switch row of the settings table: each stored text reads as one
// on or off for every part of the program, and a ticked or a clear box
// stores the text it has always stored, which reads back the same.
TEST_F(SettingsTest, EverySwitchRowReadsEachStoredTextOneWayAndStoresWhatItAlwaysStored) {
  using PS = ProcessState;
  struct Row {
    const char* key;
    // A pointer to the member lets one loop read whichever switch the row names, as
    // State().*field.
    Switch PS::*field;
    const char* reads;  // per text of kSwitchTexts
    const char* on;     // stored for a ticked box
    const char* off;
  };
  // Five patterns occur: "1" and "2" are on; "-1" is on as well; "1" alone is on; "yes" alone is
  // on, for the rows stored as YES and NO; and nothing is on, for POSTALL. The text "True" reads
  // as off in all of them.
  const Row rows[] = {
      {"SLOCK", &PS::StartDetailsLocked, ".+....+.", "1", "0"},
      // Read as not 0 by the defaults window and the reorder documents, it
      // once left a new item's Taxable box clear for a stored 2.
      {"DefTax", &PS::DefaultTaxable, ".+....+.", "1", "0"},
      {"USECONSTRAINTS", &PS::EnforceLookupConstraints, ".+......", "1", "0"},
      {"SHOWLOCS", &PS::ShowLocations, "++....+.", "1", "0"},
      {"REGALLOWREQ", &PS::RequisitionsForRegular, ".+......", "1", "0"},
      {"ATTACHASSOC", &PS::BypassAttachAssociations, "++....+.", "1", "0"},
      {"APPREJNOTIFY", &PS::NotifyOnApproveReject, "++....+.", "1", "0"},
      {"DISABLML", &PS::MailDisabled, "++....+.", "1", "0"},
      {"DISABLEMLSUPP", &PS::MailToSupplierDisabled, "++....+.", "1", "0"},
      {"DISABLEMLACCT", &PS::MailToAccountDisabled, "++....+.", "1", "0"},
      {"DISABLEMLFREE", &PS::MailToFreeAddressDisabled, "++....+.", "1", "0"},
      {"ALLOWREGML", &PS::MailForRegular, "++....+.", "1", "0"},
      {"ALLOWROML", &PS::MailForReadOnly, "++....+.", "1", "0"},
      {"MLDEFACCOUNT", &PS::MailDefaultToAccount, "++....+.", "1", "0"},
      {"MLDEFFREE", &PS::MailDefaultToFreeAddress, "++....+.", "1", "0"},
      {"MLDEFHTML", &PS::MailDefaultHtml, "++....+.", "1", "0"},
      {"MLDEFATTACH", &PS::MailDefaultAttach, "++....+.", "1", "0"},
      // Any whole number but 0 includes them: the printouts always read it
      // so, the mail lists and the options window once only 1.
      {"UGLOBAL", &PS::IncludeGlobalAttachments, "++....+.", "1", "0"},
      // Skipping the part-number check is never kept past a load.
      {"POSTALL", &PS::BypassPartNumberCheck, "........", "1", "0"},
      {"ILOCL", &PS::LocalesEnabled, ".+......", "1", "0"},
      {"LC2E", &PS::Locale2Enabled, ".+......", "1", "0"},
      {"WOWAITNOTIFY", &PS::WaitingOnPartsNotice, ".+......", "1", "0"},
      {"SacO", &PS::ShowCostCenterOnView, "++....+.", "1", "0"},
      {"SacP", &PS::ShowCostCenterOnPrint, "++....+.", "1", "0"},
      {"AutoGenPO", &PS::AutoRequestsAsOrders, ".+......", "1", "0"},
      {"LGFONTPRINT", &PS::LargePrintFonts, ".......+", "YES", "NO"},
      {"MultiKey", &PS::MultiKeySearchDefault, "++....+.", "1", "0"},
      {"RECEXD", &PS::AllowOverReceipt, ".+....+.", "1", "0"},
      {"ALLOWORALL", &PS::AnyReceiverMayOverrideDate, ".+......", "1", "0"},
      {"SUPPLYENFORCE", &PS::EnforceSupplier, ".+......", "1", "0"},
      {"bConf", &PS::BypassConfirmations, ".......+", "YES", "NO"},
      {"FRMAUTO", &PS::AutoSizeForms, ".+......", "1", "0"},
      {"DELTO", &PS::DeliverToDefault, ".+......", "1", "0"},
      {"UIFONTS", &PS::UiEnhancements, ".+......", "1", "0"},
      {"DEFSORT", &PS::SortDescending, ".+......", "1", "0"},
  };
  // A new switch row gets a row here.
  for (const SettingRow& setting : SettingRows()) {
    // Rows that fill a text or a number are passed over; their conversions are checked in the
    // tests with tables of expected values.
    if (!std::holds_alternative<Switch PS::*>(setting.field)) continue;
    // The key matches in any letter case, but the field must match too, so a key paired with the
    // wrong switch does not count as covered.
    const auto covered = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) {
      return QString(r.key).compare(setting.key, Qt::CaseInsensitive) == 0 &&
             r.field == std::get<Switch PS::*>(setting.field);
    });
    EXPECT_NE(covered, std::end(rows)) << setting.key;
  }
  for (const Row& r : rows) {
    // The first function reads the switch and the second stores the text under the row's key;
    // Reads calls them in turn for the eight texts.
    EXPECT_EQ(Reads([&] { return (State().*r.field).On(); }, [&](const QString& text) { SetRow(r.key, text); }),
              r.reads)
        << r.key;
    EXPECT_EQ(StoredSwitch(r.key, true), r.on) << r.key;
    EXPECT_EQ(StoredSwitch(r.key, false), r.off) << r.key;
    // The result is used without a null check, so a key in this table must name an existing
    // setting row.
    const SettingConversion conversion = FindSettingRow(r.key)->conversion;
    // The conversion is called directly and not through a load because of POSTALL: a load leaves
    // that switch off, yet the "1" stored for its ticked box must still convert to on.
    EXPECT_TRUE(SwitchFromStored(conversion, r.on)) << r.key;
    EXPECT_FALSE(SwitchFromStored(conversion, r.off)) << r.key;
  }
}

// The permission switches K1 to K20: every value rounding to 1 or more is
// on, the greyed, ticked 2 included, wherever the program reads them (the
// approval-limits window and the approve command once read only 1 for K11,
// the submit command and the printout's line breaks only 1 for K10 and K20).
TEST_F(SettingsTest, EveryPermissionSwitchReadsEachStoredTextOneWay) {
  // Has 21 entries so that the index equals the switch number; entry 0 stays empty.
  std::vector<std::string> marks(21);
  for (const QString& text : kSwitchTexts) {
    // All twenty rows get the same text before one load, so 8 loads do the work of 160. It also
    // keeps K9, on which K10 and K3 depend, in step with them: whenever those two should read as
    // on, K9 is on as well.
    for (int k = 1; k <= 20; ++k) SetSwitch(k, text);
    ScriptedUiScope ui;
    ASSERT_TRUE(LoadSettingsData(true).succeeded);
    for (int k = 1; k <= 20; ++k) marks[k] += (State().*PermissionSwitch(k)).On() ? '+' : '.';
  }
  // Here "-1" is off although it is not 0, because it does not round to 1 or more.
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(marks[k], ".+....+.") << "K" << k;
}

// Rows as the savers write them (mixed letter case) and the value each
// conversion gives.
TEST_F(SettingsTest, AFullSettingsDatabaseConvertsEveryRow) {
  struct Row {
    // The key and text as stored, then the setting's name in AllSettings and the text that
    // ReadSetting should give.
    const char* variable;
    const char* value;
    const char* setting;
    const char* expected;
  };
  // Bad input takes different ways. OUTFG2 holds "abc" and gives 0, not its default of 16777215,
  // while the blank LItemBG1 gives its default, 15132390. DEFPRINTSIZE 3 is raised to 5, LC2P
  // loses its trailing slash, and the backtick in LC2N becomes an apostrophe. RECEXD 2.5 rounds to
  // 2, which is on.
  const std::vector<Row> rows = {
      {"outfont", "10.5pt", "ReportFontSize", "10.5"},
      {"OUTCELLWIDTH", " 3000 ", "ReportColumnWidth", "3000"},
      {"OUTBG", "255", "ReportBackColor", "255"},
      {"OUTFG", "0", "ReportForeColor", "0"},
      {"OUTBG2", "65280", "ReportHeadingBackColor", "65280"},
      {"OUTFG2", "abc", "ReportHeadingForeColor", "0"},
      {"REPBG", "12632256", "ReportOutputBackColor", "12632256"},
      {"FILT1", "  CLOSED ", "DefaultStatusFilter", "CLOSED"},
      {"FILT2", " APPROVED", "DefaultApprovalFilter", "APPROVED"},
      {"SLOCK", " 1 ", "StartDetailsLocked", "on"},
      {"AutoGenPO", "0", "AutoRequestsAsOrders", "off"},
      {"DefTax", "1", "DefaultTaxable", "on"},
      {"DefRate", " 6.5 ", "DefaultTaxRate", "6.5"},
      {"DaysOut", " 14", "DefaultDaysNeeded", "14"},
      {"LGFONTPRINT", " yes ", "LargePrintFonts", "on"},
      {"SacO", "1", "ShowCostCenterOnView", "on"},
      {"SacP", "yes", "ShowCostCenterOnPrint", "off"},
      {"MultiKey", "-1", "MultiKeySearchDefault", "on"},
      {"RECEXD", "2.5", "AllowOverReceipt", "on"},  // halves go to the even neighbour
      {"ALLOWORALL", "1", "AnyReceiverMayOverrideDate", "on"},
      {"SUPPLYENFORCE", "2", "EnforceSupplier", "off"},
      {"LItemBG1", "  ", "LineItemColor1", "15132390"},
      {"LItemBG2", " 255 ", "LineItemColor2", "255"},
      {"LItemBG3", "65535", "LineTotalsColor", "65535"},
      {"bConf", "Yes", "BypassConfirmations", "on"},
      {"DefCurr", " CAD ", "DefaultCurrency", "CAD"},
      {"LCFormat", " 0# ", "LineNumberFormat", "0#"},
      {"FRMAUTO", "0", "AutoSizeForms", "off"},
      {"DELTO", "1", "DeliverToDefault", "on"},
      {"UIFONTS", "2", "UiEnhancements", "off"},
      {"DEFSORT", "1", "SortDescending", "on"},
      {"ATTACHPRINT", "2", "AttachmentPrintMode", "2"},
      {"ATTACHTYPES", " 1010 ", "AttachmentPrintTypes", "1010"},
      {"UGLOBAL", "1", "IncludeGlobalAttachments", "on"},
      {"ATTACHASSOC", "0", "BypassAttachAssociations", "off"},
      {"_WSIZ", "15000", "MainWindowWidth", "15000"},
      {"_HSIZ", "10000", "MainWindowHeight", "10000"},
      {"ILOCL", "1", "LocalesEnabled", "on"},
      {"LC2E", "1", "Locale2Enabled", "on"},
      {"LC1N", " NORTH ", "Locale1Name", "NORTH"},
      {"LC2N", " SOUTH`S YARD ", "Locale2Name", "SOUTH'S YARD"},
      {"LC2P", "/srv/Locale2/", "Locale2Path", "/srv/Locale2"},
      {"DISABLML", "1", "MailDisabled", "on"},
      {"DISABLEMLSUPP", "1", "MailToSupplierDisabled", "on"},
      {"DISABLEMLACCT", "1", "MailToAccountDisabled", "on"},
      {"DISABLEMLFREE", "1", "MailToFreeAddressDisabled", "on"},
      {"ALLOWREGML", "0", "MailForRegular", "off"},
      {"ALLOWROML", "0", "MailForReadOnly", "off"},
      {"MLDEFACCOUNT", "1", "MailDefaultToAccount", "on"},
      {"MLDEFFREE", "1", "MailDefaultToFreeAddress", "on"},
      {"MLDEFHTML", "1", "MailDefaultHtml", "on"},
      {"MLDEFATTACH", "1", "MailDefaultAttach", "on"},
      {"APPREJNOTIFY", "1", "NotifyOnApproveReject", "on"},
      {"WOWAITNOTIFY", "0", "WaitingOnPartsNotice", "off"},
      {"POSTALL", "1", "BypassPartNumberCheck", "off"},  // always off after a load
      {"REGALLOWREQ", "1", "RequisitionsForRegular", "on"},
      {"USECONSTRAINTS", "1", "EnforceLookupConstraints", "on"},
      {"SHOWLOCS", "1", "ShowLocations", "on"},
      {"PNTWIDTH", "100%", "PrintTableWidth", "100%"},
      {"DEFPRINTSIZE", "3", "PrintFontSize", "5"},
      {"PRINTBGCOL", "#DDEEFF", "AlternateRowColor", "#DDEEFF"},
  };
  // Clears the rows the data folder came with, since some names below are spelled in another
  // letter case and an old row could otherwise stand beside the new one.
  Exec(SettingsDb(), "DELETE FROM eKeys");
  for (const Row& r : rows)
    Exec(SettingsDb(), "INSERT INTO eKeys (Variable, Value) VALUES (?, ?)", {r.variable, r.value});
  // The scrambled values go in before the load, so a match below can come only from the rows just
  // stored.
  Scramble();
  ScriptedUiScope ui;
  ASSERT_TRUE(LoadSettingsData(true).succeeded);
  for (const Row& r : rows) EXPECT_EQ(ReadSetting(r.setting), r.expected) << r.variable << " = " << r.value;
}

// The stored NORTH must not replace the name in memory while the first locale is not the selected
// one, and the load reports that it passed over the locale rows.
TEST_F(SettingsTest, LocaleRowsAreReadOnlyWhileTheFirstLocaleWorks) {
  SetRow("LC1N", "NORTH");
  // This flag in the process state decides here, even though the load is called with true.
  State().Locale1Selected = false;
  State().Locale1Name = "KEPT";
  ScriptedUiScope ui;
  const SettingsLoad load = LoadSettingsData(true);
  EXPECT_FALSE(load.localeRowsRead);
  EXPECT_EQ(State().Locale1Name, "KEPT");
}

// Box 10 can be used while K9 is on, box 3 while K9 and K10 both are, box 13 while K11 is, and box
// 21 while K9 is off. Boxes 3, 10 and 13 are also cleared when they cannot be used, but box 21
// keeps its tick, as the last case shows.
TEST_F(SettingsTest, SwitchesFillTheBoxesAndTheirDependentRules) {
  struct Case {
    const char* k9;
    const char* k10;
    const char* k3;
    const char* k11;
    const char* k13;
    const char* regAllowReq;
    // Check3, Check10, Check13, Check21 values and enabled states
    int c3, c10, c13, c21;
    bool e3, e10, e13, e21;
    // What the program works with, as opposed to the box. In the third case K10 is off, so box 3
    // is cleared and disabled, yet K3 stays on in memory because that depends on K9 alone.
    uint8_t memK10, memK3;
  };
  // The last case stores fractions: 0.6 and 1.4 both round to 1, so K9 and K10 count as on.
  const Case cases[] = {
      {"1", "1", "1", "1", "1", "0", 1, 1, 1, 0, true, true, true, false, 1, 1},
      {"0", "1", "1", "1", "1", "1", 0, 0, 1, 1, false, false, true, true, 0, 0},
      {"1", "0", "1", "0", "1", "0", 0, 0, 0, 0, false, true, false, false, 0, 1},
      {"0.6", "1.4", "1", "1", "0", "1", 1, 1, 0, 1, true, true, true, false, 1, 1},
  };
  for (const Case& c : cases) {
    SetSwitch(9, c.k9);
    SetSwitch(10, c.k10);
    SetSwitch(3, c.k3);
    SetSwitch(11, c.k11);
    SetSwitch(13, c.k13);
    // Box 21 is filled from this row of the settings table and not from a K row.
    SetRow("REGALLOWREQ", c.regAllowReq);
    ScriptedUiScope ui;
    const AdminSettings a = LoadSettingsData(true).admin;
    const QString label = QString("K9=%1 K10=%2 K11=%3").arg(c.k9, c.k10, c.k11);
    EXPECT_EQ(a.Check[3], c.c3) << label.toStdString();
    EXPECT_EQ(a.Check[10], c.c10) << label.toStdString();
    EXPECT_EQ(a.Check[13], c.c13) << label.toStdString();
    EXPECT_EQ(a.Check[21], c.c21) << label.toStdString();
    EXPECT_EQ(a.CheckEnabled[3], c.e3) << label.toStdString();
    EXPECT_EQ(a.CheckEnabled[10], c.e10) << label.toStdString();
    EXPECT_EQ(a.CheckEnabled[13], c.e13) << label.toStdString();
    EXPECT_EQ(a.CheckEnabled[21], c.e21) << label.toStdString();
    EXPECT_EQ(State().RequireSubmission.On(), c.memK10 != 0) << label.toStdString();
    EXPECT_EQ(State().CreatorOnlySubmits.On(), c.memK3 != 0) << label.toStdString();
  }
}

// The first load turns the switch on, so the second can give off only by resetting it. A load that
// skips missing rows would keep the earlier value.
TEST_F(SettingsTest, AMissingSwitchRowReadsOffAndDoesNotKeepAnEarlierValue) {
  SetSwitch(19, "1");
  {
    ScriptedUiScope ui;
    LoadSettingsData(true);
  }
  EXPECT_TRUE(State().BypassPrintPreview.On());
  Exec(SettingsDb(), "DELETE FROM ParmKey WHERE ParmName = 'K19'");
  ScriptedUiScope ui;
  const AdminSettings a = LoadSettingsData(true).admin;
  EXPECT_FALSE(State().BypassPrintPreview.On());
  EXPECT_EQ(a.Check[19], 0);
}

TEST_F(SettingsTest, FoldersComeFromTheLocatorTheSiteOrTheSecondLocale) {
  ScriptedUiScope ui;
  // The stored texts are uneven on purpose: the load drops the trailing slash from the folder and
  // accepts "$app" in small letters.
  Exec(Locator(), "UPDATE eConfig SET ActiveDB = ?, BackupDB = '$app'", {Temp("data") + "/"});
  AdminSettings a = LoadSettingsData(true).admin;
  EXPECT_EQ(State().ActivePath, Temp("data"));
  // The marker stands for the program folder. It is resolved in memory, while the box goes on
  // showing the marker itself in capitals.
  EXPECT_EQ(State().BackupPath, Temp("program"));
  EXPECT_EQ(a.Text1, Temp("data"));
  EXPECT_EQ(a.Text1ToolTip, "The path of the active database.");
  EXPECT_EQ(a.Text2, "$APP");
  EXPECT_EQ(a.Text2ToolTip, "The path where the backup database will be saved. $APP = " + Temp("program"));
  EXPECT_FALSE(a.Text1Locked);
  EXPECT_EQ(a.Label2, "Path of Active Database: (TWXMAIN.MDB)");

  // A site folder replaces both; the boxes show it locked.
  CreateDataFolder(Temp("site"));
  // The site folder is set in memory and the locator stays as it is, so this load shows that the
  // site wins over it, for the backup folder as well.
  State().SiteDataPath = Temp("site");
  a = LoadSettingsData(true).admin;
  EXPECT_EQ(State().ActivePath, Temp("site"));
  EXPECT_EQ(State().BackupPath, Temp("site"));
  EXPECT_TRUE(a.Text1Locked);
  EXPECT_EQ(a.Text1ToolTip, "Displays the active database path.");
  EXPECT_TRUE(a.Command8Enabled);  // the locale step comes last
  EXPECT_FALSE(a.Command9Enabled);

  // The second locale: its folder is the data folder.
  State().SiteDataPath.clear();
  CreateDataFolder(Temp("locale2"));
  State().Locale2Path = Temp("locale2");
  // Loading with false asks for the second locale, whose folder comes from Locale2Path. The path
  // box is then disabled and not merely locked, and its label changes.
  a = LoadSettingsData(false).admin;
  EXPECT_EQ(State().ActivePath, Temp("locale2"));
  EXPECT_FALSE(a.Text1Enabled);
  EXPECT_FALSE(a.Command8Enabled);
  EXPECT_EQ(a.Text1, Temp("locale2"));
  EXPECT_EQ(a.Label2, "Path of 2nd Locale Database: (TWXMAIN.MDB)");
}

// User names match whatever their letter case and outer blanks: " Lin Chen " in memory finds both
// the row "  LIN CHEN " and the override for "LIN CHEN".
TEST_F(SettingsTest, SuperUsersAndTheRoleOverride) {
  Exec(SettingsDb(), "INSERT INTO SUser (Suser) VALUES ('  LIN CHEN ')");
  Exec(SettingsDb(), "INSERT INTO SUser (Suser) VALUES ('JONAS MERROW')");
  Exec(SettingsDb(), "INSERT INTO Overrides (Name, ORType) VALUES ('LIN CHEN', '2')");
  State().UserName = " Lin Chen ";
  ScriptedUiScope ui;
  AdminSettings a = LoadSettingsData(true).admin;
  // The names come trimmed and in the order of their rows, not sorted.
  EXPECT_EQ(a.List2, QStringList({"LIN CHEN", "JONAS MERROW"}));
  EXPECT_EQ(a.Label20, "2");
  EXPECT_TRUE(State().IsSuperUser.On());
  EXPECT_EQ(State().UserRoleOverride, 2);

  // Without the V25 marker the overrides are not read.
  Exec(SettingsDb(), "DELETE FROM eKeys WHERE Variable = 'V25'");
  LoadSettingsData(true);
  // The earlier load left 2 here, so 0 also shows that an override is not carried over from one
  // load to the next.
  EXPECT_EQ(State().UserRoleOverride, 0);

  State().UserName = "Ruth Baker";
  // The same rule for the super user switch: a user who is not listed turns it off again after a
  // load that had it on.
  LoadSettingsData(true);
  EXPECT_FALSE(State().IsSuperUser.On());
}

TEST_F(SettingsTest, AFailedLoadReportsRm182AndLogsIt) {
  // Only the settings database goes. The locator still works, so the load gets through the folder
  // step and fails at the next one.
  QFile::remove(SettingsDb());
  ScriptedUiScope ui;
  // The expected text ends at the bracket because the error's own wording follows it.
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM182 : Retrieval Error");
  const SettingsLoad load = LoadSettingsData(true);
  EXPECT_FALSE(load.succeeded);
  EXPECT_EQ(ui->Asked().at(0).icon, MsgIcon::Critical);
  // The log line holds the user and the title between tabs, so the user name set in the fixture is
  // part of the check.
  EXPECT_TRUE(ActivityLog().contains("\tLin Chen\tERROR: RM182 : Retrieval Error (Veltrane)\n"));
  // The folder step before the failure stays.
  EXPECT_EQ(State().ActivePath, Temp("data"));
}

TEST_F(SettingsTest, SavingWritesTheWindowsValues) {
  AdminSettings a;
  {
    ScriptedUiScope ui;
    // Starting from loaded values means that a box the test leaves alone is saved as it was read;
    // K2 is checked for that below.
    a = LoadSettingsData(true).admin;
  }
  CreateDataFolder(Temp("Data Two"));
  // The blanks and the slash around the folder must be gone both in the locator and in memory.
  a.Text1 = "  " + Temp("Data Two") + "/ ";
  // Saved to the locator as the marker in capitals, not as the folder it stands for. The backup
  // path in memory is the resolved program folder.
  a.Text2 = "$app";
  a.Check[1] = 1;
  a.Check[19] = 1;
  // This box and box 21 are stored as the POSTALL and REGALLOWREQ rows of the settings table, the
  // numbered ones above as K rows.
  a.chkPostAll = 0;
  a.Check[21] = 1;
  // Names are stored trimmed and in capitals, in the order of the list.
  a.List2 = {" jonas merrow ", "Lin Chen"};
  ScriptedUiScope ui;
  ui->ExpectMsgBox(MsgResult::OK, "Parameters successfully updated.", "Success");
  ASSERT_TRUE(SaveAdminSettingsData(a));
  EXPECT_EQ(ui->Asked().at(0).icon, MsgIcon::Information);

  Database locator = Database::OpenSeparate(Locator());
  EXPECT_EQ(locator.Scalar("SELECT ActiveDB || '|' || BackupDB FROM eConfig").toString(), Temp("Data Two") + "|$APP");
  EXPECT_EQ(State().ActivePath, Temp("Data Two"));
  EXPECT_EQ(State().BackupPath, Temp("program"));

  // The window was filled from the old data folder, but its values must end up in the settings of
  // the folder just chosen.
  Database settings = Database::OpenSeparate(QDir(Temp("Data Two")).filePath(kSettingsDb));
  EXPECT_EQ(settings.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K1'").toString(), "1");
  EXPECT_EQ(settings.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K19'").toString(), "1");
  EXPECT_EQ(settings.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K2'").toString(), "0");
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'POSTALL'").toString(), "0");
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'REGALLOWREQ'").toString(), "1");
  // The inner query sorts by rowid so that the joined text shows the order in which the names were
  // stored.
  EXPECT_EQ(settings.Scalar("SELECT group_concat(Suser, ',') FROM (SELECT Suser FROM SUser ORDER BY rowid)").toString(),
            "JONAS MERROW,LIN CHEN");
  EXPECT_TRUE(ActivityLog().contains("Saved administrator settings. (Veltrane)"));
}

TEST_F(SettingsTest, SavingLeavesTheLocatorAloneWithASiteOrTheSecondLocale) {
  const QString before = Snapshot(Locator());
  AdminSettings a;
  // A folder that neither case should use: if the save took it, the locator's snapshot or the
  // active path would show it.
  a.Text1 = Temp("elsewhere");
  a.Text2 = Temp("elsewhere");
  State().BypassConfirmations = true;  // quiet mode: no confirmation

  CreateDataFolder(Temp("site"));
  State().SiteDataPath = Temp("site");
  {
    ScriptedUiScope ui;
    ASSERT_TRUE(SaveAdminSettingsData(a));
  }
  EXPECT_EQ(State().ActivePath, Temp("site"));
  EXPECT_EQ(Snapshot(Locator()), before);

  State().SiteDataPath.clear();
  // The first save left the site folder as the active path, so the second case has to set its own
  // starting point.
  State().ActivePath = Temp("data");
  // A load for the second locale disables this box, and here that state alone tells the save to
  // leave the locator and the active path as they are.
  a.Text1Enabled = false;
  {
    ScriptedUiScope ui;
    ASSERT_TRUE(SaveAdminSettingsData(a));
  }
  EXPECT_EQ(State().ActivePath, Temp("data"));
  EXPECT_EQ(Snapshot(Locator()), before);
}

// With a site folder and the second locale working, the window shows the
// second locale's switches and super users: its save must store them there,
// not in the site folder's settings, which the second locale does not use.
TEST_F(SettingsTest, WithASiteFolderTheSecondLocalesWindowSavesIntoTheSecondLocale) {
  CreateDataFolder(Temp("site"));
  CreateDataFolder(Temp("north"));
  const QString siteSettings = QDir(Temp("site")).filePath(kSettingsDb);
  const QString northSettings = QDir(Temp("north")).filePath(kSettingsDb);
  // K7 and the super user are put into the second locale's settings alone, so the checks after the
  // load prove which database filled the window.
  Exec(northSettings, "UPDATE ParmKey SET ParmVal = '1' WHERE ParmName = 'K7'");
  Exec(northSettings, "INSERT INTO SUser (Suser) VALUES ('NORTH BOSS')");
  State().SiteDataPath = Temp("site");
  State().Locale2Path = Temp("north");
  // Set to agree with the false given to the load, as when the program runs in the second locale.
  State().Locale1Selected = false;
  AdminSettings a;
  {
    ScriptedUiScope ui;
    const SettingsLoad load = LoadSettingsData(false);
    ASSERT_TRUE(load.succeeded);
    a = load.admin;
  }
  ASSERT_EQ(a.Check[7], 1);
  ASSERT_EQ(a.List2, QStringList({"NORTH BOSS"}));
  // Taken after the load, so the comparison covers what the save does and nothing else.
  const QString siteBefore = Snapshot(siteSettings);

  // One new switch and one new name show that the save writes here, while K7 and NORTH BOSS show
  // that it keeps what was there.
  a.Check[4] = 1;
  a.List2 << "Ann Lee";
  {
    ScriptedUiScope ui;
    ui->ExpectMsgBox(MsgResult::OK, "Parameters successfully updated.", "Success");
    ASSERT_TRUE(SaveAdminSettingsData(a));
  }
  EXPECT_EQ(Snapshot(siteSettings), siteBefore);
  Database north = Database::OpenSeparate(northSettings);
  EXPECT_EQ(north.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K4'").toString(), "1");
  EXPECT_EQ(north.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K7'").toString(), "1");
  EXPECT_EQ(north.Scalar("SELECT count(*) FROM SUser WHERE Suser IN ('NORTH BOSS', 'ANN LEE')").toInt(), 2);
  // The second locale's folder stays the active one although a site folder is set.
  EXPECT_EQ(State().ActivePath, Temp("north"));

  // The next load, in the same locale, shows what was saved.
  ScriptedUiScope ui;
  const SettingsLoad again = LoadSettingsData(false);
  EXPECT_EQ(again.admin.Check[4], 1);
  // The new name follows the old one, now in capitals, just as it was stored.
  EXPECT_EQ(again.admin.List2, QStringList({"NORTH BOSS", "ANN LEE"}));
}

// A switch whose row is missing is stored all the same: the save reports
// success, so nothing it shows may be lost.
TEST_F(SettingsTest, SavingAddsASwitchRowThatIsMissing) {
  // The rows of both kinds are missing: two in the switch table and two in the settings table. An
  // update alone would change nothing for them and report no error.
  Exec(SettingsDb(), "DELETE FROM ParmKey WHERE ParmName IN ('K5', 'K20')");
  Exec(SettingsDb(), "DELETE FROM eKeys WHERE Variable IN ('POSTALL', 'REGALLOWREQ')");
  AdminSettings a;
  a.Text1 = Temp("data");
  a.Text2 = Temp("backup");
  a.Check[5] = 1;
  a.Check[20] = 1;
  a.Check[21] = 1;
  // Quiet mode, so the save shows no box to confirm its success.
  State().BypassConfirmations = true;
  {
    ScriptedUiScope ui;
    ASSERT_TRUE(SaveAdminSettingsData(a));
  }
  Database settings = Database::OpenSeparate(SettingsDb());
  EXPECT_EQ(settings.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K5'").toString(), "1");
  EXPECT_EQ(settings.Scalar("SELECT ParmVal FROM ParmKey WHERE ParmName = 'K20'").toString(), "1");
  // Two rows were deleted, so 20 shows that both came back and that no switch got a second row.
  EXPECT_EQ(settings.Scalar("SELECT count(*) FROM ParmKey").toInt(), 20);
  // The box was left clear, and a clear box is stored as 0 too instead of being left without a
  // row.
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'POSTALL'").toString(), "0");
  EXPECT_EQ(settings.Scalar("SELECT Value FROM eKeys WHERE Variable = 'REGALLOWREQ'").toString(), "1");
  ScriptedUiScope ui;
  const SettingsLoad load = LoadSettingsData(true);
  EXPECT_EQ(load.admin.Check[5], 1);
  EXPECT_EQ(load.admin.Check[20], 1);
}

// A save that fails part-way leaves the settings as they were and reports
// RM188.
TEST_F(SettingsTest, AFailedSaveChangesNoSetting) {
  // With a single try, a fault makes the save fail at once and is not hidden by a second attempt
  // that succeeds.
  State().RetryLimit = 1;
  AdminSettings a;
  a.Text1 = Temp("data");
  a.Text2 = Temp("backup");
  a.Check[4] = 1;
  a.List2 = {"JONAS MERROW"};
  const QString before = Snapshot(SettingsDb());
  // The number of failing runs is not known beforehand, so the message boxes cannot be scripted
  // one by one. They are checked after each failure instead.
  ui->SetTolerant(true);
  int failedRuns = 0;
  // The save is run again and again with a fault at a later point each time, and the second
  // function checks the state after each failed run. The loop ends with a run that succeeds, on
  // which the checks below it rely.
  FaultLoop([&] { SaveAdminSettingsData(a); },
            [&](int) {
              ++failedRuns;
              EXPECT_EQ(Snapshot(SettingsDb()), before);
              // One box for each failed run, neither none nor two. If this fails it leaves the
              // callback, so the lines below do not read from an empty list.
              ASSERT_EQ(ui->Asked().size(), size_t(failedRuns));
              EXPECT_EQ(ui->Asked().back().title, "RM188 : Update Failed");
              EXPECT_TRUE(ui->Asked().back().text.startsWith("Could not update database.\r\n("));
            });
  // Several failures show that the faults reached into the middle of the save and not just its
  // first step.
  EXPECT_GT(failedRuns, 3);
  // Without this, a save that writes nothing would also pass the checks for unchanged settings.
  EXPECT_NE(Snapshot(SettingsDb()), before);
}

// A save that moves the data folder and fails at any point keeps the
// locator, the new folder's settings and the folders in memory as they were:
// the program must not go on working in a folder whose settings were never
// written, nor start there next time.
TEST_F(SettingsTest, AFailedSaveToAnotherFolderKeepsTheLocatorAndTheFolders) {
  State().RetryLimit = 1;
  CreateDataFolder(Temp("Data Two"));
  const QString newSettings = QDir(Temp("Data Two")).filePath(kSettingsDb);
  // No load runs before this save, so the folders in memory are set by hand. They are the values
  // each failed run has to leave in place.
  State().ActivePath = Temp("data");
  State().BackupPath = Temp("backup");
  AdminSettings a;
  a.Text1 = Temp("Data Two") + "/";
  a.Text2 = Temp("Backup Two");
  a.Check[5] = 1;
  a.List2 = {"Jonas Merrow"};
  const QString locatorBefore = Snapshot(Locator());
  // The new folder's settings are watched, since that is where this save writes; a fault after
  // part of the writing must undo all of it.
  const QString settingsBefore = Snapshot(newSettings);
  ui->SetTolerant(true);
  int failedRuns = 0;
  FaultLoop([&] { SaveAdminSettingsData(a); },
            [&](int n) {
              ++failedRuns;
              // The fault number in the message tells at which point of the save the state was
              // left changed.
              EXPECT_EQ(Snapshot(Locator()), locatorBefore) << "fault " << n;
              EXPECT_EQ(Snapshot(newSettings), settingsBefore) << "fault " << n;
              EXPECT_EQ(State().ActivePath, Temp("data")) << "fault " << n;
              EXPECT_EQ(State().BackupPath, Temp("backup")) << "fault " << n;
            });
  EXPECT_GT(failedRuns, 5);
  // Comes from the last run, the one without a fault: the folders in memory move together with the
  // locator, and the trailing slash is dropped.
  EXPECT_EQ(State().ActivePath, Temp("Data Two"));
  EXPECT_EQ(State().BackupPath, Temp("Backup Two"));
  Database locator = Database::OpenSeparate(Locator());
  EXPECT_EQ(locator.Scalar("SELECT ActiveDB || '|' || BackupDB FROM eConfig").toString(),
            Temp("Data Two") + "|" + Temp("Backup Two"));
}

// A switch is on when its stored number is not 0: a stored 2, which the
// administrator's window shows as a greyed, ticked box (and saves back as 2),
// switches on whatever reads it, the window's own dependent boxes included.
TEST_F(SettingsTest, AGreyedSwitchIsOnForEveryReader) {
  struct Reader {
    int k;
    // The access level at which the reader's answer depends on this switch; at another level the
    // answer could be the same for on and off.
    const char* level;
    // Asks the program's own rule and not the switch, with the sense turned so that true means the
    // switch is on.
    std::function<bool()> on;
  };
  const Reader readers[] = {
      {1, "1", [] { return SystemClosedToUser(); }},
      {2, "1", [] { return MayEditLookups(); }},
      {15, "1", [] { return !CommandRulesFromSettings().disableCommand44; }},
      {17, "0", [] { return !CommandRulesFromSettings().disableCommand20And52; }},
  };
  for (const char* stored : {"0", "1", "2"}) {
    const bool expected = QString(stored) != "0";
    for (const Reader& r : readers) {
      SetSwitch(r.k, stored);
      // Set before the reader is asked, because the rules combine the level with the switch.
      State().UserAccessLevel = r.level;
      const AdminSettings a = LoadSettingsData(true).admin;
      const std::string label = "K" + std::to_string(r.k) + "=" + stored;
      // The box keeps the stored number, so 2 stays 2 and is not turned into 1, while the rule
      // below treats both as on.
      EXPECT_EQ(a.Check[r.k], QString(stored).toInt()) << label;
      EXPECT_EQ(r.on(), expected) << label;
      // Put back to 0 so that the next reader answers for its own switch alone.
      SetSwitch(r.k, "0");
    }
    // K9 keeps K10 and K3 in memory and their boxes usable.
    SetSwitch(9, stored);
    // K10 and K3 are both on, so what the program keeps of them depends on K9 and nothing else.
    SetSwitch(10, "1");
    SetSwitch(3, "1");
    const AdminSettings a = LoadSettingsData(true).admin;
    EXPECT_EQ(State().RequireSubmission.On(), expected) << "K9=" << stored;
    EXPECT_EQ(State().CreatorOnlySubmits.On(), expected) << "K9=" << stored;
    EXPECT_EQ(a.CheckEnabled[10], expected) << "K9=" << stored;
    // Box 21 goes the other way: it can be used while K9 is off.
    EXPECT_EQ(a.CheckEnabled[21], !expected) << "K9=" << stored;
  }
}

// Sets the process state directly and loads nothing, so it checks the rules apart from the reading
// of rows. Level 2 keeps command 44 and commands 20 and 52. Level 1 needs ReportsForAll for
// command 44; level 0 needs it too, and ReadOnlyMayPrint for commands 20 and 52.
TEST_F(SettingsTest, CommandRulesFollowLevelSwitchesAndMailSettings) {
  struct Case {
    const char* level;
    uint8_t k15, k17;
    // Mail has one setting for each level: level 2 asks only whether mail is disabled, level 1
    // looks at the regular users' switch and level 0 at the read-only one. Numbers other than 0
    // mean on.
    int16_t mailDisabled, forRegular, forReadOnly;
    bool disable44, disable20, mail;
  };
  const Case cases[] = {
      {"2", 0, 0, 0, 0, 0, false, false, true},   {"1", 0, 0, 0, -1, 0, true, false, true},
      {"1", 1, 0, 0, 0, -1, false, false, false}, {"0", 0, 0, 0, 0, -1, true, true, true},
      {"0", 1, 1, 0, -1, 0, false, false, false}, {"2", 1, 1, -1, -1, -1, false, false, false},
  };
  for (const Case& c : cases) {
    // All six inputs are set for each case, so nothing carries over from the case before.
    ProcessState& s = State();
    s.UserAccessLevel = c.level;
    s.ReportsForAll = c.k15 != 0;
    s.ReadOnlyMayPrint = c.k17 != 0;
    s.MailDisabled = c.mailDisabled != 0;
    s.MailForRegular = c.forRegular != 0;
    s.MailForReadOnly = c.forReadOnly != 0;
    const MainWindowCommandRules r = CommandRulesFromSettings();
    EXPECT_EQ(r.disableCommand44, c.disable44) << c.level;
    EXPECT_EQ(r.disableCommand20And52, c.disable20) << c.level;
    EXPECT_EQ(r.command6Enabled, c.mail) << c.level;
  }
}

}  // namespace
}  // namespace veltrane::test
