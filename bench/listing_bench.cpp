// The item listing and the hierarchy tree filled from 100,000 items, beside
// a plain SQLite read of the same rows; and the listing read from the same
// items kept on a private PostgreSQL server over a local socket, beside a
// plain read of those rows through libpq.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/listing_bench --benchmark_repetitions=5
//
// Compare within one run: the machine's load moves every figure alike. The
// server runs are skipped with the reason when no server can be started
// (PostgreSQL not installed).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "common/process_state.h"
#include "mainwindow/hierarchy.h"
#include "mainwindow/item_listing.h"
#include "mainwindow/ui/frm_main.h"
#include "mainwindow/ui/hierarchy_tree.h"
#include "mainwindow/ui/listing.h"
#include "schema/schema.h"
#include "support/bench_main.h"
#include "support/bench_server.h"

using namespace veltrane;

namespace {

const int kItems = bench::DataSize(100000, 200);
const int kSuppliers = bench::DataSize(400, 20);

const char* const kTypes[] = {"REQUISITION", "PURCHASE ORDER", "QUOTE", "INVOICE"};
const char* const kPrefixes[] = {"RQ", "PO", "QT", "IN"};
const char* const kApprovals[] = {"NOT APPROVED", "SUBMITTED", "APPROVED", "COMPLETE", "INCOMPLETE", "CANCELLED"};

// The sample items, written in one unit of work: 100,000 items of four
// types with two lines each.
void FillItems(const QString& folder) {
  Database db = Database::Open(QDir(folder).filePath(kMainDb));
  Transaction unit(db);
  for (int i = 1; i <= kItems; ++i) {
    const int t = i % 4;
    const QString number = QString::fromLatin1(kPrefixes[t]) + QString::number(i).rightJustified(7, '0');
    db.Execute(
        "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, PTY, OrderedOn) "
        "VALUES (?,?,?,?,?,?,?)",
        {number, kTypes[t], i % 3 ? "OPEN" : "CLOSED", kApprovals[i % 6], "SUPPLIER " + QString::number(i % kSuppliers),
         i % 17 == 0 ? "1" : "", i % 5 == 0 ? "03/01/2024" : ""});
    const qint64 id = db.LastInsertId();
    for (int line = 1; line <= 2; ++line) {
      db.Execute("INSERT INTO Details (ReqHeaderID, LineItem, Qty, RQty) VALUES (?,?,?,?)",
                 {id, line, QString::number(line * 5), QString::number(i % 7)});
    }
  }
  unit.Commit();
}

// The statement both plain reads run: the listing's rows without Access
// functions, conversions or grid.
const char* const kPlainListingSql =
    "SELECT h.ItemNumber, h.ItemType, h.ApprovalStatus, h.PTY, h.OrderedOn, "
    "COALESCE(d.n, 0), COALESCE(d.q, 0), COALESCE(d.r, 0) FROM Header h LEFT JOIN "
    "(SELECT ReqHeaderID, COUNT(DetailID) AS n, SUM(CAST(Qty AS REAL)) AS q, "
    "SUM(CAST(RQty AS REAL)) AS r FROM Details GROUP BY ReqHeaderID) d "
    "ON d.ReqHeaderID = h.ID ORDER BY h.ItemNumber";

struct BenchData {
  QTemporaryDir dir;
  std::unique_ptr<frmMain> main;
};

BenchData& Data() {
  static BenchData* data = [] {
    auto* d = new BenchData;
    State().ActivePath = d->dir.path();
    State().RetryLimit = 1;
    CreateDataFolder(d->dir.path());
    FillItems(d->dir.path());
    d->main = std::make_unique<frmMain>();
    LoadStatusFilters(*d->main);
    d->main->cboReqStatus->setCurrentIndex(d->main->cboReqStatus->findText("ALL"));
    d->main->cboStatus->setCurrentIndex(d->main->cboStatus->findText("ALL"));
    d->main->lblFilter->clear();  // no project or supplier filter
    d->main->lblFilter2->clear();
    d->main->cboSortType->addItems(GroupingNames());
    return d;
  }();
  return *data;
}

// Rows of `sql` straight from SQLite, the text of its first `columns`
// columns touched in each row: no Access functions, no grid.
void PlainSqliteRead(benchmark::State& state, const char* sql, int columns) {
  const QByteArray path = QDir(Data().dir.path()).filePath(kMainDb).toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
      ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rows != kItems) state.SkipWithError("wrong row count");
  }
}

