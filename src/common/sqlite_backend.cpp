#include "common/sqlite_backend.h"

#include <sqlite3.h>
#include <sys/vfs.h>

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "common/activity_log.h"
#include "common/database.h"
#include "common/sql_dialect.h"
#include "common/text_compare.h"

namespace veltrane {

namespace {

[[noreturn]] void ThrowSqlite(sqlite3* db, int rc) {
  const int code = db ? sqlite3_extended_errcode(db) : rc;
  const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw DbError("SQLite", code, msg);
}

// --- the case-blind collation -----------------------------------------------

bool IsAscii(const unsigned char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

// Bytes with ASCII letters folded to lower case.
constexpr std::array<unsigned char, 256> kFolded = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) t[size_t(c)] = (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : (unsigned char)c;
  return t;
}();

int CollateNoCase(void*, int na, const void* pa, int nb, const void* pb) {
  const auto* a = static_cast<const unsigned char*>(pa);
  const auto* b = static_cast<const unsigned char*>(pb);
  // The general order compares the accent- and case-free texts first, then
  // the case-free ones, each character by character: where both texts are
  // plain ASCII up to the first letter that differs beyond case, that
  // letter decides it the same way, whatever follows. Anything else takes
  // the general way.
  const int n = na < nb ? na : nb;
  bool general = false;
  for (int i = 0; i < n; ++i) {
    const unsigned char ca = a[i], cb = b[i];
    if ((ca | cb) & 0x80) {
      general = true;
      break;
    }
    if (kFolded[ca] != kFolded[cb]) return kFolded[ca] < kFolded[cb] ? -1 : 1;
  }
  if (!general && (na > nb ? IsAscii(a + n, na - n) : IsAscii(b + n, nb - n))) {
    return na == nb ? 0 : (na < nb ? -1 : 1);
  }
  return CompareNoCase(QString::fromUtf8(reinterpret_cast<const char*>(a), na),
                       QString::fromUtf8(reinterpret_cast<const char*>(b), nb));
}

// --- the bounded busy wait ----------------------------------------------------

int BusyHandler(void*, int count) { return dbwait::KeepWaiting(count) ? 1 : 0; }

// --- the journal --------------------------------------------------------------

// Network and user-space filesystems: NFS, SMB, CIFS, SMB2, FUSE.
bool IsNetworkFsType(long type) {
  switch (static_cast<unsigned long>(type) & 0xFFFFFFFFul) {
    case 0x6969ul:
    case 0x517Bul:
    case 0xFF534D42ul:
    case 0xFE534D42ul:
    case 0x65735546ul: return true;
    default: return false;
  }
}

// --- statements -----------------------------------------------------------------

// The UTF-8 of `text` written at `out`, which has room for three bytes per
// UTF-16 unit; the bytes written. Plain ASCII is copied as it is; anything
// else takes Qt's own conversion, so every text is stored exactly as
// toUtf8() gives it.
qsizetype WriteUtf8(const QString& text, char* out) {
  const QChar* in = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = in[i].unicode();
    if (c >= 0x80) {
      const QByteArray utf8 = text.toUtf8();
      std::memcpy(out, utf8.constData(), size_t(utf8.size()));
      return utf8.size();
    }
    out[i] = char(c);
  }
  return n;
}

constexpr size_t kKeptTextBytes = 16 * 1024;

// Binds `params` to the statement's marks. With `texts` (the statement's
// own buffer, kept until its bindings are cleared) the texts are written
// there and bound in place; without it SQLite takes a copy of each.
void Bind(sqlite3* db, sqlite3_stmt* stmt, const QVariantList& params, std::string* texts = nullptr) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size()) {
    throw DbError("Veltrane.Database", SQLITE_RANGE,
                  QString("Statement takes %1 parameters, %2 given").arg(expected).arg(params.size()));
  }
  // Room for every text first: the buffer must not move once a text in it
  // is bound.
  char* room = nullptr;
  if (texts) {
    size_t needed = 0;
    for (const QVariant& v : params) {
      if (v.typeId() == QMetaType::QString) needed += 3 * size_t(static_cast<const QString*>(v.constData())->size());
    }
    // A statement keeps a buffer for the texts of an ordinary row; a larger
    // text is copied by SQLite instead of growing it for good.
    if (needed <= kKeptTextBytes) {
      if (texts->size() < needed) texts->resize(needed);
      room = texts->data();
    }
  }
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params[i];
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(stmt, i + 1);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt, i + 1, v.toBool() ? 1 : 0); break;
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
        case QMetaType::ULong: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QString:
          if (room) {
            const qsizetype n = WriteUtf8(*static_cast<const QString*>(v.constData()), room);
            rc = sqlite3_bind_text64(stmt, i + 1, room, sqlite3_uint64(n), SQLITE_STATIC, SQLITE_UTF8);
            room += n;
            break;
          }
          [[fallthrough]];
        default: {
          const QByteArray s = v.toString().toUtf8();
          rc = sqlite3_bind_text64(stmt, i + 1, s.constData(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
      }
    }
    if (rc != SQLITE_OK) ThrowSqlite(db, rc);
  }
}

