#include "customreports/users_sql.h"

#include "common/database.h"
#include "common/sql_dialect.h"

namespace veltrane {

QString SingleStatement(const QString& accessSql) {
  const int n = static_cast<int>(accessSql.size());
  int i = 0;
  while (i < n) {
    const QChar c = accessSql[i];
    if (c == '\'' || c == '"') {
      // A doubled quote stands for itself and keeps the literal open.
      ++i;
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
      ++i;
    } else if (c == '[') {
      const int end = accessSql.indexOf(']', i + 1);
      i = end < 0 ? n : end + 1;
    } else if (c == ';') {
      if (!accessSql.mid(i + 1).trimmed().isEmpty()) {
        throw UsersSqlRefused(QStringLiteral("Only one statement may run."));
      }
      return accessSql.left(i).trimmed();
    } else {
      ++i;
    }
  }
  return accessSql.trimmed();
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
  Recordset rs = db.Query(AccessSql(statement));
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
