#include "platform/ui/tree_view.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "platform/ui/control_error.h"
#include "platform/ui/image_list.h"

namespace veltrane {

TreeNode::TreeNode(TreeView* tree, QString key) : tree_(tree), key_(std::move(key)) {}

void TreeNode::SetImage(const QString& imageKey) {
  image_ = imageKey;
  setIcon(0, tree_->PictureFor(imageKey));
}

int TreeNode::SiblingCount() const { return parent() ? parent()->childCount() : tree_->topLevelItemCount(); }

TreeNode* TreeNode::SiblingAt(int i) const {
  if (i < 0 || i >= SiblingCount()) return nullptr;
  return static_cast<TreeNode*>(parent() ? parent()->child(i) : tree_->topLevelItem(i));
}

int TreeNode::SiblingIndex() const {
  return parent() ? parent()->indexOfChild(const_cast<TreeNode*>(this))
                  : tree_->indexOfTopLevelItem(const_cast<TreeNode*>(this));
}

TreeNode* TreeNode::Child() const { return childCount() > 0 ? static_cast<TreeNode*>(child(0)) : nullptr; }
TreeNode* TreeNode::Next() const { return SiblingAt(SiblingIndex() + 1); }
TreeNode* TreeNode::Previous() const { return SiblingAt(SiblingIndex() - 1); }
TreeNode* TreeNode::FirstSibling() const { return SiblingAt(0); }
TreeNode* TreeNode::LastSibling() const { return SiblingAt(SiblingCount() - 1); }
TreeNode* TreeNode::Parent() const { return static_cast<TreeNode*>(parent()); }

TreeNode* TreeNode::Root() const {
  const TreeNode* node = this;
  while (node->Parent()) node = node->Parent();
  return const_cast<TreeNode*>(node);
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

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item, int) { emit NodeClick(static_cast<TreeNode*>(item)); });
  // Moving with the keyboard picks a node as a click does.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (userInput_ == 0 || !current) return;
    // What the handler does to the tree is code, not the user.
    const int input = std::exchange(userInput_, 0);
    emit NodeClick(static_cast<TreeNode*>(current));
    userInput_ = input;
  });
}

void TreeView::keyPressEvent(QKeyEvent* event) {
  ++userInput_;
  QTreeWidget::keyPressEvent(event);
  --userInput_;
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

  auto* node = new TreeNode(this, key);
  node->setText(0, text);
  // The picture goes on before the node is in the tree, where setting it
  // tells no view.
  if (!imageKey.isEmpty()) node->SetImage(imageKey);
  if (!relative) {
    if (relationship == tvwFirst) {
      JoinWaitingRoots();
      insertTopLevelItem(0, node);
    } else if (batching_) {
      waitingRoots_.push_back(node);
    } else {
      addTopLevelItem(node);
    }
  } else if (relationship == tvwChild) {
    relative->addChild(node);
  } else {
    JoinWaitingRoots();
    QTreeWidgetItem* parentItem = relative->parent();
    int position = 0;
    switch (relationship) {
      case tvwFirst: position = 0; break;
      case tvwLast: position = relative->SiblingCount(); break;
      case tvwNext: position = relative->SiblingIndex() + 1; break;
      case tvwPrevious: position = relative->SiblingIndex(); break;
      case tvwChild: break;
    }
    if (parentItem) {
      parentItem->insertChild(position, node);
    } else {
      insertTopLevelItem(position, node);
    }
  }
  nodes_.push_back(node);
  if (slot) *slot = node;
  return node;
}

void TreeView::Reserve(int more) {
  if (more <= 0) return;
  nodes_.reserve(nodes_.size() + size_t(more));
  byKey_.reserve(byKey_.size() + more);
}

TreeNode* TreeView::Node(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return nodes_[index - 1];
}

TreeNode* TreeView::NodeByKey(const QString& key) const { return byKey_.value(key, nullptr); }

int TreeView::IndexOf(const TreeNode* node) const {
  const auto it = std::find(nodes_.begin(), nodes_.end(), node);
  return it == nodes_.end() ? 0 : static_cast<int>(it - nodes_.begin()) + 1;
}

void TreeView::Forget(TreeNode* node) {
  for (int i = 0; i < node->childCount(); ++i) Forget(static_cast<TreeNode*>(node->child(i)));
  nodes_.erase(std::remove(nodes_.begin(), nodes_.end(), node), nodes_.end());
  if (!node->Key().isEmpty()) byKey_.remove(node->Key());
}

void TreeView::Remove(TreeNode* node) {
  if (!node || IndexOf(node) == 0) return;
  ForgetLookUps();
  waitingRoots_.erase(std::remove(waitingRoots_.begin(), waitingRoots_.end(), node), waitingRoots_.end());
  Forget(node);
  delete node;  // takes the node's children with it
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

TreeView::~TreeView() { qDeleteAll(waitingRoots_); }

void TreeView::JoinWaitingRoots() {
  if (waitingRoots_.empty()) return;
  addTopLevelItems(QList<QTreeWidgetItem*>(waitingRoots_.begin(), waitingRoots_.end()));
  waitingRoots_.clear();
}

void TreeView::EndBatch() {
  JoinWaitingRoots();
  batching_ = false;
}

void TreeView::Clear() {
  ForgetLookUps();
  qDeleteAll(waitingRoots_);
  waitingRoots_.clear();
  nodes_.clear();
  byKey_.clear();
  clear();
}

TreeNode* TreeView::SelectedItem() const {
  QTreeWidgetItem* item = currentItem();
  return item && item->isSelected() ? static_cast<TreeNode*>(item) : nullptr;
}

void TreeView::SetSelectedItem(TreeNode* node) {
  if (node) {
    setCurrentItem(node);
  } else {
    setCurrentItem(nullptr);
    clearSelection();
  }
}

void TreeView::SetImageList(ImageList* images) {
  images_ = images;
  pictures_.clear();
  for (TreeNode* node : nodes_) node->setIcon(0, PictureFor(node->Image()));
  if (images_) setIconSize(images_->ImageSize());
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

void TreeView::SetSorted(bool sorted) {
  sorted_ = sorted;
  setSortingEnabled(sorted);
  if (sorted) sortItems(0, Qt::AscendingOrder);
}

}  // namespace veltrane