// A cell of the current row. Every read of a row goes through here: one
// call to the statement per cell, then the value's own cheap accessors (the
// connection runs without a mutex, so the value needs no guarding).
sqlite3_value* Cell(sqlite3_stmt* stmt, int i) { return sqlite3_column_value(stmt, i); }

// The cell's UTF-8 text: the text first, then its length, in that order.
QByteArrayView CellUtf8(sqlite3_value* cell) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
  return QByteArrayView(text, sqlite3_value_bytes(cell));
}

QString ColumnText(sqlite3_stmt* stmt, int i) {
  sqlite3_value* cell = Cell(stmt, i);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(cell));
    case SQLITE_FLOAT: return QString::number(sqlite3_value_double(cell), 'g', 15);
    default: return QString::fromUtf8(CellUtf8(cell));
  }
}

QVariant ColumnValue(sqlite3_stmt* stmt, int i) {
  sqlite3_value* cell = Cell(stmt, i);
  switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(cell)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(cell));
    case SQLITE_BLOB: {
      const auto* blob = static_cast<const char*>(sqlite3_value_blob(cell));
      return QVariant(QByteArray(blob, sqlite3_value_bytes(cell)));
    }
    default: return QVariant(QString::fromUtf8(CellUtf8(cell)));
  }
}

class SqliteConnection;

