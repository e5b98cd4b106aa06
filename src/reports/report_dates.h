#pragma once
// Stored dates ("MM/DD/YYYY" text) folded into the months and date ranges
// the reports group and select by. The databases only group by the stored
// text; the reading happens here, once per distinct text, so a month or a
// range means the same on every back end and in every regional day order.

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

#include "reports/report_catalogue.h"

namespace veltrane {

// The month a stored date falls in.
struct ReportMonth {
  bool valid = false;  // false: the text is no date
  QString label;       // "Mar 2024"; empty when not valid
  int key = 0;         // 202403, newer months higher; 0 when not valid
};

// Reads stored date texts, each distinct text once per report.
class StoredDates {
 public:
  std::optional<QDate> Date(const QString& stored);
  ReportMonth Month(const QString& stored);

 private:
  QHash<QString, std::optional<QDate>> read_;
};

// The range a date-range prompt returned: both days included.
struct ReportDateRange {
  QDate start;
  QDate end;

  // The prompt's two "MM/DD/YYYY" texts; nullopt when either is no date.
  static std::optional<ReportDateRange> FromAnswers(const ReportAnswers& answers);
  bool Contains(const QDate& day) const { return day.isValid() && day >= start && day <= end; }
};

// "DATE RANGE: 03/01/2024 - 03/31/2024": the dates as the prompt returned
// them, whatever the user's date format.
QString DateRangeLine(const ReportAnswers& answers);

}  // namespace veltrane
