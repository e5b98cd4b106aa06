#pragma once
// A keyed tree: nodes are added relative to another node (by key) and are
// reached by key or by their 1-based position in the order they were added.
// NodeClick fires only when the user picks a node (mouse or keyboard); code
// that selects a node does not fire it.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <vector>

namespace veltrane {

class ImageList;
class TreeView;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeNode : public QTreeWidgetItem {
 public:
  QString Key() const { return key_; }
  QString Text() const { return text(0); }
  void SetText(const QString& text) { setText(0, text); }
  // Key of the node's picture in the tree's image list.
  QString Image() const { return image_; }
  void SetImage(const QString& imageKey);
  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }

  int Children() const { return childCount(); }
  bool Expanded() const { return isExpanded(); }
  void SetExpanded(bool expanded) { setExpanded(expanded); }

  // Neighbours; nullptr where there is none.
  TreeNode* Child() const;
  TreeNode* Next() const;
  TreeNode* Previous() const;
  TreeNode* FirstSibling() const;
  TreeNode* LastSibling() const;
  TreeNode* Parent() const;
  TreeNode* Root() const;

  // 1-based position in the tree's Nodes collection.
  int Index() const;
  bool Selected() const;
  // Selecting makes the node the tree's selected item; it fires no NodeClick.
  void SetSelected(bool selected);

 private:
  friend class TreeView;
  TreeNode(TreeView* tree, QString key);
  int SiblingCount() const;
  TreeNode* SiblingAt(int i) const;
  int SiblingIndex() const;

  TreeView* tree_;
  QString key_;
  QString image_;
  QString tag_;
};

class TreeView : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TreeView(QWidget* parent = nullptr);
  ~TreeView() override;

  // Adds a node. With an empty relativeKey the node goes to the root level
  // (first or last by `relationship`, last otherwise). A key already in the
  // tree raises ControlError(kErrKeyNotUnique); an unknown relativeKey
  // raises ControlError(kErrElementNotFound). An empty key is allowed: the
  // node is then reached by index only.
  TreeNode* Add(const QString& relativeKey, TreeRelationship relationship, const QString& key, const QString& text,
                const QString& imageKey = QString());

  int Count() const { return static_cast<int>(nodes_.size()); }
  // Makes room for `more` nodes beyond those in the tree, so that adding a
  // large tree grows its look-ups once.
  void Reserve(int more);
  // By 1-based index; nullptr when out of range.
  TreeNode* Node(int index) const;
  // nullptr when no node has the key.
  TreeNode* NodeByKey(const QString& key) const;
  bool Exists(const QString& key) const { return NodeByKey(key) != nullptr; }

  // Removes a node with everything under it.
  void Remove(TreeNode* node);
  void Remove(const QString& key);
  void Clear();

  TreeNode* SelectedItem() const;
  // Selects a node (nullptr selects none) without firing NodeClick.
  void SetSelectedItem(TreeNode* node);

  // The list the nodes' Image keys refer to (not owned).
  ImageList* GetImageList() const { return images_; }
  void SetImageList(ImageList* images);
  QIcon PictureFor(const QString& imageKey) const;

  // A batch of additions: root nodes added last wait outside the tree, with
  // everything added under them, and join it together when the batch ends
  // (one change for the view instead of one per node). Within a batch, root
  // nodes are reached by key or index only; their siblings once it ends.
  class Batch {
   public:
    explicit Batch(TreeView& tree) : tree_(tree) { tree_.batching_ = true; }
    ~Batch() { tree_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    TreeView& tree_;
  };

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

 signals:
  void NodeClick(veltrane::TreeNode* node);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class TreeNode;
  int IndexOf(const TreeNode* node) const;
  void Forget(TreeNode* node);
  void ForgetLookUps();
  // Puts the waiting root nodes into the tree; the batch goes on.
  void JoinWaitingRoots();
  void EndBatch();

  std::vector<TreeNode*> nodes_;
  QHash<QString, TreeNode*> byKey_;
  ImageList* images_ = nullptr;
  mutable QHash<QString, QIcon> pictures_;  // by image key, from images_
  mutable quint64 picturesGeneration_ = 0;  // the list's generation they were taken at
  QString lastRelativeKey_;                 // the last relative's key and node
  TreeNode* lastRelative_ = nullptr;
  bool sorted_ = false;
  int userInput_ = 0;
  bool batching_ = false;
  std::vector<QTreeWidgetItem*> waitingRoots_;  // owned until they join the tree
};

}  // namespace veltrane