// A statement handed out by the cache (returned to it when done) or
// prepared for one use.
struct Lease {
  SqliteConnection* owner = nullptr;
  sqlite3_stmt* stmt = nullptr;
  bool cached = false;
  bool* inUse = nullptr;         // the cache entry's mark, for a cached statement
  std::string* texts = nullptr;  // the cache entry's text buffer, for a cached statement
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    for (auto& [sql, entry] : cache_) sqlite3_finalize(entry.stmt);
    sqlite3_close_v2(db_);
  }

  Backend Kind() const override { return Backend::SQLite; }

  Lease Prepare(const QString& sql, const QVariantList& params);
  void Return(const Lease& lease) noexcept;

  std::unique_ptr<Cursor> Query(const QString& sql, const QVariantList& params) override;

  int Execute(const QString& sql, const QVariantList& params) override {
    Lease lease = Prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(lease.stmt)) == SQLITE_ROW) {}
    Return(lease);
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc);
    return sqlite3_changes(db_);
  }

  // The statement prepared once and run once per row: one trip, as the
  // rows go to a server in one exchange.
  void ExecuteMany(const QString& sql, const std::vector<QVariantList>& rows) override {
    if (rows.empty()) return;
    Lease lease = Prepare(sql, rows.front());
    int rc = SQLITE_DONE;
    try {
      for (size_t i = 0; i < rows.size() && rc == SQLITE_DONE; ++i) {
        if (i > 0) {
          sqlite3_reset(lease.stmt);
          Bind(db_, lease.stmt, rows[i], lease.texts);
        }
        while ((rc = sqlite3_step(lease.stmt)) == SQLITE_ROW) {}
      }
    } catch (...) {
      Return(lease);
      throw;
    }
    Return(lease);
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc);
  }

  void ExecuteScript(const QString& sql) override { Exec(sql.toUtf8()); }

  qint64 LastInsertId() override { return sqlite3_last_insert_rowid(db_); }

  // A unit's statements run on every save: taken from the statement cache
  // rather than compiled each time.
  void Begin() override { Execute(QStringLiteral("BEGIN IMMEDIATE"), {}); }
  void Commit() override { Execute(QStringLiteral("COMMIT"), {}); }
  void Rollback() noexcept override {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Savepoint(const QString& name) override { Execute("SAVEPOINT " + name, {}); }
  void Release(const QString& name) override { Execute("RELEASE " + name, {}); }
  void RollbackTo(const QString& name) noexcept override {
    if (sqlite3_get_autocommit(db_)) return;
    const QByteArray sp = name.toUtf8();
    sqlite3_exec(db_, ("ROLLBACK TO " + sp + "; RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
  }
  bool InTransaction() const override { return !sqlite3_get_autocommit(db_); }

  bool TableExists(const QString& table) override {
    auto rs = Query("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE", {table});
    return rs->Next();
  }
  QStringList ColumnNames(const QString& table) override {
    QStringList names;
    if (readOnly_) {
      // The pragma is refused where only reads are allowed: the columns of
      // an empty selection give the same list.
      if (!TableExists(table)) return names;
      auto rs = Query("SELECT * FROM \"" + QString(table).remove('"') + "\" LIMIT 0", {});
      for (int i = 0; i < rs->ColumnCount(); ++i) names << rs->ColumnName(i);
      return names;
    }
    auto rs = Query("SELECT name FROM pragma_table_info(?1)", {table});
    while (rs->Next()) names << rs->Text(0);
    return names;
  }
  void SetReadOnly() { readOnly_ = true; }
  // Set by the read-only guard when it refuses part of the statement being
  // prepared.
  bool refusedByGuard = false;

  // Whether the text after a prepared statement holds no other statement:
  // SQLite itself says where its statement ended, so a quote inside a
  // comment cannot hide a second one.
  bool OnlyBlanksAndComments(const char* from, const char* end) const {
    while (from && from < end) {
      sqlite3_stmt* next = nullptr;
      const char* rest = nullptr;
      const int rc = sqlite3_prepare_v2(db_, from, int(end - from), &next, &rest);
      sqlite3_finalize(next);
      if (rc != SQLITE_OK || next) return false;
      if (rest == from) break;
      from = rest;
    }
    return true;
  }

  QStringList TableNames() override {
    QStringList names;
    auto rs =
        Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name", {});
    while (rs->Next()) names << rs->Text(0);
    return names;
  }
  QString Layout() override {
    QStringList out;
    auto rs = Query("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name", {});
    while (rs->Next()) out << rs->Text(0) + " " + rs->Text(1) + ": " + rs->Text(2);
    return out.join("\n");
  }

  // The NOCASE collation of every case-blind column sorts as the rule
  // wants, with the column's own index.
  QString CaseBlindOrder(const QString& expression) const override { return expression; }
  // Val reads a plain decimal text from its bytes: no test before it is
  // cheaper than it.
  QString ValOf(const QString& expression) const override { return "Val(" + expression + ")"; }

  sqlite3* db() const { return db_; }

 private:
  void Exec(const QByteArray& sql) {
    roundtrips::Add();
    char* errmsg = nullptr;
    if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &errmsg) != SQLITE_OK) {
      const QString msg = QString::fromUtf8(errmsg ? errmsg : "");
      sqlite3_free(errmsg);
      throw DbError("SQLite", sqlite3_extended_errcode(db_), msg);
    }
  }

  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    std::string texts;  // the bound texts, rewritten by each use
  };
  // Statements the program runs again and again are prepared once per
  // connection. Past this many distinct texts (users' own report SQL, say)
  // statements are prepared for one use.
  static constexpr size_t kCacheLimit = 200;
  sqlite3* db_;
  bool readOnly_ = false;
  std::unordered_map<QString, Entry> cache_;
};

class SqliteCursor final : public Cursor {
 public:
  explicit SqliteCursor(Lease lease) : lease_(lease) {}
  ~SqliteCursor() override { lease_.owner->Return(lease_); }

