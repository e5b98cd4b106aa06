#include "common/activity_log.h"

#include <QDir>
#include <QFile>
#include <exception>
#include <stdexcept>

#include "common/clock.h"
#include "common/formats.h"
#include "common/process_state.h"

namespace veltrane {

void AppendActivityLine(const QString& folder, const QString& dateFormat, const QString& user, const QString& text) {
  if (folder.trimmed().isEmpty()) throw std::runtime_error("host library: no log folder");
  QFile f(QDir(folder.trimmed()).filePath(kActivityLogFile));
  if (!f.open(QIODevice::Append | QIODevice::Text)) throw std::runtime_error("host library: log not writable");
  const QDateTime now = Now();
  const QString format = dateFormat.trimmed().isEmpty() ? QStringLiteral("MM/DD/YYYY") : dateFormat;
  const QString line = FormatDate(now, format) + " " + now.toString("HH:mm:ss") + "\t" + user + "\t" + text + "\n";
  if (f.write(line.toUtf8()) < 0) throw std::runtime_error("host library: log write failed");
}

void LogActivity(const QString& text) {
  try {
    AppendActivityLine(State().HostLogPath, State().PreferredDateFormat, State().UserName, text + " (Veltrane)");
  } catch (const std::exception&) {
    // The log is a courtesy to the administrator; a failure to write it must
    // not interrupt the user's work.
  }
}

}  // namespace veltrane
