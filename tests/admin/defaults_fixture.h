#pragma once
// The settings windows of the defaults: the fixture that opens the default
// settings window and reads the stored rows.

#include <QCoreApplication>
#include <QKeyEvent>
#include <functional>

#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_defaults.h"
#include "admin_fixture.h"
#include "common/settings_table.h"
#include "common/ui/stored_color.h"
#include "host/ui/settings_ui.h"
#include "support/scripted_ui.h"

namespace veltrane::test {

class DefaultSettingsWindow : public AdminTest {
 protected:
  QString Row(const QString& variable) {
    return SettingsScalar("SELECT Value FROM eKeys WHERE Variable = ?", {variable}).toString();
  }
  void SetCounters(const QString& req, const QString& po) {
    Exec("UPDATE Counters SET ReqCounter = ?, POCounter = ?", {req, po});
  }
  // The window as the administrator window's door opens it; `drive` works
  // it while it is shown.
  void OpenFromAdmin(const std::function<void(frmDefaults&)>& drive) {
    InstallAdminForm();
    frmAdmin& admin = AdminForm();
    LoadSettings();
    admin.show();
    ui->ExpectModalOf<frmDefaults>([&](frmDefaults& w) {
      w.show();
      drive(w);
      return 0;
    });
    admin.Command4->click();
    UnloadAdminForm();
  }
  void OpenDirectly(const std::function<void(frmDefaults&)>& drive) {
    frmDefaults w;
    FillDefaults(w);
    w.show();
    drive(w);
  }
};

}  // namespace veltrane::test
