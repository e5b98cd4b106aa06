#pragma once
#include <QString>

namespace veltrane {

// Writes a line to the host's activity log under the signed-in user's name,
// followed by " (Veltrane)". Failures are ignored: logging never stops work.
void LogActivity(const QString& text);

}  // namespace veltrane
