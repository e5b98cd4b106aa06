#pragma once
// The unit-cost history of one part: for a part number the user types, the
// creation dates of the items that ordered it with the unit cost on those
// lines, newest first, listing only the dates where the cost changed.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 21 (by the line items' inventory part number) or 28 (by
// their M/V part number). Creation dates are read from the stored text;
// items whose date is no date come last, as stored.
void BuildCostHistory(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
