// The supplier an automatic reorder document goes to.

#include <gtest/gtest.h>

#include "siblings/reorder_supplier.h"
#include "siblings/siblings_fixture.h"

namespace veltrane::test {
namespace {

class SupplierChoice : public SiblingsTest {
 protected:
  QString Choose(const QString& part, ReorderSupplierChoice& choice) { return ChooseReorderSupplier(part, choice); }
};

TEST_F(SupplierChoice, NoActiveSupplier) {
  AddSupplier("P1", "GONE CO", "G-1", "1.00", "2", "1", "", "0");
  // Filled beforehand to prove that all three fields are overwritten when no active supplier is
  // found.
  ReorderSupplierChoice c{"x", "y", "K"};
  EXPECT_EQ(Choose("P1", c), "");
  EXPECT_EQ(c.partNumber, "IPN ERR = P1");
  EXPECT_EQ(c.unitCost, "0.00");
  EXPECT_EQ(c.kind, "");
}

TEST_F(SupplierChoice, OneSupplierIsTakenInUpperCase) {
  // The type is compared as a number, so "1.0" is a maker just like "1".
  for (const auto& [type, kind] : {std::pair{"2", "V"}, {"3", "V"}, {"1", "M"}, {"1.0", "M"}}) {
    Inventory("DELETE FROM MfgVend");
    // The cost is not a clean number on purpose: it comes back as 4.5E, so with a single supplier
    // it is copied as upper-cased text and not converted.
    AddSupplier("P'1", "acme co", "ac-1", "4.5e", type);
    ReorderSupplierChoice c;
    EXPECT_EQ(Choose("P'1", c), "ACME CO") << type;
    EXPECT_EQ(c.partNumber, "AC-1");
    EXPECT_EQ(c.unitCost, "4.5E");
    EXPECT_EQ(c.kind, kind) << type;
  }
}

TEST_F(SupplierChoice, SeveralSuppliers) {
  struct Row {
    const char* company;
    const char* cost;
    const char* type;
    const char* lead;
    const char* rating;  // nullptr: not in the contacts add-in
  };
  // The cases follow the order of the rules: vendors before makers, then the highest rating, the
  // lowest cost, the shortest lead time and last the name. As text "10.00" would sort before
  // "9.00", so that case fails if costs are not converted. In the last case V3 has the shortest
  // lead time but is already out on cost.
  struct Case {
    const char* name;
    std::vector<Row> rows;
    const char* chosen;
  } cases[] = {
      {"vendors beat makers, unrated",
       {{"MAKER A", "1.00", "1", "1", nullptr},
        {"MAKER B", "1.00", "1", "1", nullptr},
        {"VENDOR C", "50.00", "2", "9", nullptr}},
       "VENDOR C"},
      {"no rating: first vendor in order",
       {{"V1", "20.00", "2", "9", nullptr}, {"V2", "10.00", "2", "1", nullptr}},
       "V2"},
      {"highest rating whatever the cost", {{"V1", "1.00", "2", "1", "3"}, {"V2", "90.00", "2", "9", "5"}}, "V2"},
      {"unrated next to rated is out", {{"V1", "1.00", "2", "1", nullptr}, {"V2", "9.00", "2", "9", "2"}}, "V2"},
      {"among the best rated the cheaper",
       {{"V1", "1.00", "2", "1", "3"}, {"V2", "8.00", "2", "1", "5"}, {"V3", "7.00", "2", "9", "5"}},
       "V3"},
      {"costs compare as numbers, not text", {{"V1", "10.00", "2", "1", "5"}, {"V2", "9.00", "2", "9", "5"}}, "V2"},
      {"equal cost: shorter lead time", {{"V1", "5.00", "2", "7", "4"}, {"V2", "5.00", "2", "3", "4"}}, "V2"},
      {"empty lead time counts as 0", {{"V1", "5.00", "2", "3", "4"}, {"V2", "5.00", "2", "", "4"}}, "V2"},
      {"tie: first by name", {{"V2", "5.00", "2", "3", "4"}, {"V1", "5.00", "2", "3", "4"}}, "V1"},
      {"unknown lead times keep the cost walk's pick, the last of the cheapest",
       {{"V1", "5.00", "2", "99999", "4"}, {"V2", "5.00", "2", "100000", "4"}, {"V3", "6.00", "2", "1", "4"}},
       "V2"},
  };
  for (const Case& c : cases) {
    // Cases reuse the names V1 to V3, so a supplier or rating left over from one would sway the
    // next.
    Inventory("DELETE FROM MfgVend");
    Contacts("DELETE FROM Listing");
    for (const Row& r : c.rows) {
      AddSupplier("P1", r.company, QString(r.company) + "-PN", r.cost, r.type, r.lead);
      // Without a rating the company is left out of the listing altogether, not entered with an
      // empty one.
      if (r.rating) AddCompany(r.company, r.rating);
    }
    ReorderSupplierChoice choice;
    EXPECT_EQ(Choose("P1", choice), c.chosen) << c.name;
    EXPECT_EQ(choice.partNumber, QString(c.chosen) + "-PN") << c.name;
    EXPECT_EQ(choice.kind, "V") << c.name;
  }
}

TEST_F(SupplierChoice, AnApostropheInACompanyIsLookedUp) {
  AddSupplier("P1", "O'NEIL", "ON-1", "9.00", "2");
  AddSupplier("P1", "BASE CO", "BC-1", "1.00", "2");
  // If the apostrophe broke this look-up, O'NEIL would count as unrated and drop out, and BASE CO
  // would win with its rating of 2.
  AddCompany("O'NEIL", "4");
  AddCompany("BASE CO", "2");
  ReorderSupplierChoice c;
  EXPECT_EQ(Choose("P1", c), "O'NEIL");
}

TEST_F(SupplierChoice, ContactsAbsentWithSeveralCandidatesIsReported) {
  AddSupplier("P1", "V1", "A", "1.00", "2");
  AddSupplier("P1", "V2", "B", "2.00", "2");
  // Two vendors have to be told apart by rating, which needs the contacts. A lone supplier is
  // taken without them.
  State().ContactsDataPath.clear();
  ui->ExpectMsgBox(MsgResult::OK, "Could not retrieve data from database.", "RM202 : Retrieval Error");
  // Unlike the case with no active supplier, a failed look-up leaves the caller's values
  // untouched.
  ReorderSupplierChoice c{"keep", "me", "M"};
  EXPECT_EQ(Choose("P1", c), "");
  EXPECT_EQ(c.partNumber, "keep");
  EXPECT_EQ(c.unitCost, "me");
  EXPECT_EQ(c.kind, "M");
  EXPECT_TRUE(Log().contains("ERROR: RM202 : Retrieval Error"));
}

}  // namespace
}  // namespace veltrane::test
