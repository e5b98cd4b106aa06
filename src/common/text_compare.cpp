#include "common/text_compare.h"

#include <algorithm>

namespace veltrane {

namespace {
// The text without accents and letter case: the first sort key.
QString Primary(const QString& s) {
  const QString d = s.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d) {
    const auto cat = c.category();
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing) continue;
    out.append(c);
  }
  return out.toCaseFolded();
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

int CompareNoCase(const QString& a, const QString& b) {
  const int primary = QString::compare(Primary(a), Primary(b));
  if (primary != 0) return Sign(primary);
  return Sign(QString::compare(a.toCaseFolded(), b.toCaseFolded()));
}

QStringList SortedDistinctNoCase(QStringList entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const QString& a, const QString& b) { return CompareNoCase(a, b) < 0; });
  auto last = std::unique(entries.begin(), entries.end(), EqualNoCase);
  entries.erase(last, entries.end());
  return entries;
}

}  // namespace veltrane
