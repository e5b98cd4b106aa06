#include "reports/report_output.h"

#include <QLocale>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/program_version.h"
#include "platform/spreadsheet.h"
#include "printing/page_renderer.h"

namespace veltrane {
namespace {

const QString kLinesTag = QStringLiteral("*FXXX");
const QString kCrLf = QStringLiteral("\r\n");

QString Tag(int n) { return QStringLiteral("%F") + QString::number(n) + QLatin1Char('*'); }

// A report line as page text: escaped, every blank kept, then a break.
QString PageLine(const QString& line) {
  QString html = EscapeHtml(line);
  html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
  return html + QStringLiteral("<br>");
}

}  // namespace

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
    // The leading apostrophe keeps every line text, numbers included.
    sheet.SetCellValue(i + 1, 1, QLatin1Char('\'') + lines[i].trimmed());
    if (progress) progress(int(qint64(i) * 100 / n));
  }
  sheet.SetColumnWidth(1, 90);
}

QString FillReportPage(const QString& templateText, const QStringList& lines, const HostLines& host,
                       const HeaderImageSource& headerImage) {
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
      // The rows a text report has are its lines.
      .Text(Tag(91), QString::number(lines.size()))
      .Text(QStringLiteral("////USER\\\\\\\\"), s.UserName.toUpper());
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
