#pragma once
#include <QString>

namespace veltrane {

// Name of the activity-log file in the host's log folder.
inline constexpr const char* kActivityLogFile = "activity.log";

// Appends one line to the activity log in `folder`: date (in `dateFormat`,
// "MM/DD/YYYY" when empty) and time, user, text. Throws std::runtime_error
// when the folder is not given or the file cannot be written. The host
// library's log member and LogActivity both write through it, so the line
// has one layout.
void AppendActivityLine(const QString& folder, const QString& dateFormat, const QString& user, const QString& text);

// Writes a line to the host's activity log under the signed-in user's name,
// followed by " (Veltrane)". Failures are ignored: logging never stops work.
void LogActivity(const QString& text);

}  // namespace veltrane
