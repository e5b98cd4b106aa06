#pragma once
// The item listings: the items in one request or approval status, and the
// items that share one value chosen at the prompt (a supplier, an
// originator, a deliver-to user, a code, a project). One line per item with
// its number, dates, people and states, and the number of items listed.

#include "reports/report_catalogue.h"

namespace veltrane {

// Builds the listing of report 1-3 or 5-14. The chosen value is bound, never
// spliced into the statement; items come in the order they were added.
void BuildItemListing(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
