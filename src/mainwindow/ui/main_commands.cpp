/*
 * Carries out the main window's commands: filtering and reloading the listing, the actions on an
 * item, the side tools and the hierarchy view. WireMainCommands connects the controls, either to
 * the functions here or to methods of frmMain. The functions share the state of the window itself:
 * the current row and column of MF1, the labels of the shown item and the process-wide State().
 * The grid's current column matters throughout, because cell text and cell format are taken from
 * or put on the current cell, so the column is set before each such step. Where both views are
 * reloaded, the listing is refilled first and the tree, if it is shown, after it.
 */
#include "mainwindow/ui/main_commands.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "approval/received_quantity.h"
#include "approval/system_alerts.h"
#include "common/activity_log.h"
#include "common/clock.h"
#include "common/failure_codes.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/ui_service.h"
#include "email/ui/frm_email.h"
#include "host/end_program.h"
#include "host/registry.h"
#include "mainwindow/ui/frm_loading.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/item_commands.h"
#include "mainwindow/ui/listing.h"
#include "platform/automation.h"
#include "platform/host_calendar.h"
#include "platform/host_library.h"
#include "platform/ui/desktop_open.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/item_printout_ui.h"
#include "records/item_checks.h"
#include "records/item_priority.h"
#include "siblings/reorder_requests.h"

namespace veltrane {
namespace {

// Must match an entry of the status boxes exactly, since ShowAllStatuses looks it up by its text.
const QString kAll = QStringLiteral("ALL");
// Point sizes for the tree: the size a reset returns to, and the bounds that single steps stop at.
constexpr int kDefaultTreeFont = 8;
constexpr int kSmallestTreeFont = 2;
constexpr int kLargestTreeFont = 30;

// Lets the window draw (an emptied pane) before long work.
void LetEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// The busy window over the main window, and the busy pointer, around a
// reload; both go however the reload ends.
class BusyWindow {
 public:
  explicit BusyWindow(frmMain& main) : main_(main), loading_(&main) {
    main_.SetMousePointer(Qt::WaitCursor);
    loading_.ShowOverOwner();
  }
  // The pointer is set back first; loading_ is a member, so it is destroyed after this body has
  // run. Both happen on an exception as well, which is why the reloads hold this object instead of
  // making paired calls.
  ~BusyWindow() { main_.SetMousePointer(Qt::ArrowCursor); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;

 private:
  frmMain& main_;
  frmLoading loading_;
};

// Picture39 is the container of the tree view and serves as the record of which view is in use.
// isHidden() reports the widget's own state, so the answer does not depend on whether the main
// window is on screen.
bool TreeShown(const frmMain& main) { return !main.Picture39->isHidden(); }

// The listing's count as a number; text that is no number counts as 0.
double ListedCount(const frmMain& main) { return Val(main.lblCount->text()); }

// The selected-row guard: column 4 current; false (column left at 4) when
// no item row is current.
bool RowSelected(frmMain& main) {
  FlexGrid* grid = main.MF1;
  // Text() reads the current cell, so the column has to be chosen before the test. Row 0 is the
  // heading row and never counts as an item. Callers that need another column set it after this
  // check.
  grid->SetCol(4);
  return grid->Row() != 0 && !grid->Text().trimmed().isEmpty();
}

// "Purchase Order Number:" -> "Purchase Order #".
QString TypeWords(const frmMain& main) {
  QString words = main.lblTypeNumber->text();
  words.remove(QLatin1Char(':'));
  words.replace(QStringLiteral("Number"), QStringLiteral("#"));
  return words;
}

// The deletion question on the number of the listing's current row, and the
// deletion itself of that same number.
void AskAndDelete(frmMain& main, const QString& number, const QString& title) {
  FlexGrid* grid = main.MF1;
  const MsgResult answer = MsgBox("Are you sure you want to delete " + TypeWords(main) + number + "?\r\n" +
                                      QStringLiteral("(Deleted items do not remain in history.)"),
                                  MsgIcon::Exclamation, title, MsgButtons::YesNo, 2);
  // A refusal leaves the grid at column 0 with the focus. After a yes the column goes to 2, where
  // the number stands, before DeleteItem runs. The number deleted is the one passed in and named
  // in the question; it is not read again from the grid.
  grid->SetCol(0);
  if (answer != MsgResult::Yes) {
    grid->setFocus();
    return;
  }
  grid->SetCol(2);
  DeleteItem(main, number, RaiseSystemAlerts);
}

// Runs a click handler from a QLabel or other widget without a click signal.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  // Returning false passes the event on, so the watched widget still handles it in its usual way.
  // The handler runs on the release of the left button; other buttons do nothing.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      onClick_();
    }
    return false;
  }

