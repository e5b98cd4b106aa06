#pragma once
// Whether an item has received anything: the test that keeps items with
// receipts from being deleted.

#include <QString>

namespace veltrane {

enum class ReceivedCheck {
  NothingReceived,  // no lines, no received values, or a total of zero
  Received,         // the received total is present and not zero (negatives count)
  Unknown,          // the total could not be read (reported)
};

// Sums Details.RQty (each read as a number) over the lines of the item with
// this number (exact). A read that still fails after the retries is reported
// (RM245) and answers Unknown, which a caller must treat as a refusal: an
// item whose receipts cannot be read is never deleted on that ground.
ReceivedCheck HasReceivedQuantity(const QString& itemNumber);

}  // namespace veltrane
