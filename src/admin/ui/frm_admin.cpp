/*
 * Builds the administration window, moves the settings between its controls and an AdminSettings
 * value, and opens the other administrative windows from its buttons. InstallAdminForm hands this
 * window to the settings code as its AdminSettingsView: Fill puts values into the controls, Values
 * reads them back and AllowSave opens or blocks saving. Command1_Click checks the paths, saves and
 * reloads. AdminForm creates the shared instance on first use and keeps it in a guarded pointer
 * until UnloadAdminForm deletes it. The rules between dependent boxes run on state changes and
 * stay quiet while Fill works.
 */
#include "admin/ui/frm_admin.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include "admin/database_repair.h"
#include "admin/ui/frm_addin_effects.h"
#include "admin/ui/frm_backup.h"
#include "admin/ui/frm_bulk_delete.h"
#include "admin/ui/frm_defaults.h"
#include "admin/ui/frm_locales.h"
#include "admin/ui/frm_summary.h"
#include "admin/ui/settings_window.h"
#include "approval/ui/frm_alerts.h"
#include "approval/ui/frm_approval_limits.h"
#include "archive/ui/frm_archive.h"
#include "archive/ui/frm_archive_viewer.h"
#include "common/activity_log.h"
#include "common/database.h"
#include "common/failure_codes.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui_service.h"
#include "customreports/ui/frm_rep_edit.h"
#include "host/host_paths.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/header_band.h"
#include "mainwindow/ui/show_item.h"
#include "platform/ui/controls.h"
#include "platform/ui/sorted_list.h"
#include "printing/ui/frm_rep_hdr.h"
#include "records/host_accounts.h"

namespace veltrane {
namespace {

// A box that may show a stored 2 greyed; a click makes it a plain
// checked / cleared box again (a greyed box counts as checked).
class SettingBox : public QCheckBox {
 public:
  SettingBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {}

