/*
 * Compares the text built for the clipboard with expected text, for chosen groups, with and
 * without titles. BuildClipText takes an array of ticks, a flag for titles and the item's values,
 * and the tests vary these around one sample item. Lines end in a carriage return and line feed,
 * except the last line of the cost details. ClipDescriptionPieces, which splits a line item's
 * description, is also tested alone.
 */
#include <gtest/gtest.h>

#include "editor/clip_text.h"
#include "support/qstring_print.h"

using namespace veltrane;

namespace {

// The middle dot that separates the pieces of a description within one cell.
const QString kDot = QString(QChar(0x00B7));

// The values exercise the edge cases: empty fields, fields of a single blank, and apostrophes in
// the supplier, a part number and the descriptions. Blanks must come through untrimmed, so the
// code " " is written as "Code:" and two blanks.
ClipSource SampleItem() {
  ClipSource s;
  s.itemType = "PURCHASE ORDER";
  s.status = "OPEN";
  s.approvalStatus = "NOT APPROVED";
  s.supplier = "O'HARA SUPPLY";
  s.supplierAddress = {"1 MAIN ST", "", "SPRINGFIELD", "IL", "62701", "USA", "555-0100", "555-0101", "PAT"};
  s.billTo = "PLANT 4";
  s.billToAddress = {"9 MILL RD", "UNIT 2", "DAYTON", "OH", "45402", "USA", "555-0200", "", "ACCOUNTS"};
  s.shipTo = "PLANT 4";
  s.shipToAddress = {"9 MILL RD", "DOCK B", "DAYTON", "OH", "45402", "USA", "", "", " "};
  s.deliverTo = "DANA REYES";
  s.telephone = "555-0300";
  s.paymentTerms = "NET 30";
  s.shippingMethod = "GROUND";
  s.fob = "ORIGIN";
  s.code = " ";
  s.dateNeeded = "07/04/2026";
  s.taxable = true;
  s.taxRate = "7.5";
  // Three dots make four pieces, the last two empty, and these still get their own lines.
  s.lines.push_back(
      {"1", "GENERAL ITEM", "P-1", "M'1", "BOLT " + kDot + "KIT" + kDot + kDot, "2.0", "EA", "10.00", "NONE"});
  // Without a dot the whole description counts as the fourth piece.
  s.lines.push_back({"2", "INVENTORIED ITEM", "P-2", "", "O'RING", "1.5", "BOX", "3.1234", "MAINT"});
  s.notes = {"first", "", "third", "4"};
  s.project = "PUMPS";
  s.subTotal = "24.69";
  s.tax = "1.85";
  s.shipping = "5.00";
  s.total = "31.54";
  return s;
}

// Groups are numbered from 1 and the array from 0, so Ticked({22}) sets t[21]. The braces clear
// the remaining ticks, and a number outside 1 to kClipGroups would write past the array.
std::array<bool, kClipGroups> Ticked(std::initializer_list<int> groups) {
  std::array<bool, kClipGroups> t{};
  for (int g : groups) t[g - 1] = true;
  return t;
}

// Takes the ticks from the group table itself, so the test follows the state in which the groups
// are first offered.
std::array<bool, kClipGroups> AtOpening() {
  std::array<bool, kClipGroups> t{};
  for (int g = 0; g < kClipGroups; ++g) t[g] = ClipGroups()[g].tickedAtOpening;
  return t;
}

std::array<bool, kClipGroups> All() {
  // Left uninitialised here; fill() sets the whole array before it is read.
  std::array<bool, kClipGroups> t;
  t.fill(true);
  return t;
}

// Ends each line with a line break, the last one included. Text that must end without one is
// appended outside the call, as with the total below.
QString Lines(std::initializer_list<const char*> lines) {
  QString s;
  for (const char* l : lines) s += QString::fromUtf8(l) + "\r\n";
  return s;
}

}  // namespace

TEST(ClipText, EveryGroupWithTitles) {
  const QString expected =
      Lines({"Item Type: PURCHASE ORDER", "Status: OPEN", "Approval Status: NOT APPROVED", "Supplier: O'HARA SUPPLY",
             "Supplier Address (1): 1 MAIN ST", "Supplier Address (2): ", "Supplier City: SPRINGFIELD",
             "Supplier State/Province: IL", "Supplier Zip/Postal Code: 62701", "Supplier Country: USA",
             "Supplier Telephone: 555-0100", "Supplier Fax: 555-0101", "Supplier Attention: PAT", "Bill To: PLANT 4",
             "Bill To Address (1): 9 MILL RD", "Bill To Address (2): UNIT 2", "Bill To City: DAYTON",
             "Bill To State/Province: OH", "Bill To Zip/Postal Code: 45402", "Bill To Country: USA",
             "Bill To Telephone: 555-0200", "Bill To Fax: ", "Bill to Attention: ACCOUNTS", "Ship To: PLANT 4",
             "Ship To Address (1): 9 MILL RD", "Ship To Address (2): DOCK B", "Ship To City: DAYTON",
             "Ship To State/Province: OH", "Ship To Zip/Postal Code: 45402", "Ship To Country: USA",
             "Ship To Telephone: ", "Ship To Fax: ", "Ship To Attention:  ", "Deliver To: DANA REYES",
             "Telephone: 555-0300", "Payment Terms: NET 30", "Shipping Method: GROUND",
             "Freight on Board (FOB): ORIGIN", "Code:  ", "Date Needed: 07/04/2026", "Taxable? YES", "Tax Rate: 7.5",
             // A description's apostrophes become back-quotes; a part number's stay.
             "Line Item #: 1", "Item Type: GENERAL ITEM", "Item (PN): P-1", "Mfg. Part Number: M'1",
             "Description (1): BOLT ", "Description (2): KIT", "Description (3): ", "Description (4): ",
             "Quantity: 2.0", "Unit of Measurement: EA", "Cost per Unit: 10.00", "Cost Center: NONE",
             // No dot: only the fourth piece is written.
             "Line Item #: 2", "Item Type: INVENTORIED ITEM", "Item (PN): P-2",
             "Mfg. Part Number: ", "Description (4): O`RING", "Quantity: 1.5", "Unit of Measurement: BOX",
             "Cost per Unit: 3.1234", "Cost Center: MAINT", "Notes (1): first", "Notes (2): ", "Notes (3): third",
             "Notes (4): 4", "Project: PUMPS", "Sub-Total: 24.69", "Tax: 1.85", "Shipping: 5.00"}) +
      "Total: 31.54";
  EXPECT_EQ(BuildClipText(All(), true, SampleItem()), expected);
}

