#include "common/sqlite_snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

#include "common/sqlite_backend.h"

namespace veltrane {

namespace {
constexpr int kCorrupt = 11;  // SQLite's "database disk image is malformed"
constexpr int kIoError = 10;

[[noreturn]] void FileError(const QString& what, const QString& path) {
  throw DbError("Veltrane.Database", kIoError,
                what + " '" + QDir::toNativeSeparators(path) + "': " + QString::fromLocal8Bit(std::strerror(errno)));
}

void Sync(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags);
  if (fd < 0) FileError("Could not open", path);
  const int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) FileError("Could not write", path);
}

// Removes a temporary file this attempt made; nobody else knows its name.
struct TemporaryFile {
  QString path;
  bool kept = false;
  ~TemporaryFile() {
    if (!kept && !path.isEmpty()) QFile::remove(path);
  }
};
}  // namespace

QString TemporaryFileBeside(const QString& target) {
  QTemporaryFile file(target + QStringLiteral(".XXXXXX.partial"));
  file.setAutoRemove(false);
  if (!file.open()) {
    throw DbError("Veltrane.Database", kIoError,
                  "Could not make a file beside '" + QDir::toNativeSeparators(target) + "': " + file.errorString());
  }
  // Readable as the database files the program makes are, not only by the
  // account that happened to make it.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup | QFileDevice::ReadOther);
  return file.fileName();
}

QString SqliteFileLayout(const QString& path) { return Database::OpenReadOnly(path).Layout(); }

void CheckSqliteFile(const QString& path, const QString& layout, bool full) {
  const QString name = QDir::toNativeSeparators(path);
  QStringList problems;
  try {
    problems = SqliteCheck(path, full);
  } catch (const DbError& e) {
    throw DbError(e.source, e.number, name + " is not a database that can be read (" + e.description + ").");
  }
  if (!problems.isEmpty()) { throw DbError("Veltrane.Database", kCorrupt, name + " is damaged: " + problems.first()); }
  if (!layout.isEmpty() && SqliteFileLayout(path) != layout) {
    throw DbError("Veltrane.Database", kCorrupt, name + " does not have the layout of this version's main database.");
  }
}

void FlushToDisk(const QString& path) { Sync(path, O_RDONLY); }

void MoveIntoPlace(const QString& temporary, const QString& target) {
  Sync(temporary, O_RDONLY);
  if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    FileError("Could not replace", target);
  }
  Sync(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
}

void BuildSqliteFile(const QString& target, const QString& layout, const std::function<void(const QString&)>& fill) {
  TemporaryFile temporary{TemporaryFileBeside(target)};
  fill(temporary.path);
  SqliteUseRollbackJournal(temporary.path);
  CheckSqliteFile(temporary.path, layout);
  MoveIntoPlace(temporary.path, target);
  temporary.kept = true;
}

void SnapshotSqliteFile(const QString& source, const QString& target, const QString& layout) {
  BuildSqliteFile(target, layout, [&](const QString& temporary) { SqliteVacuumInto(source, temporary); });
}

}  // namespace veltrane
