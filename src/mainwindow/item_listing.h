#pragma once
// The rows of the item listing: every item that passes the listing's four
// filters, with its line count and the sums of its ordered and received
// quantities, read in one query.

#include <QString>
#include <vector>

#include "common/database.h"

namespace veltrane {

// The listing's filters as the main window holds them. The two status texts
// are compared as they are ("ALL" exactly means no filter); the project and
// supplier captions are trimmed and upper-cased, empty meaning no filter.
struct ListingFilters {
  QString itemStatus = QStringLiteral("ALL");      // on Header.Status
  QString approvalStatus = QStringLiteral("ALL");  // on Header.ApprovalStatus
  QString project;                                 // on Assoc.Project
  QString supplier;                                // on Header.Supplier
};

struct ListingRecord {
  QString ItemNumber;
  QString ItemType;
  QString ApprovalStatus;
  QString PTY;        // "1" = urgent
  QString OrderedOn;  // empty = not marked ordered
  int LineCount = 0;
  double TotQty = 0;
  double TotRQty = 0;
};

// The listed items ordered by item number (descending when `descending`).
// Throws DbError.
std::vector<ListingRecord> ReadListing(Database& db, const ListingFilters& filters, bool descending);

// The same filters as SQL conditions on Header (alias h), joined with AND in
// the order project, supplier, item status, approval status, with their
// parameters; empty when no filter is in force. The hierarchy tree uses them
// too, so both views always list the same items.
struct FilterSql {
  QString where;  // "" or " WHERE ..."
  QVariantList params;
};
FilterSql ListingFilterSql(const ListingFilters& filters);

}  // namespace veltrane
