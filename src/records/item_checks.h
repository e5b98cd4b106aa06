#pragma once
// The editor's money figures, and the yes-or-no checks approval and
// submission make on an item.

#include <QString>
#include <QStringList>
#include <vector>

namespace veltrane {

struct TotalsInput {
  struct Line {
    QString qty;  // quantity text of the line grid
    QString cpu;  // unit cost text
  };
  std::vector<Line> lines;
  bool taxable = false;
  QString taxRate;   // percent as typed ("1.5" is 1.5 %)
  QString shipping;  // the shipping amount as shown, thousands separators allowed
};

// The four labels, each "#,###,##0.00".
struct Totals {
  QString subTotal;
  QString tax;
  QString shipping;
  QString total;
};

// Sub-total = sum of quantity x unit cost (each the leading number of its
// text); tax = rate / 100 x sub-total rounded to cents when taxable, else 0;
// shipping rounded to cents; total = sub-total (unrounded) + tax + shipping.
Totals ComputeTotals(const TotalsInput& input);

// The placeholder that means no supplier was chosen.
inline const QString kNoSupplier = QStringLiteral("(NO SUPPLIER SELECTED)");

// true when the item with this number (trimmed) has a supplier other than
// blank or the placeholder. A failure or a missing item gives false.
bool HasSupplier(const QString& number);

// true when at least one line belongs to a Header row with this number. A
// failure or a missing item gives false.
bool HasLineItems(const QString& number);

}  // namespace veltrane
