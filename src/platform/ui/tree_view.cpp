#include "platform/ui/tree_view.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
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

  QModelIndex parent(const QModelIndex& child) const override {
    const TreeNode* node = TreeView::NodeAt(child);
    if (!node || !node->parent_) return QModelIndex();
    return IndexOf(node->parent_);
  }

  int rowCount(const QModelIndex& parent) const override {
    if (parent.column() > 0) return 0;
    return static_cast<int>(Level(parent).size());
  }

  int columnCount(const QModelIndex&) const override { return 1; }

  QVariant data(const QModelIndex& index, int role) const override {
    const TreeNode* node = TreeView::NodeAt(index);
    if (!node) return QVariant();
    if (role == Qt::DisplayRole) return node->text_;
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
  const std::vector<TreeNode*>& Level(const QModelIndex& parent) const {
    TreeNode* node = TreeView::NodeAt(parent);
    return node ? node->children_ : tree_->roots_;
  }

  TreeView* tree_;
};

void TreeNode::SetText(const QString& text) {
  text_ = text;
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

bool TreeNode::Shown() const { return !Root()->waiting_; }

TreeNode* TreeNode::SiblingAt(int row) const {
  if (waiting_ || row < 0) return nullptr;
  const std::vector<TreeNode*>& level = parent_ ? parent_->children_ : tree_->roots_;
  return row < static_cast<int>(level.size()) ? level[size_t(row)] : nullptr;
}

TreeNode* TreeNode::LastSibling() const {
  if (waiting_) return nullptr;
  const std::vector<TreeNode*>& level = parent_ ? parent_->children_ : tree_->roots_;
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
    tree_->SetSelectedItem(nullptr);
  }
}

union TreeView::NodeSlot {
  NodeSlot() {}
  ~NodeSlot() {}
  TreeNode node;
};

namespace {
constexpr size_t kNodesPerBlock = 4096;
}  // namespace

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

void TreeView::DeleteNode(TreeNode* node) {
  node->~TreeNode();
  freeSlots_.push_back(reinterpret_cast<NodeSlot*>(node));
}

TreeView::TreeView(QWidget* parent) : QTreeView(parent), model_(new TreeModel(this)) {
  setModel(model_);
  setHeaderHidden(true);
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
    if (userInput_ == 0 || !node) return;
    // What the handler does to the tree is code, not the user.
    const int input = std::exchange(userInput_, 0);
    emit NodeClick(node);
    userInput_ = input;
  });
}

TreeView::~TreeView() {
  // The view lets go of its model's indexes before the nodes go.
  setModel(nullptr);
  for (TreeNode* node : nodes_) node->~TreeNode();
}

void TreeView::keyPressEvent(QKeyEvent* event) {
  ++userInput_;
  QTreeView::keyPressEvent(event);
  --userInput_;
}

