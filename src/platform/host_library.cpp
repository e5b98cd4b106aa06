#include "platform/host_library.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "common/clock.h"
#include "common/formats.h"

namespace veltrane::platform {
namespace {
QString& ExpectedToken() {
  static QString token;
  return token;
}
}  // namespace

void SetHostLibraryToken(const QString& token) { ExpectedToken() = token; }
QString HostLibraryToken() { return ExpectedToken(); }

void clsTovu::CheckToken() const {
  if (BSLMS != ExpectedToken()) throw std::runtime_error("host library: access refused");
}

void clsTovu::TovuPath(const QString& folder) {
  CheckToken();
  path_ = folder.trimmed();
}

void clsTovu::writeLog(const QString& text, const QString& user) {
  CheckToken();
  if (path_.isEmpty()) throw std::runtime_error("host library: no log folder");
  QFile f(QDir(path_).filePath(kActivityLogFile));
  if (!f.open(QIODevice::Append | QIODevice::Text)) throw std::runtime_error("host library: log not writable");
  const QDateTime now = Now();
  const QString dateFormat = setDTFormat.trimmed().isEmpty() ? QStringLiteral("MM/DD/YYYY") : setDTFormat;
  const QString line = FormatDate(now, dateFormat) + " " + now.toString("HH:mm:ss") + "\t" + user + "\t" + text + "\n";
  if (f.write(line.toUtf8()) < 0) throw std::runtime_error("host library: log write failed");
}

}  // namespace veltrane::platform
