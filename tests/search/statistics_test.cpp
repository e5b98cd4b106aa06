/*
 * Checks two summary windows opened from the main window, the chart of items by type and the tree
 * of items by status, and the share text shown in the second. Tests that open a window set the
 * filters or rows, queue an expectation on ui, and only then click or trigger; the queued callback
 * reads the window while it is up. Refusals and read errors are queued the same way, as message
 * boxes.
 */
#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include "search/item_statistics.h"
#include "search/ui/frm_statistics.h"
#include "search_fixture.h"

using namespace veltrane;
using namespace veltrane::test;

namespace {

class TypeBreakdownTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    State().UserAccessLevel = "2";
    main->show();
  }

  // The count clicked: the window's filter line, bars and selections as
  // the handler sees them while the window is up.
  void ClickCount(std::function<void(frmResource&)> check) {
    // Queued before the click, because the window runs and closes inside lblCount_Click.
    ui->ExpectModalOf<frmResource>([check](frmResource& w) {
      w.show();
      EXPECT_EQ(w.windowTitle(), "Item Type Breakdown");
      EXPECT_EQ(w.Label1->text(), "No data point selected.");
      check(w);
      return 0;
    });
    main->lblCount_Click();
  }

  // Flattens the chart to "label=count". It has one row and a column per type, both numbered from
  // 1; whole counts print without decimals, so 2.0 gives "2".
  static QStringList Bars(const frmResource& w) {
    QStringList bars;
    for (int c = 1; c <= w.m1->ColumnCount(); ++c)
      bars << w.m1->ColumnLabel(c) + "=" + QString::number(w.m1->Data(1, c));
    return bars;
  }
};

TEST_F(TypeBreakdownTest, TheBarsCountTheItemsThatPassTheListingsStatusFilters) {
  SetFilters("CLOSED", "ALL");
  ClickCount([](frmResource& w) {
    EXPECT_EQ(w.lblFilters->text(), "Parameters: ITEM STATUS = CLOSED; APPROVAL STATUS= ALL.");
    EXPECT_EQ(Bars(w), (QStringList{"PURCHASE ORDER=2", "INVOICE=1", "REQUISITION=1"}));
    EXPECT_EQ(w.m1->Title(), "Item Type Breakdown");
    EXPECT_TRUE(w.m1->LegendVisible());
    // SelectPoint takes the column first and the row second, the reverse of Data(1, c): (2, 1)
    // below is the second bar, INVOICE.
    w.m1->SelectPoint(1, 1);
    EXPECT_EQ(w.Label1->text(), "The PURCHASE ORDER type has 2 entries.");
    w.m1->SelectPoint(2, 1);
    EXPECT_EQ(w.Label1->text(), "The INVOICE type has 1 entry.");
    w.m1_SeriesSelected(4);  // no such bar: the line stays
    EXPECT_EQ(w.Label1->text(), "The INVOICE type has 1 entry.");
  });
  SetFilters("OPEN", "APPROVED");
  ClickCount([](frmResource& w) {
    EXPECT_EQ(w.lblFilters->text(), "Parameters: ITEM STATUS = OPEN; APPROVAL STATUS= APPROVED.");
    EXPECT_EQ(Bars(w), QStringList{"PURCHASE ORDER=3"});
  });
}

TEST_F(TypeBreakdownTest, OneItemIsAnEntryAndTwoAreEntries) {
  SetFilters("ALL", "ALL");
  ClickCount([](frmResource& w) {
    EXPECT_EQ(Bars(w), (QStringList{"PURCHASE ORDER=7", "REQUISITION=3", "INVOICE=1", "QUOTE=1"}));
    w.m1->SelectPoint(4, 1);
    EXPECT_EQ(w.Label1->text(), "The QUOTE type has 1 entry.");
  });
  // A second quote lifts the type above INVOICE, which still has one item, so its bar moves from
  // column 4 to column 3.
  AddItem("QT0000099", "QUOTE", "OPEN", "ACME SUPPLY");
  ClickCount([](frmResource& w) {
    EXPECT_EQ(w.m1->ColumnLabel(3), "QUOTE");
    w.m1->SelectPoint(3, 1);
    EXPECT_EQ(w.Label1->text(), "The QUOTE type has 2 entries.");
  });
}

TEST_F(TypeBreakdownTest, OnlyAdministratorsOrEveryoneUnderTheSwitchMayOpenIt) {
  SetFilters("ALL", "ALL");
  // Nothing may be read before the refusal: a read would report the
  // missing database.
  test::RemoveDatabase(MainDb());
  State().UserAccessLevel = "1";
  State().BreakdownForAll = false;
  ui->ExpectMsgBox(MsgResult::OK, "You do not have access to this feature.", "Invalid Access");
  // Real press and release events, so the label's own click wiring is tested too; ClickCount calls
  // the handler directly.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(main->lblCount, &press);
  QApplication::sendEvent(main->lblCount, &release);
  EXPECT_EQ(ui->Asked().size(), 1u);

  // Under the switch the count is read: here the database is gone, which is
  // reported after the tries, and no window opens.
  State().BreakdownForAll = true;
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM185 : Retrieval Error");
  main->lblCount_Click();
  EXPECT_EQ(ui->Asked().size(), 2u);
}

