#include "common/sqlite_snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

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
    if (!kept && !path.isEmpty()) {
      QFile::remove(path);
      QFile::remove(path + QStringLiteral("-journal"));
    }
  }
};

const QString kTemporarySuffix = QStringLiteral(".partial");

// A temporary file nobody has written to for this long was left by an
// attempt that was cut short (a copy being written is written to all along).
constexpr qint64 kAbandonedAfterSecs = 60 * 60;

// The temporary files that attempts cut short left beside `target`, and
// their journals.
void RemoveAbandonedTemporaryFiles(const QString& target) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  const QDateTime before = QDateTime::currentDateTime().addSecs(-kAbandonedAfterSecs);
  for (const QFileInfo& file :
       folder.entryInfoList({info.fileName() + ".??????" + kTemporarySuffix + "*"}, QDir::Files)) {
    if (file.lastModified() < before) QFile::remove(file.absoluteFilePath());
  }
}

// The first 100 bytes of an SQLite file hold its page size (offset 16, two
// bytes, 1 meaning 65536) and, when the change counter at 24 equals the one
// at 92, its size in pages (offset 28).
quint32 BigEndian(const QByteArray& bytes, int at, int size) {
  quint32 value = 0;
  for (int i = 0; i < size; ++i) value = (value << 8) | quint8(bytes[at + i]);
  return value;
}

// Why the file's length does not hold its pages whole ("" when it does, or
// when the file is no SQLite file at all, which the check itself reports).
// A file cut short inside its last page still opens, and the missing bytes
// read as zeros: a value then differs without any check noticing.
QString CutShortProblem(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QByteArray head = file.read(100);
  if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return QString();
  const quint32 stored = BigEndian(head, 16, 2);
  const qint64 pageSize = stored == 1 ? 65536 : stored;
  if (pageSize < 512) return QString();
  const qint64 length = file.size();
  const bool countValid = BigEndian(head, 24, 4) == BigEndian(head, 92, 4);
  const qint64 pages = countValid ? BigEndian(head, 28, 4) : 0;
  if (length % pageSize != 0 || pages * pageSize > length) {
    return QStringLiteral("its length (%1 bytes) is not the whole of its pages of %2 bytes").arg(length).arg(pageSize);
  }
  return QString();
}

void RemoveJournalsOf(const QString& path) {
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const QString journal = path + QLatin1String(suffix);
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) FileError("Could not remove", journal);
  }
}

// Copies the rows of `table` that a read can still reach, in key order; the
// rows of a page that cannot be read are stepped over, with ever longer
// steps, until the read goes on behind them or nothing behind them can be
// reached.
int SalvageTable(Database& from, Database& to, const QString& table) {
  constexpr qint64 kFarthestStep = qint64(1) << 48;
  QString insert;
  int copied = 0;
  qint64 after = std::numeric_limits<qint64>::min();
  qint64 step = 1;
  for (;;) {
    bool writing = false;
    try {
      Recordset rs = from.Query("SELECT rowid, * FROM \"" + table + "\" WHERE rowid > ? ORDER BY rowid", {after});
      if (insert.isEmpty()) {
        QStringList columns = rs.FieldNames();
        columns.removeFirst();
        for (QString& c : columns) c = "\"" + c + "\"";
        insert = "INSERT INTO \"" + table + "\" (" + columns.join(", ") + ") VALUES (" +
                 ValueMarks(int(columns.size())) + ")";
      }
      while (rs.Next()) {
        QVariantList values;
        for (int i = 1; i < rs.FieldCount(); ++i) values << rs.Value(i);
        after = rs.Value(0).toLongLong();
        step = 1;
        writing = true;
        to.Execute(insert, values);
        writing = false;
        ++copied;
      }
      return copied;
    } catch (const DbError& e) {
      if (writing || e.source != QLatin1String("SQLite")) throw;  // not the damaged file's read
      if (step > kFarthestStep) return copied;
      after = (after < 0 ? 0 : after) + step;
      step *= 2;
    }
  }
}

