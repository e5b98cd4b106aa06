#pragma once
// The retry convention for database operations.
//
// RunWithRetry runs an operation's body; when it throws, the error text goes
// to LastDbError ("source: number: description"), the try is counted and the
// body runs again from its first step while fewer than RetryLimit tries have
// failed. After the last try it logs "ERROR: <code> : <kind>" and shows the
// critical message "<sentence>" CR LF "(<LastDbError>)" titled
// "<code> : <kind>". Each operation counts its own tries: RetryAttempt shows
// the running operation's count and is restored when a nested one ends.
// A failure that trying again cannot mend (DbError::final: a password or a
// right the server refuses) is reported after its one try: a server that
// counts failed sign-ins is not given ten in a row.
//
// An operation nested inside another's unit of work never tries again on
// its own: it cannot undo the unit's work, and on the server the unit takes
// no statement after a failed one. Its failure (a DbError of that open unit)
// goes on, unreported, to the operation that holds the unit, whose retry
// starts the unit again; the same holds for RetryQuietly and TryOnce.
//
// The body opens its own database and closes it (by scope) on every try.

#include <QString>
#include <exception>
#include <functional>

#include "common/failure_codes.h"
#include "common/ui_service.h"

namespace veltrane {

inline const QString kRetrieveFailed = QStringLiteral("Could not retrieve data from database.");
inline const QString kUpdateFailed = QStringLiteral("Could not update database.");

// true when a try succeeded; false after the last failed try (reported
// under the code's row of the failure table).
bool RunWithRetry(const failure::Code& code, const QString& sentence, const std::function<void()>& body);

// Reads: "Could not retrieve data from database."
inline bool RetryRead(const failure::Code& code, const std::function<void()>& body) {
  return RunWithRetry(code, kRetrieveFailed, body);
}
// Writes: "Could not update database."
inline bool RetryWrite(const failure::Code& code, const std::function<void()>& body) {
  return RunWithRetry(code, kUpdateFailed, body);
}

// An operation that asks the user before each try (a report's prompt):
// `ask` runs before every try, outside the wait budget, so the time the
// user takes never counts against the try's waits for locks; each try after
// a question gets the whole budget. When `ask` answers false the operation
// ends at once with nothing reported (the user cancelled). After the last
// failed try `beforeReport` runs (a window hides its busy notice), then the
// failure is logged and shown as RunWithRetry does.
enum class AskedRetry { Done, Cancelled, Failed };
AskedRetry RunWithRetryAsking(const failure::Code& code, const QString& sentence, const std::function<bool()>& ask,
                              const std::function<void()>& body, const std::function<void()>& beforeReport = {});

// The same with a code and kind given as text: for the retry convention's
// own tests, which need codes of no operation. The program's operations name
// their code from the failure table.
bool RunWithRetry(const QString& code, const QString& kind, const QString& sentence, const std::function<void()>& body);
inline bool RetryRead(const QString& code, const QString& kind, const std::function<void()>& body) {
  return RunWithRetry(code, kind, kRetrieveFailed, body);
}
inline bool RetryWrite(const QString& code, const QString& kind, const std::function<void()>& body) {
  return RunWithRetry(code, kind, kUpdateFailed, body);
}

// Logs "ERROR: <code> : <kind>" and shows the critical message "<sentence>"
// CR LF "(<LastDbError>)" titled "<code> : <kind>": the one failure report,
// written by RunWithRetry after its last try and by any operation whose
// failure does not come from a retried body (a file that will not open).
void ReportFailure(const failure::Code& code, const QString& sentence);
void ReportFailure(const QString& code, const QString& kind, const QString& sentence);
// The same report under another icon, for the failures that have always been
// shown as a warning or a notice.
void ReportFailure(const failure::Code& code, const QString& sentence, MsgIcon icon);

// The text a caught failure leaves in LastDbError: a database error's own
// "source: number: description", anything else under the program's name
// ("Veltrane: 0: <what>").
QString FailureText(const std::exception& e);

// Whether the last operation run under the retry rule failed in a way no
// later try can mend: a sign-in or a right the server refuses, a server
// that does not answer. What follows it against the same data would be
// refused the same way.
bool LastFailureWasFinal();

// Runs the body up to `tries` times until a try succeeds, as RunWithRetry
// does, but reports nothing: for look-ups whose caller has its own answer to
// a failure. false after the last failed try (LastDbError kept).
bool RetryQuietly(int tries, const std::function<void()>& body);

// Yes-or-no look-ups and other quiet operations: one try, nothing retried or
// reported; a failure keeps LastDbError and returns false.
bool TryOnce(const std::function<void()>& body);

}  // namespace veltrane
