#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "schema/schema.h"
#include "support/fake_commands.h"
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
      {" 1 x", "a", true, "a"},                           // read as a number: its leading number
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

// The page is laid out as it is loaded: it prints as soon as it is asked
// for, with no pause in which other window events run.
TEST_F(PrintWindowTest, PrintingStartsAtOnceThenHidesTheWindow) {
  const QString pdf = folder.File("direct.pdf");
  DefaultPrintTarget().outputFile = pdf;
  QWidget owner;
  frmPrint& form = PrintForm(&owner);
  form.wb->Navigate(WritePage());
  form.show();
  bool eventsRan = false;
  QTimer::singleShot(0, &form, [&] { eventsRan = true; });
  QString error = "unset";
  EXPECT_TRUE(PrintBrowserPage(0, &error));
  EXPECT_FALSE(eventsRan);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  EXPECT_TRUE(form.isHidden());
  EXPECT_EQ(owner.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(ui->Asked().empty());  // no printer dialog without the switch
  delete &form;
}

// A page goes to a printer through the system's print command, which says
// when there is no printer or the printer does not take the job; a page
// that did not print answers why, and a preview stays for another try.
TEST_F(PrintWindowTest, APrinterThatTakesNoJobIsAFailureWithItsReason) {
  struct Case {
    const char* name;
    QString lp;  // the print command's script; empty: not installed
    QString printer, outputFile;
    int copies;
    bool printed;
    QString error;  // contained in the reason
  };
  FakeCommands commands;
  const std::vector<Case> cases = {
      {"no print system", "", "", "", 1, false, "the print command lp was not found"},
      {"no printer", "echo 'lp: Error - No default destination.' >&2; exit 1", "", "", 1, false,
       "lp: Error - No default destination."},
      {"refused", "echo 'lp: The printer or class is not accepting jobs.' >&2; exit 1", "Office", "", 1, false,
       "lp: The printer or class is not accepting jobs."},
      {"silent refusal", "exit 3", "", "", 1, false, "lp ended with code 3"},
      {"taken", "cp \"$LAST\" '" + commands.File("handed.pdf") + "'", "Office", "", 2, true, ""},
      {"file in no folder", "exit 0", "", folder.File("missing/out.pdf"), 1, false, folder.File("missing/out.pdf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    commands.Remove("lp");
    if (!c.lp.isEmpty()) commands.Add("lp", c.lp);
    const int callsBefore = int(commands.Calls().size());
    DefaultPrintTarget() = PrintRequest{QString(), c.printer, c.outputFile, c.copies};
    frmPrint& form = PrintForm();
    form.wb->Navigate(WritePage());
    form.show();
    QString error;
    EXPECT_EQ(PrintBrowserPage(0, &error), c.printed);
    EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    EXPECT_EQ(form.isVisible(), !c.printed);
    if (c.printed) {
      ASSERT_EQ(commands.Calls().size(), callsBefore + 1);
      EXPECT_TRUE(commands.Calls().last().startsWith("lp -d Office -n 2 -- /"))
          << commands.Calls().last().toStdString();
      QFile handed(commands.File("handed.pdf"));
      ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
      EXPECT_TRUE(handed.read(5) == "%PDF-");
    }
    delete &form;
  }
  EXPECT_TRUE(ui->Asked().empty());  // told by the callers, not here
}

TEST_F(PrintWindowTest, ThePrinterDialogChoosesWhereThePagePrints) {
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

// The block of the page that holds `text`.
QTextBlock BlockWith(QTextDocument& page, const QString& text) {
  for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
    if (b.text().contains(text)) return b;
  }
  return {};
}

// The size a picture of the page is drawn at.
QSizeF DrawnSize(QTextDocument& page, const QString& name) {
  for (QTextBlock b = page.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat() && f.toImageFormat().name() == name) {
        return {f.toImageFormat().width(), f.toImageFormat().height()};
      }
    }
  }
  return {};
}

// A header picture wider than its half of the page is drawn at that half, its
// height in proportion, so the title and number beside it keep their width:
// in the preview, which lays the page out at the paper's width, and on paper.
TEST_F(PrintWindowTest, AWidePictureIsScaledToItsRoomAndThePreviewIsWhatPrints) {
  const auto picture = [&](const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(folder.File(name)));
  };
  picture("wide.png", 600, 80);
  picture("small.png", 100, 20);
  picture("banner.png", 1200, 100);
  const QString page = folder.File("page.htm");
  {
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<html><body><table width="100%" border="0" cellpadding="2"><tr>
<td width="55%" valign="top"><img src="wide.png"><br><img src="small.png"><br>NORTHWIND</td>
<td align="right" valign="top"><font face="Arial" size="5"><b>PURCHASE ORDER</b></font><br>
<font face="Arial" size="3"><b>No. PO0000004</b></font><br>
<font face="Arial" size="1">Printed 18/12/2026 by DANA WHITFIELD</font></td></tr></table>
<img src="banner.png"><p>Body</p></body></html>)");
  }
  frmPrint& form = PrintForm();
  form.show();
  form.wb->Navigate(page);
  const double body = DefaultPageBodyWidth();
  EXPECT_EQ(form.wb->lineWrapMode(), QTextEdit::FixedPixelWidth);
  EXPECT_EQ(form.wb->lineWrapColumnOrWidth(), int(body));

  QTextDocument& doc = *form.wb->document();
  const QSizeF wide = DrawnSize(doc, "wide.png");
  EXPECT_NEAR(wide.width(), body / 2, 0.5);
  EXPECT_NEAR(wide.height(), 80 * (body / 2) / 600, 0.5);
  // A picture that fits is left as it is; one outside a table may have the
  // whole width.
  EXPECT_EQ(DrawnSize(doc, "small.png"), QSizeF(0, 0));
  const QSizeF banner = DrawnSize(doc, "banner.png");
  EXPECT_NEAR(banner.width(), body, 0.5);
  EXPECT_NEAR(banner.height(), 100 * body / 1200, 0.5);

  // The title, the number and the printed line each stay on one line.
  doc.documentLayout()->documentSize();
  for (const QString& text : {"PURCHASE ORDER", "No. PO0000004", "Printed 18/12/2026 by DANA WHITFIELD"}) {
    const QTextBlock block = BlockWith(doc, text);
    ASSERT_TRUE(block.isValid()) << text.toStdString();
    ASSERT_NE(block.layout(), nullptr);
    QStringList lines;
    for (int i = 0; i < block.layout()->lineCount(); ++i) {
      const QTextLine line = block.layout()->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
    EXPECT_TRUE(lines.filter(text).size() == 1) << lines.join(" | ").toStdString();
  }

  // On paper as in the preview: the printed PDF holds the same lines.
  DefaultPrintTarget().outputFile = folder.File("page.pdf");
  ASSERT_TRUE(PrintBrowserPage(0));
  QProcess text;
  text.start("pdftotext", {"-layout", folder.File("page.pdf"), "-"});
  if (!text.waitForFinished(30000) || text.exitCode() != 0) GTEST_SKIP() << "pdftotext is not installed";
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const QString& line : {"PURCHASE ORDER", "No. PO0000004", "Printed 18/12/2026 by DANA WHITFIELD"}) {
    EXPECT_TRUE(printed.contains(line)) << printed.toStdString();
  }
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
