// What a users' report costs on a server-backed data folder: the snapshot
// of the tables its statement names (Header and Details of 100,000 items
// with two lines each, copied into an SQLite file of the program's layout in
// one read-only, repeatable-read server transaction), and the shipped
// report's statement run on that snapshot, beside the same statement on a
// data folder of files.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/snapshot_bench --benchmark_repetitions=5
//
// The server runs are skipped with the reason when no server can be started.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "customreports/custom_report_run.h"
#include "customreports/server_snapshot.h"
#include "customreports/users_sql.h"
#include "schema/schema.h"
#include "support/bench_main.h"
#include "support/bench_server.h"

using namespace veltrane;

namespace {

const int kItems = bench::DataSize(100000, 200);

void FillItems(const QString& folder) {
  Database db = Database::Open(QDir(folder).filePath(kMainDb));
  Transaction unit(db);
  for (int i = 1; i <= kItems; ++i) {
    const bool order = i % 2 == 0;
    const bool closed = i % 3 == 0;
    db.Execute(
        "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, ClosedOn) VALUES (?,?,?,?,?,?)",
        {(order ? "PO" : "RQ") + QString::number(i).rightJustified(7, '0'), order ? "PURCHASE ORDER" : "REQUISITION",
         closed ? "CLOSED" : "OPEN", i % 11 == 0 ? "CANCELLED" : "COMPLETE", "SUPPLIER " + QString::number(i % 400),
         closed ? QString("%1/15/%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(2000 + i % 20) : QString()});
    const qint64 id = db.LastInsertId();
    for (int line = 1; line <= 2; ++line) {
      db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, RQty, CPU) VALUES (?,?,?,?)",
                 {id, line, QString::number(line), QString::number(i % 50) + ".25"});
    }
  }
  unit.Commit();
}

QString ShippedStatement() {
  State().UserAccessLevel = "2";
  return SubstituteFixedVariables(ReadReportStatement("CLOSED PURCHASE ORDERS BY MONTH"));
}

struct FileData {
  QTemporaryDir dir;
};

FileData& Files() {
  static FileData* data = [] {
    auto* d = new FileData;
    CreateDataFolder(d->dir.path());
    FillItems(d->dir.path());
    return d;
  }();
  return *data;
}

bench::ServedItems& OnServer() {
  return bench::ServeItems("bench_snapshot", [](const QString& folder) {
    CreateDataFolder(folder);
    FillItems(folder);
  });
}

// The shipped report on a data folder of files: read in place.
void BM_ShippedReportOnFiles(benchmark::State& state) {
  State().ActivePath = Files().dir.path();
  const QString statement = ShippedStatement();
  for (auto _ : state) {
    const UsersSqlResult r = RunUsersSql(QDir(Files().dir.path()).filePath(kMainDb), statement);
    if (r.grid.rows.empty()) state.SkipWithError("no rows");
  }
}

// The snapshot alone: Header and Details of every item.
void BM_SnapshotHeaderAndDetails(benchmark::State& state) {
  if (!bench::ServerReady(state, OnServer())) return;
  const QString path = QDir(OnServer().data).filePath(kMainDb);
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    auto snapshot = TakeServerSnapshot(path, {"HEADER", "DETAILS"});
    if (!QFileInfo::exists(snapshot->Path())) state.SkipWithError("no snapshot");
  }
  state.counters["items"] = kItems;
}

// The whole run on the server: the snapshot of the tables the statement
// names, then the statement on it.
void BM_ShippedReportOnServer(benchmark::State& state) {
  if (!bench::ServerReady(state, OnServer())) return;
  State().ActivePath = OnServer().data;
  const QString statement = ShippedStatement();
  const QString path = QDir(OnServer().data).filePath(kMainDb);
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    const UsersSqlResult r = RunUsersSql(path, statement);
    if (r.grid.rows.empty()) state.SkipWithError("no rows");
  }
}

}  // namespace

BENCHMARK(BM_ShippedReportOnFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SnapshotHeaderAndDetails)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShippedReportOnServer)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
