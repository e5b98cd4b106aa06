#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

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
