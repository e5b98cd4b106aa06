#pragma once
// Loading and saving the settings: the locator (nMain.mdb beside the
// program), the permission switches K1..K20 (ParmKey), the super users
// (SUser), the eKeys rows and the role overrides of the settings database
// WXBLM.MDB in the data folder.
//
// The load fills the process-wide values and computes what the
// administrator's window shows (AdminSettings); the window only copies those
// values into its controls. The save takes the window's values the same way.
// The widget side of both (main-window buttons, the admin window) is in
// host/ui/settings_ui.h.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace veltrane {

// What the administrator's window shows and edits. Index n of Check and
// CheckEnabled is the box Check<n> (1..21; 0 unused): Check1..Check20 are the
// switches K1..K20, Check21 is REGALLOWREQ. A box value is 0 (cleared), 1
// (checked) or 2 (greyed).
struct AdminSettings {
  AdminSettings();

  int Check[22] = {};
  bool CheckEnabled[22] = {};
  int chkPostAll = 0;  // POSTALL; the box is always disabled
  QStringList List2;   // super users, as listed
  QString Label20 = QStringLiteral("0");

  QString Text1;  // active database folder, "$APP" for the program folder
  QString Text2;  // backup folder
  QString Text1ToolTip;
  QString Text2ToolTip;
  bool Text1Locked = false;  // read-only (a site folder is shown)
  bool Text2Locked = false;
  bool Text1Enabled = true;  // false while the second locale works
  bool Command8Enabled = true;
  bool Command9Enabled = true;
  QString Label2;
};

// Captions and tooltips the window starts with.
inline const QString kActivePathCaption = QStringLiteral("Path of Active Database: (TWXMAIN.MDB)");
inline const QString kLocale2PathCaption = QStringLiteral("Path of 2nd Locale Database: (TWXMAIN.MDB)");
inline const QString kActivePathDesignedTip = QStringLiteral("Displays the active database path.");
inline const QString kBackupPathDesignedTip = QStringLiteral("Displays the backup database path.");

struct SettingsLoad {
  AdminSettings admin;
  bool succeeded = false;
  // The locale rows were read (locale 1 is the working locale): the main
  // window shows or hides its locale labels by LocalesEnabled.
  bool localeRowsRead = false;
};

// Reloads every setting into the process-wide values under one retry loop
// (RM182). `defaultLocaleSelected` is the state of the main window's first
// locale option: while it is off the data folder is the second locale's.
// What was read before a failure stays.
SettingsLoad LoadSettingsData(bool defaultLocaleSelected);

// Writes the administrator window's values (RM188): the locator's folders
// (unless a site folder is set or the window shows the second locale), the
// switches, POSTALL, REGALLOWREQ and the super users, into the settings of
// the folder the window was filled from while it shows the second locale
// (with or without a site folder), else of the folder it names. The data and backup
// folders in memory change only once everything is stored; a failed save
// leaves the databases and the folders as they were. On success it logs
// "Saved administrator settings." and, unless quiet mode is on, confirms.
// Returns true on success.
bool SaveAdminSettingsData(const AdminSettings& window);

// The enabled states the settings give the main window's commands. The
// reporting, print and e-mail steps only ever disable.
struct MainWindowCommandRules {
  bool disableCommand44 = false;       // reports: K15 off, level not 2
  bool disableCommand20And52 = false;  // print: K17 off, level 0
  bool command6Enabled = false;        // e-mail
};
MainWindowCommandRules CommandRulesFromSettings();

}  // namespace veltrane
