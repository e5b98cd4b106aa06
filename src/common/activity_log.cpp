#include "common/activity_log.h"

#include <exception>

#include "common/process_state.h"
#include "platform/host_library.h"

namespace veltrane {

void LogActivity(const QString& text) {
  try {
    platform::clsTovu tovu;
    tovu.BSLMS = platform::HostLibraryToken();
    tovu.setDTFormat = State().PreferredDateFormat;
    tovu.TovuPath(State().HostLogPath);
    tovu.writeLog(text + " (Veltrane)", State().UserName);
  } catch (const std::exception&) {
    // The log is a courtesy to the administrator; a failure to write it must
    // not interrupt the user's work.
  }
}

}  // namespace veltrane
