#pragma once
// The process-wide variables, under their own names. Subsystem 1 sets most of
// them at start-up; every other part of the program reads them. There is one
// instance per process (State()); ResetProcessState() gives tests a clean one.
//
// An on/off value is a Switch whatever form it is stored in (-1, 1, "YES"):
// the settings table and the loads turn the stored form into on or off, and
// the savers turn it back, so the program itself only ever asks On().

#include <QString>
#include <QStringList>
#include <cstdint>

namespace veltrane {

// An on/off value, read one way: On(). It is set from a bool only; a number
// does not convert, so no reader can compare it with a stored form (== -1,
// == 1) and no writer can put a stored form into it.
class Switch {
 public:
  constexpr Switch() = default;
  constexpr Switch(bool on) : on_(on) {}
  template <class T>
  Switch(T) = delete;
  constexpr bool On() const { return on_; }

 private:
  bool on_ = false;
};

// The user's access level, read once from the host's text when it is handed
// over: "0" read-only, "1" regular, "2" administrator. The text is read as a
// number, so padding (" 2", "2 ") and a written-out number ("2.0") are that
// level; text that is no number, or another number, is no level at all.
class AccessLevel {
 public:
  enum Level { ReadOnly = 0, Regular = 1, Administrator = 2 };
  AccessLevel() = default;
  AccessLevel(const QString& given);
  AccessLevel(const char* given) : AccessLevel(QString::fromUtf8(given)) {}
  bool Is(Level level) const { return level_ == level; }
  // The host's text without its padding, for the rules that read it as text.
  const QString& Text() const { return text_; }

 private:
  QString text_;
  int level_ = -1;
};

struct ProcessState {
  // --- Host context (R_PATH, R_USER, R_FLAG) --------------------------------
  QString HostSystemDataPath;  // R_PATH 1: folder of the host's t_sdat.mdb
  QString HostReminderPath;    // R_PATH 2
  QString HostMailPath;        // R_PATH 3
  QString HostLogPath;         // R_PATH 4: activity-log folder
  QString HostUserDataPath;    // R_PATH 5: folder of t_udat.mdb
  QString HostInfoPath;        // R_PATH 7
  QString SiteDataPath;        // R_PATH 8 or SetOverride; trimmed, upper-cased
  QString HostSiteName;        // R_FLAG 11
  int32_t HostSiteId = 0;

  QString UserAccount;          // R_USER 1
  QString UserName;             // R_USER 2, as the host gives it
  QString UserTitle;            // R_USER 3
  QString UserClass;            // R_USER 4
  QString UserWorkPhone;        // R_USER 12
  QString UserCellPhone;        // R_USER 13
  AccessLevel UserAccessLevel;  // R_USER 14
  QString UserEMail;            // R_USER 16

  Switch RemindersDisabled;            // R_FLAG 5
  Switch LevelZeroMayCreateReminders;  // R_FLAG 6
  uint8_t CalendarStyle = 0;           // R_FLAG 7
  QString ReminderDueDays;             // R_FLAG 8
  QString PreferredDateFormat;         // R_FLAG 10

  // --- Folders -----------------------------------------------------------------
  QString ProgramPath;  // folder of the program (where nMain.mdb lives)
  QString ActivePath;   // data folder of the active locale (TWXMAIN.MDB)
  QString BackupPath;
  QString Locale2Path;

  // Sibling add-ins: program (CLOC) and data (DLOC) folders; empty = absent.
  QString ContactsProgramPath, ContactsDataPath;
  QString EquipmentProgramPath, EquipmentDataPath;
  QString MaintenanceProgramPath, MaintenanceDataPath;
  QString InventoryProgramPath, InventoryDataPath;
  QString MailerProgramPath, MailerDataPath;

  // --- User rights -----------------------------------------------------------
  Switch IsSuperUser;
  int16_t UserRoleOverride = 0;  // 0 none, 1 create not receive, 2 receive not create

  // --- Dates -----------------------------------------------------------------
  Switch MonthFirstDates = true;  // regional short-date pattern begins with the month
  // The regional decimal separator: where it is ",", a comma typed into a
  // number box is its decimal point (the system stores "." whatever it is).
  QChar DecimalSeparator = QLatin1Char('.');

  // --- Retry convention ------------------------------------------------------
  int16_t RetryLimit = 0;    // Retry_Count of the host, 50 when missing
  int16_t RetryAttempt = 0;  // failed tries of the running operation
  QString LastDbError;       // source ": " number ": " description

  // --- Permission switches (ParmKey K1..K20) --------------------------------
  // The administrator's window stores 1 (ticked) or 0; a stored 2 shows
  // there as a greyed, ticked box and counts as on like every other value
  // that rounds to 1 or more (PermissionSwitchOn in common/settings_table).
  Switch SystemClosed;             // K1: closed to non-administrators
  Switch RegularMayEditLookups;    // K2
  Switch CreatorOnlySubmits;       // K3
  Switch RegularMayAdd;            // K4
  Switch RegularMayEdit;           // K5
  Switch RegularMayDelete;         // K6
  Switch RegularMaySplitMerge;     // K7
  Switch ReceiveUpdatesInventory;  // K8
  Switch RequireRequisitions;      // K9
  Switch RequireSubmission;        // K10
  Switch RegularMayApprove;        // K11
  Switch RegularMayReceive;        // K12
  Switch ApproveOwnOnly;           // K13
  Switch BreakdownForAll;          // K14
  Switch ReportsForAll;            // K15: reporting menu for non-administrators
  Switch CustomReportsForAll;      // K16
  Switch ReadOnlyMayPrint;         // K17
  Switch StartMaximized;           // K18
  Switch BypassPrintPreview;       // K19
  Switch HtmlLineBreaks;           // K20

