/*
 * Keeps a tree of keyed text nodes and shows it in a Qt tree view, through a model that reads the
 * nodes directly. Add builds a node in a block slot, stores its key and text in one shared
 * character buffer, links it into a level and files it by key. The view's indexes carry a node
 * pointer and its row, so a change to a shown level runs between the model's begin and end calls
 * and renumbers row_. Root nodes added last in a batch stay unseen until JoinWaitingRoots. Removed
 * nodes are destroyed only after the view has let them go.
 */
#include "platform/ui/tree_view.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/ui/control_error.h"
#include "platform/ui/image_list.h"

namespace veltrane {

// What the view sees of the tree's nodes: one column, each index carrying
// its node. The tree changes its nodes and tells the view through here.
class TreeModel : public QAbstractItemModel {
 public:
  explicit TreeModel(TreeView* tree) : QAbstractItemModel(tree), tree_(tree) {}

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (column != 0 || row < 0) return QModelIndex();
    const std::vector<TreeNode*>& level = Level(parent);
    if (row >= static_cast<int>(level.size())) return QModelIndex();
    return createIndex(row, 0, level[size_t(row)]);
  }

  // Works without a search because row_ holds the parent's place in its own level. A stale row_
  // would hand the view a wrong index, which is why Insert, Remove, JoinWaitingRoots and SortLevel
  // renumber.
  QModelIndex parent(const QModelIndex& child) const override {
    const TreeNode* node = TreeView::NodeAt(child);
    if (!node || !node->parent_) return QModelIndex();
    return IndexOf(node->parent_);
  }

  int rowCount(const QModelIndex& parent) const override {
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0) return 0;
    return static_cast<int>(Level(parent).size());
  }

  int columnCount(const QModelIndex&) const override { return 1; }

  QVariant data(const QModelIndex& index, int role) const override {
    const TreeNode* node = TreeView::NodeAt(index);
    if (!node) return QVariant();
    if (role == Qt::DisplayRole) return node->Text();
    if (role == Qt::DecorationRole) return tree_->PictureFor(node->image_);
    return QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const TreeNode* node = TreeView::NodeAt(index);
    return node ? node->flags_ : Qt::NoItemFlags;
  }

  QModelIndex IndexOf(const TreeNode* node) const { return createIndex(node->row_, 0, const_cast<TreeNode*>(node)); }

  using QAbstractItemModel::beginInsertRows;
  using QAbstractItemModel::beginRemoveRows;
  using QAbstractItemModel::beginResetModel;
  using QAbstractItemModel::changePersistentIndexList;
  using QAbstractItemModel::endInsertRows;
  using QAbstractItemModel::endRemoveRows;
  using QAbstractItemModel::endResetModel;
  using QAbstractItemModel::persistentIndexList;

 private:
  // An invalid index stands for the invisible root, so it yields the root level.
  const std::vector<TreeNode*>& Level(const QModelIndex& parent) const {
    TreeNode* node = TreeView::NodeAt(parent);
    return node ? node->children_ : tree_->roots_;
  }

  TreeView* tree_;
};

TreeNode::TreeNode(TreeView* tree, QStringView key, QStringView text, QString image)
    : tree_(tree), key_(tree->Keep(key)), image_(std::move(image)) {
  // A text that begins the key shares the key's characters: key "C12 Smith" with text "C12" gives
  // the key's start and size 3, and nothing more is stored.
  text_ = !text.isEmpty() && key.startsWith(text) ? Chars{key_.at, text.size()} : tree->Keep(text);
}

QStringView TreeNode::KeyView() const { return tree_->CharsOf(key_); }
QStringView TreeNode::TextView() const { return tree_->CharsOf(text_); }

void TreeNode::SetText(const QString& text) {
  // Text read from inside the key frees nothing, since the key still needs those characters. The
  // new text is stored before LetGo runs, because LetGo may move the buffer and must find text_
  // already pointing at what is to be kept.
  const qsizetype before = TextInKey() ? 0 : text_.size;
  text_ = tree_->Keep(text);
  tree_->LetGo(before);
  tree_->Changed(this);
}

