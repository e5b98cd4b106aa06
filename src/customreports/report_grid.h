#pragma once
// A users' report as its output window shows it: the column headings and,
// per record, the texts of its cells in the same order. The exports read
// this and never query the database again.

#include <QStringList>
#include <vector>

namespace veltrane {

struct ReportGrid {
  QStringList columns;
  std::vector<QStringList> rows;
};

// The grid as the output window shows it. A column whose filled cells are
// all stored dates ("MM/DD/YYYY") shows them in the user's date format, as
// every other window does; any other column stays as the statement gave it.
ReportGrid ShownReportGrid(ReportGrid grid);

}  // namespace veltrane
