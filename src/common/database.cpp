#include "common/database.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <unordered_map>

#include "common/formats.h"
#include "common/pg_backend.h"
#include "common/sqlite_backend.h"
#include "common/ui_service.h"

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

void Point(Kind kind) {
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

QString ValueMarks(int count) {
  QStringList marks;
  for (int i = 0; i < count; ++i) marks << QStringLiteral("?");
  return marks.join(',');
}

QString DbError::Text() const { return source + ": " + QString::number(number) + ": " + description; }

bool DbError::InOpenUnit() const {
  const std::shared_ptr<Connection> conn = unit.lock();
  return conn && conn->txnDepth > 0;
}

namespace {
// Runs one step on `conn`; a failure while a unit is open there is marked as
// that unit's.
template <class F>
auto OnConnection(const std::shared_ptr<Connection>& conn, F&& step) -> decltype(step()) {
  try {
    return step();
  } catch (DbError& e) {
    if (conn->txnDepth > 0 && e.unit.expired()) e.unit = conn;
    throw;
  }
}

constexpr int kCantOpen = 14;  // SQLite's "unable to open database file"

// A database kept open for this thread, with the identity of its file when it
// was opened: a file replaced or moved since is opened anew.
struct Kept {
  std::shared_ptr<Connection> conn;
  dev_t device = 0;
  ino_t inode = 0;
};

std::unordered_map<QString, Kept>& KeptConnections() {
  thread_local std::unordered_map<QString, Kept> map;
  return map;
}

bool FileIdentity(const QString& path, dev_t& device, ino_t& inode) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
  device = info.st_dev;
  inode = info.st_ino;
  return true;
}

// A kept connection that no unit of this thread holds is handed out without
// a transaction, whatever an earlier operation left: every operation starts
// from what others committed.
const std::shared_ptr<Connection>& Idle(const std::shared_ptr<Connection>& conn) {
  if (conn->txnDepth == 0 && conn->InTransaction()) conn->Rollback();
  return conn;
}

std::shared_ptr<Connection> OpenConnection(const QString& path, bool create, bool share) {
  faults::Point(faults::Kind::Open);
  if (path.trimmed().isEmpty() || QDir::isRelativePath(path)) {
    throw DbError("Veltrane.Database", kCantOpen,
                  "No data folder is known: the database '" + path + "' has no folder.");
  }
  const QString key = QDir::cleanPath(path);
  auto& kept = KeptConnections();
  if (share) {
    auto it = kept.find(key);
    if (it != kept.end()) {
      const Kept& k = it->second;
      // A connection inside a unit of this thread serves the nested
      // operation as it is: nothing can have replaced its file meanwhile.
      if (k.conn->txnDepth > 0 && k.conn->Healthy()) return k.conn;
      if (k.conn->Kind() == Backend::PostgreSQL) {
        if (k.conn->Healthy()) return Idle(k.conn);
      } else {
        dev_t device = 0;
        ino_t inode = 0;
        if (FileIdentity(path, device, inode) && k.device == device && k.inode == inode && k.conn->Healthy()) {
          return Idle(k.conn);
        }
      }
      kept.erase(it);
    }
  }
  if (Database::IsServerBacked(path)) {
    const auto config = ReadServerFile(QFileInfo(path).absolutePath());
    std::shared_ptr<Connection> conn = OpenPgConnection(*config, ServerSchemaFor(path), path, create);
    if (share) kept[key] = Kept{conn, 0, 0};
    return conn;
  }
  dev_t device = 0;
  ino_t inode = 0;
  const bool exists = FileIdentity(path, device, inode);
  if (!exists && !create) { throw DbError("Veltrane.Database", kCantOpen, "Could not find file '" + path + "'."); }
  std::shared_ptr<Connection> conn = OpenSqliteConnection(path, create);
  if (share && FileIdentity(path, device, inode)) kept[key] = Kept{conn, device, inode};
  return conn;
}
}  // namespace

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset(std::shared_ptr<Connection> conn, std::unique_ptr<Cursor> cursor)
    : conn_(std::move(conn)), cursor_(std::move(cursor)) {}
Recordset::Recordset(Recordset&& o) noexcept = default;
Recordset& Recordset::operator=(Recordset&& o) noexcept {
  if (this != &o) {
    cursor_ = std::move(o.cursor_);
    conn_ = std::move(o.conn_);
  }
  return *this;
}
Recordset::~Recordset() { cursor_.reset(); }

bool Recordset::Next() {
  return cursor_ && OnConnection(conn_, [&] { return cursor_->Next(); });
}

int Recordset::IndexOf(const QString& name) const {
  const int n = cursor_->ColumnCount();
  for (int i = 0; i < n; ++i) {
    if (name.compare(cursor_->ColumnName(i), Qt::CaseInsensitive) == 0) return i;
  }
  throw DbError("Veltrane.Database", 3265, "Item not found in this collection: " + name);
}

