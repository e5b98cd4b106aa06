#pragma once
// The flexible grid the windows list their rows in. Every cell, the heading
// rows included, is an ordinary grid cell addressed as TextMatrix(row, col):
// the first FixedRows rows are the heading (painted in BackColorFixed and kept
// in view while the rest scrolls), the first FixedCols columns are painted
// likewise. Qt's own headers are hidden.
//
// Row/Col is the cell cursor that Text and the Cell* properties act on.
// Moving it from code, reading or writing any cell, resizing or filling the
// grid fires nothing: SelChange, RowColChange, Click and DblClick come only
// from the user's mouse and keyboard (code may emit them itself to run their
// handlers).
//
// Sizes are in twips (15 to the pixel); alignments are the flexAlign values.
//
// The grid keeps its cells itself: a text and the index of a shared cell
// format each. Colours, fonts and pictures are kept once in small tables,
// however many cells show them, so a listing of many thousand rows costs
// little more than its texts. While Redraw is off nothing is drawn and Qt's
// current cell stays where it was; turning it back on brings both up to date.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTableView>
#include <cstdint>
#include <optional>
#include <vector>

namespace veltrane {

enum FlexAlign {
  flexAlignLeftTop = 0,
  flexAlignLeftCenter = 1,
  flexAlignLeftBottom = 2,
  flexAlignCenterTop = 3,
  flexAlignCenterCenter = 4,
  flexAlignCenterBottom = 5,
  flexAlignRightTop = 6,
  flexAlignRightCenter = 7,
  flexAlignRightBottom = 8,
  flexAlignGeneral = 9,  // text left, numbers right
};

enum FlexSelectionMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };
enum FlexResize { flexResizeNone = 0, flexResizeColumns = 1, flexResizeRows = 2, flexResizeBoth = 3 };
enum FlexMerge {
  flexMergeNever = 0,
  flexMergeFree = 1,
  flexMergeRestrictRows = 2,
  flexMergeRestrictColumns = 3,
  flexMergeRestrictAll = 4,
};

// The Qt alignment of a flexAlign value (general as left-center).
Qt::Alignment FlexAlignToQt(int align);

class FlexGridDelegate;
class FlexGridModel;

