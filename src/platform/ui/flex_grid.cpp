/*
 * Shows a table of cells with a cursor, fixed heading rows and columns, per-cell formats, merging
 * and mouse resizing, on top of QTableView. The model holds a text and a format index per cell;
 * the delegate turns them into paint options for the grid and for a second view, laid over the
 * top, that keeps the heading in place. row_ and col_ are the cursor, and Qt's current cell
 * follows them: syncing_ marks moves made by code and userInput_ those made by the user. While
 * redraw is off, highlight, merging and cell notices wait for SetRedraw(true).
 */
#include "platform/ui/flex_grid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "common/twips.h"

namespace veltrane {
namespace {

// Carries a cell's picture alignment from the model to the delegate, as Qt's standard roles have
// none for it.
constexpr int kPictureAlignRole = Qt::UserRole + 2;
// Pixels on each side of an edge that still grab it, which makes a band 7 pixels wide.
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

// What a cell shows beyond its text. Colours, fonts and pictures are indexes
// into the model's tables (0: none of its own); alignments -1 when unset.
struct CellFormat {
  int8_t align = -1;
  int8_t pictureAlign = -1;
  uint32_t fore = 0;
  uint32_t back = 0;
  uint32_t font = 0;
  uint32_t picture = 0;
  bool operator==(const CellFormat&) const = default;
};

// Has to agree with operator==: formats that compare equal must hash equal, or formatIndex_ would
// store the same format twice.
size_t qHash(const CellFormat& f, size_t seed = 0) {
  return qHashMulti(seed, f.align, f.pictureAlign, f.fore, f.back, f.font, f.picture);
}

// Distinct values by key, entry 0 standing for none. The last key asked for is
// remembered: a run of cells mostly asks for the same one again.
template <typename Key, typename Value>
class Table {
 public:
  Table() { Clear(); }
  void Clear() {
    values_.assign(1, Value());
    index_.clear();
    // Zero marks the remembered key as void. lastKey_ itself may keep its old value, because Add()
    // trusts it only while last_ is not 0; this also lets 0 serve as a real key.
    last_ = 0;
  }
  template <typename From>
  uint32_t Add(Key key, const From& value) {
    if (key == lastKey_ && last_ != 0) return last_;
    lastKey_ = key;
    auto it = index_.constFind(key);
    if (it != index_.constEnd()) return last_ = *it;
    last_ = static_cast<uint32_t>(values_.size());
    values_.emplace_back(value);
    index_.insert(key, last_);
    return last_;
  }
  // The reference lasts only until an Add() makes the vector grow.
  const Value& operator[](uint32_t i) const { return values_[i]; }

 private:
  std::vector<Value> values_;
  QHash<Key, uint32_t> index_;
  Key lastKey_ = 0;
  uint32_t last_ = 0;
};

}  // namespace

// The grid's cells: one text and one format index per cell, row by row.
// Formats, brushes, fonts and pictures are kept once each and shared by
// every cell that shows them.
class FlexGridModel : public QAbstractTableModel {
 public:
  struct Slot {
    QString text;
    uint32_t format = 0;
  };

  // The tables start without entries, and index 0 has to exist in each before the first cell is
  // read.
  explicit FlexGridModel(QObject* parent) : QAbstractTableModel(parent) { ClearTables(); }

