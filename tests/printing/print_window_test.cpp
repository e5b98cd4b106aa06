#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "schema/schema.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class PrintWindowTest : public ScopedTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    State().ActivePath = folder.Path();
    State().ProgramPath = folder.Path();
    State().RetryLimit = 2;
    CreateDataFolder(folder.Path());
  }

  void SetSetting(const QString& variable, const QVariant& value) {
    Database::Open(QDir(folder.Path()).filePath(kSettingsDb))
        .Execute("UPDATE eKeys SET Value = ? WHERE Variable = ?", {value, variable});
  }

  QString WritePage() {
    const QString page = folder.File("page.htm");
    QFile f(page);
    f.open(QIODevice::WriteOnly);
    f.write("<html><body><p>Page to print</p></body></html>");
    f.close();
    return page;
  }

  TempFolder folder;
};

TEST_F(PrintWindowTest, HeaderOptionsFollowTheSettings) {
  struct Case {
    QVariant header;
    QVariant file;
    bool own;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"1", " /pics/logo.png ", true, "/pics/logo.png"},  // case kept: it names a file
      {" 1 x", "a", true, "a"},      // read as a number: its leading number
      {"0", " ", false, ""},
      {"2", QVariant(), false, ""},
      {QVariant(), "x", false, "x"},
      {"abc", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.toString().toStdString());
    SetSetting("rptHeader", c.header);
    SetSetting("rptFile", c.file);
    LoadReportHeaderOptions();
    frmRepHdr& form = RepHdrForm();
    EXPECT_EQ(form.Option2->isChecked(), c.own);
    EXPECT_EQ(form.Option1->isChecked(), !c.own);
    EXPECT_EQ(form.Command1->isEnabled(), c.own);
    EXPECT_EQ(form.Text1->text(), c.text);
    EXPECT_TRUE(form.isHidden());
  }
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(PrintWindowTest, AMissingHeaderSettingIsReported) {
  Database::Open(QDir(folder.Path()).filePath(kSettingsDb)).Execute("DELETE FROM eKeys WHERE Variable = 'rptFile'");
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM179 : Retrieval Error");
  LoadReportHeaderOptions();
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(PrintWindowTest, PrintingWaitsFiveSecondsOnTheClockThenPrintsAndHides) {
  struct Case {
    QTime start;
    int steps;
  };
  // The wait counts whole seconds between two readings of the clock.
  for (const Case& c : {Case{QTime(9, 0, 0, 0), 5}, Case{QTime(9, 0, 0, 999), 5}}) {
    int steps = 0;
    SetClock(QDateTime(QDate(2024, 3, 1), c.start));
    SetPrintWaitStep([&] {
      ++steps;
      AdvanceClock(1000);
    });
    const QString pdf = folder.File("direct.pdf");
    QFile::remove(pdf);
    DefaultPrintTarget().outputFile = pdf;
    QWidget owner;
    frmPrint& form = PrintForm(&owner);
    form.wb->Navigate(WritePage());
    form.show();
    PrintBrowserPage(0);
    EXPECT_EQ(steps, c.steps);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_TRUE(form.isHidden());
    EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor);
    delete &form;
  }
  EXPECT_TRUE(ui->Asked().empty());  // no printer dialog without the switch
}

TEST_F(PrintWindowTest, ThePrinterDialogChoosesWhereThePagePrints) {
  SetClock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  SetPrintWaitStep([] { AdvanceClock(1000); });
  frmPrint& form = PrintForm();
  form.wb->Navigate(WritePage());
  PrintRequest chosen;
  chosen.outputFile = folder.File("chosen.pdf");
  ui->ExpectPrinter(chosen);
  PrintBrowserPage(1);
  EXPECT_TRUE(QFileInfo::exists(folder.File("chosen.pdf")));

  // A cancelled dialog prints nothing and still hides the window.
  ui->ExpectPrinter(std::nullopt);
  form.show();
  PrintBrowserPage(1);
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(ui->Asked().size(), 2u);
}

TEST_F(PrintWindowTest, WithAPinnedClockTheWaitEndsAtOnce) {
  SetClock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  frmPrint& form = PrintForm();
  form.wb->Navigate(WritePage());
  DefaultPrintTarget().outputFile = folder.File("pinned.pdf");
  PrintBrowserPage(0);
  EXPECT_TRUE(QFileInfo::exists(folder.File("pinned.pdf")));
}

TEST_F(PrintWindowTest, WindowShapeAndItsCloseButtons) {
  frmPrint& form = PrintForm();
  EXPECT_EQ(form.windowTitle(), "Print (Print Preview)");
  EXPECT_EQ(form.Label1->text(), "Size: UNDEFINED");
  EXPECT_EQ(&PrintForm(), &form);  // one window while loaded
  form.Picture2_Click();
  EXPECT_EQ(LoadedPrintForm(), nullptr);
  frmPrint& second = PrintForm();
  EXPECT_NE(&second, &form);
  EXPECT_EQ(second.Label1->text(), "Size: UNDEFINED");
  second.Command1_Click();
  EXPECT_EQ(LoadedPrintForm(), nullptr);
}

}  // namespace
