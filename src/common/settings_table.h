#pragma once
// The settings rows (eKeys of the settings database), kept here once: the
// key, the process-state field it fills, how its stored text converts, its
// default and where the row is first written. The process-state defaults,
// the settings load and the rows the version steps seed all read this
// table, so a new setting is one row.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/process_state.h"

namespace veltrane {

// How a stored text becomes the field's value. A switch's conversion says
// which stored texts read as on; it is written back as "1"/"0" ("YES"/"NO"
// for OnWhenYes), which every one of them reads as on/off again.
enum class SettingConversion {
  Number,         // the text's number, as text ("8")
  Text,           // trimmed text
  TextOrDefault,  // trimmed text; an empty text reads as the default
  Raw,            // the text as stored
  RawOrKeep,      // the text as stored; a missing row leaves the field as it is
  Whole,          // the number rounded to a whole one (halves to even)
  WholeAtLeast5,  // as Whole, never below 5
  PositiveWhole,  // as Whole; 0 or less reads as the default
  // Switches (every conversion from here on):
  OnWhenNonZero,         // on when the number is not 0
  OnWhenOne,             // on when the number is exactly 1
  OnWhenRoundsPositive,  // on when the number rounds to 1 or more (a byte that is not 0)
  OnWhenRoundsToOne,     // on when the number rounds to 1
  OnWhenRoundsNonZero,   // on when the number rounds to a whole number other than 0
  OnWhenYes,             // on when the trimmed text is "YES" (any case)
  OnWhenTextOne,         // on when the trimmed text is exactly "1"
  OnWhenNumber,          // on when the text is a number other than 0
};

using SettingField = std::variant<std::monostate, QString ProcessState::*, Switch ProcessState::*, int ProcessState::*>;

struct SettingRow {
  const char* key;     // Variable, in the letter case the row is written with
  SettingField field;  // monostate: read by its own window, not kept in the process state
  SettingConversion conversion;
  // What a missing row reads as, and the value the row is written with.
  const char* value;
  // Where the row is first written: "" ships in the empty settings database,
  // "Vnn" the version step, nullptr never written (the default alone).
  const char* writtenBy;
  // Written value when it differs from what a missing row reads as.
  const char* writtenValue = nullptr;
  // Read only while the default locale is chosen.
  bool locale = false;
};

const std::vector<SettingRow>& SettingRows();
// The row of a key (any letter case); nullptr for none.
const SettingRow* FindSettingRow(const QString& key);

// What a missing row of the key reads as (the key must be in the table).
QString SettingDefault(const char* key);
// Whether the switch row of the key reads as on while it is missing.
bool SwitchDefault(const char* key);

// Sets the row's field from its stored text; nullopt: the row is missing.
void ApplySetting(const SettingRow& row, const std::optional<QString>& stored, ProcessState& state);
// Every field of the table to what a missing row reads as.
void ApplySettingDefaults(ProcessState& state);

// Whether a stored text reads as on under a switch's conversion.
bool SwitchFromStored(SettingConversion conversion, const QString& stored);
// A permission switch (ParmVal of K1..K20): the administrator's window stores
// 1 or 0, and 2 for a greyed, ticked box; every value rounding to 1 or more
// is on.
bool PermissionSwitchOn(const QString& stored);
// The text the switch row of the key (which must be in the table) is
// written with: what the program has always stored for a ticked or clear box.
QString StoredSwitch(const char* key, bool on);

// The (Variable, Value) row a save writes for a switch: the key as the
// caller spells it, the value as StoredSwitch gives it.
std::pair<QString, QString> SwitchRow(const char* key, bool on);

// (Variable, Value) of the rows first written by `writtenBy` ("" for the
// empty settings database, "V70" ...), in table order.
std::vector<std::pair<QString, QString>> SettingsWrittenBy(const char* writtenBy);

}  // namespace veltrane
