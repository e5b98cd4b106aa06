#include "common/clock.h"

namespace veltrane {
namespace {
std::optional<QDateTime>& Pinned() {
  static std::optional<QDateTime> pinned;
  return pinned;
}
}  // namespace

QDateTime Now() { return Pinned() ? *Pinned() : QDateTime::currentDateTime(); }
QDate Today() { return Now().date(); }
void SetClock(std::optional<QDateTime> fixed) { Pinned() = std::move(fixed); }
void AdvanceClock(qint64 msecs) {
  if (Pinned()) Pinned() = Pinned()->addMSecs(msecs);
}

}  // namespace veltrane
