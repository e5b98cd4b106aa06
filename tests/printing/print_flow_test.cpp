#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>

#include "common/twips.h"
#include "common/zip_archive.h"
#include "printing/attachment_printing.h"
#include "printing/bulk_print.h"
#include "printing/report_header.h"
#include "printing/ui/frm_big_logo.h"
#include "printing/ui/frm_bulk_print.h"
#include "printing/ui/frm_print.h"
#include "printing/ui/frm_rep_hdr.h"
#include "printing/ui/item_printout_ui.h"
#include "printout_fixture.h"
#include "support/db_snapshot.h"
#include "support/fake_commands.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Records every file it is asked to print; files named "*fail*" fail.
class FakeAttachmentPrinter : public AttachmentPrinter {
 public:
  FakeAttachmentPrinter(QStringList* printed, std::function<void()>* onPrint) : printed_(printed), onPrint_(onPrint) {}
  bool Print(AttachmentKind, const QString& path, QString& error) override {
    *printed_ << path;
    if (*onPrint_) (*onPrint_)();
    if (path.contains("fail")) {
      error = "refused";
      return false;
    }
    return true;
  }

 private:
  QStringList* printed_;
  std::function<void()>* onPrint_;
};

class PrintFlow : public PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    SetAttachmentPrinter(std::make_unique<FakeAttachmentPrinter>(&printed, &onPrint));
  }
  void AddPricedItem(const QString& number, const QString& supplier = "ACME") {
    const qint64 id = AddItem("PURCHASE ORDER", number, {{"Supplier", supplier}, {"Tax", "1"}, {"TaxRate", "10"}});
    AddLine(id, 1, {{"Qty", "3"}, {"CPU", "1234.5"}, {"ItemMFGPN", "PUMP-" + number.right(2)}});
  }
  // PO0000001 with a global PDF file that prints after each printed page.
  void ItemWithAGlobalAttachment() {
    AddPricedItem("PO0000001");
    AddGlobal("/g/one.pdf");
    ProcessState& s = State();
    s.IncludeGlobalAttachments = true;
    s.AttachmentPrintTypes = "1111";
    s.PrintAttachmentsNow = true;
  }
  void AddGlobal(const QString& path) {
    Exec("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES ('G', ?, 5)", {path});
  }
  QStringList printed;
  std::function<void()> onPrint;  // runs as each attachment prints
};

