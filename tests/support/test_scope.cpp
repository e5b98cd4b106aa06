#include "support/test_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <optional>

#include "admin/ui/frm_admin.h"
#include "admin/ui/frm_default_address.h"
#include "attachments/ui/attach_links_ui.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/twips.h"
#include "email/mail_handoff.h"
#include "email/ui/frm_email.h"
#include "host/cls_main.h"
#include "host/end_program.h"
#include "host/registry.h"
#include "host/startup_rules.h"
#include "host/ui/startup.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "platform/automation.h"
#include "platform/host_calendar.h"
#include "platform/host_library.h"
#include "platform/host_secrets.h"
#include "platform/mail_relay.h"
#include "platform/mailer_addin.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "printing/attachment_printing.h"
#include "printing/ui/frm_print.h"
#include "siblings/reorder_document.h"
#include "siblings/ui/frm_remote.h"

namespace veltrane::test {

namespace {
// Ending the program would end the test program before the test reports,
// with the status the code chose (0 for a completed restore), and a failing
// test would be read as passed. A test that expects the end installs a
// handler of its own.
void EndInATest() {
  ADD_FAILURE() << "the code under test ended the program (EndProgram) in a test that expects no end";
}

// From the start of the test program, for tests that hold no scope too.
const bool kEndFailsFromTheStart = [] {
  SetEndProgramHandler(EndInATest);
  return true;
}();
}  // namespace

void ResetTestState() {
  // Windows first: closing them may still read the state below.
  delete LoadedPrintForm();
  UnloadAdminForm();
  UnloadDefaultAddressForms();
  SetAdminSettingsViewProvider(nullptr);
  UnloadRemoteWindow();
  UnloadStartupWindows();
  ReleaseInstanceLock();

  faults::Clear();
  dbwait::SetOperationWaitForTests(0);
  Database::CloseConnections();
  SetClock(std::nullopt);
  ResetProcessState();

  SetEndProgramHandler(EndInATest);
  SetUserInterfaceStarter(nullptr);
  SetSiblingRequestHandlers({});
  SetSystemAlertRaiser({});
  SetStartupScreenSize(std::nullopt);
  SetSystemShortDatePattern(std::nullopt);
  // Preferences of the test process's own, empty at every test: windows
  // store preferences as they resize, and never in the user's file.
  const QString preferences =
      QDir::temp().filePath(QStringLiteral("veltrane-test-preferences-%1.ini").arg(QCoreApplication::applicationPid()));
  QFile::remove(preferences);
  SetRegistryFile(preferences);
  SetInstanceLockFolder(QString());
  SetScreenDpi(std::nullopt, std::nullopt);
  DefaultPrintTarget() = PrintRequest{};
  SetAttachmentPrinter(nullptr);
  Hierarchy() = HierarchyState{};
  SetAttachmentFileOpener({});
  SetDesktopOpener({});
  // Exported workbooks go to a folder of the test process's own, emptied at
  // every test, never into the user's documents.
  const QString workbooks =
      QDir::temp().filePath(QStringLiteral("veltrane-test-workbooks-%1").arg(QCoreApplication::applicationPid()));
  QDir(workbooks).removeRecursively();
  platform::SetWorkbookFolder(workbooks);
  NewAttachmentTitle().clear();

  platform::UninstallAllAddIns();
  platform::SetHostLibraryToken(QString());
  platform::FailHostCalendarForTests(0);
  platform::SetSiblingOverrideKey(QString());
  platform::SetSharedDatabasePassword(QString());
  platform::FailSendMailForTests(0);
  platform::SetMailRelay({});
  platform::SetMailRelayPassword(QString());
  platform::SetMailRelayTimeoutForTests(std::nullopt);
  platform::SetMailTrustFileForTests(QString());
  SetItemPageRenderer({});
  // A notice's pause between hand-offs only slows a test down.
  SetMailPauseForTests(std::chrono::milliseconds(0));
}

TestScope::TestScope() { ResetTestState(); }
TestScope::~TestScope() { ResetTestState(); }

}  // namespace veltrane::test
