#include "customreports/server_snapshot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include "common/database.h"
#include "schema/schema.h"

namespace veltrane {

ServerSnapshot::~ServerSnapshot() {
  // The read-only connections on the file have closed with their operations;
  // the kept connections never open a snapshot.
  QFile::remove(path_);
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

// The rows of `table` read from the server into the snapshot, column by
// column as both have them.
qint64 CopyRows(Database& server, Database& snapshot, const QString& table) {
  const QStringList serverColumns = server.ColumnNames(table);
  QStringList columns;
  for (const QString& c : snapshot.ColumnNames(table)) {
    if (serverColumns.contains(c, Qt::CaseInsensitive)) columns << c;
  }
  if (columns.isEmpty()) return 0;
  const QString list = columns.join(QStringLiteral(", "));
  const QString insert =
      "INSERT INTO " + table + " (" + list + ") VALUES (" + ValueMarks(static_cast<int>(columns.size())) + ")";
  // In key order (keyless tables in the order their rows were added), so a
  // statement without an order reads the rows as it would on a file.
  // Header and Details are the tables with a key of their own; the server
  // numbers the others' rows in a rowid column.
  QString key = QStringLiteral("rowid");
  for (const char* k : {"ID", "DetailID"}) {
    if (serverColumns.contains(QLatin1String(k), Qt::CaseInsensitive)) key = QLatin1String(k);
  }
  Recordset rs = server.Query("SELECT " + list + " FROM " + table + " ORDER BY " + key);
  std::vector<QVariantList> batch;
  qint64 rows = 0;
  constexpr size_t kBatch = 500;
  while (rs.Next()) {
    QVariantList values;
    values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) values << rs.Value(i);
    batch.push_back(std::move(values));
    ++rows;
    if (batch.size() == kBatch) {
      snapshot.ExecuteMany(insert, batch);
      batch.clear();
    }
  }
  if (!batch.empty()) snapshot.ExecuteMany(insert, batch);
  return rows;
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
  const QString path =
      QDir(where).filePath("snapshot-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".sqlite");
  // Holding the snapshot from the start removes a half-made file on failure.
  auto snapshot = std::make_shared<ServerSnapshot>(path);
  {
    QFile empty(path);
    if (!empty.open(QIODevice::WriteOnly)) {
      throw DbError(QStringLiteral("Veltrane.Snapshot"), 14, "Could not create the file '" + path + "'.");
    }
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
      CopyRows(server, target, table);
    }
  }
  unit.Commit();
  return snapshot;
}

}  // namespace veltrane
