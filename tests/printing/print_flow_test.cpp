#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "common/twips.h"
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

using namespace veltrane;
using namespace veltrane::test;

namespace {

// Records every file it is asked to print; files named "*fail*" fail.
class FakeAttachmentPrinter : public AttachmentPrinter {
 public:
  explicit FakeAttachmentPrinter(QStringList* printed) : printed_(printed) {}
  bool Print(AttachmentKind, const QString& path, QString& error) override {
    *printed_ << path;
    if (path.contains("fail")) {
      error = "refused";
      return false;
    }
    return true;
  }

 private:
  QStringList* printed_;
};

class PrintFlow : public PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    SetPrintWaitStep([this] {
      ++waits;
      AdvanceClock(1000);
    });
    SetAttachmentPrinter(std::make_unique<FakeAttachmentPrinter>(&printed));
  }
  void AddPricedItem(const QString& number, const QString& supplier = "ACME") {
    const qint64 id = AddItem("PURCHASE ORDER", number, {{"Supplier", supplier}, {"Tax", "1"}, {"TaxRate", "10"}});
    AddLine(id, 1, {{"Qty", "3"}, {"CPU", "1234.5"}, {"ItemMFGPN", "PUMP-" + number.right(2)}});
  }
  void AddGlobal(const QString& path) {
    Exec("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES ('G', ?, 5)", {path});
  }
  int waits = 0;
  QStringList printed;
};

TEST_F(PrintFlow, PrintFromPreviewGivesAPdfWithTheItemAndItsTotals) {
  AddPricedItem("PO0000042");
  const QString pdf = tmp_.File("preview.pdf");
  DefaultPrintTarget().outputFile = pdf;
  State().PrintAttachmentsNow = 0;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& form) {
    EXPECT_TRUE(form.Label1->text().endsWith(" Bytes"));
    EXPECT_EQ(form.ItemNumber, "PO0000042");
    form.Picture3_Click();
    return 0;
  });
  QWidget main;
  EXPECT_TRUE(RenderItemPrintout(" po0000042", false, &main));
  EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(waits, 5);
  EXPECT_GE(ui->WaitCursorShown(), 1);  // the whole wait shows the busy pointer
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
  s.BypassPrintPreview = 1;
  s.PrintAttachmentsNow = -1;
  s.IncludeGlobalAttachments = 1;
  s.AttachmentPrintMode = 1;
  s.AttachmentPrintTypes = "101";  // word and PDF files only
  DefaultPrintTarget().outputFile = tmp_.File("direct.pdf");
  EXPECT_TRUE(RenderItemPrintout("PO0000001", false));
  EXPECT_TRUE(QFileInfo::exists(tmp_.File("direct.pdf")));
  EXPECT_EQ(printed, QStringList({"/shared/Terms.PDF", "/files/Quote.Docx"}));
  EXPECT_TRUE(ui->Asked().empty());  // no window, no question
  ASSERT_NE(LoadedPrintForm(), nullptr);
  EXPECT_FALSE(LoadedPrintForm()->isVisible());
  EXPECT_FALSE(LoadedSplashAttach()->isVisible());

  // Render only: the page is made, nothing printed.
  printed.clear();
  QFile::remove(tmp_.File("direct.pdf"));
  EXPECT_TRUE(RenderItemPrintout("PO0000001", true));
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(tmp_.File("direct.pdf")));

  // A preview after a direct print is back in sight; closing it prints nothing.
  s.BypassPrintPreview = 0;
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
  ProcessState& s = State();
  s.IncludeGlobalAttachments = 1;
  s.AttachmentPrintMode = 2;
  s.AttachmentPrintTypes = "1111";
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
  s.IncludeGlobalAttachments = 0;
  PrintItemAttachments("PO0000009");
  ui->ExpectMsgBox(MsgResult::OK, "could not launched.\r\nTherefore, the attachment cannot be printed",
                   "Printing Failed");
  PrintItemAttachments("PO0000002");
  EXPECT_EQ(printed.last(), "/files/fail.doc");
  EXPECT_EQ(ui->Unused(), QStringList());
}

TEST_F(PrintFlow, ACancelledPrinterDialogPrintsNothingAttachmentsIncluded) {
  AddPricedItem("PO0000001");
  AddGlobal("/g/one.pdf");
  ProcessState& s = State();
  s.IncludeGlobalAttachments = 1;
  s.AttachmentPrintTypes = "1111";
  s.PrintAttachmentsNow = -1;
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
  s.IncludeGlobalAttachments = 1;
  s.AttachmentPrintTypes = "0010";
  s.AttachmentPrintMode = 2;
  s.BypassPrintPreview = 0;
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

  QStringList progress;
  QStringList pages;
  SetPrintWaitStep([&] {
    const QString text = window.Label1->text();
    if (progress.isEmpty() || progress.last() != text) {
      progress << text;
      pages << LoadedPrintForm()->ItemNumber;
    }
    AdvanceClock(1000);
  });
  ui->ExpectMsgBox(MsgResult::No, "Would you like to print the attachments?", "Print Attachments?");
  ui->ExpectMsgBox(MsgResult::OK, "All selections have been printed.", "Success");
  window.Command10_Click();
  EXPECT_EQ(progress, QStringList({"1 of 3  (33%)", "2 of 3  (67%)", "3 of 3  (100%)"}));
  EXPECT_EQ(pages, QStringList({"PO0000001", "PO0000002", "PO0000003"}));
  EXPECT_EQ(printed, QStringList({"/g/terms.pdf", "/g/terms.pdf", "/g/terms.pdf"}));
  EXPECT_EQ(s.BypassPrintPreview, 0);
  EXPECT_EQ(s.AttachmentPrintMode, 2);
  EXPECT_FALSE(window.Picture1->isVisibleTo(&window));

  // Nothing ticked: nothing happens. Quiet mode: no success box.
  window.Command3_Click();
  window.Command10_Click();
  s.BypassConfirmations = -1;
  s.AttachmentPrintMode = 0;
  window.List1->item(0)->setCheckState(Qt::Checked);
  window.Command10_Click();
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
  State().BypassConfirmations = -1;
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
