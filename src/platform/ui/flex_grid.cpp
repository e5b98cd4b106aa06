#include "platform/ui/flex_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <utility>

#include "common/twips.h"

namespace veltrane {
namespace {

constexpr int kAlignRole = Qt::UserRole + 1;
constexpr int kPictureAlignRole = Qt::UserRole + 2;
constexpr int kResizeGrip = 3;
constexpr int kDefaultColTwips = 960;

// Numbers as they appear in the listings: "1,234.50", "-3", "12.5".
bool LooksNumeric(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return false;
  t.remove(',');
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}

}  // namespace

Qt::Alignment FlexAlignToQt(int align) {
  switch (align) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Paints the fixed cells in BackColorFixed, aligns text by the flexAlign
// rules and places cell pictures. Shared by the grid and its heading overlay.
class FlexGridDelegate : public QStyledItemDelegate {
 public:
  explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    const int col = index.column();
    int align = grid_->EffectiveAlignment(row, col);
    if (align == flexAlignGeneral) {
      align = LooksNumeric(option->text) ? flexAlignRightCenter : flexAlignLeftCenter;
    }
    option->displayAlignment = FlexAlignToQt(align);

    if (grid_->IsFixed(row, col)) {
      option->state &= ~QStyle::State_Selected;
      if (!index.data(Qt::BackgroundRole).isValid()) option->backgroundBrush = grid_->backColorFixed_;
    }

    if (option->features & QStyleOptionViewItem::HasDecoration) {
      const QList<QSize> sizes = option->icon.availableSizes();
      if (!sizes.isEmpty()) option->decorationSize = sizes.front();
      const QVariant picAlign = index.data(kPictureAlignRole);
      if (picAlign.isValid()) {
        const Qt::Alignment a = FlexAlignToQt(picAlign.toInt());
        option->decorationAlignment = a;
        if (a & Qt::AlignRight) {
          option->decorationPosition = QStyleOptionViewItem::Right;
        } else if (a & Qt::AlignHCenter) {
          option->decorationPosition = QStyleOptionViewItem::Top;
        } else {
          option->decorationPosition = QStyleOptionViewItem::Left;
        }
      }
    }
  }

 private:
  FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent), delegate_(new FlexGridDelegate(this)), frozen_(new QTableView(this)) {
  backColorFixed_ = palette().color(QPalette::Button);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setDefaultSectionSize(TwipsToPx(kDefaultColTwips));
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  setSortingEnabled(false);
  setItemDelegate(delegate_);

  // The heading rows: a second view of the same cells laid over the top of
  // the viewport, never scrolled vertically, so the heading stays in view.
  // Mouse events pass through to the grid, which maps them (CellAt).
  frozen_->setModel(model());
  frozen_->setItemDelegate(delegate_);
  frozen_->horizontalHeader()->hide();
  frozen_->verticalHeader()->hide();
  frozen_->horizontalHeader()->setMinimumSectionSize(1);
  frozen_->verticalHeader()->setMinimumSectionSize(1);
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setSelectionMode(QAbstractItemView::NoSelection);
  frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frozen_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  frozen_->setFrameShape(QFrame::NoFrame);
  frozen_->setWordWrap(false);
  frozen_->setAttribute(Qt::WA_TransparentForMouseEvents);
  frozen_->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
  viewport()->stackUnder(frozen_);

  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    if (size > 0 && !isColumnHidden(col)) frozen_->setColumnWidth(col, size);
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
    if (row < fixedRows_ && size > 0 && !isRowHidden(row)) {
      frozen_->setRowHeight(row, size);
      LayoutFrozen();
    }
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    if (userInput_ == 0 || syncing_ > 0 || row < 0 || col < 0) return;
    row_ = row;
    col_ = col;
    // What the handlers do to the grid is code, not the user: it fires nothing.
    const int input = std::exchange(userInput_, 0);
    emit RowColChange();
    emit SelChange();
    userInput_ = input;
  });

  // The control's initial shape: two rows, two columns, one of each fixed,
  // the cursor on the first non-fixed cell.
  SetCols(2);
  SetRows(2);
  row_ = 1;
  col_ = 1;
  SyncCurrent();
}

FlexGrid::~FlexGrid() = default;

// --- Size ----------------------------------------------------------------------

