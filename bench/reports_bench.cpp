// The built-in reports on 100,000 items: each report family's run on SQLite
// and on a private PostgreSQL server, beside a plain read of the same rows
// (the goal: within three times that read); then the report window's list
// filled with the largest report, and that report's workbook and print page.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/reports_bench --benchmark_repetitions=5
//
// Compare within one run. The server runs are skipped with the reason when
// no server can be started.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "platform/spreadsheet.h"
#include "printing/item_printout.h"
#include "reports/report_output.h"
#include "reports/report_run.h"
#include "reports/ui/frm_rep_display.h"
#include "reports/ui/frm_reports.h"
#include "schema/schema.h"
#include "support/bench_main.h"
#include "support/bench_server.h"

using namespace veltrane;

namespace {

const int kItems = bench::DataSize(100000, 200);
const int kSuppliers = bench::DataSize(400, 20);
const char* const kApprovals[] = {"NOT APPROVED", "SUBMITTED", "APPROVED", "COMPLETE", "INCOMPLETE", "CANCELLED"};

void FillItems(const QString& folder) {
  Database db = Database::Open(QDir(folder).filePath(kMainDb));
  Transaction unit(db);
  for (int i = 1; i <= kItems; ++i) {
    const QString created =
        QString("%1/%2/20%3").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')).arg(10 + i % 10);
    const bool closed = i % 3 == 0;
    db.Execute(
        "INSERT INTO Header (ItemNumber, ItemType, Status, ApprovalStatus, Supplier, CreatedOn, CreatedBy, "
        "ClosedOn, ClosedBy) VALUES (?,?,?,?,?,?,?,?,?)",
        {"PO" + QString::number(i).rightJustified(7, '0'), "PURCHASE ORDER", closed ? "CLOSED" : "OPEN",
         kApprovals[i % 6], "SUPPLIER " + QString::number(i % kSuppliers), created, "USER " + QString::number(i % 50),
         closed ? created : QString(), closed ? "USER 1" : ""});
    const qint64 id = db.LastInsertId();
    // One line item each; three in four received on the day the item was made.
    const bool received = i % 4 != 0;
    db.Execute(
        "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Qty, RQty, CPU, CostCenter, "
        "RecvHist) VALUES (?,?,?,?,?,?,?,?,?,?)",
        {id, 1, "INVENTORIED ITEM", "PART " + QString::number(i % 500), "MV " + QString::number(i % 500),
         QString::number(1 + i % 12), received ? QString::number(1 + i % 5) : "0",
         QString::number(1 + (i % 997) / 4.0, 'f', 2), "CC " + QString::number(i % 30),
         received ? created + " 10:00:00 AM - USER " + QString::number(i % 50) + " received QTY. " +
                        QString::number(1 + i % 5) + ".0 (PL #" + QString::number(i) + ")"
                  : QString()});
    if (i % 3 == 0) {
      db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)",
                 {"PO" + QString::number(i).rightJustified(7, '0'), "PROJECT " + QString::number(i % 50)});
    }
  }
  unit.Commit();
}

// Two more line items per item under 30 cost centres, with the date needed set,
// for the cost, cost-centre and lateness reports.
void FillLines(const QString& folder) {
  Database db = Database::Open(QDir(folder).filePath(kMainDb));
  Transaction unit(db);
  for (int i = 1; i <= kItems; ++i) {
    for (int line = 1; line <= 2; ++line) {
      db.Execute(
          "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, CostCenter, Qty, RQty, CPU) VALUES "
          "(?,?,?,?,?,?,?)",
          {i, line, "GENERAL ITEM", "CC " + QString::number((i + line) % 30), QString::number(i % 7 + 1),
           QString::number(i % 5), QString::number(i % 100) + ".25"});
    }
  }
  db.Execute("UPDATE Header SET DateNeeded = CreatedOn");
  unit.Commit();
}

// What every report reads: the listing's columns of every item, in order.
const char* const kPlainSql =
    "SELECT ItemNumber, CreatedOn, CreatedBy, Status, ApprovalStatus, ClosedOn, Supplier FROM Header ORDER BY ID";
// What the line-item reports read: every line with its item's columns.
const char* const kPlainLinesSql =
    "SELECT h.ItemNumber, h.Supplier, h.CreatedOn, h.ClosedOn, h.Status, d.ItemPN, d.ItemMFGPN, d.CostCenter, "
    "d.Qty, d.RQty, d.CPU, d.RecvHist FROM Header h INNER JOIN Details d ON d.ReqHeaderID = h.ID "
    "ORDER BY d.DetailID";

struct Folder {
  QTemporaryDir dir;
  QString data;
};

