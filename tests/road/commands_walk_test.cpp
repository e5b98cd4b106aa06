// Every command a user can click, clicked: each account starts the program,
// and every button and popup-menu entry of the main window (and, for the
// administrators, of the administration window) is clicked once on an item
// where it is enabled. Each click must leave something a user sees behind:
// a window or a question, a message, a changed listing, details pane, view
// or setting, or a file, mail or reminder. A click that changes nothing
// fails with the control's name. The controls are found by walking the
// windows' children, so a new button is walked without touching this file;
// the ones that stay disabled or hidden for an account must be exactly the
// ones its rights take away.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <algorithm>
#include <iostream>
#include <map>

#include "admin/ui/frm_admin.h"
#include "approval/ui/frm_approval_limits.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "mainwindow/main_layout.h"
#include "platform/ui/desktop_open.h"
#include "platform/ui/tree_view.h"
#include "road_fixture.h"

namespace veltrane::test {
namespace {

// One clickable control: a button, a popup-menu entry or a picture that
// takes clicks.
struct Control {
  QString name;
  QAbstractButton* button = nullptr;
  QAction* action = nullptr;
  QLabel* label = nullptr;

  bool Usable() const {
    if (button) return button->isVisibleTo(button->window()) && button->isEnabled();
    if (action) return action->isVisible() && action->isEnabled();
    return label && label->isVisibleTo(label->window()) && label->isEnabled();
  }
};

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void ClickAt(QWidget* target, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
  SendMouse(target, QEvent::MouseButtonPress, at, button, button);
  SendMouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// The visible windows besides the main window, by class and title: a
// modeless window a command opened shows here.
QStringList OpenWindows(const QWidget* except) {
  QStringList windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == except || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
    if (w->inherits("frmMain")) continue;
    windows << QString::fromLatin1(w->metaObject()->className()) + " \"" + w->windowTitle() + "\"";
  }
  windows.sort();
  return windows;
}

void CloseOpenWindows(const QWidget* except) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == except || w->inherits("frmMain") || !w->isVisible()) continue;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      menu->hide();
    } else {
      w->close();
    }
  }
  Settle();
}

QString GridText(const FlexGrid* grid) {
  QStringList rows;
  for (int r = 0; r < grid->Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c) cells << grid->TextMatrix(r, c);
    rows << cells.join("|");
  }
  return rows.join("\n");
}

QString FolderListing(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    files << it.filePath() + " " + QString::number(it.fileInfo().size());
  }
  files.sort();
  return files.join("\n");
}

QString FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every row of every table of a database, sorted: whatever a command wrote.
QString DatabaseText(const QString& file) {
  QStringList rows;
  Database db = Database::Open(file);
  for (const QString& table : db.TableNames()) {
    Recordset rs = db.Query("SELECT * FROM " + table);
    while (rs.Next()) {
      QStringList fields;
      for (int i = 0; i < rs.FieldCount(); ++i) fields << rs.Field(i);
      rows << table + ": " + fields.join("|");
    }
  }
  rows.sort();
  return rows.join("\n");
}

using Facets = std::map<QString, QString>;

// What a precise check of one control says: empty when the control did
// what it is for.
using Check = std::function<QString()>;

struct Outcome {
  std::function<void()> prepare;  // puts the window where the command shows its work
  Check check;                    // the command's own result; none: anything seen
};