  // A flat table has no rows below a cell, so a valid parent answers 0, as Qt expects.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= cols_) return QVariant();
    const Slot& slot = At(index.row(), index.column());
    const CellFormat& f = formats_[slot.format];
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return slot.text;
      case Qt::DecorationRole: return f.picture ? QVariant(pictures_[f.picture]) : QVariant();
      case Qt::ForegroundRole: return f.fore ? QVariant(brushes_[f.fore]) : QVariant();
      case Qt::BackgroundRole: return f.back ? QVariant(brushes_[f.back]) : QVariant();
      case Qt::FontRole: return f.font ? QVariant(fonts_[f.font]) : QVariant();
      case kPictureAlignRole: return f.pictureAlign >= 0 ? QVariant(int(f.pictureAlign)) : QVariant();
      default: return QVariant();
    }
  }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Changes whenever the tables are rebuilt and their indexes mean new things.
  uint64_t TablesGeneration() const { return tablesGeneration_; }

  // Cells lie row after row: with 4 columns, row 2, column 1 is entry 9. Nothing is checked here,
  // so callers test the cell first.
  const Slot& At(int row, int col) const { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }
  Slot& At(int row, int col) { return cells_[size_t(row) * size_t(cols_) + size_t(col)]; }
  const CellFormat& FormatOf(int row, int col) const { return formats_[At(row, col).format]; }

  enum class Part : uint8_t { Align, PictureAlign, Fore, Back, Font, Picture };

  // Gives the cell its format with one part changed. A fill sets the same
  // few parts on row after row, so the step from one shared format to the
  // next is remembered and most changes cost no look-up.
  void ChangeFormat(int row, int col, Part part, uint32_t value) {
    Slot& slot = At(row, col);
    // The remembered steps sit in 64 places chosen by a small hash: format 0, Part::Fore and value
    // 1 give 14 + 13 = 27. Different steps can share a place, so all three inputs are compared
    // before the answer is used, and a miss overwrites the place.
    Step& step = steps_[(slot.format * 31u + static_cast<uint32_t>(part) * 7u + value * 13u) % kSteps];
    if (step.valid && step.from == slot.format && step.part == part && step.value == value) {
      slot.format = step.to;
      return;
    }
    // The change is made on a copy, since other cells may share this format and Intern() may move
    // the vector it lives in.
    CellFormat f = formats_[slot.format];
    switch (part) {
      // An alignment of -1 arrives as a large unsigned number and becomes -1 again in this cast,
      // which leaves the cell without an alignment of its own.
      case Part::Align: f.align = static_cast<int8_t>(value); break;
      case Part::PictureAlign: f.pictureAlign = static_cast<int8_t>(value); break;
      case Part::Fore: f.fore = value; break;
      case Part::Back: f.back = value; break;
      case Part::Font: f.font = value; break;
      case Part::Picture: f.picture = value; break;
    }
    step = Step{slot.format, Intern(f), value, part, true};
    slot.format = step.to;
  }

  QColor ColorAt(uint32_t i) const { return i ? brushes_[i].color() : QColor(); }
  QFont FontAt(uint32_t i) const { return fonts_[i]; }
  QIcon PictureAt(uint32_t i) const { return i ? pictures_[i] : QIcon(); }

  uint32_t Brush(const QColor& color) { return color.isValid() ? brushes_.Add(color.rgba64(), color) : 0; }
  uint32_t Font(const QFont& font) {
    // Fonts have no short key, so the few distinct ones are compared in turn. The search starts at
    // 1 because 0 means the grid's font, and a cell given a font equal to it still gets an entry.
    for (size_t i = 1; i < fonts_.size(); ++i) {
      if (fonts_[i] == font) return static_cast<uint32_t>(i);
    }
    fonts_.push_back(font);
    return static_cast<uint32_t>(fonts_.size() - 1);
  }
  // Pictures are told apart by the icon they are a copy of: every copy of
  // one QIcon shares one entry.
  uint32_t Picture(const QIcon& icon) { return icon.isNull() ? 0 : pictures_.Add(icon.cacheKey(), icon); }

  // --- Shape -----------------------------------------------------------------
  void SetRowCount(int rows) {
    // Rows come and go at the end, so the cells that stay keep their places in the vector. An
    // equal count falls through both branches and tells the views nothing.
    if (rows > rows_) {
      beginInsertRows(QModelIndex(), rows_, rows - 1);
      rows_ = rows;
      cells_.resize(size_t(rows_) * size_t(cols_));
      endInsertRows();
    } else if (rows < rows_) {
      beginRemoveRows(QModelIndex(), rows, rows_ - 1);
      rows_ = rows;
      cells_.resize(size_t(rows_) * size_t(cols_));
      ReleaseSlack();
      endRemoveRows();
    }
  }

  void SetColumnCount(int cols) {
    if (cols == cols_) return;
    // Another column count moves nearly every cell: going from 3 to 2 columns takes row 1, column
    // 0 from entry 3 to entry 2. The kept cells are therefore moved into a new vector rather than
    // resized in place.
    std::vector<Slot> next(size_t(rows_) * size_t(cols));
    const int keep = std::min(cols, cols_);
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < keep; ++c) next[size_t(r) * size_t(cols) + size_t(c)] = std::move(At(r, c));
    }
    if (cols > cols_) {
      beginInsertColumns(QModelIndex(), cols_, cols - 1);
      cells_ = std::move(next);
      cols_ = cols;
      endInsertColumns();
    } else {
      beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
      cells_ = std::move(next);
      cols_ = cols;
      endRemoveColumns();
    }
  }

  void InsertRow(int at) {
    beginInsertRows(QModelIndex(), at, at);
    // Inserting at rows_ appends. The row starts with empty texts and format 0, and the callers
    // have already checked the position.
    cells_.insert(cells_.begin() + ptrdiff_t(at) * cols_, size_t(cols_), Slot{});
    ++rows_;
    endInsertRows();
  }

  // A grid that shrank gives back the room its larger self took.
  void ReleaseSlack() {
    // The fixed allowance of 1024 cells spares small grids a reallocation: with 100 cells left,
    // room is given back only above a capacity of 1224.
    if (cells_.capacity() > 2 * cells_.size() + 1024) cells_.shrink_to_fit();
  }

  void RemoveRow(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    const auto first = cells_.begin() + ptrdiff_t(row) * cols_;
    cells_.erase(first, first + cols_);
    --rows_;
    endRemoveRows();
  }

  // Keeps the first `keep` rows and appends `rows` below them, in one reset.
  void Refill(int keep, const QList<QStringList>& rows) {
    beginResetModel();
    rows_ = keep + static_cast<int>(rows.size());
    // Cutting down to the kept rows first destroys the old texts and formats. A single resize to
    // the new size would leave them in every row that is used again.
    cells_.resize(size_t(keep) * size_t(cols_));
    cells_.resize(size_t(rows_) * size_t(cols_));
    ReleaseSlack();
    for (int i = 0; i < rows.size(); ++i) {
      const QStringList& texts = rows[i];
      // Texts beyond the last column are dropped, and a short row leaves its remaining cells
      // empty.
      const int n = std::min<int>(texts.size(), cols_);
      for (int c = 0; c < n; ++c) At(keep + i, c).text = texts[c];
    }
    // Has to come before the reset ends, so that the views read the cells with their new format
    // indexes.
    Compact();
    endResetModel();
  }

  // Empties every cell and forgets the shared formats.
  void ClearCells() {
    // The fixed cells are emptied as well. Every slot goes back to format 0 because the tables are
    // cleared next and any other index would point past their end.
    for (Slot& slot : cells_) slot = Slot{};
    ClearTables();
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }

  void CellChanged(int row, int col) {
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
  }

 private:
  uint32_t Intern(const CellFormat& f) {
    // The plain format is answered with 0 directly, as it is not entered in formatIndex_.
    if (f == CellFormat{}) return 0;
    auto it = formatIndex_.constFind(f);
    if (it != formatIndex_.constEnd()) return *it;
    const auto i = static_cast<uint32_t>(formats_.size());
    formats_.push_back(f);
    formatIndex_.insert(f, i);
    return i;
  }

  void ClearTables() {
    // Indexes remembered outside the model, such as the grid's last font step, are recognised as
    // outdated by this number.
    ++tablesGeneration_;
    // The remembered steps hold format indexes too, and would otherwise lead cells to entries that
    // are gone or mean something else.
    steps_.fill(Step{});
    formats_.assign(1, CellFormat{});
    formatIndex_.clear();
    brushes_.Clear();
    fonts_.assign(1, QFont());
    pictures_.Clear();
  }

  // Drops the formats, colours, fonts and pictures no cell uses any more.
  void Compact() {
    const std::vector<CellFormat> formats = std::move(formats_);
    const auto brushes = std::move(brushes_);
    const std::vector<QFont> fonts = std::move(fonts_);
    const auto pictures = std::move(pictures_);
    // Moving the tables out takes their entry 0 along; it is put back before Brush(), Font(),
    // Picture() and Intern() number new entries.
    ClearTables();
    // Maps old format indexes to new ones, with -1 for those not met yet; the wider type leaves
    // room for -1 beside the whole index range. If the cells use only formats 0 and 3, then 3
    // becomes 1 and the rest are dropped.
    std::vector<int64_t> moved(formats.size(), -1);
    moved[0] = 0;
    for (Slot& slot : cells_) {
      int64_t& to = moved[slot.format];
      if (to < 0) {
        CellFormat f = formats[slot.format];
        f.fore = f.fore ? Brush(brushes[f.fore].color()) : 0;
        f.back = f.back ? Brush(brushes[f.back].color()) : 0;
        f.font = f.font ? Font(fonts[f.font]) : 0;
        f.picture = f.picture ? Picture(pictures[f.picture]) : 0;
        to = Intern(f);
      }
      slot.format = static_cast<uint32_t>(to);
    }
  }

  // One remembered answer: a cell of format `from` whose `part` is set to `value` gets format
  // `to`.
  struct Step {
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t value = 0;
    Part part = Part::Align;
    bool valid = false;
  };
  static constexpr uint32_t kSteps = 64;

  int rows_ = 0;
  int cols_ = 0;
  std::vector<Slot> cells_;
  std::array<Step, kSteps> steps_;
  uint64_t tablesGeneration_ = 0;
  std::vector<CellFormat> formats_;
  QHash<CellFormat, uint32_t> formatIndex_;
  Table<quint64, QBrush> brushes_;
  std::vector<QFont> fonts_;
  Table<qint64, QIcon> pictures_;
};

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
    // Any other value, flexAlignGeneral included, goes left and centred. The delegate decides
    // about General from the text before it asks here.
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
    // Qt fills in the cell's own text, font, colours and picture first; what follows adds only
    // what the cell leaves open.
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    const int col = index.column();
    int align = grid_->EffectiveAlignment(row, col);
    if (align == flexAlignGeneral) { align = LooksNumeric(option->text) ? flexAlignRightCenter : flexAlignLeftCenter; }
    option->displayAlignment = FlexAlignToQt(align);

    const bool ownBack = index.data(Qt::BackgroundRole).isValid();
    const bool ownFore = index.data(Qt::ForegroundRole).isValid();
    if (grid_->IsFixed(row, col)) {
      // Selecting by row or column can take in fixed cells; without this flag they are painted in
      // their own colours instead of the highlight.
      option->state &= ~QStyle::State_Selected;
      if (!ownBack) option->backgroundBrush = grid_->backColorFixed_;
      if (!ownFore && grid_->foreColorFixed_.isValid())
        option->palette.setColor(QPalette::Text, grid_->foreColorFixed_);
    } else {
      if (!ownBack && grid_->backColor_.isValid()) option->backgroundBrush = grid_->backColor_;
      if (!ownFore && grid_->foreColor_.isValid()) option->palette.setColor(QPalette::Text, grid_->foreColor_);
    }

    if (option->features & QStyleOptionViewItem::HasDecoration) {
      const QList<QSize> sizes = option->icon.availableSizes();
      // The picture is shown in the first size it offers, not in the view's icon size.
      if (!sizes.isEmpty()) option->decorationSize = sizes.front();
      const QVariant picAlign = index.data(kPictureAlignRole);
      if (picAlign.isValid()) {
        const Qt::Alignment a = FlexAlignToQt(picAlign.toInt());
        option->decorationAlignment = a;
        // Qt places a picture beside or above the text, so the horizontal part of the alignment
        // picks the side: right goes after the text, centre above it and everything else before
        // it.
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
    : QTableView(parent),
      model_(new FlexGridModel(this)),
      delegate_(new FlexGridDelegate(this)),
      frozen_(new QTableView(this)) {
  // The overlay is created in the initialiser list, ahead of this call, because the overridden
  // updateGeometries() and resizeEvent() reach through frozen_.
  setModel(model_);
  backColorFixed_ = palette().color(QPalette::Button);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Qt's own minimum would stop narrow columns and low rows; the setters here go down to 1 pixel.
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
  frozen_->setModel(model_);
  frozen_->setItemDelegate(delegate_);
  frozen_->horizontalHeader()->hide();
  frozen_->verticalHeader()->hide();
  frozen_->horizontalHeader()->setMinimumSectionSize(1);
  frozen_->verticalHeader()->setMinimumSectionSize(1);
  frozen_->setFocusPolicy(Qt::NoFocus);
  frozen_->setSelectionMode(QAbstractItemView::NoSelection);
  frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A text wider than its cell is cut at the cell's edge, never shortened
  // with an ellipsis: "LINE #" reads "LINE" rather than "LIN...".
  setTextElideMode(Qt::ElideNone);
  frozen_->setTextElideMode(Qt::ElideNone);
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
    // Hiding a column reports size 0, which is not copied: the overlay's columns are hidden
    // separately, and 0 is no width to restore.
    if (size > 0 && !isColumnHidden(col)) frozen_->setColumnWidth(col, size);
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
    if (row < fixedRows_ && size > 0 && !isRowHidden(row)) {
      frozen_->setRowHeight(row, size);
      LayoutFrozen();
    }
  });
  // Only sideways scrolling is linked. Both views scroll by pixel, so equal values keep the
  // heading over its columns.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozen_->horizontalScrollBar(), &QScrollBar::setValue);

  // The control's initial shape: two rows, two columns, one of each fixed,
  // the cursor on the first non-fixed cell.
  SetCols(2);
  SetRows(2);
  row_ = 1;
  col_ = 1;
  SyncCurrent();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Takes over a cell only from the user's mouse or keyboard. Moves made by SyncCurrent(), or by
  // Qt while rows are removed, must not write back into row_ and col_.
  if (userInput_ == 0 || syncing_ > 0 || !current.isValid()) return;
  row_ = current.row();
  col_ = current.column();
  // What the handlers do to the grid is code, not the user: it fires nothing.
  const int input = std::exchange(userInput_, 0);
  emit RowColChange();
  emit SelChange();
  userInput_ = input;
}

