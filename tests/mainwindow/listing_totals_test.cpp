// The listing's line totals read each stored quantity as Val reads it, on
// every back end, whether the database reads the text itself or asks Val.

#include <gtest/gtest.h>

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "mainwindow/item_listing.h"
#include "schema/schema.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

class ListingTotals : public test::ScopedTest {};

TEST_F(ListingTotals, EachStoredQuantityCountsWhatValReadsFromIt) {
  test::TempFolder tmp;
  const QString data = tmp.File("data");
  test::UseServerIfAsked(data);
  CreateDataFolder(data);

  // Plain digits with at most one point, and texts that only Val reads right.
  const QStringList texts{"5",   "2.5",   "007", "1.",    "0.125", "123456789012345678901234567890",
                          " 5",  "5 ",    "1 2", "-3",    "+4",    ".5",
                          "1,5", "1.2.3", "1e2", "12abc", "abc",   "",
                          "５",  "1.5x"};
  Database db = Database::Open(QDir(data).filePath(kMainDb));
  {
    Transaction unit(db);
    const auto item = [&](const QString& number) {
      db.Execute("INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus) VALUES (?,?,?,?)",
                 {number, "PURCHASE ORDER", "OPEN", "APPROVED"});
      return db.LastInsertId();
    };
    const qint64 all = item("ALL");
    for (qsizetype i = 0; i < texts.size(); ++i) {
      const qint64 one = item(QStringLiteral("ONE%1").arg(i, 2, 10, QChar('0')));
      for (const qint64 id : {one, all}) {
        // The received quantity is the same text, on a second line of the
        // whole-set item so that its lines are twice as many.
        db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, Qty, RQty) VALUES (?,?,?,?)",
                   {id, i + 1, texts[i], texts[i]});
      }
    }
    const qint64 none = item("NULLS");
    db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, Qty, RQty) VALUES (?,1,NULL,NULL)", {none});
    unit.Commit();
  }

  double sum = 0;
  for (const QString& text : texts) sum += Val(text);
  for (const ListingRecord& r : ReadListing(db, ListingFilters{}, false)) {
    SCOPED_TRACE(r.ItemNumber.toStdString());
    if (r.ItemNumber == "ALL") {
      EXPECT_EQ(r.LineCount, texts.size());
      EXPECT_NEAR(r.TotQty, sum, 1e-9 * sum);
      EXPECT_NEAR(r.TotRQty, sum, 1e-9 * sum);
    } else if (r.ItemNumber == "NULLS") {
      EXPECT_EQ(r.LineCount, 1);
      EXPECT_EQ(r.TotQty, 0);
      EXPECT_EQ(r.TotRQty, 0);
    } else {
      const QString text = texts[r.ItemNumber.mid(3).toInt()];
      SCOPED_TRACE('"' + text.toStdString() + '"');
      EXPECT_EQ(r.LineCount, 1);
      EXPECT_DOUBLE_EQ(r.TotQty, Val(text));
      EXPECT_DOUBLE_EQ(r.TotRQty, Val(text));
    }
  }
}

}  // namespace
