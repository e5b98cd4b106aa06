#pragma once
// The counts the statistics windows chart: items per type under the
// listing's status filters, and items per status and approval status.
// Both throw DbError.

#include <QString>
#include <cstdint>
#include <vector>

namespace veltrane {

class Database;

struct TypeCount {
  QString type;  // Header.ItemType as stored (a Null reads as "")
  int64_t count = 0;
};

// Items per type, most first (equal counts by type), counting the items
// whose Status is `itemStatus` and whose ApprovalStatus is `approval`;
// "ALL" sets no condition on that field. The first 20 groups are kept and
// any further group whose count equals the twentieth's.
std::vector<TypeCount> ReadTypeBreakdown(Database& db, const QString& itemStatus, const QString& approval);

// Every item counted once, by status and by approval status within it,
// read in one statement so that no write between counts makes the parts
// exceed their whole.
struct StatusCounts {
  int64_t total = 0;
  int64_t open = 0;
  int64_t closed = 0;
  int64_t notSubmitted = 0;  // open, NOT APPROVED
  int64_t submitted = 0;     // open, SUBMITTED
  int64_t approved = 0;      // open, APPROVED
  int64_t complete = 0;      // closed, COMPLETE
  int64_t incomplete = 0;    // closed, INCOMPLETE
  int64_t cancelled = 0;     // closed, CANCELLED
};
StatusCounts ReadStatusCounts(Database& db);

// A part's share of its whole, "0.00%" (1 of 32 is "3.13%"); "0.00%" when
// the whole is 0.
QString ShareText(int64_t part, int64_t whole);

}  // namespace veltrane
