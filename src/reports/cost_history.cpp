/*
 * Builds a part's unit-cost history from one query joining line items to their headers. The rows
 * are held in memory, because the order depends on dates parsed from stored text, and are sorted
 * before the printing pass. That pass compares each cost with the row before it, so it relies on
 * the sort.
 */
#include "reports/cost_history.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "lineitems/inventory_reads.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

// 4 + 101 + 13 characters make 118, the same as a row's 92 + 1 + 25.
const QString kHeading = QStringLiteral("Date") + QString(101, QLatin1Char(' ')) + QStringLiteral("Cost per Unit");
const QString kNote = QStringLiteral("Note: Only dates where the unit cost has changed is listed on this report.");

struct CostRow {
  QString createdOn;
  std::optional<QDate> date;
  QString cost;
  qint64 itemId = 0;
  qint64 detailId = 0;
};

}  // namespace

void BuildCostHistory(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  if (reportNumber != 21 && reportNumber != 28) throw std::logic_error("no cost history has this report number");
  // The column name is one of two fixed texts, so joining it into the SQL is sound; the typed part
  // number goes in as a bound parameter.
  const QString column = reportNumber == 21 ? QStringLiteral("d.ItemPN") : QStringLiteral("d.ItemMFGPN");
  const QString part = answers.value.trimmed().toUpper();
  Database db = OpenMainDb();
  Recordset rs = db.Query(
      "SELECT h.CreatedOn, d.CPU, h.ID, d.DetailID FROM Header h INNER JOIN Details d ON "
      "d.ReqHeaderID = h.ID WHERE " +
          column + " = ?",
      {part});
  std::vector<CostRow> rows;
  while (rs.Next()) {
    CostRow r{rs.Field(0), {}, rs.Field(1), rs.Value(2).toLongLong(), rs.Value(3).toLongLong()};
    r.date = ParseStoredDate(r.createdOn);
    rows.push_back(std::move(r));
  }
  // Newest first; lines of one day newest item and line first; dates that
  // are no date last.
  std::sort(rows.begin(), rows.end(), [](const CostRow& a, const CostRow& b) {
    if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
    // Two rows without a date compare equal here and fall through to the keys, so an empty date is
    // never dereferenced.
    if (a.date != b.date) return *a.date > *b.date;
    if (a.itemId != b.itemId) return a.itemId > b.itemId;
    return a.detailId > b.detailId;
  });

  lines << "ITEM: " + answers.value + " - " + GetInventoryPartDesc(answers.value) << QString() << kHeading
        << RuleLine();
  QString previous;
  // With costs 5, 5, 4 from newest to oldest, the first 5 and the 4 are listed: each run of equal
  // costs shows its newest line.
  for (const CostRow& r : rows) {
    // Changes are told by the text as stored: 2.5 after 2.50 is a change.
    if (r.cost.trimmed() != previous) {
      lines << LeftAlignText(ReportDate(r.createdOn), 92) + ' ' +
                   RightAlignText(FormatNumber(Val(r.cost), QStringLiteral("#,###,##0.00")), 25);
    }
    previous = r.cost.trimmed().toUpper();
  }
  lines << RuleLine() << kNote;
}

}  // namespace veltrane
