// A users' report taken out of the program: the CSV file, the workbook and
// the printed page, each made from the grid the output window shows.

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

#include "common/activity_log.h"
#include "customreports/report_export.h"
#include "customreports/report_grid.h"
#include "customreports/ui/report_export_ui.h"
#include "details/xlsx_reader.h"
#include "platform/spreadsheet.h"
#include "platform/ui/desktop_open.h"
#include "printing/printout_fixture.h"
#include "printing/ui/frm_print.h"
#include "support/qt_app.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {
namespace {

// The cells cover what the writers must treat specially: a quote with a comma, a CR LF inside a
// cell, an apostrophe, empty cells, and a number whose leading zeros must last. The CSV and
// workbook tests share the grid, so a changed cell changes the expectations in both.
ReportGrid FixtureGrid() {
  ReportGrid g;
  g.columns = {"SUPPLIER", "NOTE", "TOTAL"};
  g.rows = {
      {"a\"b,c", "first line\r\nsecond line", "12.50"},
      {"O'Brien", "plain \"quoted\" word", ""},
      {"ACME", "", "00123"},
  };
  return g;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

QString LogText() { return QString::fromUtf8(ReadAll(QDir(State().HostLogPath).filePath(kActivityLogFile))); }

// The log folder lies inside the temporary folder and is made before each test, so LogText sees
// just what this test logged. tmp is built with the test object, before SetUp uses its path.
class ReportCsv : public ScopedTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    State().HostLogPath = tmp.Path() + "/log";
    QDir().mkpath(State().HostLogPath);
  }
  TempFolder tmp;
};

TEST_F(ReportCsv, FieldsAreQuotedAsRfc4180Wants) {
  // Every line, headings included, ends with a comma after its last field and then CR LF. Quotes
  // go round a field with a comma, a quote, an apostrophe or a line break, and an inner quote is
  // doubled: a"b,c becomes "a""b,c". The empty TOTAL of O'Brien leaves two commas in a row, one
  // closing NOTE and one closing TOTAL.
  EXPECT_EQ(ReportCsvBytes(FixtureGrid()), QByteArray("SUPPLIER,NOTE,TOTAL,\r\n"
                                                      "\"a\"\"b,c\",\"first line\r\nsecond line\",12.50,\r\n"
                                                      "\"O'Brien\",\"plain \"\"quoted\"\" word\",,\r\n"
                                                      "ACME,,00123,\r\n"));
  // A lone line break is quoted as well; a grid of headings only is one line.
  ReportGrid g;
  g.columns = {"A"};
  g.rows = {{"x\ny"}};
  EXPECT_EQ(ReportCsvBytes(g), QByteArray("A,\r\n\"x\ny\",\r\n"));
  g.rows.clear();
  EXPECT_EQ(ReportCsvBytes(g), QByteArray("A,\r\n"));
}

TEST_F(ReportCsv, EveryRowIsWrittenHoweverManyThereAre) {
  ReportGrid g;
  g.columns = {"N", "TEXT"};
  for (int i = 1; i <= 40000; ++i) g.rows.push_back({QString::number(i), "row"});
  const QString path = tmp.File("big.csv");
  ui->ExpectFile(path);
  ui->ExpectMsgBox(MsgResult::OK, "Data successfully exported.", "Success");
  ExportReportCsv(g);
  const QByteArray bytes = ReadAll(path);
  EXPECT_EQ(bytes.count("\r\n"), 40001);
  EXPECT_TRUE(bytes.endsWith("40000,row,\r\n"));
}