void TreeNode::SetImage(const QString& imageKey) {
  image_ = imageKey;
  tree_->Changed(this);
}

void TreeNode::setFlags(Qt::ItemFlags flags) {
  flags_ = flags;
  tree_->Changed(this);
}

QIcon TreeNode::icon(int) const { return tree_->PictureFor(image_); }

// Only root nodes carry waiting_, so the answer for a deeper node comes from the top of its
// branch.
bool TreeNode::Shown() const { return !Root()->waiting_; }

TreeNode* TreeNode::SiblingAt(int row) const {
  // A waiting root has row_ -1, so without this check Next would ask for row 0 and return the
  // first root in the view.
  if (waiting_ || row < 0) return nullptr;
  const std::vector<TreeNode*>& level = parent_ ? parent_->children_ : tree_->roots_;
  return row < static_cast<int>(level.size()) ? level[size_t(row)] : nullptr;
}

TreeNode* TreeNode::LastSibling() const {
  if (waiting_) return nullptr;
  const std::vector<TreeNode*>& level = parent_ ? parent_->children_ : tree_->roots_;
  // The level holds at least this node, so back() has something to return.
  return level.back();
}

TreeNode* TreeNode::Root() const {
  const TreeNode* node = this;
  while (node->parent_) node = node->parent_;
  return const_cast<TreeNode*>(node);
}

bool TreeNode::Expanded() const { return Shown() && tree_->isExpanded(tree_->ModelIndexOf(this)); }

void TreeNode::SetExpanded(bool expanded) {
  // A node outside the view has nothing to open.
  if (Shown()) tree_->setExpanded(tree_->ModelIndexOf(this), expanded);
}

int TreeNode::Index() const { return tree_->IndexOf(this); }
bool TreeNode::Selected() const { return tree_->SelectedItem() == this; }

void TreeNode::SetSelected(bool selected) {
  if (selected) {
    tree_->SetSelectedItem(this);
  } else if (Selected()) {
    // Deselecting a node that is not the selected one leaves the other node's selection alone.
    tree_->SetSelectedItem(nullptr);
  }
}

// Raw room for one node. The empty constructor and destructor let a block be allocated and freed
// without touching nodes, so each node is built by placement new and destroyed by an explicit
// destructor call.
union TreeView::NodeSlot {
  NodeSlot() {}
  ~NodeSlot() {}
  TreeNode node;
};

namespace {
constexpr size_t kNodesPerBlock = 4096;
}  // namespace

// Takes a removed node's slot first, then the next unused slot of the current block. When slot
// 4096 of a block is used up it moves on to the next block, which may be left from before a Clear,
// and allocates only when there is none.
TreeNode* TreeView::NewNode(const QString& key, const QString& text, const QString& imageKey) {
  NodeSlot* slot = nullptr;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (blockAt_ < blocks_.size() && blockUsed_ == kNodesPerBlock) {
      ++blockAt_;
      blockUsed_ = 0;
    }
    if (blockAt_ == blocks_.size()) blocks_.push_back(std::make_unique<NodeSlot[]>(kNodesPerBlock));
    slot = &blocks_[blockAt_][blockUsed_++];
  }
  return new (&slot->node) TreeNode(this, key, text, imageKey);
}

// Appends the text and returns its place as an offset, which stays valid when the buffer grows. A
// QStringView from CharsOf does not, so don't hold one across a call to Keep, and don't pass text
// that lies in chars_ itself.
TreeNode::Chars TreeView::Keep(QStringView text) {
  const TreeNode::Chars chars{static_cast<qsizetype>(chars_.size()), text.size()};
  chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
  return chars;
}

