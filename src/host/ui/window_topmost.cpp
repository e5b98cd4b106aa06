#include "host/ui/window_topmost.h"

#include <QWidget>

namespace veltrane {

void SetWindowTopmost(QWidget* window, int16_t flag) {
  if (!window) return;
  const bool onTop = flag == -1;
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const QRect geometry = window->geometry();
  const bool visible = window->isVisible();
  // Changing a window flag hides the window; it comes back where it was.
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->setGeometry(geometry);
  if (visible) window->show();
}

}  // namespace veltrane
