#pragma once
// What each message-box button set offers, in the order it shows them, and
// what closing the box without choosing means. Shared by the Qt dialogs and
// the test script so both agree on the answers a box can give.

#include <QList>

#include "common/ui_service.h"

namespace veltrane {

// The answers of a button set, left to right (OKCancel: OK, Cancel).
QList<MsgResult> MsgButtonResults(MsgButtons buttons);

// The button that the 1-based default position names; the first button when
// the position is out of range.
MsgResult MsgDefaultResult(MsgButtons buttons, int defaultButton);

// The answer when the box is dismissed without a choice (Escape or the
// window's close button): Cancel where offered, else No, else the first
// button (OK, or Abort for Abort/Retry/Ignore).
MsgResult MsgDismissResult(MsgButtons buttons);

}  // namespace veltrane
