#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "common/activity_log.h"
#include "common/program_version.h"
#include "main_window_fixture.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "platform/host_library.h"
#include "printing/print_files.h"
#include "printing/ui/frm_print.h"
#include "support/fake_commands.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

const QString kCollapsed =
    "ITEM HIERARCHY BY SUPPLIER\r\n"
    "\r\n[]-- (NOT ASSIGNED) (2)\r\n"
    "\r\n[]-- (NO SUPPLIER SELECTED) (1)\r\n"
    "\r\n[]-- ACME SUPPLY (3)\r\n"
    "\r\n[]-- Acme Supply (1)\r\n"
    "\r\n[]-- BOLT & NUT (1)\r\n"
    "\r\n[]-- bolt & nut (1)\r\n"
    "\r\n[]-- O`NEIL PARTS (3)\r\n";

class HierarchyTextTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    main->cboSortType->addItems(GroupingNames());
    main->cboSortType->setCurrentIndex(0);
    SetFilters("ALL", "ALL");
    SetClock(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0, 900)));
  }
  void TearDown() override {
    // The print window goes before the main window it prints from.
    delete LoadedPrintForm();
    MainWindowTest::TearDown();
  }

  void Expand(const QString& key) { main->TV1->NodeByKey(key)->SetExpanded(true); }

  void WriteTemplate(const QStringList& lines) {
    QFile f(TemplatePath("hrpnt.htm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
  }

  void SetHeaderOption(const QVariant& header, const QVariant& file) {
    Database db = Database::Open(SettingsDb());
    db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = 'rptHeader'", {header});
    db.Execute("UPDATE eKeys SET Value = ? WHERE Variable = 'rptFile'", {file});
  }

  static QString PageText() {
    QFile f(PrintPagePath("hrtmp.htm"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<no page>");
  }

  QString Log() const {
    QFile f(folder.File(kActivityLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_F(HierarchyTextTest, CollapsedGroupsGiveTheirLinesOnly) {
  LoadHierarchyTree(*main);
  CopyHierarchy(*main, 0);
  EXPECT_EQ(Hierarchy().HierarchyText, kCollapsed);
  EXPECT_EQ(QApplication::clipboard()->text(), kCollapsed);
  EXPECT_EQ(Hierarchy().HierarchyIndent, "");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(HierarchyTextTest, ExpandedGroupsListTheirItemsIndented) {
  LoadHierarchyTree(*main);
  Expand("x(NOT ASSIGNED)");
  Expand("xACME SUPPLY");
  Expand("xO`NEIL PARTS");
  CopyHierarchy(*main, 0);
  const QString expected =
      "ITEM HIERARCHY BY SUPPLIER\r\n"
      "\r\n[]-- (NOT ASSIGNED) (2)\r\n"
      "      |-- PURCHASE ORDER PO0000007\r\n"
      "      |-- REQUISITION RQ0000010\r\n"
      "\r\n[]-- (NO SUPPLIER SELECTED) (1)\r\n"
      "\r\n[]-- ACME SUPPLY (3)\r\n"
      "      |-- INVOICE IN0000009\r\n"
      "      |-- PURCHASE ORDER PO0000004\r\n"
      "      |-- REQUISITION RQ0000001\r\n"
      "\r\n[]-- Acme Supply (1)\r\n"
      "\r\n[]-- BOLT & NUT (1)\r\n"
      "\r\n[]-- bolt & nut (1)\r\n"
      "\r\n[]-- O`NEIL PARTS (3)\r\n"
      "      |-- PURCHASE ORDER PO0000005\r\n"
      "      |-- PURCHASE ORDER PO0000006\r\n"
      "      |-- PURCHASE ORDER PO0000012\r\n";
  EXPECT_EQ(Hierarchy().HierarchyText, expected);
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(HierarchyTextTest, ASingleGroupAndTheConfirmation) {
  SetFilters("ALL", "ALL", "", "ACME SUPPLY");
  main->cboSortType->setCurrentIndex(main->cboSortType->findText("BY ITEM TYPE"));
  LoadHierarchyTree(*main);
  Expand("xREQUISITION");
  ui->ExpectMsgBox(MsgResult::OK, "Hierarchy structure has been copied to your clipboard.", "Success");
  CopyHierarchy(*main, 1);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Information);
  EXPECT_EQ(Hierarchy().HierarchyText,
            "ITEM HIERARCHY BY ITEM TYPE\r\n"
            "\r\n[]-- INVOICE (1)\r\n"
            "\r\n[]-- PURCHASE ORDER (1)\r\n"
            "\r\n[]-- REQUISITION (2)\r\n"
            "      |-- REQUISITION RQ0000001\r\n"
            "      |-- REQUISITION RQ0000002\r\n");

  // Quiet mode suppresses the confirmation; any other switch value never asks.
  State().BypassConfirmations = true;
  CopyHierarchy(*main, 1);
  State().BypassConfirmations = false;
  CopyHierarchy(*main, 2);
  EXPECT_EQ(ui->Asked().size(), 1u);
}

TEST_F(HierarchyTextTest, AnEmptyTreeCopiesTheHeadingAlone) {
  main->TV1->Clear();
  CopyHierarchy(*main, 0);
  EXPECT_EQ(Hierarchy().HierarchyText, "ITEM HIERARCHY BY SUPPLIER\r\n");
}

TEST_F(HierarchyTextTest, AppendHierarchyNodesWritesTheChildrenOfOneNode) {
  LoadHierarchyTree(*main);
  Hierarchy().HierarchyText.clear();
  AppendHierarchyNodes(*main, main->TV1->NodeByKey("xAcme Supply")->Index());
  EXPECT_EQ(Hierarchy().HierarchyText, "      |-- REQUISITION RQ0000002\r\n");
  EXPECT_EQ(Hierarchy().HierarchyLinePrefix, "\r\n[]-- ");
  EXPECT_EQ(Hierarchy().HierarchyIndent, "");
}

TEST_F(HierarchyTextTest, DirectPrintFillsEveryTagAndPrintsOnceToThePdfPrinter) {
  SetFilters("ALL", "ALL", "", "BOLT & NUT");
  State().UserName = "Dana <Reyes> & co";
  SetHeaderOption("1", " /img/own.png ");
  WriteTemplate({"<html><body>", "<p>Printed by ////USER\\\\\\\\</p>", "<img src=\"cmp.jpg\"><img src=\"CMP.JPG\">",
                 "<h1>*$%%</h1>", "<p>Version _F68!</p>", "<p>////USER\\\\\\\\|cmp.jpg|*$%%|_F68!|_F97!</p>",
                 "</FONT></FONT></body></html>"});
  LoadHierarchyTree(*main);
  Expand("xBOLT & NUT");

  // The default printer: the print command, which keeps what it was given.
  const QString pdf = folder.File("out.pdf");
  FakeCommands commands;
  commands.Add("lp", "cp \"$LAST\" '" + pdf + "'");
  State().BypassPrintPreview = true;
  QString label;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    EXPECT_TRUE(State().PrintInProgress.On());
    EXPECT_EQ(w.wb->LocationPath(), QFileInfo(PrintPagePath("hrtmp.htm")).absoluteFilePath());
    EXPECT_LT(w.y(), 0);  // out of sight
    label = w.Label1->text();
    // Shown, the window prints itself once, whatever activations follow.
    w.show();
    QCoreApplication::processEvents();
    w.Form_Activate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isHidden());
    return 1;
  });
  PrintHierarchy(*main);

  const QString v = ProgramVersion();
  const QString expected =
      "<html><body>\r\n"
      "<p>Printed by DANA &lt;REYES&gt; &amp; CO</p>\r\n"
      "<img src=\"/img/own.png\"><img src=\"CMP.JPG\">\r\n"
      "<h1>ITEM HIERARCHY BY SUPPLIER</h1>\r\n"
      "<p>Version " +
      v +
      "</p>\r\n"
      "<FONT FACE=\"Courier New\"><FONT SIZE=\"1\">\r\n"
      "<p>DANA&nbsp;&lt;REYES&gt;&nbsp;&amp;&nbsp;CO|/img/own.png|ITEM&nbsp;HIERARCHY&nbsp;BY&nbsp;SUPPLIER|" +
      v +
      "|ITEM&nbsp;HIERARCHY&nbsp;BY&nbsp;SUPPLIER<br><br>[]--&nbsp;BOLT&nbsp;&amp;&nbsp;NUT&nbsp;(1)<br>"
      "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;|--&nbsp;PURCHASE&nbsp;ORDER&nbsp;PO0000003<br><br>"
      "[]--&nbsp;bolt&nbsp;&amp;&nbsp;nut&nbsp;(1)<br></p>\r\n"
      "</FONT></FONT></body></html>\r\n";
  EXPECT_EQ(PageText(), expected);
  const qint64 size = QFileInfo(PrintPagePath("hrtmp.htm")).size();
  ASSERT_LT(size, 1000);
  EXPECT_EQ(label, QString("0,%1 Bytes").arg(size, 3, 10, QChar('0')));

  QFile out(pdf);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  EXPECT_TRUE(out.read(4) == "%PDF");
  EXPECT_EQ(commands.Calls().size(), 1);  // one print
  EXPECT_FALSE(State().PrintInProgress.On());
  EXPECT_FALSE(State().PrintAttachmentsNow.On());
  // No printer dialog, no message; the clipboard holds the text too.
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("ITEM HIERARCHY BY SUPPLIER\r\n\r\n[]-- BOLT & NUT (1)"));
  EXPECT_EQ(main->MousePointer(), Qt::ArrowCursor);
}

TEST_F(HierarchyTextTest, PreviewShowsThePageAndPrintsThroughThePrinterDialog) {
  SetHeaderOption("0", " ");
  WriteTemplate({"<html><body><img src=\"cmp.jpg\">", "_F97!", "</FONT></FONT></body></html>"});
  LoadHierarchyTree(*main);
  State().BypassPrintPreview = false;
  State().PrintAttachmentsNow = true;
  const QString pdf = folder.File("preview.pdf");
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w.wb->toPlainText().contains("ITEM HIERARCHY BY SUPPLIER"));
    EXPECT_TRUE(w.wb->toPlainText().contains("[]-- O`NEIL PARTS (3)"));
    // Activation in preview prints nothing by itself.
    w.Form_Activate();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    PrintRequest chosen;
    chosen.outputFile = pdf;
    ui->ExpectPrinter(chosen);
    w.Picture4_Click();
    return 1;
  });
  PrintHierarchy(*main);
  // The standard header keeps the template's image.
  EXPECT_TRUE(PageText().startsWith("<html><body><img src=\"cmp.jpg\">\r\n<FONT FACE="));
  EXPECT_TRUE(QFileInfo::exists(pdf));
  EXPECT_FALSE(State().PrintAttachmentsNow.On());
  EXPECT_EQ(LoadedPrintForm(), nullptr);  // the print button unloads the window
}

TEST_F(HierarchyTextTest, AMissingTemplateIsReportedAsAPrinterError) {
  LoadHierarchyTree(*main);
  ui->ExpectMsgBox(MsgResult::OK, "Error in sending data to printer.\r\n(", "RM410 : Printer Error");
  PrintHierarchy(*main);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Critical);
  EXPECT_TRUE(ui->Asked()[0].text.contains("hrpnt.htm")) << ui->Asked()[0].text.toStdString();
  EXPECT_TRUE(State().LastDbError.contains("hrpnt.htm"));
  EXPECT_FALSE(QFileInfo::exists(PrintPagePath("hrtmp.htm")));
  EXPECT_EQ(QApplication::clipboard()->text(), kCollapsed);
  EXPECT_TRUE(Log().contains("ERROR: RM410 : Printer Error (Veltrane)")) << Log().toStdString();
  EXPECT_EQ(main->MousePointer(), Qt::ArrowCursor);
}