  bool Next() override {
    if (done_) return false;
    const int rc = sqlite3_step(lease_.stmt);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    if (rc == SQLITE_DONE) return false;
    ThrowSqlite(lease_.owner->db(), rc);
  }
  int ColumnCount() const override { return sqlite3_column_count(lease_.stmt); }
  QString ColumnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(lease_.stmt, i)); }
  bool IsNull(int i) const override { return sqlite3_value_type(Cell(lease_.stmt, i)) == SQLITE_NULL; }
  QString Text(int i) const override { return ColumnText(lease_.stmt, i); }
  QVariant Value(int i) const override { return ColumnValue(lease_.stmt, i); }
  std::optional<QByteArrayView> Utf8(int i) const override {
    sqlite3_value* cell = Cell(lease_.stmt, i);
    switch (sqlite3_value_type(cell)) {
      case SQLITE_NULL: return QByteArrayView();
      case SQLITE_TEXT: return CellUtf8(cell);
      default: return std::nullopt;
    }
  }

 private:
  Lease lease_;
  bool done_ = false;
};

Lease SqliteConnection::Prepare(const QString& sql, const QVariantList& params) {
  roundtrips::Add();
  Lease lease{this, nullptr, false};
  auto it = cache_.find(sql);
  if (it != cache_.end() && !it->second.inUse) {
    lease.stmt = it->second.stmt;
    lease.cached = true;
    lease.inUse = &it->second.inUse;
    lease.texts = &it->second.texts;
    it->second.inUse = true;
  } else {
    const QByteArray utf8 = sql.toUtf8();
    const bool keep = it == cache_.end() && cache_.size() < kCacheLimit;
    const char* tail = nullptr;
    refusedByGuard = false;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                                      &lease.stmt, &tail);
    // The guard's refusals read alike, whatever SQLite calls them.
    if (rc != SQLITE_OK && refusedByGuard) {
      throw DbError("SQLite", SQLITE_AUTH, QString::fromUtf8(sqlite3_errmsg(db_)));
    }
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
    if (!lease.stmt) throw DbError("Veltrane.Database", SQLITE_MISUSE, "Empty statement");
    if (readOnly_ && !OnlyBlanksAndComments(tail, utf8.constData() + utf8.size())) {
      sqlite3_finalize(lease.stmt);
      throw DbError("SQLite", SQLITE_AUTH, "not authorized: only one statement may run");
    }
    if (keep) {
      Entry& entry = cache_.emplace(sql, Entry{lease.stmt, true, {}}).first->second;
      lease.inUse = &entry.inUse;
      lease.texts = &entry.texts;
      lease.cached = true;
    }
  }
  try {
    Bind(db_, lease.stmt, params, lease.texts);
  } catch (...) {
    Return(lease);
    throw;
  }
  return lease;
}

void SqliteConnection::Return(const Lease& lease) noexcept {
  if (!lease.cached) {
    sqlite3_finalize(lease.stmt);
    return;
  }
  sqlite3_reset(lease.stmt);
  sqlite3_clear_bindings(lease.stmt);
  // The entry stays where it is: the cache only grows while the
  // connection lives.
  *lease.inUse = false;
}

std::unique_ptr<Cursor> SqliteConnection::Query(const QString& sql, const QVariantList& params) {
  return std::make_unique<SqliteCursor>(Prepare(sql, params));
}

}  // namespace

bool IsNetworkFolder(const QString& folder) {
  struct statfs info {};
  if (statfs(QFile::encodeName(folder).constData(), &info) != 0) return false;
  return IsNetworkFsType(info.f_type);
}

namespace {
// Opens the file with `flags` and gives the connection what every one of
// them has: extended result codes, the bounded busy wait and the program's
// NOCASE collation.
std::unique_ptr<SqliteConnection> OpenFile(const QString& path, int flags) {
  sqlite3* db = nullptr;
  // URI names are read where a statement attaches a file (the archive run
  // attaches the main file read-only); the file opened here is a path, and
  // an absolute path never reads as a URI.
  int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    DbError err("SQLite", db ? sqlite3_extended_errcode(db) : rc,
                db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close_v2(db);
    throw err;
  }
  auto conn = std::make_unique<SqliteConnection>(db);
  conn->path = path;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, BusyHandler, nullptr);
  sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
  return conn;
}
}  // namespace

