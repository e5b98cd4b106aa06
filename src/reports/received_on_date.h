#pragma once
// The receipts of one day: for a date the user types, every receipt the
// line items' histories hold for that day, with the line item's present
// unit cost and value, a total per line item and the day's totals.

#include "reports/report_catalogue.h"

namespace veltrane {

// The date prompt: its label in the regional day order and yesterday
// written in that order.
FreeTextSetup ReceivedDatePrompt();

// Builds report 38. The typed date is read in the regional day order and
// matched to each receipt's own date as receiving writes it; a typed text
// that is no date fails the attempt.
void BuildReceivedOnDate(int reportNumber, const ReportAnswers& answers, QStringList& lines);

}  // namespace veltrane
