#pragma once
// A keyed tree: nodes are added relative to another node (by key) and are
// reached by key or by their 1-based position in the order they were added.
// NodeClick fires only when the user picks a node (mouse or keyboard); code
// that selects a node does not fire it.
//
// The nodes are small records the tree owns; the view reads them through a
// model, so a tree of many nodes costs little more than their texts.

#include <QHash>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QTreeView>
#include <memory>
#include <vector>

namespace veltrane {

class ImageList;
class TreeView;
class TreeModel;

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeNode {
 public:
  TreeNode(const TreeNode&) = delete;
  TreeNode& operator=(const TreeNode&) = delete;

  QString Key() const { return KeyView().toString(); }
  QString Text() const { return TextView().toString(); }
  void SetText(const QString& text);
  // Key of the node's picture in the tree's image list.
  QString Image() const { return image_; }
  void SetImage(const QString& imageKey);
  QString Tag() const { return tag_; }
  void SetTag(const QString& tag) { tag_ = tag; }

  int Children() const { return static_cast<int>(children_.size()); }
  bool Expanded() const;
  void SetExpanded(bool expanded);

  // Neighbours; nullptr where there is none.
  TreeNode* Child() const { return children_.empty() ? nullptr : children_.front(); }
  TreeNode* Next() const { return SiblingAt(row_ + 1); }
  TreeNode* Previous() const { return SiblingAt(row_ - 1); }
  TreeNode* FirstSibling() const { return SiblingAt(0); }
  TreeNode* LastSibling() const;
  TreeNode* Parent() const { return parent_; }
  TreeNode* Root() const;

  // 1-based position in the tree's Nodes collection.
  int Index() const;
  bool Selected() const;
  // Selecting makes the node the tree's selected item; it fires no NodeClick.
  void SetSelected(bool selected);

  // The column-0 spellings of the item widgets this tree once was.
  QString text(int) const { return Text(); }
  QIcon icon(int) const;
  TreeNode* parent() const { return parent_; }
  bool isExpanded() const { return Expanded(); }
  void setExpanded(bool expanded) { SetExpanded(expanded); }
  // A node without Qt::ItemIsEnabled is drawn greyed and cannot be picked.
  Qt::ItemFlags flags() const { return flags_; }
  void setFlags(Qt::ItemFlags flags);

 private:
  friend class TreeView;
  friend class TreeModel;
  TreeNode(TreeView* tree, QStringView key, QStringView text, QString image);
  // Where a key or text lies among the tree's characters.
  struct Chars {
    qsizetype at = 0;
    qsizetype size = 0;
  };
  QStringView KeyView() const;
  QStringView TextView() const;
  // A text that begins the key is read there, not kept twice.
  bool TextInKey() const { return key_.size > 0 && text_.at == key_.at; }
  // The characters the node alone reads.
  qsizetype OwnChars() const { return key_.size + (TextInKey() ? 0 : text_.size); }
  TreeNode* SiblingAt(int row) const;
  // In the view: not a root waiting for its batch to end, nor under one.
  bool Shown() const;

  TreeView* tree_;
  TreeNode* parent_ = nullptr;
  std::vector<TreeNode*> children_;
  int row_ = 0;  // position among its siblings
  bool waiting_ = false;
  Qt::ItemFlags flags_ = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  Chars key_;
  Chars text_;
  QString image_;
  QString tag_;
};

class TreeView : public QTreeView {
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

  // Root nodes in the view, and where a node is drawn.
  int topLevelItemCount() const { return static_cast<int>(roots_.size()); }
  TreeNode* topLevelItem(int i) const;
  QRect visualItemRect(const TreeNode* node) const;
  void scrollToItem(const TreeNode* node);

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

  // A sorted tree keeps every level in order of the nodes' texts.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);

