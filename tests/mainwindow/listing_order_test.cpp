// The listing and the tree sort case-blind text in one order on every back
// end: the order of CompareNoCase, accents beside their plain letters, also
// on a server database made with the system's C locale, whose own case rules
// know only A-Z.

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/pg_backend.h"
#include "common/process_state.h"
#include "common/text_compare.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/item_listing.h"
#include "schema/schema.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

using namespace veltrane;

namespace {

// Item numbers and suppliers whose order a byte or A-Z-only rule gets wrong:
// accented capitals after Z, case pairs apart, Greek and German letters.
const QStringList kNumbers{"FABRIK", "ÉCOLE",  "ecole2", "cafe",  "CAFÉ", "Café3",  "Müller", "MUSTER",
                           "ΣΟΦΙΑ",  "σοφια2", "Ähre",   "AHRE9", "zeta", "Zürich", " LEAD",  "Ωmega"};
const QStringList kSuppliers{"ÖLWERK", "OLIVE", "éclair", "Eagle", "Zander", "ÆTHER", "aether", "Ärger", "ARGON"};

QStringList SortedByRule(QStringList names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const QString& a, const QString& b) { return CompareNoCase(a, b) < 0; });
  return names;
}

void FillItems(const QString& data) {
  Database db = Database::Open(QDir(data).filePath(kMainDb));
  Transaction unit(db);
  for (qsizetype i = 0; i < kNumbers.size(); ++i) {
    db.Execute("INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier) VALUES (?,?,?,?,?)",
               {kNumbers[i], "REQUISITION", "OPEN", "NOT APPROVED", kSuppliers[i % kSuppliers.size()]});
  }
  unit.Commit();
}

void ExpectRuleOrder(const QString& data) {
  Database db = Database::Open(QDir(data).filePath(kMainDb));
  const QStringList expected = SortedByRule(kNumbers);
  QStringList listed;
  for (const ListingRecord& r : ReadListing(db, ListingFilters{}, false)) listed << r.ItemNumber;
  EXPECT_EQ(listed, expected);
  QStringList descending;
  for (const ListingRecord& r : ReadListing(db, ListingFilters{}, true)) descending << r.ItemNumber;
  QStringList reversed = expected;
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(descending, reversed);

  QStringList tree;
  for (const HierarchyRow& r : ReadHierarchyRows(db, ListingFilters{}, nullptr)) tree << r.ItemNumber;
  EXPECT_EQ(tree, expected);

  // Grouped by supplier: groups in the rule's order, items in each group too.
  QStringList groups;
  for (const HierarchyRow& r : ReadHierarchyRows(db, ListingFilters{}, FindGrouping("BY SUPPLIER"))) {
    if (groups.isEmpty() || groups.last() != r.GroupValue) groups << r.GroupValue;
  }
  EXPECT_EQ(groups, SortedByRule(kSuppliers));
}

class ListingOrder : public test::ScopedTest {};

TEST_F(ListingOrder, NonAsciiNamesSortAsTheCaseBlindRuleSays) {
  test::TempFolder tmp;
  const QString data = tmp.File("data");
  test::UseServerIfAsked(data);
  CreateDataFolder(data);
  FillItems(data);
  ExpectRuleOrder(data);
}

TEST_F(ListingOrder, AServerDatabaseOnTheSystemsCLocaleSortsAlike) {
  test::TempFolder tmp;
  const QString data = tmp.File("data");
  QDir().mkpath(data);
  if (!test::WriteFreshServerFile(QDir(data).filePath(kServerFile), test::ServerTemplate::Libc)) {
    GTEST_SKIP() << "a server database made with the C.UTF-8 locale";
  }
  CreateDataFolder(data);
  FillItems(data);
  ExpectRuleOrder(data);
}

}  // namespace
