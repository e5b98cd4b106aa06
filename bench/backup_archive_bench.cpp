// Whole-database work on a main database of 100,000 items (two lines each):
// the backup, beside a plain VACUUM INTO of the same file, the floor it
// stands on; and the archive run moving the third of the items closed
// before the cut-off, beside the backup (the goal is within three times it).
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   build-bench/bench/backup_archive_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "admin/backup_restore.h"
#include "archive/archive_run.h"
#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "common/sqlite_backend.h"
#include "common/sqlite_snapshot.h"
#include "schema/schema.h"
#include "support/bench_main.h"

using namespace veltrane;

namespace {

struct Folder {
  QTemporaryDir dir;
  QString data;
  QString pristine;  // the main database as made, to start each archive run from
  std::string error;
};

Folder& Data() {
  static std::unique_ptr<Folder> f;
  if (!f) {
    f = std::make_unique<Folder>();
    f->data = f->dir.filePath("data");
    f->pristine = f->dir.filePath("pristine.db");
    try {
      CreateDataFolder(f->data);
      const int items = bench::DataSize(100000, 200);
      Database db = Database::Open(QDir(f->data).filePath(kMainDb));
      Transaction unit(db);
      std::vector<QVariantList> headers;
      for (int i = 1; i <= items; ++i) {
        // Every third item closed before the cut-off of the run.
        const QString closedOn = i % 3 == 0 ? "01/10/2024" : "03/10/2024";
        headers.push_back({i, QString("PO%1").arg(i, 7, 10, QChar('0')), "O'NEIL SUPPLY", QString(60, 'n'), closedOn});
      }
      db.ExecuteMany(
          "INSERT INTO Header (ID, ItemType, ItemNumber, Supplier, Notes1, Status, ClosedOn) "
          "VALUES (?, 'PURCHASE ORDER', ?, ?, ?, 'CLOSED', ?)",
          headers);
      std::vector<QVariantList> lines;
      for (int i = 1; i <= items; ++i) {
        for (int l = 1; l <= 2; ++l) lines.push_back({i, l, "Part " + QString::number(l), "2", "100.00"});
      }
      db.ExecuteMany(
          "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, Desc1, Qty, CPU) VALUES (?, ?, 'GENERAL ITEM', ?, ?, "
          "?)",
          lines);
      unit.Commit();
      Database::CloseConnections();
      SnapshotSqliteFile(QDir(f->data).filePath(kMainDb), f->pristine, QString());
    } catch (const std::exception& e) { f->error = std::string("no data folder: ") + e.what(); }
  }
  return *f;
}

bool Use(benchmark::State& state) {
  Folder& f = Data();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return false;
  }
  State().ActivePath = f.data;
  State().HostLogPath = f.dir.path();
  State().UserName = "Dana Reyes";
  return true;
}

void BM_PlainVacuumInto(benchmark::State& state) {
  if (!Use(state)) return;
  const QString target = Data().dir.filePath("plain.db");
  for (auto _ : state) {
    QFile::remove(target);
    SqliteVacuumInto(QDir(Data().data).filePath(kMainDb), target);
  }
}
BENCHMARK(BM_PlainVacuumInto)->Unit(benchmark::kMillisecond);

void BM_Backup(benchmark::State& state) {
  if (!Use(state)) return;
  const QString backup = Data().dir.filePath("backup");
  QDir().mkpath(backup);
  try {
    MainFileLayout();
    for (auto _ : state) BackupMainDatabase(Data().data, backup);
  } catch (const std::exception& e) { state.SkipWithError(e.what()); }
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond);

// A third of the items move; each run starts from the database as made.
void BM_ArchiveRun(benchmark::State& state) {
  if (!Use(state)) return;
  const QString main = QDir(Data().data).filePath(kMainDb);
  try {
    MainFileLayout();
    for (auto _ : state) {
      state.PauseTiming();
      Database::CloseConnections();
      SqliteLoadInto(Data().pristine, main);
      AdvanceClock(1000);
      state.ResumeTiming();
      const ArchiveRunResult result = RunArchive(QDate(2024, 1, 31), "01/31/2024");
      state.PauseTiming();
      if (result.items != bench::DataSize(100000, 200) / 3) {
        state.SkipWithError("not every item closed before the cut-off moved");
        break;
      }
      QFile::remove(result.file);
      state.ResumeTiming();
    }
  } catch (const std::exception& e) { state.SkipWithError(e.what()); }
}
BENCHMARK(BM_ArchiveRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SetClock(QDateTime(QDate(2024, 2, 1), QTime(15, 30, 45)));
  bench::ReportRatio("BM_Backup", "BM_PlainVacuumInto", "backup over its floor");
  bench::ReportRatio("BM_ArchiveRun", "BM_Backup", "archive of a third / backup of all (goal <= 3)");
  return bench::RunBenchmarks(argc, argv);
}
