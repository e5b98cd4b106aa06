// The phrase search over 100,000 items with two lines each, every column of
// every row tested: a phrase found nowhere (every row read to its last
// column), a phrase in one item's line, and the empty phrase that lists
// every item; beside them a plain SQLite read of the same joined rows.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/search_bench --benchmark_repetitions=5
//
// Compare within one run: the machine's load moves every figure alike.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "schema/schema.h"
#include "search/item_search.h"
#include "support/bench_main.h"

using namespace veltrane;

namespace {

const int kItems = bench::DataSize(100000, 200);

struct BenchData {
  QTemporaryDir dir;
  QString path;
};

// Items with filled address blocks and two described lines each, one unit.
BenchData& Data() {
  static BenchData* data = [] {
    auto* d = new BenchData;
    State().ActivePath = d->dir.path();
    State().PreferredDateFormat = "DD/MM/YYYY";
    CreateDataFolder(d->dir.path());
    d->path = QDir(d->dir.path()).filePath(kMainDb);
    Database db = Database::Open(d->path);
    Transaction unit(db);
    for (int i = 1; i <= kItems; ++i) {
      const QString n = QString::number(i);
      db.Execute(
          "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, SAddress1, SCity, "
          "BillTo, BAddress1, ShipTo, HAddress1, DeliverToName, DateNeeded, Notes1) VALUES "
          "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          {"PO" + n.rightJustified(7, '0'), "PURCHASE ORDER", i % 4 ? "OPEN" : "CLOSED", "APPROVED",
           "SUPPLIER " + QString::number(i % 400), n + " MAIN STREET", "SPRINGFIELD", "HEAD OFFICE", "1 HIGH ROAD",
           "PLANT " + QString::number(i % 9), "YARD GATE", "PAT BUYER", "03/15/2024", "DELIVER BEFORE NOON"});
      const qint64 id = db.LastInsertId();
      for (int line = 1; line <= 2; ++line) {
        db.Execute(
            "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, Desc1, Qty, UOM, CPU) "
            "VALUES (?,?,?,?,?,?,?,?)",
            {id, line, "GENERAL ITEM", "PN-" + n + "-" + QString::number(line),
             i == kItems / 2 && line == 2 ? "NORTH VALVE GASKET" : "HEX BOLT M8 X 40", "10", "EA", "0.25"});
      }
    }
    unit.Commit();
    return d;
  }();
  return *data;
}

void Search(benchmark::State& state, const QString& phrase, int expected) {
  Database db = Database::Open(Data().path);
  for (auto _ : state) {
    const QStringList found = SearchItems(db, phrase, true);
    if (found.size() != expected) state.SkipWithError("wrong number of entries");
  }
  state.counters["rows"] = kItems * 2;
}

void BM_SearchFindsNothing(benchmark::State& state) { Search(state, "NO SUCH PHRASE", 0); }
void BM_SearchFindsOneLine(benchmark::State& state) { Search(state, "north valve", 1); }
void BM_SearchEmptyPhrase(benchmark::State& state) { Search(state, "", kItems); }

// The joined rows straight from SQLite, every column's text touched.
void BM_PlainSqliteRead(benchmark::State& state) {
  const QByteArray path = Data().path.toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT q.*, d.* FROM qryLink q LEFT JOIN Details d ON q.ID = d.ReqHeaderID ORDER BY q.ID",
                       -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
      ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rows != kItems * 2) state.SkipWithError("wrong row count");
  }
}

BENCHMARK(BM_PlainSqliteRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchFindsNothing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchFindsOneLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchEmptyPhrase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
