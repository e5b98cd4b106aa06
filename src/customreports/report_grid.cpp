/*
 * Finds the columns made up of stored dates and rewrites them for display, one column at a time: a
 * first pass judges the cells, a second converts them.
 */
#include "customreports/report_grid.h"

#include <QRegularExpression>

#include "common/formats.h"

namespace veltrane {
namespace {

// Dates are stored as two-digit month, two-digit day, four-digit year.
bool IsStoredDate(const QString& text) {
  static const QRegularExpression stored(QStringLiteral(R"(^\d\d/\d\d/\d\d\d\d$)"));
  return stored.match(text).hasMatch() && ParseStoredDate(text).has_value();
}

}  // namespace

ReportGrid ShownReportGrid(ReportGrid grid) {
  const int cols = int(grid.columns.size());
  for (int c = 0; c < cols; ++c) {
    bool dates = false;
    bool other = false;
    for (const QStringList& row : grid.rows) {
      const QString cell = row.value(c).trimmed();
      if (cell.isEmpty()) continue;
      if (IsStoredDate(cell)) {
        dates = true;
      } else {
        // One such cell settles the column: "01/02/2024" followed by "n/a" leaves both untouched.
        // Blank cells do not count either way.
        other = true;
        break;
      }
    }
    if (!dates || other) continue;
    for (QStringList& row : grid.rows) {
      if (c < row.size()) row[c] = StoredToDisplay(row[c]);
    }
  }
  return grid;
}

}  // namespace veltrane