TEST_F(ReportCsv, QuietModeStillConfirmsAndACancelledDialogWritesNothing) {
  State().BypassConfirmations = true;
  const QString path = tmp.File("out.csv");
  ui->ExpectFile(path);
  ui->ExpectMsgBox(MsgResult::OK, "Data successfully exported.", "Success");
  ExportReportCsv(FixtureGrid());
  EXPECT_EQ(ReadAll(path), ReportCsvBytes(FixtureGrid()));

  // Two answers count as a cancelled dialog: no value, and a bare wildcard name with blanks round
  // it.
  for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(" *.csv ")}) {
    // Any message after the dialog would be an unexpected prompt.
    ui->ExpectFile(answer);
    ExportReportCsv(FixtureGrid());
  }
  EXPECT_FALSE(QFileInfo::exists(tmp.File("*.csv")));
}

// A write that fails part-way (here the file size limit of the process)
// leaves the earlier file as it was and reports why.
TEST_F(ReportCsv, AFailedWriteKeepsTheOldFileWhole) {
  const QString path = tmp.File("kept.csv");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OLD,CONTENT\r\n");
  }
  ReportGrid g;
  g.columns = {"N"};
  // The CSV of these rows takes 308894 bytes, about 75 times the limit of 4096 set below, so the
  // write is bound to fail part-way.
  for (int i = 0; i < 40000; ++i) g.rows.push_back({QString::number(i)});

  ui->ExpectFile(path);
  ui->ExpectMsgBox(MsgResult::OK, "Could not export data to file.\r\n(", "RM210 : File Error");
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // fail with an error instead, which is the case under test.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Lower only the soft limit: the hard one stays as it is in the copy, so the process may raise
  // the soft limit again afterwards without extra rights.
  rlimit small = kept;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExportReportCsv(g);
  // Restore the limit before the checks, as any later large write in this process would fall under
  // it too; the signal handler comes back after it.
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(ReadAll(path), QByteArray("OLD,CONTENT\r\n"));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::Files), QStringList{"kept.csv"});
  // The file dialog is entry 0 and the message entry 1; the size is asserted first so that a
  // missing message does not lead to a read past the end.
  ASSERT_EQ(ui->Asked().size(), 2u);
  EXPECT_EQ(ui->Asked()[1].icon, MsgIcon::Critical);
  EXPECT_TRUE(LogText().contains("ERROR: RM210 : File Error"));
}

TEST_F(ReportCsv, TheWorkbookHoldsTheCellsAsShown) {
  QString opened;
  SetDesktopOpener([&](const QString& p) {
    opened = p;
    return true;
  });
  std::vector<int> percents;
  ASSERT_TRUE(ExportReportToSpreadsheet(FixtureGrid(), "Open Orders: North", [&](int p) { percents.push_back(p); }));
  EXPECT_TRUE(QFileInfo(opened).fileName().startsWith("Open Orders North "));
  const XlsxSheet sheet = ReadXlsx(opened);
  ASSERT_TRUE(sheet.ok);
  // Numbers are numbers that show as the grid shows them; a number written
  // with leading zeros keeps them, as text.
  struct Expect {
    const char* ref;
    QString shown;
    bool number;
  };
  // Grid row 0 lands on sheet row 2, below the headings. C2 is a number that still shows as 12.50,
  // C4 is text because of its zeros, and the CR LF in B2 has become one blank.
  const Expect cells[] = {
      {"A1", "SUPPLIER", false}, {"C1", "TOTAL", false},
      {"A2", "a\"b,c", false},   {"B2", "first line second line", false},
      {"C2", "12.50", true},     {"A3", "O'Brien", false},
      {"C3", "", false},         {"C4", "00123", false},
  };
  for (const Expect& e : cells) {
    EXPECT_EQ(sheet.Shown(e.ref), e.shown) << e.ref;
    // at() throws for a cell that was not written, and an empty grid cell need not have one, so
    // the type is asked just where there is text.
    if (!e.shown.isEmpty()) EXPECT_EQ(sheet.cells.at(e.ref).number, e.number) << e.ref;
  }
  EXPECT_EQ(sheet.cells.count("D2"), 0u);
  EXPECT_TRUE(sheet.StyleOf("A1").bold);
  EXPECT_EQ(sheet.StyleOf("BZ1").fill, "FF824EFC");
  EXPECT_FALSE(sheet.StyleOf("A2").bold);
  // Heading row plus three records make four steps: 0, 25, 50 and 75 percent, with no closing 100.
  EXPECT_EQ(percents, (std::vector<int>{0, 25, 50, 75}));
}