void FlexGrid::SetRows(int rows) {
  rows = std::max(rows, 0);
  if (rows < fixedRows_) fixedRows_ = rows;
  setRowCount(rows);
  ClampCursor();
  SyncCurrent();
  SyncFrozen();
}

void FlexGrid::SetCols(int cols) {
  cols = std::max(cols, 0);
  if (cols < fixedCols_) fixedCols_ = cols;
  setColumnCount(cols);
  ResizeColumnState();
  ClampCursor();
  SyncCurrent();
  SyncFrozen();
}

void FlexGrid::ResizeColumnState() {
  const size_t n = static_cast<size_t>(columnCount());
  colAlign_.resize(n, flexAlignGeneral);
  fixedAlign_.resize(n, -1);
  mergeCol_.resize(n, false);
}

void FlexGrid::SetFixedRows(int rows) {
  fixedRows_ = std::clamp(rows, 0, rowCount());
  SyncFrozen();
  viewport()->update();
}

void FlexGrid::SetFixedCols(int cols) {
  fixedCols_ = std::clamp(cols, 0, columnCount());
  viewport()->update();
  frozen_->viewport()->update();
}

// --- Cursor --------------------------------------------------------------------

bool FlexGrid::ValidCell(int row, int col) const {
  return row >= 0 && row < rowCount() && col >= 0 && col < columnCount();
}

void FlexGrid::SetRow(int row) {
  if (row < 0 || row >= rowCount()) {
    qWarning("FlexGrid: row %d is outside the grid (%d rows)", row, rowCount());
    return;
  }
  row_ = row;
  SyncCurrent();
}

void FlexGrid::SetCol(int col) {
  if (col < 0 || col >= columnCount()) {
    qWarning("FlexGrid: column %d is outside the grid (%d columns)", col, columnCount());
    return;
  }
  col_ = col;
  SyncCurrent();
}

void FlexGrid::ClampCursor() {
  row_ = std::clamp(row_, 0, std::max(rowCount() - 1, 0));
  col_ = std::clamp(col_, 0, std::max(columnCount() - 1, 0));
}

// Moves Qt's current cell (the highlight) to the cursor. The heading cells
// never take the highlight; scrolling is left to the code (TopRow).
void FlexGrid::SyncCurrent() {
  if (!ValidCell(row_, col_) || IsFixed(row_, col_)) return;
  if (currentRow() == row_ && currentColumn() == col_) return;
  ++syncing_;
  setCurrentCell(row_, col_);
  --syncing_;
}

int FlexGrid::TopRow() const {
  const int row = rowAt(FixedHeight());
  if (row < 0) return std::min(fixedRows_, std::max(rowCount() - 1, 0));
  return std::max(row, fixedRows_);
}

void FlexGrid::SetTopRow(int row) {
  if (row < fixedRows_ || row >= rowCount()) return;
  const int target = verticalHeader()->sectionPosition(row) - FixedHeight();
  verticalScrollBar()->setValue(std::max(target, 0));
}

// --- Text ----------------------------------------------------------------------

QTableWidgetItem* FlexGrid::CellItem(int row, int col) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  return it;
}

const QTableWidgetItem* FlexGrid::CurrentItemOrNull() const {
  return ValidCell(row_, col_) ? item(row_, col_) : nullptr;
}

QString FlexGrid::TextMatrix(int row, int col) const {
  if (!ValidCell(row, col)) return QString();
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (!ValidCell(row, col)) {
    qWarning("FlexGrid: cell (%d, %d) is outside the grid", row, col);
    return;
  }
  CellItem(row, col)->setText(text);
}

void FlexGrid::Clear() {
  clearSpans();
  clearContents();
}

void FlexGrid::AddItem(const QString& text, std::optional<int> index) {
  const int at = index.value_or(rowCount());
  if (at < 0 || at > rowCount()) {
    qWarning("FlexGrid: cannot add a row at %d (%d rows)", at, rowCount());
    return;
  }
  insertRow(at);
  const QStringList parts = text.split('\t');
  const int n = std::min<int>(parts.size(), columnCount());
  for (int c = 0; c < n; ++c) {
    if (!parts[c].isEmpty()) CellItem(at, c)->setText(parts[c]);
  }
  // The cursor keeps its row number, as the control's did.
  if (at <= row_) SyncCurrent();
  if (at < fixedRows_) SyncFrozen();
}

