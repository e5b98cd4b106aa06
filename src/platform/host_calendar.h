#pragma once
// The host library's calendar under the retry convention: every calendar
// button of the system (the editor's date needed, the order mark, the main
// window's calendar, the report prompts' date ranges) goes through here, so
// the attempts, the release of the library object and the one failure
// message are the same everywhere.

#include <QDate>
#include <QString>
#include <optional>

#include "common/failure_codes.h"

namespace veltrane::platform {

struct HostCalendarCall {
  // The date the calendar opens on; nullopt opens it on today.
  std::optional<QDate> opening;
  // The calendar only shows dates (the library's NoClick): its answer is
  // ignored and the call returns nullopt.
  bool viewOnly = false;
  // Failure code of the caller ("RM401"): after the last failed attempt
  // "ERROR: <code> : DLL Call Failure" is logged and a critical message
  // titled "<code> : DLL Call Failure" is shown.
  failure::Code failureCode;
  // The message's sentence; empty gives "Could not invoke calendar. ",
  // the advice to update the library and the last error in parentheses.
  QString failureText;
};

struct HostCalendarAnswer {
  // The calendar was shown (false: every attempt failed, and was reported).
  bool shown = false;
  // The date picked, read in the system's day order; nullopt when nothing
  // was picked or the calendar was only shown.
  std::optional<QDate> picked;
};

// Shows the host calendar: one attempt after another while the library
// fails and RetryAttempt stays below RetryLimit.
HostCalendarAnswer UseHostCalendar(const HostCalendarCall& call);

// The calendar for a date a window shows in one box (the user's format) and
// keeps in another as stored text ("MM/DD/YYYY"): it opens on the kept date
// unless the shown box is blank or the kept text is no date (then today).
// The picked date comes back in both forms; nullopt when nothing changes.
struct PickedDateTexts {
  QString shown;   // in PreferredDateFormat
  QString stored;  // "MM/DD/YYYY"
};
std::optional<PickedDateTexts> PickDateForBoxes(const QString& shown, const QString& stored,
                                                const failure::Code& failureCode);

// Test hook: the next `attempts` calendar calls fail as a library that
// cannot be reached does (0 restores the calendar).
void FailHostCalendarForTests(int attempts);

}  // namespace veltrane::platform
