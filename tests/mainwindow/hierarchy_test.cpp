#include <QApplication>
#include <QClipboard>

#include "main_window_fixture.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/ui/hierarchy_tree.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class HierarchyTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    main->cboSortType->addItems(GroupingNames());
  }

  void Build(const QString& grouping) {
    main->cboSortType->setCurrentIndex(main->cboSortType->findText(grouping));
    ASSERT_EQ(main->cboSortType->currentText(), grouping);
    LoadHierarchyTree(*main);
  }

  // Each group node as "text|picture", in tree order.
  QStringList Groups() const {
    QStringList out;
    for (int i = 0; i < main->TV1->topLevelItemCount(); ++i) {
      auto* node = static_cast<TreeNode*>(main->TV1->topLevelItem(i));
      out << node->Text() + "|" + node->Image();
    }
    return out;
  }

  QStringList ChildrenOf(const QString& groupKey) const {
    QStringList out;
    TreeNode* group = main->TV1->NodeByKey(groupKey);
    if (!group) return {"<no group " + groupKey + ">"};
    for (TreeNode* c = group->Child(); c; c = c->Next()) out << c->Text() + "|" + c->Image();
    return out;
  }
};

struct GroupingCase {
  const char* grouping;
  QStringList groups;
};

TEST_F(HierarchyTest, EachGroupingGivesItsGroupsCountsAndPictures) {
  const std::vector<GroupingCase> cases = {
      {"BY SUPPLIER",
       {"(NOT ASSIGNED) (2)|SUPPLIER", "(NO SUPPLIER SELECTED) (1)|NOSUPPLIER", "ACME SUPPLY (3)|SUPPLIER",
        "Acme Supply (1)|SUPPLIER", "BOLT & NUT (1)|SUPPLIER", "bolt & nut (1)|SUPPLIER", "O`NEIL PARTS (3)|SUPPLIER"}},
      {"BY APPROVAL STATUS",
       {"APPROVED (3)|APPSTATUS", "CANCELLED (1)|APPSTATUS", "COMPLETE (2)|APPSTATUS", "INCOMPLETE (1)|APPSTATUS",
        "NOT APPROVED (3)|APPSTATUS", "SUBMITTED (2)|APPSTATUS"}},
      // " JDOE" sorts first; "jdoe" later joins its group.
      {"BY ORIGINATOR", {"(UNKNOWN) (9)|ORIGINATOR", "JDOE (2)|ORIGINATOR", "ASMITH (1)|ORIGINATOR"}},
      {"BY DELIVER TO", {"(UNKNOWN) (10)|ORIGINATOR", "DOCK A (2)|ORIGINATOR"}},
      {"BY CODE", {"(UNKNOWN) (10)|CODE", "MAINT (2)|CODE"}},
      {"BY DATE NEEDED",
       {"04/01/2024 (1)|CALENDAR", "03/15/2024 (2)|CALENDAR", "12/31/2023 (1)|CALENDAR", "(UNKNOWN) (8)|CALENDAR"}},
      {"BY DATE APPROVED", {"03/20/2024 (2)|CALENDAR", "02/28/2024 (1)|CALENDAR", "(UNKNOWN) (9)|CALENDAR"}},
      {"BY ORG REQ NUMBER", {"(UNKNOWN) (10)|REQ", "RQ0000098 (1)|REQ", "RQ0000099 (1)|REQ"}},
      // Costs are text: ten sorts before nine.
      {"BY SHIPPING COST", {"(UNKNOWN) (9)|SANDH", "0.00 (1)|SANDH", "10.00 (1)|SANDH", "9.00 (1)|SANDH"}},
      {"BY ITEM TYPE",
       {"INVOICE (1)|ITEMTYPE", "PURCHASE ORDER (7)|ITEMTYPE", "QUOTE (1)|ITEMTYPE", "REQUISITION (3)|ITEMTYPE"}},
      {"BY CLOSE DATE", {"02/10/2024 (2)|CALENDAR", "01/05/2024 (1)|CALENDAR", "(UNKNOWN) (9)|CALENDAR"}},
      {"BY FOB", {"(UNKNOWN) (9)|FOB", "DESTINATION (1)|FOB", "ORIGIN (2)|FOB"}},
      {"BY PAYMENT TERMS", {"(UNKNOWN) (9)|PAYMENT", "COD (1)|PAYMENT", "NET 30 (2)|PAYMENT"}},
      {"BY SHIPPING METHOD", {"(UNKNOWN) (9)|TRUCK", "FEDEX (1)|TRUCK", "UPS (2)|TRUCK"}},
      {"BY BILL TO", {"(UNKNOWN) (9)|PAYMENT", "HQ (3)|PAYMENT"}},
      {"BY SHIP TO", {"(UNKNOWN) (10)|TRUCK", "PLANT 1 (1)|TRUCK", "PLANT 2 (1)|TRUCK"}},
      {"BY URGENCY", {"(UNKNOWN) (9)|POURGENT", "1 (3)|POURGENT"}},
      // Ordered dates are shown as stored (trimmed), without date handling.
      {"BY ORDERED DATE", {"(UNKNOWN) (10)|CALENDAR", "03/01/2024 (1)|CALENDAR", "3/2/2024 (1)|CALENDAR"}},
  };
  ASSERT_EQ(cases.size(), 18u);
  SetFilters("ALL", "ALL");
  for (const GroupingCase& c : cases) {
    SCOPED_TRACE(c.grouping);
    Build(c.grouping);
    EXPECT_EQ(Groups(), c.groups);
    EXPECT_EQ(Hierarchy().HierarchyNodeCount, 12);
    EXPECT_EQ(main->TV1->Count(), 12 + c.groups.size());
    EXPECT_FALSE(main->TV1->isHidden());
  }
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(HierarchyTest, ItemNodesCarryTypeNumberKeyAndPicture) {
  SetFilters("ALL", "ALL");
  Build("BY SUPPLIER");
  EXPECT_EQ(ChildrenOf("xACME SUPPLY"),
            (QStringList{"INVOICE IN0000009|POCLOSED", "PURCHASE ORDER PO0000004|PO", "REQUISITION RQ0000001|REQ"}));
  EXPECT_EQ(ChildrenOf("x(NOT ASSIGNED)"),
            (QStringList{"PURCHASE ORDER PO0000007|POURGENTCLOSED", "REQUISITION RQ0000010|REQ"}));
  EXPECT_EQ(ChildrenOf("xAcme Supply"), QStringList{"REQUISITION RQ0000002|REQURGENT"});
  EXPECT_EQ(ChildrenOf("xO`NEIL PARTS"),
            (QStringList{"PURCHASE ORDER PO0000005|POCLOSED", "PURCHASE ORDER PO0000006|POURGENT",
                         "PURCHASE ORDER PO0000012|PO"}));
  EXPECT_EQ(ChildrenOf("x(NO SUPPLIER SELECTED)"), QStringList{"QUOTE QT0000008|PO"});
  // Keys are the text and the item's ID; groups start collapsed and nothing is selected.
  EXPECT_TRUE(main->TV1->Exists("REQUISITION RQ0000001 (1)"));
  EXPECT_TRUE(main->TV1->Exists("PURCHASE ORDER PO0000012 (12)"));
  for (int i = 0; i < main->TV1->topLevelItemCount(); ++i) { EXPECT_FALSE(main->TV1->topLevelItem(i)->isExpanded()); }
  EXPECT_EQ(main->TV1->SelectedItem(), nullptr);
}

TEST_F(HierarchyTest, DayFirstDatesSwapDayAndMonthInDateCaptions) {
  State().MonthFirstDates = false;
  SetFilters("ALL", "ALL");
  Build("BY DATE NEEDED");
  EXPECT_EQ(Groups(), (QStringList{"01/04/2024 (1)|CALENDAR", "15/03/2024 (2)|CALENDAR", "31/12/2023 (1)|CALENDAR",
                                   "(UNKNOWN) (8)|CALENDAR"}));
  Build("BY ORDERED DATE");
  EXPECT_EQ(Groups().at(1), "03/01/2024 (1)|CALENDAR");
}

TEST_F(HierarchyTest, TheTreeAppliesTheListingFilters) {
  SetFilters("ALL", "ALL", "smith`s plant");
  Build("BY SUPPLIER");
  EXPECT_EQ(Groups(), QStringList{"O`NEIL PARTS (3)|SUPPLIER"});

  SetFilters("OPEN", "ALL", "", "o`neil parts");
  Build("BY SUPPLIER");
  EXPECT_EQ(ChildrenOf("xO`NEIL PARTS"),
            (QStringList{"PURCHASE ORDER PO0000006|POURGENT", "PURCHASE ORDER PO0000012|PO"}));
  EXPECT_EQ(Hierarchy().HierarchyNodeCount, 2);

  SetFilters("CLOSED", "COMPLETE");
  Build("BY ITEM TYPE");
  EXPECT_EQ(Groups(), (QStringList{"INVOICE (1)|ITEMTYPE", "PURCHASE ORDER (1)|ITEMTYPE"}));

  // An item with two associations appears once.
  SetFilters("ALL", "ALL", "SMITH`S PLANT", "O`NEIL PARTS");
  Build("BY ITEM TYPE");
  EXPECT_EQ(Groups(), QStringList{"PURCHASE ORDER (3)|ITEMTYPE"});
}

TEST_F(HierarchyTest, NoRowsGivesAnEmptyShownTree) {
  SetFilters("CLOSED", "SUBMITTED");
  Hierarchy().HierarchyNodeCount = 7;
  Build("BY SUPPLIER");
  EXPECT_EQ(main->TV1->Count(), 0);
  EXPECT_EQ(Hierarchy().HierarchyNodeCount, 0);
  EXPECT_FALSE(main->TV1->isHidden());
}

TEST_F(HierarchyTest, ARebuildStartsFromAnEmptyTree) {
  SetFilters("ALL", "ALL");
  Build("BY SUPPLIER");
  Build("BY SUPPLIER");
  EXPECT_EQ(main->TV1->Count(), 19);
  EXPECT_EQ(Groups().first(), "(NOT ASSIGNED) (2)|SUPPLIER");
}

TEST_F(HierarchyTest, AFailedRebuildIsReportedAndLeavesTheTreeHidden) {
  SetFilters("ALL", "ALL");
  Build("BY SUPPLIER");
  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM199 : Retrieval Error");
  Build("BY CODE");
  EXPECT_EQ(ui->Asked().size(), 1u);
  EXPECT_TRUE(main->TV1->isHidden());
  EXPECT_EQ(main->TV1->Count(), 0);
}

// A rebuild selects and expands nothing and runs none of the node click's
// handling: the details pane stays as it was.
TEST_F(HierarchyTest, BuildingTheTreeFiresNoNodeClick) {
  main->show();
  SetFilters("ALL", "ALL");
  main->paneHandlerCalls = {};
  Build("BY ORIGINATOR");
  ASSERT_GT(main->TV1->topLevelItemCount(), 1);
  EXPECT_EQ(main->paneHandlerCalls.click, 0);
  EXPECT_EQ(main->paneHandlerCalls.selChange, 0);
  EXPECT_EQ(main->paneHandlerCalls.clear, 0);
  EXPECT_EQ(main->TV1->SelectedItem(), nullptr);
  for (int i = 0; i < main->TV1->topLevelItemCount(); ++i) {
    EXPECT_FALSE(main->TV1->topLevelItem(i)->isExpanded()) << i;
  }
  main->hide();
}

TEST(HierarchyGroupings, CaptionRules) {
  TestScope scope;
  const Grouping& supplier = *FindGrouping("BY SUPPLIER");
  const Grouping& originator = *FindGrouping(" BY ORIGINATOR ");
  const Grouping& closed = *FindGrouping("BY CLOSE DATE");
  EXPECT_EQ(GroupCaption(supplier, "  Acme  "), "Acme");
  EXPECT_EQ(GroupCaption(supplier, "   "), "(NOT ASSIGNED)");
  EXPECT_EQ(GroupCaption(originator, " jdoe"), "JDOE");
  EXPECT_EQ(GroupCaption(originator, ""), "(UNKNOWN)");
  EXPECT_EQ(GroupCaption(closed, "02/10/2024"), "02/10/2024");
  EXPECT_EQ(GroupCaption(closed, "not a date"), "not a date");  // shown as stored
  EXPECT_EQ(GroupPicture(originator, " (no supplier selected) "), "NOSUPPLIER");
  EXPECT_EQ(FindGrouping("BY NOTHING"), nullptr);
  EXPECT_EQ(GroupingNames().size(), 18);
  EXPECT_EQ(GroupingNames().first(), "BY SUPPLIER");
  EXPECT_EQ(GroupingNames().last(), "BY ORDERED DATE");
  EXPECT_EQ(ItemNodePicture("requisition", "CLOSED", "1"), "REQURGENT");
  EXPECT_EQ(ItemNodePicture("INVOICE", "closed", " 1 "), "POURGENTCLOSED");
  EXPECT_EQ(ItemNodePicture("QUOTE", "OPEN", ""), "PO");
}

}  // namespace

namespace {

TEST_F(HierarchyTest, AnEmptyStatusBoxLetsThroughOnlyItemsWithAnEmptyStatus) {
  Database::Open(MainDb()).Execute(
      "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier) "
      "VALUES ('PO0000013', 'PURCHASE ORDER', '', 'APPROVED', 'ACME SUPPLY')");
  SetFilters("ALL", "ALL");
  main->cboReqStatus->setCurrentIndex(-1);
  Build("BY SUPPLIER");
  EXPECT_EQ(Groups(), QStringList{"ACME SUPPLY (1)|SUPPLIER"});
  EXPECT_EQ(ChildrenOf("xACME SUPPLY"), QStringList{"PURCHASE ORDER PO0000013|PO"});
}

}  // namespace