class CommandsWalk : public RoadTest, public ::testing::WithParamInterface<Account> {
 protected:
  // --- What a user sees ----------------------------------------------------------
  Facets SeenInMain() {
    frmMain& m = Main();
    Facets f = SeenAround(&m);
    f["listing"] = GridText(m.MF1);
    f["current row"] = QString::number(m.MF1->Row());
    QStringList shown{m.lblNumber->text(),
                      m.lblShowStat->text(),
                      m.txtSupp1->text(),
                      m.txtDateOrdered->text(),
                      m.picUrgent->isHidden() ? "" : "urgent",
                      m.picHeaderFrame->isHidden() ? "no pane" : "pane"};
    f["shown item"] = shown.join("|");
    f["lines"] = GridText(m.grdLineItems);
    f["view"] = m.Picture39->isHidden() ? "list" : "tree";
    QStringList tree;
    for (int i = 1; i <= m.TV1->Count(); ++i) {
      if (TreeNode* n = m.TV1->Node(i)) tree << n->Text() + (n->Expanded() ? "+" : "-");
    }
    f["tree"] = tree.join("\n") + " font " + QString::number(m.TV1->font().pointSizeF());
    f["filters"] = m.cboReqStatus->currentText() + "|" + m.cboStatus->currentText() + "|" + m.cmdFilter->text();
    f["lock"] = m.Check1->isChecked() ? "locked" : "open";
    f["sizing bar"] = QString::number(m.SizerTop());
    return f;
  }

  Facets SeenInAdmin(frmAdmin& admin) {
    Facets f = SeenAround(&admin);
    QStringList boxes;
    for (QCheckBox* box : admin.findChildren<QCheckBox*>()) {
      boxes << box->text() + "=" + QString::number(box->checkState()) + (box->isEnabled() ? "" : " off");
    }
    f["boxes"] = boxes.join("\n");
    f["super users"] = Entries(admin.List2).join("|");
    f["folders"] = admin.Text1->text() + "|" + admin.Text2->text();
    f["window"] = admin.isVisible() ? "open" : "closed";
    f["settings"] = DatabaseText(SettingsDb());
    return f;
  }

  // What any command may leave outside its window.
  Facets SeenAround(const QWidget* window) {
    Facets f;
    f["prompts"] = QString::number(ui->Asked().size());
    f["windows"] = OpenWindows(window).join("\n");
    f["clipboard"] = QGuiApplication::clipboard()->text();
    f["opened with the desktop"] = desktopOpened_.join("\n");
    f["activity log"] = ActivityLog();
    f["outbox"] = OutboxMessages().join("\n");
    f["files"] = FolderListing(qEnvironmentVariable("XDG_CACHE_HOME"));
    // The fixture keeps the preferences beside the sample's folder.
    f["preferences"] = FileText(QFileInfo(Sample().root).dir().filePath("registry.ini"));
    f["data"] = DatabaseText(MainDb());
    f["host user data"] = FolderListing(SamplePath("host/user"));
    return f;
  }

  static QStringList Changed(const Facets& before, const Facets& after) {
    QStringList changed;
    for (const auto& [name, value] : after) {
      const auto it = before.find(name);
      if (it == before.end() || it->second != value) changed << name;
    }
    return changed;
  }

  // --- One click -------------------------------------------------------------------
  // Clicks the control as the user does and fails, naming it, when nothing
  // a user sees changed (or, with a precise check, when that check fails).
  void Walk(const Control& c, const std::function<Facets()>& seen, const QWidget* window) {
    walked_.insert(c.name);
    const auto precise = outcomes_.find(c.name);
    if (precise != outcomes_.end() && precise->second.prepare) precise->second.prepare();
    const size_t promptsBefore = ui->Asked().size();
    promptsBeforeClick_ = promptsBefore;
    const Facets before = seen();
    if (c.button) {
      Click(c.button);
    } else if (c.action) {
      ChooseMenu(c.action);
    } else {
      ClickAt(c.label, c.label->rect().center());
    }
    Settle();
    const Facets after = seen();
    QStringList asked;
    for (size_t i = promptsBefore; i < ui->Asked().size(); ++i) asked << ui->Asked()[i].Describe();
    if (precise != outcomes_.end() && precise->second.check) {
      const QString fault = precise->second.check();
      EXPECT_TRUE(fault.isEmpty()) << c.name.toStdString() << ": " << fault.toStdString()
                                   << "\nasked: " << asked.join("\n").toStdString();
    } else {
      EXPECT_FALSE(Changed(before, after).isEmpty())
          << c.name.toStdString() << " did nothing a user could see: no window, no question, no change";
    }
    walkLog_ << c.name + " -> " + (asked.isEmpty() ? Changed(before, after).join(", ") : asked.join("; "));
    CloseOpenWindows(window);
  }

