#pragma once
// The spreadsheet application as the export drives it: a new workbook, cell
// values entered as a user types them, column auto-fit, a table format, bold
// and fill colour over a range, and making the workbook visible. There is no
// spreadsheet automation on this platform, so the workbook is kept here and,
// when made visible, written as an .xlsx file into the user's documents
// folder and opened with the desktop's program for it (through the viewer
// the caller gives). Where no program opens it, the file is still there for
// the user: the caller says where.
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

  // `folder` receives the written workbook; empty means WorkbookFolder().
  // `name` begins the file's name (what the workbook holds: a report's
  // title, an item number); empty gives "Book".
  explicit Spreadsheet(Viewer viewer, QString folder = QString(), QString name = QString());

  // Starts the (one) workbook with one empty sheet.
  void AddWorkbook();

  // A cell entered as typed: a leading "'" makes the rest text; otherwise a
  // text that reads as a number becomes that number, shown with the decimals
  // and thousands separators it was typed with ("1,234.50"), anything else
  // text.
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

  // Writes the workbook to a new file in the folder and asks the viewer to
  // open it for the user. The spreadsheet keeps no hold on it afterwards.
  // A workbook no program opened is written all the same (Opened() says so);
  // only a workbook that cannot be written fails.
  void SetVisible(bool visible);

  // The file written by SetVisible; empty before.
  QString WrittenPath() const { return written_; }
  // Whether a program took the written workbook.
  bool Opened() const { return opened_; }

  // What a cell holds: its entry and its look.
  struct Cell {
    std::optional<QString> text;
    std::optional<double> number;
    bool bold = false;
    std::optional<uint32_t> fill;
    QString fontName;      // empty: the workbook's own font
    QString numberFormat;  // empty: the general format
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
  QString name_;
  bool hasWorkbook_ = false;
  std::map<Key, Cell> cells_;
  std::map<int, double> widths_;
  QString written_;
  bool opened_ = false;
};

// The folder workbooks are written to: the user's documents folder (the
// home folder when there is none).
QString WorkbookFolder();
// Tests put workbooks into a folder of their own; empty restores the
// documents folder.
void SetWorkbookFolder(const QString& folder);

// The 1-based column of letters "A".."XFD"; 0 when they are no column.
int ColumnOfLetters(const QString& letters);
QString LettersOfColumn(int col);

}  // namespace veltrane::platform
