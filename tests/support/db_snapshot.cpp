#include "support/db_snapshot.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace veltrane::test {

QString Snapshot(const QString& dbPath) {
  Database db = Database::OpenSeparate(dbPath);
  QStringList out;
  QStringList tables;
  {
    Recordset rs = db.Query(
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name");
    while (rs.Next()) {
      out << rs.Field("type") + " " + rs.Field("name") + ": " + rs.Field("sql");
      if (rs.Field("type") == "table") tables << rs.Field("name");
    }
  }
  for (const QString& t : tables) {
    QStringList rows;
    Recordset rs = db.Query("SELECT * FROM \"" + t + "\"");
    while (rs.Next()) {
      QStringList cells;
      for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant v = rs.Value(i);
        cells << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
      }
      rows << cells.join("|");
    }
    rows.sort();
    out << "[" + t + "]";
    out << rows;
  }
  return out.join("\n");
}

int FaultLoop(const std::function<void()>& run, const std::function<void(int)>& afterFailedRun,
              faults::Kind kind, int limit) {
  for (int n = 1; n <= limit; ++n) {
    faults::FailAt(n, kind);
    run();
    const bool fired = faults::Fired();
    const int seen = faults::PointsSeen();
    faults::Clear();
    if (!fired) return seen;
    afterFailedRun(n);
  }
  ADD_FAILURE() << "fault loop: no clean run within " << limit << " fault points";
  return -1;
}

}  // namespace veltrane::test
