#include "support/db_snapshot.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace veltrane::test {

QString Snapshot(const QString& dbPath) {
  Database db = Database::OpenSeparate(dbPath);
  QStringList out;
  out << db.Layout();
  const QStringList tables = db.TableNames();
  for (const QString& t : tables) {
    QStringList rows;
    Recordset rs = db.Query("SELECT * FROM " + t);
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

int FaultLoop(const std::function<void()>& run, const std::function<void(int)>& afterFailedRun, faults::Kind kind,
              int limit) {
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