 private:
  std::function<void()> onClick_;
};

void OnClick(QWidget* widget, std::function<void()> onClick) {
  // The widget is the filter's parent and so deletes it along with itself. Each call adds another
  // filter, so calling this twice for one widget would run both handlers on a click.
  widget->installEventFilter(new ClickFilter(widget, std::move(onClick)));
}

}  // namespace

// --- Filters and refresh -----------------------------------------------------------

void StatusFilterChanged(frmMain& main) {
  // The boxes also signal when the program changes them, so a change made while the window is not
  // visible must not start a reload.
  if (!main.isVisible()) return;
  {
    BusyWindow busy(main);
    LoadListing(main);
    // A hidden tree needs no update here, because ShowTreeView builds it anew each time. For a
    // shown tree the item pane is emptied first, as the item it displays may no longer be in the
    // new listing.
    if (TreeShown(main)) {
      main.ClearItemPane();
      LoadHierarchyTree(main);
    }
  }
  // The inner block has ended by now, so the busy window is gone before the grid takes the focus.
  main.MF1->setFocus();
}

void ShowAllStatuses(frmMain& main, bool approvalBox) {
  QComboBox* box = approvalBox ? main.cboStatus : main.cboReqStatus;
  box->setFocus();
  // Changing the index is what reloads the listing, through the box's signal and
  // StatusFilterChanged. If ALL is already selected, nothing is reloaded.
  if (box->currentText() != kAll) box->setCurrentIndex(box->findText(kAll));
  main.MF1->setFocus();
}

void ResetStatusFilters(frmMain& main) {
  const ProcessState& s = State();
  // Each box that differs reloads on its own: both differing reload twice.
  if (main.cboReqStatus->currentText() != s.DefaultStatusFilter) {
    // The new index reloads through StatusFilterChanged at once, while the approval box still
    // holds its old entry. A default that is no entry gives index -1, which empties the box;
    // LoadListing then leaves the rows as they are.
    main.cboReqStatus->setCurrentIndex(main.cboReqStatus->findText(s.DefaultStatusFilter));
  }
  if (main.cboStatus->currentText() != s.DefaultApprovalFilter) {
    main.cboStatus->setCurrentIndex(main.cboStatus->findText(s.DefaultApprovalFilter));
  }
}

void RefreshListing(frmMain& main) {
  // The header stays hidden until the first item has been shown again at the end, so the old
  // item's header does not stand over an emptied grid.
  main.picHeader->hide();
  {
    BusyWindow busy(main);
    SetLineItemGrid(main);
    // Draws the emptied grid before the slow steps. User input is held back meanwhile, so no click
    // can start another command in the middle of the refresh.
    LetEventsRun();
    // Documents made for reorder requests appear in the refilled listing.
    ProcessReorderRequests();
    LoadListing(main);
    if (TreeShown(main)) LoadHierarchyTree(main);
  }
  // Rows() includes the heading row: 1 means an empty listing and selects row 0, while 2 or more
  // selects row 1, the first item. MF1_Click is then called directly to bring the display in line
  // with that row.
  main.MF1->SetRow(main.MF1->Rows() > 1 ? 1 : 0);
  main.MF1_Click();
  main.MF1->setFocus();
  main.picHeader->show();
}

bool ItemCountAllowed() {
  const ProcessState& s = State();
  // Either the level or the setting is enough. The refusal is reported here, so a caller has only
  // to stop on false; LocaleChooserAllowed works the same way.
  if (IsAdministratorLevel() || s.BreakdownForAll.On()) return true;
  MsgBox(QStringLiteral("You do not have access to this feature."), MsgIcon::Information,
         QStringLiteral("Invalid Access"));
  return false;
}

