#pragma once
// One spelling per database file. Linux file names are case-sensitive, so
// every part of the program uses these constants.

namespace veltrane {

inline constexpr const char* kMainDb = "TWXMAIN.MDB";    // items, lines, rules (data folder)
inline constexpr const char* kSettingsDb = "WXBLM.MDB";  // settings (data folder)
inline constexpr const char* kLocatorDb = "nMain.mdb";   // beside the program: where the data is
inline constexpr const char* kBackupDb = "TWXMAIN.BAK";
inline constexpr const char* kHostSystemDb = "t_sdat.mdb";  // host: system keys and sites
inline constexpr const char* kHostUserDb = "t_udat.mdb";    // host: accounts, reminders, alerts

// The sibling add-ins' databases, each in that add-in's data folder (the
// contacts add-in keeps a second tMatrix.mdb in its program folder).
inline constexpr const char* kContactsDb = "tMatrix.mdb";
inline constexpr const char* kEquipmentDb = "tEInfo.mdb";
inline constexpr const char* kMaintenanceDb = "tTasks.mdb";
inline constexpr const char* kInventoryDb = "tHspr.mdb";
inline constexpr const char* kInventoryControlDb = "tCtrl.mdb";

}  // namespace veltrane