void FlexGrid::RemoveItem(int row) {
  if (row < 0 || row >= rowCount()) {
    qWarning("FlexGrid: cannot remove row %d (%d rows)", row, rowCount());
    return;
  }
  removeRow(row);
  if (row < fixedRows_) --fixedRows_;
  ClampCursor();
  SyncCurrent();
  if (row <= fixedRows_) SyncFrozen();
}

void FlexGrid::FillRows(const QList<QStringList>& rows) {
  const bool redraw = redraw_;
  SetRedraw(false);
  clearSpans();
  setRowCount(fixedRows_);  // drops the old rows with their cell formats
  setRowCount(fixedRows_ + static_cast<int>(rows.size()));
  const int cols = columnCount();
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList& cells = rows[i];
    const int n = std::min<int>(cells.size(), cols);
    for (int c = 0; c < n; ++c) {
      if (!cells[c].isEmpty()) setItem(fixedRows_ + i, c, new QTableWidgetItem(cells[c]));
    }
  }
  ClampCursor();
  SyncCurrent();
  SetRedraw(redraw);
}

// --- Columns and rows ----------------------------------------------------------

int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= columnCount() || isColumnHidden(col)) return 0;
  return PxToTwips(columnWidth(col));
}

void FlexGrid::SetColWidth(int col, int twips) {
  if (col == -1) {
    for (int c = 0; c < columnCount(); ++c) SetColWidth(c, twips);
    return;
  }
  if (col < 0 || col >= columnCount()) return;
  if (twips == 0) {
    setColumnHidden(col, true);
    frozen_->setColumnHidden(col, true);
    return;
  }
  setColumnHidden(col, false);
  frozen_->setColumnHidden(col, false);
  // A negative width restores the default.
  const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : std::max(TwipsToPx(twips), 1);
  setColumnWidth(col, px);
  frozen_->setColumnWidth(col, px);
}

int FlexGrid::RowHeight(int row) const {
  if (row < 0 || row >= rowCount() || isRowHidden(row)) return 0;
  return PxToTwips(rowHeight(row));
}

void FlexGrid::SetRowHeight(int row, int twips) {
  if (row == -1) {
    for (int r = 0; r < rowCount(); ++r) SetRowHeight(r, twips);
    return;
  }
  if (row < 0 || row >= rowCount()) return;
  if (twips == 0) {
    setRowHidden(row, true);
    if (row < fixedRows_) SyncFrozen();
    return;
  }
  setRowHidden(row, false);
  const int px = twips < 0 ? verticalHeader()->defaultSectionSize() : std::max(TwipsToPx(twips), 1);
  setRowHeight(row, px);
  if (row < fixedRows_) SyncFrozen();
}

int FlexGrid::ColAlignment(int col) const {
  if (col < 0 || col >= columnCount()) return flexAlignGeneral;
  return colAlign_[col];
}

