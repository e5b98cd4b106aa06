#pragma once
// The window side of loading and saving the settings: the main window's
// locale caption and command states, and the administrator's window, which
// shows and edits the values of AdminSettings (host/settings.h).

#include <functional>

#include "host/settings.h"

namespace veltrane {

// The administrator's window as the load and the save see it. Fill sets
// every control from the values (the box rules need not run: the values
// already are what the rules leave); AllowSave says whether the load read
// everything (a window filled in part must not store its blanks over the
// real values); Values reads them back; CloseWindow closes the window after
// a successful save.
class AdminSettingsView {
 public:
  virtual ~AdminSettingsView() = default;
  virtual void Fill(const AdminSettings& values) = 0;
  virtual void AllowSave(bool allowed) = 0;
  virtual AdminSettings Values() const = 0;
  virtual void CloseWindow() = 0;
};

// How the load and the save reach the administrator's window: the provider
// returns the window's view, creating the window hidden when it does not
// exist. Without a provider the values are only kept.
void SetAdminSettingsViewProvider(std::function<AdminSettingsView*()> provider);

// Reloads every setting (LoadSettingsData with the main window's locale
// option), gives the main window its locale caption and command states and
// fills the administrator's window.
void LoadSettings();

// Saves what the administrator's window shows and closes it on success.
// Returns true on success.
bool SaveAdminSettings();

// The values of the last load.
const AdminSettings& LoadedAdminSettings();

}  // namespace veltrane
