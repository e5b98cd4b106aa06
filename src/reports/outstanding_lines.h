#pragma once
// The line items still waiting for goods: every line of an open, approved
// item whose received quantity is below the ordered one, under a heading per
// supplier, with the quantity outstanding and its value at the unit cost;
// then the outstanding quantity and value of the whole report.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 29 (every supplier) or 30 (the chosen one). A stored
// quantity or cost that is no number counts as 0.
void BuildOutstandingLines(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