// --- Size ----------------------------------------------------------------------

int FlexGrid::Rows() const { return model_->Rows(); }
int FlexGrid::Cols() const { return model_->Cols(); }

void FlexGrid::SetRows(int rows) {
  rows = std::max(rows, 0);
  // The heading can only lose rows here: when the grid grows again, fixedRows_ stays at the
  // lowered count.
  if (rows < fixedRows_) fixedRows_ = rows;
  ++syncing_;  // Qt moves its current cell off removed rows; that is no user's move
  model_->SetRowCount(rows);
  --syncing_;
  // The cursor is brought inside the new size before the highlight follows it, and the overlay
  // comes last since it reads the final rows.
  ClampCursor();
  SyncCurrent();
  SyncFrozen();
}

void FlexGrid::SetCols(int cols) {
  cols = std::max(cols, 0);
  if (cols < fixedCols_) fixedCols_ = cols;
  ++syncing_;
  model_->SetColumnCount(cols);
  --syncing_;
  ResizeColumnState();
  ClampCursor();
  SyncCurrent();
  SyncFrozen();
}

void FlexGrid::ResizeColumnState() {
  // These three vectors are indexed by column without a check of their own, so they must match
  // Cols(). New columns start with General alignment, -1 for no separate heading alignment, and no
  // merging.
  const size_t n = static_cast<size_t>(Cols());
  colAlign_.resize(n, flexAlignGeneral);
  fixedAlign_.resize(n, -1);
  mergeCol_.resize(n, false);
}

