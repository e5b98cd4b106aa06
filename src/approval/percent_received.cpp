#include "approval/percent_received.h"

#include <charconv>
#include <cmath>
#include <string>

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"

namespace veltrane {

namespace {

// Beyond this the whole number no longer fits the plain integer text.
constexpr double kLargestPlainPercent = 1e15;

}  // namespace

double PercentReceived(double ordered, double received) {
  if (ordered == 0) return 0;
  const double ratio = received / ordered;
  if (!std::isfinite(ratio)) return ratio;
  // The format works on the ratio's 15 significant digits, moves the point
  // two places and rounds half away from zero; shifting the decimal exponent
  // rather than multiplying by 100 keeps the halves exact.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf - 4, ratio, std::chars_format::scientific, 14);
  std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  const int exponent = std::stoi(text.substr(e + 1)) + 2;
  text = text.substr(0, e + 1) + std::to_string(exponent);
  double shifted = 0;
  std::from_chars(text.data(), text.data() + text.size(), shifted);  // no locale, unlike strtod
  const double rounded = std::round(shifted);
  return rounded == 0 ? 0 : rounded;  // no "-0%"
}

QString PercentReceivedText(double ordered, double received) {
  if (ordered == 0) return QStringLiteral("0%");
  const double percent = PercentReceived(ordered, received);
  if (!std::isfinite(percent) || std::fabs(percent) >= kLargestPlainPercent) {
    return FormatNumber(received / ordered, QStringLiteral("0%"));
  }
  return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

QString GetPercentReceived(const QString& itemNumber) {
  double ordered = 0;
  double received = 0;
  const bool ok = TryOnce([&] {
    Database db = OpenMainDb();
    Recordset rs = db.Query(
        "SELECT SUM(Val(d.Qty)) AS TotQty, SUM(Val(d.RQty)) AS TotRQty "
        "FROM Details d INNER JOIN Header h ON d.ReqHeaderID = h.ID WHERE h.ItemNumber = ?",
        {itemNumber});
    if (rs.Next()) {
      ordered = rs.Number("TotQty");
      received = rs.Number("TotRQty");
    }
  });
  if (!ok) return QStringLiteral("0%");
  return PercentReceivedText(ordered, received);
}

}  // namespace veltrane
