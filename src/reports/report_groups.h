#pragma once
// Names (suppliers, cost centres) that the databases group without regard to
// letter case, gathered here across the stored date texts a query grouped
// them by. A group shows the name as its first row holds it (the lowest
// key), so a group of names that differ only in case reads the same on every
// back end; a missing name is the empty one.

#include <QHash>
#include <QString>
#include <vector>

namespace veltrane {

struct NamedTotal {
  QString label;
  qint64 firstId = 0;
  double quantity = 0;
  double cost = 0;
};

class NamedTotals {
 public:
  // The group of the name, its label taken from the row with the lowest key.
  NamedTotal& Add(const QString& name, qint64 firstId);
  // Names in alphabetical order of their trimmed text without regard to
  // case, the key after.
  std::vector<NamedTotal> Sorted() const;
  bool Empty() const { return groups_.isEmpty(); }

 private:
  QHash<QString, NamedTotal> groups_;
};

}  // namespace veltrane
