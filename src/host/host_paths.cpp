/*
 * Brings folder texts to one form, so that joins and comparisons need not allow for blanks or
 * trailing separators; a resolved "$APP" passes through the same trimming.
 */
#include "host/host_paths.h"

namespace veltrane {

QString FolderPath(const QString& text) {
  QString path = text.trimmed();
  while (path.size() > 1 && (path.endsWith('/') || path.endsWith('\\'))) path.chop(1);
  return path;
}

QString ResolveProgramFolderToken(const QString& stored, const QString& programFolder) {
  if (stored.trimmed().toUpper() == kProgramFolderToken) return FolderPath(programFolder);
  return FolderPath(stored);
}

QString GetDriveUncName(const QString& drive) { return QStringLiteral("~"); }

}  // namespace veltrane