void TreeView::LetGo(qsizetype count) {
  charsLeft_ += size_t(count);
  // Compacts only when at least 4096 characters are unread and they make up half the buffer or
  // more: 5000 of 10000 compacts, 4096 of 9000 does not.
  if (charsLeft_ < 4096 || charsLeft_ * 2 < chars_.size()) return;
  std::vector<char16_t> kept;
  kept.reserve(chars_.size() - charsLeft_);
  // The old buffer moves to kept and the nodes' texts are copied from there into the empty chars_,
  // so Keep never reads from the vector it is growing.
  kept.swap(chars_);
  for (TreeNode* node : nodes_) {
    // Must be read before key_ is changed, because it compares the two old offsets. A shared text
    // then follows its key to the new place instead of being stored twice.
    const bool inKey = node->TextInKey();
    const TreeNode::Chars key = node->key_, text = node->text_;
    node->key_ = Keep(QStringView(kept.data() + key.at, key.size));
    node->text_ =
        inKey ? TreeNode::Chars{node->key_.at, text.size} : Keep(QStringView(kept.data() + text.at, text.size));
  }
  charsLeft_ = 0;
}

// The block itself stays allocated. The next NewNode reuses this slot, so an old pointer to the
// removed node may later point to a different one.
void TreeView::DeleteNode(TreeNode* node) {
  node->~TreeNode();
  freeSlots_.push_back(reinterpret_cast<NodeSlot*>(node));
}

TreeView::TreeView(QWidget* parent) : QTreeView(parent), model_(new TreeModel(this)) {
  setModel(model_);
  setHeaderHidden(true);
  // A stretched last section would set the width of the only column itself and override what
  // FitColumn chooses.
  header()->setStretchLastSection(false);
  connect(this, &QTreeView::expanded, this, &TreeView::FitColumnSoon);
  connect(this, &QTreeView::collapsed, this, &TreeView::FitColumnSoon);
  // Scrolling brings rows on screen that have not been measured yet.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TreeView::FitColumnSoon);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TreeView::FitColumnSoon);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TreeView::FitColumnSoon);
  connect(model_, &QAbstractItemModel::layoutChanged, this, &TreeView::FitColumnSoon);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    // The widest row may be gone after a reset, and FitColumn by itself never lowers this value.
    fittedWidth_ = 0;
    FitColumnSoon();
  });
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (TreeNode* node = NodeAt(index)) emit NodeClick(node);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (TreeNode* node = NodeAt(index)) emit NodeDblClick(node);
  });
  // Moving with the keyboard picks a node as a click does.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    TreeNode* node = NodeAt(current);
    // A mouse press moves the current index too, but with userInput_ at 0, so a mouse pick is
    // reported once, by the clicked signal above.
    if (userInput_ == 0 || !node) return;
    // What the handler does to the tree is code, not the user.
    const int input = std::exchange(userInput_, 0);
    emit NodeClick(node);
    // Puts the count back so that the decrement in keyPressEvent brings it to 0 again.
    userInput_ = input;
  });
}

TreeView::~TreeView() {
  // The view lets go of its model's indexes before the nodes go.
  setModel(nullptr);
  for (TreeNode* node : nodes_) node->~TreeNode();
}

void TreeView::showEvent(QShowEvent* event) {
  QTreeView::showEvent(event);
  FitColumnSoon();
}

void TreeView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FitColumnSoon();
}

void TreeView::FitColumnSoon() {
  // Many changes in one go share a single timer: opening 1000 nodes emits expanded 1000 times but
  // leads to one measuring.
  if (fitPending_) return;
  fitPending_ = true;
  QTimer::singleShot(0, this, [this] {
    fitPending_ = false;
    FitColumn();
  });
}