TEST(ClipText, TheGroupsTickedAtOpeningWithoutTitles) {
  ClipSource item = SampleItem();
  // Leaves the first line item, so the expected text holds one block.
  item.lines.resize(1);
  // Gives NO, where the sample item gives YES.
  item.taxable = false;
  // Without titles an empty value still takes a line, so a value keeps its position. Notes,
  // project and cost details are not ticked at opening, which is why the text stops at the cost
  // center.
  const QString expected = Lines({"PURCHASE ORDER",
                                  "OPEN",
                                  "NOT APPROVED",
                                  "O'HARA SUPPLY",
                                  "1 MAIN ST",
                                  "",
                                  "SPRINGFIELD",
                                  "IL",
                                  "62701",
                                  "USA",
                                  "555-0100",
                                  "555-0101",
                                  "PAT",
                                  "PLANT 4",
                                  "9 MILL RD",
                                  "UNIT 2",
                                  "DAYTON",
                                  "OH",
                                  "45402",
                                  "USA",
                                  "555-0200",
                                  "",
                                  "ACCOUNTS",
                                  "PLANT 4",
                                  "9 MILL RD",
                                  "DOCK B",
                                  "DAYTON",
                                  "OH",
                                  "45402",
                                  "USA",
                                  "",
                                  "",
                                  " ",
                                  "DANA REYES",
                                  "555-0300",
                                  "NET 30",
                                  "GROUND",
                                  "ORIGIN",
                                  " ",
                                  "07/04/2026",
                                  "NO",
                                  "7.5",
                                  "1",
                                  "GENERAL ITEM",
                                  "P-1",
                                  "M'1",
                                  "BOLT ",
                                  "KIT",
                                  "",
                                  "",
                                  "2.0",
                                  "EA",
                                  "10.00",
                                  "NONE"});
  EXPECT_EQ(BuildClipText(AtOpening(), false, item), expected);
}

TEST(ClipText, CostDetailsEndWithoutALineBreakAndNothingTickedGivesNothing) {
  const ClipSource item = SampleItem();
  // Group 22 is the cost details; its final line is the one without a line break.
  EXPECT_EQ(BuildClipText(Ticked({22}), true, item), "Sub-Total: 24.69\r\nTax: 1.85\r\nShipping: 5.00\r\nTotal: 31.54");
  EXPECT_EQ(BuildClipText(Ticked({22}), false, item), "24.69\r\n1.85\r\n5.00\r\n31.54");
  EXPECT_EQ(BuildClipText(Ticked({}), true, item), "");
  ClipSource empty;
  // On an empty item one of these two groups writes nothing, not even a title, while the project
  // still writes its title with an empty value.
  EXPECT_EQ(BuildClipText(Ticked({19, 21}), true, empty), "Project: \r\n");
  // An item that was never filled in counts as not taxable.
  EXPECT_EQ(BuildClipText(Ticked({17}), false, empty), "NO\r\n");
}

TEST(ClipText, DescriptionPieces) {
  struct Case {
    QString cell;
    // No value means that the piece gets no line; an empty string still gets one.
    std::array<std::optional<QString>, 4> pieces;
  };
  const QString d = kDot;
  const std::vector<Case> cases = {
      {"A" + d + "B" + d + "C" + d + "D", {"A", "B", "C", "D"}},
      {"  A  " + d + "  B " + d + "C" + d + " D  ", {"A  ", "B ", "C", "D"}},
      {"A" + d + "B" + d + "C" + d + "D" + d + "E", {"A", "B", "C", "D" + d + "E"}},
      {"A" + d + "B", {"A", std::nullopt, std::nullopt, "B"}},
      {"ONE LINE", {std::nullopt, std::nullopt, std::nullopt, "ONE LINE"}},
      {"", {std::nullopt, std::nullopt, std::nullopt, ""}},
      {"it's" + d + "x's" + d + d, {"it`s", "x`s", "", ""}},
  };
  for (const Case& c : cases) {
    // Names the cell in a failure message, since the cases share one comparison.
    SCOPED_TRACE(c.cell.toStdString());
    EXPECT_EQ(ClipDescriptionPieces(c.cell), c.pieces);
  }
}
