#pragma once
// The connection interface under Database, Recordset and Transaction.
//
// Two back ends implement it: SQLite files (one workstation, the sample, the
// tests) and a PostgreSQL server (several workstations sharing one set of
// documents). Callers never see it: they use Database (common/database.h),
// which picks the back end from the data folder, keeps one connection per
// database and thread, counts fault points and runs the retry convention's
// bounded wait.
//
// Statements reach a back end in the internal dialect: SQLite syntax with `?`
// parameters, written so that it also runs on the server (order by a key:
// ID, or rowid on the few tables without one, to which the server back end
// adds a rowid column numbering rows as they are added; no Access functions;
// no catalogue queries). A back end translates what it must (placeholders,
// column types in DDL, that rowid column) and nothing else. Errors are thrown
// as DbError.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace veltrane {

enum class Backend { SQLite, PostgreSQL };

// One result being read, row by row.
class Cursor {
 public:
  virtual ~Cursor() = default;
  // Steps to the next row; false at the end.
  virtual bool Next() = 0;
  virtual int ColumnCount() const = 0;
  virtual QString ColumnName(int i) const = 0;
  virtual bool IsNull(int i) const = 0;
  // Null -> "". Whole numbers as digits, reals with up to 15 significant
  // digits, text as stored.
  virtual QString Text(int i) const = 0;
  // Null -> invalid QVariant; whole numbers qlonglong, reals double, text
  // QString, binary QByteArray.
  virtual QVariant Value(int i) const = 0;
  // The UTF-8 bytes of a text or Null field (Null -> empty), valid until the
  // next step; nullopt for any other value, or where the back end holds no
  // such bytes (Text then gives the field).
  virtual std::optional<QByteArrayView> Utf8(int) const { return std::nullopt; }
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Backend Kind() const = 0;

  virtual std::unique_ptr<Cursor> Query(const QString& sql, const QVariantList& params) = 0;
  // Runs one statement; returns the rows it changed.
  virtual int Execute(const QString& sql, const QVariantList& params) = 0;
  // Several statements separated by ";" without parameters (schema DDL).
  virtual void ExecuteScript(const QString& sql) = 0;
  // Key given to the last row inserted through this connection.
  virtual qint64 LastInsertId() = 0;

  // The outermost unit of work: one writer at a time on the database.
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  // Never throws: called from destructors.
  virtual void Rollback() noexcept = 0;
  // Nested units.
  virtual void Savepoint(const QString& name) = 0;
  virtual void Release(const QString& name) = 0;
  // Undoes and ends the savepoint; never throws.
  virtual void RollbackTo(const QString& name) noexcept = 0;
  virtual bool InTransaction() const = 0;

  virtual bool TableExists(const QString& table) = 0;
  virtual QStringList ColumnNames(const QString& table) = 0;
  // The database's own tables, sorted by name.
  virtual QStringList TableNames() = 0;
  // Every table, column and index with its definition, one per line and
  // sorted: two databases of one layout give the same text.
  virtual QString Layout() = 0;

  // Held while the layout changes, so two workstations starting together
  // do not upgrade at once. SQLite files need none.
  virtual void LockLayout() {}
  virtual void UnlockLayout() noexcept {}

  // The ORDER BY term that sorts a case-blind text expression as the SQLite
  // connections' NOCASE collation does (common/text_compare.h), whatever
  // collation the database was made with, and without folding the case of
  // each row anew for every comparison.
  virtual QString CaseBlindOrder(const QString& expression) const = 0;
  // The statement making index `name` of `table` in the order CaseBlindOrder
  // gives `columns`, in turn, so a read in that order can take the rows from
  // the index instead of computing every row's key; "" where no such index
  // is needed (the columns' own collation serves) or none can be made.
  virtual QString CaseBlindIndex(const QString&, const QString&, const QStringList&) const { return {}; }
  // The number Val reads from the text of `expression`, in the form this
  // back end works out fastest.
  virtual QString ValOf(const QString& expression) const = 0;
  // Runs one statement whose count of changed rows the caller does not
  // need. Inside a unit a back end may send it with the unit's next
  // statement or its commit; its failure is then that one's.
  virtual void Send(const QString& sql, const QVariantList& params) { Execute(sql, params); }
  // Runs one statement once per row of parameters, as one step where the
  // back end can (the lines of a save). Inside a unit a back end may send
  // them with the unit's next statement or its commit; their failure is then
  // that one's.
  virtual void ExecuteMany(const QString& sql, const std::vector<QVariantList>& rows) {
    for (const QVariantList& params : rows) Send(sql, params);
  }

  // false once the connection is known to be unusable (a lost server); the
  // next Database::Open of this database then opens a new one.
  virtual bool Healthy() const { return true; }

  // The database as callers named it (a file path).
  QString path;
  // Nesting depth of the units of work open on this connection.
  int txnDepth = 0;
};

// How often the program has gone to a database: on the server, each
// exchange with it (a statement, a prepare, a unit's begin or end); on a
// SQLite file, each statement run. Benchmarks read it beside their times.
namespace roundtrips {
void Add(int n = 1);
qint64 Count();
}  // namespace roundtrips

}  // namespace veltrane