void FlexGrid::SetFixedRows(int rows) {
  fixedRows_ = std::clamp(rows, 0, Rows());
  SyncFrozen();
  viewport()->update();
}

void FlexGrid::SetFixedCols(int cols) {
  // No overlay is laid out for fixed columns. They are painted as fixed and take no cursor, but
  // scroll sideways with the others.
  fixedCols_ = std::clamp(cols, 0, Cols());
  viewport()->update();
  frozen_->viewport()->update();
}

// --- Cursor --------------------------------------------------------------------

bool FlexGrid::ValidCell(int row, int col) const {
  return row >= 0 && row < model_->Rows() && col >= 0 && col < model_->Cols();
}

void FlexGrid::SetRow(int row) {
  // A row outside the grid is reported and the cursor stays; in a grid without rows this holds for
  // row 0 too.
  if (row < 0 || row >= Rows()) {
    qWarning("FlexGrid: row %d is outside the grid (%d rows)", row, Rows());
    return;
  }
  row_ = row;
  SyncCurrent();
}

void FlexGrid::SetCol(int col) {
  if (col < 0 || col >= Cols()) {
    qWarning("FlexGrid: column %d is outside the grid (%d columns)", col, Cols());
    return;
  }
  col_ = col;
  SyncCurrent();
}

void FlexGrid::ClampCursor() {
  // An empty grid puts the cursor at 0, 0, where there is no cell, which is why the cell methods
  // still test ValidCell().
  row_ = std::clamp(row_, 0, std::max(Rows() - 1, 0));
  col_ = std::clamp(col_, 0, std::max(Cols() - 1, 0));
}

// Moves Qt's current cell (the highlight) to the cursor. The heading cells
// never take the highlight; scrolling is left to the code (TopRow). While
// drawing is off the highlight waits: a fill moves the cursor over every row,
// and only where it ends matters.
void FlexGrid::SyncCurrent() {
  if (!redraw_) {
    cursorMoved_ = true;
    return;
  }
  cursorMoved_ = false;
  // With the cursor on a fixed cell the highlight stays where it was, and the cell setters still
  // act on row_ and col_.
  if (!ValidCell(row_, col_) || IsFixed(row_, col_)) return;
  const QModelIndex current = currentIndex();
  if (current.row() == row_ && current.column() == col_) return;
  // Raised so that currentChanged() ignores the move and scrollTo() does not scroll the grid for
  // it.
  ++syncing_;
  setCurrentIndex(model_->index(row_, col_));
  --syncing_;
}

int FlexGrid::TopRow() const {
  // Looks just below the heading, which covers the rows scrolled under it. Where no row is found,
  // the first row below the heading is the answer, or the last row if there is none below.
  const int row = rowAt(FixedHeight());
  if (row < 0) return std::min(fixedRows_, std::max(Rows() - 1, 0));
  return std::max(row, fixedRows_);
}

void FlexGrid::SetTopRow(int row) {
  if (row < fixedRows_ || row >= Rows()) return;
  // Row positions count from the top of the contents. With a 20 pixel heading and row 5 at 100,
  // scrolling to 80 puts that row at 20, right under the heading.
  const int target = verticalHeader()->sectionPosition(row) - FixedHeight();
  verticalScrollBar()->setValue(std::max(target, 0));
}

void FlexGrid::EnsureRowVisible(int row) {
  if (row < fixedRows_ || row >= Rows() || !redraw_) return;
  // The scroll range of a grid that was filled while hidden may be stale.
  updateGeometries();
  QScrollBar* bar = verticalScrollBar();
  const int position = verticalHeader()->sectionPosition(row);
  const int height = verticalHeader()->sectionSize(row);
  const int fixed = FixedHeight();
  const int top = position - bar->value();
  if (top < fixed) {
    bar->setValue(position - fixed);
  } else if (top + height > viewport()->height()) {
    // Scrolls just far enough to show the row's bottom: in a 200 pixel viewport, a 20 pixel row at
    // 300 needs a scroll of 120. The minimum keeps the top of a row taller than the free space
    // from sliding under the heading.
    bar->setValue(std::min(position - fixed, position + height - viewport()->height()));
  }
}

// --- Text ----------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const {
  if (!ValidCell(row, col)) return QString();
  return model_->At(row, col).text;
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  if (!ValidCell(row, col)) {
    qWarning("FlexGrid: cell (%d, %d) is outside the grid", row, col);
    return;
  }
  model_->At(row, col).text = text;
  // While redraw is off the views are not told; SetRedraw(true) repaints them and they read the
  // model afresh.
  if (redraw_) model_->CellChanged(row, col);
}

