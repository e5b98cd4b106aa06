// Where the inventory add-in stocks a part, in the plain form the item
// display shows and the HTML form the printout uses.

#include <gtest/gtest.h>

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "platform/platform_databases.h"
#include "siblings/stock_locations.h"
#include "support/qstring_print.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {
namespace {

class StockLocations : public ScopedTest {
 protected:
  void SetUp() override {
    State().InventoryDataPath = folder.Path();
    platform::CreateInventoryDatabase(QDir(folder.Path()).filePath(kInventoryDb));
    Database db = Database::Open(QDir(folder.Path()).filePath(kInventoryDb));
    // The rows carry the edge cases: a place entered twice, blanks around EAST and B2, an empty
    // location and an apostrophe in a part.
    for (const auto& [item, wh, sl] : std::initializer_list<std::array<const char*, 3>>{{"P-100", "MAIN", "A1"},
                                                                                        {"P-100", "MAIN", "A1"},
                                                                                        {"P-100", " EAST ", "B2 "},
                                                                                        {"P-200", "MAIN", ""},
                                                                                        {"O'RING", "NORTH", "C3"}}) {
      db.Execute("INSERT INTO Inventory (Item, Warehouse, StockLoc) VALUES (?, ?, ?)", {item, wh, sl});
    }
  }
  TempFolder folder;
};

TEST_F(StockLocations, PlainAndHtmlForms) {
  struct Case {
    const char* part;
    bool html;
    const char* expected;
  };
  // MAIN before EAST shows that places keep the order of their rows and are not sorted, and MAIN
  // A1 appears once despite its two rows. The plain form puts commas between places and brackets
  // round the whole; the HTML form ends every place, the last included, with a line break. A part
  // without stock gives an empty text, not empty brackets.
  const Case cases[] = {
      {"P-100", false, "(WH: MAIN - SL: A1, WH: EAST - SL: B2)"},
      {"P-100", true, "WH: MAIN - SL: A1<br>WH: EAST - SL: B2<br>"},
      {"P-200", false, "(WH: MAIN - SL: )"},
      {"O'RING", false, "(WH: NORTH - SL: C3)"},
      {"P-999", false, ""},
      {"P-999", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPartStockLocations(c.part, c.html), c.expected) << c.part;
}

// A blank path and a folder that does not exist both end in an empty text with no message box, so
// the item display and the printout simply show no places.
TEST_F(StockLocations, AnAbsentOrUnreadableAddInGivesNothing) {
  State().InventoryDataPath = "  ";
  EXPECT_EQ(GetPartStockLocations("P-100", false), "");
  State().InventoryDataPath = folder.Path() + "/missing";
  EXPECT_EQ(GetPartStockLocations("P-100", false), "");
  EXPECT_TRUE(ui->Asked().empty());
}

}  // namespace
}  // namespace veltrane::test