void FlexGrid::SetColAlignment(int col, int align) {
  if (col == -1) {
    for (int c = 0; c < columnCount(); ++c) SetColAlignment(c, align);
    return;
  }
  if (col < 0 || col >= columnCount()) return;
  colAlign_[col] = align;
  viewport()->update();
  frozen_->viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const {
  if (col < 0 || col >= columnCount()) return -1;
  return fixedAlign_[col];
}

void FlexGrid::SetFixedAlignment(int col, int align) {
  if (col < 0 || col >= columnCount()) return;
  fixedAlign_[col] = align;
  frozen_->viewport()->update();
  viewport()->update();
}

int FlexGrid::EffectiveAlignment(int row, int col) const {
  if (const QTableWidgetItem* it = item(row, col)) {
    const QVariant own = it->data(kAlignRole);
    if (own.isValid()) return own.toInt();
  }
  if (col < 0 || col >= columnCount()) return flexAlignGeneral;
  if (row < fixedRows_ && fixedAlign_[col] >= 0) return fixedAlign_[col];
  return colAlign_[col];
}

// --- The current cell ----------------------------------------------------------

int FlexGrid::CellAlignment() const { return EffectiveAlignment(row_, col_); }

void FlexGrid::SetCellAlignment(int align) {
  if (ValidCell(row_, col_)) CurrentItem()->setData(kAlignRole, align);
}

QColor FlexGrid::CellForeColor() const {
  const QTableWidgetItem* it = CurrentItemOrNull();
  return it && it->data(Qt::ForegroundRole).isValid() ? it->foreground().color() : QColor();
}

void FlexGrid::SetCellForeColor(const QColor& color) {
  if (ValidCell(row_, col_)) CurrentItem()->setForeground(color);
}

QColor FlexGrid::CellBackColor() const {
  const QTableWidgetItem* it = CurrentItemOrNull();
  return it && it->data(Qt::BackgroundRole).isValid() ? it->background().color() : QColor();
}

void FlexGrid::SetCellBackColor(const QColor& color) {
  if (!ValidCell(row_, col_)) return;
  if (color.isValid()) {
    CurrentItem()->setBackground(color);
  } else {
    CurrentItem()->setData(Qt::BackgroundRole, QVariant());
  }
}

QFont FlexGrid::CellFont(const QTableWidgetItem* it) const {
  return it && it->data(Qt::FontRole).isValid() ? it->font() : font();
}

bool FlexGrid::CellFontBold() const { return CellFont(CurrentItemOrNull()).bold(); }

void FlexGrid::SetCellFontBold(bool bold) {
  if (!ValidCell(row_, col_)) return;
  QTableWidgetItem* it = CurrentItem();
  QFont f = CellFont(it);
  f.setBold(bold);
  it->setFont(f);
}

double FlexGrid::CellFontSize() const { return CellFont(CurrentItemOrNull()).pointSizeF(); }

void FlexGrid::SetCellFontSize(double points) {
  if (!ValidCell(row_, col_) || points <= 0) return;
  QTableWidgetItem* it = CurrentItem();
  QFont f = CellFont(it);
  f.setPointSizeF(points);
  it->setFont(f);
}

QString FlexGrid::CellFontName() const { return CellFont(CurrentItemOrNull()).family(); }

void FlexGrid::SetCellFontName(const QString& family) {
  if (!ValidCell(row_, col_)) return;
  QTableWidgetItem* it = CurrentItem();
  QFont f = CellFont(it);
  f.setFamily(family);
  it->setFont(f);
}

QIcon FlexGrid::CellPicture() const {
  const QTableWidgetItem* it = CurrentItemOrNull();
  return it ? it->icon() : QIcon();
}

void FlexGrid::SetCellPicture(const QIcon& picture) {
  if (ValidCell(row_, col_)) CurrentItem()->setIcon(picture);
}

int FlexGrid::CellPictureAlignment() const {
  const QTableWidgetItem* it = CurrentItemOrNull();
  const QVariant v = it ? it->data(kPictureAlignRole) : QVariant();
  return v.isValid() ? v.toInt() : flexAlignLeftCenter;
}

void FlexGrid::SetCellPictureAlignment(int align) {
  if (ValidCell(row_, col_)) CurrentItem()->setData(kPictureAlignRole, align);
}

int FlexGrid::RowTop(int row) const {
  if (row < fixedRows_) {
    int y = 0;
    for (int r = 0; r < row; ++r) {
      if (!isRowHidden(r)) y += rowHeight(r);
    }
    return y;
  }
  return rowViewportPosition(row);
}

int FlexGrid::CellLeft() const {
  return ValidCell(row_, col_) ? PxToTwips(viewport()->x() + columnViewportPosition(col_)) : 0;
}
int FlexGrid::CellTop() const {
  return ValidCell(row_, col_) ? PxToTwips(viewport()->y() + RowTop(row_)) : 0;
}
int FlexGrid::CellWidth() const { return ColWidth(col_); }
int FlexGrid::CellHeight() const { return RowHeight(row_); }

// --- Whole grid ----------------------------------------------------------------

void FlexGrid::SetRedraw(bool redraw) {
  redraw_ = redraw;
  setUpdatesEnabled(redraw);
  if (!redraw) return;
  if (mergeCells_ != flexMergeNever) ApplyMerge();
  LayoutFrozen();
  viewport()->update();
  frozen_->viewport()->update();
}

void FlexGrid::SetBackColorFixed(const QColor& color) {
  backColorFixed_ = color;
  viewport()->update();
  frozen_->viewport()->update();
}

void FlexGrid::SetSelectionMode(int mode) {
  selectionMode_ = mode;
  switch (mode) {
    case flexSelectionByRow: setSelectionBehavior(QAbstractItemView::SelectRows); break;
    case flexSelectionByColumn: setSelectionBehavior(QAbstractItemView::SelectColumns); break;
    default: setSelectionBehavior(QAbstractItemView::SelectItems); break;
  }
  if (ValidCell(row_, col_) && !IsFixed(row_, col_)) {
    ++syncing_;
    setCurrentCell(row_, col_);
    --syncing_;
  }
}

void FlexGrid::SetAllowUserResizing(int mode) {
  allowResizing_ = mode;
  if (mode == flexResizeNone) viewport()->unsetCursor();
}

void FlexGrid::SetFontSize(double points) {
  if (points <= 0) return;
  QFont f = font();
  f.setPointSizeF(points);
  setFont(f);
  // Rows follow the font, as they did in the control.
  verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
  SyncFrozen();
}

void FlexGrid::SetMergeCells(int mode) {
  mergeCells_ = mode;
  if (redraw_) ApplyMerge();
}

bool FlexGrid::MergeCol(int col) const {
  return col >= 0 && col < columnCount() && mergeCol_[col];
}

void FlexGrid::SetMergeCol(int col, bool merge) {
  if (col < 0 || col >= columnCount()) return;
  mergeCol_[col] = merge;
  if (redraw_) ApplyMerge();
}

void FlexGrid::ApplyMerge() {
  clearSpans();
  if (mergeCells_ == flexMergeNever) return;
  const bool restricted =
      mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
  const int rows = rowCount();
  std::vector<bool> leftBreaks;  // run starts of the merged column to the left
  for (int c = 0; c < columnCount(); ++c) {
    if (!mergeCol_[c]) continue;
    std::vector<bool> breaks(static_cast<size_t>(rows) + 1, false);
    int start = fixedRows_;
    QString startText = TextMatrix(start, c);
    for (int r = fixedRows_ + 1; r <= rows; ++r) {
      const bool leftBreak = restricted && !leftBreaks.empty() && r < rows && leftBreaks[r];
      const bool ends = r == rows || startText.isEmpty() || TextMatrix(r, c) != startText || leftBreak;
      if (!ends) continue;
      if (r - start > 1) setSpan(start, c, r - start, 1);
      breaks[r] = true;
      start = r;
      startText = TextMatrix(r, c);
    }
    if (restricted && !leftBreaks.empty()) {
      for (size_t i = 0; i < breaks.size(); ++i) breaks[i] = breaks[i] || leftBreaks[i];
    }
    leftBreaks = std::move(breaks);
  }
}

// --- The heading overlay -------------------------------------------------------

int FlexGrid::FixedHeight() const {
  int height = 0;
  const int n = std::min(fixedRows_, rowCount());
  for (int r = 0; r < n; ++r) {
    if (!isRowHidden(r)) height += rowHeight(r);
  }
  return height;
}

void FlexGrid::SyncFrozen() {
  for (int c = 0; c < columnCount(); ++c) {
    frozen_->setColumnHidden(c, isColumnHidden(c));
    if (!isColumnHidden(c)) frozen_->setColumnWidth(c, columnWidth(c));
  }
  const int n = std::min(fixedRows_, rowCount());
  for (int r = 0; r < n; ++r) {
    frozen_->setRowHidden(r, isRowHidden(r));
    if (!isRowHidden(r)) frozen_->setRowHeight(r, rowHeight(r));
  }
  LayoutFrozen();
}

void FlexGrid::LayoutFrozen() {
  const int height = FixedHeight();
  if (height <= 0) {
    frozen_->hide();
    return;
  }
  const QRect vp = viewport()->geometry();
  frozen_->setGeometry(vp.x(), vp.y(), vp.width(), std::min(height, vp.height()));
  frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  frozen_->show();
}

void FlexGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  LayoutFrozen();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  LayoutFrozen();
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (syncing_ > 0) return;
  QTableWidget::scrollTo(index, hint);
  // A row that scrolled in under the heading is not in view: uncover it.
  const int height = FixedHeight();
  if (height > 0 && index.isValid() && index.row() >= fixedRows_) {
    const int top = visualRect(index).top();
    if (top < height) verticalScrollBar()->setValue(verticalScrollBar()->value() - (height - top));
  }
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex index = QTableWidget::moveCursor(action, modifiers);
  if (!index.isValid() || !IsFixed(index.row(), index.column())) return index;
  const int row = std::max(index.row(), fixedRows_);
  const int col = std::max(index.column(), fixedCols_);
  if (row >= rowCount() || col >= columnCount()) return currentIndex();
  return model()->index(row, col);
}

