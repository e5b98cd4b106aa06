/*
 * Loads the worksheet stored as sheet1.xml into an XlsxSheet, which then answers by cell reference
 * what a cell holds, how it is styled and how it looks on screen. ReadXlsx collects the shared
 * strings and the style table before it resolves the cells, since a cell carries just indexes into
 * them. Lookups of an unknown reference give an empty text or a fallback style instead of failing,
 * so test ok first.
 */
#pragma once
// Reads a written .xlsx back the way a spreadsheet program would: the file is
// unpacked with unzip and the sheet, shared strings and styles are parsed.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <map>
#include <vector>

namespace veltrane::test {

struct XlsxCell {
  QString text;  // the shared string, or the number as written
  bool number = false;
  // Index into XlsxSheet::styles; 0 when the cell names no style.
  int style = 0;
};

struct XlsxStyle {
  bool bold = false;
  QString fill;  // ARGB of a solid fill, empty when none
  int numFmtId = 0;
  QString numFmt;  // the number format's code, empty for the general one
  QString font;    // the font's name
};

struct XlsxSheet {
  // Stays false when the sheet can't be unpacked or its XML is malformed; errors in the strings or
  // styles don't clear it.
  bool ok = false;
  std::map<QString, XlsxCell> cells;  // by reference, "A1"
  std::map<int, double> widths;       // 1-based column
  std::vector<XlsxStyle> styles;      // cellXfs
  // Set by a numFmts element, so a workbook that uses built-in formats alone leaves it false.
  bool hasNumberFormats = false;

