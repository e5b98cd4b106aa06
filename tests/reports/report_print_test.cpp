// The report's print: the page made from the report template, written to
// the user's print folder and shown in the print window.

#include <QFileInfo>

#include "printing/printout_fixture.h"
#include "printing/ui/frm_print.h"
#include "reports/report_output.h"
#include "reports/ui/frm_rep_display.h"
#include "reports/ui/frm_reports.h"

namespace veltrane::test {
namespace {

// Owns the report menu and, at most, one report window built on it; the window is made from a
// reference to the menu, so it must not outlive it.
class ReportPrint : public PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    menu = std::make_unique<frmReports>(nullptr);
    menu->Form_Load();
    menu->show();
  }
  void TearDown() override {
    // The report window goes first because it was built on the menu; with the two resets swapped
    // it would hold a dangling reference.
    display.reset();
    menu.reset();
    PrintoutTest::TearDown();
  }
  frmRepDisplay& Display(const QStringList& lines) {
    display = std::make_unique<frmRepDisplay>(*menu);
    display->List1->addItems(lines);
    display->show();
    return *display;
  }
  std::unique_ptr<frmReports> menu;
  std::unique_ptr<frmRepDisplay> display;
};

TEST_F(ReportPrint, PageShowsEveryValueAsWrittenAndKeepsTheLinesBlanks) {
  // The company name itself holds %F80* and markup. The page must show both as text: a field value
  // is escaped and not expanded a second time, although the template fills %F80* elsewhere with
  // the user name.
  HostLines host;
  host.company = QStringList{"Tools %F80* <b>Co</b>", "", "", "", "", "", "", "", ""};
  host.support = QStringList{"", "", "", ""};
  State().UserName = "Dana";
  const QString tpl =
      "<p>%F65*</p>\r\n<img src=\"cmp.jpg\"><img src=\"CMP.JPG\">\r\n<pre>before *FXXX after</pre>\r\n"
      "<p>%F80* ////USER\\\\\\\\ %F91*</p>\r\n";
  int asked = 0;
  const QString page = FillReportPage(tpl, {"A  <1> & 2", "x"}, host, [&]() -> std::optional<QString> {
    ++asked;
    return QString("/own/head.png");
  });
  // The template names the picture twice, as cmp.jpg and CMP.JPG. Only the upper-case one is
  // replaced, so the head picture is asked for once.
  EXPECT_EQ(asked, 1);
  // The first report line takes the tag's place, and the rest of the template line follows its
  // break; the second report line comes after that template line. Blanks become &nbsp; one for
  // one, so columns stay aligned.
  EXPECT_EQ(page,
            "<p>Tools %F80* &lt;b&gt;Co&lt;/b&gt;</p>\r\n"
            "<img src=\"cmp.jpg\"><img src=\"/own/head.png\">\r\n"
            "<pre>before A&nbsp;&nbsp;&lt;1&gt;&nbsp;&amp;&nbsp;2<br> after</pre>\r\n"
            "x<br>\r\n"
            "\r\n"
            "<p>Dana DANA 2</p>\r\n");
  // An empty report leaves the tag line as it is.
  EXPECT_EQ(FillReportPage("a *FXXX b\r\n", {}, host, {}), "a *FXXX b\r\n");
}

TEST_F(ReportPrint, PreviewShowsThePageWrittenToTheUsersPrintFolder) {
  frmRepDisplay& w = Display({"[01] ALL OPEN ITEMS (REQ/PO).", "Acme & <Sons>"});
  QString shown;
  // The handler runs while the print window is modal, the one moment when the busy label must be
  // visible; after the click it must be hidden again.
  ui->ExpectModalOf<frmPrint>([&](frmPrint& p) {
    shown = p.wb->LocationPath();
    EXPECT_TRUE(p.Label1->text().endsWith(" Bytes"));
    EXPECT_TRUE(w.Label3->isVisible());
    return 0;
  });
  w.Command8_Click();
  EXPECT_EQ(shown, QFileInfo(PrintPagePath("tbltmp.htm")).absoluteFilePath());
  QFile page(shown);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.contains("Acme&nbsp;&amp;&nbsp;&lt;Sons&gt;<br>")) << html.toStdString();
  EXPECT_TRUE(html.contains("NORTHWIND PLANT"));
  EXPECT_FALSE(w.Label3->isVisible());
  EXPECT_FALSE(State().PrintAttachmentsNow.On());
}

TEST_F(ReportPrint, MissingTemplateIsReportedOnceAndHidesTheBusyIndicators) {
  QFile::remove(TemplatePath("tblrpt.htm"));
  frmRepDisplay& w = Display({"l1"});
  // The expected text stops at the bracket, which leaves the detail after it open.
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM405 : Conversion Error");
  w.Command8_Click();
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(w.Label3->isVisible());
  EXPECT_FALSE(w.Picture4->isVisible());
  EXPECT_TRUE(Log().contains("ERROR: RM405 : Conversion Error"));
}

}  // namespace
}  // namespace veltrane::test
