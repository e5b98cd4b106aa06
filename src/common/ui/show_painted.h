#pragma once

class QWidget;

namespace veltrane {

// Shows a window that stays up while long work holds the program (the
// start-up's wait window, the busy window of a reload) and returns once it is
// drawn on the screen. Showing a window only asks the window system for it:
// the window is mapped, and asks to be drawn, some moments later, when the
// work is already running and nothing draws it; one pass of the pending
// events is not enough then, and the user sees nothing, or an empty frame,
// until the work is over. Waits at most two seconds for the window to appear;
// no user input is handled meanwhile.
void ShowPainted(QWidget& window);

}  // namespace veltrane
