#pragma once
// The waiting-for-parts notice: when a part is received into stock, the
// owner of every work order of the maintenance add-in that waits for it
// (status "W") is told by e-mail.

#include <QString>

namespace veltrane {

// One notice per OPENWO/WOParts row of a waiting work order that lists
// `part`. Nothing is done without the e-mail add-in, without a part or
// without the maintenance add-in. Nothing here is retried or reported:
// an unreadable work-order list sends nothing, a failing hand-off is
// passed over.
void NotifyWaitingWorkOrders(const QString& part);

// Sends the notice about `part` to the owner of `workOrder`; nothing when
// the owner has no address.
void SendWorkOrderNotice(const QString& part, const QString& workOrder, const QString& owner);

}  // namespace veltrane
