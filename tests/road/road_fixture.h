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
#include "road_controls.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

// The sample's accounts a road starts as. The approver is the site's
// administrator, whose context file the sample writes as its main one; the
// limited approver a second administrator whose approvals are capped by
// the sample's approval limits; the read-only account may look but change
// nothing.
enum class Account { Regular, Approver, LimitedApprover, ReadOnly };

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
  // ("host/user", "host/mail/outbox", "addins/inventory/data"...).
  QString SamplePath(const QString& relative) const;
  // The host's activity log as it stands.
  QString ActivityLog() const;
  // The messages the e-mail add-in wrote to the outbox of the host's mail
  // folder, by file name.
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
  // Another program of the build (the second workstation) the same way.
  ProgramRun RunExecutable(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
  // The real program started and left running (as a second workstation);
  // it is ended when the test ends.
  QProcess& StartProgram(const QStringList& arguments);
  // The runtime folder of the second processes (their instance locks).
  QString ProgramRuntimeFolder() const;

  // --- Modal windows and messages -------------------------------------------------
  // The next modal window to open is a W; `steps` drive it while it is open
  // and the modal call returns its result. Nested windows are scripted from
  // inside the steps, just before the click that opens them.
  template <class W>
  void InWindow(std::function<void(W&)> steps) {
    ui->ExpectModalOf<W>([steps = std::move(steps)](W& window) {
      // On the screen as the user sees it: laid out, so that its grids'
      // rows can be clicked where they are drawn.
      ShowWindow(&window);
      steps(window);
      return window.result();
    });
  }
  static void ShowWindow(QWidget* window);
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
