// The pure parts of the item display: packed address blocks, stored dates
// in the user's format, and the totals.

#include <gtest/gtest.h>

#include "common/database.h"
#include "common/process_state.h"
#include "display/item_display.h"
#include "support/qstring_print.h"
#include "support/test_scope.h"

namespace veltrane {
namespace {

// The ten inputs run from name through address, city, state, zip and country to telephone, fax and
// contact. Blank includes a value of only spaces, and " pat " loses its padding before it gets its
// ATTN prefix.
TEST(PackAddressBlock, BlankValuesTakeNoSlotAndTheRestCloseUp) {
  struct Case {
    const char* what;
    AddressBlock in;
    std::vector<QString> out;
  };
  const Case cases[] = {
      {"only telephone and fax",
       {"", "", "", "", "", "", "", "555-0100", "555-0101", ""},
       {"PHONE: 555-0100", "FAX: 555-0101"}},
      {"no name: the address moves up",
       {" ", "1 MAIN ST", "", "DAYTON", "OH", "45402", "", "", "", " pat "},
       {"1 MAIN ST", "DAYTON", "OH", "45402", "ATTN: pat"}},
      {"every value",
       {"ACME", "A1", "A2", "C", "S", "Z", "US", "T", "F", "P"},
       {"ACME", "A1", "A2", "C", "S", "Z", "US", "PHONE: T", "FAX: F", "ATTN: P"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    const AddressBlock packed = PackAddressBlock(c.in);
    for (size_t i = 0; i < packed.size(); ++i) {
      // Slots past the expected list must be empty, so a value left behind after closing up fails
      // too.
      EXPECT_EQ(packed[i], i < c.out.size() ? c.out[i] : QString()) << c.what << " slot " << i + 1;
    }
  }
}

class StoredDates : public test::ScopedTest {};

TEST_F(StoredDates, BothRoutesShowTheStoredCalendarDate) {
  struct Case {
    int16_t monthFirst;
    const char* preferred;
    const char* stored;
    const char* shown;
  };
  // -1 stands for true and 0 for false. 03/04/2020 is stored month first, so a DD/MM user sees
  // 04/03/2020 by the second route. Text that is no date passes through unchanged only when
  // MonthFirstDates is true.
  const Case cases[] = {
      {-1, "DD/MM/YYYY", "12/25/2020", "25/12/2020"},
      {0, "DD/MM/YYYY", "12/25/2020", "25/12/2020"},
      {-1, "MM/DD/YYYY", "03/04/2020", "03/04/2020"},
      {0, "DD/MM/YYYY", "03/04/2020", "04/03/2020"},
      {-1, "DD/MM/YYYY", "  ", ""},
      {0, "DD/MM/YYYY", "", ""},
      {-1, "DD/MM/YYYY", "SOON", "SOON"},
  };
  for (const Case& c : cases) {
    State().MonthFirstDates = c.monthFirst != 0;
    State().PreferredDateFormat = c.preferred;
    EXPECT_EQ(StoredDateShown(c.stored), c.shown) << c.stored << " month first " << c.monthFirst;
  }
}

TEST_F(StoredDates, ATextThatIsNoDateCannotBeReadDayFirst) {
  State().MonthFirstDates = false;
  State().PreferredDateFormat = "DD/MM/YYYY";
  EXPECT_THROW(StoredDateShown("SOON"), DbError);
}

TEST(DisplayTotals, TaxOnlyOnATaxableItemWithAPositiveSubTotal) {
  struct Case {
    double subTotal;
    uint8_t taxable;
    double rate;
    const char* shipping;
    const char* tax;
    const char* total;
  };
  // First case: 7.25% of 100.00 is 7.25, and 100.00 + 7.25 + 12.50 gives 119.75. Last case: 8.875%
  // of 33.33 is 2.958, rounded to 2.96 before it is added. Blank shipping counts as zero.
  const Case cases[] = {
      {100.00, 1, 7.25, "12.50", "7.25", "119.75"}, {100.00, 0, 7.25, "12.50", "0.00", "112.50"},
      {-20.00, 1, 10, "", "0.00", "-20.00"},        {0, 1, 10, "5", "0.00", "5.00"},
      {1234.5, 0, 0, "", "0.00", "1234.50"},        {33.33, 1, 8.875, "", "2.96", "36.29"},
  };
  for (const Case& c : cases) {
    const DisplayTotals t = ComputeDisplayTotals(c.subTotal, c.taxable, c.rate, c.shipping);
    EXPECT_EQ(t.taxText, c.tax) << c.subTotal << " at " << c.rate;
    EXPECT_EQ(t.totalText, c.total) << c.subTotal << " at " << c.rate;
    // Shipping comes back as typed: "5" stays "5" although the total reads "5.00".
    EXPECT_EQ(t.shippingText, c.shipping);
  }
}

TEST(DisplayTotals, TheSubTotalAddsRoundedLineAmounts) {
  DisplayLine line;
  line.qty = "3";
  line.cpu = "2.3333";
  // 3 × 2.3333 is 6.9999, which the rounded amount turns into 7.00. An empty quantity counts as
  // zero.
  EXPECT_DOUBLE_EQ(LineExtendedCost(line), 6.9999);
  EXPECT_DOUBLE_EQ(LineRoundedAmount(line), 7.00);
  line.qty = "";
  EXPECT_DOUBLE_EQ(LineRoundedAmount(line), 0);
}

}  // namespace
}  // namespace veltrane