QString Recordset::Field(const QString& name) const { return cursor_->Text(IndexOf(name)); }
QString Recordset::Field(int index) const { return cursor_->Text(index); }
QString Recordset::Field(int index, RepeatedTexts& repeated) const {
  if (const std::optional<QByteArrayView> bytes = cursor_->Utf8(index)) return repeated.Of(*bytes);
  return cursor_->Text(index);
}

QString RepeatedTexts::Of(QByteArrayView utf8) {
  if (last_ < kept_.size() && kept_[last_].first == utf8) return kept_[last_].second;
  for (size_t i = 0; i < kept_.size(); ++i) {
    if (kept_[i].first == utf8) {
      last_ = i;
      return kept_[i].second;
    }
  }
  std::pair<QByteArray, QString> made(utf8.toByteArray(), QString::fromUtf8(utf8));
  if (kept_.size() < kKept) {
    last_ = kept_.size();
    kept_.push_back(std::move(made));
  } else {
    last_ = next_;
    kept_[next_] = std::move(made);
    next_ = (next_ + 1) % kKept;
  }
  return kept_[last_].second;
}
QVariant Recordset::Value(const QString& name) const { return cursor_->Value(IndexOf(name)); }
QVariant Recordset::Value(int index) const { return cursor_->Value(index); }
bool Recordset::IsNull(const QString& name) const { return cursor_->IsNull(IndexOf(name)); }
double Recordset::Number(const QString& name) const { return Val(Field(name)); }
int Recordset::FieldCount() const { return cursor_->ColumnCount(); }
QString Recordset::FieldName(int index) const { return cursor_->ColumnName(index); }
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

Database Database::OpenReadOnly(const QString& path) {
  if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
    throw DbError("Veltrane.Database", kCantOpen, "Could not find file '" + path + "'.");
  }
  return Database(std::shared_ptr<Connection>(OpenSqliteReadOnly(path)));
}

void Database::CloseConnections() { KeptConnections().clear(); }

bool Database::IsServerBacked(const QString& path) {
  return !ServerSchemaFor(path).isEmpty() &&
         QFileInfo::exists(QDir(QFileInfo(path).absolutePath()).filePath(kServerFile));
}

bool Database::Exists(const QString& path) {
  if (!IsServerBacked(path)) return QFileInfo::exists(path);
  const auto config = ReadServerFile(QFileInfo(path).absolutePath());
  return ServerDatabaseExists(*config, ServerSchemaFor(path));
}

int Database::Execute(const QString& sql, const QVariantList& params) {
  return OnConnection(conn_, [&] {
    faults::Point(faults::Kind::Statement);
    return conn_->Execute(sql, params);
  });
}

void Database::Send(const QString& sql, const QVariantList& params) {
  OnConnection(conn_, [&] {
    faults::Point(faults::Kind::Statement);
    conn_->Send(sql, params);
  });
}

void Database::ExecuteMany(const QString& sql, const std::vector<QVariantList>& rows) {
  OnConnection(conn_, [&] {
    // A failure at any row fails the whole step before it starts: inside the
    // unit it belongs to, that is the same as failing part way.
    for (size_t i = 0; i < rows.size(); ++i) faults::Point(faults::Kind::Statement);
    if (rows.empty()) return;
    conn_->ExecuteMany(sql, rows);
  });
}

void Database::ExecuteScript(const QString& sql) {
  OnConnection(conn_, [&] {
    faults::Point(faults::Kind::Statement);
    conn_->ExecuteScript(sql);
  });
}

Recordset Database::Query(const QString& sql, const QVariantList& params) {
  return OnConnection(conn_, [&] {
    faults::Point(faults::Kind::Statement);
    return Recordset(conn_, conn_->Query(sql, params));
  });
}

QVariant Database::Scalar(const QString& sql, const QVariantList& params) {
  Recordset rs = Query(sql, params);
  return rs.Next() ? rs.Value(0) : QVariant();
}

qint64 Database::LastInsertId() const {
  return OnConnection(conn_, [&] { return conn_->LastInsertId(); });
}
bool Database::TableExists(const QString& table) const { return conn_->TableExists(table); }
QStringList Database::ColumnNames(const QString& table) const { return conn_->ColumnNames(table); }
QStringList Database::TableNames() const {
  // One order on both back ends, whatever the catalogue's collation.
  QStringList names = conn_->TableNames();
  names.sort(Qt::CaseInsensitive);
  return names;
}
QString Database::Layout() const { return conn_->Layout(); }
QString Database::Path() const { return conn_->path; }
Backend Database::Kind() const { return conn_->Kind(); }
QString Database::CaseBlindOrder(const QString& expression) const { return conn_->CaseBlindOrder(expression); }
QString Database::CaseBlindIndex(const QString& name, const QString& table, const QStringList& columns) const {
  return conn_->CaseBlindIndex(name, table, columns);
}
QString Database::ValOf(const QString& expression) const { return conn_->ValOf(expression); }

