#include "host/ui/startup.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

#include "archive/archive_run.h"
#include "common/activity_log.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/twips.h"
#include "common/ui/show_painted.h"
#include "common/ui_service.h"
#include "details/ui/open_details.h"
#include "editor/ui/open_editor.h"
#include "host/cls_main.h"
#include "host/end_program.h"
#include "host/registry.h"
#include "host/startup_rules.h"
#include "host/ui/frm_wait.h"
#include "host/ui/settings_ui.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/listing.h"
#include "mainwindow/ui/show_item.h"
#include "records/ui/frm_merge_split.h"
#include "schema/schema_upgrade.h"
#include "search/ui/frm_filter.h"
#include "siblings/reorder_requests.h"

namespace veltrane {

namespace {
// The windows are destroyed by UnloadStartupWindows while the application
// object still exists; the owners only make sure nothing is left behind.
struct StartupWindows {
  std::unique_ptr<frmMain> main;
  std::unique_ptr<frmWait> wait;
  bool started = false;
  std::optional<QSize> pinnedScreen;
};
StartupWindows& Windows() {
  static StartupWindows windows;
  return windows;
}

constexpr int kGroupingDropHeightPx = 450;
// The exit status of a refused start.
constexpr int kStartRefused = 1;
constexpr int kDefaultTreeFontSize = 8;

QSize ScreenSize() {
  if (Windows().pinnedScreen) return *Windows().pinnedScreen;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize();
}

// The part of the screen windows may use (without panels), or the pinned
// screen's whole area.
QRect AvailableScreenArea() {
  if (Windows().pinnedScreen) return QRect(QPoint(0, 0), *Windows().pinnedScreen);
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void Refuse(const QString& text, MsgIcon icon, const QString& title) {
  if (Windows().wait) Windows().wait->hide();
  MsgBox(text, icon, title);
  EndProgram(kStartRefused);
}

void ShowMainWindow(frmMain& w) {
  const ProcessState& s = State();
  if (Windows().wait) Windows().wait->hide();
  if (s.StartMaximized.On()) {
    w.showMaximized();
  } else {
    // The stored size, but never larger than the screen: a window wider than
    // the screen would put the commands at its right edge out of reach.
    // The user's own last size when there is one, chosen under the start-up
    // size in force, else the system's.
    QSize storedTwips(s.MainWindowWidth, s.MainWindowHeight);
    State().RegistryValueMissing = false;
    ReadRegistrySetting(kPreferencesSubKey, QStringLiteral("Pr_WinSize"));
    if (!State().RegistryValueMissing.On()) {
      if (const std::optional<QSize> own = ReadWindowSize(State().RegistryValue, storedTwips)) storedTwips = *own;
    }
    const QSize stored(TwipsToPx(storedTwips.width()), TwipsToPx(storedTwips.height()));
    const QRect available = AvailableScreenArea();
    w.resize(FitToScreen(stored, available.size()));
    w.show();
    // The frame is known once the window is shown; the whole window, frame
    // included, goes on the screen.
    const QSize frame = w.frameGeometry().size() - w.size();
    if (available.isValid() && !available.contains(w.frameGeometry())) {
      w.resize(FitToScreen(stored, available.size() - frame));
      w.move(available.topLeft());
    }
  }
  w.raise();
  w.activateWindow();
}

// An archive run cut short is finished or undone before anyone works on the
// items; a failure here leaves it for the next start.
void FinishArchiveRuns() {
  try {
    FinishInterruptedArchiveRuns(State().ActivePath);
  } catch (const std::exception& e) {
    LogActivity("NOTICE: interrupted archive runs not finished: " + QString::fromLocal8Bit(e.what()));
  }
}

void RunStartup(frmMain& w) {
  ProcessState& s = State();
  s.RetryLimit = ReadRetryLimit();
  s.Locale1Selected = true;
  s.MonthFirstDates = MonthFirstFromPattern(SystemShortDatePattern());
  s.DecimalSeparator = SystemDecimalSeparator();
  s.HostSiteId = LookUpHostSiteId();

  LoadSettings();
  // A server that refuses this workstation (its password, its rights) or
  // does not answer would refuse every read that follows in the same way:
  // the user is told once, and the window opens saying that the items
  // could not be read, for a Refresh to try again.
  const bool refused = LastFailureWasFinal();
  if (!refused) {
    UpgradeDatabases();
    FinishArchiveRuns();
  }
  if (SystemClosedToUser()) {
    Refuse(kSystemClosedText, MsgIcon::Critical, kSystemClosedTitle);
    return;
  }
  LocateSiblingAddIns();
  if (DateFormatDisagrees()) {
    Refuse(DateFormatDisagreementText(), MsgIcon::Critical, kDateFormatTitle);
    return;
  }
  SetUpMainWindowForUser(w);

  if (refused) {
    w.SetDataUnread(true);
    ShowMainWindow(w);
    return;
  }

  frmWait& wait = WaitWindow();
  wait.Label2->setText(QStringLiteral("Checking/processing requests..."));
  ShowPainted(wait);
  ProcessReorderRequests();

  LoadStatusFilters(w);
  if (const auto notice = DatabaseSizeNotice()) MsgBox(*notice, MsgIcon::Information, kDatabaseSizeTitle);
  LoadListing(w);
  if (w.MF1->Rows() > 1) {
    w.MF1->SetRow(1);
    w.MF1_Click();
  }
  SetLineItemGrid(w);
  if (!s.PendingAlertItem.trimmed().isEmpty()) SelectPendingAlertItem(w);
  if (w.MF1->Rows() > 1) ShowItem(w, w.MF1->TextMatrix(1, 2));
  w.RestoreSizingBar();
  ShowMainWindow(w);
}
}  // namespace

frmMain& MainWindow() {
  StartupWindows& windows = Windows();
  if (!windows.main) {
    windows.main = std::make_unique<frmMain>();
    QObject::connect(windows.main->Timer1, &QTimer::timeout, windows.main.get(), [] { Timer1_Timer(); });
    frmMain& w = *windows.main;
    w.OnItemCommand(w.cmdMerge, [] { OpenMergeSplit(MainWindow()); });
    QObject::connect(w.cmdFilter, &QPushButton::clicked, &w, [] { OpenDisplayFilter(MainWindow()); });
    w.OnItemCommand(w.cmdAdd, [] { OpenEditor(MainWindow(), 0); });
    w.OnItemCommand(w.cmdEdit, [] { OpenEditor(MainWindow(), 1); });
    w.OnItemCommand(w.Command3, [] { OpenEditor(MainWindow(), 3); });
    w.OnItemCommand(w.Command5, [] { OpenMainAttachments(MainWindow()); });
    w.OnItemCommand(w.Command1, [] { OpenDetails(MainWindow()); });
    MainWindowLoad(*windows.main);
  }
  return *windows.main;
}

frmMain* MainWindowIfLoaded() { return Windows().main.get(); }

frmWait& WaitWindow() {
  if (!Windows().wait) Windows().wait = std::make_unique<frmWait>();
  return *Windows().wait;
}

void UnloadStartupWindows() {
  StartupWindows& windows = Windows();
  windows.wait.reset();
  windows.main.reset();
  windows.started = false;
}

void InstallUserInterfaceStarter() { SetUserInterfaceStarter(StartUserInterface); }

void StartUserInterface() {
  // The process ends through EndProgram only (closing the main window calls
  // it). Qt would otherwise quit when the last window closes: during the
  // start-up the wait window is a splash window, which does not count, so
  // answering the first message box would end the program with its later
  // messages unshown and the main window never opened.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  frmMain& w = MainWindow();
  if (Windows().started) {
    // The host asked again while the window is up: bring it forward.
    if (w.isVisible()) {
      w.raise();
      w.activateWindow();
    }
    return;
  }
  w.Timer1->start();
}

void MainWindowLoad(frmMain& w) {
  const int rowHeight = std::max(1, QFontMetrics(w.cboSortType->font()).height() + 4);
  w.cboSortType->setMaxVisibleItems(std::max(1, kGroupingDropHeightPx / rowHeight));

  ProcessState& s = State();
  s.RegistryValueMissing = false;
  ReadRegistrySetting(kPreferencesSubKey, QStringLiteral("Vtx_FntSz"));
  const int stored = s.RegistryValueMissing.On() ? 0 : static_cast<int>(Val(s.RegistryValue));
  QFont font = w.TV1->font();
  font.setPointSize(stored > 0 ? stored : kDefaultTreeFontSize);
  w.TV1->setFont(font);
}

void Timer1_Timer() {
  StartupWindows& windows = Windows();
  if (windows.started) return;
  windows.started = true;
  frmMain& w = MainWindow();

  frmWait& wait = WaitWindow();
  wait.Label2->setText(QStringLiteral("Starting..."));
  ShowPainted(wait);

  if (!AcquireInstanceLock()) {
    Refuse(kSecondInstanceText, MsgIcon::Exclamation, kSecondInstanceTitle);
    return;
  }
  const QSize screen = ScreenSize();
  if (ScreenTooSmall(screen.width(), screen.height())) {
    Refuse(kScreenTooSmallText, MsgIcon::Critical, kScreenTooSmallTitle);
    return;
  }
  w.Timer1->stop();
  RunStartup(w);
}

void SetUpMainWindowForUser(frmMain& w) {
  ProcessState& s = State();
  w.cboSortType->clear();
  w.cboSortType->addItems(GroupingNames());
  w.cboSortType->model()->sort(0);
  w.cboSortType->setCurrentIndex(w.cboSortType->findText(QStringLiteral("BY SUPPLIER")));
  w.lblFilter->clear();
  w.lblFilter2->clear();
  if (!s.PendingAlertItem.trimmed().isEmpty()) {
    s.DefaultStatusFilter = QStringLiteral("ALL");
    s.DefaultApprovalFilter = QStringLiteral("ALL");
  }
  w.Check1->setChecked(s.StartDetailsLocked.On());

  w.Command21->setVisible(IsAdministratorLevel());
  const bool mayAdd =
      AdministratorOrSuperUser() || (s.UserAccessLevel.Is(AccessLevel::Regular) && s.RegularMayAdd.On());
  if (mayAdd && s.UserRoleOverride == 2) {
    w.cmdAdd->setEnabled(false);
    w.cmdEdit->setEnabled(false);
    w.Command3->setEnabled(false);
  } else {
    w.cmdAdd->setEnabled(mayAdd);
    w.Command3->setEnabled(mayAdd);
  }
}

void SelectPendingAlertItem(frmMain& w) {
  ProcessState& s = State();
  FlexGrid& grid = *w.MF1;
  grid.SetCol(2);
  for (int row = 0; row < grid.Rows(); ++row) {
    if (grid.TextMatrix(row, 2) != s.PendingAlertItem) continue;
    grid.SetRow(row);
    grid.SetCellFontUnderline(true);
    grid.SetTopRow(row);
    w.MF1_Click();
    s.AlertItemRow = static_cast<int16_t>(row);
    return;
  }
  MsgBox(QString::fromLatin1(kAlertItemMissingText), MsgIcon::Critical, QString::fromLatin1(kAlertItemMissingTitle));
}

void SetStartupScreenSize(std::optional<QSize> size) { Windows().pinnedScreen = size; }

}  // namespace veltrane
