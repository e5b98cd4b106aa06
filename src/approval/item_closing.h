#pragma once
// The three ways an order is ended: closed after its goods arrived, force
// closed with what arrived so far, or cancelled. Each stamps the order
// CLOSED with the closer and today's date, records how it ended in its
// approval status and removes the order's reorder requests, all in one unit.

#include <QString>

#include "common/database.h"

namespace veltrane {

// Writes the closing of the order with this number inside the caller's
// unit: Status CLOSED, the given approval status, ClosedBy UserName,
// ClosedOn today ("MM/DD/YYYY"), and its InvReorder rows deleted.
void WriteItemClosing(Database& db, const QString& itemNumber, const QString& approvalStatus);

// CLOSED / COMPLETE. RM172 after the last failed try; false then.
bool CloseReceivedItem(const QString& itemNumber);
// CLOSED / INCOMPLETE when `incomplete` is 1, else CLOSED / COMPLETE. RM173.
bool ForceCloseItem(const QString& itemNumber, uint8_t incomplete);
// CLOSED / CANCELLED. RM174.
bool CancelItem(const QString& itemNumber);

}  // namespace veltrane
