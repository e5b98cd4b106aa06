/*
 * Drives the main window's print commands and checks the preview, bulk list or mail window that
 * each one opens. The fixture supplies templates, a host database and complete line values; a test
 * then selects a listing row, or deliberately none, and triggers a control. Modal windows are met
 * by handlers queued beforehand, and an empty Unused() afterwards shows that the queued ones
 * really opened. The print options are switches shared through State(), so they are read inside
 * the handler and, where they must not outlast the call, again after it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "approval/ui/frm_app_rej.h"
#include "common/file_names.h"
#include "email/ui/frm_email.h"
#include "main_window_fixture.h"
#include "mainwindow/ui/print_commands.h"
#include "platform/platform_databases.h"
#include "printing/print_files.h"
#include "printing/ui/frm_bulk_print.h"
#include "printing/ui/frm_print.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// The main window with the shipped templates and a host that answers its
// company lines, so its print commands make real pages.
class PrintCommandsTest : public ListedMainWindowTest {
 protected:
  void SetUp() override {
    ListedMainWindowTest::SetUp();
    const QDir shipped(QStringLiteral(VELTRANE_SOURCE_DIR "/resources/templates"));
    // QFile::copy refuses to replace an existing file, so a template already at TemplatePath keeps
    // its content.
    for (const QString& name : shipped.entryList(QDir::Files)) {
      QFile::copy(shipped.filePath(name), TemplatePath(name));
    }
    State().HostInfoPath = folder.Path() + "/host";
    QDir().mkpath(State().HostInfoPath);
    platform::CreateHostSystemDatabase(QDir(State().HostInfoPath).filePath(kHostSystemDb));
    State().PrintTableWidth = "660";
    // Stored lines always carry their numbers; the listing's fixture leaves
    // the ones it does not show out.
    Database db = Database::OpenSeparate(MainDb());
    // The IS NULL guards fill gaps only; values the fixture did store stay as they are.
    db.Execute("UPDATE Details SET CPU = '1.5' WHERE CPU IS NULL");
    db.Execute("UPDATE Details SET Qty = '1' WHERE Qty IS NULL");
    db.Execute("UPDATE Details SET RQty = '0' WHERE RQty IS NULL");
  }
};

TEST_F(PrintCommandsTest, ThePrintButtonPreviewsTheShownItemWithItsAttachmentsAsked) {
  Click("PO0000004");
  ASSERT_TRUE(main->Command20->isEnabled());
  // Queued before the click, because the modal window holds click() until it closes.
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    EXPECT_EQ(w.ItemNumber, "PO0000004");
    EXPECT_TRUE(State().PrintAttachmentsNow.On());
    EXPECT_TRUE(w.wb->toPlainText().contains("PO0000004"));
    w.Picture2_Click();
    return 0;
  });
  main->Command20->click();
  EXPECT_EQ(main->MousePointer(), Qt::ArrowCursor);
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintCommandsTest, TheReceivedQuantityMenusPrintTheReceiptRowsAndSwitchThemOffAgain) {
  Click("PO0000004");
  struct Case {
    QAction* menu;
    int16_t itemized;
  };
  // Only zero or not zero counts: 0 expects PrintItemizedReceipts off for mnuPRS, -1 expects it on
  // for mnuIRQ2.
  for (const Case& c : {Case{main->mnuPRS, 0}, Case{main->mnuIRQ2, -1}}) {
    ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
      EXPECT_TRUE(State().PrintReceivedQty.On());
      EXPECT_EQ(State().PrintItemizedReceipts.On(), c.itemized != 0);
      w.Picture2_Click();
      return 0;
    });
    // trigger() does nothing on an action that was explicitly disabled, and the queued preview
    // would stay unused.
    c.menu->setEnabled(true);
    c.menu->trigger();
    EXPECT_FALSE(State().PrintReceivedQty.On());
  }
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintCommandsTest, NothingPrintsWithoutAShownItem) {
  // Row 0 is the heading, so no item is current.
  main->MF1->SetRow(0);
  PrintShownItem(*main);
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(PrintCommandsTest, TheBulkPrintButtonListsTheItemsOfTheStatusFilters) {
  SetFilters("OPEN", "APPROVED");
  main->Command52->setEnabled(true);
  main->Command52->click();
  // This window is not modal, so it is looked up among the main window's children after the click.
  auto* window = main->findChild<frmBulkPrint*>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QStringList numbers;
  // The number is the part before the first " : " of each entry.
  for (int i = 0; i < window->List1->count(); ++i) numbers << window->List1->item(i)->text().section(" : ", 0, 0);
  EXPECT_EQ(numbers, QStringList({"PO0000003", "PO0000004", "PO0000012"}));
  EXPECT_EQ(window->Label2->text(), QString::number(numbers.size()));
  window->Command5_Click();
}

}  // namespace

TEST_F(PrintCommandsTest, ThePreviewsEmailPictureSendsThePageItShows) {
  State().MailerProgramPath = folder.Path() + "/mailer";
  Click("PO0000004");
  ui->ExpectModalOf<frmPrint>([&](frmPrint& preview) {
    EXPECT_TRUE(preview.Picture7->isEnabled());
    const QString page = preview.wb->LocationPath();
    // Queued from inside the preview's handler, since the mail window opens on top of the preview.
    ui->ExpectModalOf<frmEMail>([&](frmEMail& mail) {
      EXPECT_EQ(mail.lblMsg->text(), main->lblTypeNumber->text() + " PO0000004");
      EXPECT_EQ(mail.PagePath, page);
      EXPECT_FALSE(mail.chkAttach->isEnabled());
      EXPECT_TRUE(State().MailWindowOpen.On());
      return 0;
    });
    preview.Picture7->click();
    EXPECT_FALSE(State().MailWindowOpen.On());
    preview.Picture2_Click();
    return 0;
  });
  main->Command20->click();
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintCommandsTest, TheApprovalWindowsPreviewShowsTheItemEvenWhenPrintingDirectly) {
  Click("PO0000004");
  State().BypassPrintPreview = true;
  frmAppRej approval(main.get());
  // Blanks and lower case are deliberate: the preview must still receive PO0000004.
  approval.lblNumber->setText(" po0000004 ");
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    EXPECT_EQ(w.ItemNumber, "PO0000004");
    // The direct-print switch is off only while the preview is open and has to be back on
    // afterwards, or the user's choice would be lost.
    EXPECT_FALSE(State().BypassPrintPreview.On());
    w.Picture2_Click();
    return 0;
  });
  approval.cmdPreview->click();
  EXPECT_TRUE(State().BypassPrintPreview.On());
  EXPECT_EQ(ui->Unused(), QStringList());
}
