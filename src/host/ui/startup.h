#pragma once
// The start-up of the user interface. When the host starts it (clsMain's
// M_Execute or M_ExecAlert), the main window is loaded hidden and its
// one-shot 500 ms timer switched on, so the host's call returns at once. The
// timer's first tick shows the wait window, applies the single-instance and
// screen-size rules and runs the start-up sequence, which ends by showing
// the main window. A refusal ends the process through EndProgram.

#include <QSize>
#include <QStringList>
#include <optional>

namespace veltrane {

class frmMain;
class frmWait;

// The process's main window, created hidden (its load handler runs then).
frmMain& MainWindow();
frmMain* MainWindowIfLoaded();
frmWait& WaitWindow();
// Destroys the start-up's windows and forgets that the start-up ran (the
// program before its application object goes; tests between cases).
void UnloadStartupWindows();

// Makes clsMain's start members start this user interface.
void InstallUserInterfaceStarter();
// Loads the main window and switches on its start-up timer.
void StartUserInterface();

// The load handler's part that the start-up relies on: the grouping list's
// drop-down height and the tree's font size from the preferences.
void MainWindowLoad(frmMain& window);

// The first tick of the main window's timer; runs the start-up once.
void Timer1_Timer();

// The main window's set-up by access level (grouping list, filters' labels,
// detail lock, administration and add/edit/copy commands).
void SetUpMainWindowForUser(frmMain& window);

// Looks for PendingAlertItem in column 2 of the listing and selects it;
// "Invalid Object" when it is not listed.
void SelectPendingAlertItem(frmMain& window);

inline const char* const kAlertItemMissingText = "The object referenced in this alert / reminder no longer exists.";
inline const char* const kAlertItemMissingTitle = "Invalid Object";

// Tests pin the screen size the screen-size rule sees (nullopt: the primary
// screen's).
void SetStartupScreenSize(std::optional<QSize> size);

}  // namespace veltrane
