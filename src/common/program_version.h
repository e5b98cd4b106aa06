#pragma once
// The program's version, shown on the About window and printed on printouts.

#include <QString>

namespace veltrane {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// "major.minor.revision", each a plain decimal number.
inline QString ProgramVersion() {
  return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

}  // namespace veltrane
