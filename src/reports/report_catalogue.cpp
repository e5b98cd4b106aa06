/*
 * Holds the fixed table that ties menu entries to the functions that build the reports, and finds
 * entries in it. An entry carries two numbers that usually differ: the menu number shown in
 * brackets in its title, and the report number that lookups and builders use, so menu entry 7 is
 * report 1. One builder serves several entries and tells them apart by the report number; the item
 * listings, item counts and outstanding lines throw for a number they don't know, so a new entry
 * needs its case there too. Entry 31 alone names a function that sets up its prompt.
 */
#include "reports/report_catalogue.h"

#include "reports/aging_reports.h"
#include "reports/cost_center_totals.h"
#include "reports/cost_history.h"
#include "reports/cost_totals.h"
#include "reports/item_counts.h"
#include "reports/item_listings.h"
#include "reports/outstanding_lines.h"
#include "reports/project_cost.h"
#include "reports/received_on_date.h"

namespace veltrane {
namespace {

// In the order the menu adds them: within each group by menu number.
constexpr ReportEntry kCatalogue[] = {
    {1, 5, "[01] All OPEN items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {2, 6, "[02] All CLOSED items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {3, 7, "[03] All CANCELLED items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {4, 8, "[04] All COMPLETE items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {5, 9, "[05] All INCOMPLETE items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {6, 10, "[06] All SUBMITTED items (REQ/PO).", 1, ReportPrompt::None, BuildItemListing},
    {7, 1, "[07] All items (REQ/PO) for a selected supplier.", 1, ReportPrompt::Supplier, BuildItemListing},
    {8, 2, "[08] All OPEN items (REQ/PO) for a selected supplier.", 1, ReportPrompt::Supplier, BuildItemListing},
    {9, 3, "[09] All CLOSED items (REQ/PO) for a selected supplier.", 1, ReportPrompt::Supplier, BuildItemListing},
    {10, 11, "[10] All items (REQ/PO) for a selected originator.", 1, ReportPrompt::User, BuildItemListing},
    {11, 12, "[11] All items (REQ/PO) for a selected deliver-to user.", 1, ReportPrompt::User, BuildItemListing},
    {12, 13, "[12] All items (REQ/PO) for a selected code.", 1, ReportPrompt::Code, BuildItemListing},
    {13, 14, "[13] All items (REQ/PO) for a selected project.", 1, ReportPrompt::Project, BuildItemListing},
    {14, 4, "[14] Total items (REQ/PO) by supplier; sorted by count.", 1, ReportPrompt::None, BuildItemCounts},
    {15, 35, "[15] Total items (REQ/PO) by supplier; sorted by supplier.", 1, ReportPrompt::None, BuildItemCounts},
    {16, 15, "[16] Total items (REQ/PO) created by month; sorted by count.", 1, ReportPrompt::None, BuildItemCounts},
    {17, 36, "[17] Total items (REQ/PO) created by month; sorted by month.", 1, ReportPrompt::None, BuildItemCounts},
    {18, 16, "[18] Closed items (REQ/PO) closed by month; sorted by count.", 1, ReportPrompt::None, BuildItemCounts},
    {19, 37, "[19] Closed items (REQ/PO) closed by month; sorted by month.", 1, ReportPrompt::None, BuildItemCounts},
    {20, 17, "[20] Outstanding item count/value for APPROVED OPEN items (PO) by cost center.", 1, ReportPrompt::None,
     BuildCostCenterTotals},
    {21, 23, "[21] Overall item count (REQ/PO) by approval status.", 1, ReportPrompt::None, BuildItemCounts},
    {22, 31, "[22] Aging report for all OPEN and APPROVED items (PO).", 1, ReportPrompt::None, BuildAgingReport},
    {23, 32, "[23] Aging report for all OPEN and APPROVED items (PO) for a selected supplier.", 1,
     ReportPrompt::Supplier, BuildAgingReport},
    {24, 33, "[24] Items (PO) that are OPEN and APPROVED that exceed the date needed date.", 1, ReportPrompt::None,
     BuildAgingReport},
    {25, 34, "[25] Items (PO) that are OPEN and APPROVED that exceed the date needed date for a selected supplier.", 1,
     ReportPrompt::Supplier, BuildAgingReport},
    {26, 18, "[26] Received count/value for all items (PO) by cost center.", 2, ReportPrompt::None,
     BuildCostCenterTotals},
    {27, 19, "[27] Received count/value for all items (PO) by cost center, for a selected CLOSED date range.", 2,
     ReportPrompt::DateRange, BuildCostCenterTotals},
    {28, 20, "[28] Received count/value for all items (PO) by cost center, for a selected CREATION date range.", 2,
     ReportPrompt::DateRange, BuildCostCenterTotals},
    {29, 29, "[29] Outstanding line items count/value for all APPROVED OPEN items (PO) by supplier.", 2,
     ReportPrompt::None, BuildOutstandingLines},
    {30, 30, "[30] Outstanding line items count/value for all APPROVED OPEN items (PO) for a selected supplier.", 2,
     ReportPrompt::Supplier, BuildOutstandingLines},
    {31, 38, "[31] Received items for all items (PO) for a selected date.", 2, ReportPrompt::FreeText,
     BuildReceivedOnDate, ReceivedDatePrompt},
    {32, 24, "[32] Total costs by supplier for all received line items on CLOSED, NON-CANCELLED items (REQ/PO).", 3,
     ReportPrompt::None, BuildCostTotals},
    {33, 25,
     "[33] Total costs by supplier for all received line items on CLOSED, NON-CANCELLED items (REQ/PO) by month/year.",
     3, ReportPrompt::None, BuildCostTotals},
    {34, 27,
     "[34] Total costs by supplier for all received line items on CLOSED, NON-CANCELLED items (REQ/PO) by month/year "
     "for a selected CLOSED date range.",
     3, ReportPrompt::DateRange, BuildCostTotals},
    {35, 22,
     "[35] Total costs by cost center for all received line items on CLOSED, NON-CANCELLED items (REQ/PO) by "
     "month/year.",
     3, ReportPrompt::None, BuildCostTotals},
    {36, 26, "[36] Total costs for all items (REQ/PO) by a selected project.", 3, ReportPrompt::Project,
     BuildProjectCost},
    {37, 21, "[37] Cost history for a selected item (part number).", 3, ReportPrompt::FreeText, BuildCostHistory},
    {38, 28, "[38] Cost history for a selected M/V part number", 3, ReportPrompt::FreeText, BuildCostHistory},
};

// The group numbers match the fourth value of the catalogue entries. The counts in the titles are
// plain text and not worked out from the table, so adding or moving an entry means editing them by
// hand: entries 1 to 25 are in group 1, 26 to 31 in group 2 and 32 to 38 in group 3. Group 4 has
// no entries.
constexpr ReportGroup kGroups[] = {
    {1, "Item Reports (25)"},
    {2, "Receiving Reports (6)"},
    {3, "Cost Reports (7)"},
    {4, "Client-Specific Reports (0)"},
};

}  // namespace

// A view of the table, not a copy. The table lives as long as the program, so the span and
// pointers to its entries stay valid.
std::span<const ReportEntry> ReportCatalogue() { return kCatalogue; }
std::span<const ReportGroup> ReportGroups() { return kGroups; }

// Searches by report number, not by menu number: 5 finds the entry titled [01]. Report numbers are
// unique in the table, so the first match is the only one. The result points into the table and is
// not to be freed; a number without an entry gives null, which the caller has to check.
const ReportEntry* ReportByNumber(int reportNumber) {
  for (const ReportEntry& e : kCatalogue) {
    if (e.reportNumber == reportNumber) return &e;
  }
  return nullptr;
}

// Reads a report number out of a text key that holds at least one underscore, wherever it stands:
// "_5" and "5_" both find report 5, and "1_2" finds report 12, since the digits close up once the
// underscores are gone. A plain "5" gives null.
const ReportEntry* ReportByKey(const QString& key) {
  if (!key.contains(QLatin1Char('_'))) return nullptr;
  // Works on a copy, because remove changes the string in place and the key is const.
  QString digits = key;
  digits.remove(QLatin1Char('_'));
  bool ok = false;
  const int number = digits.trimmed().toInt(&ok);
  // Null covers both failures: a key with no readable number, such as "_" or "_a", stops here, and
  // a number without an entry, such as "_99", comes back null from ReportByNumber.
  return ok ? ReportByNumber(number) : nullptr;
}

}  // namespace veltrane
