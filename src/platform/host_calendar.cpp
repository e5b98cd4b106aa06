#include "platform/host_calendar.h"

#include <algorithm>
#include <stdexcept>

#include "common/activity_log.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/ui_service.h"
#include "platform/host_library.h"

namespace veltrane::platform {
namespace {

int& FailingAttempts() {
  static int attempts = 0;
  return attempts;
}

// One attempt: the library object is made, used and released here.
HostCalendarAnswer Attempt(const HostCalendarCall& call) {
  const ProcessState& s = State();
  clsTovu lib;
  lib.BSLMS = HostLibraryToken();
  lib.setDTFormat = s.PreferredDateFormat;
  lib.NoClick = call.viewOnly ? 1 : 0;
  const QDate opening = call.opening && call.opening->isValid() ? *call.opening : Today();
  lib.curDate = FormatDate(QDateTime(opening, QTime(0, 0)), ShortDatePattern());
  if (FailingAttempts() > 0) {
    --FailingAttempts();
    throw std::runtime_error("the calendar could not be created");
  }
  const QString picked = lib.tLoadCal(s.CalendarStyle == 1 ? 3 : 2).trimmed();
  if (call.viewOnly || picked.isEmpty()) return {true, std::nullopt};
  return {true, ParseDateInFormat(picked, ShortDatePattern())};
}

}  // namespace

HostCalendarAnswer UseHostCalendar(const HostCalendarCall& call) {
  HostCalendarAnswer answer;
  const bool shown = RetryQuietly(std::max<int>(1, State().RetryLimit), [&] {
    try {
      answer = Attempt(call);
    } catch (const std::exception& e) {
      // Kept under the library's name: the message quotes it.
      throw DbError(QStringLiteral("tovulib"), 0, QString::fromUtf8(e.what()));
    }
  });
  if (shown) return answer;
  const QString title = call.failureCode.Message();
  LogActivity(call.failureCode.LogLine());
  const QString text = !call.failureText.isEmpty()
                           ? call.failureText
                           : QStringLiteral(
                                 "Could not invoke calendar. \r\nEnsure you are using the latest version of "
                                 "the Tovu DLL.\r\n(") +
                                 State().LastDbError + ')';
  MsgBox(text, MsgIcon::Critical, title);
  return {};
}

std::optional<PickedDateTexts> PickDateForBoxes(const QString& shown, const QString& stored,
                                                const failure::Code& failureCode) {
  HostCalendarCall call;
  if (!shown.trimmed().isEmpty()) call.opening = ParseStoredDate(stored.trimmed());
  call.failureCode = failureCode;
  const std::optional<QDate> picked = UseHostCalendar(call).picked;
  if (!picked) return std::nullopt;
  const QDateTime at(*picked, QTime(0, 0));
  return PickedDateTexts{FormatDate(at, State().PreferredDateFormat), FormatDate(at, QStringLiteral("MM/DD/YYYY"))};
}

void FailHostCalendarForTests(int attempts) { FailingAttempts() = attempts; }

}  // namespace veltrane::platform
