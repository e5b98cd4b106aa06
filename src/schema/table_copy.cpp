#include "schema/table_copy.h"

#include <vector>

namespace veltrane {

int CopyTableRows(Database& source, Database& target, const QString& table) {
  const QStringList sourceColumns = source.ColumnNames(table);
  QStringList columns;
  for (const QString& c : target.ColumnNames(table)) {
    for (const QString& s : sourceColumns) {
      if (s.compare(c, Qt::CaseInsensitive) == 0) columns << c;
    }
  }
  target.Execute("DELETE FROM " + table);
  if (columns.isEmpty()) return 0;
  // The AutoNumber key (ID, or DetailID of the lines); rowid on the tables
  // without one.
  QString key;
  for (const char* k : {"ID", "DetailID"}) {
    if (key.isEmpty() && columns.contains(QLatin1String(k), Qt::CaseInsensitive)) key = QLatin1String(k);
  }
  const bool keyed = !key.isEmpty();
  const QString insert =
      "INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + ValueMarks(columns.size()) + ")";
  Recordset rs = source.Query("SELECT " + columns.join(", ") + " FROM " + table + " ORDER BY " +
                              (keyed ? key : QStringLiteral("rowid")));
  // Rows go over in batches: one exchange per batch with a server.
  constexpr size_t kBatch = 500;
  std::vector<QVariantList> batch;
  batch.reserve(kBatch);
  int rows = 0;
  while (rs.Next()) {
    QVariantList values;
    values.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) values << rs.Value(i);
    batch.push_back(std::move(values));
    ++rows;
    if (batch.size() == kBatch) {
      target.ExecuteMany(insert, batch);
      batch.clear();
    }
  }
  target.ExecuteMany(insert, batch);
  if (keyed && target.Kind() == Backend::PostgreSQL) {
    // The next AutoNumber follows the highest key copied (an SQLite file's
    // counter follows the keys inserted by itself).
    target.Execute("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(" + key + ") FROM " + table +
                       "), 0) + 1, false)",
                   {table.toLower(), key.toLower()});
  }
  return rows;
}

int CopyAllTables(Database& source, Database& target, QStringList* skipped) {
  int rows = 0;
  const QStringList targetTables = target.TableNames();
  for (const QString& table : source.TableNames()) {
    if (!targetTables.contains(table, Qt::CaseInsensitive)) {
      if (skipped) *skipped << table;
      continue;
    }
    rows += CopyTableRows(source, target, table);
  }
  return rows;
}

}  // namespace veltrane
