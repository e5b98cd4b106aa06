// The full refresh turns the inventory add-in's pending reorder requests
// into documents before it refills the listing.

#include <gtest/gtest.h>

#include "mainwindow/main_window_fixture.h"
#include "mainwindow/ui/main_commands.h"

namespace veltrane::test {
namespace {

class ReorderRefreshTest : public ListedMainWindowTest {};

TEST_F(ReorderRefreshTest, APendingRequestIsListedAsADocumentAfterTheRefresh) {
  {
    Database db = Database::Open(MainDb());
    db.Execute("INSERT INTO InvReorder (ItemNumber, Item, WH, SL, RQ) VALUES ('', 'BRG-6205', 'MAIN', 'A1', '4')");
  }
  // Without the inventory add-in the request is taken as filed.
  State().InventoryDataPath.clear();
  State().AutoRequestsAsOrders = true;
  main->show();
  RefreshListing(*main);
  EXPECT_GE(RowOf("PO0000001"), 1);
  Database db = Database::Open(MainDb());
  EXPECT_EQ(db.Scalar("SELECT ItemNumber FROM InvReorder WHERE Item = 'BRG-6205'").toString(), "PO0000001");
  EXPECT_EQ(db.Scalar("SELECT Supplier FROM Header WHERE ItemNumber = 'PO0000001'").toString(),
            "(No Supplier Selected)");
  main->hide();
}

}  // namespace
}  // namespace veltrane::test
