#include "reports/item_counts.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "common/database.h"
#include "common/main_db.h"
#include "common/text_compare.h"
#include "reports/report_dates.h"
#include "reports/report_text.h"

namespace veltrane {
namespace {

const QString kSupplierHeading =
    QStringLiteral("Supplier") + QString(91, QLatin1Char(' ')) + QStringLiteral("Total Items (All)");
const QString kMonthHeading =
    QStringLiteral("Month/Year") + QString(91, QLatin1Char(' ')) + QStringLiteral("Total Items (All)");
const QString kStatusHeading =
    QStringLiteral("Approval Status") + QString(95, QLatin1Char(' ')) + QStringLiteral("Count");

// One group as the database counted it. `label` is the value of the group's
// first item (the lowest ID), so a group of names that differ only in letter
// case shows the same name on every back end.
struct Group {
  QString label;
  bool null = false;
  qint64 firstId = 0;
  qint64 total = 0;
};

// Groups of Header by `field`, counting its present values.
std::vector<Group> CountBy(Database& db, const QString& field) {
  Recordset rs = db.Query("SELECT h." + field + ", g.TOTAL, g.FIRSTID FROM (SELECT MIN(ID) AS FIRSTID, COUNT(" + field +
                          ") AS TOTAL FROM Header GROUP BY " + field + ") g JOIN Header h ON h.ID = g.FIRSTID");
  std::vector<Group> groups;
  while (rs.Next()) {
    groups.push_back({rs.Field(0), !rs.Value(0).isValid(), rs.Value(2).toLongLong(), rs.Value(1).toLongLong()});
  }
  return groups;
}

// Names ascending as the database orders them: an absent name first.
bool NameBefore(const Group& a, const Group& b) {
  if (a.null != b.null) return a.null;
  const int c = CompareNoCase(a.label, b.label);
  return c != 0 ? c < 0 : a.firstId < b.firstId;
}

void SupplierCounts(Database& db, bool byCount, QStringList& lines) {
  std::vector<Group> groups = CountBy(db, QStringLiteral("Supplier"));
  // Each name is one group, so sorting by name needs no second key.
  std::sort(groups.begin(), groups.end(), [byCount](const Group& a, const Group& b) {
    if (byCount && a.total != b.total) return a.total > b.total;
    return NameBefore(a, b);
  });
  lines << kSupplierHeading << RuleLine();
  for (const Group& g : groups) lines << LeftAlignText(g.label, 107) + ' ' + QString::number(g.total);
  lines << RuleLine() << QStringLiteral("Total Suppliers: ") + QString::number(groups.size());
}

// A month as "Mar 2024" and as "2024 Mar", the text it is sorted by.
struct Month {
  QString label;
  QString sortKey;
  qint64 total = 0;
};

void MonthCounts(Database& db, const QString& field, bool closed, bool byCount, QStringList& lines) {
  // Counted per stored text by the database, folded into months here.
  Recordset rs = db.Query("SELECT " + field + ", COUNT(*) AS TOTAL FROM Header" +
                          (closed ? " WHERE " + field + " <> ''" : QString()) + " GROUP BY " + field);
  std::map<QString, Month> months;
  StoredDates dates;
  while (rs.Next()) {
    const QString stored = rs.Field(0);
    // Any closing text that is no date, blanks too, counts under an empty
    // label instead of failing the report: the cost totals count the same
    // items as closed.
    const ReportMonth month = dates.Month(stored);
    Month m;
    if (month.valid) {
      m.label = month.label;
      m.sortKey = QString::number(month.key / 100) + ' ' + month.label.section(' ', 0, 0);
    }
    Month& into = months[m.sortKey];
    into.label = m.label;
    into.sortKey = m.sortKey;
    into.total += rs.Value(1).toLongLong();
  }
  std::vector<Month> ordered;
  for (auto& [key, m] : months) ordered.push_back(m);
  // By "YYYY MMM" as text, newest year first (the months of a year in
  // reverse order of their names); by count, highest first, equal counts in
  // that same order.
  std::sort(ordered.begin(), ordered.end(), [byCount](const Month& a, const Month& b) {
    if (byCount && a.total != b.total) return a.total > b.total;
    return a.sortKey > b.sortKey;
  });
  lines << kMonthHeading << RuleLine();
  for (const Month& m : ordered) lines << LeftAlignText(m.label, 109) + ' ' + QString::number(m.total);
  lines << RuleLine();
}

void StatusCounts(Database& db, QStringList& lines) {
  std::vector<Group> groups = CountBy(db, QStringLiteral("ApprovalStatus"));
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.total != b.total) return a.total < b.total;
    return NameBefore(a, b);
  });
  lines << kStatusHeading << RuleLine();
  for (const Group& g : groups) {
    lines << LeftAlignText(g.label.trimmed().left(99), 99) + ' ' + RightAlignText(QString::number(g.total), 15);
  }
  lines << RuleLine();
}

}  // namespace

void BuildItemCounts(int reportNumber, const ReportAnswers&, QStringList& lines) {
  Database db = OpenMainDb();
  switch (reportNumber) {
    case 4: return SupplierCounts(db, true, lines);
    case 35: return SupplierCounts(db, false, lines);
    case 15: return MonthCounts(db, QStringLiteral("CreatedOn"), false, true, lines);
    case 36: return MonthCounts(db, QStringLiteral("CreatedOn"), false, false, lines);
    case 16: return MonthCounts(db, QStringLiteral("ClosedOn"), true, true, lines);
    case 37: return MonthCounts(db, QStringLiteral("ClosedOn"), true, false, lines);
    case 23: return StatusCounts(db, lines);
  }
  throw std::logic_error("no item count has this report number");
}

}  // namespace veltrane
