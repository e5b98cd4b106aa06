/*
 * Runs a user's own report query and returns its column names and rows as text. The query is first
 * cut down to one bare statement, then translated from the Access dialect and run on a read-only
 * connection. That connection opens the main database file or, when a server stands behind it, a
 * snapshot of the tables the statement names.
 */
#include "customreports/users_sql.h"

#include <sqlite3.h>

#include <optional>

#include "common/database.h"
#include "common/sql_dialect.h"

namespace veltrane {

const QString kOneStatementOnly = QStringLiteral("Only one statement may run.");

// Copies quoted texts and bracketed names whole, so a ; or -- inside them counts for nothing:
// SELECT 'a;b' ; -- end gives SELECT 'a;b'.
QString SingleStatement(const QString& accessSql) {
  const int n = static_cast<int>(accessSql.size());
  QString statement;
  statement.reserve(n);
  int i = 0;
  while (i < n) {
    const QChar c = accessSql[i];
    const QChar next = i + 1 < n ? accessSql[i + 1] : QChar();
    if (c == '\'' || c == '"') {
      // A doubled quote stands for itself and keeps the literal open.
      const int from = i++;
      while (i < n) {
        if (accessSql[i] == c) {
          if (i + 1 < n && accessSql[i + 1] == c) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      // Steps past the closing quote; for an unclosed literal i is already n, and qMin keeps it
      // there.
      i = qMin(i + 1, n);
      statement += accessSql.mid(from, i - from);
    } else if (c == '[') {
      const int end = accessSql.indexOf(']', i + 1);
      const int to = end < 0 ? n : end + 1;
      statement += accessSql.mid(i, to - i);
      i = to;
    } else if (c == '-' && next == '-') {
      // A comment to the end of its line; a quote in it opens nothing.
      const int end = accessSql.indexOf('\n', i);
      i = end < 0 ? n : end;
      statement += ' ';
    } else if (c == '/' && next == '*') {
      const int end = accessSql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      statement += ' ';
    } else if (c == ';') {
      // The tail goes through the same scan, so blanks, comments and further semicolons come back
      // empty and pass.
      if (!SingleStatement(accessSql.mid(i + 1)).isEmpty()) throw UsersSqlRefused(kOneStatementOnly);
      break;
    } else {
      statement += c;
      ++i;
    }
  }
  return statement.trimmed();
}

UsersSqlResult RunUsersSql(const QString& mainDbPath, const QString& accessSql) {
  const QString statement = SingleStatement(accessSql);
  UsersSqlResult result;
  QString file = mainDbPath;
  if (Database::IsServerBacked(mainDbPath)) {
    result.snapshot = TakeServerSnapshot(mainDbPath, NamesInStatement(statement));
    file = result.snapshot->Path();
  }
  Database db = Database::OpenReadOnly(file);
  // Held outside the try so that only a failure to open the query is translated; an error while
  // stepping through rows reaches the caller as it is.
  std::optional<Recordset> read;
  try {
    read.emplace(db.Query(AccessSql(statement)));
  } catch (const DbError& e) {
    // The read-only guard's refusals: a write, a second statement, a
    // function reports do not call.
    if (e.number == SQLITE_AUTH) throw UsersSqlRefused(e.description);
    throw;
  }
  Recordset& rs = *read;
  result.grid.columns = rs.FieldNames();
  const int count = rs.FieldCount();
  while (rs.Next()) {
    QStringList cells;
    cells.reserve(count);
    for (int i = 0; i < count; ++i) cells << rs.Field(i);
    result.grid.rows.push_back(std::move(cells));
  }
  return result;
}

}  // namespace veltrane
