#pragma once
// Quantities and values by cost centre: what is still outstanding on open,
// approved items, and what has been received over all items or over the
// items closed or created within a date range. The database sums per cost
// centre (and per stored date text for the ranges); the ranges are read
// here from the stored texts.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 17, 18, 19 or 20.
void BuildCostCenterTotals(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
