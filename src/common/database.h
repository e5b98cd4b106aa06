#pragma once
// Database access over SQLite.
//
// One operation opens one database file, works and closes it; no connection
// outlives the operation. Opening a file that an outer operation of this
// thread still holds open shares that connection, so a nested operation never
// waits on its own caller. Files run in WAL mode with a busy timeout, so a
// reader never blocks another operation's write and two users of one file
// wait for each other instead of failing.
//
// Failures are thrown as DbError; the retry helper (common/retry.h) catches
// them. Values are always bound as parameters, never spliced into SQL text.
// Every connection understands the Access dialect's functions (IIf, Nz,
// Format, DateDiff ...); statements written in that dialect go through
// AccessSql() (common/sql_dialect.h) first.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace veltrane {

struct DbError : std::runtime_error {
  DbError(QString source, int number, QString description);
  QString source;
  int number;
  QString description;
  // "source: number: description", the form LastDbError keeps.
  QString Text() const;
};

class Connection;

// Rows of one query, read by field name. A Null reads as empty text.
class Recordset {
 public:
  Recordset(std::shared_ptr<Connection> conn, sqlite3_stmt* stmt);
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;
  ~Recordset();

  // Steps to the next row; false at the end.
  bool Next();
  // Text of the field (Null -> ""); the field name ignores case.
  QString Field(const QString& name) const;
  QString Field(int index) const;
  QVariant Value(const QString& name) const;  // Null -> invalid QVariant
  QVariant Value(int index) const;
  bool IsNull(const QString& name) const;
  double Number(const QString& name) const;   // Val() of the text, Null -> 0
  int FieldCount() const;
  QString FieldName(int index) const;
  QStringList FieldNames() const;

 private:
  int IndexOf(const QString& name) const;
  std::shared_ptr<Connection> conn_;
  sqlite3_stmt* stmt_ = nullptr;
  bool done_ = false;
};

class Database {
 public:
  // Opens (or shares) the database file. `create` makes a missing file;
  // otherwise a missing file is a DbError (as opening a missing .mdb fails).
  static Database Open(const QString& path, bool create = false);
  // A connection of its own that no other operation shares: stands for a
  // second user of the same file (tests of concurrent numbering use it).
  static Database OpenSeparate(const QString& path);

  // Runs one statement with bound parameters; returns the rows it changed.
  int Execute(const QString& sql, const QVariantList& params = {});
  // Runs several statements separated by ";" (no parameters), e.g. schema DDL.
  void ExecuteScript(const QString& sql);
  Recordset Query(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or an invalid QVariant when no row.
  QVariant Scalar(const QString& sql, const QVariantList& params = {});
  qint64 LastInsertId() const;
  bool TableExists(const QString& table) const;
  QStringList ColumnNames(const QString& table) const;
  QString Path() const;
  sqlite3* Handle() const;

 private:
  explicit Database(std::shared_ptr<Connection> conn);
  std::shared_ptr<Connection> conn_;
  friend class Transaction;
};

// One unit of work: BEGIN IMMEDIATE on the outermost unit, a savepoint on a
// nested one. Rolls back when destroyed uncommitted; a nested unit's commit
// folds its work into the outer one, and only the outermost commit writes.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  std::shared_ptr<Connection> conn_;
  int depth_ = 0;
  bool done_ = false;
};

// Fault injection for tests: the Nth fault point from now (an open, a
// statement, a commit) fails with a DbError. 0 switches it off.
namespace faults {
enum class Kind { Any, Open, Statement, Commit };
void FailAt(int n, Kind kind = Kind::Any);
void Clear();
// How many fault points of the armed kind have passed since FailAt.
int PointsSeen();
// true once the armed fault has fired.
bool Fired();
}  // namespace faults

}  // namespace veltrane