  // The prompts asked since `from`, for precise checks.
  QString AskedSince(size_t from) const {
    QStringList asked;
    for (size_t i = from; i < ui->Asked().size(); ++i) asked << ui->Asked()[i].Describe();
    return asked.join("\n");
  }
  // A check that the click opened a modal window of this class.
  Check OpensModal(const QString& className) {
    return [this, className] {
      const std::vector<AskedPrompt>& asked = ui->Asked();
      const bool opened = std::any_of(
          asked.begin() + std::min(promptsBeforeClick_, asked.size()), asked.end(), [&](const AskedPrompt& p) {
            return p.kind == PromptKind::Modal && (p.text == className || p.text.endsWith("::" + className));
          });
      return opened ? QString() : "no " + className + " opened";
    };
  }

  // --- The main window's controls ----------------------------------------------------
  std::vector<Control> MainControls() {
    frmMain& m = Main();
    std::vector<Control> controls;
    for (QAbstractButton* b : m.findChildren<QAbstractButton*>()) {
      // The item views' own corner buttons are parts of the grids, not commands.
      if (qobject_cast<QAbstractItemView*>(b->parentWidget())) continue;
      // Exit ends the process: not clicked here. The lock's box stays hidden
      // behind its padlock, which is clicked instead.
      if (b == m.Command2 || b == m.Check1) continue;
      // Buttons without a place on the window only hold pictures.
      if (b->objectName().isEmpty() && b->isHidden()) continue;
      controls.push_back({b->objectName().isEmpty() ? b->toolTip() : b->objectName(), b, nullptr, nullptr});
    }
    const std::map<QMenu*, QString> menus{{m.menPopup, "tree menu"},
                                          {m.menPopup2, "header menu"},
                                          {m.menPopup3, "listing menu"},
                                          {m.menPopup4, "line menu"}};
    for (QMenu* menu : m.findChildren<QMenu*>()) {
      const auto named = menus.find(menu);
      const QString menuName = named != menus.end() ? named->second : "menu";
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        controls.push_back({menuName + ": " + a->text(), nullptr, a, nullptr});
      }
    }
    // Pictures and captions that take clicks.
    for (QLabel* l : {m.Picture3, m.lblCount, m.picLock, m.Label3, m.Label4, m.Picture16}) {
      controls.push_back({l->objectName(), nullptr, nullptr, l});
    }
    return controls;
  }

  // Clicks, on the shown item, every control of `controls` that is usable
  // now and was not clicked yet (as the state a click leaves may enable
  // another, the controls are looked at again after each click).
  void WalkUsable(const std::vector<Control>& controls, const std::function<bool(const Control&)>& inScope,
                  const std::function<void()>& backToItem) {
    for (bool clicked = true; clicked;) {
      clicked = false;
      for (const Control& c : controls) {
        if (walked_.contains(c.name) || !inScope(c) || !c.Usable()) continue;
        Walk(
            c, [this] { return SeenInMain(); }, &Main());
        backToItem();
        clicked = true;
        break;
      }
    }
  }

  void ShowListed(const QString& number) {
    const int row = ListedRow(number);
    if (row > 0 && ShownNumber() != number) ClickCell(Main().MF1, row, 2);
  }

  // The item nodes of the tree, by text.
  QStringList TreeItems() {
    QStringList items;
    TreeView* tree = Main().TV1;
    for (int i = 1; i <= tree->Count(); ++i) {
      TreeNode* n = tree->Node(i);
      if (n && n->Children() == 0 && (n->Text().contains("PURCHASE ORDER") || n->Text().contains("REQUISITION"))) {
        items << n->Text();
      }
    }
    items.removeDuplicates();
    return items;
  }

  void ClickTreeItem(const QString& text) {
    TreeView* tree = Main().TV1;
    for (int i = 1; i <= tree->Count(); ++i) {
      TreeNode* n = tree->Node(i);
      if (!n || n->Text() != text || n->Children() != 0) continue;
      for (TreeNode* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
      tree->scrollToItem(n);
      ClickAt(tree->viewport(), tree->visualItemRect(n).center());
      Settle();
      return;
    }
    ADD_FAILURE() << "no tree node " << text.toStdString();
  }

  // A right click where a popup menu belongs must open it.
  void ExpectMenuOn(QWidget* place, const QPoint& at, QMenu* menu, const char* where) {
    ClickAt(place, at, Qt::RightButton);
    // The tree asks for its menu as the window system does after the press.
    QContextMenuEvent asked(QContextMenuEvent::Mouse, at, place->mapToGlobal(at));
    QApplication::sendEvent(place, &asked);
    Settle();
    EXPECT_TRUE(menu->isVisible()) << "a right click on " << where << " opens no menu";
    menu->hide();
  }

  // --- The precise outcomes ----------------------------------------------------------
  void DescribeOutcomes() {
    frmMain& m = Main();
    const auto modal = [this](const QString& className) { return Outcome{{}, OpensModal(className)}; };
    for (const char* name : {"cmdAdd", "cmdEdit", "Command3"}) outcomes_[name] = modal("frmAdd");
    outcomes_["Command1"] = modal("frmDetails");
    outcomes_["Command5"] = modal("frmAttach");
    outcomes_["cmdReceive"] = modal("frmReceive");
    outcomes_["cmdMerge"] = modal("frmMergeSplit");
    outcomes_["Picture3"] = modal("frmAbout");
    outcomes_["Command52"] = {
        {},
        [] { return OpenWindows(nullptr).join(" ").contains("frmBulkPrint") ? QString() : "no bulk print window"; }};
    // The show-all buttons need a filter that shows less than all.
    outcomes_["Command32"] = {[&m] { Choose(m.cboReqStatus, "OPEN"); },
                              [&m] { return m.cboReqStatus->currentText() == "ALL" ? QString() : "the filter stays"; }};
    outcomes_["Command4"] = {[&m] { Choose(m.cboStatus, "NOT APPROVED"); },
                             [&m] { return m.cboStatus->currentText() == "ALL" ? QString() : "the filter stays"; }};
    // The refresh reads the listing again and shows its first row.
    outcomes_["Command31"] = {[this, &m] { ClickCell(m.MF1, m.MF1->Rows() - 1, 2); },
                              [this, &m] {
                                return m.MF1->Row() == 1 && ShownNumber() == Listed().value(0)
                                           ? QString()
                                           : "the listing's first row is not shown";
                              }};
    outcomes_["line menu: View Cost History by M/V Part Number"] = {[this] { ClickLineWithPart(false); },
                                                                    OpensModal("frmCostHistory")};
    outcomes_["line menu: View Cost History by Item (PN)"] = {[this] { ClickLineWithPart(true); },
                                                              OpensModal("frmCostHistory")};
    outcomes_["Command43"] = {
        {}, [this] {
          // Where the program has no page beside it, the user is told so.
          const auto& asked = ui->Asked();
          const bool told = asked.size() > promptsBeforeClick_ &&
                            asked.back().text.contains("documentation page could not be opened");
          return told || (!desktopOpened_.isEmpty() && desktopOpened_.last().endsWith("Documentation/library.html"))
                     ? QString()
                     : "no documentation page opened";
        }};
    outcomes_["Command46"] = {{}, [this] {
                                const auto& asked = ui->Asked();
                                return asked.size() > promptsBeforeClick_ && asked.back().kind == PromptKind::Date &&
                                               asked.back().title == "Calendar"
                                           ? QString()
                                           : "no calendar shown";
                              }};
    outcomes_["Command53"] = {{}, [&m] { return m.Picture39->isHidden() ? "no tree shown" : QString(); }};
    outcomes_["Command54"] = {{}, [&m] { return m.MF1->isHidden() ? "no listing shown" : QString(); }};
    const auto fontIs = [&m](int size) {
      return [&m, size] {
        return m.TV1->font().pointSize() == size ? QString()
                                                 : "tree font " + QString::number(m.TV1->font().pointSize());
      };
    };
    outcomes_["tree menu: Increase Font Size"] = {{}, fontIs(9)};
    outcomes_["tree menu: Decrease Font Size"] = {{}, fontIs(8)};
    outcomes_["tree menu: Reset Font Size"] = {[&m] { ChooseMenu(m.menFontInc); }, fontIs(8)};
    for (const char* name : {"tree menu: Reset Status Filters", "listing menu: Reset Status Filters"}) {
      outcomes_[name] = {[&m] {
                           Choose(m.cboReqStatus, "CLOSED");
                           Choose(m.cboStatus, "APPROVED");
                         },
                         [&m] {
                           return m.cboReqStatus->currentText() == State().DefaultStatusFilter &&
                                          m.cboStatus->currentText() == State().DefaultApprovalFilter
                                      ? QString()
                                      : "the filters stay " + m.cboReqStatus->currentText() + "/" +
                                            m.cboStatus->currentText();
                         }};
    }
    // The sizing bar dragged down first, as the user does.
    outcomes_["header menu: Reset Sizing Bar"] = {
        [&m] {
          const QPoint grip = m.picSizer->rect().center();
          SendMouse(m.picSizer, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
          SendMouse(m.picSizer, QEvent::MouseMove, grip + QPoint(0, 60), Qt::NoButton, Qt::LeftButton);
          SendMouse(m.picSizer, QEvent::MouseButtonRelease, grip + QPoint(0, 60), Qt::LeftButton, Qt::NoButton);
          ASSERT_NE(m.SizerTop(), kSizerDefaultTop);
        },
        [&m] { return m.SizerTop() == kSizerDefaultTop ? QString() : "the bar stays"; }};
  }

  // Shows a listed item with a line whose first row holds a M/V part number
  // (and, with `described`, a description row under it) and clicks that
  // row, as the user does before asking for the line's cost history.
  void ClickLineWithPart(bool described) {
    frmMain& m = Main();
    for (const QString& number : Listed()) {
      ShowListed(number);
      FlexGrid* lines = m.grdLineItems;
      for (int r = 1; r < lines->Rows(); ++r) {
        const bool firstRow = !lines->TextMatrix(r, 0).isEmpty() && !lines->TextMatrix(r, 4).isEmpty();
        if (!firstRow || lines->TextMatrix(r, 1).trimmed().isEmpty()) continue;
        if (described && (r + 1 >= lines->Rows() || !lines->TextMatrix(r + 1, 4).isEmpty() ||
                          lines->TextMatrix(r + 1, 1).trimmed().isEmpty())) {
          continue;
        }
        ClickCell(lines, r, 1);
        ExpectMenuOn(lines->viewport(), lines->visualRect(lines->model()->index(r, 1)).center(), m.menPopup4,
                     "a line's first row");
        return;
      }
    }
    ADD_FAILURE() << "no listed item has a line with a part number";
  }

  // The controls the signed-in account's rights keep disabled or hidden on
  // every item, sorted.
  static QStringList ExpectedOff() {
    const ProcessState& s = State();
    QStringList off;
    // The locale indicator shows only with a second locale.
    if (!s.Locale2Enabled.On())
      off << "Label3"
          << "Label4"
          << "Picture16";
    const int level = int(Val(s.UserAccessLevel.Text()));
    if (level == 2) {
      off.sort();
      return off;
    }
    EXPECT_FALSE(s.IsSuperUser.On()) << "a super user has an administrator's commands";
    const auto both = [&off](const QString& caption) { off << "listing menu: " + caption << "tree menu: " + caption; };
    off << "Command21";
    both("Override Deletion");
    both("Unapprove Purchase Order");
    const auto regularMay = [level](Switch right) { return level == 1 && right.On(); };
    if (!regularMay(s.RegularMayAdd))
      off << "cmdAdd"
          << "Command3";
    if (!regularMay(s.RegularMayEdit)) off << "cmdEdit";
    if (!regularMay(s.RegularMayDelete)) {
      off << "cmdDelete";
      both("Bulk Delete Items");
    }
    if (!regularMay(s.RegularMaySplitMerge)) off << "cmdMerge";
    if (!regularMay(s.RegularMayReceive)) off << "cmdReceive";
    if (!regularMay(s.RegularMayApprove)) off << "cmdApprove";
    if (level == 0) {
      off << "cmdSubmit";
      both("Mark Item as Urgent");
      both("Mark Item as Non-Urgent");
      both("Mark Ordered");
    }
    off.sort();
    return off;
  }

  // --- The administration window -------------------------------------------------------
  void WalkAdmin(frmAdmin& admin) {
    // The commands first, the boxes after them, the close last: a box's
    // click changes only the window until the next save, and its rules may
    // clear other boxes.
    std::vector<Control> controls;
    for (QAbstractButton* b : admin.findChildren<QAbstractButton*>()) {
      if (b != admin.Command2 && !qobject_cast<QCheckBox*>(b)) {
        controls.push_back({"administration: " + b->text(), b, nullptr, nullptr});
      }
    }
    for (QCheckBox* b : admin.findChildren<QCheckBox*>()) {
      controls.push_back({"administration: " + b->text(), b, nullptr, nullptr});
    }
    const auto seen = [this, &admin] { return SeenInAdmin(admin); };
    for (const Control& c : controls) {
      if (!c.Usable()) {
        disabledInAdmin_ << c.name;
        continue;
      }
      auto* box = qobject_cast<QCheckBox*>(c.button);
      if (c.button == admin.Command6 && admin.List2->count() == 0) {
        // Something to delete: a super user added first, as the user does.
        ui->ExpectModalOf<frmAccts>([](frmAccts& accounts) {
          ShowWindow(&accounts);
          EXPECT_GT(accounts.List1->count(), 0);
          if (accounts.List1->count() > 0) {
            accounts.List1->setCurrentRow(0);
            PressKey(accounts.List1, Qt::Key_Return);
          }
          if (accounts.isVisible()) Click(accounts.Command2);
          return accounts.result();
        });
        Click(admin.Command3);
      }
      if (c.button == admin.Command6 && admin.List2->count() > 0) admin.List2->setCurrentRow(0);
      Walk(c, seen, &admin);
      if (box && box->isEnabled()) box->click();
    }
    EXPECT_FALSE(admin.chkPostAll->isEnabled()) << "the part number check is offered";
    walked_.insert("administration: Close");
    Click(admin.Command2);
    EXPECT_FALSE(admin.isVisible()) << "administration: Close left the window open";
  }

  // The site's administrator has requisitions submitted for approval, so
  // that the submit command is offered where a requisition waits for it.
  void RequireSubmission() {
    frmMain& main = StartAs(Account::Approver);
    InWindow<frmAdmin>([this](frmAdmin& admin) {
      SetTicked(admin.Check[9], true);
      SetTicked(admin.Check[10], true);
      ExpectOk("Parameters successfully updated.");
      Click(admin.Command1);
      Click(admin.Command2);
    });
    Click(main.Command21);
  }

  // Nothing is handed to the desktop's programs: what would be is recorded.
  // A start afresh puts the desktop back, so this follows each start.
  void KeepDesktopOpens() {
    SetDesktopOpener([this](const QString& path) {
      desktopOpened_ << path;
      return true;
    });
  }

  size_t promptsBeforeClick_ = 0;
  QSet<QString> walked_;
  QStringList disabledInAdmin_;
  QStringList walkLog_;
  QStringList desktopOpened_;
  std::map<QString, Outcome> outcomes_;
};

TEST_P(CommandsWalk, EveryCommandDoesItsWorkOrGivesItsRefusal) {
  const Account who = GetParam();
  RequireSubmission();
  frmMain& main = StartAs(who);
  KeepDesktopOpens();
  // Nothing is answered in advance: every question is dismissed and every
  // window closed as soon as it opens; what was asked is recorded.
  ui->SetDismissing(true);
  DescribeOutcomes();
  const std::vector<Control> controls = MainControls();
  const bool administrator = who == Account::Approver || who == Account::LimitedApprover;
  if (administrator) {
    outcomes_["Command21"] = {[this] {
                                ui->SetDismissing(false);
                                InWindow<frmAdmin>([this](frmAdmin& admin) {
                                  ui->SetDismissing(true);
                                  WalkAdmin(admin);
                                });
                              },
                              [this] {
                                ui->SetDismissing(true);
                                return walked_.contains("administration: Close") ? QString() : "no administration";
                              }};
  }

  const QStringList items = Listed();
  ASSERT_GE(items.size(), 2) << "the sample lists too few items to walk";
  ExpectMenuOn(main.MF1->viewport(), main.MF1->visualRect(main.MF1->model()->index(1, 2)).center(), main.menPopup3,
               "the listing");
  ExpectMenuOn(main.picHeader, QPoint(20, 20), main.menPopup2, "the item header");

  // The list view: every item in turn, every usable command not clicked yet.
  const QSet<QString> treeOnly{"Command53", "Command54", "Command55", "Command56", "Command57", "Command58"};
  for (const QString& number : items) {
    ShowListed(number);
    if (ShownNumber() != number) continue;  // gone with an earlier command's work
    // The line menu acts on the line whose main row was clicked last.
    if (main.grdLineItems->Rows() > 1) ClickCell(main.grdLineItems, 1, 1);
    WalkUsable(
        controls, [&](const Control& c) { return !treeOnly.contains(c.name) && !c.name.startsWith("tree menu"); },
        [&] { ShowListed(number); });
  }

  // The tree view: its own buttons and menu, on each item node.
  ShowListed(items.first());
  for (const Control& c : controls) {
    if (c.name == "Command53")
      Walk(
          c, [this] { return SeenInMain(); }, &main);
  }
  ASSERT_FALSE(main.Picture39->isHidden());
  ExpectMenuOn(main.TV1->viewport(), QPoint(10, 10), main.menPopup, "the tree");
  for (const QString& node : TreeItems()) {
    ClickTreeItem(node);
    WalkUsable(
        controls, [&](const Control& c) { return c.name != "Command54"; },
        [&] {
          if (main.Picture39->isHidden()) Click(main.Command53);
        });
  }
  for (const Control& c : controls) {
    if (c.name == "Command54")
      Walk(
          c, [this] { return SeenInMain(); }, &main);
  }

  // What was never usable must be what the account's rights take away.
  QStringList neverUsable;
  for (const Control& c : controls) {
    if (!walked_.contains(c.name)) neverUsable << c.name;
  }
  neverUsable.sort();
  EXPECT_EQ(neverUsable.join(", "), ExpectedOff().join(", "));
  if (HasFailure()) std::cout << "walked:\n" << walkLog_.join("\n").toStdString() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Road, CommandsWalk,
                         ::testing::Values(Account::Regular, Account::Approver, Account::LimitedApprover,
                                           Account::ReadOnly),
                         [](const ::testing::TestParamInfo<Account>& info) {
                           switch (info.param) {
                             case Account::Regular: return std::string("Regular");
                             case Account::Approver: return std::string("Approver");
                             case Account::LimitedApprover: return std::string("LimitedApprover");
                             case Account::ReadOnly: return std::string("ReadOnly");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
}  // namespace veltrane::test
