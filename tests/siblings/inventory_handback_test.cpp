// Ordering notes from the inventory add-in and the unit costs handed back
// to it after receiving.

#include <gtest/gtest.h>

#include "platform/host_secrets.h"
#include "siblings/inventory_handback.h"
#include "siblings/siblings_fixture.h"

namespace veltrane::test {
namespace {

class Handback : public SiblingsTest {
 protected:
  // Reads the unit cost one supplier has for a part, from the inventory folder unless another is
  // named. It comes back as stored text, so "1.00" in the tests means the row was not touched.
  QString Cost(const QString& part, const QString& company, const QString& folder = QString()) {
    Database db = Database::Open(QDir(folder.isEmpty() ? inventory_ : folder).filePath(kInventoryDb));
    return db.Scalar("SELECT CPU FROM MfgVend WHERE mItem = ? AND CompName = ?", {part, company}).toString();
  }
};

TEST_F(Handback, OrderNotes) {
  AddPart("P-1", "one", "EA", "NO", "", "NO", "0", "  call before noon ");
  AddPart("P-2", "two", "EA", "NO", "", "NO", "0", "");
  AddPart("O`RING", "ring", "EA", "NO", "", "NO", "0", "keep cool");
  // Notes are trimmed and each is followed by a blank line. P-2 has no notes and P-9 does not
  // exist; both are passed over without leaving a gap.
  EXPECT_EQ(InventoryOrderNotes({"P-1", "P-2", "P-9", "O'RING"}), "call before noon\r\n\r\nkeep cool\r\n\r\n");
  State().InventoryDataPath = " ";
  EXPECT_EQ(InventoryOrderNotes({"P-1"}), "");

  State().InventoryDataPath = tmp_.Path() + "/gone";
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM176 : Retrieval Error");
  // A failed read gives nullopt, which a caller can tell from the empty string returned for a
  // blank folder.
  EXPECT_EQ(InventoryOrderNotes({"P-1"}), std::nullopt);
}

TEST_F(Handback, ThePartOfTheLineEditorsItemBox) {
  // The part is what stands before " : ", trimmed and in upper case; without the separator it is
  // the whole text.
  EXPECT_EQ(PartOfItemBox(" p-100 : BEARING · [V @ 1.00]"), "P-100");
  EXPECT_EQ(PartOfItemBox("p-100 "), "P-100");
  EXPECT_EQ(OrderNotesCaptionFor("P-100"), "Notes from Inventoried Item P-100:");
}

TEST_F(Handback, ReceivedCostsGoToTheSuppliersLinks) {
  for (const char* part : {"P-1", "P-2", "P-3", "P-4", "P-5"}) AddSupplier(part, "ACME", "x", "1.00", "2");
  // Each entry is part, cost and quantity. The quantity counts to three decimals, so 0.0004 is
  // zero and skipped; -1 is not zero and goes through, and "abc" is no quantity at all.
  PushReceivedCosts({{" p-1 ", " 2.75 ", "3"},
                     {"P-2", "  ", "3"},         // no cost
                     {"P-3", "4.00", "0.0004"},  // nothing at three decimals
                     {"P-4", "5.00", "-1"},      // a return is sent
                     {"P-5", "6.00", "abc"}},
                    "ACME");
  EXPECT_EQ(Cost("P-1", "ACME"), "2.75");
  EXPECT_EQ(Cost("P-2", "ACME"), "1.00");
  EXPECT_EQ(Cost("P-3", "ACME"), "1.00");
  EXPECT_EQ(Cost("P-4", "ACME"), "5.00");
  EXPECT_EQ(Cost("P-5", "ACME"), "1.00");
  EXPECT_TRUE(ui->Asked().empty());
}

TEST_F(Handback, ASiteFolderIsHandedToTheAddInFirst) {
  const QString site = tmp_.Path() + "/site";
  platform::CreateInventoryDatabase(QDir(site).filePath(kInventoryDb));
  {
    Database db = Database::Open(QDir(site).filePath(kInventoryDb));
    db.Execute("INSERT INTO MfgVend (mItem, CompName, CPU) VALUES ('P-1', 'ACME', '1.00')");
  }
  AddSupplier("P-1", "ACME", "x", "1.00", "2");
  platform::SetSiblingOverrideKey("$123456");
  State().SiteDataPath = site;
  // The part and supplier exist in both databases at 1.00, so the two reads below show that only
  // the site's copy changed.
  PushReceivedCosts({{"P-1", "3.10", "1"}}, "ACME");
  EXPECT_EQ(Cost("P-1", "ACME", site), "3.10");
  EXPECT_EQ(Cost("P-1", "ACME"), "1.00");
}

TEST_F(Handback, AnAbsentAddInIsLeftAlone) {
  AddSupplier("P-1", "ACME", "x", "1.00", "2");
  platform::UninstallAllAddIns();
  PushReceivedCosts({{"P-1", "3.10", "1"}}, "ACME");  // cannot be created: nothing happens
  EXPECT_EQ(Cost("P-1", "ACME"), "1.00");
  // The first push had a folder but no add-in; the next has neither, and both must pass without a
  // message.
  State().InventoryDataPath.clear();
  PushReceivedCosts({{"P-1", "3.10", "1"}}, "ACME");
  EXPECT_TRUE(ui->Asked().empty());
}

}  // namespace
}  // namespace veltrane::test
