#include "common/retry.h"

#include <exception>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/ui_service.h"

namespace veltrane {
namespace {
// Runs the body once; on failure records LastDbError and returns false.
bool Attempt(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& e) { State().LastDbError = FailureText(e); }
  return false;
}

// Keeps the caller's RetryAttempt while a nested operation counts its own.
struct AttemptScope {
  int16_t outer = State().RetryAttempt;
  AttemptScope() { State().RetryAttempt = 0; }
  ~AttemptScope() { State().RetryAttempt = outer; }
};

void ReportFailureTitled(const QString& title, const QString& sentence, MsgIcon icon = MsgIcon::Critical);

// The retry loop and its report, under the box title "<code> : <kind>".
bool RunWithRetryTitled(const QString& title, const QString& sentence, const std::function<void()>& body) {
  AttemptScope scope;
  {
    // All tries share one wait budget; it ends (and the wait cursor goes)
    // before the message is shown.
    dbwait::Scope waiting;
    int16_t failed = 0;
    for (;;) {
      if (Attempt(body)) return true;
      ++failed;
      State().RetryAttempt = failed;
      if (failed >= State().RetryLimit) break;
    }
  }
  ReportFailureTitled(title, sentence);
  return false;
}

void ReportFailureTitled(const QString& title, const QString& sentence, MsgIcon icon) {
  LogActivity("ERROR: " + title);
  MsgBox(sentence + "\r\n(" + State().LastDbError + ")", icon, title);
}
}  // namespace

bool RunWithRetry(const failure::Code& code, const QString& sentence, const std::function<void()>& body) {
  return RunWithRetryTitled(code.Message(), sentence, body);
}

bool RunWithRetry(const QString& code, const QString& kind, const QString& sentence,
                  const std::function<void()>& body) {
  return RunWithRetryTitled(code + " : " + kind, sentence, body);
}

void ReportFailure(const failure::Code& code, const QString& sentence) {
  ReportFailureTitled(code.Message(), sentence);
}

void ReportFailure(const QString& code, const QString& kind, const QString& sentence) {
  ReportFailureTitled(code + " : " + kind, sentence);
}

void ReportFailure(const failure::Code& code, const QString& sentence, MsgIcon icon) {
  ReportFailureTitled(code.Message(), sentence, icon);
}

QString FailureText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->Text();
  return "Veltrane: 0: " + QString::fromUtf8(e.what());
}

bool RetryQuietly(int tries, const std::function<void()>& body) {
  AttemptScope scope;
  for (int failed = 0; failed < tries;) {
    if (Attempt(body)) return true;
    State().RetryAttempt = ++failed;
  }
  return false;
}

bool TryOnce(const std::function<void()>& body) {
  AttemptScope scope;
  dbwait::Scope waiting;
  return Attempt(body);
}

}  // namespace veltrane
