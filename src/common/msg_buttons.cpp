#include "common/msg_buttons.h"

namespace veltrane {

QList<MsgResult> MsgButtonResults(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
  }
  return {MsgResult::OK};
}

MsgResult MsgDefaultResult(MsgButtons buttons, int defaultButton) {
  const QList<MsgResult> results = MsgButtonResults(buttons);
  if (defaultButton < 1 || defaultButton > results.size()) return results.front();
  return results[defaultButton - 1];
}

MsgResult MsgDismissResult(MsgButtons buttons) {
  const QList<MsgResult> results = MsgButtonResults(buttons);
  if (results.contains(MsgResult::Cancel)) return MsgResult::Cancel;
  if (results.contains(MsgResult::No)) return MsgResult::No;
  return results.front();
}

}  // namespace veltrane