 protected:
  // Qt calls this for a click. Tristate is switched off so that clicking cannot bring the greyed
  // state back: a 2 becomes 0, then 1, then 0.
  void nextCheckState() override {
    const bool on = checkState() != Qt::Unchecked;
    setTristate(false);
    setCheckState(on ? Qt::Unchecked : Qt::Checked);
  }
};

// The inverse of SetValue for 0, 1 and 2, so a stored 2 that nobody clicks is read back as 2.
int ValueOf(const QCheckBox* box) {
  switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

// A value other than 0 and 2 shows as checked, so a 5 would come back from ValueOf as 1. The box
// signals stateChanged only when its state really differs.
void SetValue(QCheckBox* box, int value) {
  box->setTristate(value == 2);
  box->setCheckState(value == 2 ? Qt::PartiallyChecked : value != 0 ? Qt::Checked : Qt::Unchecked);
}

bool IsOn(const QCheckBox* box) { return box->checkState() != Qt::Unchecked; }

const QString kSettingsUnreadTip =
    QStringLiteral("The settings could not be read: close the window and open it again to save.");

// Holds the shared window. QPointer turns null by itself when the window is deleted some other
// way, for example along with its parent, so no dangling pointer stays behind.
QPointer<frmAdmin>& Loaded() {
  static QPointer<frmAdmin> window;
  return window;
}

// Whether the main database is there: the file, or its schema on the server
// that the folder names. A folder that cannot be reached has none.
bool MainDbIn(const QString& folder) {
  // An exception counts as "not there", so Command1_Click refuses the folder with its usual
  // message instead of failing.
  try {
    return Database::Exists(QDir(folder).filePath(QString::fromLatin1(kMainDb)));
  } catch (const std::exception&) { return false; }
}

}  // namespace

// Without an explicit parent the main window owns this one. main may be null; Logo and
// Command1_Click test main_ before using it.
frmAdmin::frmAdmin(frmMain* main, QWidget* parent) : QDialog(parent ? parent : main), main_(main) {
  QFont small = font();
  small.setPointSizeF(8);
  setFont(small);

  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(4);
  SettingsWindowHead(this, main_, QStringLiteral("Veltrane Administration"), QStringLiteral("ADMINISTRATION"), outer)
      .Into(Picture1, Picture2, picFade);

  auto* body = new QGridLayout();
  body->setContentsMargins(8, 0, 8, 0);
  body->setHorizontalSpacing(8);
  body->setVerticalSpacing(4);
  auto* parameters = new QGroupBox(QStringLiteral(" System Parameters "), this);
  auto* functions = new QGroupBox(QStringLiteral(" Administrative Functions "), this);
  auto* superUsers = new QGroupBox(QStringLiteral(" Super-User Access "), this);
  auto* databases = new QGroupBox(QStringLiteral(" Databases "), this);
  // The builders create the boxes and buttons that the connect calls below use, so they have to
  // run first.
  BuildParameters(parameters);
  BuildFunctions(functions);
  BuildSuperUsers(superUsers);
  BuildDatabases(databases);
  body->addWidget(parameters, 0, 0, 2, 1);
  body->addWidget(functions, 0, 1);
  body->addWidget(superUsers, 1, 1);
  body->addWidget(databases, 2, 0, 1, 2);
  body->setRowStretch(1, 1);
  outer->addLayout(body, 1);

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(8, 0, 8, 6);
  Command1 = Button(this, QStringLiteral("Save"), QStringLiteral("Click to save administrative options."));
  Command2 = Button(this, QStringLiteral("Close"), QStringLiteral("Click to close administrative window."));
  bottom->addWidget(Command1);
  bottom->addStretch(1);
  bottom->addWidget(Command2);
  outer->addLayout(bottom);

  // The designed size, or what the controls need where the screen's fonts
  // are larger: nothing may be cut.
  const QSize designed(TwipsToPx(12465), TwipsToPx(8730));
  setFixedSize(designed.expandedTo(sizeHint()));

  // stateChanged fires for changes made in code as well as for clicks. Check9_Click relies on that
  // to pass a change on to Check10_Click, and Fill has to suppress it.
  connect(Check[9], &QCheckBox::stateChanged, this, [this] { Check9_Click(); });
  connect(Check[10], &QCheckBox::stateChanged, this, [this] { Check10_Click(); });
  connect(Check[11], &QCheckBox::stateChanged, this, [this] { Check11_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
  connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
  connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
  connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
  connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
  connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
  connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
  connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
  connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
  connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
  connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
  connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
  connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
  connect(Command20, &QPushButton::clicked, this, [this] { Command20_Click(); });
}

void frmAdmin::BuildParameters(QGroupBox* box) {
  auto* column = new QVBoxLayout(box);
  column->setSpacing(1);
  column->setContentsMargins(6, 4, 6, 4);
  // n is the index in Check under which Fill and Values find the box; 0 stands for chkPostAll
  // instead. indent counts steps of 18 pixels, so 2 moves a row 36 pixels to the right. A mark
  // puts a corner sign before the box and stores its label in the given member.
  auto add = [&](int n, const char* caption, int indent, QLabel** mark = nullptr) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(indent * 18, 0, 0, 0);
    row->setSpacing(3);
    if (mark) {
      *mark = new QLabel(QStringLiteral("\u2514"), box);
      row->addWidget(*mark);
    }
    auto* check = new SettingBox(QString::fromUtf8(caption), box);
    if (n > 0)
      Check[n] = check;
    else
      chkPostAll = check;
    row->addWidget(check, 1);
    column->addLayout(row);
  };
  // The calls follow the display order, but each number from 1 to 21 must occur once: Fill and
  // Values walk them all without a null check.
  add(1, "Close system to all non-administrator accounts.", 0);
  add(4, "Regular accounts may add / copy an item.", 0);
  add(5, "Regular accounts may edit an existing item.", 0);
  add(6, "Regular accounts may delete unapproved / submitted items.", 0);
  add(7, "Regular accounts may split / merge items.", 0);
  add(2, "Allow regular accounts to add / delete lookup values.", 0);
  add(12, "Allow regular accounts to receive items.", 0);
  add(8, "Update Inventory when receiving items.", 0);
  add(14, "Allow non-administrators to view category breakdown.", 0);
  add(15, "Allow non-administrators access to the reporting menu.", 0);
  add(16, "Allow non-administrators access to custom reports.", 0);
  add(17, "Allow read-only accounts to print items.", 0);
  add(18, "Maximize to full-screen on startup.", 0);
  add(19, "Bypass print preview screen when printing.", 0);
  add(20, "Utilize HTML cursor returns on printouts.", 0);
  add(0, "Bypass part number check when processing reorder requests. (DISABLED)", 0);
  auto* rule = new QFrame(box);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  column->addWidget(rule);
  // From here the indent shows dependence: 10 needs 9, 3 needs 10 and 13 needs 11, as the click
  // rules enforce. 21 works the other way and is open only while 9 is off.
  add(9, "Require all new items to be created as requisitions.", 0);
  add(10, "Require requisitions to be submitted for approval.", 1, &Picture3);
  add(3, "Only allow requisition creator (+ administrators) to submit a requisition.", 2, &Picture4);
  add(21, "Allow requisitions to be available for selection by regular accounts.", 1);
  add(11, "Allow all regular accounts to approve items.", 0);
  add(13, "Only allow regular accounts to approve their own items.", 1, &Picture5);
  column->addStretch(1);
  // chkPostAll stays disabled for good, since Fill disables it again; 10 and 3 are closed until
  // Fill or a box rule opens them.
  chkPostAll->setEnabled(false);
  Check[10]->setEnabled(false);
  Check[3]->setEnabled(false);
}

void frmAdmin::BuildFunctions(QGroupBox* box) {
  auto* grid = new QGridLayout(box);
  grid->setSpacing(4);
  grid->setContentsMargins(6, 4, 6, 4);
  struct Door {
    QPushButton** button;
    const char* caption;
    const char* tip;
  };
  const Door left[7] = {
      {&Command5, "REPAIR &DATABASES", "Click to compact and repair the databases."},
      {&Command10, "REPORTING &OPTIONS", "Click to set the report header options."},
      {&Command4, "SET DE&FAULTS", "Click to open the default settings menu."},
      {&Command7, "B&ACKUP / RESTORE DB", "Click to back up or restore the database."},
      {&Command15, "CHECK ADD-IN CONNECTIVITY", "Click to check add-in connectivity."},
      {&Command16, "ARCHIVE PURCHASE ORDERS", "Click to archive purchase orders."},
      {&Command19, "SET UP LOCALES", "Click to set up locales."},
  };
  const Door right[7] = {
      {&Command11, "BUL&K DELETE", "Click to delete items in bulk."},
      {&Command12, "ALERT CONDITIONS", "Click to set alert conditions."},
      {&Command13, "RE&PORT EDITOR", "Click to edit custom reports."},
      {&Command14, "SUM&MARY REPORT", "Click to view a summary report."},
      {&Command17, "APPROVAL LIMITS", "Click to set approval limits."},
      {&Command18, "VIEW ARCHIVE", "Click to view archived purchase orders."},
      {&Command20, "STARTUP SCREEN SIZING", "Click to set the startup screen size."},
  };
  for (int i = 0; i < 7; ++i) {
    for (int side = 0; side < 2; ++side) {
      // Row i takes left[i] in column 0 and right[i] in column 1, so both tables need the same
      // length. Creation order is also Qt's default tab order, which therefore runs across each
      // row.
      const Door& d = side == 0 ? left[i] : right[i];
      QPushButton* b = Button(box, QString::fromLatin1(d.caption), QString::fromLatin1(d.tip));
      b->setMinimumSize(TwipsToPx(2500), TwipsToPx(375));
      *d.button = b;
      grid->addWidget(b, i, side);
    }
  }
}

void frmAdmin::BuildSuperUsers(QGroupBox* box) {
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(3);
  List2 = new QListWidget(box);
  List2->setToolTip(QStringLiteral("Super user listing."));
  // Lets eventFilter see the Delete key while the list has the focus.
  List2->installEventFilter(this);
  column->addWidget(List2, 1);
  auto* row = new QHBoxLayout();
  Label20 = new QLabel(QStringLiteral("0"), box);
  Label20->setToolTip(QStringLiteral("Displays the number of super users."));
  Label20->setAlignment(Qt::AlignCenter);
  Label20->setMinimumWidth(TwipsToPx(735));
  Label20->setStyleSheet(QStringLiteral("color: white; background: rgb(0, 0, 128); padding: 1px 4px;"));
  Command3 = Button(box, QStringLiteral("Add"), QStringLiteral("Add a super user."));
  Command6 = Button(box, QStringLiteral("Delete"), QStringLiteral("Delete the selected user."));
  row->addWidget(Label20);
  row->addStretch(1);
  row->addWidget(Command3);
  row->addWidget(Command6);
  column->addLayout(row);
}

void frmAdmin::BuildDatabases(QGroupBox* box) {
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setSpacing(3);
  Label2 = new QLabel(kActivePathCaption, box);
  Label3 = new QLabel(QStringLiteral("Path of Backup Database: (TWXMAIN.BAK)"), box);
  Text1 = new QLineEdit(box);
  Text2 = new QLineEdit(box);
  Text1->setToolTip(kActivePathDesignedTip);
  Text2->setToolTip(kBackupPathDesignedTip);
  for (QLineEdit* t : {Text1, Text2}) t->setMaxLength(255);
  Command8 =
      Button(box, QStringLiteral("..."), QStringLiteral("Click to select the location for the active database."));
  Command9 =
      Button(box, QStringLiteral("..."), QStringLiteral("Click to select the location to store the backup database."));
  grid->addWidget(Label2, 0, 0, 1, 2);
  grid->addWidget(Text1, 1, 0);
  grid->addWidget(Command8, 1, 1);
  grid->addWidget(Label3, 0, 2, 1, 2);
  grid->addWidget(Text2, 1, 2);
  grid->addWidget(Command9, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
}

// --- The settings' view --------------------------------------------------------------

void frmAdmin::Fill(const AdminSettings& v) {
  // The values already are what the box rules leave.
  filling_ = true;
  // Box 3 is set before 9 and 10, so with the rules running a later box could overwrite one
  // already filled. filling_ keeps them silent, and the enabled states are taken from the value
  // instead.
  for (int n = 1; n <= 21; ++n) {
    SetValue(Check[n], v.Check[n]);
    Check[n]->setEnabled(v.CheckEnabled[n]);
  }
  SetValue(chkPostAll, v.chkPostAll);
  chkPostAll->setEnabled(false);
  List2->clear();
  List2->addItems(v.List2);
  Label20->setText(QString::number(List2->count()));
  Text1->setText(v.Text1);
  Text2->setText(v.Text2);
  Text1->setToolTip(v.Text1ToolTip);
  Text2->setToolTip(v.Text2ToolTip);
  Text1->setReadOnly(v.Text1Locked);
  Text2->setReadOnly(v.Text2Locked);
  Text1->setEnabled(v.Text1Enabled);
  Command8->setEnabled(v.Command8Enabled);
  Command9->setEnabled(v.Command9Enabled);
  Label2->setText(v.Label2);
  filling_ = false;
}

// The counterpart of Fill: it also reports locks, tips and enabled states, so the value describes
// the whole view. Super users are listed in display order, exactly as shown, without trimming or
// upper-casing.
AdminSettings frmAdmin::Values() const {
  AdminSettings v;
  for (int n = 1; n <= 21; ++n) {
    v.Check[n] = ValueOf(Check[n]);
    v.CheckEnabled[n] = Check[n]->isEnabled();
  }
  v.chkPostAll = ValueOf(chkPostAll);
  v.List2.clear();
  for (int i = 0; i < List2->count(); ++i) v.List2 << List2->item(i)->text();
  v.Label20 = Label20->text();
  v.Text1 = Text1->text();
  v.Text2 = Text2->text();
  v.Text1ToolTip = Text1->toolTip();
  v.Text2ToolTip = Text2->toolTip();
  v.Text1Locked = Text1->isReadOnly();
  v.Text2Locked = Text2->isReadOnly();
  v.Text1Enabled = Text1->isEnabled();
  v.Command8Enabled = Command8->isEnabled();
  v.Command9Enabled = Command9->isEnabled();
  v.Label2 = Label2->text();
  return v;
}

// The flag is kept because Command4_Click passes the same block on to the defaults window.
void frmAdmin::AllowSave(bool allowed) {
  settingsRead_ = allowed;
  Command1->setEnabled(allowed);
  Command1->setToolTip(allowed ? QStringLiteral("Click to save administrative options.") : kSettingsUnreadTip);
}

void frmAdmin::CloseWindow() { done(QDialog::Accepted); }

// --- Box rules -------------------------------------------------------------------------

void frmAdmin::Check9_Click() {
  if (filling_) return;
  // Ticking 9 opens 10 and shuts 21; clearing it does the reverse. A box being shut is cleared as
  // well, so no ticked value stays behind it. With 9, 10 and 3 ticked, clearing 9 clears 10, whose
  // own rule then clears and shuts 3.
  if (IsOn(Check[9])) {
    Check[10]->setEnabled(true);
    Check[21]->setEnabled(false);
    SetValue(Check[21], 0);
  } else {
    Check[10]->setEnabled(false);
    SetValue(Check[10], 0);  // runs Check10's rule when it changes
    Check[21]->setEnabled(true);
  }
}

void frmAdmin::Check10_Click() {
  if (filling_) return;
  // Opening box 3 does not tick it; closing clears it, so it starts from off when it is opened
  // again.
  if (IsOn(Check[10])) {
    Check[3]->setEnabled(true);
  } else {
    Check[3]->setEnabled(false);
    SetValue(Check[3], 0);
  }
}

void frmAdmin::Check11_Click() {
  if (filling_) return;
  if (IsOn(Check[11])) {
    Check[13]->setEnabled(true);
  } else {
    SetValue(Check[13], 0);
    Check[13]->setEnabled(false);
  }
}

// --- Super users -----------------------------------------------------------------------

void frmAdmin::ShowCount() { Label20->setText(QString::number(List2->count())); }

// Offers the eligible accounts that are not listed yet and appends the one chosen. The change
// stays in this window until Command1_Click saves it.
void frmAdmin::Command3_Click() {
  QStringList accounts;
  if (!ReadEligibleAccounts(failure::RM135, accounts)) return;
  // A listed name hides the account in whatever case either is written: the
  // list is stored upper-cased, and one account must not be listed twice.
  QSet<QString> listed;
  for (int i = 0; i < List2->count(); ++i) listed.insert(List2->item(i)->text().trimmed().toUpper());
  frmAccts window(this);
  for (const QString& account : accounts) {
    // A listed "CLERK1 " and an account "Clerk1" both compare as CLERK1, so that account is not
    // offered.
    if (!listed.contains(account.trimmed().toUpper())) AddSortedLine(window.List1, account);
  }
  window.Chosen = [this](const QString& account) {
    List2->addItem(account);
    ShowCount();
  };
  window.Form_Activate();
  Ui().ShowModal(&window);
}

void frmAdmin::Command6_Click() {
  const int index = List2->currentRow();
  // A row can be current without being selected, and deleting it then would remove a user nobody
  // had highlighted. The index is -1 when there is no current row.
  if (index < 0 || !List2->item(index)->isSelected()) return;
  // takeItem takes the item out of the list and leaves its ownership to the caller, so it has to
  // be deleted here.
  delete List2->takeItem(index);
  ShowCount();
  // The row above becomes current, or the new first row: after deleting row 3 it is row 2, after
  // deleting row 0 it is row 0. An emptied list gets none.
  if (List2->count() > 0) List2->setCurrentRow(index > 0 ? index - 1 : 0);
}

bool frmAdmin::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the key from the list itself, even when nothing is selected and
  // Command6_Click does nothing.
  if (watched == List2 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    Command6_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- Folders ---------------------------------------------------------------------------

void frmAdmin::PickFolder(QLineEdit* box, const QString& filter, const QString& pattern, const QString& title,
                          const QString& fileName) {
  // The user picks a file, but just its folder goes into the box, and only after the file name has
  // passed the check. Nothing is saved here.
  FileRequest request;
  request.save = true;
  request.title = title;
  request.filter = filter;
  request.fileName = pattern;
  // The program folder token is not a path, so the dialog has to start in the folder it stands
  // for.
  const bool program = box->text().trimmed().toUpper() == kProgramFolderToken;
  request.directory = program ? FolderPath(State().ProgramPath) : FolderPath(box->text());
  const std::optional<QString> chosen = Ui().FileDialog(request);
  // Cancelling gives no value, and confirming the untouched pattern, such as *.MDB, names no file.
  // Both leave the box as it was.
  if (!chosen || chosen->trimmed().toUpper() == pattern) return;
  // The file name as the file system spells it: another case is another file.
  const QFileInfo file(chosen->trimmed());
  if (file.fileName() != fileName) {
    MsgBox(QStringLiteral("Invalid Database. You must select a %1 file.").arg(fileName), MsgIcon::Critical,
           QStringLiteral("Invalid Database"));
    return;
  }
  // path() drops the file name: /data/TWXMAIN.MDB becomes /data before FolderPath gets it.
  box->setText(FolderPath(file.path()));
}

void frmAdmin::Command8_Click() {
  PickFolder(Text1, QStringLiteral("Active Database (TWXMAIN.MDB)"), QStringLiteral("*.MDB"),
             QStringLiteral("Select Active Database:"), QString::fromLatin1(kMainDb));
}

void frmAdmin::Command9_Click() {
  PickFolder(Text2, QStringLiteral("Backup Database (TWXMAIN.BAK)"), QStringLiteral("*.BAK"),
             QStringLiteral("Select Backup Database:"), QString::fromLatin1(kBackupDb));
}

// --- Save and close --------------------------------------------------------------------

void frmAdmin::Command1_Click() {
  // Text is trimmed for the test, so blanks count as empty. The first empty box gets the focus and
  // nothing is saved.
  if (Text1->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Invalid Active Path. Please enter path of active database."), MsgIcon::Critical,
           QStringLiteral("Missing Path"));
    Text1->setFocus();
    return;
  }
  if (Text2->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Invalid Backup Path. Please enter path of backup database."), MsgIcon::Critical,
           QStringLiteral("Missing Path"));
    Text2->setFocus();
    return;
  }
  // Done before the folder test and the save, so that both work with the same text the boxes now
  // show.
  Text1->setText(FolderPath(Text1->text()));
  Text2->setText(FolderPath(Text2->text()));

  const ProcessState& s = State();
  QString folder;
  // The order decides: a site data path, when set, is tested in place of whatever the box holds;
  // next the program folder token is resolved; otherwise the box text is the folder.
  if (!s.SiteDataPath.trimmed().isEmpty())
    folder = FolderPath(s.SiteDataPath);
  else if (Text1->text().trimmed().toUpper() == kProgramFolderToken)
    folder = FolderPath(s.ProgramPath);
  else
    folder = Text1->text();
  // A relative folder would be found from wherever the program happens to
  // be started: it names no place.
  if (QDir::isRelativePath(folder) || !MainDbIn(folder)) {
    MsgBox(QStringLiteral("The path of the ACTIVE DATABASE does not contain the TWXMAIN.MDB database.\r\n\r\n"
                          "This database must exist in the assigned location before you can change it."),
           MsgIcon::Critical, QStringLiteral("Invalid Path"));
    Text1->setFocus();
    return;
  }

  SaveAdminSettings();
  // Every setting in memory and every filled window as stored again; after
  // a failed save this window shows the stored values too.
  LoadSettings();
  // Row 0 or below means there is no item to show again. Otherwise ShowItem gets the text in
  // column 2 of the current row, and column 0 is made current afterwards.
  if (main_ && main_->MF1->Row() > 0) {
    main_->MF1->SetCol(2);
    ShowItem(*main_, main_->MF1->TextMatrix(main_->MF1->Row(), 2));
    main_->MF1->SetCol(0);
  }
}

// Leaves without saving: ticks, super users and folders changed since the last save are not
// stored.
void frmAdmin::Command2_Click() { done(QDialog::Rejected); }

// --- Doors ---------------------------------------------------------------------------------

QPixmap frmAdmin::Logo() const { return main_ ? main_->Picture3->pixmap() : QPixmap(); }

// The window is a local object that is gone once the handler returns, as in the other handlers
// here that declare one.
void frmAdmin::Command4_Click() {
  frmDefaults window(main_, this);
  FillDefaults(window);
  // Its values come from the settings in memory, which a failed load left
  // in part.
  if (!settingsRead_) window.DisableSave(kSettingsUnreadTip);
  window.Picture1->setPixmap(Logo());
  Ui().ShowModal(&window);
}

// The folders as the active-folder box shows it, saved or not; the locator
// is the program's while its folder may be picked, else the data folder's.
void frmAdmin::Command5_Click() {
  const QString data = FolderPath(ResolveProgramFolderToken(Text1->text().trimmed(), State().ProgramPath));
  const QString locator = Command8->isEnabled() ? FolderPath(State().ProgramPath) : data;
  QStringList recovered;
  try {
    // Lives to the end of the try block, so it covers the whole repair and has ended before either
    // message is shown.
    dbwait::Scope wait;
    recovered = RepairDatabases(locator, data);
  } catch (const std::exception& e) {
    State().LastDbError = FailureText(e);
    ReportFailure(failure::RM136, QStringLiteral("Could not repair databases."), MsgIcon::Information);
    return;
  }
  // A recovered file may have lost rows: the administrator is told, and the
  // log keeps it.
  for (const QString& note : recovered) LogActivity(note);
  QString text = QStringLiteral("Databases succesfully compacted & repaired.");
  for (const QString& note : recovered) text += "\r\n\r\n" + note;
  MsgBox(text, MsgIcon::Information, QStringLiteral("Success"));
}

// The folders as the boxes show them, saved or not. Letter case is kept:
// it matters to the file system here.
void frmAdmin::Command7_Click() {
  frmBackup window(main_, this);
  // Either box may hold the token instead of a path; the backup window gets the resolved folders
  // through its two labels.
  window.Label4->setText(ResolveProgramFolderToken(Text1->text().trimmed(), State().ProgramPath));
  window.Label5->setText(ResolveProgramFolderToken(Text2->text().trimmed(), State().ProgramPath));
  window.Picture3->setPixmap(Logo());
  Ui().ShowModal(&window);
}

void frmAdmin::Command10_Click() { ShowReportHeaderOptions(Logo()); }

void frmAdmin::Command12_Click() {
  frmAlerts window(main_, this);
  window.Picture3->setPixmap(Picture1->pixmap());
  // Form_Load is called by hand, after construction and before the window is shown;
  // Command17_Click does the same.
  window.Form_Load();
  Ui().ShowModal(&window);
}

void frmAdmin::Command13_Click() { OpenReportEditor(main_, this, Picture1->pixmap()); }

void frmAdmin::Command14_Click() {
  frmSummary window(main_, this);
  LoadDatabaseSummary(window);
  window.Picture1->setPixmap(Picture1->pixmap());
  Ui().ShowModal(&window);
}

void frmAdmin::Command15_Click() {
  frmAddinEffects window(main_, this);
  FillAddinEffects(window);
  Ui().ShowModal(&window);
}

void frmAdmin::Command16_Click() {
  frmArchive window(main_, this);
  window.Picture2->setPixmap(Picture1->pixmap());
  Ui().ShowModal(&window);
}

void frmAdmin::Command17_Click() {
  frmApprovalLimits window(main_, this);
  window.Form_Load();
  Ui().ShowModal(&window);
}

void frmAdmin::Command18_Click() {
  frmArchiveViewer window(main_, this);
  window.Picture2->setPixmap(Picture1->pixmap());
  Ui().ShowModal(&window);
}

void frmAdmin::Command11_Click() {
  frmBulkDelete window(main_, this);
  window.Picture3->setPixmap(Logo());
  Ui().ShowModal(&window);
}

void frmAdmin::Command19_Click() { OpenLocalesSetup(main_, this); }

void frmAdmin::Command20_Click() { OpenStartupSizing(this); }

// --- The loaded window ---------------------------------------------------------------------

frmAdmin& AdminForm(frmMain* main) {
  // Creates the window on first use. A null main falls back to the main window if one is loaded,
  // which covers the call without arguments in InstallAdminForm.
  if (!Loaded()) Loaded() = new frmAdmin(main ? main : MainWindowIfLoaded());
  return *Loaded();
}

// Unlike AdminForm this never creates the window; null means none is loaded.
frmAdmin* LoadedAdminForm() { return Loaded().data(); }

void UnloadAdminForm() {
  // Deleting null does nothing, so this may run with no window loaded. References obtained from
  // AdminForm are invalid afterwards.
  delete Loaded().data();
  Loaded() = nullptr;
}

void InstallAdminForm() {
  // The window is looked up at each call rather than captured, so the provider stays valid after
  // UnloadAdminForm; a call then creates a new window.
  SetAdminSettingsViewProvider([]() -> AdminSettingsView* { return &AdminForm(); });
}

}  // namespace veltrane
