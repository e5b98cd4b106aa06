#include "common/database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <unordered_map>

#include "common/formats.h"
#include "common/sql_dialect.h"

namespace veltrane {

// ---------------------------------------------------------------------------
// Fault injection

namespace faults {
namespace {
struct Armed {
  int failAt = 0;
  Kind kind = Kind::Any;
  int seen = 0;
  bool fired = false;
};
Armed& armed() {
  static Armed a;
  return a;
}
}  // namespace

void FailAt(int n, Kind kind) { armed() = Armed{n, kind, 0, false}; }
void Clear() { armed() = Armed{}; }
int PointsSeen() { return armed().seen; }
bool Fired() { return armed().fired; }

// Called at every fault point; throws when the armed point is reached.
static void Point(Kind kind) {
  Armed& a = armed();
  if (a.failAt <= 0 || a.fired) return;
  if (a.kind != Kind::Any && a.kind != kind) return;
  if (++a.seen == a.failAt) {
    a.fired = true;
    throw DbError("Veltrane.FaultInjection", 3049, "Injected fault");
  }
}
}  // namespace faults

// ---------------------------------------------------------------------------

DbError::DbError(QString src, int num, QString desc)
    : std::runtime_error((src + ": " + QString::number(num) + ": " + desc).toStdString()),
      source(std::move(src)),
      number(num),
      description(std::move(desc)) {}

QString DbError::Text() const { return source + ": " + QString::number(number) + ": " + description; }

namespace {
constexpr int kBusyTimeoutMs = 15000;

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError("SQLite", code, msg);
}
}  // namespace

class Connection {
 public:
  Connection(sqlite3* db, QString path, QString key) : db(db), path(std::move(path)), key(std::move(key)) {}
  ~Connection();
  sqlite3* db;
  QString path;
  QString key;
  int txnDepth = 0;
  bool shared = true;
};

namespace {
// Connections that operations of this thread hold open, by file.
std::unordered_map<QString, std::weak_ptr<Connection>>& OpenConnections() {
  thread_local std::unordered_map<QString, std::weak_ptr<Connection>> map;
  return map;
}

QString KeyFor(const QString& path) {
  QFileInfo fi(path);
  const QString canon = fi.canonicalFilePath();
  return canon.isEmpty() ? fi.absoluteFilePath() : canon;
}

std::shared_ptr<Connection> OpenConnection(const QString& path, bool create, bool share) {
  const QString key = KeyFor(path);
  if (share) {
    auto it = OpenConnections().find(key);
    if (it != OpenConnections().end()) {
      if (auto existing = it->second.lock()) return existing;
    }
  }
  faults::Point(faults::Kind::Open);
  if (!create && !QFileInfo::exists(path)) {
    throw DbError("Veltrane.Database", SQLITE_CANTOPEN, "Could not find file '" + path + "'.");
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    DbError err("SQLite", db ? sqlite3_extended_errcode(db) : rc,
                db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close_v2(db);
    throw err;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL lets a reader of one operation and a writer of another work at once;
  // NORMAL sync is durable across application crashes in WAL mode.
  char* errmsg = nullptr;
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &errmsg);
  if (rc != SQLITE_OK) {
    DbError err("SQLite", sqlite3_extended_errcode(db), QString::fromUtf8(errmsg ? errmsg : ""));
    sqlite3_free(errmsg);
    sqlite3_close_v2(db);
    throw err;
  }
  RegisterAccessFunctions(db);
  auto conn = std::make_shared<Connection>(db, path, key);
  conn->shared = share;
  if (share) OpenConnections()[key] = conn;
  return conn;
}

void Bind(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size()) {
    throw DbError("Veltrane.Database", SQLITE_RANGE,
                  QString("Statement takes %1 parameters, %2 given").arg(expected).arg(params.size()));
  }
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
          rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? 1 : 0);
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
          rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
          break;
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray s = v.toString().toUtf8();
          rc = sqlite3_bind_text64(stmt, i + 1, s.constData(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
      }
    }
    if (rc != SQLITE_OK) ThrowSqlite(db, rc);
  }
}

sqlite3_stmt* Prepare(sqlite3* db, const QString& sql, const QVariantList& params) {
  faults::Point(faults::Kind::Statement);
  sqlite3_stmt* stmt = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) ThrowSqlite(db, rc);
  if (!stmt) throw DbError("Veltrane.Database", SQLITE_MISUSE, "Empty statement");
  try {
    Bind(db, stmt, params);
  } catch (...) {
    sqlite3_finalize(stmt);
    throw;
  }
  return stmt;
}

QString ColumnText(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
      return QString();
    case SQLITE_INTEGER:
      return QString::number(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
      return QString::number(sqlite3_column_double(stmt, i), 'g', 15);
    default:
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                               sqlite3_column_bytes(stmt, i));
  }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB:
      return QVariant(QByteArray(reinterpret_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                 sqlite3_column_bytes(stmt, i)));
    default:
      return QVariant(ColumnText(stmt, i));
  }
}
}  // namespace