void FlexGrid::Clear() {
  // Spans rest on the texts that are about to go. The merge settings, row and column counts and
  // sizes remain.
  clearSpans();
  model_->ClearCells();
}

void FlexGrid::AddItem(const QString& text, std::optional<int> index) {
  // Without an index the row is appended, and an index equal to the row count does the same.
  const int at = index.value_or(Rows());
  if (at < 0 || at > Rows()) {
    qWarning("FlexGrid: cannot add a row at %d (%d rows)", at, Rows());
    return;
  }
  ++syncing_;
  model_->InsertRow(at);
  --syncing_;
  const QStringList parts = text.split('\t');
  const int n = std::min<int>(parts.size(), Cols());
  for (int c = 0; c < n; ++c) model_->At(at, c).text = parts[c];
  if (redraw_) model_->CellChanged(at, 0);
  // The cursor keeps its row number, as the control's did.
  if (at <= row_) SyncCurrent();
  // fixedRows_ is a count: a row inserted at 1 into a two-row heading becomes heading, and the
  // former row 1 drops into the body.
  if (at < fixedRows_) SyncFrozen();
}

void FlexGrid::RemoveItem(int row) {
  if (row < 0 || row >= Rows()) {
    qWarning("FlexGrid: cannot remove row %d (%d rows)", row, Rows());
    return;
  }
  ++syncing_;
  model_->RemoveRow(row);
  --syncing_;
  // Removing a heading row makes the heading shorter instead of drawing the first body row into
  // it.
  if (row < fixedRows_) --fixedRows_;
  ClampCursor();
  SyncCurrent();
  // The count may just have dropped, so the comparison includes equality: removing row 1 of a
  // two-row heading leaves 1, and the overlay still has to be laid out again.
  if (row <= fixedRows_) SyncFrozen();
}

void FlexGrid::FillRows(const QList<QStringList>& rows) {
  // The caller's setting is restored at the end. If redraw was already off it stays off, and the
  // highlight and merging wait for the caller to turn it on.
  const bool redraw = redraw_;
  SetRedraw(false);
  clearSpans();
  // A reset forgets the views' column widths and heading heights: keep them.
  struct Section {
    bool hidden;
    int size;
  };
  std::vector<Section> cols;
  for (int c = 0; c < Cols(); ++c) cols.push_back({isColumnHidden(c), columnWidth(c)});
  // Only heading rows have their heights saved; the rows below are new and take the default
  // height.
  std::vector<Section> heading;
  for (int r = 0; r < fixedRows_; ++r) heading.push_back({isRowHidden(r), rowHeight(r)});

  ++syncing_;
  model_->Refill(fixedRows_, rows);  // drops the old rows with their cell formats
  --syncing_;

  for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
    setColumnHidden(c, cols[c].hidden);
    // A hidden column reports width 0, so only visible ones get their saved width back.
    if (!cols[c].hidden) setColumnWidth(c, cols[c].size);
  }
  for (int r = 0; r < static_cast<int>(heading.size()); ++r) {
    setRowHidden(r, heading[r].hidden);
    if (!heading[r].hidden) setRowHeight(r, heading[r].size);
  }
  ClampCursor();
  SyncCurrent();
  SyncFrozen();
  SetRedraw(redraw);
}

// --- Columns and rows ----------------------------------------------------------

int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= Cols() || isColumnHidden(col)) return 0;
  return PxToTwips(columnWidth(col));
}

void FlexGrid::SetColWidth(int col, int twips) {
  // Column -1 stands for all columns, one after another.
  if (col == -1) {
    for (int c = 0; c < Cols(); ++c) SetColWidth(c, twips);
    return;
  }
  if (col < 0 || col >= Cols()) return;
  if (twips == 0) {
    setColumnHidden(col, true);
    // The two views hide columns independently, so each change is made in both or the heading
    // would no longer line up.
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
  if (row < 0 || row >= Rows() || isRowHidden(row)) return 0;
  return PxToTwips(rowHeight(row));
}

void FlexGrid::SetRowHeight(int row, int twips) {
  if (row == -1) {
    for (int r = 0; r < Rows(); ++r) SetRowHeight(r, twips);
    return;
  }
  if (row < 0 || row >= Rows()) return;
  if (twips == 0) {
    setRowHidden(row, true);
    // Hiding a heading row changes the heading's height, so the overlay has to be laid out again.
    if (row < fixedRows_) SyncFrozen();
    return;
  }
  setRowHidden(row, false);
  const int px = twips < 0 ? verticalHeader()->defaultSectionSize() : std::max(TwipsToPx(twips), 1);
  setRowHeight(row, px);
  if (row < fixedRows_) SyncFrozen();
}

void FlexGrid::SetDefaultRowHeight(int twips) {
  if (twips <= 0) return;
  // One default for every row costs nothing per row, unlike sizing each.
  verticalHeader()->setDefaultSectionSize(std::max(TwipsToPx(twips), 1));
  SyncFrozen();
}

int FlexGrid::ColAlignment(int col) const {
  if (col < 0 || col >= Cols()) return flexAlignGeneral;
  return colAlign_[col];
}

void FlexGrid::SetColAlignment(int col, int align) {
  if (col == -1) {
    for (int c = 0; c < Cols(); ++c) SetColAlignment(c, align);
    return;
  }
  if (col < 0 || col >= Cols()) return;
  colAlign_[col] = align;
  viewport()->update();
  frozen_->viewport()->update();
}

int FlexGrid::FixedAlignment(int col) const {
  if (col < 0 || col >= Cols()) return -1;
  return fixedAlign_[col];
}

void FlexGrid::SetFixedAlignment(int col, int align) {
  // Unlike in SetColAlignment(), -1 does not mean all columns here and is ignored.
  if (col < 0 || col >= Cols()) return;
  fixedAlign_[col] = align;
  frozen_->viewport()->update();
  viewport()->update();
}

int FlexGrid::EffectiveAlignment(int row, int col) const {
  if (!ValidCell(row, col)) return flexAlignGeneral;
  // The cell's own alignment wins, then the heading alignment in heading rows, then the column's.
  // Cells in fixed columns below the heading follow the column alignment. The result may be
  // General, which the delegate settles by the text.
  const int own = model_->FormatOf(row, col).align;
  if (own >= 0) return own;
  if (row < fixedRows_ && fixedAlign_[col] >= 0) return fixedAlign_[col];
  return colAlign_[col];
}

// --- The current cell ----------------------------------------------------------

int FlexGrid::CellAlignment() const { return EffectiveAlignment(row_, col_); }

void FlexGrid::SetCellAlignment(int align) {
  if (!ValidCell(row_, col_)) return;
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Align, static_cast<uint32_t>(align));
  if (redraw_) model_->CellChanged(row_, col_);
}