// Builds `target` as BuildSqliteFile says; `beforeMove` runs once the new
// file has passed its check, just before the rename.
void BuildAndPlace(const QString& target, const QString& layout, const std::function<void(const QString&)>& fill,
                   const std::function<void()>& beforeMove, bool full) {
  RemoveAbandonedTemporaryFiles(target);
  TemporaryFile temporary{TemporaryFileBeside(target)};
  fill(temporary.path);
  SqliteUseRollbackJournal(temporary.path);
  CheckSqliteFile(temporary.path, layout, full);
  if (beforeMove) beforeMove();
  MoveIntoPlace(temporary.path, target);
  temporary.kept = true;
}
}  // namespace

QString TemporaryFileBeside(const QString& target) {
  QTemporaryFile file(target + QStringLiteral(".XXXXXX") + kTemporarySuffix);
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
  const QString cut = CutShortProblem(path);
  if (!cut.isEmpty()) throw DbError("Veltrane.Database", kCorrupt, name + " is cut short: " + cut + ".");
  if (!layout.isEmpty() && SqliteFileLayout(path) != layout) {
    throw DbError("Veltrane.Database", kCorrupt, name + " does not have the layout of this version's main database.");
  }
}

int SalvageSqliteFile(const QString& damaged, const QString& target) {
  struct Object {
    QString type, name, sql;
  };
  std::vector<Object> objects;
  Database from = Database::OpenReadOnly(damaged);
  {
    Recordset rs =
        from.Query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
    while (rs.Next()) objects.push_back({rs.Field(0), rs.Field(1), rs.Field(2)});
  }
  Database to = Database::OpenSeparate(target);
  Transaction unit(to);
  const auto internal = [](const Object& o) {
    return o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
  };
  for (const Object& o : objects) {
    if (o.type == QLatin1String("table") && !internal(o)) to.ExecuteScript(o.sql);
  }
  int copied = 0;
  for (const Object& o : objects) {
    if (o.type == QLatin1String("table") && !internal(o)) copied += SalvageTable(from, to, o.name);
  }
  // The key counters, so no key is given out twice.
  if (std::any_of(objects.begin(), objects.end(), [](const Object& o) { return o.name == "sqlite_sequence"; })) {
    try {
      Recordset rs = from.Query(QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
      to.Execute(QStringLiteral("DELETE FROM sqlite_sequence"));
      while (rs.Next())
        to.Execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {rs.Value(0), rs.Value(1)});
    } catch (const DbError& e) {
      if (e.source != QLatin1String("SQLite")) throw;
      // Unreadable: each counter follows the highest key copied.
    }
  }
  for (const Object& o : objects) {
    if (o.type != QLatin1String("table") && !internal(o)) to.ExecuteScript(o.sql);
  }
  unit.Commit();
  return copied;
}

int RecoverSqliteFile(const QString& path, const QString& keptAs) {
  int copied = 0;
  BuildAndPlace(
      path, QString(), [&](const QString& temporary) { copied = SalvageSqliteFile(path, temporary); },
      [&] {
        // The damaged file stays as it was, its WAL with it, under its new
        // name; the new file takes its place.
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData()) != 0 &&
            !QFile::copy(path, keptAs)) {
          FileError("Could not keep", keptAs);
        }
        const QString wal = path + QStringLiteral("-wal");
        if (QFileInfo::exists(wal) && !QFile::copy(wal, keptAs + QStringLiteral("-wal"))) {
          FileError("Could not keep", keptAs + QStringLiteral("-wal"));
        }
        RemoveJournalsOf(path);
      },
      true);
  return copied;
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
  BuildAndPlace(target, layout, fill, nullptr, false);
}

void ReplaceSqliteFile(const QString& source, const QString& target, const QString& layout) {
  BuildAndPlace(
      target, layout, [&](const QString& temporary) { SqliteVacuumInto(source, temporary); },
      // Left beside the new file, the old file's WAL or hot journal would be
      // played into it by the next connection.
      [&] { RemoveJournalsOf(target); }, true);
}

void SnapshotSqliteFile(const QString& source, const QString& target, const QString& layout) {
  BuildSqliteFile(target, layout, [&](const QString& temporary) { SqliteVacuumInto(source, temporary); });
}

}  // namespace veltrane
