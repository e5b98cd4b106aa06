#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "common/main_db.h"
#include "mainwindow/ui/main_commands.h"
#include "search/item_search.h"
#include "search/ui/frm_search.h"
#include "search_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

const QString kNorthValve = "PO0000123 : PURCHASE ORDER - NORTH VALVE CO";

class ItemSearchTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    // The phrase in the supplier and in two of the three lines.
    AddItem("PO0000123", "PURCHASE ORDER", "OPEN", "NORTH VALVE CO", {},
            {{{"Desc1", "north valve gasket"}}, {{"Desc1", "bolt"}}, {{"Desc1", "NORTH VALVE SEAT"}}});
  }

  QStringList Search(const QString& phrase, bool includeClosed = false) {
    Database db = OpenMainDb();
    return SearchItems(db, phrase, includeClosed);
  }
};

TEST_F(ItemSearchTest, AnItemIsListedOnceHoweverManyOfItsRowsMatch) {
  EXPECT_EQ(Search("NORTH VALVE"), QStringList{kNorthValve});
  // Found through its lines alone, still once.
  AddItem("PO0000124", "PURCHASE ORDER", "OPEN", "ACME", {},
          {{{"Desc1", "SPARE NORTH VALVE"}}, {{"Desc2", "north valve stem"}}, {{"Desc1", "washer"}}});
  EXPECT_EQ(Search("north valve"), (QStringList{kNorthValve, "PO0000124 : PURCHASE ORDER - ACME"}));
  // Blanks inside the phrase stay: the words must stand together.
  EXPECT_EQ(Search("NORTH  VALVE"), QStringList{});
}

TEST_F(ItemSearchTest, HeaderLineAndReceiptColumnsAreSearched) {
  AddItem("RQ0000200", "REQUISITION", "OPEN", QVariant(), {{"Notes3", "ring the yard office"}});
  AddItem("PO0000201", "PURCHASE ORDER", "OPEN", "ZED", {}, {{{"RecvHist", "12/01/2024 RECEIVED 5 BY KOWALSKI"}}});
  AddItem("PO0000202", "PURCHASE ORDER", "OPEN", "ZED", {{"HAttention", "MRS PLUMTREE"}}, {{{"CostCenter", "CC-77"}}});
  // A line-less item by its header; a Null supplier ends the entry in " - ".
  EXPECT_EQ(Search("yard office"), QStringList{"RQ0000200 : REQUISITION - "});
  EXPECT_EQ(Search("kowalski"), QStringList{"PO0000201 : PURCHASE ORDER - ZED"});
  EXPECT_EQ(Search("plumtree"), QStringList{"PO0000202 : PURCHASE ORDER - ZED"});
  EXPECT_EQ(Search("cc-77"), QStringList{"PO0000202 : PURCHASE ORDER - ZED"});
  // The line's type is searched too, and a line-less item has none.
  EXPECT_FALSE(Search("GENERAL ITEM").contains("RQ0000200 : REQUISITION - "));
}

TEST_F(ItemSearchTest, ClosedItemsAreSearchedOnlyWhenAsked) {
  AddItem("PO0000300", "PURCHASE ORDER", "CLOSED", "SOUTH VALVE LTD");
  EXPECT_EQ(Search("SOUTH VALVE"), QStringList{});
  EXPECT_EQ(Search("SOUTH VALVE", true), QStringList{"PO0000300 : PURCHASE ORDER - SOUTH VALVE LTD"});
  // An empty phrase lists every item in scope: the fixture's eight open
  // items and this test's open one; with closed ones, all fourteen.
  EXPECT_EQ(Search("").size(), 9);
  EXPECT_EQ(Search("", true).size(), 14);
}

