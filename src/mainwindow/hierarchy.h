#pragma once
// The hierarchy tree's data: the 18 groupings of items, how an item's group
// caption and pictures are formed, and the rows the tree is built from.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/database.h"
#include "mainwindow/item_listing.h"

namespace veltrane {

enum class CaptionRule {
  Kept,   // trimmed, letter case kept
  Upper,  // trimmed, upper-cased
  Date,   // a stored date, shown month-first or day-first
};

struct Grouping {
  QString name;   // "BY SUPPLIER"
  QString field;  // the Header field that gives the caption
  CaptionRule rule;
  QString emptyCaption;  // "(NOT ASSIGNED)" or "(UNKNOWN)"
  QString picture;       // image key of the group nodes
  QStringList orderBy;   // the case-blind columns the tree's query sorts by, in turn
};

// The 18 groupings in the order the grouping list offers them.
const std::vector<Grouping>& Groupings();
QStringList GroupingNames();
// The grouping of a name (trimmed, exact); nullptr for any other text.
const Grouping* FindGrouping(const QString& name);
// Order of the query when the grouping text is none of the 18.
inline const QStringList kDefaultHierarchyOrder{QStringLiteral("h.ItemNumber"), QStringLiteral("MiscCost")};

// The group caption of a stored value under a grouping (Null reads as empty).
QString GroupCaption(const Grouping& grouping, const QString& value);
// The picture of a group node: "NOSUPPLIER" for the caption
// "(NO SUPPLIER SELECTED)" in any grouping, else the grouping's picture.
QString GroupPicture(const Grouping& grouping, const QString& caption);
// The picture of an item node.
QString ItemNodePicture(const QString& itemType, const QString& status, const QString& pty);

struct HierarchyRow {
  qint64 ID = 0;
  QString ItemType;
  QString ItemNumber;
  QString Status;
  QString PTY;
  QString GroupValue;  // the grouping field's stored value ("" for Null)
};

// The items that pass the listing's filters, in the grouping's order. With
// no grouping (an unknown text) GroupValue is empty. Throws DbError.
std::vector<HierarchyRow> ReadHierarchyRows(Database& db, const ListingFilters& filters, const Grouping* grouping);

}  // namespace veltrane