void TreeView::FitColumn() {
  // Nothing is measured while hidden; showEvent asks for a new fit.
  if (!isVisible()) return;
  const int bottom = viewport()->height();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
    const QRect rect = visualRect(index);
    if (rect.top() >= bottom) break;
    // visualRect is relative to the viewport, so the scroll offset is added back. A row at left
    // -40 in a view scrolled by 60 starts at 20, and with a 100 wide hint it needs 120.
    const int right = rect.left() + horizontalOffset() + itemDelegate()->sizeHint(option, index).width();
    fittedWidth_ = std::max(fittedWidth_, right);
  }
  const int width = std::max(fittedWidth_, viewport()->width());
  // Changing the width can bring up a scroll bar, whose resize asks for another fit. Skipping an
  // equal width lets that settle.
  if (columnWidth(0) != width) setColumnWidth(0, width);
}

// Marks current-item changes made while the key is handled as the user's, so that the
// currentChanged handler fires NodeClick for them.
void TreeView::keyPressEvent(QKeyEvent* event) {
  ++userInput_;
  QTreeView::keyPressEvent(event);
  --userInput_;
}

TreeNode* TreeView::NodeAt(const QModelIndex& index) {
  return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

// A waiting node, or one under a waiting root, gets an invalid index. Its drawn rectangle is then
// empty and scrolling to it does nothing.
QModelIndex TreeView::ModelIndexOf(const TreeNode* node) const {
  return node && node->Shown() ? model_->IndexOf(node) : QModelIndex();
}

// Both refusals are thrown before a node is made, so a failed Add leaves the tree's nodes
// unchanged. The node is linked into its level first and filed in nodes_ and byKey_ afterwards.
TreeNode* TreeView::Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                        const QString& text, const QString& imageKey) {
  // The key's hash serves both the refusal of a key in use and the filing.
  const bool keyed = !key.isEmpty();
  const size_t hash = keyed ? KeyIndex::HashOf(key) : 0;
  if (keyed && byKey_.Find(key, hash)) throw ControlError(kErrKeyNotUnique, "Key is not unique in collection");
  TreeNode* relative = nullptr;
  if (!relativeKey.isEmpty()) {
    // Nodes come in runs under one parent: its look-up serves the whole run.
    if (relativeKey == lastRelativeKey_) {
      relative = lastRelative_;
    } else {
      relative = NodeByKey(relativeKey);
      if (!relative) throw ControlError(kErrElementNotFound, "Element not found");
      // Remembered only after a successful look-up, so the cached pair always names a node; Remove
      // and Clear forget it.
      lastRelativeKey_ = relativeKey;
      lastRelative_ = relative;
    }
  }

  TreeNode* node = NewNode(key, text, imageKey);
  if (!relative) {
    if (relationship == tvwFirst) {
      JoinWaitingRoots();
      Insert(nullptr, 0, node);
    } else if (batching_) {
      node->waiting_ = true;
      // The row is given when the root joins the view. Until then -1 marks that it has no place in
      // roots_.
      node->row_ = -1;
      waitingRoots_.push_back(node);
    } else {
      Insert(nullptr, static_cast<int>(roots_.size()), node);
    }
  } else if (relationship == tvwChild) {
    Insert(relative, relative->Children(), node);
  } else {
    // The relative may itself be a waiting root with row_ -1, so the waiting ones join first to
    // give it a real row to count from.
    JoinWaitingRoots();
    TreeNode* parentNode = relative->parent_;
    int position = 0;
    switch (relationship) {
      case tvwFirst: position = 0; break;
      case tvwLast: position = static_cast<int>(SiblingsOf(parentNode).size()); break;
      case tvwNext: position = relative->row_ + 1; break;
      case tvwPrevious: position = relative->row_; break;
      case tvwChild: break;
    }
    Insert(parentNode, position, node);
  }
  nodes_.push_back(node);
  if (keyed) byKey_.Insert(node, hash);
  return node;
}

