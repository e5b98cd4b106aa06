#pragma once
// The automatic requisition or purchase order made for a pending reorder
// request.

#include <QString>
#include <functional>

namespace veltrane {

// Makes the document for a request (texts trimmed by the caller): the
// supplier chosen for the part, its address from the contacts add-in, the
// default bill-to and ship-to, one inventoried line (when the inventory
// add-in is present), the supplier's default attachments, and the stamp of
// the document's number on the part's requests at that place. Drawing the
// number and every row are one unit of work: a failure leaves neither a row
// nor an advanced counter. Then raises the added-item alerts.
//
// Failures: a counter that cannot move shows RM191 and ends at once; other
// failures are retried and reported (RM190). The request stays pending
// either way. true when the document was made.
bool CreateReorderDocument(const QString& part, const QString& quantity, const QString& warehouse,
                           const QString& stockLocation);

// How the added-item alerts are raised (event 0, the new number): by the
// alert rules, unless a test puts its own raiser in; an empty raiser puts
// the rules back.
using SystemAlertRaiser = std::function<void(int eventKind, const QString& number)>;
void SetSystemAlertRaiser(SystemAlertRaiser raiser);

}  // namespace veltrane