TEST_F(HierarchyTextTest, TheShippedTemplateFillsAndShowsItsHeaderImage) {
  const QString shipped = QStringLiteral(VELTRANE_SOURCE_DIR "/resources/templates");
  for (const QString& name : {QString("hrpnt.htm"), QString("cmp.jpg")}) {
    ASSERT_TRUE(QFile::copy(shipped + "/" + name, TemplatePath(name))) << name.toStdString();
  }
  LoadHierarchyTree(*main);
  State().BypassPrintPreview = false;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    const QString text = w.wb->toPlainText();
    EXPECT_TRUE(text.contains("ITEM HIERARCHY BY SUPPLIER"));
    EXPECT_TRUE(text.contains("DANA REYES"));
    // The tree's heading stands apart from the printing user's line: a
    // paragraph of its own, laid out below that line with space between.
    // How much space depends on the faces the machine has, so only that
    // there is some counts.
    std::unique_ptr<QTextDocument> laid(w.wb->document()->clone());
    laid->setTextWidth(800);
    QTextDocument* doc = laid.get();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const QTextCursor by = doc->find(QStringLiteral("Printed by:"));
    const QTextCursor heading = doc->find(QStringLiteral("ITEM HIERARCHY BY SUPPLIER"), by);
    EXPECT_FALSE(by.isNull());
    EXPECT_FALSE(heading.isNull());
    if (!by.isNull() && !heading.isNull()) {
      EXPECT_NE(by.block(), heading.block());
      const QRectF user = layout->blockBoundingRect(by.block());
      const QRectF tree = layout->blockBoundingRect(heading.block());
      EXPECT_GT(tree.top() - user.bottom(), 0) << user.bottom() << " " << tree.top();
    }
    EXPECT_TRUE(text.contains(ProgramVersion()));
    // The page lives in the user's folder; its header image ships beside the template.
    const QVariant image = w.wb->document()->resource(QTextDocument::ImageResource, QUrl("cmp.jpg"));
    EXPECT_TRUE(image.isValid() && !image.isNull());
    w.Picture2_Click();
    return 1;
  });
  PrintHierarchy(*main);
  const QString page = PageText();
  for (const char* tag : {"////USER", "*$%%", "_F68!", "_F97!"}) EXPECT_FALSE(page.contains(tag)) << tag;
}

}  // namespace

