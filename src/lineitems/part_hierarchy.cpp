/*
 * Builds the grouped part tree from two queries on one open database. The first lays down the
 * groups of suppliers with an active link in name order, the second hands each part-link row to
 * its group. Both find groups through the same key lookup, so a company met in either query lands
 * in the same group. The result holds keys, texts and image kinds, and display is left to the
 * caller.
 */
#include "lineitems/part_hierarchy.h"

#include <QHash>

#include "common/database.h"
#include "common/formats.h"
#include "lineitems/part_entry.h"

namespace veltrane {
namespace {

// "Acme " and "ACME" both give "XACME". Leading blanks stay in the key.
QString GroupKey(const QString& company) {
  QString name = company;
  while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
  return "X" + name.toUpper();
}

PartImage ImageOf(const QString& active) {
  const QString a = active.trimmed().toUpper();
  if (a == QLatin1String("YES")) return PartImage::Part;
  if (a == QLatin1String("CON")) return PartImage::Consumable;
  return PartImage::Inactive;
}

}  // namespace

std::vector<HierarchyGroup> ReadPartHierarchy(Database& db) {
  std::vector<HierarchyGroup> groups;
  QHash<QString, size_t> byKey;  // upper-cased key -> index
  groups.push_back({kNoSupplierKey, kNoSupplierText, true, {}});
  byKey.insert(kNoSupplierKey.toUpper(), 0);

  auto groupFor = [&](const QString& company) -> HierarchyGroup& {
    const QString key = GroupKey(company);
    const auto found = byKey.constFind(key.toUpper());
    // The map holds indexes because push_back can move the groups in memory. For the same reason a
    // returned reference is good only until the next call.
    if (found != byKey.constEnd()) return groups[*found];
    groups.push_back({key, company.trimmed().toUpper(), false, {}});
    byKey.insert(key.toUpper(), groups.size() - 1);
    return groups.back();
  };

  {
    Recordset rs = db.Query("SELECT DISTINCT CompName FROM MfgVend WHERE Active = '1' ORDER BY CompName");
    while (rs.Next()) {
      // An active link without a company belongs with the unsupplied parts.
      if (rs.Field(0).trimmed().isEmpty()) continue;
      groupFor(rs.Field(0));
    }
  }

  Recordset rs = db.Query(
      "SELECT G.Item, G.\"Desc\", G.ACTIVE, V.CompName, V.Type, V.CPU, V.Active AS MfgActive "
      "FROM tItems G LEFT JOIN MfgVend V ON G.Item = V.mItem ORDER BY G.Item ASC, V.rowid ASC");
  int running = 0;
  while (rs.Next()) {
    // The left join gives a null here for a part without a link, and such a row stays in. The "0"
    // in front gives Val a digit to read when the field is empty, so an empty flag counts as not
    // active.
    if (!rs.IsNull("MfgActive") && Val("0" + rs.Field("MfgActive")) != 1) continue;
    ++running;
    const QString item = rs.Field("Item").trimmed().toUpper();
    const QString letter = Val(rs.Field("Type")) == 1 ? QStringLiteral("M") : QStringLiteral("V");
    HierarchyPart part;
    part.key = "X" + QString::number(running) + item;
    part.text = item + " : " + rs.Field("Desc").trimmed() + " " + kMiddleDot + " [" + letter + " @ " +
                FormatNumber(Val(rs.Field("CPU")), QStringLiteral("#0.00")) + "]";
    part.image = ImageOf(rs.Field("ACTIVE"));
    const QString company = rs.Field("CompName");
    HierarchyGroup& group = company.trimmed().isEmpty() ? groups.front() : groupFor(company);
    group.parts.push_back(part);
  }
  return groups;
}

QString GroupTextWithCount(const HierarchyGroup& group) {
  if (group.parts.empty()) return group.text;
  return group.text + " (" + QString::number(group.parts.size()) + ")";
}

}  // namespace veltrane