Folder& SqliteData() {
  static Folder* f = [] {
    auto* d = new Folder;
    d->data = d->dir.path();
    State().RetryLimit = 1;
    State().PreferredDateFormat = "MM/DD/YYYY";
    State().MonthFirstDates = true;
    CreateDataFolder(d->data);
    FillItems(d->data);
    FillLines(d->data);
    return d;
  }();
  return *f;
}

bench::ServedItems& ServerData() {
  return bench::ServeItems("bench_reports", [](const QString& folder) {
    CreateDataFolder(folder);
    FillItems(folder);
    FillLines(folder);
  });
}

bool ServerReady(benchmark::State& state) { return bench::ServerReady(state, ServerData()); }

// Arg 0: the items; arg 1: the line items with their items.
const char* PlainSql(const benchmark::State& state) { return state.range(0) == 0 ? kPlainSql : kPlainLinesSql; }
int PlainRows(const benchmark::State& state) { return state.range(0) == 0 ? kItems : 3 * kItems; }

void BM_PlainSqliteRead(benchmark::State& state) {
  const QByteArray path = QDir(SqliteData().data).filePath(kMainDb).toUtf8();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, PlainSql(state), -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
      ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rows != PlainRows(state)) state.SkipWithError("wrong row count");
  }
}

void BM_PlainServerRead(benchmark::State& state) {
  if (!ServerReady(state)) return;
  const QByteArray info = bench::PlainConnectionInfo(ServerData().data);
  for (auto _ : state) {
    PGconn* conn = PQconnectdb(info.constData());
    PGresult* res = PQexec(conn, PlainSql(state));
    const int rows = PQresultStatus(res) == PGRES_TUPLES_OK ? PQntuples(res) : -1;
    for (int r = 0; r < rows; ++r) benchmark::DoNotOptimize(PQgetvalue(res, r, 0));
    PQclear(res);
    PQfinish(conn);
    if (rows != PlainRows(state)) state.SkipWithError("wrong row count");
  }
}

// One report of each family: the status listing (every open item), the
// supplier listing, the supplier, month and status counts; the cost centres
// (outstanding, and over a closing-date range), aging and lateness, the
// outstanding lines, the receipts of a day, a project's cost, a part's cost
// history and the cost totals by supplier, by month and supplier and by
// month and cost centre.
const int kFamilyMenus[] = {1, 7, 14, 17, 21, 20, 27, 22, 24, 29, 31, 32, 33, 35, 36, 37};

QString AnswerFor(int menu) {
  switch (menu) {
    case 31: return "03/14/2015";
    case 36: return "PROJECT 1";
    case 37: return "PART 1";
  }
  return "SUPPLIER 1";
}

void RunMenu(benchmark::State& state, const QString& folder) {
  const ReportEntry& entry = ReportCatalogue()[state.range(0) - 1];
  State().ActivePath = folder;
  const ReportAnswers answers{AnswerFor(int(state.range(0))), "01/01/2012", "12/31/2015"};
  for (auto _ : state) {
    const QStringList lines = BuildReportLines(entry, answers);
    if (lines.size() < 4) state.SkipWithError("no report");
    benchmark::DoNotOptimize(lines.size());
  }
}

void BM_ReportSqlite(benchmark::State& state) { RunMenu(state, SqliteData().data); }
void BM_ReportServer(benchmark::State& state) {
  if (ServerReady(state)) RunMenu(state, ServerData().data);
}

// The largest report: every open item.
const QStringList& Largest() {
  static const QStringList lines = [] {
    State().ActivePath = SqliteData().data;
    return BuildReportLines(ReportCatalogue()[0], {});
  }();
  return lines;
}

void BM_FillList(benchmark::State& state) {
  frmReports menu(nullptr);
  for (auto _ : state) {
    frmRepDisplay w(menu);
    w.List1->addItems(Largest());
    benchmark::DoNotOptimize(w.List1->count());
  }
}

void BM_Workbook(benchmark::State& state) {
  QTemporaryDir out;
  for (auto _ : state) {
    platform::Spreadsheet sheet([](const QString&) { return true; }, out.path());
    FillReportSheet(Largest(), sheet);
    sheet.SetVisible(true);
  }
}

void BM_PrintPage(benchmark::State& state) {
  QFile tpl(QStringLiteral(VELTRANE_SOURCE_DIR "/resources/templates/tblrpt.htm"));
  if (!tpl.open(QIODevice::ReadOnly)) return state.SkipWithError("no report template");
  const QString text = QString::fromUtf8(tpl.readAll());
  HostLines host;
  for (auto _ : state) benchmark::DoNotOptimize(FillReportPage(text, Largest(), host, {}).size());
}

void FamilyArgs(benchmark::internal::Benchmark* b) {
  for (int menu : kFamilyMenus) b->Arg(menu);
}

}  // namespace

BENCHMARK(BM_PlainSqliteRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportSqlite)->Apply(FamilyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainServerRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportServer)->Apply(FamilyArgs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrintPage)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