Connection::~Connection() {
  if (shared) {
    auto it = OpenConnections().find(key);
    if (it != OpenConnections().end() && it->second.expired()) OpenConnections().erase(it);
  }
  sqlite3_close_v2(db);
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset(std::shared_ptr<Connection> conn, sqlite3_stmt* stmt) : conn_(std::move(conn)), stmt_(stmt) {}
Recordset::Recordset(Recordset&& o) noexcept : conn_(std::move(o.conn_)), stmt_(o.stmt_), done_(o.done_) {
  o.stmt_ = nullptr;
}
Recordset& Recordset::operator=(Recordset&& o) noexcept {
  if (this != &o) {
    if (stmt_) sqlite3_finalize(stmt_);
    conn_ = std::move(o.conn_);
    stmt_ = o.stmt_;
    done_ = o.done_;
    o.stmt_ = nullptr;
  }
  return *this;
}
Recordset::~Recordset() {
  if (stmt_) sqlite3_finalize(stmt_);
}

bool Recordset::Next() {
  if (done_ || !stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  done_ = true;
  if (rc == SQLITE_DONE) return false;
  ThrowSqlite(conn_->db, rc);
}

int Recordset::IndexOf(const QString& name) const {
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, i)), Qt::CaseInsensitive) == 0) return i;
  }
  throw DbError("Veltrane.Database", 3265, "Item not found in this collection: " + name);
}

QString Recordset::Field(const QString& name) const { return ColumnText(stmt_, IndexOf(name)); }
QString Recordset::Field(int index) const { return ColumnText(stmt_, index); }
QVariant Recordset::Value(const QString& name) const { return ColumnValue(stmt_, IndexOf(name)); }
QVariant Recordset::Value(int index) const { return ColumnValue(stmt_, index); }
bool Recordset::IsNull(const QString& name) const {
  return sqlite3_column_type(stmt_, IndexOf(name)) == SQLITE_NULL;
}
double Recordset::Number(const QString& name) const { return Val(Field(name)); }
int Recordset::FieldCount() const { return sqlite3_column_count(stmt_); }
QString Recordset::FieldName(int index) const { return QString::fromUtf8(sqlite3_column_name(stmt_, index)); }
QStringList Recordset::FieldNames() const {
  QStringList names;
  for (int i = 0; i < FieldCount(); ++i) names << FieldName(i);
  return names;
}

// ---------------------------------------------------------------------------
// Database

Database::Database(std::shared_ptr<Connection> conn) : conn_(std::move(conn)) {}

Database Database::Open(const QString& path, bool create) { return Database(OpenConnection(path, create, true)); }

Database Database::OpenSeparate(const QString& path) { return Database(OpenConnection(path, false, false)); }

int Database::Execute(const QString& sql, const QVariantList& params) {
  sqlite3_stmt* stmt = Prepare(conn_->db, sql, params);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) ThrowSqlite(conn_->db, rc);
  return sqlite3_changes(conn_->db);
}

void Database::ExecuteScript(const QString& sql) {
  faults::Point(faults::Kind::Statement);
  char* errmsg = nullptr;
  const int rc = sqlite3_exec(conn_->db, sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
  if (rc != SQLITE_OK) {
    const QString msg = QString::fromUtf8(errmsg ? errmsg : "");
    sqlite3_free(errmsg);
    throw DbError("SQLite", sqlite3_extended_errcode(conn_->db), msg);
  }
}

Recordset Database::Query(const QString& sql, const QVariantList& params) {
  return Recordset(conn_, Prepare(conn_->db, sql, params));
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
  Recordset rs = Query(sql, params);
  return rs.Next() ? rs.Value(0) : QVariant();
}

qint64 Database::LastInsertId() const { return sqlite3_last_insert_rowid(conn_->db); }

bool Database::TableExists(const QString& table) const {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(conn_->db, "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE",
                     -1, &stmt, nullptr);
  const QByteArray t = table.toUtf8();
  sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

QStringList Database::ColumnNames(const QString& table) const {
  QStringList names;
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(conn_->db, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr);
  const QByteArray t = table.toUtf8();
  sqlite3_bind_text(stmt, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(stmt) == SQLITE_ROW) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return names;
}

QString Database::Path() const { return conn_->path; }
sqlite3* Database::Handle() const { return conn_->db; }

// ---------------------------------------------------------------------------
// Transaction

namespace {
// Transaction control statements: no parameters, no rows.
void Control(sqlite3* h, const QByteArray& sql) {
  if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) ThrowSqlite(h, SQLITE_ERROR);
}
}  // namespace

Transaction::Transaction(Database& db) : conn_(db.conn_) {
  depth_ = conn_->txnDepth + 1;
  if (depth_ == 1) {
    faults::Point(faults::Kind::Statement);
    Control(conn_->db, "BEGIN IMMEDIATE");
  } else {
    Control(conn_->db, QString("SAVEPOINT unit%1").arg(depth_).toUtf8());
  }
  conn_->txnDepth = depth_;
}

void Transaction::Commit() {
  if (done_) return;
  if (depth_ == 1) {
    faults::Point(faults::Kind::Commit);
    Control(conn_->db, "COMMIT");
  } else {
    Control(conn_->db, QString("RELEASE unit%1").arg(depth_).toUtf8());
  }
  done_ = true;
  conn_->txnDepth = depth_ - 1;
}

Transaction::~Transaction() {
  if (done_) return;
  sqlite3* h = conn_->db;
  if (depth_ == 1) {
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  } else if (!sqlite3_get_autocommit(h)) {
    const QByteArray sp = QString("unit%1").arg(depth_).toUtf8();
    sqlite3_exec(h, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
  }
  conn_->txnDepth = depth_ - 1;
}

}  // namespace veltrane