namespace roundtrips {
namespace {
std::atomic<qint64>& Counter() {
  static std::atomic<qint64> count{0};
  return count;
}
}  // namespace
void Add(int n) { Counter().fetch_add(n, std::memory_order_relaxed); }
qint64 Count() { return Counter().load(std::memory_order_relaxed); }
}  // namespace roundtrips

// ---------------------------------------------------------------------------
// Transaction

namespace {
// The savepoint of a unit nested `depth` deep; the usual depths are named once.
QString UnitName(int depth) {
  static const std::array<QString, 8> names = [] {
    std::array<QString, 8> n;
    for (size_t i = 0; i < n.size(); ++i) n[i] = QStringLiteral("unit%1").arg(i);
    return n;
  }();
  return depth >= 0 && size_t(depth) < names.size() ? names[size_t(depth)] : QStringLiteral("unit%1").arg(depth);
}
}  // namespace

Transaction::Transaction(Database& db) : conn_(db.conn_) {
  depth_ = conn_->txnDepth + 1;
  if (depth_ == 1) {
    faults::Point(faults::Kind::Statement);
    conn_->Begin();
  } else {
    OnConnection(conn_, [&] { conn_->Savepoint(UnitName(depth_)); });
  }
  conn_->txnDepth = depth_;
}

void Transaction::Commit() {
  if (done_) return;
  if (depth_ == 1) {
    faults::Point(faults::Kind::Commit);
    conn_->Commit();
  } else {
    OnConnection(conn_, [&] { conn_->Release(UnitName(depth_)); });
  }
  done_ = true;
  conn_->txnDepth = depth_ - 1;
}

Transaction::~Transaction() {
  if (done_) return;
  if (depth_ == 1) {
    conn_->Rollback();
  } else {
    conn_->RollbackTo(UnitName(depth_));
  }
  conn_->txnDepth = depth_ - 1;
}

LayoutLock::LayoutLock(Database& db) : conn_(db.conn_) { conn_->LockLayout(); }
LayoutLock::~LayoutLock() { conn_->UnlockLayout(); }

// ---------------------------------------------------------------------------
// Bounded waiting

namespace dbwait {
namespace {
using Clock = std::chrono::steady_clock;
struct WaitState {
  int scopes = 0;
  Clock::time_point deadline{};   // of the running operation
  Clock::time_point lockStart{};  // outside operations: when this lock's wait began
  bool cursorShown = false;
};
WaitState& Waiting() {
  thread_local WaitState w;
  return w;
}
int g_budgetMs = kOperationWaitMs;
std::chrono::milliseconds Budget() { return std::chrono::milliseconds(g_budgetMs); }
void ShowWaiting(bool on) {
  WaitState& w = Waiting();
  if (w.cursorShown == on || !HasUi()) return;
  w.cursorShown = on;
  Ui().WaitCursor(on);
}
}  // namespace

void SetOperationWaitForTests(int ms) { g_budgetMs = ms > 0 ? ms : kOperationWaitMs; }

Scope::Scope() : outermost_(Waiting().scopes++ == 0) {
  if (outermost_) Waiting().deadline = Clock::now() + Budget();
}

Scope::~Scope() {
  --Waiting().scopes;
  if (outermost_) ShowWaiting(false);
}

int RemainingMs() {
  const WaitState& w = Waiting();
  if (w.scopes == 0) return g_budgetMs;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(w.deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

int ServerLockTimeout(int inForce) {
  const int left = qMax(1, RemainingMs());
  // A tenth of the budget below what is left still stands: the operations
  // that follow one another start with the whole budget again.
  const int slack = g_budgetMs / 10;
  if (inForce > 0 && inForce <= left && inForce >= left - slack) return inForce;
  return qMax(1, left - slack / 2);
}

bool KeepWaiting(int count) {
  WaitState& w = Waiting();
  const Clock::time_point now = Clock::now();
  if (w.scopes == 0 && count == 0) w.lockStart = now;
  const Clock::time_point deadline = w.scopes > 0 ? w.deadline : w.lockStart + Budget();
  if (now >= deadline) return false;
  if (w.scopes > 0) ShowWaiting(true);
  // Short sleeps first: most locks are held for a few milliseconds.
  static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int kSteps = int(sizeof(kDelays) / sizeof(kDelays[0]));
  auto delay = std::chrono::milliseconds(kDelays[count < kSteps ? count : kSteps - 1]);
  if (now + delay > deadline) delay = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
  std::this_thread::sleep_for(delay);
  return true;
}
}  // namespace dbwait

}  // namespace veltrane
