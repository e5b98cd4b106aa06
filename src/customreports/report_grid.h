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

}  // namespace veltrane
