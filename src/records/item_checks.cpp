#include "records/item_checks.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "records/item_types.h"

namespace veltrane {
namespace {
const QString kAmount = QStringLiteral("#,###,##0.00");

double RoundCents(double value) { return Val(FormatNumber(value, "0.00")); }
}  // namespace

Totals ComputeTotals(const TotalsInput& input) {
  double subTotal = 0;
  for (const auto& line : input.lines) subTotal += Val(line.qty) * Val(line.cpu);
  const double tax = input.taxable ? RoundCents(Val(input.taxRate) / 100.0 * subTotal) : 0.0;
  const double shipping = RoundCents(NumberFromDisplay(input.shipping));
  Totals t;
  t.subTotal = FormatNumber(subTotal, kAmount);
  t.tax = input.taxable ? FormatNumber(tax, kAmount) : QStringLiteral("0.00");
  t.shipping = FormatNumber(shipping, kAmount);
  t.total = FormatNumber(tax + subTotal + shipping, kAmount);
  return t;
}

bool HasSupplier(const QString& number) {
  bool has = false;
  TryOnce([&] {
    Database db = OpenMainDb();
    Recordset rs = db.Query("SELECT Supplier FROM Header WHERE ItemNumber = ?", {number.trimmed()});
    if (!rs.Next()) return;
    const QString supplier = rs.Field("Supplier").trimmed().toUpper();
    has = !supplier.isEmpty() && supplier != kNoSupplier;
  });
  return has;
}

bool HasLineItems(const QString& number) {
  bool has = false;
  TryOnce([&] {
    Database db = OpenMainDb();
    const QVariant total = db.Scalar(
        "SELECT count(*) AS Total FROM Details d, Header r WHERE d.ReqHeaderID = r.ID AND r.ItemNumber = ?", {number});
    has = total.isValid() && total.toLongLong() != 0;
  });
  return has;
}

}  // namespace veltrane
