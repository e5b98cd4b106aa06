#include "printing/print_files.h"

#include <QDir>
#include <QStandardPaths>

#include "common/process_state.h"

namespace veltrane {

QString TemplateFolder() { return QDir(State().ProgramPath).filePath(QStringLiteral("templates")); }

QString TemplatePath(const QString& fileName) { return QDir(TemplateFolder()).filePath(fileName); }

QString PrintPageFolder() {
  const QString folder =
      QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
          .filePath(QStringLiteral("veltrane/pages"));
  QDir().mkpath(folder);
  return folder;
}

QString PrintPagePath(const QString& fileName) { return QDir(PrintPageFolder()).filePath(fileName); }

}  // namespace veltrane