TreeNode* TreeView::NodeAt(const QModelIndex& index) {
  return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeView::ModelIndexOf(const TreeNode* node) const {
  return node && node->Shown() ? model_->IndexOf(node) : QModelIndex();
}

TreeNode* TreeView::Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                        const QString& text, const QString& imageKey) {
  // The key's place in the index is claimed at once: one look-up both
  // refuses a key in use and files the new node.
  TreeNode** slot = nullptr;
  if (!key.isEmpty()) {
    const qsizetype before = byKey_.size();
    slot = &byKey_[key];
    if (byKey_.size() == before) throw ControlError(kErrKeyNotUnique, "Key is not unique in collection");
  }
  TreeNode* relative = nullptr;
  if (!relativeKey.isEmpty()) {
    // Nodes come in runs under one parent: its look-up serves the whole run.
    if (relativeKey == lastRelativeKey_) {
      relative = lastRelative_;
    } else {
      relative = NodeByKey(relativeKey);
      if (!relative) {
        if (slot) byKey_.remove(key);
        throw ControlError(kErrElementNotFound, "Element not found");
      }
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
      node->row_ = -1;
      waitingRoots_.push_back(node);
    } else {
      Insert(nullptr, static_cast<int>(roots_.size()), node);
    }
  } else if (relationship == tvwChild) {
    Insert(relative, relative->Children(), node);
  } else {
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
  if (slot) *slot = node;
  return node;
}

void TreeView::Insert(TreeNode* parentNode, int position, TreeNode* node) {
  std::vector<TreeNode*>& level = SiblingsOf(parentNode);
  if (sorted_) {
    const auto after = std::upper_bound(level.begin(), level.end(), node->text_,
                                        [](const QString& text, const TreeNode* n) { return text < n->text_; });
    position = static_cast<int>(after - level.begin());
  }
  node->parent_ = parentNode;
  // Under a root still waiting for its batch the view hears of nothing.
  const bool shown = !parentNode || parentNode->Shown();
  if (shown) model_->beginInsertRows(ModelIndexOf(parentNode), position, position);
  level.insert(level.begin() + position, node);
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
  byKey_.reserve(byKey_.size() + more);
}

TreeNode* TreeView::Node(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return nodes_[size_t(index - 1)];
}

TreeNode* TreeView::NodeByKey(const QString& key) const { return byKey_.value(key, nullptr); }

TreeNode* TreeView::topLevelItem(int i) const {
  return i >= 0 && i < topLevelItemCount() ? roots_[size_t(i)] : nullptr;
}

QRect TreeView::visualItemRect(const TreeNode* node) const { return visualRect(ModelIndexOf(node)); }

void TreeView::scrollToItem(const TreeNode* node) { scrollTo(ModelIndexOf(node)); }

int TreeView::IndexOf(const TreeNode* node) const {
  const auto it = std::find(nodes_.begin(), nodes_.end(), node);
  return it == nodes_.end() ? 0 : static_cast<int>(it - nodes_.begin()) + 1;
}

void TreeView::Remove(TreeNode* node) {
  if (!node || IndexOf(node) == 0) return;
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
  for (size_t i = 0; i < gone.size(); ++i)
    gone.insert(gone.end(), gone[i]->children_.begin(), gone[i]->children_.end());
  const std::unordered_set<const TreeNode*> goneSet(gone.begin(), gone.end());
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [&](const TreeNode* n) { return goneSet.count(n) > 0; }),
               nodes_.end());
  for (TreeNode* n : gone) {
    if (!n->key_.isEmpty()) byKey_.remove(n->key_);
    DeleteNode(n);
  }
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
  byKey_.clear();
  std::vector<TreeNode*> gone;
  gone.swap(nodes_);
  model_->endResetModel();
  for (TreeNode* node : gone) node->~TreeNode();
  // Every place is free again: the next fill starts at the first block.
  freeSlots_.clear();
  blockAt_ = 0;
  blockUsed_ = 0;
}

TreeNode* TreeView::SelectedItem() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) ? NodeAt(current) : nullptr;
}

void TreeView::SetSelectedItem(TreeNode* node) {
  const QModelIndex index = ModelIndexOf(node);
  if (index.isValid()) {
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    clearSelection();
  }
}

void TreeView::SetImageList(ImageList* images) {
  images_ = images;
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
  std::stable_sort(level.begin(), level.end(),
                   [](const TreeNode* a, const TreeNode* b) { return a->text_ < b->text_; });
  for (size_t i = 0; i < level.size(); ++i) {
    level[i]->row_ = static_cast<int>(i);
    SortLevel(level[i]->children_);
  }
}

void TreeView::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (!sorted) return;
  // The view keeps its selection and open nodes across the new order.
  emit model_->layoutAboutToBeChanged();
  const QModelIndexList before = model_->persistentIndexList();
  SortLevel(roots_);
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) after << model_->IndexOf(NodeAt(index));
  model_->changePersistentIndexList(before, after);
  emit model_->layoutChanged();
}

}  // namespace veltrane
