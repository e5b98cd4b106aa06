#include "common/settings_table.h"

#include <algorithm>
#include <cstring>

#include "common/formats.h"

namespace veltrane {
namespace {

using C = SettingConversion;
using PS = ProcessState;

// Grouped by where the rows are first written, in the order they are written.
const std::vector<SettingRow> kRows = {
    // Shipped in the empty settings database.
    {"OUTFONT", &PS::ReportFontSize, C::Number, "8", ""},
    {"OUTCELLWIDTH", &PS::ReportColumnWidth, C::Number, "2500", ""},
    {"OUTBG", &PS::ReportBackColor, C::Number, "16777215", ""},
    {"OUTFG", &PS::ReportForeColor, C::Number, "8388608", ""},
    {"OUTBG2", &PS::ReportHeadingBackColor, C::Number, "16711680", ""},
    {"OUTFG2", &PS::ReportHeadingForeColor, C::Number, "16777215", ""},
    {"REPBG", &PS::ReportOutputBackColor, C::Number, "16777215", ""},
    {"FILT1", &PS::DefaultStatusFilter, C::Text, "OPEN", ""},
    {"FILT2", &PS::DefaultApprovalFilter, C::Text, "ALL", ""},
    {"SLOCK", &PS::StartDetailsLocked, C::OnWhenRoundsPositive, "0", ""},
    {"DefTax", &PS::DefaultTaxable, C::OnWhenRoundsPositive, "0", ""},
    {"DefRate", &PS::DefaultTaxRate, C::Text, "", ""},
    {"DaysOut", &PS::DefaultDaysNeeded, C::Text, "30", ""},
    // The standard report header; the options window stores a single blank
    // as the path of the standard header.
    {"rptHeader", {}, C::Raw, "0", ""},
    {"rptFile", {}, C::Raw, " ", ""},
    {"USECONSTRAINTS", &PS::EnforceLookupConstraints, C::OnWhenOne, "0", ""},
    {"SHOWLOCS", &PS::ShowLocations, C::OnWhenNonZero, "0", ""},
    {"REGALLOWREQ", &PS::RequisitionsForRegular, C::OnWhenOne, "0", ""},
    {"PNTWIDTH", &PS::PrintTableWidth, C::Raw, "660", ""},
    {"DEFPRINTSIZE", &PS::PrintFontSize, C::WholeAtLeast5, "9", ""},
    {"PRINTBGCOL", &PS::AlternateRowColor, C::RawOrKeep, "#EBEBEB", ""},

    {"ATTACHPRINT", &PS::AttachmentPrintMode, C::Whole, "0", "V35"},
    {"ATTACHTYPES", &PS::AttachmentPrintTypes, C::Text, "0000", "V35"},
    {"ATTACHASSOC", &PS::BypassAttachAssociations, C::OnWhenNonZero, "1", "V35"},

    {"APPREJNOTIFY", &PS::NotifyOnApproveReject, C::OnWhenNonZero, "0", "V37"},

    {"DISABLML", &PS::MailDisabled, C::OnWhenNonZero, "0", "V40"},
    {"DISABLEMLSUPP", &PS::MailToSupplierDisabled, C::OnWhenNonZero, "0", "V40"},
    {"DISABLEMLACCT", &PS::MailToAccountDisabled, C::OnWhenNonZero, "0", "V40"},
    {"DISABLEMLFREE", &PS::MailToFreeAddressDisabled, C::OnWhenNonZero, "0", "V40"},
    {"ALLOWREGML", &PS::MailForRegular, C::OnWhenNonZero, "1", "V40"},
    {"ALLOWROML", &PS::MailForReadOnly, C::OnWhenNonZero, "1", "V40"},
    {"MLDEFACCOUNT", &PS::MailDefaultToAccount, C::OnWhenNonZero, "0", "V40"},
    {"MLDEFFREE", &PS::MailDefaultToFreeAddress, C::OnWhenNonZero, "0", "V40"},
    {"MLDEFHTML", &PS::MailDefaultHtml, C::OnWhenNonZero, "0", "V40"},
    {"MLDEFATTACH", &PS::MailDefaultAttach, C::OnWhenNonZero, "0", "V40"},

    {"UGLOBAL", &PS::IncludeGlobalAttachments, C::OnWhenRoundsNonZero, "0", "V42"},

    // Written on, yet a missing row reads as off: checking part numbers is
    // only ever bypassed on purpose.
    {"POSTALL", &PS::BypassPartNumberCheck, C::OnWhenNonZero, "0", "V46", "1"},

    {"ILOCL", &PS::LocalesEnabled, C::OnWhenTextOne, "0", "V60", nullptr, true},
    {"LC1N", &PS::Locale1Name, C::TextOrDefault, "DEFAULT", "V60", nullptr, true},
    {"LC2N", &PS::Locale2Name, C::TextOrDefault, "LOCALE 2", "V60", nullptr, true},
    {"LC2P", &PS::Locale2Path, C::Raw, "", "V60", nullptr, true},
    {"LC2E", &PS::Locale2Enabled, C::OnWhenTextOne, "0", "V60", nullptr, true},

    {"WOWAITNOTIFY", &PS::WaitingOnPartsNotice, C::OnWhenOne, "1", "V61"},

    {"SacO", &PS::ShowCostCenterOnView, C::OnWhenNumber, "0", "V70"},
    {"SacP", &PS::ShowCostCenterOnPrint, C::OnWhenNumber, "0", "V70"},
    {"AutoGenPO", &PS::AutoRequestsAsOrders, C::OnWhenOne, "1", "V70"},
    {"LGFONTPRINT", &PS::LargePrintFonts, C::OnWhenYes, "NO", "V70"},
    {"MultiKey", &PS::MultiKeySearchDefault, C::OnWhenNonZero, "0", "V70"},
    {"RECEXD", &PS::AllowOverReceipt, C::OnWhenRoundsPositive, "0", "V70"},
    {"ALLOWORALL", &PS::AnyReceiverMayOverrideDate, C::OnWhenOne, "0", "V70"},
    {"SUPPLYENFORCE", &PS::EnforceSupplier, C::OnWhenOne, "0", "V70"},
    {"LItemBG1", &PS::LineItemColor1, C::TextOrDefault, "15132390", "V70"},
    {"LItemBG2", &PS::LineItemColor2, C::TextOrDefault, "16777215", "V70"},
    {"LItemBG3", &PS::LineTotalsColor, C::TextOrDefault, "14477040", "V70"},
    {"bConf", &PS::BypassConfirmations, C::OnWhenYes, "NO", "V70"},
    {"DefCurr", &PS::DefaultCurrency, C::Text, "", "V70"},
    {"LCFormat", &PS::LineNumberFormat, C::TextOrDefault, "00#", "V70"},
    {"FRMAUTO", &PS::AutoSizeForms, C::OnWhenOne, "1", "V70"},
    {"DELTO", &PS::DeliverToDefault, C::OnWhenRoundsToOne, "0", "V70"},
    {"UIFONTS", &PS::UiEnhancements, C::OnWhenOne, "1", "V70"},
    {"DEFSORT", &PS::SortDescending, C::OnWhenOne, "0", "V70"},
    {"_WSIZ", &PS::MainWindowWidth, C::Whole, "13875", "V70"},
    {"_HSIZ", &PS::MainWindowHeight, C::Whole, "9360", "V70"},

    // Never written: a missing row reads as the default.
    {"DBSIZEWARN", &PS::DatabaseSizeNoticeMB, C::PositiveWhole, "1536", nullptr},
};

double WholeOf(const QString& text) { return std::clamp(RoundHalfEven(Val(text)), -2147483648.0, 2147483647.0); }

bool IsSwitch(C conversion) { return conversion >= C::OnWhenNonZero; }

// The value of a present row as the field's type allows: numbers as a whole
// number, texts as text, switches as on or off.
struct Converted {
  QString text;
  long number = 0;
  bool on = false;
};

Converted Convert(const SettingRow& row, const QString& v) {
  const QString fallback = QString::fromLatin1(row.value);
  if (IsSwitch(row.conversion)) return {{}, 0, SwitchFromStored(row.conversion, v)};
  switch (row.conversion) {
    case C::Number: return {QString::number(Val(v), 'g', 15)};
    case C::Text: return {v.trimmed()};
    case C::TextOrDefault: return {v.trimmed().isEmpty() ? fallback : v.trimmed()};
    case C::Raw:
    case C::RawOrKeep: return {v};
    case C::Whole: return {{}, long(WholeOf(v))};
    case C::WholeAtLeast5: return {{}, std::max(5L, long(WholeOf(v)))};
    case C::PositiveWhole: {
      const long n = long(WholeOf(v));
      return {{}, n > 0 ? n : long(WholeOf(fallback))};
    }
    default: return {};
  }
}

}  // namespace

const std::vector<SettingRow>& SettingRows() { return kRows; }

const SettingRow* FindSettingRow(const QString& key) {
  for (const SettingRow& row : kRows) {
    if (key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0) return &row;
  }
  return nullptr;
}

QString SettingDefault(const char* key) { return QString::fromLatin1(FindSettingRow(QString::fromLatin1(key))->value); }

bool SwitchDefault(const char* key) {
  const SettingRow* row = FindSettingRow(QString::fromLatin1(key));
  return SwitchFromStored(row->conversion, QString::fromLatin1(row->value));
}

void ApplySetting(const SettingRow& row, const std::optional<QString>& stored, ProcessState& state) {
  if (!stored && row.conversion == C::RawOrKeep) return;
  const Converted c = Convert(row, stored ? *stored : QString::fromLatin1(row.value));
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, QString ProcessState::*>) {
          state.*member = c.text;
        } else if constexpr (std::is_same_v<M, Switch ProcessState::*>) {
          state.*member = c.on;
        } else if constexpr (std::is_same_v<M, int ProcessState::*>) {
          state.*member = static_cast<int>(c.number);
        }
      },
      row.field);
}