// Links the node into a level and tells the view if that level is shown. In a sorted tree the
// position passed in is replaced by one found from the text.
void TreeView::Insert(TreeNode* parentNode, int position, TreeNode* node) {
  std::vector<TreeNode*>& level = SiblingsOf(parentNode);
  if (sorted_) {
    // upper_bound places a new node after those with an equal text: adding "b" to "a", "b", "b"
    // gives position 3. Texts compare by character code, so "Z" comes before "a".
    const auto after = std::upper_bound(level.begin(), level.end(), node->TextView(),
                                        [](QStringView text, const TreeNode* n) { return text < n->TextView(); });
    position = static_cast<int>(after - level.begin());
  }
  node->parent_ = parentNode;
  // Under a root still waiting for its batch the view hears of nothing.
  const bool shown = !parentNode || parentNode->Shown();
  if (shown) model_->beginInsertRows(ModelIndexOf(parentNode), position, position);
  level.insert(level.begin() + position, node);
  // Runs before endInsertRows, when the view starts reading the new rows. Adding at the end
  // numbers only the new node, adding at the front renumbers the whole level.
  for (size_t i = size_t(position); i < level.size(); ++i) level[i]->row_ = static_cast<int>(i);
  if (shown) model_->endInsertRows();
}

void TreeView::Changed(TreeNode* node) {
  if (!node->Shown()) return;
  const QModelIndex index = ModelIndexOf(node);
  emit model_->dataChanged(index, index);
}

void TreeView::Reserve(int more) {
  if (more <= 0) return;
  nodes_.reserve(nodes_.size() + size_t(more));
  byKey_.Reserve(nodes_.size() + size_t(more));
}

TreeNode* TreeView::Node(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return nodes_[size_t(index - 1)];
}

TreeNode* TreeView::NodeByKey(const QString& key) const { return byKey_.Find(key, KeyIndex::HashOf(key)); }

TreeNode* TreeView::topLevelItem(int i) const {
  return i >= 0 && i < topLevelItemCount() ? roots_[size_t(i)] : nullptr;
}

QRect TreeView::visualItemRect(const TreeNode* node) const { return visualRect(ModelIndexOf(node)); }

void TreeView::scrollToItem(const TreeNode* node) { scrollTo(ModelIndexOf(node)); }

// A linear search that compares addresses and does not read the node; 0 means it is not in the
// tree.
int TreeView::IndexOf(const TreeNode* node) const {
  const auto it = std::find(nodes_.begin(), nodes_.end(), node);
  return it == nodes_.end() ? 0 : static_cast<int>(it - nodes_.begin()) + 1;
}

// Does nothing for null or for a pointer the tree does not hold, while the overload taking a key
// throws when the key is unknown.
void TreeView::Remove(TreeNode* node) {
  if (!node || IndexOf(node) == 0) return;
  // The cached relative may be this node or one under it, and would be left dangling.
  ForgetLookUps();
  if (node->waiting_) {
    waitingRoots_.erase(std::remove(waitingRoots_.begin(), waitingRoots_.end(), node), waitingRoots_.end());
  } else {
    std::vector<TreeNode*>& level = SiblingsOf(node->parent_);
    const bool shown = node->Shown();
    if (shown) model_->beginRemoveRows(ModelIndexOf(node->parent_), node->row_, node->row_);
    level.erase(level.begin() + node->row_);
    for (size_t i = size_t(node->row_); i < level.size(); ++i) level[i]->row_ = static_cast<int>(i);
    if (shown) model_->endRemoveRows();
  }
  // The node and everything under it leave the look-ups, then memory.
  std::vector<TreeNode*> gone{node};
  // The list grows while it is walked, so children, then their children, are added until the whole
  // branch is in it.
  for (size_t i = 0; i < gone.size(); ++i)
    gone.insert(gone.end(), gone[i]->children_.begin(), gone[i]->children_.end());
  const std::unordered_set<const TreeNode*> goneSet(gone.begin(), gone.end());
  // One pass drops the branch and keeps the others in order, so the 1-based indexes of later nodes
  // move down: with node 2 of 5 gone, node 3 becomes node 2.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [&](const TreeNode* n) { return goneSet.count(n) > 0; }),
               nodes_.end());
  qsizetype chars = 0;
  for (TreeNode* n : gone) {
    // Erase reads the node's key, so it must come before the node is destroyed. Nodes with an
    // empty key were never filed.
    if (n->key_.size > 0) byKey_.Erase(n);
    chars += n->OwnChars();
    DeleteNode(n);
  }
  // Called only now, when nodes_ no longer holds the destroyed nodes, because compacting walks
  // nodes_ and reads each one.
  LetGo(chars);
}

