#pragma once
// The urgency of an item (Header.PTY: "1" urgent, empty normal).

#include <QString>

#include "records/item_removal.h"

namespace veltrane {

inline const QString kUrgentPty = QStringLiteral("1");

// Sets PTY of the item with this number (exact) to `pty`. Missing when no
// row has the number; Failed after the retries (RM244, reported).
RowChange SetItemPriority(const QString& number, const QString& pty);

}  // namespace veltrane
