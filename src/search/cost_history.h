#pragma once
// A part's unit-cost history over every item: the lines where its cost
// changed, in the order the items were created, with the overall average,
// the highest and the lowest cost, and the points the chart draws. Read
// only; throws DbError.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace veltrane {

class Database;

enum class CostPartKind { ItemPart, MakerPart };  // Details.ItemPN, Details.ItemMFGPN

struct CostHistoryPoint {
  QString label;          // the item's creation date, short regional form
  double cost = 0;        // the line's unit cost
  double average = 0;     // the overall average (every matching line)
  double runningAverage;  // of the charted costs up to this one
};

struct CostHistory {
  QStringList lines;  // the report, 118 characters wide
  std::vector<CostHistoryPoint> points;
  int listed = 0;
};

// At most this many listed rows are charted; the list has no limit.
inline constexpr int kCostChartPoints = 199;

// The history of `part` (matched without regard to case) over every item of
// any type and status whose line has a unit cost above 0. `description`
// ends the first line (the inventory's description of the part, or empty).
CostHistory ReadCostHistory(Database& db, const QString& part, CostPartKind kind, const QString& description);

}  // namespace veltrane