bool LocaleChooserAllowed() {
  if (State().Locale2Enabled.On()) return true;
  MsgBox(QStringLiteral("There are no other active locales to select."), MsgIcon::Information,
         QStringLiteral("No Additional Locales"));
  return false;
}

void ShowDisplayFilterState(frmMain& main) {
  const bool on = State().ListFilterActive.On();
  main.cmdFilter->setText(on ? QStringLiteral("FILTER: ON") : QStringLiteral("FILTER: OFF"));
  // name() yields the colour as hex text, so an active filter gives "background-color: #ffff00;"
  // and an inactive one "background-color: #e0e0e0;".
  const QColor back = on ? QColor(255, 255, 0) : QColor(224, 224, 224);
  main.cmdFilter->setStyleSheet(QStringLiteral("background-color: %1;").arg(back.name()));
}

void ReloadAfterFilter(frmMain& main) {
  // Lives to the end of the function, so the tree is covered by the busy window as well as the
  // listing.
  BusyWindow busy(main);
  LoadListing(main);
  if (TreeShown(main)) {
    main.ClearItemPane();
    LoadHierarchyTree(main);
  }
}

// --- Item workflow -------------------------------------------------------------------

bool PrepareEditor(frmMain& main, int mode) {
  // Mode 0 needs no current item; every other mode does. On failure EditorMode keeps its former
  // value and the column stays at 4, where RowSelected left it; on success with a row the column
  // goes back to 0.
  if (mode != 0) {
    if (!RowSelected(main)) return false;
    main.MF1->SetCol(0);
  }
  // The editor reads the mode while it loads.
  State().EditorMode = mode;
  return true;
}

bool SubmitAllowed(frmMain& main) {
  // The line items are checked for the number shown in lblNumber, before the grid row is looked
  // at. This refusal has a message and a missing row has none. On success the grid is left at
  // column 4, so a caller that reads a cell must set its own column first.
  if (!HasLineItems(main.lblNumber->text())) {
    MsgBox(QStringLiteral("You cannot submit this requisition because it does not contain any line items."),
           MsgIcon::Critical, QStringLiteral("Submission Aborted"));
    main.MF1->setFocus();
    return false;
  }
  if (!RowSelected(main)) {
    main.MF1->SetCol(0);
    return false;
  }
  return true;
}

void DeleteCommand(frmMain& main) {
  if (!RowSelected(main)) return;
  FlexGrid* grid = main.MF1;
  grid->SetCol(2);
  // The row's number is what is asked about and deleted, so it is also what
  // is checked: the shown item may lag behind the row.
  const QString number = grid->Text();
  switch (HasReceivedQuantity(number)) {
    case ReceivedCheck::Unknown: return;  // reported; an item whose receipts cannot be read is kept
    case ReceivedCheck::Received:
      // The wording depends on the status shown in the window: for APPROVED the message adds that
      // cancelling is the way to go. Either way the item is kept and no question is asked.
      MsgBox(main.lblShowStat->text() == QLatin1String("APPROVED")
                 ? QStringLiteral("Sorry, you are not allowed to delete this item because it has already "
                                  "received inventory. To delete, you must cancel this item.")
                 : QStringLiteral("Sorry, you are not allowed to delete this item because it has already "
                                  "received inventory."),
             MsgIcon::Critical, QStringLiteral("Deletion Prohibited"));
      return;
    case ReceivedCheck::NothingReceived: break;
  }
  AskAndDelete(main, number, QStringLiteral("Delete Item?"));
}

void OverrideDeleteCommand(frmMain& main) {
  // Differs from DeleteCommand in leaving out the check for received quantities, so an item with
  // receipts can be deleted this way. The selected row and the confirmation are still required.
  if (!RowSelected(main)) return;
  main.MF1->SetCol(2);
  AskAndDelete(main, main.MF1->Text(), QStringLiteral("Override - Delete Item?"));
}

