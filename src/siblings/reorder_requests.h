#pragma once
// Reorder requests of the inventory add-in (table InvReorder of the main
// database): a row is pending while its ItemNumber is empty and handled once
// it holds the number of the document made for it. At most one row per part.

#include <QString>
#include <optional>

namespace veltrane {

// Files a request (the texts as the add-in's call hands them, already
// trimmed and upper-cased) unless any row of the part exists. true when the
// request is on file, new or already there; false only when it could not be
// written. Reports nothing.
bool FileReorderRequest(const QString& part, const QString& warehouse, const QString& stockLocation,
                        const QString& quantity);

// Whether the part's stock at the place has fallen below its re-order point
// (to or below it when the add-in's REQOPT is 1). An expiring part counts
// only batches received less than its DAR days ago. A blank part is never
// below. An absent inventory add-in cannot be asked: the request is taken
// as it was filed (true). nullopt when the add-in's databases cannot be
// read: the request then waits for the next run. Reports nothing.
std::optional<bool> IsBelowReorderPoint(const QString& part, const QString& warehouse, const QString& stockLocation);

// Run at start-up and at every full refresh: purges handled requests whose
// document is finished, then, for each pending request, deletes it (stock
// not below its point, or an open item still waiting for the part) or has
// the automatic document made. After the retries a failure is reported
// (RM163).
void ProcessReorderRequests();

}  // namespace veltrane