class FlexGrid : public QTableView {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  // --- Size -------------------------------------------------------------------
  int Rows() const;
  void SetRows(int rows);
  int Cols() const;
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int rows);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int cols);

  // --- Cursor -----------------------------------------------------------------
  int Row() const { return row_; }
  void SetRow(int row);
  int Col() const { return col_; }
  void SetCol(int col);
  // Row and column under the mouse at the last mouse press (-1 outside cells).
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }
  // First non-fixed row shown below the heading; setting it scrolls.
  int TopRow() const;
  void SetTopRow(int row);
  // Scrolls the least that puts the whole row in view below the heading
  // rows (code that moves Row scrolls nothing by itself).
  void EnsureRowVisible(int row);

  // --- Text -------------------------------------------------------------------
  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  QString Text() const { return TextMatrix(row_, col_); }
  void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }
  // Empties every cell (texts, pictures, cell formats), keeping the size.
  void Clear();
  // Inserts a row (at the end, or before `index`) whose cells are the
  // tab-separated parts of `item`.
  void AddItem(const QString& item, std::optional<int> index = std::nullopt);
  void RemoveItem(int row);
  // Replaces all non-fixed rows with `rows` in one pass, drawing once.
  void FillRows(const QList<QStringList>& rows);

  // --- Columns and rows -------------------------------------------------------
  // Widths and heights in twips; 0 hides the column/row; index -1 sets all.
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);
  int RowHeight(int row) const;
  void SetRowHeight(int row, int twips);
  // Sets every row to this height, rows added later included.
  void SetDefaultRowHeight(int twips);
  int ColAlignment(int col) const;
  void SetColAlignment(int col, int align);
  // Alignment of the fixed cells of a column; unset (-1) follows ColAlignment.
  int FixedAlignment(int col) const;
  void SetFixedAlignment(int col, int align);

  // --- The current cell (Row, Col) --------------------------------------------
  int CellAlignment() const;
  void SetCellAlignment(int align);
  QColor CellForeColor() const;
  void SetCellForeColor(const QColor& color);
  // An invalid colour when the cell has none of its own.
  QColor CellBackColor() const;
  void SetCellBackColor(const QColor& color);
  bool CellFontBold() const;
  void SetCellFontBold(bool bold);
  double CellFontSize() const;
  void SetCellFontSize(double points);
  QString CellFontName() const;
  void SetCellFontName(const QString& family);
  bool CellFontUnderline() const;
  void SetCellFontUnderline(bool underline);
  QIcon CellPicture() const;
  void SetCellPicture(const QIcon& picture);  // a QPixmap converts
  int CellPictureAlignment() const;
  void SetCellPictureAlignment(int align);
  // Position and size of the current cell in twips, relative to the grid.
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const;
  int CellHeight() const;

  // --- Whole grid -------------------------------------------------------------
  // Off suspends drawing (and merging) while many cells change; turning it
  // back on rebuilds merged cells and draws once.
  bool Redraw() const { return redraw_; }
  void SetRedraw(bool redraw);
  QColor BackColorFixed() const { return backColorFixed_; }
  void SetBackColorFixed(const QColor& color);
  // The colours of the other cells' background and text, of the fixed
  // cells' text, and of the area beyond the last cells; a cell's own colour
  // goes before them. Unset (an invalid colour) leaves the palette's.
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& color);
  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& color);
  QColor ForeColorFixed() const { return foreColorFixed_; }
  void SetForeColorFixed(const QColor& color);
  QColor BackColorBkg() const { return backColorBkg_; }
  void SetBackColorBkg(const QColor& color);
  int SelectionMode() const { return selectionMode_; }
  void SetSelectionMode(int mode);
  int AllowUserResizing() const { return allowResizing_; }
  void SetAllowUserResizing(int mode);
  double FontSize() const { return font().pointSizeF(); }
  void SetFontSize(double points);

  // Merging: a merged column shows adjacent equal, non-empty texts of its
  // non-fixed rows as one cell. Restricted modes break a column's runs where
  // the merged column to its left breaks.
  int MergeCells() const { return mergeCells_; }
  void SetMergeCells(int mode);
  bool MergeCol(int col) const;
  void SetMergeCol(int col, bool merge);
  // Rebuilds the merged cells from the current texts.
  void ApplyMerge();

 signals:
  void SelChange();
  void RowColChange();
  void Click();
  void DblClick();
  // A mouse button pressed over the grid, after the press has moved the
  // cursor: a right press on a cell makes its row current as a left press
  // does, so a pop-up menu opened here acts on the row under the pointer.
  void MouseDown(Qt::MouseButton button, const QPoint& globalPos);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void updateGeometries() override;

 private:
  friend class FlexGridDelegate;
  struct Cell {
    int row = -1;
    int col = -1;
  };
  enum class Resizing { None, Column, Row };

  // What a press does to the cursor, before MouseDown.
  void PressAt(QMouseEvent* event);
  bool ValidCell(int row, int col) const;
  bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
  int EffectiveAlignment(int row, int col) const;
  Cell CellAt(const QPoint& viewportPos) const;
  int FixedHeight() const;
  // Which boundary a press at pos would drag, and its column/row.
  std::pair<Resizing, int> ResizeHit(const QPoint& viewportPos) const;
  void ClampCursor();
  void SyncCurrent();
  void SyncFrozen();
  void LayoutFrozen();
  void ResizeColumnState();
  int RowTop(int row) const;  // viewport y of a row's top (heading rows stay put)
  // The font of the current cell: its own, or the grid's when it has none.
  QFont CellFont() const;
  // The current cell's font changed by `change`, stored as the cell's own.
  template <typename Change>
  void ChangeCellFont(Change change);

  FlexGridModel* model_;  // Qt-parented to the grid
  FlexGridDelegate* delegate_;
  QTableView* frozen_;  // the heading rows, kept at the top of the view
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int row_ = 0;
  int col_ = 0;
  int mouseRow_ = -1;
  int mouseCol_ = -1;
  bool redraw_ = true;
  QColor backColorFixed_;
  QColor backColor_;
  QColor foreColor_;
  QColor foreColorFixed_;
  QColor backColorBkg_;
  int selectionMode_ = flexSelectionFree;
  int allowResizing_ = flexResizeNone;
  int mergeCells_ = flexMergeNever;
  std::vector<int> colAlign_;
  std::vector<int> fixedAlign_;
  std::vector<bool> mergeCol_;
  int userInput_ = 0;
  int syncing_ = 0;
  bool cursorMoved_ = false;  // the cursor moved while Redraw was off
  struct FontStep {
    uint64_t generation = 0;  // of the model's tables, whose indexes these are
    uint32_t from = 0;
    uint32_t to = 0;
    QString family;
  };
  FontStep lastFontName_;
  bool pressed_ = false;
  Resizing resizing_ = Resizing::None;
  int resizeIndex_ = -1;
  int resizeOrigin_ = 0;
  int resizeStartSize_ = 0;
};

}  // namespace veltrane