// The listing's rows.
void BM_PlainSqliteRead(benchmark::State& state) { PlainSqliteRead(state, kPlainListingSql, 1); }

// The statement of the tree's plain read: the rows the tree grouped by
// supplier is built from, in its order.
const char* const kPlainTreeSql =
    "SELECT h.ID, h.ItemType, h.ItemNumber, h.Status, h.PTY, h.Supplier FROM Header h "
    "ORDER BY h.Supplier, h.ItemNumber, h.MiscCost";

// The tree's rows, each column's text touched.
void BM_PlainSqliteTreeRead(benchmark::State& state) { PlainSqliteRead(state, kPlainTreeSql, 6); }

void BM_ReadListing(benchmark::State& state) {
  const QString path = QDir(Data().dir.path()).filePath(kMainDb);
  bench::TripCount trips(state, false);
  for (auto _ : state) {
    Database db = Database::Open(path);
    auto rows = ReadListing(db, ListingFilters{}, false);
    if (rows.size() != kItems) state.SkipWithError("wrong row count");
  }
}

// The same items on the server: a data folder of its own whose main
// database is a schema of the private server's database.
bench::ServedItems& OnServer() {
  return bench::ServeItems("bench_listing", [](const QString& folder) {
    CreateDataFolder(folder);
    FillItems(folder);
  });
}

bool ServerReady(benchmark::State& state) { return bench::ServerReady(state, OnServer()); }

// The listing's rows straight from the server through libpq, text results,
// on a connection opened for each read as the plain SQLite read opens its file.
void BM_PlainServerRead(benchmark::State& state) {
  if (!ServerReady(state)) return;
  const QByteArray info = bench::PlainConnectionInfo(OnServer().data);
  for (auto _ : state) {
    PGconn* conn = PQconnectdb(info.constData());
    PGresult* res = PQexec(conn, kPlainListingSql);
    int rows = PQresultStatus(res) == PGRES_TUPLES_OK ? PQntuples(res) : -1;
    for (int r = 0; r < rows; ++r) benchmark::DoNotOptimize(PQgetvalue(res, r, 0));
    if (rows < 0) {
      static std::string message;  // outlives the connection it came from
      message = PQerrorMessage(conn);
      state.SkipWithError(message.c_str());
    }
    PQclear(res);
    PQfinish(conn);
    if (rows >= 0 && rows != kItems) state.SkipWithError("wrong row count");
  }
}

void BM_ReadListingServer(benchmark::State& state) {
  if (!ServerReady(state)) return;
  const QString path = QDir(OnServer().data).filePath(kMainDb);
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    Database db = Database::Open(path);
    auto rows = ReadListing(db, ListingFilters{}, false);
    if (rows.size() != kItems) state.SkipWithError("wrong row count");
  }
}

// The listing read and filled, and the tree's rows, from the items on the
// server: the same window pointed at the server's data folder.
class OnServerFolder {
 public:
  OnServerFolder() : kept_(State().ActivePath) { State().ActivePath = OnServer().data; }
  ~OnServerFolder() { State().ActivePath = kept_; }

 private:
  QString kept_;
};

void BM_LoadListingServer(benchmark::State& state) {
  if (!ServerReady(state)) return;
  frmMain& m = *Data().main;
  OnServerFolder folder;
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    LoadListing(m);
    if (m.MF1->Rows() != kItems + 1) state.SkipWithError("wrong row count");
  }
}

void BM_ReadHierarchyRowsServer(benchmark::State& state) {
  if (!ServerReady(state)) return;
  const QString path = QDir(OnServer().data).filePath(kMainDb);
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    Database db = Database::Open(path);
    auto rows = ReadHierarchyRows(db, ListingFilters{}, FindGrouping("BY SUPPLIER"));
    if (rows.size() != kItems) state.SkipWithError("wrong row count");
  }
}

void BM_LoadHierarchyTreeServer(benchmark::State& state) {
  if (!ServerReady(state)) return;
  frmMain& m = *Data().main;
  m.cboSortType->setCurrentIndex(m.cboSortType->findText("BY SUPPLIER"));
  OnServerFolder folder;
  LoadListing(m);  // beside a filled listing, as a refresh builds it
  bench::TripCount trips(state, true);
  for (auto _ : state) {
    LoadHierarchyTree(m);
    if (Hierarchy().HierarchyNodeCount != kItems) state.SkipWithError("wrong node count");
  }
}

