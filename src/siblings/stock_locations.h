#pragma once
// Where the inventory add-in stocks a part.

#include <QString>

namespace veltrane {

// The distinct warehouse and stock-location pairs of the part in the
// inventory add-in's database, each "WH: <warehouse> - SL: <location>".
// Plain form: "(" + the pairs joined by ", " + ")"; HTML form: each pair
// followed by "<br>". Empty when the part is stocked nowhere, when the
// add-in is absent, or when its database cannot be read (nothing reported).
QString GetPartStockLocations(const QString& part, bool htmlMode);

}  // namespace veltrane
