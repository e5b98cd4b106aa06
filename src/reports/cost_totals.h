#pragma once
// The received cost of closed items that were not cancelled: by supplier,
// and month by month of the closing date by supplier (over all months or a
// range of closing dates) or by cost centre. The database sums per stored
// closing date; the months and the range are read here, and the sums are
// rounded to cents once a month's groups are gathered.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 24, 25, 27 or 22.
void BuildCostTotals(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
