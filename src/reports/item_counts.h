#pragma once
// The item counts: items by supplier, by month of creation or of closing,
// and by approval status, each group on one line under its heading. The
// database counts; months are folded here from the stored date texts, so
// the labels and their order are the same on every back end and in every
// regional date order.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds report 4, 15, 16, 23, 35, 36 or 37.
void BuildItemCounts(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
