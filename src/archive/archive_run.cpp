#include "archive/archive_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <vector>

#include "archive/archive_file.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/sqlite_backend.h"
#include "common/sqlite_snapshot.h"
#include "schema/schema.h"
#include "schema/table_copy.h"

namespace veltrane {

namespace {

// Items are moved in groups of this many: the statements of a group name
// their keys in one IN list.
constexpr int kGroup = 500;

// Holds an advisory lock on a work file while its run builds it, so a start
// elsewhere does not take the file for one a run left behind.
class WorkFileLock {
 public:
  // Tries the lock on an existing file; Held() tells whether it was free.
  explicit WorkFileLock(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  // Makes the empty work file `path`, locked from the moment it has that
  // name: it is made and locked under a name no start looks at, then
  // linked to its own. Throws DbError when `path` exists.
  static WorkFileLock Create(const QString& path) {
    const QFileInfo info(path);
    const QByteArray hidden = QFile::encodeName(info.dir().filePath("." + info.fileName() + ".lock"));
    const QByteArray name = QFile::encodeName(path);
    WorkFileLock lock;
    lock.fd_ = ::open(hidden.constData(), O_RDWR | O_CREAT | O_EXCL, 0664);
    if (lock.fd_ < 0 || ::flock(lock.fd_, LOCK_EX) != 0) Fail("Could not make", path);
    if (::link(hidden.constData(), name.constData()) == 0) {
      ::unlink(hidden.constData());
      return lock;
    }
    const int linkError = errno;
    // A filesystem without hard links: renamed instead, which would replace
    // a file of the same name, so only when there is none.
    const bool noLinks = linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS;
    if (noLinks && !QFileInfo::exists(path) && ::rename(hidden.constData(), name.constData()) == 0) return lock;
    const int failure = noLinks ? errno : linkError;
    ::unlink(hidden.constData());
    errno = failure;
    Fail(failure == EEXIST || QFileInfo::exists(path) ? "Could not make (it exists)" : "Could not make", path);
  }
  WorkFileLock(WorkFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ~WorkFileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WorkFileLock(const WorkFileLock&) = delete;
  WorkFileLock& operator=(const WorkFileLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  WorkFileLock() : fd_(-1) {}
  [[noreturn]] static void Fail(const char* what, const QString& path) {
    throw DbError("Veltrane.Archive", 3012,
                  QLatin1String(what) + " '" + QDir::toNativeSeparators(path) +
                      "': " + QString::fromLocal8Bit(std::strerror(errno)));
  }
  int fd_;
};

void RemoveWorkFiles(const QString& work) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm", ".new", ".new-journal", ".new-wal", ".new-shm"}) {
    QFile::remove(work + QLatin1String(suffix));
  }
}

// The IDs of the items closed before the cut-off, in key order.
std::vector<qint64> ArchivableItems(Database& main, const QDate& cutOff) {
  std::vector<qint64> ids;
  Recordset rs = main.Query("SELECT ID, ClosedOn FROM Header WHERE ClosedOn IS NOT NULL ORDER BY ID");
  while (rs.Next()) {
    if (ClosedBefore(rs.Field(1), cutOff)) ids.push_back(rs.Value(0).toLongLong());
  }
  return ids;
}

int FieldIndex(const Recordset& rs, const QString& name) {
  for (int i = 0; i < rs.FieldCount(); ++i) {
    if (rs.FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  throw DbError("Veltrane.Archive", 3265, "Item not found in this collection: " + name);
}

// Inserts the rows a delete handed back into the archive's table, each
// value into the archive's column of the same name, as stored; `skip` (the
// key) is left to the archive.
class RowWriter {
 public:
  RowWriter(Database& archive, const QString& table, const QString& skip) : archive_(archive), table_(table) {
    for (const QString& c : archive.ColumnNames(table)) {
      if (c.compare(skip, Qt::CaseInsensitive) != 0) columns_ << c;
    }
  }
  // Pairs the cursor's fields with the archive's columns, once per result.
  void Pair(const Recordset& rs) {
    index_.clear();
    const QStringList names = rs.FieldNames();
    QStringList used;
    for (const QString& c : columns_) {
      for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(c, Qt::CaseInsensitive) == 0) {
          index_.push_back(i);
          used << c;
          break;
        }
      }
    }
    insert_ = "INSERT INTO " + table_ + " (" + used.join(", ") + ") VALUES (" + ValueMarks(used.size()) + ")";
    usedColumns_ = used;
  }
  int IndexOf(const QString& column) const {
    for (int i = 0; i < usedColumns_.size(); ++i) {
      if (usedColumns_[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
  }
  QVariantList Values(const Recordset& rs) const {
    QVariantList values;
    values.reserve(int(index_.size()));
    for (int i : index_) values << rs.Value(i);
    return values;
  }
  void Write(const QVariantList& values) { archive_.Execute(insert_, values); }

 private:
  Database& archive_;
  QString table_;
  QStringList columns_;
  QStringList usedColumns_;
  std::vector<int> index_;
  QString insert_;
};

// Moves one group of items from a main database on a server, where other
// workstations write meanwhile: each delete hands back the rows it removed,
// which go into the archive at once.
int MoveGroup(Database& main, Database& archive, const std::vector<qint64>& ids, RowWriter& headers, RowWriter& lines,
              RowWriter& attachments, RowWriter& projects) {
  QVariantList keys;
  for (qint64 id : ids) keys << id;
  const QString in = "(" + ValueMarks(int(ids.size())) + ")";

  QHash<qint64, qint64> newKey;
  QVariantList numbers;
  {
    Recordset rs = main.Query("DELETE FROM Header WHERE ID IN " + in + " RETURNING *", keys);
    headers.Pair(rs);
    const int idField = FieldIndex(rs, QStringLiteral("ID"));
    const int numberField = FieldIndex(rs, QStringLiteral("ItemNumber"));
    while (rs.Next()) {
      headers.Write(headers.Values(rs));
      newKey.insert(rs.Value(idField).toLongLong(), archive.LastInsertId());
      const QVariant number = rs.Value(numberField);
      if (number.isValid() && !number.isNull()) numbers << number;
    }
  }
  {
    Recordset rs = main.Query("DELETE FROM Details WHERE ReqHeaderID IN " + in + " RETURNING *", keys);
    lines.Pair(rs);
    const int owner = lines.IndexOf(QStringLiteral("ReqHeaderID"));
    while (rs.Next()) {
      QVariantList values = lines.Values(rs);
      values[owner] = newKey.value(values[owner].toLongLong());
      lines.Write(values);
    }
  }
  if (!numbers.isEmpty()) {
    const QString numberIn = "(" + ValueMarks(int(numbers.size())) + ")";
    for (auto [table, writer] : {std::pair{"Attach", &attachments}, std::pair{"Assoc", &projects}}) {
      Recordset rs = main.Query(
          "DELETE FROM " + QString::fromLatin1(table) + " WHERE ItemNumber IN " + numberIn + " RETURNING *", numbers);
      writer->Pair(rs);
      while (rs.Next()) writer->Write(writer->Values(rs));
    }
  }
  return int(newKey.size());
}

// The columns of `table` both databases have, by the archive's names,
// `skip` (the key) left out.
QStringList SharedColumns(Database& main, Database& archive, const QString& table, const QString& skip) {
  const QStringList mainColumns = main.ColumnNames(table);
  QStringList columns;
  for (const QString& c : archive.ColumnNames(table)) {
    if (c.compare(skip, Qt::CaseInsensitive) != 0 && mainColumns.contains(c, Qt::CaseInsensitive)) columns << c;
  }
  return columns;
}

// The items' keys as one JSON array, which json_each() reads back as rows:
// every key bound in one value, whatever their number.
QString KeysAsJson(const std::vector<qint64>& ids) {
  QString json = QStringLiteral("[");
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) json += QLatin1Char(',');
    json += QString::number(ids[i]);
  }
  return json + QLatin1Char(']');
}

// The move on a main database file: the archive's connection reads the
// main file, attached, and copies the rows table by table in one statement
// each; then the main database's unit deletes the same rows. The unit took
// the main database's write lock before the copy read anything, so the
// rows copied are the rows its deletes remove. Returns the items copied.
int CopyFromMainFile(Database& main, Database& archive, const std::vector<qint64>& ids, qint64 lastItem) {
  if (ids.empty()) return 0;
  // Each item's new key: the highest key the main database had plus its
  // place among the items (the items in key order).
  archive.Execute(QStringLiteral("CREATE TEMP TABLE moved (seq INTEGER PRIMARY KEY, old INTEGER UNIQUE)"));
  archive.Execute(QStringLiteral("INSERT INTO temp.moved (seq, old) SELECT key + 1, value FROM json_each(?)"),
                  {KeysAsJson(ids)});
  const QString item = QString::number(lastItem);
  const auto list = [](const QStringList& columns, const QString& alias) {
    QStringList qualified;
    for (const QString& c : columns) qualified << alias + "." + c;
    return qualified.join(QStringLiteral(", "));
  };
  const QStringList headers = SharedColumns(main, archive, QStringLiteral("Header"), QStringLiteral("ID"));
  const int items =
      archive.Execute("INSERT INTO Header (ID, " + headers.join(", ") + ") SELECT m.seq + " + item + ", " +
                      list(headers, "h") + " FROM temp.moved m JOIN source.Header h ON h.ID = m.old ORDER BY m.seq");
  QStringList lines = SharedColumns(main, archive, QStringLiteral("Details"), QStringLiteral("DetailID"));
  lines.removeIf([](const QString& c) { return c.compare(QLatin1String("ReqHeaderID"), Qt::CaseInsensitive) == 0; });
  archive.Execute("INSERT INTO Details (ReqHeaderID, " + lines.join(", ") + ") SELECT m.seq + " + item + ", " +
                  list(lines, "d") +
                  " FROM temp.moved m JOIN source.Details d ON d.ReqHeaderID = m.old ORDER BY m.seq, d.DetailID");
  for (const QString table : {QStringLiteral("Attach"), QStringLiteral("Assoc")}) {
    const QStringList columns = SharedColumns(main, archive, table, QString());
    archive.Execute("INSERT INTO " + table + " (" + columns.join(", ") + ") SELECT " + columns.join(", ") +
                    " FROM source." + table +
                    " WHERE ItemNumber IN (SELECT h.ItemNumber FROM temp.moved m JOIN source.Header h ON h.ID = m.old)"
                    " ORDER BY rowid");
  }
  return items;
}

// The deletes of the rows CopyFromMainFile copied, in the main database's
// unit: the same items, the links by the same item numbers.
void DeleteFromMainFile(Database& main, const std::vector<qint64>& ids) {
  if (ids.empty()) return;
  const QVariantList keys{KeysAsJson(ids)};
  const QString moved = QStringLiteral("(SELECT value FROM json_each(?))");
  for (const QString table : {QStringLiteral("Attach"), QStringLiteral("Assoc")}) {
    main.Execute(
        "DELETE FROM " + table + " WHERE ItemNumber IN (SELECT ItemNumber FROM Header WHERE ID IN " + moved + ")",
        keys);
  }
  main.Execute("DELETE FROM Details WHERE ReqHeaderID IN " + moved, keys);
  main.Execute("DELETE FROM Header WHERE ID IN " + moved, keys);
}

// The new archive's tables emptied but for the approval limits, which it
// keeps as the main database has them; its counters continue from the main
// database's highest keys.
// Returns the main database's highest item key.
qint64 PrepareArchive(Database& main, Database& archive) {
  for (const QString& table : archive.TableNames()) {
    if (table.compare(QLatin1String("AppLimits"), Qt::CaseInsensitive) == 0) continue;
    archive.Execute("DELETE FROM " + table);
  }
  CopyTableRows(main, archive, QStringLiteral("AppLimits"));
  const qint64 lastItem = main.Scalar("SELECT MAX(ID) FROM Header").toLongLong();
  const qint64 lastLine = main.Scalar("SELECT MAX(DetailID) FROM Details").toLongLong();
  archive.Execute("DELETE FROM sqlite_sequence WHERE name IN ('Header', 'Details')");
  archive.Execute("INSERT INTO sqlite_sequence (name, seq) VALUES ('Header', ?), ('Details', ?)", {lastItem, lastLine});
  return lastItem;
}

}  // namespace

bool ClosedBefore(const QString& closedOn, const QDate& cutOff) {
  const auto date = ParseStoredDate(closedOn.trimmed());
  return date && *date < cutOff;
}

int CountArchivableItems(const QDate& cutOff) {
  Database main = OpenMainDb();
  return int(ArchivableItems(main, cutOff).size());
}

ArchiveRunResult RunArchive(const QDate& cutOff, const QString& cutOffShown) {
  const QString folder = State().ActivePath;
  const QString name = ArchiveFileName(cutOffShown, Now());
  const QString finalPath = QDir(folder).filePath(name);
  const QString work = ArchiveWorkName(finalPath);
  if (QFileInfo::exists(finalPath) || QFileInfo::exists(work)) {
    throw DbError("Veltrane.Archive", 3012,
                  "The archive '" + QDir::toNativeSeparators(finalPath) + "' already exists.");
  }
  ArchiveRunResult result;
  result.file = finalPath;
  const QString layout = MainFileLayout();  // worked out before the unit starts
  // Held until the archive has its final name: a start meanwhile leaves the
  // work file to this run.
  WorkFileLock lock = WorkFileLock::Create(work);
  try {
    Database main = OpenMainDb();
    // Other writers wait until the unit ends: the rows copied are the rows
    // deleted.
    Transaction unit(main);
    const std::vector<qint64> ids = ArchivableItems(main, cutOff);
    const bool mainFile = main.Kind() == Backend::SQLite;
    {
      Database archive = Database::OpenSeparate(work);
      // The work file is thrown away unless the run completes, and made
      // durable as a whole (FlushToDisk below) before the run is recorded:
      // its own journal in memory and writes without waits for the disk
      // keep nothing a run relies on. Its final journal is the rollback
      // journal an archive keeps.
      archive.ExecuteScript(QStringLiteral("PRAGMA main.journal_mode=MEMORY; PRAGMA main.synchronous=OFF;"));
      BuildMainLayout(archive);
      // The main file read-only, once the archive has its layout (its
      // statements name no schema): the archive's unit reads it and never
      // takes its write lock, which the main database's unit holds.
      if (mainFile) {
        archive.Execute(QStringLiteral("ATTACH DATABASE ? AS source"),
                        {QUrl::fromLocalFile(main.Path()).toString(QUrl::FullyEncoded) + "?mode=ro"});
      }
      Transaction archiveUnit(archive);
      const qint64 lastItem = PrepareArchive(main, archive);
      if (mainFile) {
        result.items = CopyFromMainFile(main, archive, ids, lastItem);
      } else {
        RowWriter headers(archive, QStringLiteral("Header"), QStringLiteral("ID"));
        RowWriter lines(archive, QStringLiteral("Details"), QStringLiteral("DetailID"));
        RowWriter attachments(archive, QStringLiteral("Attach"), QString());
        RowWriter projects(archive, QStringLiteral("Assoc"), QString());
        for (size_t from = 0; from < ids.size(); from += kGroup) {
          const std::vector<qint64> group(ids.begin() + from, ids.begin() + std::min(ids.size(), from + kGroup));
          result.items += MoveGroup(main, archive, group, headers, lines, attachments, projects);
        }
      }
      archiveUnit.Commit();
    }
    if (mainFile) DeleteFromMainFile(main, ids);
    // The archive whole and on disk before the main database lets its
    // items go.
    SqliteUseRollbackJournal(work);
    CheckSqliteFile(work, layout);
    FlushToDisk(work);
    main.Execute("INSERT INTO ArchiveRuns (FileName, CutOff, RunOn, RunBy, Items) VALUES (?, ?, ?, ?, ?)",
                 {name, ToStoredDate(cutOff), Now().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")), State().UserName,
                  result.items});
    unit.Commit();
  } catch (...) {
    RemoveWorkFiles(work);
    throw;
  }
  // From here the run is recorded: a failure to rename is finished by the
  // next start.
  MoveIntoPlace(work, finalPath);
  return result;
}

void FinishInterruptedArchiveRuns(const QString& dataFolder) {
  const QDir folder(dataFolder);
  const QString workSuffix = ArchiveWorkName(QString());
  for (const QString& file : folder.entryList({QStringLiteral("PO_ARCHIVE_*")}, QDir::Files, QDir::Name)) {
    const int at = file.indexOf(workSuffix);
    if (at < 0) continue;
    const QString work = folder.filePath(file.left(at + workSuffix.size()));
    if (folder.filePath(file) != work) {
      // A journal, or the file a run was still making its work file in:
      // it goes with its work file, or alone when that is gone.
      if (!QFileInfo::exists(work)) QFile::remove(folder.filePath(file));
      continue;
    }
    WorkFileLock lock(work);
    if (!lock.Held()) continue;  // a run is building it
    const QString finalPath = FinalNameOfWork(work);
    Database main = Database::Open(folder.filePath(QString::fromLatin1(kMainDb)));
    const bool recorded =
        main.Scalar("SELECT count(*) FROM ArchiveRuns WHERE FileName = ?", {QFileInfo(finalPath).fileName()})
            .toLongLong() > 0;
    if (!recorded) {
      RemoveWorkFiles(work);
    } else if (!QFileInfo::exists(finalPath)) {
      MoveIntoPlace(work, finalPath);
    }
  }
}

}  // namespace veltrane
