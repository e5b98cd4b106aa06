#include "common/sql_dialect.h"

namespace veltrane {
QString AccessSql(const QString& accessSql) { return accessSql; }
void RegisterAccessFunctions(sqlite3*) {}
}  // namespace veltrane