void MarkUrgent(frmMain& main, bool urgent) {
  const QString number = main.lblNumber->text().trimmed();
  if (number.isEmpty()) return;
  // The picUrgent mark stands for the item's present priority. Asking for the state it already
  // shows ends with a message, without touching the table or the log.
  const bool shown = !main.picUrgent->isHidden();
  if (shown == urgent) {
    MsgBox(urgent ? QStringLiteral("This item is already marked URGENT.")
                  : QStringLiteral("This item is already marked NON-URGENT."),
           MsgIcon::Information, QStringLiteral("Action Aborted"));
    return;
  }
  // A failed update is reported and nothing else changes: the mark, the cell
  // and the log must not claim a change the table does not hold.
  if (SetItemPriority(number, urgent ? kUrgentPty : QString()) == RowChange::Failed) return;
  main.picUrgent->setVisible(urgent);
  FlexGrid* grid = main.MF1;
  grid->SetCol(2);
  // The cell format applies to the current cell, here column 2 of the current row. With row 0
  // current, the heading would be coloured instead, so it is left out.
  if (grid->Row() > 0) {
    grid->SetCellBackColor(urgent ? QColor(255, 255, 0) : QColor(255, 255, 255));
    grid->SetCellFontBold(urgent);
  }
  grid->SetCol(0);
  const QString word = urgent ? QStringLiteral("URGENT") : QStringLiteral("NON-URGENT");
  LogActivity("Marked Item " + number + " as " + word + ".");
  // The bypass setting silences the message alone; the activity log has its entry by this point in
  // both cases.
  if (!State().BypassConfirmations.On()) {
    MsgBox("Item is now marked as " + word + ".", MsgIcon::Information, QStringLiteral("Change Successful"));
  }
}

// --- Tool commands -----------------------------------------------------------------------

bool ShownItemSelected(frmMain& main) {
  if (!RowSelected(main)) return false;
  // A current row is not enough: txtSupp1 must hold text too, because the e-mail command hands it
  // to the send window.
  return !main.txtSupp1->text().trimmed().isEmpty();
}

void ShowHostCalendar(frmMain& main) {
  platform::HostCalendarCall call;
  call.viewOnly = true;
  call.failureCode = failure::RM400;
  call.failureText = QStringLiteral(
      "An incompatibility problem has been experienced with your DLL.\r\nYour TOVULIB.DLL file needs to be updated.");
  // A failed calendar leaves the focus where it was.
  if (platform::UseHostCalendar(call).shown) main.MF1->setFocus();
}

void CreateReminder(frmMain& main) {
  const ProcessState& s = State();
  const QString number = main.lblNumber->text().trimmed();
  if (number.isEmpty()) return;
  // The general switch is tested before the user's level, so with reminders disabled everyone gets
  // that message, whatever their rights. Having no shown item ends the command silently before
  // either test.
  if (s.RemindersDisabled.On()) {
    MsgBox(QStringLiteral("Reminder creation has been disabled.\r\nContact your administrator for details."),
           MsgIcon::Information, QStringLiteral("Inactive Feature"));
    return;
  }
  if (s.UserAccessLevel.Is(AccessLevel::ReadOnly) && !s.LevelZeroMayCreateReminders.On()) {
    MsgBox(QStringLiteral("You are not allowed to create reminders."), MsgIcon::Critical,
           QStringLiteral("Invalid Access"));
    return;
  }
  // Each failing call is passed over; the host keeps what it was given.
  platform::clsTovu lib;
  lib.BSLMS = platform::HostLibraryToken();
  lib.setDTFormat = s.PreferredDateFormat;
  // The two calls have separate try blocks, so a failing DetUser does not keep RemCreate from
  // being tried.
  try {
    lib.DetUser(s.UserName, s.UserEMail, s.UserTitle, s.UserAccount);
  } catch (const std::exception&) {}
  try {
    bool dueOk = false;
    const int dueDays = s.ReminderDueDays.trimmed().toInt(&dueOk);
    // Blank or non-numeric due days land in the catch below, and no reminder is created. With a
    // setting of 7, a reminder made on 3 March is due on 10 March; 0 makes it due the same day.
    if (!dueOk) throw std::runtime_error("due days");
    const QDate today = Now().date();
    lib.RemCreate(s.HostUserDataPath, s.UserName, ToStoredDate(today), ToStoredDate(today.addDays(dueDays)), QString(),
                  s.CalendarStyle, QStringLiteral("KORVANTE.CLSMAIN"), number, s.UserAccount, s.HostReminderPath);
  } catch (const std::exception&) {}
  main.MF1->setFocus();
}

