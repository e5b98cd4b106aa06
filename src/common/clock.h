#pragma once
// The one source of "now" and "today". Tests pin it with SetClock.

#include <QDate>
#include <QDateTime>
#include <optional>

namespace veltrane {

QDateTime Now();
QDate Today();

// Pins the clock to a fixed moment (std::nullopt returns to the system clock).
void SetClock(std::optional<QDateTime> fixed);

// Moves a pinned clock forward; does nothing on the system clock.
void AdvanceClock(qint64 msecs);

}  // namespace veltrane
