/*
 * Sends file paths and web addresses to one replaceable opener function, and to Qt's desktop
 * services while that function is empty.
 */
#include "platform/ui/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

namespace veltrane {
namespace {
std::function<bool(const QString&)>& Opener() {
  // Being local, it is constructed on first use, whichever caller comes first.
  static std::function<bool(const QString&)> opener;
  return opener;
}
}  // namespace

bool OpenWithDesktop(const QString& path) {
  if (Opener()) return Opener()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenAddressWithDesktop(const QString& address) {
  if (Opener()) return Opener()(address);
  return QDesktopServices::openUrl(QUrl(address));
}

void SetDesktopOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace veltrane