QString DocumentationPage() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Documentation/library.html"));
}

void OpenOnlineHelp(frmMain& main) {
  const QString page = DocumentationPage();
  // A missing page and a failed opening give the same message. The existence test comes first, so
  // the desktop is not asked to open a path that is not there.
  if (!QFileInfo::exists(page) || !OpenWithDesktop(page)) {
    MsgBox("The documentation page could not be opened:\r\n" + QDir::toNativeSeparators(page), MsgIcon::Exclamation,
           QStringLiteral("Online Help"));
  }
  main.MF1->setFocus();
}

bool MailAddInPresent() {
  try {
    // The object is created just to learn whether that works, and is dropped at once. An exception
    // is taken as the add-in being absent.
    platform::CreateObject(QString::fromLatin1(platform::kMailerProgId));
    return true;
  } catch (const std::exception&) {
    MsgBox(QStringLiteral("You do not have the Sarvik add-in installed. This is required to use the e-mail "
                          "functionality.\r\n\r\nFor more information, please visit www.tovusystems.example."),
           MsgIcon::Critical, QStringLiteral("Missing Add-In"));
    return false;
  }
}

// --- Hierarchy view --------------------------------------------------------------------

void ShowTreeView(frmMain& main) {
  // A count equal to kHierarchyLimit is already refused. The count comes from the text of
  // lblCount, so it reflects the last fill of the listing.
  if (ListedCount(main) >= kHierarchyLimit) {
    MsgBox(QStringLiteral("Due to the number of entries you have in your listing, compiling a hierarchy view "
                          "would take an excessive amount of time.\r\nPlease limit your listing quantity by "
                          "using any of the key filters to reduce your listing count."),
           MsgIcon::Information, QStringLiteral("Limit Exceeded"));
    main.MF1->setFocus();
    return;
  }
  main.ClearItemPane();
  main.Picture39->show();
  main.MF1->hide();
  main.TV1->hide();
  main.SetMousePointer(Qt::WaitCursor);
  // The two buttons are swapped so that just the change to the other view is offered; ShowListView
  // does the reverse.
  main.Command54->setEnabled(true);
  main.Command53->setEnabled(false);
  // Puts the switched panes and buttons on screen before the tree is built, which can take long.
  LetEventsRun();
  LoadHierarchyTree(main);
  main.TV1->setFocus();
  main.SetMousePointer(Qt::ArrowCursor);
}

void ShowListView(frmMain& main) {
  // With an empty listing there is no item to show, so the item pane is left as it is.
  if (ListedCount(main) != 0) main.ShowItemPane(0);
  main.Picture39->hide();
  main.MF1->show();
  main.Command54->setEnabled(false);
  main.Command53->setEnabled(true);
  main.MF1->SetCol(0);
  main.MF1->setFocus();
  // The tree may have left the display on another state, so the grid's current row is shown again.
  main.MF1_Click();
}

void ExpandAllNodes(frmMain& main, bool expanded) {
  if (ListedCount(main) < 1) return;
  // Hidden while the nodes change, so that the tree is not redrawn for each one.
  main.TV1->hide();
  LetEventsRun();
  const int count = main.TV1->Count();
  // Nodes are numbered from 1 to Count(), and a null node is passed over.
  for (int i = 1; i <= count; ++i) {
    if (TreeNode* node = main.TV1->Node(i)) node->SetExpanded(expanded);
  }
  main.TV1->show();
  if (count > 0) main.TV1->SetSelectedItem(main.TV1->Node(1));
}

void PrintTree(frmMain& main) {
  if (ListedCount(main) < 1) return;
  PrintHierarchy(main);
  // The text is held in shared hierarchy state, so it is emptied once used and does not linger
  // after the command. CopyTree does the same.
  Hierarchy().HierarchyText.clear();
}

void CopyTree(frmMain& main) {
  if (ListedCount(main) < 1) return;
  CopyHierarchy(main, 1);
  Hierarchy().HierarchyText.clear();
}

void GroupingChanged(frmMain& main) {
  // While the list is shown the new grouping needs no action, since ShowTreeView loads the tree
  // when it is opened.
  if (TreeShown(main)) LoadHierarchyTree(main);
}