 signals:
  void NodeClick(veltrane::TreeNode* node);
  void NodeDblClick(veltrane::TreeNode* node);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TreeNode;
  friend class TreeModel;
  int IndexOf(const TreeNode* node) const;
  QModelIndex ModelIndexOf(const TreeNode* node) const;
  static TreeNode* NodeAt(const QModelIndex& index);
  std::vector<TreeNode*>& SiblingsOf(TreeNode* parent) { return parent ? parent->children_ : roots_; }
  void Insert(TreeNode* parent, int position, TreeNode* node);
  void Changed(TreeNode* node);
  void SortLevel(std::vector<TreeNode*>& level);
  void ForgetLookUps();
  TreeNode* NewNode(const QString& key, const QString& text, const QString& imageKey);
  void DeleteNode(TreeNode* node);
  // Puts the waiting root nodes into the tree; the batch goes on.
  void JoinWaitingRoots();
  void EndBatch();
  // The column is as wide as the widest row shown so far (at least the
  // view): a longer text makes the tree scroll sideways rather than be cut.
  // Only the rows on screen are measured, once the events of a change have
  // run, so that opening every node of a large tree costs one measure.
  void FitColumnSoon();
  void FitColumn();
  int fittedWidth_ = 0;  // the widest row measured since the tree was cleared
  bool fitPending_ = false;

  TreeModel* model_;
  std::vector<TreeNode*> roots_;  // in the view, in order
  std::vector<TreeNode*> nodes_;  // every node, in the order added
  // Where the nodes live: blocks that a cleared tree keeps for its next
  // fill, so that reloading a large tree asks the heap for no nodes; a
  // removed node's place is taken by the next one added.
  union NodeSlot;
  std::vector<std::unique_ptr<NodeSlot[]>> blocks_;
  size_t blockUsed_ = 0;  // slots taken in blocks_[blockAt_]
  size_t blockAt_ = 0;
  std::vector<NodeSlot*> freeSlots_;
  // The nodes' keys and texts, end to end: like the blocks, a cleared tree
  // keeps the room for its next fill, so a large tree's texts ask the heap
  // for nothing. Characters that no node reads any more are counted, and
  // the rest are moved together once they are the lesser part.
  std::vector<char16_t> chars_;
  size_t charsLeft_ = 0;
  TreeNode::Chars Keep(QStringView text);
  QStringView CharsOf(TreeNode::Chars chars) const { return QStringView(chars_.data() + chars.at, chars.size); }
  void LetGo(qsizetype count);
  // Nodes by key, holding no copy of any key: an open-addressed table of
  // the nodes, each beside its key's hash, so that a look-up reads a key
  // only where the hashes agree, and filing or clearing a large tree is a
  // table write or wipe per node rather than a key copied and let go.
  class KeyIndex {
   public:
    static size_t HashOf(QStringView key);
    // The node filed under `key` (whose hash is `hash`), or nullptr.
    TreeNode* Find(QStringView key, size_t hash) const;
    // Files `node`, whose key no filed node has, under its key's hash.
    void Insert(TreeNode* node, size_t hash);
    void Erase(const TreeNode* node);
    // Makes room for `count` nodes in all.
    void Reserve(size_t count);
    // Forgets every node; the room stays for the next fill.
    void Clear();

   private:
    struct Slot {
      size_t hash = 0;
      TreeNode* node = nullptr;  // nullptr: free
    };
    size_t Home(size_t hash) const { return hash & (slots_.size() - 1); }
    std::vector<Slot> slots_;  // a power of two, at most half taken
    size_t used_ = 0;
  };
  KeyIndex byKey_;
  ImageList* images_ = nullptr;
  mutable QHash<QString, QIcon> pictures_;  // by image key, from images_
  mutable quint64 picturesGeneration_ = 0;  // the list's generation they were taken at
  QString lastRelativeKey_;                 // the last relative's key and node
  TreeNode* lastRelative_ = nullptr;
  bool sorted_ = false;
  int userInput_ = 0;
  bool batching_ = false;
  std::vector<TreeNode*> waitingRoots_;  // until they join the tree
};

}  // namespace veltrane
