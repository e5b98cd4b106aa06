/*
 * Keeps one sheet in memory as a sparse map of cells and column widths, and writes it as an .xlsx
 * file when it is made visible. AddWorkbook comes first, because the methods that change or show
 * the sheet throw without it. Values and looks then gather in the map under one-based row and
 * column numbers, with range texts turned into areas by ParseRange. SetVisible picks an unused
 * file name, has the file written through libxlsxwriter and passes its path to the viewer.
 * Failures are thrown as SpreadsheetError with a number and a description.
 */
#include "platform/spreadsheet.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <tuple>

#include "common/formats.h"

namespace veltrane::platform {
namespace {
// The row and column limits of an .xlsx sheet.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;
// A range the export could ask for is a few rows by a few dozen columns;
// anything near a whole sheet is a fault, not a request.
constexpr long long kMaxRangeCells = 1000000;
// These numbers reach the caller in SpreadsheetError and are part of the text it shows.
constexpr int kErrBadReference = 1004;
constexpr int kErrNoWorkbook = 1005;
constexpr int kErrWrite = 1006;

// An empty folder means that no override is set.
QString& FolderOverride() {
  static QString folder;
  return folder;
}

// The workbook's name as a file name: letters of every script, digits and
// a few marks kept, anything else (a folder separator among them) a blank.
QString FileNameOf(const QString& name) {
  // For example, "Parts/Orders: May" becomes "Parts Orders May": the slash and the colon turn into
  // blanks, and simplified() joins neighbouring blanks into one.
  QString out;
  for (const QChar c : name) { out += c.isLetterOrNumber() || c == '-' || c == '_' || c == '.' ? c : QChar(' '); }
  out = out.simplified();
  // No hidden file, and no dot before the date that follows.
  while (out.startsWith('.') || out.endsWith('.')) out = (out.startsWith('.') ? out.mid(1) : out.chopped(1)).trimmed();
  // Trimmed once more because the cut at 80 characters can fall just after a blank.
  return out.isEmpty() ? QStringLiteral("Book") : out.left(80).trimmed();
}

// The number format that shows a typed number as it was typed: its
// decimals, and its thousands separators when it had them. Empty when the
// general format shows it the same.
QString TypedNumberFormat(const QString& typed) {
  // "1,234.50" gives "#,##0.00", "12.5" gives "0.0" and "42" gives nothing. Only digits directly
  // after the point count as decimals.
  const QString t = typed.trimmed();
  const bool grouped = t.contains(',');
  const int point = int(t.indexOf('.'));
  int decimals = 0;
  if (point >= 0) {
    while (point + 1 + decimals < t.size() && t[point + 1 + decimals].isDigit()) ++decimals;
  }
  if (!grouped && decimals == 0) return {};
  QString format = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) format += '.' + QString(decimals, '0');
  return format;
}

// The shown length of a cell's entry, which auto-fit widens its column to.
int ShownLength(const Spreadsheet::Cell& cell) {
  if (cell.text) return static_cast<int>(cell.text->size());
  // A number is measured by its value at up to 15 significant digits, without its format:
  // "1,234.50" counts as 1234.5, six characters.
  if (cell.number) return static_cast<int>(QString::number(*cell.number, 'g', 15).size());
  return 0;
}
}  // namespace

SpreadsheetError::SpreadsheetError(int n, const QString& d)
    : std::runtime_error(d.toStdString()), number(n), description(d) {}

QString SpreadsheetError::Text() const { return QStringLiteral("Spreadsheet: %1: %2").arg(number).arg(description); }

// Reads the letters as a number in base 26 whose digits run from 1 to 26: "AB" is 1 * 26 + 2 = 28,
// and "XFD" is the last column, 16384. Returns 0 for whatever is no column, "XFE" included. The
// limit of three letters also keeps the sum small.
int ColumnOfLetters(const QString& letters) {
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int col = 0;
  for (QChar c : letters) {
    const QChar u = c.toUpper();
    if (u < 'A' || u > 'Z') return 0;
    col = col * 26 + (u.unicode() - 'A' + 1);
  }
  return col <= kMaxCols ? col : 0;
}

