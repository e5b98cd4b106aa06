#pragma once
// The spreadsheet application as the export drives it: a new workbook, cell
// values entered as a user types them, column auto-fit, a table format, bold
// and fill colour over a range, and making the workbook visible. There is no
// spreadsheet automation on this platform, so the workbook is kept here and,
// when made visible, written as an .xlsx file and opened with the desktop's
// program for it (through the viewer the caller gives).
//
// Rows and columns count from 1; ranges are A1-style references ("A1",
// "A1:BZ1", "$I$3"). Every failure throws SpreadsheetError.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace veltrane::platform {

struct SpreadsheetError : std::runtime_error {
  SpreadsheetError(int number, const QString& description);
  int number;
  QString description;
  // "source: number: description", the form failures are reported in.
  QString Text() const;
};

class Spreadsheet {
 public:
  // Opens a written workbook with the desktop's program; false when none did.
  using Viewer = std::function<bool(const QString& path)>;

  // `folder` receives the written workbooks; empty means the user's cache
  // folder.
  explicit Spreadsheet(Viewer viewer, QString folder = QString());

  // Starts the (one) workbook with one empty sheet.
  void AddWorkbook();

  // A cell entered as typed: a leading "'" makes the rest text; otherwise a
  // text that reads as a number becomes that number, anything else text.
  void SetCellValue(int row, int col, const QString& value);

  // Widens or narrows the column to its longest entry; an empty column keeps
  // its width.
  void AutoFitColumn(int col);

  // The column's whole-column address, "$I:$I" for column 9.
  QString ColumnAddressLocal(int col) const;

  // Table format 0 is the plain one: the cells between the two corners lose
  // any bold or fill they had. Other formats are not offered.
  void AutoFormat(const QString& fromCell, const QString& toCell, int16_t format);

  void SetFontBold(const QString& range, bool bold);
  // The font of the cells in the range, by name ("Courier").
  void SetFontName(const QString& range, const QString& name);
  // The width of a column in characters, as the user would set it.
  void SetColumnWidth(int col, double width);
  // Fill colour as 0xRRGGBB.
  void SetInteriorColor(const QString& range, uint32_t rgb);

  // Writes the workbook to a new file in the folder and opens it for the
  // user. The spreadsheet keeps no hold on it afterwards.
  void SetVisible(bool visible);

  // The file written by SetVisible; empty before.
  QString WrittenPath() const { return written_; }

  // What a cell holds: its entry and its look.
  struct Cell {
    std::optional<QString> text;
    std::optional<double> number;
    bool bold = false;
    std::optional<uint32_t> fill;
    QString fontName;  // empty: the workbook's own font
  };
  Cell CellAt(int row, int col) const;

 private:
  using Key = std::pair<int, int>;  // row, column
  struct Area {
    int top, left, bottom, right;
  };
  Area ParseRange(const QString& range) const;
  void RequireWorkbook() const;
  void Write(const QString& path) const;

  Viewer viewer_;
  QString folder_;
  bool hasWorkbook_ = false;
  std::map<Key, Cell> cells_;
  std::map<int, double> widths_;
  QString written_;
};

// The 1-based column of letters "A".."XFD"; 0 when they are no column.
int ColumnOfLetters(const QString& letters);
QString LettersOfColumn(int col);

}  // namespace veltrane::platform
