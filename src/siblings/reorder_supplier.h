#pragma once
// The supplier an automatic reorder document is addressed to, chosen among
// the inventory add-in's active suppliers of the part.

#include <QString>

namespace veltrane {

struct ReorderSupplierChoice {
  QString partNumber;  // the supplier's own part number
  QString unitCost;    // as stored
  QString kind;        // "M" maker, "V" vendor; untouched when the row gives neither
};

// Vendors win over makers; then the contacts add-in's rating of the company
// (a company it does not list is out); then the lowest unit cost, compared
// as a number; then the shortest lead time; a tie goes to the first in
// type, cost and name order. Returns the company name.
//
// No active supplier: "" with part number "IPN ERR = " + part, cost "0.00"
// and an empty kind. After the retries a failure is reported (RM202) and ""
// is returned with `choice` as the caller set it.
QString ChooseReorderSupplier(const QString& part, ReorderSupplierChoice& choice);

}  // namespace veltrane