QString LettersOfColumn(int col) {
  QString letters;
  while (col > 0) {
    // One is subtracted first because this numbering has no zero digit. For 28 the remainder is 1,
    // "B", and 27 / 26 leaves 1, "A", which gives "AB"; 26 gives "Z" and ends there. Zero or less
    // gives an empty text.
    const int rem = (col - 1) % 26;
    letters.prepend(QChar('A' + rem));
    col = (col - 1) / 26;
  }
  return letters;
}

// The override wins, then the user's documents folder, then the home folder when the system names
// none.
QString WorkbookFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

// An empty folder removes the override. A Spreadsheet settles its folder when it is constructed,
// so existing ones are not affected.
void SetWorkbookFolder(const QString& folder) { FolderOverride() = folder; }

Spreadsheet::Spreadsheet(Viewer viewer, QString folder, QString name)
    : viewer_(std::move(viewer)),
      folder_(folder.isEmpty() ? WorkbookFolder() : std::move(folder)),
      name_(FileNameOf(name)) {}

// Also starts afresh when a workbook is already open: its cells and widths are dropped.
void Spreadsheet::AddWorkbook() {
  hasWorkbook_ = true;
  cells_.clear();
  widths_.clear();
}

void Spreadsheet::RequireWorkbook() const {
  if (!hasWorkbook_) throw SpreadsheetError(kErrNoWorkbook, QStringLiteral("No workbook is open."));
}

void Spreadsheet::SetCellValue(int row, int col, const QString& value) {
  RequireWorkbook();
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols) {
    throw SpreadsheetError(kErrBadReference, QStringLiteral("Cell (%1, %2) is outside the sheet.").arg(row).arg(col));
  }
  // Makes the cell when it is missing. Only the entry is reset; bold, font and fill stay, so a
  // cell can be formatted before or after it gets its value.
  Cell& cell = cells_[{row, col}];
  cell.text.reset();
  cell.number.reset();
  cell.numberFormat.clear();
  // Tested before the number check, so that "'0012" is kept as the text "0012" with its zeros. The
  // apostrophe itself is not stored.
  if (value.startsWith('\'')) {
    cell.text = value.mid(1);
  } else if (IsNumeric(value)) {
    cell.number = NumberFromDisplay(value);
    cell.numberFormat = TypedNumberFormat(value);
  } else if (!value.isEmpty()) {
    cell.text = value;
  }
}

// Returns a copy, and a default cell where nothing was set, without adding an entry to the map. It
// needs no open workbook.
Spreadsheet::Cell Spreadsheet::CellAt(int row, int col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? Cell() : it->second;
}

void Spreadsheet::AutoFitColumn(int col) {
  RequireWorkbook();
  // Starts at -1 to tell a column without entries, whose width is left alone, from one whose only
  // text is empty, which gets the least width of 1.
  int longest = -1;
  for (const auto& [key, cell] : cells_) {
    if (key.second == col && (cell.text || cell.number)) longest = std::max(longest, ShownLength(cell));
  }
  if (longest < 0) return;
  // Ten characters give 10 * 1.1 + 1 = 12.
  widths_[col] = std::max(1.0, longest * 1.1 + 1.0);
}

QString Spreadsheet::ColumnAddressLocal(int col) const {
  if (col < 1 || col > kMaxCols) {
    throw SpreadsheetError(kErrBadReference, QStringLiteral("Column %1 is outside the sheet.").arg(col));
  }
  const QString letters = LettersOfColumn(col);
  return "$" + letters + ":$" + letters;
}

