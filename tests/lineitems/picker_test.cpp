/*
 * Drives the part picker's tree from load to pick: parts are grouped under suppliers, searched,
 * and copied into the line window when one is double-clicked. A test opens a line window, builds a
 * picker on it, then reads the nodes of TV1 or calls the picker's handlers directly, without a
 * modal loop. Answers and message boxes are scripted on ui before the call that asks for them. The
 * line is declared before its picker, so the picker is destroyed first.
 */
#include "line_fixture.h"

#include <QApplication>
#include <QKeyEvent>

#include "lineitems/inventory_reads.h"
#include "lineitems/part_entry.h"
#include "lineitems/part_hierarchy.h"
#include "lineitems/ui/frm_generic_hier.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

// A QString, so that a plain literal can be joined to it with +.
const QString kDot = QString(kMiddleDot);

class Picker : public LineItemTest {
 protected:
  // The tree is loaded by an explicit call and the window is not shown, so the nodes can be read
  // as soon as this returns.
  std::unique_ptr<frmGenericHier> Build(frmLineItem& line) {
    auto picker = std::make_unique<frmGenericHier>(&line);
    picker->LoadHierarchyView();
    return picker;
  }
  // Nodes are numbered from 1 up to and including Count(). One without a parent is a supplier
  // group, and the texts come out in node order, so the expected lists check the order of the
  // groups too.
  static QStringList Roots(const TreeView* tree) {
    QStringList texts;
    for (int i = 1; i <= tree->Count(); ++i) {
      if (!tree->Node(i)->Parent()) texts << tree->Node(i)->Text();
    }
    return texts;
  }
  // Walks from the first child along its siblings. A null group gives an empty list, so a wrong
  // key shows up as a failed comparison and not as a crash.
  static QStringList ChildrenOf(const TreeView* tree, const QString& key) {
    QStringList texts;
    const TreeNode* group = tree->NodeByKey(key);
    for (TreeNode* c = group ? group->Child() : nullptr; c; c = c->Next()) texts << c->Text();
    return texts;
  }
};

}  // namespace

// The number in a group's text counts its entries, not its distinct parts: PMP-10 stands twice
// under ACME SUPPLY, once as M and once as V, which with BLT-2 and OLD-1 makes 4. Group keys are
// an X and the name in capitals, even where the text shown is in mixed case.
TEST_F(Picker, GroupsPartsBySupplierWithCountsAndTheNoSupplierGroupFirst) {
  auto line = Open(0);
  auto picker = Build(*line);
  const TreeView* tree = picker->TV1;
  EXPECT_EQ(picker->Label7->text(), "Item Hierarchy (By Supplier)");
  EXPECT_EQ(Roots(tree), (QStringList{"(No Supplier) (1)", "ACME SUPPLY (4)", "ZED PARTS (1)"}));
  EXPECT_EQ(ChildrenOf(tree, "X(NO SUPPLIER)"), QStringList{"GLV-1 : Gloves " + kDot + " [V @ 0.00]"});
  EXPECT_EQ(ChildrenOf(tree, "XACME SUPPLY"),
            (QStringList{"BLT-2 : Belt " + kDot + " [V @ 7.00]", "OLD-1 : Old part " + kDot + " [M @ 1.00]",
                         "PMP-10 : Pump seal " + kDot + " [M @ 12.50]", "PMP-10 : Pump seal " + kDot + " [V @ 13.00]"}))
      << "the inactive link is left out; the inactive part stays";
  const TreeNode* gloves = tree->NodeByKey("X(NO SUPPLIER)")->Child();
  EXPECT_EQ(gloves->Image(), "PARTCONSUME") << "ACTIVE ' con ' is a consumable";
  // The second child is OLD-1, the inactive part that stays in the tree.
  EXPECT_EQ(tree->NodeByKey("XACME SUPPLY")->Child()->Next()->Image(), "PARTINACTIVE");
}

TEST_F(Picker, RowsThatCannotBePlacedGetAGroupInsteadOfFailingTheTree) {
  // A link whose active flag is empty (Null) to a company with no active
  // link, and a company name that differs only in case and trailing blanks.
  AddPart("NUT-5", "Nut", "YES", "EA", "USD", "YES", "");
  AddLink("NUT-5", "LOOSE LINK CO", QVariant(), "2", "LL-NUT5", "", QVariant());
  // This name has to fold into ACME SUPPLY, taking its count from 4 to 5 instead of making a fifth
  // group.
  AddLink("NUT-5", "acme supply  ", "1", "0.5", "AC-NUT5", "", "1");
  // The groups are first read straight from the database, so a wrong grouping can be told apart
  // from a fault in filling the tree. LOOSE LINK CO comes after ZED PARTS, out of alphabetical
  // order.
  Database db = Database::OpenSeparate(InventoryDbPath());
  const std::vector<HierarchyGroup> groups = ReadPartHierarchy(db);
  QStringList texts;
  for (const HierarchyGroup& g : groups) texts << GroupTextWithCount(g);
  EXPECT_EQ(texts, (QStringList{"(No Supplier) (1)", "ACME SUPPLY (5)", "ZED PARTS (1)", "LOOSE LINK CO (1)"}));

  auto line = Open(0);
  auto picker = Build(*line);
  EXPECT_EQ(Roots(picker->TV1).size(), 4);
  EXPECT_TRUE(ui->Asked().empty()) << "no failure box";
}

