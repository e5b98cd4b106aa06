#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <functional>
#include <map>

#include "platform/ui/control_error.h"
#include "platform/ui/image_list.h"
#include "support/qt_app.h"

using namespace veltrane;

namespace {

QIcon Swatch(Qt::GlobalColor color) {
  QPixmap pix(16, 16);
  pix.fill(color);
  return QIcon(pix);
}

class TreeViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&tree, &TreeView::NodeClick, [this](TreeNode* node) { clicked.push_back(node); });
    // Suppliers
    //   S1 Acme       (O1, O2)
    //   S2 Brill      (O3)
    // Archive
    tree.Add("", tvwLast, "ROOT", "Suppliers");
    tree.Add("ROOT", tvwChild, "S1", "Acme");
    tree.Add("ROOT", tvwChild, "S2", "Brill");
    tree.Add("S1", tvwChild, "O1", "Order 1");
    tree.Add("S1", tvwChild, "O2", "Order 2");
    tree.Add("S2", tvwChild, "O3", "Order 3");
    tree.Add("", tvwLast, "ARCH", "Archive");
  }

  // The application must exist before the widget is built.
  struct App {
    App() { test::EnsureQtApp(); }
  } app;
  TreeView tree;
  std::vector<TreeNode*> clicked;
};

TEST_F(TreeViewTest, NodesByIndexInAddOrderAndByKey) {
  ASSERT_EQ(tree.Count(), 7);
  EXPECT_EQ(tree.Node(1)->Key(), "ROOT");
  EXPECT_EQ(tree.Node(4)->Text(), "Order 1");
  EXPECT_EQ(tree.Node(7)->Key(), "ARCH");
  EXPECT_EQ(tree.Node(0), nullptr);
  EXPECT_EQ(tree.Node(8), nullptr);
  EXPECT_EQ(tree.NodeByKey("O3")->Text(), "Order 3");
  EXPECT_EQ(tree.NodeByKey("O3")->Index(), 6);
  EXPECT_EQ(tree.NodeByKey("nope"), nullptr);
}

TEST_F(TreeViewTest, FamilyLinks) {
  TreeNode* s1 = tree.NodeByKey("S1");
  TreeNode* s2 = tree.NodeByKey("S2");
  EXPECT_EQ(s1->Children(), 2);
  EXPECT_EQ(s1->Child()->Key(), "O1");
  EXPECT_EQ(s1->Child()->Next()->Key(), "O2");
  EXPECT_EQ(s1->Child()->Next()->Next(), nullptr);
  EXPECT_EQ(s1->Next(), s2);
  EXPECT_EQ(s2->Previous(), s1);
  EXPECT_EQ(s2->FirstSibling(), s1);
  EXPECT_EQ(s1->LastSibling(), s2);
  EXPECT_EQ(s1->Parent()->Key(), "ROOT");
  EXPECT_EQ(tree.NodeByKey("O3")->Root()->Key(), "ROOT");
  EXPECT_EQ(tree.NodeByKey("ROOT")->Parent(), nullptr);
  // Root-level siblings
  EXPECT_EQ(tree.NodeByKey("ROOT")->Next()->Key(), "ARCH");
  EXPECT_EQ(tree.NodeByKey("ARCH")->FirstSibling()->Key(), "ROOT");
  EXPECT_EQ(tree.NodeByKey("O3")->Child(), nullptr);
}

TEST_F(TreeViewTest, RelationshipsPlaceTheNewNode) {
  tree.Add("S2", tvwPrevious, "S15", "Between");
  tree.Add("S1", tvwFirst, "S0", "First");
  tree.Add("S1", tvwNext, "S12", "After Acme");
  tree.Add("S1", tvwLast, "S9", "Last");
  tree.Add("", tvwFirst, "TOP", "Top");
  QStringList order;
  for (TreeNode* n = tree.NodeByKey("ROOT")->Child(); n; n = n->Next()) order << n->Key();
  EXPECT_EQ(order, QStringList({"S0", "S1", "S12", "S15", "S2", "S9"}));
  EXPECT_EQ(tree.NodeByKey("ROOT")->FirstSibling()->Key(), "TOP");
  EXPECT_EQ(tree.NodeByKey("S9")->Index(), 11) << "Index is the add order, not the position";
}

