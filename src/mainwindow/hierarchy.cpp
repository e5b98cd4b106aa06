#include "mainwindow/hierarchy.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/formats.h"
#include "common/process_state.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

const QString kNotAssigned = QStringLiteral("(NOT ASSIGNED)");
const QString kUnknown = QStringLiteral("(UNKNOWN)");

Grouping Plain(const char* name, const char* field, CaptionRule rule, const QString& empty, const char* picture) {
  const QString f = QString::fromLatin1(field);
  return Grouping{QString::fromLatin1(name),
                  f,
                  rule,
                  empty,
                  QString::fromLatin1(picture),
                  QStringList{f, QStringLiteral("h.ItemNumber"), QStringLiteral("MiscCost")}};
}

// Date groupings are read in item order and sorted by DateKey afterwards
// (ReadHierarchyRows): the key needs the stored-date rules, which live here
// and not in either database's SQL.
Grouping Dated(const char* name, const char* field) {
  return Grouping{QString::fromLatin1(name),  QString::fromLatin1(field), CaptionRule::Date, kUnknown,
                  QStringLiteral("CALENDAR"), kDefaultHierarchyOrder};
}

// Dates are stored as "MM/DD/YYYY" text; they sort latest first on the
// year-month-day form, with a blank date last. The stored form is read
// month-first whatever the user's date order (a day-first reading would
// misplace every date whose day is 12 or less); any other stored form is
// read as a date the general way, and a text that is no date sorts as
// itself.
QString DateKey(const QString& stored) {
  const QString t = stored.trimmed();
  static const QRegularExpression monthFirst(R"(^(\d\d)/(\d\d)/(\d\d\d\d)$)");
  if (const auto m = monthFirst.match(t); m.hasMatch()) return m.captured(3) + m.captured(1) + m.captured(2);
  if (t.isEmpty()) return t;
  if (const std::optional<QDate> date = ParseStoredDate(t)) return date->toString(QStringLiteral("yyyyMMdd"));
  return t;
}

std::vector<Grouping> MakeGroupings() {
  using R = CaptionRule;
  std::vector<Grouping> g;
  g.push_back(Plain("BY SUPPLIER", "Supplier", R::Kept, kNotAssigned, "SUPPLIER"));
  g.push_back(Plain("BY APPROVAL STATUS", "ApprovalStatus", R::Kept, kNotAssigned, "APPSTATUS"));
  g.push_back(Plain("BY ORIGINATOR", "CreatedBy", R::Upper, kUnknown, "ORIGINATOR"));
  g.push_back(Plain("BY DELIVER TO", "DeliverToName", R::Upper, kUnknown, "ORIGINATOR"));
  g.push_back(Plain("BY CODE", "Code", R::Upper, kUnknown, "CODE"));
  g.push_back(Dated("BY DATE NEEDED", "DateNeeded"));
  g.push_back(Dated("BY DATE APPROVED", "ApprovedOn"));
  g.push_back(Plain("BY ORG REQ NUMBER", "OrgReqNum", R::Upper, kUnknown, "REQ"));
  // Shipping costs are text and group and sort as text.
  Grouping cost = Plain("BY SHIPPING COST", "MiscCost", R::Upper, kUnknown, "SANDH");
  cost.orderBy = QStringList{QStringLiteral("h.MiscCost"), QStringLiteral("h.ItemNumber")};
  g.push_back(cost);
  g.push_back(Plain("BY ITEM TYPE", "ItemType", R::Upper, kUnknown, "ITEMTYPE"));
  g.push_back(Dated("BY CLOSE DATE", "ClosedOn"));
  g.push_back(Plain("BY FOB", "FOB", R::Upper, kUnknown, "FOB"));
  g.push_back(Plain("BY PAYMENT TERMS", "PaymentTerms", R::Upper, kUnknown, "PAYMENT"));
  g.push_back(Plain("BY SHIPPING METHOD", "ShippingMethod", R::Upper, kUnknown, "TRUCK"));
  g.push_back(Plain("BY BILL TO", "BillTo", R::Upper, kUnknown, "PAYMENT"));
  g.push_back(Plain("BY SHIP TO", "ShipTo", R::Upper, kUnknown, "TRUCK"));
  g.push_back(Plain("BY URGENCY", "PTY", R::Upper, kUnknown, "POURGENT"));
  // Ordered dates are shown as stored, without date handling.
  g.push_back(Plain("BY ORDERED DATE", "OrderedOn", R::Upper, kUnknown, "CALENDAR"));
  return g;
}

}  // namespace

