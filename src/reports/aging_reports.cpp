#include "reports/aging_reports.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "common/clock.h"
#include "common/database.h"
#include "common/main_db.h"
#include "reports/report_dates.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }

const QString kAgingHeading = QStringLiteral("Item Number") + Spaces(5) + QStringLiteral("Supplier") + Spaces(25) +
                              QStringLiteral("Created On") + Spaces(6) + QStringLiteral("Created By") + Spaces(18) +
                              QStringLiteral("Age (Days)") + Spaces(7) + QStringLiteral("Age (Weeks)");
const QString kLateHeading = QStringLiteral("Date Needed") + Spaces(7) + QStringLiteral("Supplier") + Spaces(25) +
                             QStringLiteral("Item Number") + Spaces(6) + QStringLiteral("Created By") + Spaces(15) +
                             QStringLiteral("Days Late") + Spaces(6) + QStringLiteral("Weeks Late");

struct Row {
  qint64 id;
  QString itemNumber;
  QString supplier;
  QString date;  // created on (aging) or date needed (lateness), as stored
  QString createdBy;
  qint64 days;  // signed: from today to the creation date, or from the date needed to today
};

// Whole weeks of a day count, the fraction dropped towards zero.
qint64 Weeks(qint64 days) { return days / 7; }

QString Column(const QString& text, int width) { return LeftAlignText(text.trimmed().left(width), width); }

}  // namespace

void BuildAgingReport(int reportNumber, const ReportAnswers& answers, QStringList& lines) {
  if (reportNumber < 31 || reportNumber > 34) throw std::logic_error("no aging report has this report number");
  const bool late = reportNumber >= 33;
  const bool oneSupplier = reportNumber == 32 || reportNumber == 34;
  QVariantList params;
  if (oneSupplier) params << answers.value.trimmed().toUpper();
  const QString sql = QStringLiteral("SELECT ID, ItemNumber, Supplier, ") +
                      (late ? QStringLiteral("DateNeeded") : QStringLiteral("CreatedOn")) +
                      QStringLiteral(", CreatedBy FROM Header WHERE Status = 'OPEN' AND ApprovalStatus = 'APPROVED'") +
                      (oneSupplier ? QStringLiteral(" AND Supplier = ?") : QString());

  Database db = OpenMainDb();
  Recordset rs = db.Query(sql, params);
  lines << (late ? kLateHeading : kAgingHeading) << RuleLine();

  // An item whose date is missing or no date has no age and is never late:
  // it is passed over.
  const QDate today = Today();
  StoredDates dates;
  std::vector<Row> rows;
  while (rs.Next()) {
    const std::optional<QDate> day = dates.Date(rs.Field(3));
    if (!day) continue;
    const qint64 days = late ? day->daysTo(today) : today.daysTo(*day);
    if (late && days <= 0) continue;  // due today is not late
    rows.push_back({rs.Value(0).toLongLong(), rs.Field(1), rs.Field(2), rs.Field(3), rs.Field(4), days});
  }
  // Oldest creation first; most overdue first. Items of the same day by key.
  std::sort(rows.begin(), rows.end(), [late](const Row& a, const Row& b) {
    if (a.days != b.days) return late ? a.days > b.days : a.days < b.days;
    return a.id < b.id;
  });

  QString previousNeeded;
  for (const Row& r : rows) {
    QString line;
    if (late) {
      const QString needed = r.date.trimmed();
      if (needed != previousNeeded) {
        lines << QStringLiteral(" ") << ReportDate(needed);
        previousNeeded = needed;
      }
      line = Spaces(16) + Column(r.supplier, 34) + ' ' + Column(r.itemNumber, 16) + ' ' + Column(r.createdBy, 16) +
             ' ' + RightAlignText(QString::number(r.days), 17) + ' ' +
             RightAlignText(QString::number(Weeks(r.days)), 15);
    } else {
      line = Column(r.itemNumber, 16) + ' ' + Column(r.supplier, 31) + ' ' + Column(ReportDate(r.date), 15) + ' ' +
             Column(r.createdBy, 20) + ' ' + RightAlignText(QString::number(std::llabs(r.days)).left(15), 15) + ' ' +
             RightAlignText(QString::number(std::llabs(Weeks(r.days))).left(15), 15);
    }
    lines << line;
  }
  lines << RuleLine() << QStringLiteral("Total Items: ") + QString::number(rows.size());
}

}  // namespace veltrane