QColor FlexGrid::CellForeColor() const {
  return ValidCell(row_, col_) ? model_->ColorAt(model_->FormatOf(row_, col_).fore) : QColor();
}

void FlexGrid::SetCellForeColor(const QColor& color) {
  if (!ValidCell(row_, col_)) return;
  const uint32_t brush = model_->Brush(color);
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Fore, brush);
  if (redraw_) model_->CellChanged(row_, col_);
}

QColor FlexGrid::CellBackColor() const {
  // An invalid colour means that the cell has none of its own; the grid's colour is not put in its
  // place.
  return ValidCell(row_, col_) ? model_->ColorAt(model_->FormatOf(row_, col_).back) : QColor();
}

void FlexGrid::SetCellBackColor(const QColor& color) {
  if (!ValidCell(row_, col_)) return;
  const uint32_t brush = model_->Brush(color);  // an invalid colour is none
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Back, brush);
  if (redraw_) model_->CellChanged(row_, col_);
}

QFont FlexGrid::CellFont() const {
  if (!ValidCell(row_, col_)) return font();
  const uint32_t own = model_->FormatOf(row_, col_).font;
  return own ? model_->FontAt(own) : font();
}

// Reads the cell's font, or the grid's where it has none, lets `change` alter that copy, and
// stores the result as a shared entry. Other cells with the same font are not affected.
template <typename Change>
void FlexGrid::ChangeCellFont(Change change) {
  if (!ValidCell(row_, col_)) return;
  QFont f = CellFont();
  change(f);
  const uint32_t index = model_->Font(f);
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Font, index);
  if (redraw_) model_->CellChanged(row_, col_);
}

bool FlexGrid::CellFontBold() const { return CellFont().bold(); }

void FlexGrid::SetCellFontBold(bool bold) {
  ChangeCellFont([bold](QFont& f) { f.setBold(bold); });
}

double FlexGrid::CellFontSize() const { return CellFont().pointSizeF(); }

void FlexGrid::SetCellFontSize(double points) {
  // QFont accepts only sizes above 0, so others leave the cell as it is.
  if (points <= 0) return;
  ChangeCellFont([points](QFont& f) { f.setPointSizeF(points); });
}

QString FlexGrid::CellFontName() const { return CellFont().family(); }

void FlexGrid::SetCellFontName(const QString& family) {
  if (!ValidCell(row_, col_)) return;
  // A fill names one face on row after row: the font it made last time serves.
  const uint32_t from = model_->FormatOf(row_, col_).font;
  FontStep& step = lastFontName_;
  // The remembered font fits only if this cell starts from the same font index, the name is the
  // same and the tables were not rebuilt since. If rows start at font 0 and "Courier" gave entry
  // 3, the next such row takes 3 without building a QFont.
  if (!(step.generation == model_->TablesGeneration() && step.from == from && step.family == family)) {
    ChangeCellFont([&family](QFont& f) { f.setFamily(family); });
    // `from` was read before the change and the cell's font index is read after it; together they
    // form the step to repeat.
    step = FontStep{model_->TablesGeneration(), from, model_->FormatOf(row_, col_).font, family};
    return;
  }
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Font, step.to);
  if (redraw_) model_->CellChanged(row_, col_);
}

bool FlexGrid::CellFontUnderline() const { return CellFont().underline(); }

void FlexGrid::SetCellFontUnderline(bool underline) {
  ChangeCellFont([underline](QFont& f) { f.setUnderline(underline); });
}

QIcon FlexGrid::CellPicture() const {
  return ValidCell(row_, col_) ? model_->PictureAt(model_->FormatOf(row_, col_).picture) : QIcon();
}

void FlexGrid::SetCellPicture(const QIcon& picture) {
  if (!ValidCell(row_, col_)) return;
  const uint32_t index = model_->Picture(picture);
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::Picture, index);
  if (redraw_) model_->CellChanged(row_, col_);
}

int FlexGrid::CellPictureAlignment() const {
  if (!ValidCell(row_, col_)) return flexAlignLeftCenter;
  const int own = model_->FormatOf(row_, col_).pictureAlign;
  return own >= 0 ? own : flexAlignLeftCenter;
}

void FlexGrid::SetCellPictureAlignment(int align) {
  if (!ValidCell(row_, col_)) return;
  model_->ChangeFormat(row_, col_, FlexGridModel::Part::PictureAlign, static_cast<uint32_t>(align));
  if (redraw_) model_->CellChanged(row_, col_);
}

int FlexGrid::RowTop(int row) const {
  // Heading rows do not scroll, so their tops are added up from the heights of the visible rows
  // above; other rows take their scrolled position from Qt.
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
  // The viewport's offset is added so that the result counts from the grid's own corner, as a
  // control placed over the cell inside the grid needs.
  return ValidCell(row_, col_) ? PxToTwips(viewport()->x() + columnViewportPosition(col_)) : 0;
}
int FlexGrid::CellTop() const { return ValidCell(row_, col_) ? PxToTwips(viewport()->y() + RowTop(row_)) : 0; }
int FlexGrid::CellWidth() const { return ColWidth(col_); }
int FlexGrid::CellHeight() const { return RowHeight(row_); }

// --- Whole grid ----------------------------------------------------------------