TEST_F(ReportCsv, AWorkbookNoProgramOpensIsSavedAndTheUserToldWhere) {
  SetDesktopOpener([](const QString&) { return false; });
  ui->ExpectMsgBox(
      MsgResult::OK,
      "The workbook has been saved as\r\n" + QDir::toNativeSeparators(platform::WorkbookFolder()) + "/Suppliers ",
      "Workbook Saved");
  EXPECT_TRUE(ExportReportToSpreadsheet(FixtureGrid(), "Suppliers"));
  EXPECT_EQ(ui->Asked().back().icon, MsgIcon::Information);
}

TEST_F(ReportCsv, AWorkbookThatCannotBeWrittenIsReported) {
  TempFolder temp;
  QFile blocker(temp.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A plain file stands where a folder is needed, so the folder below it cannot be made and the
  // save fails.
  platform::SetWorkbookFolder(blocker.fileName() + "/workbooks");
  ui->ExpectMsgBox(MsgResult::OK,
                   "Could not create an Excel object.\r\n(Spreadsheet: ", "RM404 : Object Creation Error");
  EXPECT_FALSE(ExportReportToSpreadsheet(FixtureGrid(), "Suppliers"));
  EXPECT_TRUE(State().LastDbError.startsWith("Spreadsheet: "));
}

// A column of stored dates shows them as every other window does; a column
// that holds anything else, or dates not in the stored form, is left alone.
TEST_F(ReportCsv, StoredDateColumnsShowInTheUsersFormat) {
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  ReportGrid grid;
  grid.columns = {"NEEDED", "MIXED", "NO MONTH 13", "EMPTY", "SHORT"};
  // A column is judged as a whole. NEEDED holds stored dates and blanks only, so 03/15/2024
  // becomes 15/03/2024. One ABC keeps MIXED as it is, 13/01/2024 has no month 13 and keeps
  // 12/01/2024 beside it unchanged, and 3/5/2024 without its zeros does the same for 03/05/2024.
  grid.rows = {{"03/15/2024", "03/15/2024", "12/01/2024", "", "3/5/2024"},
               {"", "ABC", "13/01/2024", "", "03/05/2024"},
               {"12/31/2023", "", "", "", ""}};
  const ReportGrid shown = ShownReportGrid(grid);
  EXPECT_EQ(shown.columns, grid.columns);
  const std::vector<QStringList> expected = {{"15/03/2024", "03/15/2024", "12/01/2024", "", "3/5/2024"},
                                             {"", "ABC", "13/01/2024", "", "03/05/2024"},
                                             {"31/12/2023", "", "", "", ""}};
  EXPECT_EQ(shown.rows, expected);
}

using ReportGridPrint = PrintoutTest;

TEST_F(ReportGridPrint, ThePageEscapesEveryCellAndShadesTheRecordsInTurn) {
  HostLines host;
  host.company = QStringList{"NORTHWIND", "", "", "", "", "", "", "", ""};
  host.support = QStringList{"", "", "", ""};
  State().AlternateRowColor = "#EBEBEB";
  ReportGrid g;
  g.columns = {"<b>&", "N"};
  g.rows = {{"<b>&</b>", "1\r\n2"}, {"x", "y"}, {"z", "w"}};
  // In this template %F92* takes the title, %F91* the number of records, %F65* the company, _!_
  // the table and CMP.JPG the picture's path.
  const QString tpl = "<h1>%F92*</h1><p>%F91* %F65*</p>\r\n<div>_!_</div>\r\n<img src=\"CMP.JPG\">\r\n";
  int asked = 0;
  std::vector<int> percents;
  const QString page = FillReportGridPage(
      tpl, g, "  Open <i>orders</i> ", host,
      [&]() -> std::optional<QString> {
        ++asked;
        return QString("/own/head.png");
      },
      [&](int p) { percents.push_back(p); });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(page.startsWith("<h1>Open &lt;i&gt;orders&lt;/i&gt;</h1><p>3 NORTHWIND</p>\r\n")) << page.toStdString();
  EXPECT_TRUE(page.contains("&lt;b&gt;&amp;</FONT>"));
  EXPECT_TRUE(page.contains("<b>&lt;b&gt;&amp;&lt;/b&gt;</b>"));
  // The break must be put in after the escaping; done the other way round, the tag itself would be
  // escaped and show as text.
  EXPECT_TRUE(page.contains("<b>1<br>2</b>"));
  EXPECT_FALSE(page.contains("<b>&</b>"));
  EXPECT_TRUE(page.endsWith("</TABLE></div>\r\n<img src=\"/own/head.png\">\r\n"));
  EXPECT_EQ(page.count("<TR><TD><HR></TD><TD><HR></TD></TR>"), 3);
  // White, shaded, white: two rows (one per column) each.
  EXPECT_EQ(page.count("BGCOLOR=\"#FFFFFF\""), 2 * 2 * 2);
  // The colour stands four times in each record: 8 for the two white ones, 4 for the shaded one
  // between them.
  EXPECT_EQ(page.count("BGCOLOR=\"#EBEBEB\""), 2 * 2);
  EXPECT_EQ(percents, (std::vector<int>{25, 50, 75}));

  // A report without records: the table's frame alone, and a count of 0.
  g.rows.clear();
  EXPECT_EQ(FillReportGridPage("%F91*|_!_", g, "T", host, {}),
            "0|<BR><TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\"></TABLE>\r\n");
}

TEST_F(ReportGridPrint, ThePrintShowsTheFilledShippedTemplateInThePrintWindow) {
  ReportGrid g;
  g.columns = {"SUPPLIER"};
  g.rows = {{"Acme & <Sons>"}};
  QString shown;
  ui->ExpectModalOf<frmPrint>([&](frmPrint& p) {
    shown = p.wb->LocationPath();
    EXPECT_TRUE(p.Label1->text().endsWith(" Bytes"));
    return 0;
  });
  QStringList status;
  PrintReportGrid(g, "CLOSED PURCHASE ORDERS BY MONTH", nullptr, [&](const QString& s) { status << s; });
  EXPECT_EQ(shown, QFileInfo(PrintPagePath("tbltmp.htm")).absoluteFilePath());
  // The page is read after the print window has closed, so its file must outlast the window.
  const QString html = QString::fromUtf8(ReadAll(shown));
  EXPECT_TRUE(html.contains("Acme &amp; &lt;Sons&gt;")) << html.toStdString();
  EXPECT_TRUE(html.contains("CLOSED PURCHASE ORDERS BY MONTH"));
  EXPECT_TRUE(html.contains("NORTHWIND PLANT"));
  EXPECT_FALSE(html.contains("_!_"));
  // One record gives a single step, 1 of 2, hence 50 percent.
  EXPECT_EQ(status, QStringList{"Generating Report... please wait. (50%)"});
  EXPECT_FALSE(State().PrintAttachmentsNow.On());
  EXPECT_FALSE(State().PrintInProgress.On());
}

TEST_F(ReportGridPrint, AMissingTemplateIsReportedAndNothingShown) {
  QFile::remove(TemplatePath("rptpnt.htm"));
  ui->ExpectMsgBox(MsgResult::OK, "Cannot modify template file.\r\n(", "RM133 : Conversion Error");
  PrintReportGrid(FixtureGrid(), "T", nullptr);
  EXPECT_TRUE(LogText().contains("ERROR: RM133 : Conversion Error"));
  EXPECT_EQ(ui->Asked()[0].icon, MsgIcon::Exclamation);
}

}  // namespace
}  // namespace veltrane::test
