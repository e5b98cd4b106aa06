/*
 * Makes and undoes archive file names and checks a file against MainFileLayout(). A run and the
 * clean-up at start share the one work suffix.
 */
#include "archive/archive_file.h"

#include <QFileInfo>

#include "common/database.h"
#include "common/sqlite_snapshot.h"
#include "schema/schema.h"

namespace veltrane {

namespace {
const QString kWorkSuffix = QStringLiteral(".partial");
}

QString ArchiveFileName(const QString& cutOffShown, const QDateTime& runAt) {
  QString cutOff = cutOffShown;
  // A "/" left in would act as a folder separator once the name joins a path.
  cutOff.remove('/').remove('-');
  return "PO_ARCHIVE_" + cutOff + "_" + runAt.toString(QStringLiteral("MMddyy_HHmmss")) + ".MDB";
}

QString ArchiveWorkName(const QString& finalPath) { return finalPath + kWorkSuffix; }

bool IsArchiveWorkName(const QString& fileName) {
  return fileName.startsWith(QLatin1String("PO_ARCHIVE_"), Qt::CaseInsensitive) && fileName.endsWith(kWorkSuffix);
}

// Cuts by length alone, so the path must already end in the suffix.
QString FinalNameOfWork(const QString& workPath) { return workPath.left(workPath.size() - kWorkSuffix.size()); }

void CheckArchiveFile(const QString& path) { CheckSqliteFile(path, MainFileLayout()); }

bool IsCurrentArchive(const QString& path) {
  try {
    CheckArchiveFile(path);
    return true;
  } catch (const std::exception&) { return false; }
}

}  // namespace veltrane