void FlexGrid::SetRedraw(bool redraw) {
  // A plain flag, not a counter: one SetRedraw(true) ends any number of SetRedraw(false) calls. A
  // method that turns it off for itself has to put the earlier value back, as FillRows() does.
  redraw_ = redraw;
  setUpdatesEnabled(redraw);
  if (!redraw) return;
  // Catches up on what was put off: one move of the highlight and one pass of merging, however
  // many cells were changed in between.
  if (cursorMoved_) SyncCurrent();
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

void FlexGrid::SetBackColor(const QColor& color) {
  backColor_ = color;
  // The overlay needs no repaint, since it shows heading rows only and those use the fixed
  // colours.
  viewport()->update();
}

void FlexGrid::SetForeColor(const QColor& color) {
  foreColor_ = color;
  viewport()->update();
}

void FlexGrid::SetForeColorFixed(const QColor& color) {
  foreColorFixed_ = color;
  viewport()->update();
  frozen_->viewport()->update();
}

void FlexGrid::SetBackColorBkg(const QColor& color) {
  backColorBkg_ = color;
  QPalette p = viewport()->palette();
  // The Base colour fills the part of the viewport that no cell covers.
  p.setColor(QPalette::Base, color);
  viewport()->setPalette(p);
  viewport()->setAutoFillBackground(true);
  viewport()->update();
}

void FlexGrid::SetSelectionMode(int mode) {
  selectionMode_ = mode;
  switch (mode) {
    case flexSelectionByRow: setSelectionBehavior(QAbstractItemView::SelectRows); break;
    case flexSelectionByColumn: setSelectionBehavior(QAbstractItemView::SelectColumns); break;
    default: setSelectionBehavior(QAbstractItemView::SelectItems); break;
  }
  // Setting the same cell again makes Qt select it under the new behaviour, so that the whole row
  // or column lights up at once.
  if (redraw_ && ValidCell(row_, col_) && !IsFixed(row_, col_)) {
    ++syncing_;
    setCurrentIndex(model_->index(row_, col_));
    --syncing_;
  }
}

void FlexGrid::SetAllowUserResizing(int mode) {
  allowResizing_ = mode;
  // A split cursor left by the last mouse move would otherwise stay, because mouseMoveEvent() no
  // longer touches the cursor in this mode.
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

bool FlexGrid::MergeCol(int col) const { return col >= 0 && col < Cols() && mergeCol_[col]; }

void FlexGrid::SetMergeCol(int col, bool merge) {
  if (col < 0 || col >= Cols()) return;
  mergeCol_[col] = merge;
  if (redraw_) ApplyMerge();
}

void FlexGrid::ApplyMerge() {
  // The spans are rebuilt from nothing on each call, so those of earlier texts or settings do not
  // linger.
  clearSpans();
  if (mergeCells_ == flexMergeNever) return;
  const bool restricted = mergeCells_ == flexMergeRestrictColumns || mergeCells_ == flexMergeRestrictAll;
  const int rows = Rows();
  std::vector<bool> leftBreaks;  // run starts of the merged column to the left
  for (int c = 0; c < Cols(); ++c) {
    if (!mergeCol_[c]) continue;
    // One entry more than there are rows, because the run that reaches the last row ends at index
    // `rows`.
    std::vector<bool> breaks(static_cast<size_t>(rows) + 1, false);
    int start = fixedRows_;
    QString startText = TextMatrix(start, c);
    for (int r = fixedRows_ + 1; r <= rows; ++r) {
      const bool leftBreak = restricted && !leftBreaks.empty() && r < rows && leftBreaks[r];
      // A run ends below the last row, at a different text, or at a break in the merged column to
      // the left. Empty cells do not merge, as an empty start ends its run at once.
      const bool ends = r == rows || startText.isEmpty() || TextMatrix(r, c) != startText || leftBreak;
      if (!ends) continue;
      // With one heading row and the texts A, A, B, B in rows 1 to 4, runs end at 3 and 5, which
      // gives two spans of two rows. A single cell gets no span.
      if (r - start > 1) setSpan(start, c, r - start, 1);
      breaks[r] = true;
      start = r;
      startText = TextMatrix(r, c);
    }
    if (restricted && !leftBreaks.empty()) {
      for (size_t i = 0; i < breaks.size(); ++i) breaks[i] = breaks[i] || leftBreaks[i];
    }
    // Passed on to the next merged column; unmerged columns between them are skipped. In the
    // restricted modes, a break at row 3 here splits equal texts in rows 1 to 4 there into 1 to 2
    // and 3 to 4.
    leftBreaks = std::move(breaks);
  }
}

// --- The heading overlay -------------------------------------------------------

int FlexGrid::FixedHeight() const {
  int height = 0;
  const int n = std::min(fixedRows_, Rows());
  for (int r = 0; r < n; ++r) {
    if (!isRowHidden(r)) height += rowHeight(r);
  }
  return height;
}

void FlexGrid::SyncFrozen() {
  for (int c = 0; c < Cols(); ++c) {
    frozen_->setColumnHidden(c, isColumnHidden(c));
    if (!isColumnHidden(c)) frozen_->setColumnWidth(c, columnWidth(c));
  }
  // Rows below the heading need no matching heights, as LayoutFrozen() cuts the overlay off at the
  // heading's lower edge.
  const int n = std::min(fixedRows_, Rows());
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
  // Placed exactly over the viewport's top and no taller than it, so that a high heading does not
  // cover the scroll bar.
  frozen_->setGeometry(vp.x(), vp.y(), vp.width(), std::min(height, vp.height()));
  // Set again after the geometry, since a new width changes the scroll range and can leave the
  // overlay at another value.
  frozen_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  frozen_->show();
}

void FlexGrid::updateGeometries() {
  QTableView::updateGeometries();
  // Runs after Qt has settled the viewport, whose rectangle the overlay copies.
  LayoutFrozen();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  LayoutFrozen();
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Cursor moves made by code do not scroll; callers use SetTopRow() or EnsureRowVisible() for
  // that.
  if (syncing_ > 0) return;
  QTableView::scrollTo(index, hint);
  // A row that scrolled in under the heading is not in view: uncover it.
  const int height = FixedHeight();
  if (height > 0 && index.isValid() && index.row() >= fixedRows_) {
    const int top = visualRect(index).top();
    // With a 20 pixel heading and the row's top at 5, the grid scrolls back by 15 pixels.
    if (top < height) verticalScrollBar()->setValue(verticalScrollBar()->value() - (height - top));
  }
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex index = QTableView::moveCursor(action, modifiers);
  // A key that would land on a fixed cell is led to the nearest cell below and right of the fixed
  // ones. If the grid has no such cell, the current one stays.
  if (!index.isValid() || !IsFixed(index.row(), index.column())) return index;
  const int row = std::max(index.row(), fixedRows_);
  const int col = std::max(index.column(), fixedCols_);
  if (row >= Rows() || col >= Cols()) return currentIndex();
  return model()->index(row, col);
}

// --- Mouse and keyboard --------------------------------------------------------

FlexGrid::Cell FlexGrid::CellAt(const QPoint& pos) const {
  Cell cell;
  cell.col = columnAt(pos.x());
  const int height = FixedHeight();
  // Under the heading band rowAt() would name the body row scrolled beneath the overlay, so the
  // heading heights are walked instead: with two rows of 20 pixels, y = 25 is past 20 but before
  // 40 and gives row 1.
  if (height > 0 && pos.y() >= 0 && pos.y() < height) {
    int bottom = 0;
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r) {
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
  // A point that misses either the row or the column gives a blank cell, so callers need to test
  // only the row.
  if (cell.row < 0 || cell.col < 0) return Cell{};
  return cell;
}

std::pair<FlexGrid::Resizing, int> FlexGrid::ResizeHit(const QPoint& pos) const {
  if (allowResizing_ == flexResizeNone) return {Resizing::None, -1};
  const Cell cell = CellAt(pos);
  if (cell.row < 0) return {Resizing::None, -1};

  // Columns are resized by their edge in the heading rows.
  if ((allowResizing_ & flexResizeColumns) && cell.row < fixedRows_) {
    for (int c = 0; c < Cols(); ++c) {
      if (isColumnHidden(c)) continue;
      const int right = columnViewportPosition(c) + columnWidth(c);
      // Columns are tried from left to right, so where two edges lie within reach the left one is
      // taken.
      if (std::abs(pos.x() - right) <= kResizeGrip) return {Resizing::Column, c};
    }
  }
  // Rows are resized by their edge in the fixed columns.
  if ((allowResizing_ & flexResizeRows) && cell.col < fixedCols_) {
    const int bottom = RowTop(cell.row) + rowHeight(cell.row);
    if (std::abs(pos.y() - bottom) <= kResizeGrip) return {Resizing::Row, cell.row};
    // Just below an edge the pointer is already in the next row, yet the edge belongs to the row
    // above: with row 4 starting at 100, y = 102 resizes row 3.
    if (cell.row > 0 && std::abs(pos.y() - RowTop(cell.row)) <= kResizeGrip) { return {Resizing::Row, cell.row - 1}; }
  }
  return {Resizing::None, -1};
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
  // The cursor moves before the signal goes out, so a handler that opens a menu finds the pressed
  // cell current.
  PressAt(event);
  emit MouseDown(event->button(), event->globalPosition().toPoint());
}

void FlexGrid::PressAt(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const Cell cell = CellAt(pos);
  // Recorded for heading cells too, although the cursor does not go there.
  mouseRow_ = cell.row;
  mouseCol_ = cell.col;
  const bool onCell = cell.row >= 0 && !IsFixed(cell.row, cell.col);
  if (event->button() == Qt::RightButton) {
    // The right button makes the cell under the pointer current, as the
    // left one does (but is no Click): a menu it opens acts on that row.
    if (onCell) {
      ++userInput_;
      QTableView::mousePressEvent(event);
      --userInput_;
    }
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // Remembered so that the release can tell a click from the end of a resize or a double click.
  pressed_ = true;

  const auto [kind, index] = ResizeHit(pos);
  if (kind != Resizing::None) {
    resizing_ = kind;
    resizeIndex_ = index;
    resizeOrigin_ = kind == Resizing::Column ? pos.x() : pos.y();
    resizeStartSize_ = kind == Resizing::Column ? columnWidth(index) : rowHeight(index);
    // A press on an edge is kept from Qt, so neither the cursor nor the selection changes while
    // resizing.
    return;
  }
  // The heading cells take no cursor: a press there is only a Click.
  if (!onCell) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  ++userInput_;
  QTableView::mousePressEvent(event);
  --userInput_;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (resizing_ != Resizing::None) {
    // Measured from where the drag began, not from the last move: a 60 pixel column grabbed at 100
    // and dragged to 130 becomes 90. The lower limit of 1 keeps a drag from hiding it.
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
  // Dragging over the heading or past the cells is not passed on, as Qt would carry the selection
  // there.
  if (event->buttons() != Qt::NoButton && (cell.row < 0 || IsFixed(cell.row, cell.col))) return;
  ++userInput_;
  QTableView::mouseMoveEvent(event);
  --userInput_;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (resizing_ != Resizing::None) {
    resizing_ = Resizing::None;
    pressed_ = false;
    // The end of a resize is not a Click, and Qt is not told of the release because it did not see
    // the press.
    return;
  }
  ++userInput_;
  QTableView::mouseReleaseEvent(event);
  --userInput_;
  if (event->button() == Qt::LeftButton && pressed_) {
    // Cleared before the signal, so a handler that runs its own event loop does not leave an old
    // press behind.
    pressed_ = false;
    emit Click();
  }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const Cell cell = CellAt(event->position().toPoint());
  if (cell.row >= 0 && !IsFixed(cell.row, cell.col)) {
    ++userInput_;
    QTableView::mouseDoubleClickEvent(event);
    --userInput_;
  }
  // The release that follows a double click is not another Click.
  pressed_ = false;
  // Sent for heading cells and empty space as well; handlers can tell them apart by the recorded
  // mouse cell.
  if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::changeEvent(QEvent* event) {
  // Cells without a font of their own start from the grid's: a font made
  // from the old one no longer serves.
  if (event->type() == QEvent::FontChange) lastFontName_ = FontStep{};
  QTableView::changeEvent(event);
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  // Marks the cursor moves Qt makes for this key as the user's, so that currentChanged() takes
  // them over and sends its signals.
  ++userInput_;
  QTableView::keyPressEvent(event);
  --userInput_;
}

}  // namespace veltrane