namespace {

TEST_F(HierarchyTextTest, ALargePageIsLabelledWithGroupedThousands) {
  // A page of a few thousand bytes: the size label groups its digits.
  QStringList lines = {"<html><body>"};
  for (int i = 0; i < 60; ++i) lines << QString("<p>%1</p>").arg(QString(60, QChar('x')));
  lines << "_F97!"
        << "</FONT></FONT></body></html>";
  WriteTemplate(lines);
  LoadHierarchyTree(*main);
  State().BypassPrintPreview = false;
  QString label;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    label = w.Label1->text();
    w.Picture2_Click();
    return 1;
  });
  PrintHierarchy(*main);
  const qint64 size = QFileInfo(PrintPagePath("hrtmp.htm")).size();
  ASSERT_GT(size, 1000);
  ASSERT_LT(size, 1000000);
  EXPECT_EQ(label, QString("%1,%2 Bytes").arg(size / 1000).arg(size % 1000, 3, 10, QChar('0')));
}

}  // namespace

namespace {

TEST_F(HierarchyTextTest, APageThatCannotBeWrittenIsReportedAsAPrinterError) {
  WriteTemplate({"<html><body>", "_F97!", "</body></html>"});
  // A folder where the page should go: the page cannot be created.
  ASSERT_TRUE(QDir().mkpath(PrintPagePath("hrtmp.htm")));
  LoadHierarchyTree(*main);
  ui->ExpectMsgBox(MsgResult::OK, "Error in sending data to printer.\r\n(", "RM410 : Printer Error");
  PrintHierarchy(*main);
  ASSERT_EQ(ui->Asked().size(), 1u);
  EXPECT_TRUE(State().LastDbError.contains("hrtmp.htm")) << State().LastDbError.toStdString();
  EXPECT_EQ(LoadedPrintForm(), nullptr);  // no preview
  EXPECT_TRUE(Log().contains("ERROR: RM410 : Printer Error (Veltrane)"));
}

}  // namespace

namespace {

TEST_F(HierarchyTextTest, TheOwnHeaderImageShowsOnThePage) {
  // The user's own header image, in a folder whose name has lower-case letters.
  const QString image = folder.Path() + "/Pictures/own header.png";
  ASSERT_TRUE(QDir().mkpath(folder.Path() + "/Pictures"));
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(image));
  SetHeaderOption("1", " " + image + " ");
  WriteTemplate({"<html><body><img src=\"cmp.jpg\">", "_F97!", "</FONT></FONT></body></html>"});
  LoadHierarchyTree(*main);
  State().BypassPrintPreview = false;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& w) {
    const QVariant shown = w.wb->document()->resource(QTextDocument::ImageResource, QUrl(image));
    EXPECT_TRUE(shown.isValid() && !shown.isNull());
    w.Picture2_Click();
    return 1;
  });
  PrintHierarchy(*main);
  EXPECT_TRUE(PageText().startsWith("<html><body><img src=\"" + image + "\">")) << PageText().toStdString();
}

}  // namespace