void TreeView::Remove(const QString& key) {
  TreeNode* node = NodeByKey(key);
  if (!node) throw ControlError(kErrElementNotFound, "Element not found");
  Remove(node);
}

void TreeView::ForgetLookUps() {
  lastRelativeKey_.clear();
  lastRelative_ = nullptr;
}

void TreeView::JoinWaitingRoots() {
  if (waitingRoots_.empty()) return;
  const int first = static_cast<int>(roots_.size());
  // Announces the whole group as one range: with 10 roots in the view and 3 waiting, rows 10 to
  // 12. Nodes already under the waiting roots come into view with them.
  model_->beginInsertRows(QModelIndex(), first, first + static_cast<int>(waitingRoots_.size()) - 1);
  for (TreeNode* root : waitingRoots_) {
    root->waiting_ = false;
    root->row_ = static_cast<int>(roots_.size());
    roots_.push_back(root);
  }
  waitingRoots_.clear();
  model_->endInsertRows();
}

void TreeView::EndBatch() {
  JoinWaitingRoots();
  batching_ = false;
}

void TreeView::Clear() {
  ForgetLookUps();
  model_->beginResetModel();
  waitingRoots_.clear();
  roots_.clear();
  byKey_.Clear();
  std::vector<TreeNode*> gone;
  gone.swap(nodes_);
  model_->endResetModel();
  // The nodes are destroyed only after the reset has ended, since until then the view may hold
  // indexes that carry their pointers.
  for (TreeNode* node : gone) node->~TreeNode();
  // Every place is free again: the next fill starts at the first block.
  chars_.clear();
  charsLeft_ = 0;
  freeSlots_.clear();
  blockAt_ = 0;
  blockUsed_ = 0;
}

// One seed serves filing, finding and erasing, so a key hashes alike in all three.
size_t TreeView::KeyIndex::HashOf(QStringView key) { return qHash(key, QHashSeed::globalSeed()); }

TreeNode* TreeView::KeyIndex::Find(QStringView key, size_t hash) const {
  // An unused table may have no slots at all, and Home needs at least one.
  if (used_ == 0) return nullptr;
  // Steps from the home slot, wrapping at the end, until it meets the key or a free slot. The loop
  // ends because Reserve keeps at least half the slots free.
  for (size_t i = Home(hash);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.node) return nullptr;
    if (slot.hash == hash && slot.node->KeyView() == key) return slot.node;
  }
}

void TreeView::KeyIndex::Insert(TreeNode* node, size_t hash) {
  Reserve(used_ + 1);
  size_t i = Home(hash);
  while (slots_[i].node) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = Slot{hash, node};
  ++used_;
}

void TreeView::KeyIndex::Erase(const TreeNode* node) {
  if (used_ == 0) return;
  const size_t mask = slots_.size() - 1;
  size_t gap = Home(HashOf(node->KeyView()));
  while (slots_[gap].node != node) {
    if (!slots_[gap].node) return;  // not filed
    gap = (gap + 1) & mask;
  }
  // Later nodes of the run move back into the gap when the gap lies on
  // their way from their home, so that every look-up still meets them.
  for (size_t i = (gap + 1) & mask; slots_[i].node; i = (i + 1) & mask) {
    const size_t home = Home(slots_[i].hash);
    // The entry at i may move if its home is at or before the gap, counting around the table. With
    // 16 slots and the gap at 4, an entry at 5 with home 3 moves (2 >= 1), but one with home 5
    // stays (0 < 1). Moving the latter would put it before its home, where Find never looks.
    if (((i - home) & mask) >= ((i - gap) & mask)) {
      slots_[gap] = slots_[i];
      gap = i;
    }
  }
  slots_[gap] = Slot{};
  --used_;
}