  // --- eKeys settings: defaults and conversions in common/settings_table ---
  Switch RequisitionsForRegular{};      // REGALLOWREQ
  Switch BypassPartNumberCheck{};       // POSTALL (always off after a load)
  Switch BypassConfirmations{};         // BConf: quiet mode, no success confirmations
  Switch EnforceLookupConstraints{};    // USECONSTRAINTS: pick-list values in use may not be deleted
  Switch SortDescending{};              // DEFSORT
  QString DefaultStatusFilter{};        // FILT1
  QString DefaultApprovalFilter{};      // FILT2
  Switch UiEnhancements{};              // UIFONTS
  Switch AutoSizeForms{};               // FRMAUTO
  Switch StartDetailsLocked{};          // SLOCK
  Switch AutoRequestsAsOrders{};        // AUTOGENPO
  Switch DefaultTaxable{};              // DEFTAX
  QString DefaultTaxRate;               // DEFRATE
  QString DefaultDaysNeeded{};          // DAYSOUT
  Switch LargePrintFonts{};             // LGFONTPRINT
  Switch ShowCostCenterOnView{};        // SacO
  Switch ShowCostCenterOnPrint{};       // SacP
  Switch MultiKeySearchDefault{};       // MULTIKEY
  Switch AllowOverReceipt{};            // RECEXD
  Switch AnyReceiverMayOverrideDate{};  // ALLOWORALL
  Switch EnforceSupplier{};             // SUPPLYENFORCE
  QString LineItemColor1{};             // LITEMBG1
  QString LineItemColor2{};             // LITEMBG2
  QString LineTotalsColor{};            // LITEMBG3
  QString DefaultCurrency;              // DefCurr
  QString LineNumberFormat{};           // LCFORMAT
  Switch DeliverToDefault{};            // DELTO
  int AttachmentPrintMode{};            // ATTACHPRINT
  QString AttachmentPrintTypes{};       // ATTACHTYPES
  Switch IncludeGlobalAttachments{};    // UGLOBAL
  Switch BypassAttachAssociations{};    // ATTACHASSOC
  int MainWindowWidth{};                // _WSIZ (twips)
  int MainWindowHeight{};               // _HSIZ (twips)
  Switch LocalesEnabled{};              // ILOCL
  Switch Locale2Enabled{};              // LC2E
  QString Locale1Name{};                // LC1N
  QString Locale2Name{};                // LC2N
  Switch MailDisabled{};                // DISABLML
  Switch MailToSupplierDisabled{};      // DISABLEMLSUPP
  Switch MailToAccountDisabled{};       // DISABLEMLACCT
  Switch MailToFreeAddressDisabled{};   // DISABLEMLFREE
  Switch MailForRegular{};              // ALLOWREGML
  Switch MailForReadOnly{};             // ALLOWROML
  Switch MailDefaultToAccount{};        // MLDEFACCOUNT
  Switch MailDefaultToFreeAddress{};    // MLDEFFREE
  Switch MailDefaultHtml{};             // MLDEFHTML
  Switch MailDefaultAttach{};           // MLDEFATTACH
  Switch NotifyOnApproveReject{};       // APPREJNOTIFY
  Switch WaitingOnPartsNotice{};        // WOWAITNOTIFY
  Switch ShowLocations{};               // SHOWLOCS
  QString PrintTableWidth{};            // PNTWIDTH
  int PrintFontSize{};                  // DEFPRINTSIZE
  QString AlternateRowColor{};          // PRINTBGCOL
  QString ReportFontSize{};             // OUTFONT
  QString ReportColumnWidth{};          // OUTCELLWIDTH
  QString ReportBackColor{};            // OUTBG
  QString ReportForeColor{};            // OUTFG
  QString ReportHeadingBackColor{};     // OUTBG2
  QString ReportHeadingForeColor{};     // OUTFG2
  QString ReportOutputBackColor{};      // REPBG
  int DatabaseSizeNoticeMB{};           // DBSIZEWARN: main database size that asks for archiving

  // --- Start-up and alert state ----------------------------------------------
  QString PendingAlertItem;
  int16_t AlertItemRow = 0;
  Switch Locale1Selected = true;
  Switch MainWindowActivated;

  // --- Editor and numbering --------------------------------------------------
  int EditorMode = 0;  // 0 new, 1 edit, 3 copy
  Switch NumberWasBumped;
  QString LookupCode, LookupPickedValue, LookupPreviousText;
  QString DisplayedItemTotal;

  // --- Line editor -------------------------------------------------------------
  uint8_t LineMode = 0;        // 0 add a line, 1 edit the selected line
  Switch LineWindowActivated;  // the line window has placed its first focus
  QString LineItemImagePath;   // picture file of the part last shown

  // --- Print state (never stored) --------------------------------------------
  Switch PrintAttachmentsNow;
  Switch PrintInProgress;
  Switch MailWindowOpen;
  Switch RenderOnly;
  Switch PrintReceivedQty;
  Switch PrintItemizedReceipts;
  // 1 while a display filter (project, supplier or both) narrows the listing.
  Switch ListFilterActive;

  // --- Registry preference hand-over ------------------------------------------
  QString RegistryValue;
  Switch RegistryValueMissing;
  QString RegistryKeyName, RegistryValueName, RegistryValueData;
};

ProcessState& State();
void ResetProcessState();

// Whether the user holds every right: the administrator's level or a super
// user. The one reading of "administrator" wherever super users count too.
bool AdministratorOrSuperUser();
// The administrator's level alone, for the commands that leave super users
// out on purpose.
bool IsAdministratorLevel();

// The field that holds permission switch Kk (k 1 to 20); nullptr for any
// other number.
Switch ProcessState::*PermissionSwitch(int k);

}  // namespace veltrane