// --- Mouse and keyboard --------------------------------------------------------

FlexGrid::Cell FlexGrid::CellAt(const QPoint& pos) const {
  Cell cell;
  cell.col = columnAt(pos.x());
  const int height = FixedHeight();
  if (height > 0 && pos.y() >= 0 && pos.y() < height) {
    int bottom = 0;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r) {
      if (isRowHidden(r)) continue;
      bottom += rowHeight(r);
      if (pos.y() < bottom) {
        cell.row = r;
        break;
      }
    }
  } else {
    cell.row = rowAt(pos.y());
  }
  if (cell.row < 0 || cell.col < 0) return Cell{};
  return cell;
}

std::pair<FlexGrid::Resizing, int> FlexGrid::ResizeHit(const QPoint& pos) const {
  if (allowResizing_ == flexResizeNone) return {Resizing::None, -1};
  const Cell cell = CellAt(pos);
  if (cell.row < 0) return {Resizing::None, -1};

  // Columns are resized by their edge in the heading rows.
  if ((allowResizing_ & flexResizeColumns) && cell.row < fixedRows_) {
    for (int c = 0; c < columnCount(); ++c) {
      if (isColumnHidden(c)) continue;
      const int right = columnViewportPosition(c) + columnWidth(c);
      if (std::abs(pos.x() - right) <= kResizeGrip) return {Resizing::Column, c};
    }
  }
  // Rows are resized by their edge in the fixed columns.
  if ((allowResizing_ & flexResizeRows) && cell.col < fixedCols_) {
    const int bottom = RowTop(cell.row) + rowHeight(cell.row);
    if (std::abs(pos.y() - bottom) <= kResizeGrip) return {Resizing::Row, cell.row};
    if (cell.row > 0 && std::abs(pos.y() - RowTop(cell.row)) <= kResizeGrip) {
      return {Resizing::Row, cell.row - 1};
    }
  }
  return {Resizing::None, -1};
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const Cell cell = CellAt(pos);
  mouseRow_ = cell.row;
  mouseCol_ = cell.col;
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;

  const auto [kind, index] = ResizeHit(pos);
  if (kind != Resizing::None) {
    resizing_ = kind;
    resizeIndex_ = index;
    resizeOrigin_ = kind == Resizing::Column ? pos.x() : pos.y();
    resizeStartSize_ = kind == Resizing::Column ? columnWidth(index) : rowHeight(index);
    return;
  }
  // The heading cells take no cursor: a press there is only a Click.
  if (cell.row < 0 || IsFixed(cell.row, cell.col)) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  ++userInput_;
  QTableWidget::mousePressEvent(event);
  --userInput_;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (resizing_ != Resizing::None) {
    const int delta = (resizing_ == Resizing::Column ? pos.x() : pos.y()) - resizeOrigin_;
    const int size = std::max(resizeStartSize_ + delta, 1);
    if (resizing_ == Resizing::Column) {
      setColumnWidth(resizeIndex_, size);
    } else {
      setRowHeight(resizeIndex_, size);
    }
    return;
  }
  if (event->buttons() == Qt::NoButton && allowResizing_ != flexResizeNone) {
    switch (ResizeHit(pos).first) {
      case Resizing::Column: viewport()->setCursor(Qt::SplitHCursor); break;
      case Resizing::Row: viewport()->setCursor(Qt::SplitVCursor); break;
      case Resizing::None: viewport()->unsetCursor(); break;
    }
  }
  const Cell cell = CellAt(pos);
  if (event->buttons() != Qt::NoButton && (cell.row < 0 || IsFixed(cell.row, cell.col))) return;
  ++userInput_;
  QTableWidget::mouseMoveEvent(event);
  --userInput_;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (resizing_ != Resizing::None) {
    resizing_ = Resizing::None;
    pressed_ = false;
    return;
  }
  ++userInput_;
  QTableWidget::mouseReleaseEvent(event);
  --userInput_;
  if (event->button() == Qt::LeftButton && pressed_) {
    pressed_ = false;
    emit Click();
  }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const Cell cell = CellAt(event->position().toPoint());
  if (cell.row >= 0 && !IsFixed(cell.row, cell.col)) {
    ++userInput_;
    QTableWidget::mouseDoubleClickEvent(event);
    --userInput_;
  }
  // The release that follows a double click is not another Click.
  pressed_ = false;
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  ++userInput_;
  QTableWidget::keyPressEvent(event);
  --userInput_;
}

}  // namespace veltrane
