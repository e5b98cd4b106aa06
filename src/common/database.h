#pragma once
// Database access.
//
// Each operation opens its database through Database::Open and lets it go by
// scope; under it, one connection per database and thread is kept open for
// the session, so an operation costs its statements and not an open. Every
// operation still sees what others committed: a kept connection holds no
// transaction between operations. A database file that was replaced or moved
// is noticed on the next open and reopened; CloseConnections() lets the files
// go when the program replaces them itself.
//
// SQLite files run in WAL mode (the rollback journal on a network folder),
// so a reader never blocks another operation's write; a data folder holding a
// server file keeps its main and settings databases on a PostgreSQL server
// (common/db_backend.h). Two users of one database wait for each other, for a
// bounded time per operation (dbwait below), instead of failing at once.
//
// Failures are thrown as DbError; the retry helper (common/retry.h) catches
// them. Values are always bound as parameters, never spliced into SQL text.
// SQLite connections understand the Access dialect's functions (IIf, Nz,
// Format, DateDiff ...); statements written in that dialect go through
// AccessSql() (common/sql_dialect.h) first.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/db_backend.h"

namespace veltrane {

struct DbError : std::runtime_error {
  DbError(QString source, int number, QString description);
  QString source;
  int number;
  QString description;
  // The server's SQLSTATE ("23505"), empty for SQLite.
  QString state;
  // Trying again cannot help (a password or a right the server refuses):
  // the operation reports it after this one try.
  bool final = false;
  // The connection whose unit of work the failure happened in, when it
  // happened inside one: on the server a failed statement ends the unit's
  // work, so only the unit's owner may try again, from the unit's start.
  std::weak_ptr<Connection> unit;
  // Whether the failure belongs to a unit that is still open: one that an
  // operation around the running one holds.
  bool InOpenUnit() const;
  // "source: number: description", the form LastDbError keeps.
  QString Text() const;
};

// The texts one column of a query gave lately, for a column that holds few
// distinct values (a type, a status, a grouping's value): rows that repeat a
// text share one string rather than each making its own.
class RepeatedTexts {
 public:
  // The string of `utf8`: a kept one, or a new one, then kept.
  QString Of(QByteArrayView utf8);

 private:
  static constexpr size_t kKept = 16;
  std::vector<std::pair<QByteArray, QString>> kept_;
  size_t last_ = 0;  // asked first: sorted rows repeat a value in runs
  size_t next_ = 0;  // the one replaced when all are taken
};

// Rows of one query, read by field name. A Null reads as empty text.
class Recordset {
 public:
  Recordset(std::shared_ptr<Connection> conn, std::unique_ptr<Cursor> cursor);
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
  // The same text, shared with the rows before it that held it.
  QString Field(int index, RepeatedTexts& repeated) const;
  QVariant Value(const QString& name) const;  // Null -> invalid QVariant
  QVariant Value(int index) const;
  bool IsNull(const QString& name) const;
  double Number(const QString& name) const;  // Val() of the text, Null -> 0
  int FieldCount() const;
  QString FieldName(int index) const;
  QStringList FieldNames() const;

 private:
  int IndexOf(const QString& name) const;
  // The connection outlives the cursor that reads from it.
  std::shared_ptr<Connection> conn_;
  std::unique_ptr<Cursor> cursor_;
};

class Database {
 public:
  // Opens (or shares) the database file. `create` makes a missing file;
  // otherwise a missing file is a DbError (as opening a missing .mdb fails).
  // A path that is not absolute is refused: with no data folder known, the
  // program must not open or create databases in whatever folder it runs in.
  static Database Open(const QString& path, bool create = false);
  // A connection of its own that no other operation shares: stands for a
  // second user of the same file (tests of concurrent numbering use it).
  static Database OpenSeparate(const QString& path);
  // A connection of its own to an SQLite file that reads only and never
  // changes the file (not even its journal mode): archives, snapshots and
  // users' own statements. A missing file or a server-backed path is a DbError.
  static Database OpenReadOnly(const QString& path);
  // Whether the database exists: the file, or the server's schema for it.
  static bool Exists(const QString& path);
  // Whether the database lives on a server (its folder holds a server file).
  static bool IsServerBacked(const QString& path);

