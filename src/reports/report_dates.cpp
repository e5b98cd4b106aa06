/*
 * Parses stored date texts into days, months and ranges. Month goes through Date, which keeps each
 * result in read_, failures included, so a repeated text is parsed once per StoredDates object;
 * FromAnswers parses its two texts directly.
 */
#include "reports/report_dates.h"

#include "common/formats.h"

namespace veltrane {

std::optional<QDate> StoredDates::Date(const QString& stored) {
  auto it = read_.constFind(stored);
  if (it == read_.constEnd()) it = read_.insert(stored, ParseStoredDate(stored));
  return *it;
}

ReportMonth StoredDates::Month(const QString& stored) {
  const std::optional<QDate> day = Date(stored);
  if (!day) return {};
  // Year * 100 + month sorts across years: December 2023 gives 202312, below January 2024 at
  // 202401.
  return {true, FormatDate(QDateTime(*day, QTime(0, 0)), QStringLiteral("MMM YYYY")), day->year() * 100 + day->month()};
}

std::optional<ReportDateRange> ReportDateRange::FromAnswers(const ReportAnswers& answers) {
  const std::optional<QDate> start = ParseStoredDate(answers.dateStart);
  const std::optional<QDate> end = ParseStoredDate(answers.dateEnd);
  // One unreadable end voids the whole range.
  if (!start || !end) return std::nullopt;
  return ReportDateRange{*start, *end};
}

QString DateRangeLine(const ReportAnswers& answers) {
  // The prompt's answers are stored-form texts; the line shows them as every
  // other date of the report reads.
  return QStringLiteral("DATE RANGE: ") + StoredToDisplay(answers.dateStart) + QStringLiteral(" - ") +
         StoredToDisplay(answers.dateEnd);
}

}  // namespace veltrane