TEST_F(TreeViewTest, DuplicateKeyIsAnErrorAndChangesNothing) {
  try {
    tree.Add("ROOT", tvwChild, "S1", "Second Acme");
    FAIL() << "a duplicate key was accepted";
  } catch (const ControlError& e) { EXPECT_EQ(e.Number(), kErrKeyNotUnique); }
  EXPECT_EQ(tree.Count(), 7);
  EXPECT_EQ(tree.NodeByKey("ROOT")->Children(), 2);
  EXPECT_EQ(tree.NodeByKey("S1")->Text(), "Acme");

  EXPECT_THROW(tree.Add("missing", tvwChild, "X", "x"), ControlError);
  EXPECT_EQ(tree.Count(), 7);
  // Nodes without a key are fine, any number of them.
  tree.Add("ARCH", tvwChild, "", "loose");
  tree.Add("ARCH", tvwChild, "", "loose");
  EXPECT_EQ(tree.NodeByKey("ARCH")->Children(), 2);
}

TEST_F(TreeViewTest, RemoveTakesTheSubtreeAndRenumbers) {
  tree.Remove("S1");
  EXPECT_EQ(tree.Count(), 4);
  EXPECT_EQ(tree.NodeByKey("O1"), nullptr);
  EXPECT_EQ(tree.NodeByKey("S2")->Index(), 2);
  EXPECT_EQ(tree.NodeByKey("ROOT")->Child()->Key(), "S2");
  tree.Add("ROOT", tvwChild, "S1", "Acme again");  // its key is free again
  EXPECT_EQ(tree.Count(), 5);

  tree.Clear();
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.NodeByKey("S2"), nullptr);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(TreeViewTest, NodeClickOnlyFromTheUser) {
  tree.NodeByKey("S2")->SetSelected(true);
  EXPECT_EQ(tree.SelectedItem()->Key(), "S2");
  EXPECT_TRUE(tree.NodeByKey("S2")->Selected());
  tree.SetSelectedItem(tree.NodeByKey("S1"));
  tree.NodeByKey("S1")->SetExpanded(true);
  EXPECT_TRUE(tree.NodeByKey("S1")->Expanded());
  EXPECT_TRUE(clicked.empty());

  tree.resize(300, 300);
  tree.show();
  tree.expandAll();
  QApplication::processEvents();

  tree.setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(&tree, &down);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0]->Key(), "O1");

  const QPoint at = tree.visualItemRect(tree.NodeByKey("O3")).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(tree.viewport(), &release);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[1]->Key(), "O3");
  EXPECT_EQ(tree.SelectedItem()->Key(), "O3");
}

TEST_F(TreeViewTest, PicturesComeFromTheLinkedImageList) {
  ImageList images;
  images.Add("closed", Swatch(Qt::red));
  images.Add("open", Swatch(Qt::green));
  TreeNode* node = tree.Add("ARCH", tvwChild, "A1", "Old order", "closed");
  EXPECT_EQ(node->Image(), "closed");
  EXPECT_TRUE(node->icon(0).isNull()) << "no list linked yet";
  tree.SetImageList(&images);
  EXPECT_EQ(node->icon(0).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
  node->SetImage("open");
  EXPECT_EQ(node->icon(0).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));
  node->SetImage("no such picture");
  EXPECT_TRUE(node->icon(0).isNull());
}

