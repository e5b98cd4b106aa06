#include "reports/report_output.h"

#include <QDir>
#include <QLocale>

#include "common/clock.h"
#include "common/failure_codes.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/program_version.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "platform/spreadsheet.h"
#include "printing/page_renderer.h"

namespace veltrane {
namespace {

const QString kLinesTag = QStringLiteral("*FXXX");
const QString kCrLf = QStringLiteral("\r\n");

// The heading band of a grid export: bold, in this fill, across 78 columns.
constexpr uint32_t kExportTitleFill = 0x824EFC;

QString Tag(int n) { return QStringLiteral("%F") + QString::number(n) + QLatin1Char('*'); }

// A report line as page text: escaped, every blank kept, then a break.
QString PageLine(const QString& line) {
  QString html = EscapeHtml(line);
  html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
  return html + QStringLiteral("<br>");
}

// "01", "007": a number that is read as a code, whose zeros the window shows.
bool LeadingZeros(const QString& text) {
  const QString t = text.trimmed();
  return t.size() > 1 && t[0] == '0' && t[1].isDigit();
}

}  // namespace

void TellWhereWorkbookIs(const platform::Spreadsheet& sheet) {
  if (sheet.Opened()) return;
  MsgBox("The workbook has been saved as\r\n" + QDir::toNativeSeparators(sheet.WrittenPath()) +
             "\r\n\r\nNo program on this computer opened it; open it with your spreadsheet program.",
         MsgIcon::Information, QStringLiteral("Workbook Saved"));
}

QString ReportClipboardText(const QStringList& lines) {
  QString text;
  for (const QString& l : lines) text += l + kCrLf;
  return text;
}

void FillReportSheet(const QStringList& lines, platform::Spreadsheet& sheet,
                     const std::function<void(int percent)>& progress) {
  sheet.AddWorkbook();
  const int n = int(lines.size());
  for (int i = 0; i < n; ++i) {
    const QString cell = QStringLiteral("A") + QString::number(i + 1);
    sheet.SetFontName(cell, QStringLiteral("Courier"));
    // The leading apostrophe keeps every line text, numbers included; the
    // leading blanks keep the line's columns where the window shows them.
    QString line = lines[i];
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    sheet.SetCellValue(i + 1, 1, QLatin1Char('\'') + line);
    if (progress) progress(int(qint64(i) * 100 / n));
  }
  sheet.SetColumnWidth(1, 90);
}

bool ExportTableToSpreadsheet(const std::vector<QStringList>& table, platform::Spreadsheet& sheet,
                              const std::function<void(int percent)>& progress) {
  try {
    sheet.AddWorkbook();
    const int rows = int(table.size());
    const int cols = rows > 0 ? int(table.front().size()) : 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        const QString t = table[r].value(c);
        QString u = t;
        u.replace(kCrLf, QLatin1String(" "));
        // A text that is no number is entered as text, so the spreadsheet
        // keeps it exactly as shown; so is a number with leading zeros.
        sheet.SetCellValue(r + 1, c + 1, IsNumeric(t) && !LeadingZeros(t) ? u : "'" + u);
      }
      if (progress) progress(int(qint64(r) * 100 / rows));
    }
    for (int i = 1; i <= cols; ++i) sheet.AutoFitColumn(i);
    // The plain format runs to the column after the last one, named by its
    // last letter.
    const QString address = sheet.ColumnAddressLocal(cols + 1);
    sheet.AutoFormat(QStringLiteral("a1"), address.right(1) + QString::number(rows), 0);
    sheet.SetFontBold(QStringLiteral("A1:BZ1"), true);
    sheet.SetInteriorColor(QStringLiteral("A1:BZ1"), kExportTitleFill);
    sheet.SetVisible(true);
    TellWhereWorkbookIs(sheet);
    return true;
  } catch (const platform::SpreadsheetError& e) { State().LastDbError = e.Text(); } catch (const std::exception& e) {
    State().LastDbError = FailureText(e);
  }
  MsgBox("Could not create an Excel object.\r\n(" + State().LastDbError + ")", MsgIcon::Critical,
         failure::RM404.Message());
  return false;
}

PageFields ReportPageFields(const HostLines& host, int recordCount) {
  const ProcessState& s = State();
  PageFields fields;
  for (int i = 0; i < 9; ++i) fields.Text(Tag(65 + i), host.company.value(i));
  for (int i = 0; i < 4; ++i) fields.Text(Tag(74 + i), host.support.value(i));
  const QDateTime now = Now();
  fields.Text(Tag(78), FormatDate(now, s.PreferredDateFormat))
      .Text(Tag(79), FormatDate(now, QStringLiteral("hh:nn:ss AM/PM")))
      .Text(Tag(80), s.UserName)
      .Text(Tag(81), s.UserAccount)
      .Text(Tag(82), s.UserTitle)
      .Text(Tag(83), s.UserClass)
      .Text(Tag(84), s.UserEMail)
      .Text(Tag(85), s.UserWorkPhone)
      .Text(Tag(86), s.UserCellPhone)
      .Text(Tag(87), ProgramVersion())
      .Text(Tag(88), ProgramCopyright())
      .Text(Tag(89), s.ActivePath)
      .Text(Tag(91), QString::number(recordCount))
      .Text(QStringLiteral("////USER\\\\\\\\"), s.UserName.toUpper());
  return fields;
}

QString FillReportPage(const QString& templateText, const QStringList& lines, const HostLines& host,
                       const HeaderImageSource& headerImage) {
  // The rows a text report has are its lines.
  const PageFields fields = ReportPageFields(host, int(lines.size()));
  std::optional<QString> ownHeader;
  bool headerAsked = false;

  QString page;
  QString text = templateText;
  text.replace(kCrLf, QStringLiteral("\n"));
  QStringList templateLines = text.split(QLatin1Char('\n'));
  // A template ending in a line break has no further line after it.
  if (!templateLines.isEmpty() && templateLines.last().isEmpty()) templateLines.removeLast();
  for (const QString& line : templateLines) {
    PageFields lineFields = fields;
    if (line.toUpper().contains(QLatin1String("CMP.JPG"))) {
      if (!headerAsked && headerImage) ownHeader = headerImage();
      headerAsked = true;
      if (ownHeader) lineFields.Text(QStringLiteral("CMP.JPG"), *ownHeader);
    }
    const bool holdsLines = line.contains(kLinesTag) && !lines.isEmpty();
    if (holdsLines) lineFields.Markup(kLinesTag, PageLine(lines.first()));
    page += RenderPage(line, lineFields) + kCrLf;
    if (holdsLines) {
      for (int i = 1; i < lines.size(); ++i) page += PageLine(lines[i]) + kCrLf;
      page += kCrLf;
    }
  }
  return page;
}

}  // namespace veltrane
