// A bulk print run of 100 purchase orders, each with five lines, to a PDF
// file: every item filled into the shipped item template, laid out and
// printed as the bulk printing window prints it (no preview, no printer
// dialog). Each page prints as soon as it is made: the run is the work itself.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   build-bench/bench/bulk_print_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The counter "pages/s" is the run's pages per second.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/clock.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "platform/host_library.h"
#include "platform/platform_databases.h"
#include "printing/item_printout.h"
#include "printing/print_files.h"
#include "printing/ui/frm_bulk_print.h"
#include "printing/ui/frm_print.h"
#include "schema/schema.h"
#include "support/bench_main.h"

using namespace veltrane;

namespace {

const int kItems = bench::DataSize(100, 3);

struct Environment {
  QTemporaryDir dir;
  QString error;
};

// A data folder with the items, a host folder with its company lines and a
// program folder with the shipped templates, made once.
Environment& Env() {
  static std::unique_ptr<Environment> env;
  if (env) return *env;
  env = std::make_unique<Environment>();
  const QString root = env->dir.path();
  ProcessState& s = State();
  s.ActivePath = root + "/data";
  s.HostLogPath = root;
  s.HostInfoPath = root + "/host";
  s.ProgramPath = root + "/program";
  s.UserName = "Dana Reyes";
  s.RetryLimit = 1;
  s.PrintTableWidth = "660";
  s.LineNumberFormat = "00#";
  s.PreferredDateFormat = "MM/DD/YYYY";
  try {
    CreateDataFolder(s.ActivePath);
    QDir().mkpath(s.HostInfoPath);
    platform::CreateHostSystemDatabase(QDir(s.HostInfoPath).filePath(kHostSystemDb));
    QDir().mkpath(TemplateFolder());
    const QDir shipped(QStringLiteral(VELTRANE_SOURCE_DIR "/resources/templates"));
    for (const QString& name : shipped.entryList(QDir::Files)) {
      QFile::copy(shipped.filePath(name), TemplatePath(name));
    }
    Database db = OpenMainDb();
    Transaction unit(db);
    for (int i = 1; i <= kItems; ++i) {
      db.Execute(
          "INSERT INTO Header (ItemType, ItemNumber, Supplier, SAddress1, SCity, SState, SZip, BillTo, ShipTo, "
          "Status, ApprovalStatus, Tax, TaxRate, MiscCost, DateNeeded, Notes1) "
          "VALUES ('PURCHASE ORDER', ?, 'NORTHWIND INDUSTRIAL SUPPLY', '1400 COMMERCE WAY', 'SPRINGFIELD', "
          "'IL', '62701', 'CITY WATER WORKS', 'PLANT 2', 'OPEN', 'APPROVED', '1', '7.25', '15', '06/14/2024', "
          "'Deliver to the east dock before noon.')",
          {QStringLiteral("PO%1").arg(i, 7, 10, QChar('0'))});
      const qint64 id = db.LastInsertId();
      for (int line = 1; line <= 5; ++line) {
        db.Execute(
            "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemMFGPN, Qty, UOM, CPU, Desc1, CostCenter) "
            "VALUES (?, ?, 'GENERAL ITEM', ?, '4', 'EA', '12.75', 'Replacement part for pump station', 'MAINT')",
            {id, line, QStringLiteral("PART-%1").arg(line)});
      }
    }
    unit.Commit();
  } catch (const std::exception& e) { env->error = QString::fromUtf8(e.what()); }
  return *env;
}

void BM_BulkPrintToPdf(benchmark::State& state) {
  Environment& env = Env();
  if (!env.error.isEmpty()) return state.SkipWithError(env.error.toStdString().c_str());
  SetClock(QDateTime(QDate(2024, 6, 14), QTime(10, 0)));
  DefaultPrintTarget().outputFile = env.dir.filePath("bulk.pdf");
  frmBulkPrint window("ALL", "ALL");
  window.Command4_Click();
  State().AttachmentPrintMode = 0;
  State().BypassConfirmations = true;
  if (window.Selection().size() != kItems) return state.SkipWithError("the list does not hold the items");
  for (auto _ : state) window.Command10_Click();
  state.counters["pages/s"] = benchmark::Counter(double(kItems) * state.iterations(), benchmark::Counter::kIsRate);
}

// The fill alone: one item into the template, in memory.
void BM_FillItemTemplate(benchmark::State& state) {
  Environment& env = Env();
  if (!env.error.isEmpty()) return state.SkipWithError(env.error.toStdString().c_str());
  QFile file(TemplatePath(ItemTemplateName()));
  file.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(file.readAll());
  const HostLines host = ReadHostLines();
  const QString middle = QStringLiteral("PO%1").arg(kItems / 2 + 1, 7, 10, QChar('0'));
  for (auto _ : state) benchmark::DoNotOptimize(FillItemTemplate(text, middle, host, {}));
}

BENCHMARK(BM_BulkPrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FillItemTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