TEST_F(PrintFlow, PrintFromPreviewGivesAPdfWithTheItemAndItsTotals) {
  AddPricedItem("PO0000042");
  const QString pdf = tmp_.File("preview.pdf");
  DefaultPrintTarget().outputFile = pdf;
  State().PrintAttachmentsNow = false;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& form) {
    EXPECT_TRUE(form.Label1->text().endsWith(" Bytes"));
    EXPECT_EQ(form.ItemNumber, "PO0000042");
    form.Picture3_Click();
    return 0;
  });
  QWidget main;
  EXPECT_TRUE(RenderItemPrintout(" po0000042", false, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_GE(ui->WaitCursorShown(), 1);  // the print shows the busy pointer
  EXPECT_FALSE(ui->WaitCursorUp());
  ASSERT_TRUE(QFileInfo(pdf).size() > 0);
  // The page file holds what the preview showed.
  QFile page(PrintPagePath("tbltmp.htm"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains("PO0000042"));
  if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
  const QString text = PdfText(pdf);
  EXPECT_TRUE(text.contains("PO0000042")) << text.toStdString();
  EXPECT_TRUE(text.contains("3,703.50"));  // sub-total
  EXPECT_TRUE(text.contains("370.35"));    // tax
  EXPECT_TRUE(text.contains("4,073.85"));  // total
}

TEST_F(PrintFlow, BypassPrintsWithoutAWindowThenTheAttachmentsGlobalFirst) {
  AddPricedItem("PO0000001");
  AddGlobal("/shared/Terms.PDF");
  AddGlobal("/shared/notes.txt");
  AddAttachment("PO0000001", "A", "/files/Quote.Docx", 8);
  AddAttachment("PO0000001", "B", "/files/Sheet.xlsx", 7);
  AddAttachment("PO0000001", "C", "/files/Plan.VSD", 5);
  AddAttachment("PO0000001", "D", "/files.v2/readme", 5);
  ProcessState& s = State();
  s.BypassPrintPreview = true;
  s.PrintAttachmentsNow = true;
  s.IncludeGlobalAttachments = true;
  s.AttachmentPrintMode = 1;
  s.AttachmentPrintTypes = "101";  // word and PDF files only
  DefaultPrintTarget().outputFile = tmp_.File("direct.pdf");
  EXPECT_TRUE(RenderItemPrintout("PO0000001", false));
  EXPECT_TRUE(QFileInfo::exists(tmp_.File("direct.pdf")));
  EXPECT_EQ(printed, QStringList({"/shared/Terms.PDF", "/files/Quote.Docx"}));
  EXPECT_TRUE(ui->Asked().empty());  // no window, no question
  ASSERT_NE(LoadedPrintForm(), nullptr);
  EXPECT_FALSE(LoadedPrintForm()->isVisible());
  ASSERT_NE(LoadedSplashAttach(), nullptr);
  EXPECT_FALSE(LoadedSplashAttach()->isVisible());

  // Render only (the e-mail send): the page is made, nothing printed, and
  // the main window's pointer is no longer busy.
  printed.clear();
  QFile::remove(tmp_.File("direct.pdf"));
  QWidget main;
  EXPECT_TRUE(RenderItemPrintout("PO0000001", true, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(tmp_.File("direct.pdf")));

  // A preview after a direct print is back in sight; closing it prints nothing.
  s.BypassPrintPreview = false;
  ui->ExpectModalOf<frmPrint>([](frmPrint& form) {
    EXPECT_GE(form.geometry().y(), 0);
    EXPECT_GT(form.height(), 100);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    form.Picture2_Click();
    return 0;
  });
  RenderItemPrintout("PO0000001", false);
  EXPECT_TRUE(printed.isEmpty());
}

TEST_F(PrintFlow, AskedAttachmentsFollowTheAnswer) {
  AddPricedItem("PO0000001");
  AddGlobal("/g/one.pdf");
  AddAttachment("PO0000001", "T", "/files/only.txt", 4);
  AddAttachment("PO0000002", "W", "/files/fail.doc", 8);
  AddAttachment("PO0000003", "P", "/files/plan.pdf", 6);
  ProcessState& s = State();
  s.IncludeGlobalAttachments = true;
  s.AttachmentPrintTypes = "1111";
  // Never: the global attachments only, nothing asked.
  s.AttachmentPrintMode = 0;
  PrintItemAttachments("PO0000003");
  EXPECT_EQ(printed, QStringList({"/g/one.pdf"}));
  printed.clear();
  s.AttachmentPrintMode = 2;
  // No: the global attachments printed before the question.
  ui->ExpectMsgBox(MsgResult::No, "Would you like to print the attachments?", "Print Attachments?");
  PrintItemAttachments("PO0000001");
  EXPECT_EQ(printed, QStringList({"/g/one.pdf"}));
  // Yes on an item whose only file has no printing type: nothing more, no progress window.
  ui->ExpectMsgBox(MsgResult::Yes, "Would you like to print the attachments?");
  PrintItemAttachments(" PO0000001 ");
  EXPECT_EQ(printed.size(), 2);
  EXPECT_TRUE(LoadedSplashAttach() == nullptr || !LoadedSplashAttach()->isVisible());
  // No rows: no question. A file the printer refuses is reported and the run goes on.
  s.AttachmentPrintMode = 1;
  s.IncludeGlobalAttachments = false;
  PrintItemAttachments("PO0000009");
  ui->ExpectMsgBox(MsgResult::OK, "The attachment /files/fail.doc could not be printed.\r\n(refused)",
                   "Printing Failed");
  PrintItemAttachments("PO0000002");
  EXPECT_EQ(printed.mid(2), QStringList({"/files/fail.doc"}));
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintFlow, ACancelledPrinterDialogPrintsNothingAttachmentsIncluded) {
  ItemWithAGlobalAttachment();
  ui->ExpectModalOf<frmPrint>([](frmPrint& form) {
    form.Picture4_Click();
    return 0;
  });
  ui->ExpectPrinter(std::nullopt);
  RenderItemPrintout("PO0000001", false);
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(LoadedPrintForm(), nullptr);  // the window closed all the same

  // Chosen in the dialog: the page prints and the attachments follow.
  PrintRequest chosen;
  chosen.outputFile = tmp_.File("chosen.pdf");
  ui->ExpectModalOf<frmPrint>([](frmPrint& form) {
    form.Picture4_Click();
    return 0;
  });
  ui->ExpectPrinter(chosen);
  RenderItemPrintout("PO0000001", false);
  EXPECT_TRUE(QFileInfo::exists(chosen.outputFile));
  EXPECT_EQ(printed, QStringList({"/g/one.pdf"}));

  // Another page loaded into the window after an item's is no item's: its
  // print prints no attachments, whatever the switch says.
  ASSERT_TRUE(RenderItemPrintout("PO0000001", true));
  frmPrint& form = PrintForm();
  QFile other(tmp_.File("report.htm"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("<p>report</p>");
  other.close();
  form.wb->Navigate(other.fileName());
  DefaultPrintTarget().outputFile = tmp_.File("report.pdf");
  form.Picture3_Click();
  EXPECT_TRUE(QFileInfo::exists(tmp_.File("report.pdf")));
  EXPECT_EQ(printed.size(), 1);
}

TEST_F(PrintFlow, FailuresEndInTheConversionBoxAndShowNothing) {
  AddPricedItem("PO0000001");
  QWidget main;
  // No item number: nothing read, written or shown.
  EXPECT_FALSE(RenderItemPrintout(" 0 ", false, &main));
  EXPECT_FALSE(RenderItemPrintout("", false, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(ui->Asked().empty());
  // An item that does not exist, and a missing template.
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM408 : Conversion Error");
  EXPECT_FALSE(RenderItemPrintout("PO0009999", false, &main));
  QFile::remove(TemplatePath("tblpnt.htm"));
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM408 : Conversion Error");
  EXPECT_FALSE(RenderItemPrintout("PO0000001", false, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(LoadedPrintForm(), nullptr);
  EXPECT_TRUE(Log().contains("ERROR: RM408 : Conversion Error"));
  // The host library refusing ends there too, even without an item.
  State().HostInfoPath.clear();
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.", "RM408 : Conversion Error");
  EXPECT_FALSE(RenderItemPrintout("0", false, &main));
}

TEST_F(PrintFlow, ABulkRunPrintsTheTickedItemsInOrderWithItsProgress) {
  AddPricedItem("PO0000003", "ZED");
  AddPricedItem("PO0000001", "ACME");
  AddPricedItem("PO0000002", "BOLT");
  Exec("UPDATE Header SET Status = 'CLOSED' WHERE ItemNumber = 'PO0000002'");
  AddItem("REQUISITION", "RQ0000001", {{"Status", "OPEN"}});
  AddGlobal("/g/terms.pdf");
  ProcessState& s = State();
  s.IncludeGlobalAttachments = true;
  s.AttachmentPrintTypes = "0010";
  s.AttachmentPrintMode = 2;
  s.BypassPrintPreview = false;
  DefaultPrintTarget().outputFile = tmp_.File("bulk.pdf");

  frmBulkPrint window("OPEN", "ALL");
  EXPECT_EQ(window.Label2->text(), "3");
  ASSERT_EQ(window.List1->count(), 3);
  EXPECT_EQ(window.List1->item(0)->text(), "PO0000001 : PURCHASE ORDER - ACME");
  window.Command1_Click();
  EXPECT_EQ(window.Label2->text(), "4 Available items.");
  window.Command4_Click();
  window.List1->item(3)->setCheckState(Qt::Unchecked);  // the requisition stays out
  EXPECT_EQ(window.Selection(), QStringList({"PO0000001", "PO0000002", "PO0000003"}));

  // Each page is followed by the global attachment: the run's state then.
  QStringList progress;
  QStringList pages;
  onPrint = [&] {
    progress << window.Label1->text();
    pages << (LoadedPrintForm() ? LoadedPrintForm()->ItemNumber : QString("no print window"));
  };
  ui->ExpectMsgBox(MsgResult::No, "Would you like to print the attachments?", "Print Attachments?");
  ui->ExpectMsgBox(MsgResult::OK, "All selections have been printed.", "Success");
  window.Command10_Click();
  EXPECT_EQ(progress, QStringList({"1 of 3  (33%)", "2 of 3  (67%)", "3 of 3  (100%)"}));
  EXPECT_EQ(pages, QStringList({"PO0000001", "PO0000002", "PO0000003"}));
  EXPECT_EQ(printed, QStringList({"/g/terms.pdf", "/g/terms.pdf", "/g/terms.pdf"}));
  EXPECT_FALSE(s.BypassPrintPreview.On());
  EXPECT_EQ(s.AttachmentPrintMode, 2);
  EXPECT_FALSE(window.Picture1->isVisibleTo(&window));

  // Nothing ticked: nothing happens. Quiet mode: no success box.
  window.Command3_Click();
  window.Command10_Click();
  s.BypassConfirmations = true;
  s.AttachmentPrintMode = 0;
  window.List1->item(0)->setCheckState(Qt::Checked);
  window.Command10_Click();
  EXPECT_EQ(ui->Unused(), QStringList());
}

// Without a printer, a print from the preview is told and the preview stays
// for another try; a direct print is told and returns. Neither prints the
// attachments of a page that did not print.
TEST_F(PrintFlow, APageThatDidNotPrintIsToldAndItsAttachmentsWait) {
  ItemWithAGlobalAttachment();
  ProcessState& s = State();
  FakeCommands commands;
  commands.Add("lp", "echo 'lp: Error - No default destination.' >&2; exit 1");
  const QString told = "The page could not be printed.\r\n(lp: Error - No default destination.)";
  ui->ExpectModalOf<frmPrint>([&](frmPrint& form) {
    form.show();
    form.Picture3->click();
    EXPECT_TRUE(form.isVisible());  // still there, the page in it
    EXPECT_EQ(LoadedPrintForm(), &form);
    EXPECT_TRUE(form.wb->toPlainText().contains("PO0000001"));
    form.Picture2_Click();
    return 0;
  });
  ui->ExpectMsgBox(MsgResult::OK, told, "Printing Failed");
  QWidget main;
  RenderItemPrintout("PO0000001", false, &main);
  ASSERT_EQ(ui->Asked().size(), 2u);
  EXPECT_EQ(ui->Asked()[1].icon, MsgIcon::Critical);

  s.BypassPrintPreview = true;
  ui->ExpectMsgBox(MsgResult::OK, told, "Printing Failed");
  EXPECT_FALSE(RenderItemPrintout("PO0000001", false, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(commands.Calls().size(), 2);
  EXPECT_EQ(ui->Unused(), QStringList());
}

// A stopped queue takes the job without a word from the print command: the
// user is told that the page waits there. A running queue, another printer
// stopped, or a print system that cannot say, tell nothing.
TEST_F(PrintFlow, APageSentToAStoppedQueueIsToldToWaitThere) {
  AddPricedItem("PO0000001");
  AddPricedItem("PO0000002");
  State().BypassPrintPreview = true;
  FakeCommands commands;
  commands.Add("lp", "exit 0");
  const auto lpstat = [](const QString& defaultAnswer, const QString& stateAnswer) {
    return "case \"$1\" in -d) echo '" + defaultAnswer + "';; -p) printf '" + stateAnswer + "';; esac";
  };
  const QString running = "printer PDF is idle.  enabled since Fri 18 Dec 2026 01:00:00\\n";
  const QString stopped = "printer PDF disabled since Fri 18 Dec 2026 01:00:00 -\\n\\tPaused\\n";
  const struct {
    const char* what;
    QString printer;  // empty: the default printer
    QString lpstat;   // empty: no lpstat installed
    bool told;
  } cases[] = {
      {"no lpstat", "", "", false},
      {"the default queue runs", "", lpstat("system default destination: PDF", running), false},
      {"the default queue is stopped", "", lpstat("system default destination: PDF", stopped), true},
      {"no default queue", "", lpstat("no system default destination", stopped), false},
      {"another queue is stopped", "",
       lpstat("system default destination: PDF", "printer PDF2 disabled since Fri 18 Dec 2026 -\\n"), false},
      {"the chosen queue is stopped", "PDF", "printf '" + stopped + "'", true},
      {"lpstat fails", "", "exit 1", false},
  };
  QWidget main;
  for (const auto& c : cases) {
    commands.Remove("lpstat");
    if (!c.lpstat.isEmpty()) commands.Add("lpstat", c.lpstat);
    DefaultPrintTarget().printerName = c.printer;
    if (c.told) {
      ui->ExpectMsgBox(MsgResult::OK,
                       "The printer PDF is paused. The page waits in its queue and prints when the printer is "
                       "resumed.",
                       "Printer Paused");
    }
    EXPECT_TRUE(RenderItemPrintout("PO0000001", false, &main)) << c.what;
    EXPECT_EQ(ui->Unused(), QStringList()) << c.what;
  }
  // The chosen queue is asked about by its name, not the default one.
  EXPECT_TRUE(commands.Calls().contains("lpstat -p PDF"));

  // A bulk run to a stopped queue tells it once.
  DefaultPrintTarget().printerName.clear();
  commands.Add("lpstat", lpstat("system default destination: PDF", stopped));
  State().BypassPrintPreview = false;
  frmBulkPrint window("ALL", "ALL");
  window.show();
  window.Command4_Click();
  ui->ExpectMsgBox(MsgResult::OK, "The printer PDF is paused.", "Printer Paused");
  ui->ExpectMsgBox(MsgResult::OK, "All selections have been printed.", "Success");
  window.Command10->click();
  EXPECT_EQ(ui->Unused(), QStringList());
  EXPECT_EQ(commands.Calls().filter(QRegularExpression("^lp ")).size(), 7 + 2);
}

// A run tells once, at its end, which items did not print and why; an item
// that could not be made has told its own failure and is named too.
TEST_F(PrintFlow, ABulkRunNamesTheItemsThatDidNotPrint) {
  AddPricedItem("PO0000001");
  AddPricedItem("PO0000002");
  AddPricedItem("PO0000003");
  AddPricedItem("PO0000004");
  AddGlobal("/g/terms.pdf");
  ProcessState& s = State();
  s.IncludeGlobalAttachments = true;
  s.AttachmentPrintTypes = "0010";
  s.AttachmentPrintMode = 0;
  FakeCommands commands;
  // The printer takes the first job, refuses the second, takes the rest.
  commands.Add("lp", "n=$(grep -c '^lp ' '" + commands.Log() +
                         "'); if [ \"$n\" = 2 ]; then echo 'lp: printer jammed' >&2; exit 1; fi");
  frmBulkPrint window("ALL", "ALL");
  window.show();
  window.Command4_Click();
  Exec("DELETE FROM Header WHERE ItemNumber = 'PO0000003'");  // by another user, after the list was filled
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM408 : Conversion Error");
  ui->ExpectMsgBox(MsgResult::OK, "These selections were not printed: PO0000002, PO0000003.\r\n(lp: printer jammed)",
                   "Printing Failed");
  window.Command10->click();
  EXPECT_EQ(commands.Calls().size(), 3);
  // The attachments follow the pages that printed only.
  EXPECT_EQ(printed, QStringList({"/g/terms.pdf", "/g/terms.pdf"}));
  EXPECT_FALSE(s.BypassPrintPreview.On());
  EXPECT_EQ(ui->Unused(), QStringList());

  // Quiet mode hides successes, not failures.
  s.BypassConfirmations = true;
  commands.Add("lp", "exit 1");
  ui->ExpectMsgBox(MsgResult::OK, "None of the selections have been printed.\r\n(lp ended with code 1)",
                   "Printing Failed");
  window.Command3_Click();
  window.List1->item(0)->setCheckState(Qt::Checked);
  window.Command10->click();
  EXPECT_EQ(ui->Unused(), QStringList());
}

namespace {

// A workbook whose first sheet is a chart, then the worksheets "Data"
// (hidden), "Second" and "Third"; "Data" and "Second" have print areas.
void WriteWorkbook(const QString& path) {
  lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
  lxw_chartsheet* chartSheet = workbook_add_chartsheet(book, "Chart1");
  lxw_worksheet* data = workbook_add_worksheet(book, "Data");
  lxw_worksheet* second = workbook_add_worksheet(book, "Second");
  lxw_worksheet* third = workbook_add_worksheet(book, "Third");
  for (int row = 0; row < 3; ++row) worksheet_write_number(data, row, 0, row + 1, nullptr);
  worksheet_write_string(second, 0, 0, "second sheet", nullptr);
  worksheet_write_string(third, 0, 0, "third sheet", nullptr);
  worksheet_print_area(data, 0, 0, 2, 0);
  worksheet_print_area(second, 0, 0, 0, 0);
  lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
  chart_add_series(chart, nullptr, "=Data!$A$1:$A$3");
  chartsheet_set_chart(chartSheet, chart);
  worksheet_activate(second);
  worksheet_hide(data);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A member of a package, read by another reader than the program's.
QString Unzipped(const QString& package, const QString& member) {
  QProcess unzip;
  unzip.start("unzip", {"-p", package, member});
  unzip.waitForFinished(30000);
  return unzip.exitCode() == 0 ? QString::fromUtf8(unzip.readAllStandardOutput()) : QString();
}

}  // namespace

TEST_F(PrintFlow, AWorkbookPrintsItsFirstWorksheetOnly) {
  const QString book = tmp_.File("book.xlsx");
  WriteWorkbook(book);
  ASSERT_TRUE(Unzipped(book, "xl/workbook.xml").contains("name=\"Third\""));
  const QString first = tmp_.File("first.xlsx");
  QString error;
  ASSERT_TRUE(WriteFirstSheetWorkbook(book, first, error)) << error.toStdString();
  const QString workbook = Unzipped(first, "xl/workbook.xml");
  const QRegularExpression sheet("<sheet [^>]*>");
  QStringList sheets;
  for (const QRegularExpressionMatch& m : sheet.globalMatch(workbook)) sheets << m.captured(0);
  ASSERT_EQ(sheets.size(), 1) << workbook.toStdString();
  EXPECT_TRUE(sheets[0].contains("name=\"Data\""));
  EXPECT_FALSE(sheets[0].contains("state="));  // shown, to be printed
  EXPECT_TRUE(workbook.contains("localSheetId=\"0\">Data!$A$1:$A$3</definedName>")) << workbook.toStdString();
  EXPECT_FALSE(workbook.contains("Second"));
  EXPECT_FALSE(workbook.contains("activeTab"));
  EXPECT_TRUE(Unzipped(first, "xl/worksheets/sheet1.xml").contains("<v>3</v>"));

  // Files that are no workbook answer why.
  const QString text = tmp_.File("plain.xlsx");
  QFile plain(text);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("not a workbook");
  plain.close();
  EXPECT_FALSE(WriteFirstSheetWorkbook(text, first, error));
  EXPECT_TRUE(error.contains("not a zip package")) << error.toStdString();
}

// Office files print through the office converter and the print command; a
// file that does not print is told with what is missing or what the command
// said, and the next file goes on.
TEST_F(PrintFlow, OfficeFilesPrintThroughTheConverterAndFailuresSayWhy) {
  SetAttachmentPrinter(nullptr);  // the system's commands
  FakeCommands commands;
  commands.Add("lp", "exit 0");
  QDir().mkpath(tmp_.File("files"));
  const QString doc = tmp_.File("files/Quote.docx");
  const QString sheet = tmp_.File("files/Prices.XLSX");
  const QString pdf = tmp_.File("files/Terms.pdf");
  for (const QString& path : {doc, pdf}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("content");
  }
  WriteWorkbook(sheet);
  AddPricedItem("PO0000001");
  AddAttachment("PO0000001", "A", doc, 8);
  AddAttachment("PO0000001", "B", sheet, 7);
  AddAttachment("PO0000001", "C", pdf, 5);
  AddAttachment("PO0000001", "D", tmp_.File("files/gone.pdf"), 5);
  ProcessState& s = State();
  s.AttachmentPrintMode = 1;
  s.AttachmentPrintTypes = "1111";

  // No converter: the office files say so, the PDF prints.
  ui->ExpectMsgBox(MsgResult::OK,
                   "The attachment " + doc + " could not be printed.\r\n(no office converter is installed",
                   "Printing Failed");
  ui->ExpectMsgBox(MsgResult::OK, "The attachment " + sheet + " could not be printed.\r\n(no office converter",
                   "Printing Failed");
  ui->ExpectMsgBox(MsgResult::OK,
                   "gone.pdf could not be printed.\r\n(" + tmp_.File("files/gone.pdf") + ": no such file)",
                   "Printing Failed");
  PrintItemAttachments("PO0000001");
  EXPECT_EQ(commands.Calls(), QStringList({"lp -- " + pdf}));
  EXPECT_EQ(ui->Unused(), QStringList());

  // With the converter, each office file becomes a PDF that goes to the
  // printer; the workbook it is given holds the first worksheet only. The
  // printer now refuses: its words reach the user.
  commands.Add("soffice", "cp \"$LAST\" '" + commands.File("given") +
                              "'; "
                              "b=$(basename \"$LAST\"); echo pdf > \"$5/${b%.*}.pdf\"");
  commands.Add("lp", "echo 'lp: The printer or class is not accepting jobs.' >&2; exit 1");
  s.AttachmentPrintTypes = "0100";
  ui->ExpectMsgBox(
      MsgResult::OK,
      "The attachment " + sheet + " could not be printed.\r\n(lp: The printer or class is not accepting jobs.)",
      "Printing Failed");
  PrintItemAttachments("PO0000001");
  const QStringList calls = commands.Calls();
  ASSERT_EQ(calls.size(), 3);
  EXPECT_TRUE(calls[1].startsWith("soffice --headless --convert-to pdf --outdir /")) << calls[1].toStdString();
  EXPECT_TRUE(calls[1].endsWith("/Prices.xlsx")) << calls[1].toStdString();
  EXPECT_TRUE(calls[2].startsWith("lp -- /") && calls[2].endsWith("/Prices.pdf")) << calls[2].toStdString();
  // (The PATH holds the stand-ins only: the program's own reader reads it.)
  QString error;
  const std::optional<ZipMembers> given = ReadZip(commands.File("given"), error);
  ASSERT_TRUE(given) << error.toStdString();
  QString workbook;
  for (const auto& [name, content] : *given) {
    if (name == "xl/workbook.xml") workbook = QString::fromUtf8(content);
  }
  EXPECT_TRUE(workbook.contains("name=\"Data\""));
  EXPECT_FALSE(workbook.contains("name=\"Third\""));
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintFlow, BulkHelpers) {
  EXPECT_EQ(BulkProgressText(1, 1), "1 of 1  (100%)");
  EXPECT_EQ(BulkLineNumber(" PO1 : PURCHASE ORDER - A:B"), "PO1");
  EXPECT_EQ(BulkLineNumber(" NOCOLON "), "NOCOLON");
  EXPECT_EQ(AvailableItemsText(1), "1 Available item.");
  EXPECT_EQ(AvailableItemsText(0), "0 Available items.");
}

TEST_F(PrintFlow, HeaderOptionsSaveAddsMissingRowsAndKeepsThePathsCase) {
  const QString settings = QDir(State().ActivePath).filePath(kSettingsDb);
  {
    Database db = Database::OpenSeparate(settings);
    db.Execute("DELETE FROM eKeys WHERE Variable = 'rptFile'");
  }
  const QString before = Snapshot(settings);
  ui->SetTolerant(true);
  const int points = FaultLoop(
      [&] {
        try {
          WriteReportHeaderOptions(true, "/Pictures/Own Logo.jpg");
        } catch (const DbError&) {}
      },
      [&](int n) { EXPECT_EQ(Snapshot(settings), before) << "fault point " << n; });
  ui->SetTolerant(false);
  EXPECT_GE(points, 3);
  ReportHeaderOptions read = ReadReportHeaderOptions();
  EXPECT_TRUE(read.ownHeader);
  EXPECT_EQ(read.imageFile, "/Pictures/Own Logo.jpg");

  // Through the window: a blank own image is refused; the standard header
  // stores a single blank and the save is confirmed in quiet mode too.
  State().BypassConfirmations = true;
  LoadReportHeaderOptions();
  frmRepHdr& form = RepHdrForm();
  EXPECT_EQ(form.List1->count(), 98);
  form.Text1->clear();
  ui->ExpectMsgBox(MsgResult::OK, "Your selected header image is blank. Please select an image.", "Missing Field");
  form.Command16_Click();
  ui->ExpectFile("/Pictures/logo.png");
  ui->ExpectMsgBox(MsgResult::OK, "Invalid image format selected.", "Invalid Selection");
  form.Command1_Click();
  EXPECT_EQ(form.Text1->text(), "");
  ui->ExpectFile(std::nullopt);
  form.Command1_Click();
  ui->ExpectFile("/Pictures/Second.Gif");
  form.Command1_Click();
  EXPECT_EQ(form.Text1->text(), "/Pictures/Second.Gif");
  ui->ExpectMsgBox(MsgResult::OK, "Reporting options successfully saved.", "Save Successful");
  form.Command16_Click();
  EXPECT_EQ(ReadReportHeaderOptions().imageFile, "/Pictures/Second.Gif");

  LoadReportHeaderOptions();
  RepHdrForm().Option1->setChecked(true);
  ui->ExpectMsgBox(MsgResult::OK, "Reporting options successfully saved.", "Save Successful");
  RepHdrForm().Command16_Click();
  EXPECT_FALSE(ReadReportHeaderOptions().ownHeader);
  EXPECT_EQ(Database::OpenSeparate(settings).Scalar("SELECT Value FROM eKeys WHERE Variable = 'rptFile'"), " ");
  EXPECT_TRUE(Log().contains("Reporting options saved."));
}

TEST_F(PrintFlow, TheZoomWindowSizesToItsPicture) {
  frmBigLogo zoom;
  QPixmap small(1000 / 15, 200 / 15);
  zoom.SetPicture(small, 0);
  EXPECT_EQ(zoom.width(), TwipsToPx(2800));  // the least size
  EXPECT_EQ(zoom.height(), TwipsToPx(1650));
  QPixmap big(400, 200);  // 6000 x 3000 twips
  zoom.SetPicture(big, 300);
  EXPECT_EQ(zoom.width(), TwipsToPx(6000 + 120));
  EXPECT_EQ(zoom.height(), TwipsToPx(3000 + 300 + 410));
  zoom.show();
  zoom.menStretch_Click();
  zoom.resize(500, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(zoom.Image1->size(), QSize(500 - TwipsToPx(120), 400 - TwipsToPx(800)));
  zoom.menNormal_Click();
  EXPECT_EQ(zoom.Image1->size(), QSize(400, 200));

  State().UserAccessLevel = "0";
  ui->ExpectMsgBox(MsgResult::OK, "You don't have authority to launch images.", "Invalid Access.");
  zoom.menEdit_Click();
  State().UserAccessLevel = "1";
  ui->ExpectMsgBox(MsgResult::OK, "Image cannot be launched.", "No Image");
  zoom.menEdit_Click();
  zoom.menRefresh_Click();
  EXPECT_TRUE(zoom.Image1->pixmap().isNull());
  ui->ExpectMsgBox(MsgResult::OK, "Clipboard has been cleared.", "Clipboard Cleared");
  zoom.menClearClip_Click();
}

}  // namespace

// The words pdftotext finds on the first page of a PDF, with their boxes, and
// the page's width, in points.
struct PdfWord {
  QString text;
  double xMin = 0, xMax = 0;
};
static std::vector<PdfWord> PdfWords(const QString& pdf, double& pageWidth) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString xml = QString::fromUtf8(p.readAllStandardOutput());
  pageWidth = QRegularExpression(R"re(<page width="([0-9.]+)")re").match(xml).captured(1).toDouble();
  std::vector<PdfWord> words;
  const QRegularExpression word(
      R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
  for (const QRegularExpressionMatch& m : word.globalMatch(xml)) {
    words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return words;
}

TEST_F(PrintFlow, ThePrintedLineTableStaysWithinThePaperUnderTheBoxesAboveIt) {
  if (!CanReadPdf()) GTEST_SKIP() << "pdftotext is not installed";
  const qint64 id = AddItem("PURCHASE ORDER", "PO0000036",
                            {{"Supplier", "KESTREL WELDING SUPPLY"}, {"PaymentTerms", "NET 30"}, {"Tax", "0"}});
  AddLine(id, 1, {{"Qty", "8000"}, {"CPU", "11.984"}, {"ItemMFGPN", "WELD-ROD-7018"}, {"UOM", "EACH"}});
  AddLine(id, 2, {{"Qty", "12"}, {"CPU", "1234567.5"}, {"ItemMFGPN", "GAS-ARGON-300"}, {"UOM", "CYLINDER"}});
  State().PrintAttachmentsNow = false;
  // Prints the order through the printer dialog into a PDF file; the words
  // of its first page.
  double pageWidth = 0;
  const auto printed = [&](const QString& tableWidth) {
    State().PrintTableWidth = tableWidth;
    PrintRequest pdf;
    pdf.outputFile = tmp_.File("table-" + tableWidth + ".pdf");
    ui->ExpectModalOf<frmPrint>([&](frmPrint& form) {
      ui->ExpectPrinter(pdf);
      form.Picture4_Click();
      return 0;
    });
    EXPECT_TRUE(RenderItemPrintout("PO0000036", false));
    return PdfWords(pdf.outputFile, pageWidth);
  };
  // Nothing crosses the 2 cm margins: with the shipped table width, and with
  // one wider than any paper's body, which shrinks the page to fit.
  const double margin = 20 / 25.4 * 72;
  for (const QString width : {"900", "660"}) {
    SCOPED_TRACE(width.toStdString());
    const std::vector<PdfWord> words = printed(width);
    ASSERT_GT(words.size(), 20u);
    for (const PdfWord& w : words) {
      EXPECT_GE(w.xMin, margin - 1) << w.text.toStdString();
      EXPECT_LE(w.xMax, pageWidth - margin + 1) << w.text.toStdString();
    }
  }
  // The amounts end where their heading ends, and the table no further right
  // than the page's heading above it, which ends at the body's edge (less its
  // cell's padding).
  const std::vector<PdfWord> words = printed("660");
  const auto right = [&](const QString& text) {
    for (const PdfWord& w : words) {
      if (w.text == text) return w.xMax;
    }
    ADD_FAILURE() << text.toStdString() << " is not on the page";
    return 0.0;
  };
  EXPECT_NEAR(right("14,814,810.00"), right("AMOUNT"), 1);
  EXPECT_LE(right("AMOUNT"), right("PO0000036") + 3);
}
