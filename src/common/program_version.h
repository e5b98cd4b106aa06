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

// The copyright notice of the program's version information.
inline QString ProgramCopyright() { return QStringLiteral("Copyright (C) 2026 Veltrane. All rights reserved."); }

}  // namespace veltrane