void BM_LoadListing(benchmark::State& state) {
  frmMain& m = *Data().main;
  bench::TripCount trips(state, false);
  for (auto _ : state) {
    LoadListing(m);
    if (m.MF1->Rows() != kItems + 1) state.SkipWithError("wrong row count");
  }
}

void BM_ReadHierarchyRows(benchmark::State& state) {
  Data();
  bench::TripCount trips(state, false);
  for (auto _ : state) {
    Database db = Database::Open(QDir(State().ActivePath).filePath(kMainDb));
    auto rows = ReadHierarchyRows(db, ListingFilters{}, FindGrouping("BY SUPPLIER"));
    if (rows.size() != kItems) state.SkipWithError("wrong row count");
  }
}

void BM_LoadHierarchyTree(benchmark::State& state) {
  frmMain& m = *Data().main;
  m.cboSortType->setCurrentIndex(m.cboSortType->findText("BY SUPPLIER"));
  // A refresh fills the listing and then builds the tree: the tree is built
  // beside a filled listing, whichever benchmarks ran before this one.
  LoadListing(m);
  bench::TripCount trips(state, false);
  for (auto _ : state) {
    LoadHierarchyTree(m);
    if (Hierarchy().HierarchyNodeCount != kItems) state.SkipWithError("wrong node count");
  }
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in bytes; -1 when unread.
double StatusBytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').front().toDouble() * 1024;
  }
  return -1;
}

// Bytes the allocator has handed out, the large blocks it maps apart included.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// Starts a new peak: the process's high-water mark falls back to what it
// holds now.
bool ResetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Memory of the 100,000-item listing above the main window with an empty
// listing: the peak while the listing loads (read and fill), what it keeps
// after, and the heap it keeps in use.
void ListingMemory(benchmark::State& state) {
  frmMain& m = *Data().main;
  constexpr double kMB = 1024.0 * 1024.0;
  for (auto _ : state) {
    state.PauseTiming();
    // The same window listing nothing: no supplier is called this.
    m.lblFilter2->setText(QStringLiteral("NO SUCH SUPPLIER"));
    LoadListing(m);
    m.lblFilter2->clear();
    if (m.MF1->Rows() != 1) state.SkipWithError("the empty listing is not empty");
    malloc_trim(0);
    if (!ResetPeak()) state.SkipWithError("cannot reset the peak (/proc/self/clear_refs)");
    const double rssBefore = StatusBytes("VmRSS");
    const double heapBefore = HeapInUse();
    state.ResumeTiming();

    LoadListing(m);

    state.PauseTiming();
    if (m.MF1->Rows() != kItems + 1) state.SkipWithError("wrong row count");
    state.counters["peak_MB"] = (StatusBytes("VmHWM") - rssBefore) / kMB;
    state.counters["kept_MB"] = (StatusBytes("VmRSS") - rssBefore) / kMB;
    state.counters["heap_kept_MB"] = (HeapInUse() - heapBefore) / kMB;
    state.ResumeTiming();
  }
}

void BM_ListingMemory(benchmark::State& state) { ListingMemory(state); }

// The same from the items on the server, whose rows reach the listing as
// they are read: the connection holds a few rows at a time, not a second
// copy of the listing.
void BM_ListingMemoryServer(benchmark::State& state) {
  if (!ServerReady(state)) return;
  OnServerFolder folder;
  ListingMemory(state);
}

BENCHMARK(BM_PlainSqliteRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSqliteTreeRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadListing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadListing)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHierarchyRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadHierarchyTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListingMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ListingMemoryServer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainServerRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadListingServer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadListingServer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHierarchyRowsServer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadHierarchyTreeServer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench::ReportRatio("BM_LoadListing", "BM_PlainSqliteRead", "listing fill on SQLite (goal <= 1.5)");
  bench::ReportRatio("BM_LoadHierarchyTree", "BM_PlainSqliteTreeRead", "tree build on SQLite (goal <= 1.5)");
  bench::ReportRatio("BM_ReadListingServer", "BM_ReadListing", "listing read, server/SQLite (goal <= 2)");
  bench::ReportRatio("BM_LoadListingServer", "BM_LoadListing", "listing fill, server/SQLite");
  bench::ReportRatio("BM_LoadHierarchyTreeServer", "BM_LoadHierarchyTree", "tree build, server/SQLite");
  return bench::RunBenchmarks(argc, argv);
}
