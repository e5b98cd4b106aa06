/*
 * Puts a finished report grid into CSV, a list of table rows or an HTML page. The CSV path runs
 * from the file dialog through WriteReportCsv and ReportCsvBytes to a file replaced in one step.
 * The page path fills a template's tags and builds the grid as markup, escaping each cell on the
 * way. The number of headings sets the width of the CSV and of the page, whatever a row holds.
 */
#include "customreports/report_export.h"

#include <QSaveFile>

#include "common/failure_codes.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "printing/page_renderer.h"
#include "reports/report_output.h"

namespace veltrane {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kGridTag = QStringLiteral("_!_");
const QString kTitleTag = QStringLiteral("%F92*");

QString CsvField(const QString& cell) {
  static const QString kNeedsQuotes = QStringLiteral(",\"'\r\n");
  bool quote = false;
  for (const QChar ch : cell) {
    if (kNeedsQuotes.contains(ch)) {
      quote = true;
      break;
    }
  }
  if (!quote) return cell;
  QString doubled = cell;
  // The inner quotes are doubled before the outer pair is added, or that pair would be doubled as
  // well. The cell 5" pipe becomes "5"" pipe".
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Every field is followed by a comma, the last one too: the layout the
// files written so far have.
void AppendCsvLine(QString& out, const QStringList& cells, int cols) {
  for (int c = 0; c < cols; ++c) {
    // value() gives an empty text past the end of a short row, so every line has the same number
    // of fields; cells beyond the headings are left out.
    out += CsvField(cells.value(c));
    out += QLatin1Char(',');
  }
  out += kCrLf;
}

// A cell of the printed table: escaped, each line break kept.
QString PageCell(const QString& text) {
  // Escaping comes first, or the inserted break tags would be escaped too. CR LF is replaced
  // before the lone LF, which would otherwise leave a stray CR behind.
  QString html = EscapeHtml(text);
  html.replace(kCrLf, QStringLiteral("<br>"));
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return html;
}

// The content goes in as it stands, so the caller must have escaped it; this lets the value cell
// carry its bold tags.
QString TableCell(const QString& width, const QString& color, const QString& content) {
  return QStringLiteral("<TD WIDTH=\"") + width + QStringLiteral("\" VALIGN=\"TOP\" BGCOLOR=\"") + color +
         QStringLiteral("\"><SPAN STYLE=\"Font-Size : 7pt\"><FONT FACE=\"Arial, Helvetica\">") + content +
         QStringLiteral("</FONT></SPAN></TD>");
}

}  // namespace

QByteArray ReportCsvBytes(const ReportGrid& grid) {
  const int cols = int(grid.columns.size());
  QString out;
  AppendCsvLine(out, grid.columns, cols);
  for (const QStringList& row : grid.rows) AppendCsvLine(out, row, cols);
  return out.toUtf8();
}

bool WriteReportCsv(const ReportGrid& grid, const QString& path, QString& error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    const QByteArray bytes = ReportCsvBytes(grid);
    // A short write counts as a failure, and commit is not tried after one.
    if (file.write(bytes) == bytes.size() && file.commit()) return true;
  }
  // The error is taken before cancelWriting, which sets an error of its own on a file still open.
  error = path + ": " + QString::number(int(file.error())) + ": " + file.errorString();
  file.cancelWriting();
  return false;
}

void ExportReportCsv(const ReportGrid& grid) {
  FileRequest request;
  request.save = true;
  request.title = QStringLiteral("Select location and filename to save file");
  request.fileName = QStringLiteral("*.csv");
  request.filter = QStringLiteral("CSV File (*.csv)");
  const std::optional<QString> chosen = Ui().FileDialog(request);
  // The suggested name left unchanged counts as no choice, because it is a pattern and not a file
  // name.
  if (!chosen || chosen->trimmed().toUpper() == QLatin1String("*.CSV") || chosen->trimmed().isEmpty()) return;
  QString error;
  if (!WriteReportCsv(grid, *chosen, error)) {
    State().LastDbError = error;
    ReportFailure(failure::RM210, QStringLiteral("Could not export data to file."));
    return;
  }
  // Shown in quiet mode too: the file dialog is all the user saw otherwise.
  MsgBox(QStringLiteral("Data successfully exported."), MsgIcon::Information, QStringLiteral("Success"));
}

// A grid without records still gives one row, the headings.
std::vector<QStringList> ReportTable(const ReportGrid& grid) {
  std::vector<QStringList> table;
  table.reserve(grid.rows.size() + 1);
  table.push_back(grid.columns);
  for (const QStringList& row : grid.rows) table.push_back(row);
  return table;
}

QString FillReportGridPage(const QString& templateText, const ReportGrid& grid, const QString& title,
                           const HostLines& host, const HeaderImageSource& headerImage,
                           const std::function<void(int percent)>& progress) {
  PageFields fields = ReportPageFields(host, int(grid.rows.size()));
  fields.Text(kTitleTag, title.trimmed());
  // The image source is asked only if the template names the picture in any case. When it has no
  // image to give, no field is set for the name.
  if (templateText.toUpper().contains(QLatin1String("CMP.JPG")) && headerImage) {
    if (const std::optional<QString> own = headerImage()) fields.Text(QStringLiteral("CMP.JPG"), *own);
  }
  if (templateText.contains(kGridTag)) {
    QStringList pieces;
    pieces << QStringLiteral("<BR><TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"600\">");
    // Escaped because the setting ends up inside an HTML attribute.
    const QString shaded = EscapeHtml(State().AlternateRowColor);
    const QString white = QStringLiteral("#FFFFFF");
    const int records = int(grid.rows.size());
    const int cols = int(grid.columns.size());
    for (int r = 0; r < records; ++r) {
      // Records alternate between white and the shading, the first white.
      const QString& color = r % 2 == 0 ? white : shaded;
      // A record is laid out downwards, one table row per column: 3 records of 4 columns make 12
      // rows and 3 rules.
      for (int c = 0; c < cols; ++c) {
        pieces << QStringLiteral("<TR>") + TableCell(QStringLiteral("25%"), color, PageCell(grid.columns[c])) +
                      TableCell(QStringLiteral("75%"), color,
                                QStringLiteral("<b>") + PageCell(grid.rows[r].value(c)) + QStringLiteral("</b>")) +
                      QStringLiteral("</TR>");
      }
      pieces << QStringLiteral("<TR><TD><HR></TD><TD><HR></TD></TR>");
      // Dividing by one more than the records keeps the figure below 100 while the page is still
      // to be rendered: 3 records report 25, 50 and 75. The 64-bit product cannot overflow for
      // large grids.
      if (progress) progress(int(qint64(r + 1) * 100 / (records + 1)));
    }
    pieces << QStringLiteral("</TABLE>");
    // Passed as markup since the pieces are finished HTML whose cell texts PageCell has already
    // escaped.
    fields.Markup(kGridTag, pieces.join(QString()));
  }
  return RenderPage(TemplateLines(templateText), fields);
}

}  // namespace veltrane
