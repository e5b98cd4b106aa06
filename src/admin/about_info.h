#pragma once
// The lines of the About window that depend on the running program and the
// signed-in account.

#include <QString>

namespace veltrane {

// "Version 6.2 - B0".
QString VersionLine(int major, int minor, int revision);
// The access level read as a number: "READ-ONLY", "REGULAR",
// "SYSTEM ADMINISTRATOR", or "UNKNOWN" for anything else.
QString AccessLevelWords(const QString& level);
// The vendor's web site the About window links to.
QString VendorSite();

}  // namespace veltrane
