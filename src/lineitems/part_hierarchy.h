#pragma once
// The supplier-to-part tree of the hierarchy picker, built from the
// inventory add-in's parts and links: a no-supplier group first, one group
// per supplier with an active link, and under each the parts linked to it.

#include <QString>
#include <vector>

namespace veltrane {

class Database;

enum class PartImage { Part, Consumable, Inactive };

struct HierarchyPart {
  QString key;   // unique in the tree
  QString text;  // PART : Description · [L @ 0.00]
  PartImage image = PartImage::Part;
};

struct HierarchyGroup {
  QString key;   // "X" + the company name, trailing blanks removed, upper-cased
  QString text;  // the company name trimmed and upper-cased; "(No Supplier)"
  bool noSupplier = false;
  std::vector<HierarchyPart> parts;
};

inline const QString kNoSupplierText = QStringLiteral("(No Supplier)");
inline const QString kNoSupplierKey = QStringLiteral("X(NO SUPPLIER)");

// The groups in tree order (the no-supplier group first). Group keys are
// compared without regard to case, so names that differ only in case or
// trailing blanks share a group, and a part linked to a company that has no
// active link gets a group of its own at the end rather than failing the
// whole tree. Throws DbError.
std::vector<HierarchyGroup> ReadPartHierarchy(Database& db);

// A group's text with its child count, " (n)", when it has children.
QString GroupTextWithCount(const HierarchyGroup& group);

}  // namespace veltrane