TEST_F(ItemSearchTest, WildcardsAndQuotesAreOrdinaryText) {
  AddItem("PO0000400", "PURCHASE ORDER", "OPEN", "100% STEEL");
  AddItem("PO0000401", "PURCHASE ORDER", "OPEN", "O'HARA TOOLS");
  AddItem("PO0000402", "PURCHASE ORDER", "OPEN", "PART_A SUPPLY");
  AddItem("PO0000403", "PURCHASE ORDER", "OPEN", "STAR*GAZE?");
  const struct {
    const char* phrase;
    const char* found;
  } cases[] = {
      {"%", "PO0000400 : PURCHASE ORDER - 100% STEEL"},
      {"'", "PO0000401 : PURCHASE ORDER - O'HARA TOOLS"},
      {"O'HARA", "PO0000401 : PURCHASE ORDER - O'HARA TOOLS"},
      {"_", "PO0000402 : PURCHASE ORDER - PART_A SUPPLY"},
      {"*", "PO0000403 : PURCHASE ORDER - STAR*GAZE?"},
      {"?", "PO0000403 : PURCHASE ORDER - STAR*GAZE?"},
      // The item's number, whole and in part.
      {"PO0000402", "PO0000402 : PURCHASE ORDER - PART_A SUPPLY"},
      {"o0000403", "PO0000403 : PURCHASE ORDER - STAR*GAZE?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.phrase), QStringList{c.found}) << c.phrase;
}

TEST_F(ItemSearchTest, DatesAreMatchedAsTheUserSeesThem) {
  AddItem("PO0000500", "PURCHASE ORDER", "OPEN", "DATED", {{"DateNeeded", "07/19/2031"}});
  AddItem("PO0000501", "PURCHASE ORDER", "OPEN", "UNDATED", {{"DateNeeded", "SOON 07/19"}});
  State().PreferredDateFormat = "DD/MM/YYYY";
  EXPECT_EQ(Search("19/07/2031"), QStringList{"PO0000500 : PURCHASE ORDER - DATED"});
  EXPECT_EQ(Search("07/19/2031"), QStringList{});
  // Text that is no date is matched as it stands.
  EXPECT_EQ(Search("soon 07/19"), QStringList{"PO0000501 : PURCHASE ORDER - UNDATED"});
  State().PreferredDateFormat = "MM/DD/YYYY";
  EXPECT_EQ(Search("07/19/2031"), QStringList{"PO0000500 : PURCHASE ORDER - DATED"});
}

// --- The window -------------------------------------------------------------------

class SearchWindowTest : public ItemSearchTest {
 protected:
  void SetUp() override {
    ItemSearchTest::SetUp();
    SetFilters("OPEN", "ALL");
    LoadListing(*main);
    main->show();
  }
  void TearDown() override {
    if (frmSearch* detached = DetachedSearchWindow()) delete detached;
    ItemSearchTest::TearDown();
  }

  static QStringList Entries(const frmSearch& w) {
    QStringList out;
    for (int i = 0; i < w.List1->count(); ++i) out << w.List1->item(i)->text();
    return out;
  }
};

TEST_F(SearchWindowTest, TheSearchCommandShowsTheCountAndLeavesOneBlankInThePhraseBox) {
  ui->ExpectModalOf<frmSearch>([](frmSearch& w) {
    w.show();
    EXPECT_EQ(w.windowTitle(), "Search");
    EXPECT_EQ(w.Label4->text(), "0 Matches");
    EXPECT_EQ(w.Text1->maxLength(), 60);
    const struct {
      const char* phrase;
      const char* count;
    } cases[] = {{" north valve ", "1 Match."}, {"NO SUCH THING", "0 Matches."}, {"bolt & nut", "2 Matches."}};
    for (const auto& c : cases) {
      w.Text1->setText(c.phrase);
      w.Command1_Click();
      EXPECT_EQ(w.Label4->text(), c.count) << c.phrase;
      EXPECT_EQ(w.Text1->text(), " ");
      EXPECT_TRUE(w.List1->isVisible());
    }
    // Enter in the box runs the search; the blank left there is the empty
    // phrase, which lists every open item, in text order.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.Text1, &enter);
    EXPECT_EQ(w.Label4->text(), "9 Matches.");
    EXPECT_EQ(Entries(w).first(), "PO0000003 : PURCHASE ORDER - BOLT & NUT");
    EXPECT_EQ(Entries(w).last(), "RQ0000002 : REQUISITION - Acme Supply");
    w.Command15_Click();
    return 0;
  });
  main->Command19->click();
  EXPECT_EQ(main->MF1->Col(), 0);
}

TEST_F(SearchWindowTest, AnUnreadableDatabaseIsReportedAndTheCountStays) {
  ui->ExpectModalOf<frmSearch>([this](frmSearch& w) {
    w.show();
    w.Text1->setText(" valve ");
    QCoreApplication::processEvents();  // the main window's own reads done first
    test::RemoveDatabase(MainDb());
    ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM123 : Retrieval Error");
    w.Command1_Click();
    EXPECT_EQ(w.Label4->text(), "0 Matches");
    EXPECT_EQ(w.Text1->text(), "valve");
    EXPECT_FALSE(w.Label3->isVisible());
    return 0;
  });
  main->Command19_Click();
}

TEST_F(SearchWindowTest, ADoubleClickBringsTheItemUpOrSaysTheListingHidesIt) {
  AddItem("PO0000600", "PURCHASE ORDER", "CLOSED", "NORTH VALVE CO");
  LoadListing(*main);
  ui->ExpectModalOf<frmSearch>([this](frmSearch& w) {
    w.show();
    w.Text1->setText("north valve");
    w.Check1->setChecked(true);
    w.Command1_Click();
    EXPECT_EQ(Entries(w), (QStringList{kNorthValve, "PO0000600 : PURCHASE ORDER - NORTH VALVE CO"}));
    // The closed one is not listed while the listing shows open items.
    w.List1->setCurrentRow(1);
    ui->ExpectMsgBox(MsgResult::OK, "Cannot display the item because it does not appear within your item listing.",
                     "Selected Item not Visible");
    w.List1_DblClick();
    EXPECT_EQ(main->cboReqStatus->currentText(), "OPEN");
    EXPECT_EQ(main->lblFilter2->text(), "");
    // The open one is shown, brought up from the tree view.
    ShowTreeView(*main);
    w.List1->setCurrentRow(0);
    w.List1_DblClick();
    EXPECT_FALSE(main->Picture39->isVisible());
    EXPECT_TRUE(main->MF1->isVisible());
    EXPECT_EQ(main->lblNumber->text(), "PO0000123");
    EXPECT_EQ(main->MF1->TextMatrix(main->MF1->Row(), 2), "PO0000123");
    return 0;
  });
  main->Command19_Click();
}

TEST_F(SearchWindowTest, DetachingOpensAnEmptyWindowAboveTheOthers) {
  ui->ExpectModalOf<frmSearch>([](frmSearch& w) {
    w.show();
    w.Text1->setText("north valve");
    w.Check1->setChecked(true);
    w.Command1_Click();
    w.Command2_Click();
    EXPECT_FALSE(w.isVisible());
    return 0;
  });
  main->Command19_Click();
  QPointer<frmSearch> detached = DetachedSearchWindow();
  ASSERT_NE(detached, nullptr);
  EXPECT_TRUE(detached->isVisible());
  EXPECT_FALSE(detached->isModal());
  EXPECT_TRUE(detached->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(detached->Command2->isEnabled());
  EXPECT_EQ(detached->Text1->text(), "");
  EXPECT_FALSE(detached->Check1->isChecked());
  EXPECT_EQ(detached->List1->count(), 0);
  EXPECT_EQ(detached->Label4->text(), "0 Matches");
  // The main window stays usable: it searches from the detached window.
  detached->Text1->setText("north valve");
  detached->Command1_Click();
  EXPECT_EQ(detached->Label4->text(), "1 Match.");
  // The search command again: the detached window gives way.
  ui->ExpectModalOf<frmSearch>([](frmSearch& w) {
    w.show();
    w.Command2_Click();  // detached once more
    return 0;
  });
  main->Command19_Click();
  EXPECT_EQ(detached.data(), nullptr);
  // Its close button closes it.
  ASSERT_NE(DetachedSearchWindow(), nullptr);
  DetachedSearchWindow()->Command15_Click();
  EXPECT_FALSE(DetachedSearchWindow() && DetachedSearchWindow()->isVisible());
}

}  // namespace