TEST_F(TreeViewTest, PicturesFollowTheListWhenItChanges) {
  ImageList images;
  images.Add("closed", Swatch(Qt::red));
  tree.SetImageList(&images);
  const auto colourOf = [](TreeNode* node) { return node->icon(0).pixmap(16).toImage().pixelColor(8, 8); };
  TreeNode* first = tree.Add("ARCH", tvwChild, "A1", "Old order", "open");
  EXPECT_TRUE(first->icon(0).isNull()) << "not in the list yet";
  images.Add("open", Swatch(Qt::green));
  TreeNode* second = tree.Add("ARCH", tvwChild, "A2", "Newer order", "open");
  EXPECT_EQ(colourOf(second), QColor(Qt::green));

  images.Remove(images.IndexOf("closed"));
  images.Add("closed", Swatch(Qt::blue));  // the same key, another picture
  EXPECT_EQ(colourOf(tree.Add("ARCH", tvwChild, "A3", "Closed order", "closed")), QColor(Qt::blue));
}

TEST_F(TreeViewTest, ARemovedParentIsNotFoundByItsKeyAgain) {
  // Several nodes in a row under one parent, then the parent goes and
  // another node takes its key: children go under the new one.
  tree.Add("S1", tvwChild, "O4", "Order 4");
  tree.Remove("S1");
  EXPECT_THROW(tree.Add("S1", tvwChild, "O5", "Order 5"), ControlError);
  TreeNode* parent = tree.Add("ARCH", tvwChild, "S1", "Acme again");
  TreeNode* child = tree.Add("S1", tvwChild, "O5", "Order 5");
  EXPECT_EQ(child->Parent(), parent);
  tree.Clear();
  EXPECT_THROW(tree.Add("S1", tvwChild, "O6", "Order 6"), ControlError);
}

TEST_F(TreeViewTest, NotSortedUnlessAsked) {
  tree.Add("", tvwLast, "B", "Beta");
  tree.Add("", tvwLast, "A", "Alpha");
  EXPECT_FALSE(tree.Sorted());
  EXPECT_EQ(tree.topLevelItem(3)->text(0), "Alpha");
  tree.SetSorted(true);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "Alpha");
}

TEST(ImageList, PicturesByKeyAndIndex) {
  test::EnsureQtApp();
  ImageList images;
  EXPECT_EQ(images.Add("red", Swatch(Qt::red)), 1);
  EXPECT_EQ(images.Add(Swatch(Qt::blue)), 2);
  EXPECT_EQ(images.Add("green", Swatch(Qt::green)), 3);
  EXPECT_EQ(images.Count(), 3);
  EXPECT_EQ(images.KeyAt(3), "green");
  EXPECT_EQ(images.KeyAt(2), "");
  EXPECT_EQ(images.IndexOf("green"), 3);
  EXPECT_EQ(images.Picture("green").pixmap(16).toImage().pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(images.Picture(2).pixmap(16).toImage().pixelColor(1, 1), QColor(Qt::blue));
  EXPECT_TRUE(images.Picture("purple").isNull());
  EXPECT_TRUE(images.Picture(0).isNull());
  EXPECT_TRUE(images.Picture(4).isNull());
  EXPECT_THROW(images.Add("red", Swatch(Qt::black)), ControlError);
  EXPECT_EQ(images.Count(), 3);
}

}  // namespace