bool SwitchFromStored(SettingConversion conversion, const QString& v) {
  switch (conversion) {
    case C::OnWhenNonZero: return Val(v) != 0;
    case C::OnWhenOne: return Val(v) == 1;
    case C::OnWhenRoundsPositive: return ByteOf(v) != 0;
    case C::OnWhenRoundsToOne: return WholeOf(v) == 1;
    case C::OnWhenRoundsNonZero: return WholeOf(v) != 0;
    case C::OnWhenYes: return v.trimmed().toUpper() == QLatin1String("YES");
    case C::OnWhenTextOne: return v.trimmed() == QLatin1String("1");
    case C::OnWhenNumber: return IsNumeric(v) && Val(v) != 0;
    default: return false;
  }
}

bool PermissionSwitchOn(const QString& stored) { return SwitchFromStored(C::OnWhenRoundsPositive, stored); }

QString StoredSwitch(const char* key, bool on) {
  if (FindSettingRow(QString::fromLatin1(key))->conversion == C::OnWhenYes) {
    return on ? QStringLiteral("YES") : QStringLiteral("NO");
  }
  return on ? QStringLiteral("1") : QStringLiteral("0");
}

std::pair<QString, QString> SwitchRow(const char* key, bool on) {
  return {QString::fromLatin1(key), StoredSwitch(key, on)};
}

void ApplySettingDefaults(ProcessState& state) {
  for (const SettingRow& row : kRows) {
    // A keep-as-is row still needs a first value.
    ApplySetting(row, QString::fromLatin1(row.value), state);
  }
}

std::vector<std::pair<QString, QString>> SettingsWrittenBy(const char* writtenBy) {
  std::vector<std::pair<QString, QString>> out;
  for (const SettingRow& row : kRows) {
    if (row.writtenBy && std::strcmp(row.writtenBy, writtenBy) == 0) {
      out.emplace_back(QString::fromLatin1(row.key),
                       QString::fromLatin1(row.writtenValue ? row.writtenValue : row.value));
    }
  }
  return out;
}

}  // namespace veltrane
