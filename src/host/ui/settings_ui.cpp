#include "host/ui/settings_ui.h"

#include "common/process_state.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/frm_main.h"

namespace veltrane {
namespace {
std::function<AdminSettingsView*()>& Provider() {
  static std::function<AdminSettingsView*()> provider;
  return provider;
}
AdminSettings& Loaded() {
  static AdminSettings loaded;
  return loaded;
}
AdminSettingsView* View() { return Provider() ? Provider()() : nullptr; }

void ApplyToMainWindow(frmMain& w, bool localeRowsRead) {
  const ProcessState& s = State();
  // The working locale's name is shown only while locales are in use; the
  // switch is known only when the locale rows were read.
  if (localeRowsRead) {
    if (s.LocalesEnabled.On())
      w.ShowLocaleLabels();
    else
      w.HideLocaleLabels();
  }
  w.Label4->setText(s.Locale1Selected.On() ? s.Locale1Name : s.Locale2Name);
  const MainWindowCommandRules rules = CommandRulesFromSettings();
  if (rules.disableCommand44) w.Command44->setEnabled(false);
  if (rules.disableCommand20And52) {
    w.Command20->setEnabled(false);
    w.Command52->setEnabled(false);
  }
  w.Command6->setEnabled(rules.command6Enabled);
}
}  // namespace

void SetAdminSettingsViewProvider(std::function<AdminSettingsView*()> provider) { Provider() = std::move(provider); }

const AdminSettings& LoadedAdminSettings() { return Loaded(); }

void LoadSettings() {
  frmMain* main = MainWindowIfLoaded();
  const bool defaultLocale = main == nullptr || main->Option1->isChecked();
  const SettingsLoad load = LoadSettingsData(defaultLocale);
  Loaded() = load.admin;
  if (main) ApplyToMainWindow(*main, load.localeRowsRead);
  if (AdminSettingsView* view = View()) {
    view->Fill(load.admin);
    view->AllowSave(load.succeeded);
  }
}

bool SaveAdminSettings() {
  AdminSettingsView* view = View();
  if (!view) return false;
  if (!SaveAdminSettingsData(view->Values())) return false;
  view->CloseWindow();
  return true;
}

}  // namespace veltrane
