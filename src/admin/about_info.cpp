/*
 * Builds the About window's texts from plain values, without reading any program state.
 */
#include "admin/about_info.h"

#include "common/formats.h"

namespace veltrane {

QString VersionLine(int major, int minor, int revision) {
  return QStringLiteral("Version %1.%2 - B%3").arg(major).arg(minor).arg(revision);
}

QString AccessLevelWords(const QString& level) {
  // Text that Val reads as 0 shows as READ-ONLY; a level of 1.5 or 3 is UNKNOWN.
  const double n = Val(level);
  if (n == 0) return QStringLiteral("READ-ONLY");
  if (n == 1) return QStringLiteral("REGULAR");
  if (n == 2) return QStringLiteral("SYSTEM ADMINISTRATOR");
  return QStringLiteral("UNKNOWN");
}

QString VendorSite() { return QStringLiteral("https://www.tovusystems.example"); }

}  // namespace veltrane