// Accepts one cell or two opposite corners in either order, with or without "$". "C5:A2" gives
// rows 2 to 5 and columns 1 to 3.
Spreadsheet::Area Spreadsheet::ParseRange(const QString& range) const {
  // Seven digits at most, so the conversion to int cannot overflow; the true row limit is checked
  // below.
  static const QRegularExpression cellRef(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
  const QStringList corners = range.trimmed().split(':');
  if (corners.isEmpty() || corners.size() > 2) {
    throw SpreadsheetError(kErrBadReference, "\"" + range + "\" is no cell reference.");
  }
  // Starts inside out, beyond the sheet at the top left and 0 at the bottom right, so that the
  // first corner sets all four edges.
  Area area{kMaxRows + 1, kMaxCols + 1, 0, 0};
  for (const QString& corner : corners) {
    const auto m = cellRef.match(corner);
    const int col = m.hasMatch() ? ColumnOfLetters(m.captured(1)) : 0;
    const int row = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (col == 0 || row < 1 || row > kMaxRows) {
      throw SpreadsheetError(kErrBadReference, "\"" + range + "\" is no cell reference.");
    }
    area.top = std::min(area.top, row);
    area.bottom = std::max(area.bottom, row);
    area.left = std::min(area.left, col);
    area.right = std::max(area.right, col);
  }
  // Counted in 64 bits because a whole sheet has 17,179,869,184 cells, too many for an int. A
  // single full column, at 1,048,576 cells, is already over the limit.
  const long long count = static_cast<long long>(area.bottom - area.top + 1) * (area.right - area.left + 1);
  if (count > kMaxRangeCells) { throw SpreadsheetError(kErrBadReference, "\"" + range + "\" is too large a range."); }
  return area;
}

void Spreadsheet::AutoFormat(const QString& fromCell, const QString& toCell, int16_t format) {
  RequireWorkbook();
  const Area area = ParseRange(fromCell + ":" + toCell);
  if (format != 0) {
    throw SpreadsheetError(kErrBadReference, QStringLiteral("Table format %1 is not offered.").arg(format));
  }
  // Goes through the existing cells only and adds none. It takes away bold and fill but leaves
  // font names and number formats, so looks meant to last must be set after it.
  for (auto& [key, cell] : cells_) {
    if (key.first >= area.top && key.first <= area.bottom && key.second >= area.left && key.second <= area.right) {
      cell.bold = false;
      cell.fill.reset();
    }
  }
}

void Spreadsheet::SetFontBold(const QString& range, bool bold) {
  RequireWorkbook();
  const Area a = ParseRange(range);
  for (int r = a.top; r <= a.bottom; ++r) {
    // Indexing the map adds the cells that are missing, so blank cells in the range take the look
    // as well. Each one costs an entry, which is why ParseRange limits the size.
    for (int c = a.left; c <= a.right; ++c) cells_[{r, c}].bold = bold;
  }
}

void Spreadsheet::SetFontName(const QString& range, const QString& name) {
  RequireWorkbook();
  const Area a = ParseRange(range);
  for (int r = a.top; r <= a.bottom; ++r) {
    for (int c = a.left; c <= a.right; ++c) cells_[{r, c}].fontName = name;
  }
}

void Spreadsheet::SetColumnWidth(int col, double width) {
  RequireWorkbook();
  if (col < 1 || col > kMaxCols) {
    throw SpreadsheetError(kErrBadReference, QStringLiteral("Column %1 is outside the sheet.").arg(col));
  }
  // The spreadsheet's own limit on a column's width.
  if (!(width >= 0 && width <= 255)) {
    throw SpreadsheetError(kErrBadReference, QStringLiteral("%1 is no column width.").arg(width));
  }
  widths_[col] = width;
}

void Spreadsheet::SetInteriorColor(const QString& range, uint32_t rgb) {
  RequireWorkbook();
  const Area a = ParseRange(range);
  for (int r = a.top; r <= a.bottom; ++r) {
    // Keeps the lower 24 bits: 0xFF336699 is stored as 0x336699.
    for (int c = a.left; c <= a.right; ++c) cells_[{r, c}].fill = rgb & 0xFFFFFFu;
  }
}

// Rows and columns are one-based in the map and zero-based in libxlsxwriter, hence the
// subtractions. The library puts the file together when the workbook is closed.
void Spreadsheet::Write(const QString& path) const {
  lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
  if (!book) throw SpreadsheetError(kErrWrite, "Could not start the workbook " + path + ".");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // One format per distinct look, shared by every cell that has it.
  std::map<std::tuple<bool, int64_t, QString, QString>, lxw_format*> formats;
  auto formatOf = [&](const Cell& cell) -> lxw_format* {
    // A number format counts only while the cell holds a number, so it does not split the looks of
    // text cells.
    const QString numberFormat = cell.number ? cell.numberFormat : QString();
    if (!cell.bold && !cell.fill && cell.fontName.isEmpty() && numberFormat.isEmpty()) return nullptr;
    // The -1 stands for no fill and cannot clash with a colour, as stored colours run from 0 to
    // 0xFFFFFF.
    const auto key = std::make_tuple(cell.bold, cell.fill ? static_cast<int64_t>(*cell.fill) : int64_t{-1},
                                     cell.fontName, numberFormat);
    auto it = formats.find(key);
    if (it != formats.end()) return it->second;
    lxw_format* f = workbook_add_format(book);
    if (cell.bold) format_set_bold(f);
    if (!cell.fontName.isEmpty()) {
      // The format keeps its own copy of the name.
      format_set_font_name(f, cell.fontName.toUtf8().constData());
    }
    if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
    if (cell.fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, *cell.fill);
    }
    return formats[key] = f;
  };
  lxw_error error = LXW_NO_ERROR;
  for (const auto& [col, width] : widths_) {
    if (error == LXW_NO_ERROR) error = worksheet_set_column(sheet, col - 1, col - 1, width, nullptr);
  }
  for (const auto& [key, cell] : cells_) {
    // After the first error nothing more is written, but control still reaches the closing below.
    if (error != LXW_NO_ERROR) break;
    const lxw_row_t row = key.first - 1;
    const lxw_col_t col = key.second - 1;
    lxw_format* f = formatOf(cell);
    if (cell.number) {
      error = worksheet_write_number(sheet, row, col, *cell.number, f);
    } else if (cell.text && !cell.text->isEmpty()) {
      // An empty text falls through to the next branch, which writes a blank if the cell has a
      // look and nothing at all otherwise.
      error = worksheet_write_string(sheet, row, col, cell.text->toUtf8().constData(), f);
    } else if (f) {
      error = worksheet_write_blank(sheet, row, col, f);
    }
  }
  // Closed even after an error, since closing is what frees the library's memory. An earlier error
  // is kept in preference to the one from closing, being the first cause.
  const lxw_error closed = workbook_close(book);
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) {
    throw SpreadsheetError(kErrWrite,
                           "Could not write the workbook " + path + ": " + QString::fromUtf8(lxw_strerror(error)));
  }
}

void Spreadsheet::SetVisible(bool visible) {
  RequireWorkbook();
  // Hiding does nothing beyond the check for an open workbook; no file is written.
  if (!visible) return;
  if (!QDir().mkpath(folder_)) throw SpreadsheetError(kErrWrite, "Could not make the folder " + folder_ + ".");
  // Named for what it holds and when, and never over an earlier one that
  // may still be open in the user's program.
  const QString stem = name_ + ' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
  QString path = QDir(folder_).filePath(stem + QStringLiteral(".xlsx"));
  // The first repeat within the same second is named with " (2)", the next with " (3)".
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = QDir(folder_).filePath(QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n));
  }
  Write(path);
  // Set only after Write returned, so a failed write leaves the path of the previous file. Without
  // a viewer the file is still written and opened_ is false.
  written_ = path;
  opened_ = viewer_ && viewer_(path);
}

}  // namespace veltrane::platform
