#pragma once
// The process-wide variables, under their own names. Subsystem 1 sets most of
// them at start-up; every other part of the program reads them. There is one
// instance per process (State()); ResetProcessState() gives tests a clean one.
//
// Types follow the stored conventions: "switches" set by the program are
// 16-bit -1/0, flags from the host and permission switches are bytes.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace veltrane {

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

  QString UserAccount;      // R_USER 1
  QString UserName;         // R_USER 2, as the host gives it
  QString UserTitle;        // R_USER 3
  QString UserClass;        // R_USER 4
  QString UserWorkPhone;    // R_USER 12
  QString UserCellPhone;    // R_USER 13
  QString UserAccessLevel;  // R_USER 14: "0", "1" or "2" (administrator)
  QString UserEMail;        // R_USER 16

  uint8_t RemindersDisabled = 0;            // R_FLAG 5
  uint8_t LevelZeroMayCreateReminders = 0;  // R_FLAG 6
  uint8_t CalendarStyle = 0;                // R_FLAG 7
  QString ReminderDueDays;                  // R_FLAG 8
  QString PreferredDateFormat;              // R_FLAG 10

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
  int16_t IsSuperUser = 0;
  int16_t UserRoleOverride = 0;  // 0 none, 1 create not receive, 2 receive not create

  // --- Dates -----------------------------------------------------------------
  int16_t MonthFirstDates = -1;  // regional short-date pattern begins with the month
  // The regional decimal separator: where it is ",", a comma typed into a
  // number box is its decimal point (the system stores "." whatever it is).
  QChar DecimalSeparator = QLatin1Char('.');

  // --- Retry convention ------------------------------------------------------
  int16_t RetryLimit = 0;    // Retry_Count of the host, 50 when missing
  int16_t RetryAttempt = 0;  // failed tries of the running operation
  QString LastDbError;       // source ": " number ": " description

  // --- Permission switches (ParmKey K1..K20) --------------------------------
  // Each holds the byte its row spells. The administrator's window stores 1
  // (ticked) or 0; a stored 2 shows there as a greyed, ticked box and counts
  // as on like every other non-zero value. Read them through SwitchOn.
  uint8_t SystemClosed = 0;             // K1: closed to non-administrators
  uint8_t RegularMayEditLookups = 0;    // K2
  uint8_t CreatorOnlySubmits = 0;       // K3
  uint8_t RegularMayAdd = 0;            // K4
  uint8_t RegularMayEdit = 0;           // K5
  uint8_t RegularMayDelete = 0;         // K6
  uint8_t RegularMaySplitMerge = 0;     // K7
  uint8_t ReceiveUpdatesInventory = 0;  // K8
  uint8_t RequireRequisitions = 0;      // K9
  uint8_t RequireSubmission = 0;        // K10
  uint8_t RegularMayApprove = 0;        // K11
  uint8_t RegularMayReceive = 0;        // K12
  uint8_t ApproveOwnOnly = 0;           // K13
  uint8_t BreakdownForAll = 0;          // K14
  uint8_t ReportsForAll = 0;            // K15: reporting menu for non-administrators
  uint8_t CustomReportsForAll = 0;      // K16
  uint8_t ReadOnlyMayPrint = 0;         // K17
  uint8_t StartMaximized = 0;           // K18
  uint8_t BypassPrintPreview = 0;       // K19
  uint8_t HtmlLineBreaks = 0;           // K20

  // --- eKeys settings: defaults and conversions in common/settings_table ---
  int16_t RequisitionsForRegular{};      // REGALLOWREQ
  int16_t BypassPartNumberCheck{};       // POSTALL (always off after a load)
  int16_t BypassConfirmations{};         // BConf: quiet mode, no success confirmations
  int16_t EnforceLookupConstraints{};    // USECONSTRAINTS: pick-list values in use may not be deleted
  int16_t SortDescending{};              // DEFSORT
  QString DefaultStatusFilter{};         // FILT1
  QString DefaultApprovalFilter{};       // FILT2
  int16_t UiEnhancements{};              // UIFONTS
  int16_t AutoSizeForms{};               // FRMAUTO
  uint8_t StartDetailsLocked{};          // SLOCK
  int16_t AutoRequestsAsOrders{};        // AUTOGENPO
  uint8_t DefaultTaxable{};              // DEFTAX
  QString DefaultTaxRate;                // DEFRATE
  QString DefaultDaysNeeded{};           // DAYSOUT
  int16_t LargePrintFonts{};             // LGFONTPRINT
  int16_t ShowCostCenterOnView{};        // SacO
  int16_t ShowCostCenterOnPrint{};       // SacP
  int16_t MultiKeySearchDefault{};       // MULTIKEY
  uint8_t AllowOverReceipt{};            // RECEXD
  int16_t AnyReceiverMayOverrideDate{};  // ALLOWORALL
  int16_t EnforceSupplier{};             // SUPPLYENFORCE
  QString LineItemColor1{};              // LITEMBG1
  QString LineItemColor2{};              // LITEMBG2
  QString LineTotalsColor{};             // LITEMBG3
  QString DefaultCurrency;               // DefCurr
  QString LineNumberFormat{};            // LCFORMAT
  uint8_t DeliverToDefault{};            // DELTO
  int AttachmentPrintMode{};             // ATTACHPRINT
  QString AttachmentPrintTypes{};        // ATTACHTYPES
  int IncludeGlobalAttachments{};        // UGLOBAL
  int16_t BypassAttachAssociations{};    // ATTACHASSOC
  int MainWindowWidth{};                 // _WSIZ (twips)
  int MainWindowHeight{};                // _HSIZ (twips)
  int16_t LocalesEnabled{};              // ILOCL
  int16_t Locale2Enabled{};              // LC2E
  QString Locale1Name{};                 // LC1N
  QString Locale2Name{};                 // LC2N
  int16_t MailDisabled{};                // DISABLML
  int16_t MailToSupplierDisabled{};      // DISABLEMLSUPP
  int16_t MailToAccountDisabled{};       // DISABLEMLACCT
  int16_t MailToFreeAddressDisabled{};   // DISABLEMLFREE
  int16_t MailForRegular{};              // ALLOWREGML
  int16_t MailForReadOnly{};             // ALLOWROML
  int16_t MailDefaultToAccount{};        // MLDEFACCOUNT
  int16_t MailDefaultToFreeAddress{};    // MLDEFFREE
  int16_t MailDefaultHtml{};             // MLDEFHTML
  int16_t MailDefaultAttach{};           // MLDEFATTACH
  int16_t NotifyOnApproveReject{};       // APPREJNOTIFY
  int16_t WaitingOnPartsNotice{};        // WOWAITNOTIFY
  int16_t ShowLocations{};               // SHOWLOCS
  QString PrintTableWidth{};             // PNTWIDTH
  int PrintFontSize{};                   // DEFPRINTSIZE
  QString AlternateRowColor{};           // PRINTBGCOL
  QString ReportFontSize{};              // OUTFONT
  QString ReportColumnWidth{};           // OUTCELLWIDTH
  QString ReportBackColor{};             // OUTBG
  QString ReportForeColor{};             // OUTFG
  QString ReportHeadingBackColor{};      // OUTBG2
  QString ReportHeadingForeColor{};      // OUTFG2
  QString ReportOutputBackColor{};       // REPBG
  int DatabaseSizeNoticeMB{};            // DBSIZEWARN: main database size that asks for archiving

  // --- Start-up and alert state ----------------------------------------------
  QString PendingAlertItem;
  int16_t AlertItemRow = 0;
  int16_t Locale1Selected = -1;
  uint8_t MainWindowActivated = 0;

  // --- Editor and numbering --------------------------------------------------
  int EditorMode = 0;  // 0 new, 1 edit, 3 copy
  int NumberWasBumped = 0;
  QString LookupCode, LookupPickedValue, LookupPreviousText;
  QString DisplayedItemTotal;

  // --- Line editor -------------------------------------------------------------
  uint8_t LineMode = 0;             // 0 add a line, 1 edit the selected line
  uint8_t LineWindowActivated = 0;  // the line window has placed its first focus
  QString LineItemImagePath;        // picture file of the part last shown

  // --- Print state (never stored) --------------------------------------------
  int16_t PrintAttachmentsNow = 0;
  int16_t PrintInProgress = 0;
  int16_t MailWindowOpen = 0;
  int16_t RenderOnly = 0;
  int16_t PrintReceivedQty = 0;
  int16_t PrintItemizedReceipts = 0;
  // 1 while a display filter (project, supplier or both) narrows the listing.
  uint8_t ListFilterActive = 0;

  // --- Prompt results --------------------------------------------------------
  QString PromptStatus;
  QString PromptValue;
  QString PromptDateStart;
  QString PromptDateEnd;

  // --- Registry preference hand-over ------------------------------------------
  QString RegistryValue;
  int16_t RegistryValueMissing = 0;
  QString RegistryKeyName, RegistryValueName, RegistryValueData;
};

ProcessState& State();
void ResetProcessState();

// The one rule for a permission switch: on when not 0.
inline bool SwitchOn(uint8_t value) { return value != 0; }

// The field that holds permission switch Kk (k 1 to 20); nullptr for any
// other number.
uint8_t ProcessState::*PermissionSwitch(int k);

}  // namespace veltrane
