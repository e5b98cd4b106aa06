#pragma once
// The administrator's window ("Veltrane Administration"): the permission
// switches, the super users, the data and backup folders, and the doors to
// the other administration windows. It holds no data of its own: the
// settings load fills it and the administrator save reads it back, both
// through AdminSettingsView (host/ui/settings_ui.h).

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <array>

#include "host/ui/settings_ui.h"

namespace veltrane {

class frmMain;

class frmAdmin : public QDialog, public AdminSettingsView {
  Q_OBJECT

 public:
  explicit frmAdmin(frmMain* main = nullptr, QWidget* parent = nullptr);

  // Header band.
  QLabel* Picture1 = nullptr;  // logo, copied in by the opener
  QLabel* Picture2 = nullptr;  // title
  QLabel* picFade = nullptr;

  // System parameters: Check[1] to Check[21] are the boxes Check1 to
  // Check21 (Check[0] unused); a box may show a stored 2 greyed.
  std::array<QCheckBox*, 22> Check{};
  QCheckBox* chkPostAll = nullptr;  // always disabled
  QLabel* Picture3 = nullptr;       // marks of the dependent boxes
  QLabel* Picture4 = nullptr;
  QLabel* Picture5 = nullptr;

  // Super-user access.
  QListWidget* List2 = nullptr;
  QLabel* Label20 = nullptr;
  QPushButton* Command3 = nullptr;  // add
  QPushButton* Command6 = nullptr;  // delete

  // Databases.
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text1 = nullptr;       // active folder
  QLineEdit* Text2 = nullptr;       // backup folder
  QPushButton* Command8 = nullptr;  // pick the active folder
  QPushButton* Command9 = nullptr;  // pick the backup folder

  // Administrative functions: the left column, then the right.
  QPushButton* Command5 = nullptr;   // repair the databases
  QPushButton* Command10 = nullptr;  // report header options
  QPushButton* Command4 = nullptr;   // default settings
  QPushButton* Command7 = nullptr;   // backup and restore
  QPushButton* Command15 = nullptr;  // add-in connectivity
  QPushButton* Command16 = nullptr;  // archive purchase orders
  QPushButton* Command19 = nullptr;  // locale set-up
  QPushButton* Command11 = nullptr;  // bulk deletion
  QPushButton* Command12 = nullptr;  // alert conditions
  QPushButton* Command13 = nullptr;  // report editor
  QPushButton* Command14 = nullptr;  // summary report
  QPushButton* Command17 = nullptr;  // approval limits
  QPushButton* Command18 = nullptr;  // archive viewer
  QPushButton* Command20 = nullptr;  // start-up screen size

  QPushButton* Command1 = nullptr;  // save
  QPushButton* Command2 = nullptr;  // close (Esc)

  // AdminSettingsView
  void Fill(const AdminSettings& values) override;
  // After a failed load the save and the default settings' save stay
  // disabled until a load succeeds.
  void AllowSave(bool allowed) override;
  AdminSettings Values() const override;
  void CloseWindow() override;

  // The rules of the dependent boxes; they run whenever the box changes.
  void Check9_Click();
  void Check10_Click();
  void Check11_Click();

  void Command3_Click();
  void Command6_Click();
  void Command8_Click();
  void Command9_Click();
  void Command1_Click();
  void Command2_Click();

  // The repair of the databases.
  void Command5_Click();
  // The doors whose windows exist.
  void Command4_Click();
  void Command7_Click();
  void Command10_Click();
  void Command12_Click();
  void Command13_Click();  // the report editor
  void Command14_Click();
  void Command15_Click();
  void Command16_Click();
  void Command17_Click();
  void Command18_Click();  // the archive viewer
  void Command11_Click();  // whole bulk deletion
  void Command19_Click();  // locale set-up, default locale only
  void Command20_Click();  // start-up size, default locale only

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildParameters(QGroupBox* box);
  void BuildFunctions(QGroupBox* box);
  void BuildSuperUsers(QGroupBox* box);
  void BuildDatabases(QGroupBox* box);
  void ShowCount();
  // The picker of one folder box: the chosen file must be `fileName`.
  void PickFolder(QLineEdit* box, const QString& filter, const QString& pattern, const QString& title,
                  const QString& fileName);
  // The main window's logo (an empty picture without a main window).
  QPixmap Logo() const;

  frmMain* main_;
  bool filling_ = false;
  bool settingsRead_ = true;
};

// The window as the settings load and save reach it: created hidden on first
// use, as the child of `main` (the started main window when none is given).
frmAdmin& AdminForm(frmMain* main = nullptr);
frmAdmin* LoadedAdminForm();
// Closing the window destroys it; the next use creates it afresh.
void UnloadAdminForm();
// Lets the settings load and the administrator save reach AdminForm().
void InstallAdminForm();

}  // namespace veltrane
