#include "common/retry.h"

#include <exception>
#include <optional>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/process_state.h"
#include "common/ui_service.h"

namespace veltrane {
namespace {
enum class Try { Done, Failed, FailedForGood };

// Runs the body once; on failure records LastDbError. A failure inside a
// unit of work that an operation around this one holds open is that
// operation's: this one cannot undo the unit's work nor run its statements
// again (on the server the unit has stopped taking any), so the failure goes
// on to the unit's owner, which tries again from the unit's start.
Try Attempt(const std::function<void()>& body) {
  try {
    body();
    return Try::Done;
  } catch (const DbError& e) {
    if (e.InOpenUnit()) throw;
    State().LastDbError = e.Text();
    return e.final ? Try::FailedForGood : Try::Failed;
  } catch (const std::exception& e) { State().LastDbError = FailureText(e); }
  return Try::Failed;
}

// Keeps the caller's RetryAttempt while a nested operation counts its own.
struct AttemptScope {
  int16_t outer = State().RetryAttempt;
  AttemptScope() { State().RetryAttempt = 0; }
  ~AttemptScope() { State().RetryAttempt = outer; }
};

void ReportFailureTitled(const QString& title, const QString& sentence, MsgIcon icon = MsgIcon::Critical);

// Whether the last operation run under the retry rule was refused for good.
bool& LastRefusedForGood() {
  static bool refused = false;
  return refused;
}

// The box title "<code> : <kind>", made only for a failure's report.
using Title = std::function<QString()>;

// The retry loop and its report, under the box title.
AskedRetry RunWithRetryTitled(const Title& title, const QString& sentence, const std::function<bool()>& ask,
                              const std::function<void()>& body, const std::function<void()>& beforeReport) {
  AttemptScope scope;
  Try tried = Try::Failed;
  {
    // The tries share one wait budget; it ends (and the wait cursor goes)
    // before the message is shown, and before every question to the user,
    // whose answer may take any time: the next try starts a budget of its own.
    std::optional<dbwait::Scope> waiting;
    int16_t failed = 0;
    for (;;) {
      if (ask) {
        waiting.reset();
        if (!ask()) return AskedRetry::Cancelled;
      }
      if (!waiting) waiting.emplace();
      tried = Attempt(body);
      if (tried == Try::Done) {
        LastRefusedForGood() = false;
        return AskedRetry::Done;
      }
      ++failed;
      State().RetryAttempt = failed;
      if (tried == Try::FailedForGood || failed >= State().RetryLimit) break;
    }
  }
  if (beforeReport) beforeReport();
  LastRefusedForGood() = tried == Try::FailedForGood;
  ReportFailureTitled(title(), sentence);
  return AskedRetry::Failed;
}

bool RunWithRetryTitled(const Title& title, const QString& sentence, const std::function<void()>& body) {
  return RunWithRetryTitled(title, sentence, {}, body, {}) == AskedRetry::Done;
}

void ReportFailureTitled(const QString& title, const QString& sentence, MsgIcon icon) {
  LogActivity("ERROR: " + title);
  MsgBox(sentence + "\r\n(" + State().LastDbError + ")", icon, title);
}
}  // namespace

bool LastFailureWasFinal() { return LastRefusedForGood(); }

bool RunWithRetry(const failure::Code& code, const QString& sentence, const std::function<void()>& body) {
  return RunWithRetryTitled([&] { return code.Message(); }, sentence, body);
}

bool RunWithRetry(const QString& code, const QString& kind, const QString& sentence,
                  const std::function<void()>& body) {
  return RunWithRetryTitled([&] { return code + " : " + kind; }, sentence, body);
}

AskedRetry RunWithRetryAsking(const failure::Code& code, const QString& sentence, const std::function<bool()>& ask,
                              const std::function<void()>& body, const std::function<void()>& beforeReport) {
  return RunWithRetryTitled([&] { return code.Message(); }, sentence, ask, body, beforeReport);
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
    const Try tried = Attempt(body);
    if (tried == Try::Done) return true;
    State().RetryAttempt = ++failed;
    if (tried == Try::FailedForGood) break;
  }
  return false;
}

bool TryOnce(const std::function<void()>& body) {
  AttemptScope scope;
  dbwait::Scope waiting;
  return Attempt(body) == Try::Done;
}

}  // namespace veltrane
