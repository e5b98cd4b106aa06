#pragma once
// The age of open, approved items and the items past their date needed,
// over all suppliers or for one. Ages and lateness are counted here from the
// stored date texts and today's date, so they are the same on every back end
// and in every regional day order.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 31, 32, 33 or 34.
void BuildAgingReport(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