TEST_F(TypeBreakdownTest, APaddedAdministratorLevelOpensItAndASuperUserAloneDoesNot) {
  SetFilters("ALL", "ALL");
  State().BreakdownForAll = false;
  for (const char* level : {" 2", "2 "}) {
    State().UserAccessLevel = level;
    ClickCount([](frmResource& w) { EXPECT_EQ(w.m1->ColumnCount(), 4); });
  }
  // The super user flag is no substitute for the level: with level 1 and the switch off the answer
  // is still a refusal.
  State().UserAccessLevel = "1";
  State().IsSuperUser = true;
  ui->ExpectMsgBox(MsgResult::OK, "You do not have access to this feature.", "Invalid Access");
  main->lblCount_Click();
  EXPECT_EQ(ui->Asked().size(), 3u);  // the two windows and the refusal
}

TEST_F(TypeBreakdownTest, WithNoItemsInScopeTheChartStaysEmpty) {
  SetFilters("CLOSED", "SUBMITTED");
  ClickCount([](frmResource& w) {
    // The empty chart keeps one unlabelled column of zero, and BreakdownTypes one blank entry to
    // match. Selecting that column must therefore leave the line alone instead of announcing a
    // type with no name.
    EXPECT_EQ(w.m1->ColumnCount(), 1);
    EXPECT_EQ(w.m1->ColumnLabel(1), "");
    EXPECT_EQ(w.m1->Data(1, 1), 0.0);
    EXPECT_EQ(w.BreakdownTypes, QStringList{""});
    w.m1->SelectPoint(1, 1);
    EXPECT_EQ(w.Label1->text(), "No data point selected.");
  });
}

// The cut is made at the count of the twentieth type, not at twenty bars. With 18 types of 3 items
// followed by counts 2, 1, 1, 1, the twentieth count is 1, so all three types with one item stay:
// 18 + 1 + 3 = 22. With 20 types of 3 the twentieth count is 3, and the types with 2 drop out.
TEST_F(TypeBreakdownTest, TwentyTypesAreChartedAndThoseTiedWithTheTwentieth) {
  // `many` types of 3 items each, then types of the counts after.
  const struct {
    size_t many;
    std::vector<int> after;
    size_t bars;
  } cases[] = {
      {20, {}, 20},           {21, {}, 21},  // all tied
      {19, {2, 2, 2}, 22},                   // the 20th to 22nd tied
      {19, {2, 2, 2, 1}, 22},                // a type below the tie is left out
      {18, {2, 1, 1, 1}, 22},                // a tie that starts at the 20th
      {20, {2, 2}, 20},                      // a tie after the 20th
  };
  for (const auto& c : cases) {
    // Built from largest to smallest, so counts[b] is also the count expected of bar b.
    std::vector<int> counts(c.many, 3);
    counts.insert(counts.end(), c.after.begin(), c.after.end());
    Database db = Database::Open(MainDb());
    db.Execute("DELETE FROM Header");
    int number = 0;
    for (size_t t = 0; t < counts.size(); ++t) {
      for (int i = 0; i < counts[t]; ++i) {
        db.Execute(
            "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus) VALUES (?,?,?,?)",
            {QString("X%1").arg(++number, 9, 10, QLatin1Char('0')), QString("TYPE %1").arg(t), "OPEN", "APPROVED"});
      }
    }
    const std::vector<TypeCount> bars = ReadTypeBreakdown(db, "ALL", "ALL");
    ASSERT_EQ(bars.size(), c.bars) << counts.size() << " types";
    for (size_t b = 0; b < bars.size(); ++b) EXPECT_EQ(bars[b].count, counts[b]) << b;
  }
}

// --- Status breakdown ------------------------------------------------------------------

class StatusBreakdownTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    Database::Open(MainDb()).Execute("DELETE FROM Header");
    main->show();
  }

  // Adds `n` items of one status and approval status, in one unit.
  void AddMany(int n, const QString& status, const QString& approval) {
    // One transaction for the batch: a test here adds up to 6,000 rows in one call, and a commit
    // per row would be slow.
    Database db = Database::Open(MainDb());
    Transaction unit(db);
    for (int i = 0; i < n; ++i) {
      db.Execute("INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus) VALUES (?,?,?,?)",
                 {QString("X%1").arg(next_++, 9, 10, QLatin1Char('0')), "REQUISITION", status, approval});
    }
    unit.Commit();
  }

  // The nine boxes as "count share" (the root without a share), in the
  // order of frmBreakdown::Boxes.
  static QStringList Boxes(const frmBreakdown& w) {
    // Reads the tree from the top: total, OPEN and CLOSED, the three boxes under OPEN, then the
    // three under CLOSED. The share labels of the last three run backwards, 26, 25, 24 beside
    // counts 16, 17, 18.
    return {w.Label10->text(),
            w.Label11->text() + " " + w.Label19->text(),
            w.Label15->text() + " " + w.Label20->text(),
            w.Label12->text() + " " + w.Label21->text(),
            w.Label13->text() + " " + w.Label22->text(),
            w.Label14->text() + " " + w.Label23->text(),
            w.Label16->text() + " " + w.Label26->text(),
            w.Label17->text() + " " + w.Label25->text(),
            w.Label18->text() + " " + w.Label24->text()};
  }

  QStringList Opened() {
    QStringList boxes;
    // Capturing boxes by reference works because trigger() does not return until the callback has
    // run; the return below would otherwise hand back an empty list.
    ui->ExpectModalOf<frmBreakdown>([&boxes](frmBreakdown& w) {
      w.show();
      EXPECT_EQ(w.windowTitle(), "Item Status Breakdown");
      boxes = Boxes(w);
      return 0;
    });
    main->menBreakout->trigger();
    return boxes;
  }

  int next_ = 1;
};

TEST_F(StatusBreakdownTest, AnEmptyDatabaseShowsZerosEverywhere) {
  EXPECT_EQ(Opened(),
            (QStringList{"0", "0 0.00%", "0 0.00%", "0 0.00%", "0 0.00%", "0 0.00%", "0 0.00%", "0 0.00%", "0 0.00%"}));
}

TEST_F(StatusBreakdownTest, EveryBoxCountsAndSharesItsParent) {
  AddMany(1000, "OPEN", "NOT APPROVED");
  AddMany(500, "OPEN", "SUBMITTED");
  AddMany(900, "OPEN", "APPROVED");
  AddMany(100, "OPEN", "CANCELLED");  // counts under OPEN ITEMS only
  AddMany(6000, "CLOSED", "COMPLETE");
  AddMany(1000, "CLOSED", "INCOMPLETE");
  AddMany(500, "CLOSED", "CANCELLED");
  // Shares are of the parent box, not of the total: 1,000 of 2,500 open items is 40.00% and 1,000
  // of 7,500 closed ones 13.33%. The open shares add up to 96%, the missing 4% being the 100
  // cancelled.
  EXPECT_EQ(Opened(), (QStringList{"10,000", "2,500 25.00%", "7,500 75.00%", "1,000 40.00%", "500 20.00%", "900 36.00%",
                                   "6,000 80.00%", "1,000 13.33%", "500 6.67%"}));
  // The second menu's entry opens the same window.
  ui->ExpectModalOf<frmBreakdown>([](frmBreakdown& w) {
    w.show();
    EXPECT_EQ(w.Label10->text(), "10,000");
    return 0;
  });
  main->menBreakout2->trigger();
}

TEST_F(StatusBreakdownTest, ItemsOfNeitherStatusCountInTheTotalOnly) {
  AddMany(1, "OPEN", "APPROVED");
  AddMany(30, "CLOSED", "COMPLETE");
  AddMany(1, "ON HOLD", "APPROVED");
  // The total is 32, but OPEN and CLOSED add up to 31, as the item on hold has no box of its own.
  EXPECT_EQ(Opened(), (QStringList{"32", "1 3.13%", "30 93.75%", "0 0.00%", "0 0.00%", "1 100.00%", "30 100.00%",
                                   "0 0.00%", "0 0.00%"}));
}

TEST_F(StatusBreakdownTest, AnUnreadableDatabaseIsReportedNotShownAsZeros) {
  test::RemoveDatabase(MainDb());
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.\r\n(", "RM251 : Retrieval Error");
  main->menBreakout->trigger();
  EXPECT_EQ(ui->Asked().size(), 1u);  // no window
}

// 1 of 32 is an exact tie, 3.125%, which tells half up from rounding to even: the latter would
// give 3.12%. A whole of zero gives 0.00% whatever the part, so an empty parent box still shows a
// share.
TEST(ShareText, IsTheFractionInHundredthsOfAPercentRoundedHalfUp) {
  const struct {
    int64_t part, whole;
    const char* text;
  } cases[] = {{1, 32, "3.13%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"}, {2500, 10000, "25.00%"},
               {0, 0, "0.00%"},  {5, 0, "0.00%"},  {7, 7, "100.00%"}};
  for (const auto& c : cases) EXPECT_EQ(ShareText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

}  // namespace
