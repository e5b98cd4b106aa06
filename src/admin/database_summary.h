#pragma once
// The six counts of the main database that the administrator's summary
// shows: associations, attachments, cancelled items, closed purchase orders,
// open requisitions and open purchase orders.

#include <QString>
#include <functional>

namespace veltrane {

enum class SummaryCount { Associations, Attachments, Cancelled, ClosedOrders, OpenRequisitions, OpenOrders };
inline constexpr int kSummaryCounts = 6;

// Counts in the order of SummaryCount, handing each to `counted` as soon as
// it is read, so a failure keeps what came before it. Retried as a whole;
// after the last try reported (RM164) and false returned.
bool ReadDatabaseSummary(const std::function<void(SummaryCount, qint64)>& counted);

}  // namespace veltrane