TEST_F(Picker, SearchMarksEveryHitInUpperCaseOnly) {
  auto line = Open(0);
  auto picker = Build(*line);
  // The term is raised to capitals and then compared with the node text as it stands: "pmp"
  // becomes PMP and hits both PMP-10 entries, while "seal" becomes SEAL and misses "Pump seal".
  ui->ExpectInput(QString("pmp"), "Enter Search Term:");
  picker->Command19_Click();
  QStringList hits;
  for (int i = 1; i <= picker->TV1->Count(); ++i) {
    if (picker->TV1->Node(i)->Image() == "HIT") hits << picker->TV1->Node(i)->Text();
  }
  EXPECT_EQ(hits, (QStringList{"PMP-10 : Pump seal " + kDot + " [M @ 12.50]",
                               "PMP-10 : Pump seal " + kDot + " [V @ 13.00]"}));
  // The group of a hit is opened, so that the marked parts can be seen.
  EXPECT_TRUE(picker->TV1->NodeByKey("XACME SUPPLY")->Expanded());
  // The description keeps its letters, so "seal" finds nothing; "supplier"
  // does not find the mixed-case no-supplier group.
  for (const char* term : {"seal", "supplier"}) {
    ui->ExpectInput(QString(term));
    picker->Command19_Click();
  }
  // The two fruitless searches leave the earlier marks alone, so the count is still 2.
  int marked = 0;
  for (int i = 1; i <= picker->TV1->Count(); ++i) marked += picker->TV1->Node(i)->Image() == "HIT";
  EXPECT_EQ(marked, 2);
}

TEST_F(Picker, PickingAPartFillsTheLineFromTheLinkItWasPickedUnder) {
  // The line's supplier differs from the group picked from below, which is what makes the part
  // count as added by hand.
  editor->cboSupplier->setEditText("ZED PARTS");
  auto line = Open(0);
  auto picker = Build(*line);
  // A group does nothing.
  picker->TV1->SetSelectedItem(picker->TV1->NodeByKey("XACME SUPPLY"));
  picker->TV1_DblClick();
  EXPECT_EQ(picker->result(), 0);
  EXPECT_TRUE(line->txtDesc1->text().isEmpty());

  // The picker was built by the test and not opened from the line window, so the flag is set here
  // before the pick.
  line->pickerOpen = true;
  // The fourth child, after BLT-2, OLD-1 and the M entry of PMP-10. The text is asserted first
  // because the values below belong to this V entry alone: its cost is 13, where the M entry has
  // 12.50.
  TreeNode* vendor = picker->TV1->NodeByKey("XACME SUPPLY")->Child()->Next()->Next()->Next();
  ASSERT_EQ(vendor->Text(), "PMP-10 : Pump seal " + kDot + " [V @ 13.00]");
  picker->TV1->SetSelectedItem(vendor);
  picker->TV1_DblClick();
  EXPECT_EQ(picker->result(), int(QDialog::Accepted));
  EXPECT_EQ(line->cboItem->currentText(), "PMP-10 : PUMP SEAL " + kDot + " [V @ 13.00]");
  EXPECT_TRUE(line->picOR->isVisibleTo(line.get())) << "not among ZED's parts, so added by hand";
  EXPECT_EQ(line->txtDesc1->text(), "PMP-10 : Pump seal");
  EXPECT_EQ(line->txtDesc2->text(), "MODEL: PX-7");
  EXPECT_EQ(line->txtMfgPN->text(), "AC-V-PMP10");
  EXPECT_EQ(line->txtCost->text(), "13");
  EXPECT_EQ(line->cboCostCenter->currentText(), "SAFETY");
  EXPECT_EQ(line->cboUOM->currentText(), "EA");
}

TEST_F(Picker, APartUnderNoSupplierKeepsTheLinkFieldsAndAMissingAddInIsReported) {
  auto line = Open(0);
  // Values the pick must not touch: a part under no supplier has no link to take a part number or
  // cost from, so only fields such as the description are filled.
  line->txtMfgPN->setText("KEEP");
  line->txtCost->setText("9");
  auto picker = Build(*line);
  picker->TV1->SetSelectedItem(picker->TV1->NodeByKey("X(NO SUPPLIER)")->Child());
  line->pickerOpen = true;
  picker->TV1_DblClick();
  EXPECT_EQ(line->txtDesc1->text(), "GLV-1 : Gloves");
  EXPECT_EQ(line->txtMfgPN->text(), "KEEP");
  EXPECT_EQ(line->txtCost->text(), "9");
  EXPECT_EQ(line->cboCostCenter->currentText(), " ") << "the warehouse's cost centre";

  // With the path empty, loading the tree raises the message and leaves no nodes. The box is
  // expected before Build, since the load happens inside it.
  State().InventoryDataPath.clear();
  ui->ExpectMsgBox(MsgResult::OK, "only available when you have the Holtspar add-in", "Missing Add-In");
  auto empty = Build(*line);
  EXPECT_EQ(empty->TV1->Count(), 0);
}

TEST_F(Picker, CtrlFSearchesFromAnywhereInTheWindowUnderTheWaitPointer) {
  auto line = Open(0);
  auto picker = Build(*line);
  picker->show();
  // The exit button has the focus: the key reaches the window.
  picker->cmdExit->setFocus();
  ui->ExpectInput(QString("blt"), "Enter Search Term:");
  // Ctrl+F carries the control character 6 as its text, as a real key press would.
  QKeyEvent find(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QString(QChar(6)));
  // Sent to the button and not to the window, so the search runs only if the key is passed on from
  // the focused control.
  QApplication::sendEvent(picker->cmdExit, &find);
  int marked = 0;
  for (int i = 1; i <= picker->TV1->Count(); ++i) marked += picker->TV1->Node(i)->Image() == "HIT";
  EXPECT_GT(marked, 0);
  // The wait pointer went up exactly once and is down again when the handler returns.
  EXPECT_EQ(ui->WaitCursorShown(), 1);
  EXPECT_FALSE(ui->WaitCursorUp());
  picker->hide();
}