  // An absent cell gets style 0, and an index outside the table gets the static plain style. The
  // reference may point into styles, so it lasts as long as that vector is unchanged.
  const XlsxStyle& StyleOf(const QString& ref) const {
    static const XlsxStyle plain;
    auto it = cells.find(ref);
    const int s = it == cells.end() ? 0 : it->second.style;
    return s >= 0 && s < static_cast<int>(styles.size()) ? styles[s] : plain;
  }
  QString Text(const QString& ref) const {
    auto it = cells.find(ref);
    return it == cells.end() ? QString() : it->second.text;
  }
  // The cell as a spreadsheet shows it: a number in its number format (the
  // fixed decimals and thousands separators the exports use), a text as
  // it stands.
  QString Shown(const QString& ref) const {
    auto it = cells.find(ref);
    if (it == cells.end()) return QString();
    if (!it->second.number) return it->second.text;
    const QString format = StyleOf(ref).numFmt;
    const double value = it->second.text.toDouble();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    if (format.isEmpty()) return QString::number(value, 'g', 15);
    const int point = static_cast<int>(format.indexOf('.'));
    // Counts whatever follows the point, so a format has to end with its decimals: "#,##0.00" has
    // 8 characters and the point at 5, giving 8 - 5 - 1 = 2.
    const int decimals = point < 0 ? 0 : static_cast<int>(format.size()) - point - 1;
    QString fixed = QString::number(value, 'f', decimals);
    if (format.contains(',')) {
      // The sign is taken off while grouping, or -123 would count as four characters and become
      // "-,123".
      const bool minus = fixed.startsWith('-');
      if (minus) fixed.remove(0, 1);
      // Works leftwards from the point, so an inserted comma never shifts a position still to
      // come: 1234567.50 starts at 7, gets commas at 4 and then 1, and ends as 1,234,567.50.
      int at = static_cast<int>(fixed.contains('.') ? fixed.indexOf('.') : fixed.size());
      while (at > 3) fixed.insert(at -= 3, ',');
      if (minus) fixed.prepend('-');
    }
    return fixed;
  }
};

// Has unzip write the member to standard output, so no temporary files are needed. A non-zero exit
// code gives an empty array, which ReadXlsx treats as a missing sheet.
inline QByteArray UnzipMember(const QString& path, const QString& member) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
  unzip.waitForFinished(30000);
  return unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

inline XlsxSheet ReadXlsx(const QString& path) {
  XlsxSheet sheet;
  const QByteArray sheetXml = UnzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  if (sheetXml.isEmpty()) return sheet;

  QStringList shared;
  {
    // Without a shared strings member the reader stops at once on empty input, and the list stays
    // empty.
    QXmlStreamReader x(UnzipMember(path, QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    bool inSi = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("si")) {
        inSi = true;
        current.clear();
      } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
        // Formatted text is split into several t elements within one si; they are joined, so "Net
        // " and "total" give "Net total".
        current += x.readElementText();
      } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
        // An empty si is appended too, because cells refer to strings by position.
        shared << current;
        inSi = false;
      }
    }
  }
  {
    QXmlStreamReader x(UnzipMember(path, QStringLiteral("xl/styles.xml")));
    std::vector<bool> fontBold;
    std::vector<QString> fontNames;
    std::vector<QString> fills;
    // The built-in formats a writer refers to by number alone.
    std::map<int, QString> numFmts = {{1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
    // The last container entered. It keeps the xf entries of cellStyleXfs out of styles, where
    // they would shift the indexes that cells use.
    QString section;
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement()) continue;
      const auto n = x.name();
      if (n == QLatin1String("numFmts")) sheet.hasNumberFormats = true;
      if (n == QLatin1String("numFmt")) {
        // An entry in the file replaces a built-in one with the same number.
        numFmts[x.attributes().value(QLatin1String("numFmtId")).toInt()] =
            x.attributes().value(QLatin1String("formatCode")).toString();
      }
      if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs") ||
          n == QLatin1String("cellStyleXfs")) {
        section = n.toString();
      } else if (n == QLatin1String("font") && section == QLatin1String("fonts")) {
        fontBold.push_back(false);
        fontNames.emplace_back();
      } else if (n == QLatin1String("b") && section == QLatin1String("fonts") && !fontBold.empty()) {
        fontBold.back() = true;
      } else if (n == QLatin1String("name") && section == QLatin1String("fonts") && !fontNames.empty()) {
        fontNames.back() = x.attributes().value(QLatin1String("val")).toString();
      } else if (n == QLatin1String("fill") && section == QLatin1String("fills")) {
        fills.emplace_back();
      } else if (n == QLatin1String("fgColor") && section == QLatin1String("fills") && !fills.empty()) {
        // A colour given without an rgb attribute, such as a theme colour, leaves the fill empty.
        fills.back() = x.attributes().value(QLatin1String("rgb")).toString();
      } else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
        XlsxStyle s;
        // A missing attribute converts to 0 and so selects the first font or fill.
        const int font = x.attributes().value(QLatin1String("fontId")).toInt();
        const int fill = x.attributes().value(QLatin1String("fillId")).toInt();
        s.bold = font >= 0 && font < static_cast<int>(fontBold.size()) && fontBold[font];
        s.font = font >= 0 && font < static_cast<int>(fontNames.size()) ? fontNames[font] : QString();
        s.fill = fill >= 0 && fill < static_cast<int>(fills.size()) ? fills[fill] : QString();
        s.numFmtId = x.attributes().value(QLatin1String("numFmtId")).toInt();
        // Number 0, the general format, isn't in the built-in list; unless the file defines it,
        // numFmt stays empty and Shown takes its general branch.
        if (auto f = numFmts.find(s.numFmtId); f != numFmts.end()) s.numFmt = f->second;
        sheet.styles.push_back(s);
      }
    }
  }
  QXmlStreamReader x(sheetXml);
  QString ref;
  XlsxCell cell;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("col")) {
      const int min = x.attributes().value(QLatin1String("min")).toInt();
      const int max = x.attributes().value(QLatin1String("max")).toInt();
      // One col element can cover a range: min 2 and max 4 set the widths of columns 2, 3 and 4.
      for (int c = min; c <= max; ++c) sheet.widths[c] = x.attributes().value(QLatin1String("width")).toDouble();
    } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
      ref = x.attributes().value(QLatin1String("r")).toString();
      cell = XlsxCell();
      cell.style = x.attributes().value(QLatin1String("s")).toInt();
      const QString type = x.attributes().value(QLatin1String("t")).toString();
      cell.number = type.isEmpty() || type == QLatin1String("n");
      // Stored before any value is read, so a cell that has a style but no value is kept.
      sheet.cells[ref] = cell;
    } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
      const QString v = x.readElementText();
      XlsxCell& c = sheet.cells[ref];
      // For a shared string v holds a 0-based index; one past the end yields an empty text.
      c.text = c.number ? v : shared.value(v.toInt());
    }
  }
  // A cell written without a value is a blank, not a number.
  for (auto& [r, c] : sheet.cells) {
    if (c.number && c.text.isEmpty()) c.number = false;
  }
  sheet.ok = !x.hasError();
  return sheet;
}

}  // namespace veltrane::test
