// The line editor's supplier-to-part picker: the whole inventory is read and
// put into the tree at every opening. 20,000 parts with two links each
// across 300 suppliers, read alone and read into the tree.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   QT_QPA_PLATFORM=offscreen build-bench/bench/part_picker_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "editor/ui/frm_add.h"
#include "lineitems/part_hierarchy.h"
#include "lineitems/ui/frm_generic_hier.h"
#include "lineitems/ui/frm_line_item.h"
#include "platform/platform_databases.h"
#include "support/bench_main.h"

using namespace veltrane;

namespace {

// Both sizes are fixed during static initialisation, before main runs, so they cannot depend on
// arguments parsed there.
const int kParts = bench::DataSize(20000, 200);
const int kSuppliers = bench::DataSize(300, 10);

struct BenchData {
  QTemporaryDir dir;
  QString inventoryDb;
  std::unique_ptr<frmAdd> editor;
  std::unique_ptr<frmLineItem> line;
};

// The first benchmark to call this pays for the fill, outside its timed loop; later calls reuse
// the data. The object is never deleted, so its widgets are not torn down after main has ended.
BenchData& Data() {
  static BenchData* data = [] {
    auto* d = new BenchData;
    // BuildHierarchy takes no path, so the process state must name this folder before a picker is
    // built.
    State().InventoryDataPath = d->dir.path();
    State().RetryLimit = 1;
    d->inventoryDb = QDir(d->dir.path()).filePath(kInventoryDb);
    platform::CreateInventoryDatabase(d->inventoryDb);
    Database db = Database::Open(d->inventoryDb);
    Transaction unit(db);
    for (int i = 0; i < kParts; ++i) {
      // Zero padding makes text order match number order: 42 gives P-000042.
      const QString item = "P-" + QString::number(i).rightJustified(6, '0');
      db.Execute(
          "INSERT INTO tItems (Item, \"Desc\", ACTIVE, UnitofMeasure, Currency, UseWHCC, costcenter) "
          "VALUES (?, ?, ?, 'EA', 'USD', 'NO', 'MAINT')",
          {item, "PART NUMBER " + QString::number(i), i % 50 ? "YES" : "CON"});
      // Parts 0, 40, 80 and so on get no links: 500 of 20,000, which leaves 39,000 links.
      if (i % 40 == 0) continue;  // some parts nobody supplies
      for (int link = 0; link < 2; ++link) {
        // The two suppliers lie 7 apart modulo kSuppliers, so with 300 or 10 suppliers they
        // differ: part 299 gets suppliers 299 and 6. Both links of a part share one Active value,
        // "0" when its number divides by 90.
        db.Execute("INSERT INTO MfgVend (mItem, CompName, Type, CPU, OrgPartNo, Active) VALUES (?, ?, ?, ?, ?, ?)",
                   {item, "SUPPLIER " + QString::number((i + link * 7) % kSuppliers), link + 1,
                    QString::number(1 + i % 300) + ".25", item + "-" + QString::number(link), i % 90 ? "1" : "0"});
      }
    }
    unit.Commit();
    d->editor = std::make_unique<frmAdd>(nullptr);
    d->line = std::make_unique<frmLineItem>(d->editor.get());
    return d;
  }();
  return *data;
}

void BM_ReadPartHierarchy(benchmark::State& state) {
  BenchData& d = Data();
  for (auto _ : state) {
    // Opening the database is part of the measured time.
    Database db = Database::Open(d.inventoryDb);
    benchmark::DoNotOptimize(ReadPartHierarchy(db));
  }
}
BENCHMARK(BM_ReadPartHierarchy)->Unit(benchmark::kMillisecond);

void BM_BuildPickerTree(benchmark::State& state) {
  BenchData& d = Data();
  // Constructed once outside the loop, so only the rebuilding of the tree is timed.
  frmGenericHier picker(d.line.get());
  for (auto _ : state) picker.BuildHierarchy();
  // Read after the loop, so this is the tree as the last build left it.
  state.counters["nodes"] = picker.TV1->Count();
}
BENCHMARK(BM_BuildPickerTree)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