std::unique_ptr<Connection> OpenSqliteConnection(const QString& path, bool create) {
  auto conn = OpenFile(path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
  // WAL lets a reader of one operation and a writer of another work at once;
  // NORMAL sync is durable across application crashes in WAL mode. WAL's
  // shared-memory index needs every user on one host, so a file on a
  // network folder keeps the rollback journal.
  const bool network = IsNetworkFolder(QFileInfo(path).absolutePath());
  if (network) {
    LogActivity("NOTICE: " + QDir::toNativeSeparators(path) +
                " is on a network folder; several workstations need the server back end");
  }
  conn->ExecuteScript(network ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  RegisterAccessFunctions(conn->db());
  return conn;
}

namespace {
// Reads only: a statement that would write, attach, change a setting or make
// a temporary object is refused when it is prepared, and so is a call of a
// function that is not one of the functions reports read with (some
// library functions change the process's state by themselves).
int ReadsOnly(void* connection, int action, const char*, const char* function, const char*, const char*) {
  bool allowed = false;
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: allowed = true; break;
    case SQLITE_FUNCTION: allowed = IsReportFunction(function); break;
    default: break;
  }
  if (!allowed) static_cast<SqliteConnection*>(connection)->refusedByGuard = true;
  return allowed ? SQLITE_OK : SQLITE_DENY;
}
}  // namespace

std::unique_ptr<Connection> OpenSqliteReadOnly(const QString& path) {
  auto conn = OpenFile(path, SQLITE_OPEN_READONLY);
  RegisterAccessFunctions(conn->db());
  // The journal mode is left as the file has it: a reader never changes it.
  sqlite3_set_authorizer(conn->db(), ReadsOnly, conn.get());
  conn->SetReadOnly();
  return conn;
}

}  // namespace veltrane

namespace veltrane {

namespace {
// A connection for one file-level operation, closed with the scope.
class RawConnection {
 public:
  RawConnection(const QString& path, bool readOnly) {
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, BusyHandler, nullptr);
    sqlite3_create_collation_v2(db_, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    RegisterAccessFunctions(db_);
  }
  ~RawConnection() { sqlite3_close_v2(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  sqlite3* db() const { return db_; }

  // Runs one statement with text parameters; the first column of each row.
  QStringList Run(const char* sql, const QStringList& params = {}) {
    roundtrips::Add();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
    for (int i = 0; i < params.size(); ++i) {
      const QByteArray utf8 = params[i].toUtf8();
      sqlite3_bind_text64(stmt, i + 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    QStringList rows;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) rows << ColumnText(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) ThrowSqlite(db_, rc);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};
}  // namespace

void SqliteVacuumInto(const QString& source, const QString& target) {
  faults::Point(faults::Kind::Statement);
  RawConnection conn(source, true);
  conn.Run("VACUUM INTO ?1", {target});
}

QStringList SqliteCheck(const QString& path, bool full) {
  faults::Point(faults::Kind::Statement);
  RawConnection conn(path, true);
  QStringList problems = conn.Run(full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
  if (problems == QStringList{QStringLiteral("ok")}) problems.clear();
  return problems;
}

void SqliteVacuum(const QString& path) {
  faults::Point(faults::Kind::Statement);
  RawConnection conn(path, false);
  conn.Run("VACUUM");
}

void SqliteUseRollbackJournal(const QString& path) {
  faults::Point(faults::Kind::Statement);
  RawConnection conn(path, false);
  conn.Run("PRAGMA journal_mode=DELETE");
}

void SqliteLoadInto(const QString& source, const QString& target) {
  faults::Point(faults::Kind::Statement);
  RawConnection from(source, true);
  RawConnection to(target, false);
  sqlite3_backup* backup = sqlite3_backup_init(to.db(), "main", from.db(), "main");
  if (!backup) ThrowSqlite(to.db(), sqlite3_errcode(to.db()));
  roundtrips::Add();
  // The whole file in one step: the target's users never see half of it.
  // A lock held by another user is waited for as any write waits.
  int rc;
  int waits = 0;
  while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
    if (!dbwait::KeepWaiting(waits++)) break;
  }
  const int finished = sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) ThrowSqlite(nullptr, rc);
  if (finished != SQLITE_OK) ThrowSqlite(to.db(), finished);
}

}  // namespace veltrane