namespace {
const QString kPoWords = QStringLiteral("PURCHASE ORDER");
const QString kReqWords = QStringLiteral("REQUISITION");

// An item node's text that leads to a listing row ("QUOTE" and "INVOICE"
// nodes lead nowhere).
bool LeadsToItem(const QString& text) {
  // The match is case-sensitive and looks anywhere in the text. "PURCHASE ORDER 1042" and
  // "REQUISITION 77" pass; blank text does not.
  return !text.trimmed().isEmpty() && (text.contains(kPoWords) || text.contains(kReqWords));
}
}  // namespace

bool BringUpListedItem(frmMain& main, const QString& number, int paneMode, const QString& missingTitle) {
  FlexGrid* grid = main.MF1;
  // Takes the underline off the current cell, where an earlier call may have left it, before the
  // search moves to other rows.
  grid->SetCellFontUnderline(false);
  // The pane is hidden while the row changes, so its former state is kept here to be put back
  // after the search.
  const bool paneShown = !main.Picture2->isHidden();
  main.Picture2->hide();
  main.VScroll1->hide();
  grid->SetCol(2);
  bool found = false;
  for (int r = 0; r < grid->Rows(); ++r) {
    grid->SetRow(r);
    // The comparison is exact, so the number must be passed without surrounding blanks. The search
    // moves the grid's current row as it goes: a hit leaves the found row current, a miss the last
    // row.
    if (grid->Text() == number) {
      grid->SetCellFontUnderline(true);
      grid->SetTopRow(r);
      // A negative mode means the caller has already chosen the pane, as TreeNodeClick does. The
      // pane is set before MF1_Click fills it with the item.
      if (paneMode >= 0) main.ShowItemPane(paneMode);
      main.MF1_Click();
      grid->SetCol(2);
      found = true;
      break;
    }
    grid->SetCellFontUnderline(false);
  }
  main.Picture2->setVisible(paneShown);
  main.VScroll1->setVisible(paneShown);
  if (found) {
    // A found item is shown even if the pane was hidden before; the scroll bar keeps its former
    // state.
    main.Picture2->show();
    return true;
  }
  MsgBox(QStringLiteral("Cannot display the item because it does not appear within your item listing.\r\n\r\n"
                        "This may be due to the current display filter settings, or the listing needs to be "
                        "refreshed."),
         MsgIcon::Information, missingTitle);
  return false;
}

void TreeNodeClick(frmMain& main) {
  TreeNode* node = main.TV1->SelectedItem();
  if (!node) return;
  // A node with children is a group and stands for no single item, so the pane is emptied.
  if (node->Children() > 0) {
    main.ClearItemPane();
    return;
  }
  const QString text = node->Text();
  if (!LeadsToItem(text)) return;
  main.ShowItemPane(1);
  // The number is what remains once the type words are removed: "PURCHASE ORDER 1042" becomes "
  // 1042" and, trimmed, "1042". Looking it up also moves the row of the hidden grid, so the item
  // commands then act on the clicked node's item.
  QString number = text;
  number.remove(kPoWords);
  number.remove(kReqWords);
  number = number.trimmed();

  BringUpListedItem(main, number, -1, QStringLiteral("Item View"));
}

void TreeDoubleClick(frmMain& main) {
  TreeNode* node = main.TV1->SelectedItem();
  if (!node || !LeadsToItem(node->Text()) || !main.cmdEdit->isEnabled()) return;
  // Going through the button runs the same handler as a click on it. This function does not select
  // the item's row itself; that is the work of TreeNodeClick.
  main.cmdEdit->click();
}

void ChangeTreeFontSize(frmMain& main, int step) {
  QFont font = main.TV1->font();
  int n = kDefaultTreeFont;
  if (step != 0) {
    // Halves go to the even neighbour.
    // Each entry holds only its own bound: a larger stored size still
    // steps down one point at a time.
    n = static_cast<int>(std::nearbyint(font.pointSizeF())) + step;
    // Going up from 30 stays at 30, and going down from 2 stays at 2. A stored 36 goes down to 35,
    // and 8.5 is rounded to 8 before the step, so one step up gives 9.
    if (step > 0) n = std::min(n, kLargestTreeFont);
    if (step < 0) n = std::max(n, kSmallestTreeFont);
  }
  font.setPointSize(n);
  main.TV1->setFont(font);
  ProcessState& s = State();
  // SaveRegistrySetting takes no arguments: these three fields of the shared state carry the key,
  // name and value, so all must be set before the call.
  s.RegistryKeyName = kPreferencesKeyName;
  s.RegistryValueName = QStringLiteral("Vtx_FntSz");
  s.RegistryValueData = QString::number(n);
  SaveRegistrySetting();
}

