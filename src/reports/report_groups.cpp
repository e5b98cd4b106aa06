/*
 * Gathers totals under names that match once case-folded. Add returns a reference into the hash
 * for the caller to add amounts to, and Sorted copies the groups out.
 */
#include "reports/report_groups.h"

#include <algorithm>

#include "common/text_compare.h"

namespace veltrane {

NamedTotal& NamedTotals::Add(const QString& name, qint64 firstId) {
  // Use the returned reference before the next Add, since an insertion may move the entries.
  auto it = groups_.find(name.toCaseFolded());
  if (it == groups_.end()) return *groups_.insert(name.toCaseFolded(), NamedTotal{name, firstId, 0, 0});
  // The lowest key wins in whatever order rows arrive: "Acme" with 7, then "ACME" with 3, shows
  // "ACME" and keeps the sums.
  if (firstId < it->firstId) {
    it->label = name;
    it->firstId = firstId;
  }
  return *it;
}

std::vector<NamedTotal> NamedTotals::Sorted() const {
  std::vector<NamedTotal> sorted(groups_.cbegin(), groups_.cend());
  std::sort(sorted.begin(), sorted.end(), [](const NamedTotal& a, const NamedTotal& b) {
    const int c = CompareNoCase(a.label.trimmed(), b.label.trimmed());
    // Names that differ only in outer blanks are separate groups yet compare equal here; the key
    // settles their order, which the hash would leave open.
    return c != 0 ? c < 0 : a.firstId < b.firstId;
  });
  return sorted;
}

}  // namespace veltrane