// Nodes added in a batch join the tree when it ends, in the order they were
// added, with everything under them; a root put first, or a sibling placed
// beside a root, lets the waiting ones in first so the order holds.
TEST(TreeViewBatch, NodesJoinTheTreeInOrderWhenTheBatchEnds) {
  veltrane::test::EnsureQtApp();
  TreeView tree;
  tree.Add("", tvwLast, "A", "A");
  {
    TreeView::Batch batch(tree);
    tree.Add("", tvwLast, "B", "B");
    tree.Add("B", tvwChild, "B1", "B1");
    tree.Add("", tvwLast, "C", "C");
    EXPECT_EQ(tree.topLevelItemCount(), 1) << "the batch's roots wait";
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.NodeByKey("B")->Children(), 1);
    tree.Add("C", tvwNext, "D", "D");  // beside a waiting root
    tree.Add("", tvwLast, "E", "E");
    tree.Remove("E");
  }
  QStringList roots;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) roots << tree.topLevelItem(i)->text(0);
  EXPECT_EQ(roots, (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(tree.NodeByKey("B1")->parent(), tree.NodeByKey("B"));
  EXPECT_EQ(tree.Node(4)->Text(), "C");

  // A tree cleared in a batch drops the roots that were waiting.
  {
    TreeView::Batch batch(tree);
    tree.Add("", tvwLast, "F", "F");
    tree.Clear();
    tree.Add("", tvwLast, "G", "G");
  }
  EXPECT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.Count(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "G");
}

namespace {

// What the view reads agrees with the nodes: every level's rows are the
// node's children in order, and each row leads back to its parent.
void ExpectViewMatchesNodes(const TreeView& tree) {
  const QAbstractItemModel* model = tree.model();
  std::function<void(const QModelIndex&, const std::vector<TreeNode*>&)> walk =
      [&](const QModelIndex& parent, const std::vector<TreeNode*>& level) {
        ASSERT_EQ(model->rowCount(parent), static_cast<int>(level.size()));
        for (int row = 0; row < static_cast<int>(level.size()); ++row) {
          const QModelIndex index = model->index(row, 0, parent);
          ASSERT_TRUE(index.isValid());
          EXPECT_EQ(index.data().toString(), level[size_t(row)]->Text());
          EXPECT_EQ(model->parent(index), parent) << level[size_t(row)]->Text().toStdString();
          std::vector<TreeNode*> children;
          for (TreeNode* c = level[size_t(row)]->Child(); c; c = c->Next()) children.push_back(c);
          walk(index, children);
        }
      };
  std::vector<TreeNode*> roots;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) roots.push_back(tree.topLevelItem(i));
  walk(QModelIndex(), roots);
}

}  // namespace

// Adding beside, before and under nodes, removing from the middle and
// clearing: the view always draws what the nodes say, and a cleared tree
// refilled past the size it had keeps every key and index straight.
TEST_F(TreeViewTest, TheViewFollowsEveryChangeAndARefillKeepsKeysStraight) {
  tree.Add("S1", tvwPrevious, "S0", "Before Acme");
  tree.Add("O1", tvwNext, "O15", "Order 1.5");
  tree.Add("", tvwFirst, "TOP", "Top");
  ExpectViewMatchesNodes(tree);
  tree.Remove("O1");
  tree.Remove("S0");
  ExpectViewMatchesNodes(tree);
  EXPECT_EQ(tree.NodeByKey("O15")->Previous(), nullptr);
  EXPECT_EQ(tree.NodeByKey("S1")->Previous(), nullptr);

  // Places freed by removed nodes are taken again.
  TreeNode* again = tree.Add("S2", tvwChild, "O9", "Order 9");
  EXPECT_EQ(again->Index(), tree.Count()) << "the newest node comes last in the add order";
  ExpectViewMatchesNodes(tree);

  for (int fill = 0; fill < 2; ++fill) {
    tree.Clear();
    {
      TreeView::Batch batch(tree);
      for (int g = 0; g < 30; ++g) {
        const QString group = QStringLiteral("G%1").arg(g);
        tree.Add("", tvwLast, group, group);
        for (int i = 0; i < 200 + fill * 100; ++i) {
          tree.Add(group, tvwChild, group + '.' + QString::number(i), QStringLiteral("item %1").arg(i));
        }
      }
    }
    const int perGroup = 201 + fill * 100;
    ASSERT_EQ(tree.Count(), 30 * perGroup);
    for (int index : {1, perGroup, perGroup + 2, tree.Count()}) {
      TreeNode* node = tree.Node(index);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(tree.NodeByKey(node->Key()), node);
      EXPECT_EQ(node->Index(), index);
    }
    EXPECT_EQ(tree.NodeByKey("G29.5")->Parent()->Key(), "G29");
    EXPECT_EQ(tree.NodeByKey("G7")->Children(), perGroup - 1);
  }
  ExpectViewMatchesNodes(tree);
}

