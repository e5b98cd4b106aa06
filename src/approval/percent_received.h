#pragma once
// How much of an item has been received: the received quantity of all its
// lines over the ordered quantity, as "0%" text ("50%", "125%").

#include <QString>

namespace veltrane {

// The whole percentage that PercentReceivedText shows (received / ordered
// rounded as the "0%" format rounds it); 0 when nothing was ordered.
double PercentReceived(double ordered, double received);

// received / ordered formatted "0%"; "0%" when nothing was ordered.
QString PercentReceivedText(double ordered, double received);

// The percentage received of the item with this number, from its Details
// rows (Qty ordered, RQty received, each read as a number, Null as 0).
// "0%" when the item has no lines, nothing was ordered or the read fails;
// nothing is retried or reported.
QString GetPercentReceived(const QString& itemNumber);

}  // namespace veltrane
