#pragma once
// The stored defaults of the three settings windows of the administrator:
// the default settings, the additional defaults and attachment printing.
// Each save writes its rows in one unit per database and only then copies
// the values into the process state, confirms and logs.

#include <QString>
#include <array>
#include <optional>

namespace veltrane {

// The item numbering's prefixes and next numbers, as the default settings
// window shows them: prefixes upper-cased and trimmed, counters as the
// number they spell (leading zeros dropped).
struct NumberingDefaults {
  QString reqPrefix, poPrefix;
  QString reqCounter = QStringLiteral("0"), poCounter = QStringLiteral("0");
};

// Reads the first rows of Prefixes and Counters in one try; a table without
// a row gives empty prefixes or "0" counters. nullopt when the main database
// cannot be read (nothing reported).
std::optional<NumberingDefaults> ReadNumberingDefaults();

// What a save writes of the numbering: both prefixes, and a counter only
// where the administrator set one. Other users move the counters on while
// the window is open; writing back the number it showed would hand out
// again the numbers of items deleted or archived meanwhile.
struct NumberingChange {
  QString reqPrefix, poPrefix;
  std::optional<QString> reqCounter, poCounter;  // nullopt: left as stored
};

// What the default settings window saves. Colours are stored colour numbers.
struct DefaultSettings {
  QString fontSize, columnWidth;  // OUTFONT, OUTCELLWIDTH
  // OUTBG, OUTFG, OUTBG2, OUTFG2, REPBG
  std::array<int, 5> colors{};
  QString statusFilter, approvalFilter;  // FILT1, FILT2
  bool detailsLocked = false;            // SLOCK
  bool taxable = false;                  // DefTax
  QString taxRate, daysNeeded;           // DefRate, DaysOut
  bool costCenterOnView = false;         // SacO
  bool costCenterOnPrint = false;        // SacP
  bool multiKeySearch = false;           // MultiKey
  bool overReceipt = false;              // RECEXD
  bool anyReceiverOverride = false;      // ALLOWORALL
  bool enforceSupplier = false;          // SUPPLYENFORCE
  bool largeFonts = false;               // LGFONTPRINT
  bool requestsAsOrders = true;          // AUTOGENPO
  NumberingChange numbering;
};

// The eKeys rows of the settings database's five report colours, in the
// order of DefaultSettings::colors.
extern const std::array<const char*, 5> kReportColorKeys;
// The same for the line-item colours, in the order of OtherDefaults::lineColors.
extern const std::array<const char*, 3> kLineColorKeys;

// The settings rows and the numbering (a table without a row gets one) in
// one save; then the process state, the log line and the confirmation,
// which shows in quiet mode too. A failure is retried and reported (RM132);
// false then, and nothing changed.
bool SaveDefaultSettings(const DefaultSettings& settings);

// What the additional defaults window saves.
struct OtherDefaults {
  std::array<int, 3> lineColors{};   // LItemBG1, LItemBG2, LItemBG3
  bool bypassConfirmations = false;  // bConf
  QString currency;                  // DefCurr
  QString lineNumberFormat;          // LCFormat
  bool autoSizeForms = true;         // FRMAUTO
  bool deliverToRequester = false;   // DELTO
  bool uiEnhancements = true;        // UIFONTS
  bool sortDescending = false;       // DEFSORT
};

// As SaveDefaultSettings, for the additional defaults (RM215); confirms
// "Defaults have been successfully saved." in quiet mode too.
bool SaveOtherDefaults(const OtherDefaults& settings);

// The currencies of the equipment add-in, trimmed and upper-cased in table
// order; empty without the add-in. nullopt when its database cannot be read
// (reported, RM214).
std::optional<QStringList> LoadDefaultCurrencies();

// What the attachment printing window saves.
struct AttachmentPrintDefaults {
  int mode = 0;                            // ATTACHPRINT: 0 never, 1 automatic, 2 ask
  QString types = QStringLiteral("0000");  // ATTACHTYPES: Word, Excel, PDF, Visio
  bool includeGlobal = false;              // UGLOBAL
};

// As SaveDefaultSettings, for attachment printing (RM221); confirms
// "Attachment defaults have been successfully saved." in quiet mode too.
bool SaveAttachmentPrintDefaults(const AttachmentPrintDefaults& settings);

}  // namespace veltrane