// A sorted tree orders every level by text, keeps the node the user had
// picked and the open groups, and puts later nodes in their place.
TEST_F(TreeViewTest, SortingKeepsThePickedNodeAndTheOpenGroups) {
  tree.Add("S1", tvwChild, "O0", "Order 0");  // after "Order 2": out of order
  tree.Add("", tvwLast, "B", "Beta");
  tree.NodeByKey("ROOT")->SetExpanded(true);
  tree.NodeByKey("S1")->SetExpanded(true);
  tree.SetSelectedItem(tree.NodeByKey("O2"));

  tree.SetSorted(true);
  QStringList roots, acme;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) roots << tree.topLevelItem(i)->Text();
  for (TreeNode* n = tree.NodeByKey("S1")->Child(); n; n = n->Next()) acme << n->Text();
  EXPECT_EQ(roots, QStringList({"Archive", "Beta", "Suppliers"}));
  EXPECT_EQ(acme, QStringList({"Order 0", "Order 1", "Order 2"}));
  EXPECT_EQ(tree.SelectedItem(), tree.NodeByKey("O2"));
  EXPECT_TRUE(tree.NodeByKey("ROOT")->Expanded());
  EXPECT_TRUE(tree.NodeByKey("S1")->Expanded());
  EXPECT_FALSE(tree.NodeByKey("S2")->Expanded());
  ExpectViewMatchesNodes(tree);

  tree.Add("", tvwLast, "AL", "Alpha");
  tree.Add("S1", tvwChild, "OM", "Order -");
  EXPECT_EQ(tree.topLevelItem(0)->Text(), "Alpha");
  EXPECT_EQ(tree.NodeByKey("S1")->Child()->Key(), "OM");
  ExpectViewMatchesNodes(tree);
}

// A double click where a node is drawn tells which node; a greyed node
// cannot be selected: the node picked before stays selected.
TEST_F(TreeViewTest, DoubleClickNamesTheNodeAndGreyedNodesStayUnpicked) {
  std::vector<TreeNode*> doubled;
  QObject::connect(&tree, &TreeView::NodeDblClick, [&](TreeNode* node) { doubled.push_back(node); });
  tree.NodeByKey("O2")->setFlags(tree.NodeByKey("O2")->flags() & ~Qt::ItemIsEnabled);
  tree.resize(300, 300);
  tree.show();
  tree.expandAll();
  QApplication::processEvents();

  const auto send = [&](QEvent::Type type, const TreeNode* node) {
    const QPoint at = tree.visualItemRect(node).center();
    QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &event);
  };
  for (const char* key : {"O3", "O2"}) {
    const TreeNode* node = tree.NodeByKey(key);
    send(QEvent::MouseButtonPress, node);
    send(QEvent::MouseButtonRelease, node);
    send(QEvent::MouseButtonDblClick, node);
    send(QEvent::MouseButtonRelease, node);
  }
  ASSERT_FALSE(doubled.empty());
  EXPECT_EQ(doubled[0]->Key(), "O3");
  EXPECT_EQ(tree.SelectedItem()->Key(), "O3");
  ASSERT_FALSE(clicked.empty());
  EXPECT_EQ(clicked[0]->Key(), "O3");
}