  // Runs one statement with bound parameters; returns the rows it changed.
  int Execute(const QString& sql, const QVariantList& params = {});
  // Runs several statements separated by ";" (no parameters), e.g. schema DDL.
  void ExecuteScript(const QString& sql);
  // Runs one statement whose count of changed rows the caller does not
  // need. Inside a unit on a server it goes out with the unit's next
  // statement (at the latest its commit), and a failure of it fails that
  // one: the unit as a whole.
  void Send(const QString& sql, const QVariantList& params = {});
  // Runs one statement once per row of parameters, in one exchange with a
  // server. Each row is a fault point. Inside a unit on a server the rows go
  // out with the unit's next statement (at the latest its commit), and a
  // failure among them fails that one: the unit as a whole.
  void ExecuteMany(const QString& sql, const std::vector<QVariantList>& rows);
  Recordset Query(const QString& sql, const QVariantList& params = {});
  // First column of the first row, or an invalid QVariant when no row.
  QVariant Scalar(const QString& sql, const QVariantList& params = {});
  qint64 LastInsertId() const;
  bool TableExists(const QString& table) const;
  QStringList ColumnNames(const QString& table) const;
  // The database's own tables, sorted by name.
  QStringList TableNames() const;
  // Every table, column and index with its definition: two databases of one
  // layout on one back end give the same text.
  QString Layout() const;
  QString Path() const;
  Backend Kind() const;
  // SQL the back ends write differently (common/db_backend.h): the ORDER BY
  // term of a case-blind text, the index in that order, the number Val reads
  // from a text.
  QString CaseBlindOrder(const QString& expression) const;
  QString CaseBlindIndex(const QString& name, const QString& table, const QStringList& columns) const;
  QString ValOf(const QString& expression) const;

  // Lets go of this thread's kept connections (those still in use close
  // when their operation ends). Call it before replacing, moving or removing
  // a database file.
  static void CloseConnections();

 private:
  explicit Database(std::shared_ptr<Connection> conn);
  std::shared_ptr<Connection> conn_;
  friend class Transaction;
  friend class LayoutLock;
};

// "?,?,?": the value marks of an INSERT of `count` columns.
QString ValueMarks(int count);

// One unit of work: BEGIN IMMEDIATE on the outermost unit, a savepoint on a
// nested one. Rolls back when destroyed uncommitted; a nested unit's commit
// folds its work into the outer one, and only the outermost commit writes.
class Transaction {
 public:
  explicit Transaction(Database& db);
  Transaction(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void Commit();

 private:
  std::shared_ptr<Connection> conn_;
  int depth_ = 0;
  bool done_ = false;
};

// Held while a database's layout changes (the version steps): a second
// workstation starting at the same time waits until the first is done.
class LayoutLock {
 public:
  explicit LayoutLock(Database& db);
  ~LayoutLock();
  LayoutLock(const LayoutLock&) = delete;
  LayoutLock& operator=(const LayoutLock&) = delete;

 private:
  std::shared_ptr<Connection> conn_;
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
// A fault point: throws when it is the armed one. Database operations call
// it; file-level work on databases (copies, checks) calls it too.
void Point(Kind kind);
}  // namespace faults

// The waiting one operation may spend on a database that another user holds
// locked. The retry helper opens a Scope for each operation it runs; all the
// tries of that operation draw on one budget, so a file held by another
// workstation delays the retry message by at most kOperationWaitMs (15 s),
// however high RetryLimit is: the later tries fail at once, and the worst
// case before the message is 15 s plus RetryLimit failed statements, a few
// milliseconds. Outside any operation each lock is waited for
// kOperationWaitMs at most. Both back ends keep it, for every statement,
// inside a unit or not. While it waits, the window shows the wait cursor.
namespace dbwait {
inline constexpr int kOperationWaitMs = 15000;
// Tests shorten the budget; 0 restores kOperationWaitMs.
void SetOperationWaitForTests(int ms);
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  bool outermost_;
};
// The busy handler's question: wait a little longer (true, after sleeping) or
// give up (false). `count` is how often it was asked for this lock.
bool KeepWaiting(int count);
// What is left of the running operation's budget, in milliseconds.
int RemainingMs();
// The server's side of the same rule: the server waits for a lock by itself,
// up to the lock timeout its session has in force (`inForce`, ms). The
// timeout the next statement must run under: `inForce` while it still lies
// within what is left of the budget (and not far below it, so a session
// does not change its timeout for every statement), else a new one. Never 0,
// which the server reads as "wait for ever".
int ServerLockTimeout(int inForce);
}  // namespace dbwait

}  // namespace veltrane
