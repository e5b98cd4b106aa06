#include "search/cost_history.h"

#include <QLocale>
#include <algorithm>
#include <optional>

#include "common/database.h"
#include "common/formats.h"
#include "reports/report_text.h"

namespace veltrane {

namespace {

constexpr int kLineWidth = 118;

struct CostRow {
  std::optional<QDate> created;
  QString createdText;
  QString cpu;
  QString itemNumber;
  QString status;
};

QString ListedLine(const CostRow& row) {
  QString line = LeftAlignText(StoredToDisplay(row.createdText), 12);
  line += QStringLiteral(" - ");
  line += LeftAlignText(row.itemNumber, 15);
  line += LeftAlignText(row.status, 62);
  line += ' ';
  line += RightAlignText(FormatNumber(Val(row.cpu), QStringLiteral("#,##0.00")).trimmed(), 25);
  return line;
}

}  // namespace

CostHistory ReadCostHistory(Database& db, const QString& part, CostPartKind kind, const QString& description) {
  const QString column = kind == CostPartKind::ItemPart ? QStringLiteral("d.ItemPN") : QStringLiteral("d.ItemMFGPN");
  // One read serves the average and the list, so both see the same lines.
  // The part columns compare without regard to case on both back ends.
  Recordset rs = db.Query(QStringLiteral("SELECT h.CreatedOn, d.CPU, h.ItemNumber, h.Status FROM Header h "
                                         "INNER JOIN Details d ON h.ID = d.ReqHeaderID WHERE ") +
                              column + QStringLiteral(" = ? ORDER BY h.ID, d.DetailID"),
                          {part});
  std::vector<CostRow> rows;
  double sum = 0;
  while (rs.Next()) {
    CostRow row{ParseStoredDate(rs.Field(0)), rs.Field(0), rs.Field(1), rs.Field(2), rs.Field(3)};
    // A cost that is no number reads as 0 and is left out, as a 0 is.
    const double cost = Val(row.cpu);
    if (!(cost > 0)) continue;
    sum += cost;
    rows.push_back(std::move(row));
  }
  const double average = rows.empty() ? 0 : sum / double(rows.size());
  // By the day the item was created, as a date (12/30/2023 before
  // 01/02/2024); the lines of one day keep the order of their items. A date
  // that cannot be read goes first, as an empty date would.
  std::stable_sort(rows.begin(), rows.end(), [](const CostRow& a, const CostRow& b) {
    return a.created.value_or(QDate()) < b.created.value_or(QDate());
  });

  CostHistory h;
  h.lines << (kind == CostPartKind::ItemPart ? QStringLiteral("ITEM (PART NUMBER): ")
                                             : QStringLiteral("M/V PART NUMBER: ")) +
                 part + QStringLiteral(" - ") + description;
  h.lines << QString();
  h.lines << QStringLiteral("Date") + QString(101, ' ') + QStringLiteral("Cost per Unit");
  h.lines << QString(kLineWidth, '-');

  QString previous;
  bool first = true;
  double runningSum = 0, highest = 0, lowest = 0;
  for (const CostRow& row : rows) {
    const QString cost = row.cpu.trimmed();
    // A row is listed when its cost text differs from the row just before
    // it, listed or not: 12.5 then 12.50 is a change.
    if (first || cost != previous) {
      h.lines << ListedLine(row);
      ++h.listed;
      const double value = Val(row.cpu);
      // The highest and the lowest cover every listed row, from the first
      // listed cost: the chart's cap limits the drawing, not the figures.
      if (h.listed == 1 || value > highest) highest = value;
      if (h.listed == 1 || value < lowest) lowest = value;
      if (h.listed <= kCostChartPoints) {
        runningSum += value;
        const QString label = row.created ? QLocale().toString(*row.created, QLocale::ShortFormat) : row.createdText;
        h.points.push_back({label, value, average, runningSum / h.listed});
      }
    }
    previous = cost.toUpper();
    first = false;
  }

  h.lines << QString(kLineWidth, '-');
  h.lines << QStringLiteral("Total of ") + QString::number(h.listed) + QStringLiteral(" data points.");
  h.lines << QString();
  if (h.listed > 0) {
    const QString two = QStringLiteral("0.00");
    h.lines << QStringLiteral("Average Cost: ") + FormatNumber(average, two);
    h.lines << QStringLiteral("Highest Cost: ") + FormatNumber(highest, two);
    h.lines << QStringLiteral("Lowest Cost : ") + FormatNumber(lowest, two);
    h.lines << QString();
  }
  h.lines << QStringLiteral("Note: Only dates where the unit cost has changed is listed on this report.");
  return h;
}

}  // namespace veltrane