// Keys and texts through many removals and renames: every node is found by
// its key and reads its own text, a removed key is free again, and a text
// taken from a node stays whole when the tree is cleared and refilled.
TEST(TreeViewKeys, EveryNodeKeepsItsKeyAndTextThroughRemovalsAndRenames) {
  veltrane::test::EnsureQtApp();
  TreeView tree;
  std::map<QString, QString> expected;  // key -> text
  const auto add = [&](const QString& parent, const QString& key, const QString& text) {
    tree.Add(parent, parent.isEmpty() ? tvwLast : tvwChild, key, text);
    expected[key] = text;
  };
  const auto check = [&](const char* when) {
    ASSERT_EQ(static_cast<size_t>(tree.Count()), expected.size()) << when;
    for (const auto& [key, text] : expected) {
      const TreeNode* node = tree.NodeByKey(key);
      ASSERT_NE(node, nullptr) << when << ": " << key.toStdString();
      EXPECT_EQ(node->Key(), key) << when;
      EXPECT_EQ(node->Text(), text) << when << ": " << key.toStdString();
    }
  };

  // Item texts that begin their keys (as the main window's tree has them),
  // texts of their own, and empty texts, under groups.
  for (int g = 0; g < 20; ++g) {
    const QString group = QStringLiteral("x GROUP %1").arg(g);
    add(QString(), group, group.mid(2));
    for (int i = 0; i < 150; ++i) {
      const QString text = QStringLiteral("ITEM %1-%2").arg(g).arg(i);
      const QString key =
          i % 3 == 0 ? text + QStringLiteral(" (%1)").arg(g * 1000 + i) : QStringLiteral("k%1.%2").arg(g).arg(i);
      add(group, key, i % 7 == 0 ? QString() : text);
    }
  }
  check("filled");

  // Every third item goes, and five whole groups.
  for (auto it = expected.begin(); it != expected.end();) {
    const bool group = it->first.startsWith(QStringLiteral("x "));
    if (!group && qHash(it->first) % 3 == 0) {
      tree.Remove(it->first);
      it = expected.erase(it);
    } else {
      ++it;
    }
  }
  for (int g = 0; g < 20; g += 4) {
    const QString group = QStringLiteral("x GROUP %1").arg(g);
    tree.Remove(group);
    for (auto it = expected.begin(); it != expected.end();) {
      it = tree.NodeByKey(it->first) ? std::next(it) : expected.erase(it);
    }
  }
  check("after removals");
  EXPECT_EQ(tree.NodeByKey(QStringLiteral("x GROUP 0")), nullptr);
  add(QStringLiteral("x GROUP 1"), QStringLiteral("k0.1"), QStringLiteral("a removed key, used again"));

  // Renamed over and over, longer each time, until the old texts far
  // outweigh the ones read.
  for (int round = 0; round < 6; ++round) {
    for (auto& [key, text] : expected) {
      text = text + QStringLiteral(" renamed");
      tree.NodeByKey(key)->SetText(text);
    }
  }
  check("after renames");

  // A text taken before a clear is the taker's own.
  const QString taken = tree.NodeByKey(QStringLiteral("x GROUP 1"))->Text();
  const QString takenKey = tree.NodeByKey(QStringLiteral("x GROUP 1"))->Key();
  tree.Clear();
  expected.clear();
  // More than the tree ever held, so the refill writes over and past it.
  for (int i = 0; i < 2000; ++i) add(QString(), QStringLiteral("refill %1").arg(i), QStringLiteral("#").repeated(200));
  check("refilled");
  EXPECT_EQ(taken, QStringLiteral("GROUP 1") + QStringLiteral(" renamed").repeated(6));
  EXPECT_EQ(takenKey, QStringLiteral("x GROUP 1"));
}

// A text wider than the tree makes it scroll sideways and is shown whole;
// short texts leave no sideways scroll bar, also after a clear.
TEST(TreeViewWidth, ALongTextScrollsSidewaysRatherThanBeingCut) {
  veltrane::test::EnsureQtApp();
  TreeView tree;
  tree.resize(200, 150);
  tree.show();
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  };
  tree.Add("", tvwLast, "G", "Group");
  tree.Add("G", tvwChild, "S", "short");
  tree.NodeByKey("G")->SetExpanded(true);
  settle();
  EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(tree.columnWidth(0), tree.viewport()->width());

  const QString longText = QStringLiteral("PURCHASE ORDER PO0000012 FOR THE NORTH PUMP HOUSE AND ITS SPARES");
  tree.Add("G", tvwChild, "L", longText);
  settle();
  const int textWidth = tree.fontMetrics().horizontalAdvance(longText);
  EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
  tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->maximum());
  settle();
  const QRect row = tree.visualItemRect(tree.NodeByKey("L"));
  EXPECT_GE(row.width(), textWidth) << "the row is as wide as its text";
  EXPECT_LE(row.right(), tree.viewport()->width()) << "scrolled to its end, the row ends in the view";

  tree.Clear();
  tree.Add("", tvwLast, "A", "a");
  settle();
  EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);
}
