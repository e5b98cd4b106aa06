#include "customreports/server_snapshot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include "common/database.h"
#include "schema/schema.h"
#include "schema/table_copy.h"

namespace veltrane {

ServerSnapshot::~ServerSnapshot() {
  // The read-only connections on the file have closed with their operations;
  // the kept connections never open a snapshot. The snapshot is written in
  // the rollback journal, so it has no side files; any a crash left go too.
  QFile::remove(path_);
  for (const char* side : {"-wal", "-shm", "-journal"}) QFile::remove(path_ + QLatin1String(side));
}

QString SnapshotFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
      .filePath(QStringLiteral("veltrane/snapshots"));
}

QStringList NamesInStatement(const QString& statement) {
  static const QRegularExpression word(QStringLiteral(R"(\[([^\]]+)\]|([A-Za-z_][A-Za-z0-9_]*))"));
  QStringList names;
  QSet<QString> seen;
  for (auto it = word.globalMatch(statement); it.hasNext();) {
    const auto m = it.next();
    const QString name = (m.capturedLength(1) > 0 ? m.captured(1) : m.captured(2)).trimmed().toUpper();
    if (name.isEmpty() || seen.contains(name)) continue;
    seen.insert(name);
    names << name;
  }
  return names;
}

namespace {

// The snapshot's views by upper-cased name, with the names their
// definitions read. The snapshot is an SQLite file this program has just
// built, so its own catalogue says what each view reads.
QHash<QString, QStringList> ViewsOf(Database& snapshot) {
  QHash<QString, QStringList> views;
  Recordset rs = snapshot.Query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"));
  while (rs.Next()) views.insert(rs.Field(0).toUpper(), NamesInStatement(rs.Field(1)));
  return views;
}

// Ends the server's read-only transaction however the copy ends.
class ServerReadUnit {
 public:
  explicit ServerReadUnit(Database& db) : db_(db) {
    db_.ExecuteScript(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
  }
  ~ServerReadUnit() {
    try {
      db_.ExecuteScript(QStringLiteral("ROLLBACK"));
    } catch (...) {
      // A lost server has ended the transaction by itself.
    }
  }
  ServerReadUnit(const ServerReadUnit&) = delete;
  ServerReadUnit& operator=(const ServerReadUnit&) = delete;

 private:
  Database& db_;
};

}  // namespace

std::shared_ptr<ServerSnapshot> TakeServerSnapshot(const QString& serverDbPath, const QStringList& names,
                                                   const QString& folder) {
  const QString where = folder.isEmpty() ? SnapshotFolder() : folder;
  QDir().mkpath(where);
  // The copied rows are the user's to read, nobody else's on this machine.
  QFile::setPermissions(where, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  const QString path =
      QDir(where).filePath("snapshot-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".sqlite");
  // Holding the snapshot from the start removes a half-made file on failure.
  auto snapshot = std::make_shared<ServerSnapshot>(path);
  {
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly)) {
      throw DbError(QStringLiteral("Veltrane.Snapshot"), 14, "Could not create the file '" + path + "'.");
    }
    empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // Connections of their own: the kept ones are the program's, and the
  // server's read-only transaction must not meet another operation's unit.
  Database target = Database::OpenSeparate(path);
  Transaction unit(target);
  BuildMainLayout(target);
  const QStringList layoutTables = target.TableNames();
  for (const QString& table : layoutTables) target.Execute("DELETE FROM " + table);

  QSet<QString> wanted;
  const QHash<QString, QStringList> views = ViewsOf(target);
  for (const QString& name : names) {
    const QString upper = name.toUpper();
    wanted.insert(upper);
    for (const QString& read : views.value(upper)) wanted.insert(read);
  }

  Database server = Database::OpenSeparate(serverDbPath);
  {
    ServerReadUnit read(server);
    const QStringList serverTables = server.TableNames();
    for (const QString& table : layoutTables) {
      if (!wanted.contains(table.toUpper()) || !serverTables.contains(table, Qt::CaseInsensitive)) continue;
      CopyTableRows(server, target, table);
    }
  }
  unit.Commit();
  // A read-only connection on a WAL file would leave its side files behind
  // for good; in the rollback journal a reader makes none.
  target.ExecuteScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
  return snapshot;
}

}  // namespace veltrane
