#pragma once
// The cost of a project: every item linked to the project the user picks,
// one line per item with its states, supplier and cost (the ordered value of
// its line items, its miscellaneous cost and the tax on the line items when
// taxable), then the number of items and the grand total.

#include "reports/report_catalogue.h"

namespace veltrane {

// An item's cost: misc + lines untaxed (tax 0), rate % of the lines on top
// when taxed (tax 1), nothing for any other tax flag.
double ProjectItemCost(double tax, double taxRate, double lines, double misc);

// Builds report 26. An item linked to the project twice counts once; an
// item without line items costs its miscellaneous cost; a stored figure
// that is no number counts as 0.
void BuildProjectCost(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
