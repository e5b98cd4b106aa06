#pragma once
// The road tests drive the real program as its users do: a fresh sample
// host environment per test, the main window started from an account's
// context file exactly as the host starts it, and every step taken through
// the windows' controls (buttons clicked, text typed key by key, list
// entries chosen, grid rows clicked). Message boxes and modal windows are
// answered through the scripted UI, so an unexpected prompt fails the road.
// What a step leaves behind is checked where a user would see it (the
// listing, the details pane, the messages) and in the database.
//
// A road reads as a list of steps:
//
//   StartAs(Account::Regular);
//   InWindow<frmAdd>([&](frmAdd& editor) { ...; Click(editor.cmdSave); });
//   ExpectOk("saved successfully");
//   Click(Main().cmdAdd);

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "host/cls_main.h"
#include "host/sample_environment.h"
#include "mainwindow/ui/frm_main.h"
#include "platform/ui/flex_grid.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

// The sample's accounts a road starts as. The approver is the site's
// administrator, whose context file the sample writes as its main one.
enum class Account { Regular, Approver };

// What a second process of the program left behind.
struct ProgramRun {
  bool finished = false;  // false: it did not end in time (and was killed)
  int exitCode = -1;
  QString out;
  QString err;
};

class RoadTest : public ScopedTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // --- The environment ---------------------------------------------------------
  const SampleEnvironment& Sample() const { return sample_; }
  QString ContextFileOf(Account who) const;
  QString DataFolder() const;
  QString MainDb() const;
  QString SettingsDb() const;
  // A file or folder of the sample by its place under the sample's root
  // ("host/user", "addins/mailer/outbox", "addins/inventory/data"...).
  QString SamplePath(const QString& relative) const;
  // The host's activity log as it stands.
  QString ActivityLog() const;
  // The messages the e-mail add-in wrote to its outbox, by file name.
  QStringList OutboxMessages() const;

  // --- Starting --------------------------------------------------------------------
  // Hands the account's context over as the host does, lets the start-up
  // run and returns the shown main window. Fails the test when it is not
  // shown or the start-up ended the program.
  frmMain& StartAs(Account who);
  frmMain& Main();
  int EndProgramCalls() const { return endProgramCalls_; }

  // The real program in a second process, with these arguments; waits up to
  // `timeoutMs` for it to end. The process sees no display (offscreen).
  ProgramRun RunProgram(const QStringList& arguments, int timeoutMs = 60000);
  // The real program started and left running (as a second workstation);
  // it is ended when the test ends.
  QProcess& StartProgram(const QStringList& arguments);
  // The runtime folder of the second processes (their instance locks).
  QString ProgramRuntimeFolder() const;

  // --- Driving the controls -----------------------------------------------------
  // A click on a button as the user gives it: the button must be visible and
  // enabled (a disabled button ignores the click, and so does this, failing
  // the test).
  static void Click(QAbstractButton* button);
  // Ticks or clears a check box by clicking it when it is not as wanted.
  static void SetTicked(QCheckBox* box, bool ticked);
  // Types text key by key into a box (an editable list's text part), after
  // clearing what it holds; the window's key handling sees every key.
  static void Type(QWidget* box, const QString& text);
  // Presses one key (Return, F2...) in a control.
  static void PressKey(QWidget* control, int key);
  // Chooses the list entry equal to `text` (or, with startsWith, the first
  // that begins with it) as a user's pick from the drop-down does.
  static void Choose(QComboBox* box, const QString& text, bool startsWith = false);
  // The entries of a list box.
  static QStringList Entries(const QComboBox* box);
  static QStringList Entries(const QListWidget* list);
  // Ticks an entry of a list of check boxes by clicking its box.
  static void TickEntry(QListWidget* list, const QString& text);
  // Clicks an entry of a list.
  static void ClickEntry(QListWidget* list, const QString& text);
  // A mouse click on a grid cell (the row scrolled into view first).
  static void ClickCell(FlexGrid* grid, int row, int col);
  // Chooses an entry of a popup menu (the main window's menus hold the
  // ordered mark, urgency and the like): it must be visible and enabled.
  static void ChooseMenu(QAction* action);

  // --- Modal windows and messages -------------------------------------------------
  // The next modal window to open is a W; `steps` drive it while it is open
  // and the modal call returns its result. Nested windows are scripted from
  // inside the steps, just before the click that opens them.
  template <class W>
  void InWindow(std::function<void(W&)> steps) {
    ui->ExpectModalOf<W>([steps = std::move(steps)](W& window) {
      steps(window);
      return window.result();
    });
  }
  // The next message box, answered; its text must contain `text`.
  void ExpectOk(const QString& text, const QString& title = {});
  void Answer(MsgResult answer, const QString& text, const QString& title = {});
  // The next printer dialog is answered with a PDF file of the test's, whose
  // path is returned.
  QString PrintToPdf(const QString& name);
  // Everything asked so far, one description a line (for failure output).
  QString Prompts() const;
  // The prompts asked since the last call, for checks step by step.
  std::vector<AskedPrompt> NewPrompts();

  // --- The main window ---------------------------------------------------------------
  QStringList Listed();
  int ListedRow(const QString& number);
  // Clicks the number's row in the listing; fails when it is not listed.
  void SelectListed(const QString& number);
  // The refresh button: listing, tree and reorder requests read again.
  void Refresh();
  // The shown item's number and status caption.
  QString ShownNumber();
  QString ShownStatus();
  // The details pane's line grid: one entry per line with a quantity, its
  // M/V part number (column 1) and quantity (column 2).
  struct ShownLine {
    QString mfgPn;
    QString qty;
  };
  std::vector<ShownLine> ShownLines();

  // --- The database ------------------------------------------------------------------
  // One value of the main database (empty when no row).
  QString MainValue(const QString& sql, const QVariantList& params = {});
  // Every row of a query of the main database, fields joined with "|".
  QStringList MainRows(const QString& sql, const QVariantList& params = {});
  // The same for any database of the environment (the host's user
  // database, the inventory add-in's...), named by its file.
  static QStringList RowsOf(const QString& dbFile, const QString& sql, const QVariantList& params = {});
  int CountOf(const QString& table, const QString& where, const QVariantList& params = {});

 private:
  TempFolder temp_;
  SampleEnvironment sample_;
  std::unique_ptr<clsMain> host_ = std::make_unique<clsMain>();
  int endProgramCalls_ = 0;
  size_t promptsSeen_ = 0;
  QByteArray previousCache_;
  std::vector<std::unique_ptr<QProcess>> programs_;
};

}  // namespace veltrane::test