// Doubles from 16 until the table has two slots per node: 8 nodes fit in 16 slots, a ninth makes
// it 32. Entries are placed again by their stored hashes, without reading keys.
void TreeView::KeyIndex::Reserve(size_t count) {
  size_t size = slots_.empty() ? 16 : slots_.size();
  while (size < count * 2) size *= 2;
  if (size == slots_.size()) return;
  std::vector<Slot> old(size);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (!slot.node) continue;
    size_t i = Home(slot.hash);
    while (slots_[i].node) i = (i + 1) & (size - 1);
    slots_[i] = slot;
  }
}

void TreeView::KeyIndex::Clear() {
  if (used_ > 0) std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
}

TreeNode* TreeView::SelectedItem() const {
  const QModelIndex current = currentIndex();
  // The current item can be unselected, for instance after the selection alone was cleared, so
  // both are checked.
  return current.isValid() && selectionModel()->isSelected(current) ? NodeAt(current) : nullptr;
}

void TreeView::SetSelectedItem(TreeNode* node) {
  const QModelIndex index = ModelIndexOf(node);
  if (index.isValid()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    // Null and waiting nodes both come here. The current item and the selection are separate in
    // Qt, so each is cleared.
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    clearSelection();
  }
}

void TreeView::SetImageList(ImageList* images) {
  images_ = images;
  // Cleared here because the new list's generation could equal the old one's, and PictureFor would
  // then go on serving the old pictures.
  pictures_.clear();
  if (images_) setIconSize(images_->ImageSize());
  // The pictures are taken from the list as the nodes are drawn.
  viewport()->update();
}

QIcon TreeView::PictureFor(const QString& imageKey) const {
  if (!images_ || imageKey.isEmpty()) return QIcon();
  // Many nodes show one picture: each key is looked up in the list once
  // and every node shares the same icon, until the list changes.
  if (images_->Generation() != picturesGeneration_) {
    pictures_.clear();
    picturesGeneration_ = images_->Generation();
  }
  auto it = pictures_.constFind(imageKey);
  if (it == pictures_.constEnd()) it = pictures_.insert(imageKey, images_->Picture(imageKey));
  return *it;
}

void TreeView::SortLevel(std::vector<TreeNode*>& level) {
  // The sort is stable, so nodes with equal texts keep their earlier order among themselves.
  std::stable_sort(level.begin(), level.end(),
                   [](const TreeNode* a, const TreeNode* b) { return a->TextView() < b->TextView(); });
  for (size_t i = 0; i < level.size(); ++i) {
    level[i]->row_ = static_cast<int>(i);
    SortLevel(level[i]->children_);
  }
}

void TreeView::SetSorted(bool sorted) {
  sorted_ = sorted;
  // Turning sorting off keeps the present order; only later additions go by position again.
  if (!sorted) return;
  // The view keeps its selection and open nodes across the new order.
  emit model_->layoutAboutToBeChanged();
  // Read after layoutAboutToBeChanged, when the view has stored its selection and open nodes as
  // persistent indexes.
  const QModelIndexList before = model_->persistentIndexList();
  SortLevel(roots_);
  QModelIndexList after;
  after.reserve(before.size());
  // Each old index still carries its node, whose row_ now holds the new place: a node that went
  // from row 4 to row 0 gets an index with row 0. The two lists must match entry by entry.
  for (const QModelIndex& index : before) after << model_->IndexOf(NodeAt(index));
  model_->changePersistentIndexList(before, after);
  emit model_->layoutChanged();
}

}  // namespace veltrane
