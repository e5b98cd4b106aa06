#pragma once
// The role overrides (table Overrides of the settings database): accounts
// that may create and edit items but not receive them, and accounts that may
// receive items but not create or edit them.

#include <QString>
#include <QStringList>

namespace veltrane {

// The three lists the overrides window shows. An account stands in one list
// only, whatever the letter case of its names in the host and the table.
struct RoleOverrideLists {
  QStringList offered;      // host accounts without an override, host case, sorted
  QStringList createOnly;   // ORType "1", as stored
  QStringList receiveOnly;  // ORType "2", as stored
};

// Reads the host's eligible accounts (RM208) and the stored overrides
// (RM208), leaving out of `offered` the super users and every account that
// has an override (names compared trimmed and upper-cased). false when
// either read failed after its retries (reported): the lists are then not
// the stored state and must not be saved over it.
bool ReadRoleOverrideLists(const QStringList& superUsers, RoleOverrideLists& lists);

// Replaces the table by the two lists in one unit: each name trimmed and
// upper-cased, blanks left out, a name given twice (in any case, in either
// list) stored once, where it first stands. Logs "Saved override settings.".
// false after the retries (RM209, reported); the table is then unchanged.
bool SaveRoleOverrides(const QStringList& createOnly, const QStringList& receiveOnly);

}  // namespace veltrane