const std::vector<Grouping>& Groupings() {
  static const std::vector<Grouping> groupings = MakeGroupings();
  return groupings;
}

QStringList GroupingNames() {
  QStringList names;
  for (const Grouping& g : Groupings()) names << g.name;
  return names;
}

const Grouping* FindGrouping(const QString& name) {
  const QString wanted = name.trimmed();
  for (const Grouping& g : Groupings()) {
    if (g.name == wanted) return &g;
  }
  return nullptr;
}

QString GroupCaption(const Grouping& grouping, const QString& value) {
  QString caption = value.trimmed();
  switch (grouping.rule) {
    case CaptionRule::Kept: break;
    case CaptionRule::Upper: caption = caption.toUpper(); break;
    case CaptionRule::Date:
      if (!caption.isEmpty()) {
        // A stored text that is no date is shown as it is.
        if (const std::optional<QDate> date = ParseStoredDate(caption)) {
          caption = FormatDate(QDateTime(*date, QTime(0, 0)), ShortDatePattern());
        }
      }
      break;
  }
  return caption.isEmpty() ? grouping.emptyCaption : caption;
}

QString GroupPicture(const Grouping& grouping, const QString& caption) {
  if (caption.trimmed().toUpper() == QLatin1String("(NO SUPPLIER SELECTED)")) { return QStringLiteral("NOSUPPLIER"); }
  return grouping.picture;
}

namespace {
// Whether a stored text reads `upper` case-blind with blanks around it
// aside. Stored texts are mostly as `upper` is: they are compared as they
// are first.
bool ReadsAs(const QString& stored, const QString& upper) {
  return stored == upper || stored.trimmed().toUpper() == upper;
}
}  // namespace

QString ItemNodePicture(const QString& itemType, const QString& status, const QString& pty) {
  const bool urgent = ReadsAs(pty, QStringLiteral("1"));
  if (ReadsAs(itemType, kRequisition)) return urgent ? QStringLiteral("REQURGENT") : QStringLiteral("REQ");
  if (ReadsAs(status, kStatusClosed)) return urgent ? QStringLiteral("POURGENTCLOSED") : QStringLiteral("POCLOSED");
  return urgent ? QStringLiteral("POURGENT") : QStringLiteral("PO");
}

std::vector<HierarchyRow> ReadHierarchyRows(Database& db, const ListingFilters& filters, const Grouping* grouping) {
  const FilterSql filter = ListingFilterSql(filters);
  const QString groupField = grouping ? "h." + grouping->field : QStringLiteral("''");
  QStringList order;
  for (const QString& column : grouping ? grouping->orderBy : kDefaultHierarchyOrder) {
    order << db.CaseBlindOrder(column);
  }
  const QString sql = "SELECT h.ID, h.ItemType, h.ItemNumber, h.Status, h.PTY, " + groupField +
                      " AS GroupValue FROM Header h" + filter.where + " ORDER BY " + order.join(", ");
  std::vector<HierarchyRow> rows;
  {
    // As the listing does: the count spares the growing vector its copies.
    Recordset count = db.Query("SELECT COUNT(*) FROM Header h" + filter.where, filter.params);
    if (count.Next()) rows.reserve(static_cast<size_t>(std::max<qint64>(count.Value(0).toLongLong(), 0)));
  }
  Recordset rs = db.Query(sql, filter.params);
  // Types, statuses, urgencies and group values repeat from row to row:
  // a large tree keeps one string of each.
  RepeatedTexts types, statuses, urgencies, groups;
  while (rs.Next()) {
    HierarchyRow& r = rows.emplace_back();
    r.ID = rs.Value(0).toLongLong();
    r.ItemType = rs.Field(1, types);
    r.ItemNumber = rs.Field(2);
    r.Status = rs.Field(3, statuses);
    r.PTY = rs.Field(4, urgencies);
    r.GroupValue = rs.Field(5, groups);
  }
  if (grouping && grouping->rule == CaptionRule::Date) {
    // Latest first; items of one date stay in item order.
    std::vector<QString> keys;
    keys.reserve(rows.size());
    for (const HierarchyRow& r : rows) keys.push_back(DateKey(r.GroupValue));
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] > keys[b]; });
    std::vector<HierarchyRow> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
  }
  return rows;
}

}  // namespace veltrane