// --- Wiring ------------------------------------------------------------------------------

void WireMainCommands(frmMain& m) {
  // The lambdas copy this pointer and the connections use it as their context, so Qt drops them
  // when the window is destroyed. Call this once per window: a second call would connect
  // everything again and run each command twice.
  frmMain* w = &m;
  auto onClick = [w](QPushButton* b, auto handler) {
    QObject::connect(b, &QPushButton::clicked, w, [w, handler] { handler(*w); });
  };
  auto onMenu = [w](QAction* a, auto handler) {
    QObject::connect(a, &QAction::triggered, w, [w, handler] { handler(*w); });
  };
  // currentTextChanged also fires for changes made by the program. ShowAllStatuses and
  // ResetStatusFilters depend on that, since they change the index and leave the reload to this
  // handler.
  QObject::connect(m.cboReqStatus, &QComboBox::currentTextChanged, w, [w] { StatusFilterChanged(*w); });
  QObject::connect(m.cboStatus, &QComboBox::currentTextChanged, w, [w] { StatusFilterChanged(*w); });
  onClick(m.Command32, [](frmMain& f) { ShowAllStatuses(f, false); });
  onClick(m.Command4, [](frmMain& f) { ShowAllStatuses(f, true); });
  onMenu(m.menResetAll, ResetStatusFilters);
  onMenu(m.menResetAll2, ResetStatusFilters);
  onClick(m.Command31, RefreshListing);
  onMenu(m.menBulk1, [](frmMain& f) { f.menBulk1_Click(); });
  onMenu(m.menBulk2, [](frmMain& f) { f.menBulk2_Click(); });

  // The commands on the shown item: each is followed by the display of the
  // current row as it now is.
  auto onItemCommand = [w](auto* control, auto handler) { w->OnItemCommand(control, [w, handler] { handler(*w); }); };
  onItemCommand(m.cmdDelete, DeleteCommand);
  onItemCommand(m.cmdReceive, [](frmMain& f) { f.cmdReceive_Click(); });
  onItemCommand(m.menOrdered, [](frmMain& f) { f.menOrdered_Click(); });
  onItemCommand(m.menOrdered2, [](frmMain& f) { f.menOrdered2_Click(); });
  onItemCommand(m.cmdSubmit, [](frmMain& f) { f.cmdSubmit_Click(); });
  onItemCommand(m.cmdApprove, [](frmMain& f) { f.cmdApprove_Click(); });
  onItemCommand(m.menUnapprovePO, [](frmMain& f) { f.UnapprovePurchaseOrder(); });
  onItemCommand(m.menUnapprovePO2, [](frmMain& f) { f.UnapprovePurchaseOrder(); });
  onItemCommand(m.menForcedDelete, OverrideDeleteCommand);
  onItemCommand(m.menForcedDelete2, OverrideDeleteCommand);
  onItemCommand(m.menUrgentOn, [](frmMain& f) { MarkUrgent(f, true); });
  onItemCommand(m.menUrgentOn2, [](frmMain& f) { MarkUrgent(f, true); });
  onItemCommand(m.menUrgentOff, [](frmMain& f) { MarkUrgent(f, false); });
  onItemCommand(m.menUrgentOff2, [](frmMain& f) { MarkUrgent(f, false); });

  onClick(m.Command44, [](frmMain& f) { f.Command44_Click(); });
  onClick(m.Command46, ShowHostCalendar);
  onClick(m.Command51, CreateReminder);
  onClick(m.Command43, OpenOnlineHelp);
  onClick(m.Command6, [](frmMain& f) {
    // The add-in is tried only once an item is selected. A missing item ends the command silently,
    // while a missing add-in has been reported by MailAddInPresent.
    if (!ShownItemSelected(f) || !MailAddInPresent()) return;
    ShowSendWindow(&f, f.lblNumber->text(), f.txtSupp1->text(), f.lblTypeNumber->text() + " " + f.lblNumber->text());
  });
  onClick(m.Command2, [](frmMain&) { EndProgram(); });
  onClick(m.Command21, [](frmMain& f) { f.Command21_Click(); });
  OnClick(m.Picture3, [w] { w->Picture3_Click(); });

  // The e-mail window sends the item's printout page: rendered for it from
  // the main window, or the page the print preview already shows.
  QPointer<frmMain> main(&m);
  // These two callbacks are not tied to the window by a connection, so they may be called after it
  // is gone. The QPointer then reads as null, where a plain pointer would dangle.
  SetItemPageRenderer(
      [main](const QString& number, const QString&) { return RenderItemPrintout(number, true, main.data()); });
  SetPreviewSender([main](frmPrint& preview) {
    if (!main) return;
    // While the report menu is open the preview holds a report's page,
    // which belongs to no item.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("frmReports") && w->isVisible()) {
        // A report has no number and no supplier text, so both are passed empty and only the title
        // and the page location are given.
        ShowSendWindowFromPreview(&preview, QStringLiteral("Veltrane Report"), QString(), QString(),
                                  preview.wb->LocationPath());
        return;
      }
    }
    // The labels are read when the user sends, not when the callback is set, so they name the item
    // shown at that moment.
    ShowSendWindowFromPreview(&preview, main->lblTypeNumber->text() + " " + main->lblNumber->text(),
                              main->lblNumber->text(), main->txtSupp1->text(), preview.wb->LocationPath(),
                              preview.ItemNumber);
  });

  // The view starts as the list: only the switch to the tree is offered.
  m.Command53->setEnabled(true);
  m.Command54->setEnabled(false);
  onClick(m.Command53, ShowTreeView);
  onClick(m.Command54, ShowListView);
  onClick(m.Command55, [](frmMain& f) { ExpandAllNodes(f, true); });
  onClick(m.Command56, [](frmMain& f) { ExpandAllNodes(f, false); });
  onClick(m.Command57, PrintTree);
  onClick(m.Command58, CopyTree);
  // textActivated fires for a choice by the user but not for a change made by the program, unlike
  // the signal used for the status boxes.
  QObject::connect(m.cboSortType, &QComboBox::textActivated, w, [w] { GroupingChanged(*w); });
  QObject::connect(m.TV1, &TreeView::NodeClick, w, [w](TreeNode*) { TreeNodeClick(*w); });
  QObject::connect(m.TV1, &TreeView::NodeDblClick, w, [w] { TreeDoubleClick(*w); });
  // This policy makes Qt emit the request signal instead of handling the menu itself. The position
  // arrives in viewport coordinates and has to be mapped to the screen before the menu opens.
  m.TV1->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(m.TV1, &QWidget::customContextMenuRequested, w,
                   [w](const QPoint& pos) { w->menPopup->popup(w->TV1->viewport()->mapToGlobal(pos)); });
  onMenu(m.menFontInc, [](frmMain& f) { ChangeTreeFontSize(f, 1); });
  onMenu(m.menFontDec, [](frmMain& f) { ChangeTreeFontSize(f, -1); });
  onMenu(m.menFontReset, [](frmMain& f) { ChangeTreeFontSize(f, 0); });

  OnClick(m.lblCount, [w] { w->lblCount_Click(); });
  onClick(m.Command19, [](frmMain& f) { f.Command19_Click(); });
  onMenu(m.menBreakout, [](frmMain& f) { f.menBreakout_Click(); });
  onMenu(m.menBreakout2, [](frmMain& f) { f.menBreakout2_Click(); });
  onMenu(m.menCostHistory, [](frmMain& f) { f.menCostHistory_Click(); });
  onMenu(m.menCostHistoryPart, [](frmMain& f) { f.menCostHistoryPart_Click(); });
  for (QLabel* indicator : {m.Label3, m.Label4, m.Picture16}) OnClick(indicator, [w] { w->Label3_Click(); });
  // Gives the filter button its first caption and colour from the stored state, before any filter
  // change.
  ShowDisplayFilterState(m);
}

}  // namespace veltrane
