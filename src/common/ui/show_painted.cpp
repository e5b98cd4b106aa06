#include "common/ui/show_painted.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace veltrane {
namespace {

constexpr int kLongestWaitMs = 2000;

// Ends the wait once the window is on the screen.
class ExposeWatcher : public QObject {
 public:
  ExposeWatcher(QWindow* window, QEventLoop* loop) : window_(window), loop_(loop) { window->installEventFilter(this); }
  ~ExposeWatcher() override { window_->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_->isExposed()) loop_->quit();
    return false;
  }

 private:
  QWindow* window_;
  QEventLoop* loop_;
};

}  // namespace

void ShowPainted(QWidget& window) {
  window.show();
  window.raise();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QWindow* handle = window.windowHandle();
  if (handle && window.isVisible() && !handle->isExposed()) {
    QEventLoop loop;
    ExposeWatcher watcher(handle, &loop);
    QTimer::singleShot(kLongestWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (!window.isVisible()) return;
  // Drawn now, not when the work is over, and sent to the window system.
  window.repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace veltrane
