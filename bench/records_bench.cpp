// The writes every save makes: the requisition counter's advance, and a
// whole save of a header with three lines in one unit of work (the counter
// advanced under the proposed number, the Header row, three Details rows);
// and the two writes that follow it on the road, the conversion into a
// purchase order and a receipt of its lines. Each on a SQLite data folder
// (WAL) and on a data folder kept on a private PostgreSQL server over a
// local socket, with its round trips counted.
//
//   cmake -B build-bench -DCMAKE_BUILD_TYPE=Release -DVELTRANE_BENCH=ON && cmake --build build-bench
//   build-bench/bench/records_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// The figure is the median of the repetitions; BM_PlainSqliteSave is the
// floor the SQLite save stands on. The ratios at the end set the SQLite save
// against that floor and each server run against its SQLite run. The server runs are skipped
// with the reason when no server can be started (PostgreSQL not installed).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "approval/workflow.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "receiving/receipts.h"
#include "records/item_numbering.h"
#include "records/item_types.h"
#include "schema/schema.h"
#include "support/bench_main.h"
#include "support/bench_server.h"

using namespace veltrane;

namespace {

enum class Where { File, Server };

struct Folder {
  QTemporaryDir dir;
  QString data;
  std::string error;  // "no data folder: <why>" when it could not be made
};

// The data folder of each back end, made on first use.
Folder& DataFolder(Where where) {
  static std::unique_ptr<Folder> folders[2];
  std::unique_ptr<Folder>& f = folders[where == Where::Server];
  if (!f) {
    f = std::make_unique<Folder>();
    f->data = f->dir.filePath("data");
    try {
      if (where == Where::Server) bench::BenchServer::Get().ServeFolder(f->data, "bench_records");
      CreateDataFolder(f->data);
    } catch (const std::exception& e) { f->error = std::string("no data folder: ") + e.what(); }
  }
  return *f;
}

// Points the program at the back end's data folder; false (the benchmark
// skipped with the reason) when there is none.
bool UseFolder(benchmark::State& state, Where where) {
  if (where == Where::Server && !bench::BenchServer::Get().Running()) {
    state.SkipWithError(bench::BenchServer::Get().Error());
    return false;
  }
  Folder& f = DataFolder(where);
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return false;
  }
  State().ActivePath = f.data;
  State().HostLogPath = f.dir.path();
  State().UserName = "Dana Reyes";
  State().RetryLimit = 1;
  return true;
}

// The numbers a user saving one new requisition after another is proposed:
// the counter's next free number, then each time the one after the number
// the last save took.
class Proposals {
 public:
  Proposals() : prefix_(GetNumberPrefix(kTypeRequisition)), next_(prefix_ + GetNextNumber(kTypeRequisition)) {}
  bool Valid() const { return next_.size() > prefix_.size(); }
  const QString& Next() const { return next_; }
  void Taken(const QString& number) {
    next_ = prefix_ + QString::number(number.mid(prefix_.size()).toLongLong() + 1).rightJustified(7, '0');
  }

 private:
  QString prefix_;
  QString next_;
};

void BM_CounterAdvance(benchmark::State& state, Where where) {
  if (!UseFolder(state, where)) return;
  Proposals proposals;
  if (!proposals.Valid()) return state.SkipWithError("no number proposed");
  bench::TripCount trips(state, where == Where::Server);
  for (auto _ : state) {
    QString assigned;
    if (!IncrementReqCounter(proposals.Next(), &assigned)) return state.SkipWithError("the counter did not advance");
    if (assigned != proposals.Next()) return state.SkipWithError("a proposal was bumped");
    proposals.Taken(assigned);
  }
}

// One save of a new requisition with three lines, as the editor writes it:
// one unit of work on the main database, in which the counter's advance
// (its own unit, nested) and the rows commit together. Its texts are
// QStrings, as the editor's fields hold them.
bool SaveRequisition(const QString& proposal, QString* assigned) {
  bool advanced = false;
  const bool ok = RetryWrite(QStringLiteral("BENCH"), QStringLiteral("Update Failed"), [&] {
    Database db = OpenMainDb();
    Transaction unit(db);
    advanced = IncrementReqCounter(proposal, assigned);
    if (!advanced) return;
    const QString now = QStringLiteral("06/14/2024 10:32:05 AM");
    db.Execute(
        QStringLiteral(
            "INSERT INTO Header (ItemType, ItemNumber, Supplier, SAddress1, SCity, SState, SZip, SCountry, STele, "
            "SAttention, BillTo, BAddress1, BCity, BState, BZip, ShipTo, HAddress1, HCity, HState, HZip, "
            "DeliverToName, DeliverToTele, Status, ApprovalStatus, PaymentTerms, ShippingMethod, FOB, Code, "
            "DateNeeded, Tax, TaxRate, ShipSameBill, Notes1, CreatedBy, CreatedOn, LastUpdatedBy, LastUpdatedOn, "
            "MiscCost, PTY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("REQUISITION"),
         *assigned,
         QStringLiteral("NORTHWIND INDUSTRIAL SUPPLY"),
         QStringLiteral("1400 COMMERCE WAY"),
         QStringLiteral("SPRINGFIELD"),
         QStringLiteral("IL"),
         QStringLiteral("62701"),
         QStringLiteral("USA"),
         QStringLiteral("217-555-0142"),
         QStringLiteral("ORDER DESK"),
         QStringLiteral("CITY WATER WORKS"),
         QStringLiteral("300 MAIN STREET"),
         QStringLiteral("SPRINGFIELD"),
         QStringLiteral("IL"),
         QStringLiteral("62701"),
         QStringLiteral("CITY WATER WORKS"),
         QStringLiteral("12 PLANT ROAD"),
         QStringLiteral("SPRINGFIELD"),
         QStringLiteral("IL"),
         QStringLiteral("62702"),
         QStringLiteral("Dana Reyes"),
         QStringLiteral("217-555-0100"),
         QStringLiteral("OPEN"),
         QStringLiteral("NOT APPROVED"),
         QStringLiteral("NET 30"),
         QStringLiteral("UPS GROUND"),
         QStringLiteral("DESTINATION"),
         QStringLiteral("MAINT"),
         QStringLiteral("07/01/2024"),
         1,
         QStringLiteral("6.25"),
         0,
         QStringLiteral("DELIVER TO RECEIVING DOCK 3."),
         QStringLiteral("Dana Reyes"),
         now,
         QStringLiteral("Dana Reyes"),
         now,
         QStringLiteral("0.00"),
         QStringLiteral("")});
    const qint64 id = db.LastInsertId();
    // The lines in one step, as the editor's save writes them.
    std::vector<QVariantList> lines;
    for (int line = 1; line <= 3; ++line) {
      lines.push_back({id, line, QStringLiteral("GENERAL ITEM"), QStringLiteral(""), QString("GEN-%1").arg(line),
                       QStringLiteral("GASKET, FLANGE, 4 IN., EPDM"),
                       line == 1 ? QStringLiteral("SEE ATTACHED SCOPE OF WORK") : QStringLiteral(""),
                       QString::number(line * 4) + QStringLiteral(".0"), QStringLiteral("EA"), QStringLiteral("12.50"),
                       QStringLiteral("4100"), QStringLiteral("0.0"), QStringLiteral("M")});
    }
    db.ExecuteMany(
        QStringLiteral(
            "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Desc1, Desc2, Desc3, Desc4, "
            "Qty, UOM, CPU, Curr, CostCenter, RQty, VM, RecvHist) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?, 'USD', ?, ?, ?, '')"),
        lines);
    unit.Commit();
  });
  return ok && advanced;
}

void BM_SaveHeaderAndThreeLines(benchmark::State& state, Where where) {
  if (!UseFolder(state, where)) return;
  Proposals proposals;
  if (!proposals.Valid()) return state.SkipWithError("no number proposed");
  bench::TripCount trips(state, where == Where::Server);
  for (auto _ : state) {
    QString assigned;
    if (!SaveRequisition(proposals.Next(), &assigned)) return state.SkipWithError("the save failed");
    if (assigned != proposals.Next()) return state.SkipWithError("a proposal was bumped");
    proposals.Taken(assigned);
  }
}

// A new requisition turned into a purchase order, as an approval does: the
// next order number drawn and the item, its links and requests moved to it
// in one unit. The requisition is saved with the clock stopped.
void BM_ConvertToOrder(benchmark::State& state, Where where) {
  if (!UseFolder(state, where)) return;
  Proposals proposals;
  if (!proposals.Valid()) return state.SkipWithError("no number proposed");
  bench::TripCount trips(state, where == Where::Server);
  for (auto _ : state) {
    QString assigned;
    bool saved = false;
    trips.Untimed([&] {
      saved = SaveRequisition(proposals.Next(), &assigned);
      if (saved) proposals.Taken(assigned);
    });
    if (!saved) return state.SkipWithError("the save failed");
    if (ConvertRequisitionToPO(assigned, false).outcome != ConversionOutcome::Converted) {
      return state.SkipWithError("the conversion failed");
    }
  }
}

// A receipt of every line of a new three-line order, as the receiving
// window saves it: the order's lines read, then the received quantities and
// one history line each written in one unit after the check that nobody
// received meanwhile. The order is made with the clock stopped.
void BM_ReceiptSave(benchmark::State& state, Where where) {
  if (!UseFolder(state, where)) return;
  Proposals proposals;
  if (!proposals.Valid()) return state.SkipWithError("no number proposed");
  bench::TripCount trips(state, where == Where::Server);
  const QString stamp = QStringLiteral("06/15/2024 09:12:44 AM");
  for (auto _ : state) {
    QString order;
    trips.Untimed([&] {
      QString assigned;
      if (!SaveRequisition(proposals.Next(), &assigned)) return;
      proposals.Taken(assigned);
      const Conversion c = ConvertRequisitionToPO(assigned, false);
      if (c.outcome == ConversionOutcome::Converted) order = c.poNumber;
    });
    if (order.isEmpty()) return state.SkipWithError("no order to receive");
    const std::optional<ReceivingOrder> loaded = LoadReceivingOrder(order);
    if (!loaded) return state.SkipWithError("the order did not load");
    std::vector<ReceiptRow> rows;
    for (const ReceivingLine& line : loaded->lines) {
      rows.push_back(
          {line.detailId, line.qty, line.rqty, QStringLiteral("1"), line.history, QStringLiteral("PL-7"), line.rqty});
    }
    const ReceiptOutcome out = WriteReceipt(order, loaded->approvalStatus, rows, ReceiptCommand::Save, stamp);
    if (out.result != ReceiptWrite::Written) return state.SkipWithError("the receipt was not written");
  }
}

// The floor under the SQLite figures: the same statements of one save on a
// connection of its own, prepared once and held open (WAL, synchronous
// NORMAL, as the program's connections run), with no layer, retry or Qt
// conversions between.
void BM_PlainSqliteSave(benchmark::State& state) {
  QTemporaryDir dir;
  const QString data = dir.filePath("data");
  CreateDataFolder(data);
  sqlite3* db = nullptr;
  sqlite3_open_v2(QDir(data).filePath(kMainDb).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  auto prepare = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError("a statement did not prepare");
    }
    return stmt;
  };
  sqlite3_stmt* counter = prepare("SELECT ReqCounter FROM Counters LIMIT 1");
  sqlite3_stmt* prefix = prepare("SELECT ReqPrefix FROM Prefixes LIMIT 1");
  sqlite3_stmt* taken = prepare("SELECT ItemNumber FROM Header WHERE ItemNumber = ? LIMIT 1");
  sqlite3_stmt* advance = prepare("UPDATE Counters SET ReqCounter = ?");
  sqlite3_stmt* header = prepare(
      "INSERT INTO Header (ItemType, ItemNumber, Supplier, SAddress1, SCity, SState, SZip, SCountry, STele, "
      "SAttention, BillTo, BAddress1, BCity, BState, BZip, ShipTo, HAddress1, HCity, HState, HZip, "
      "DeliverToName, DeliverToTele, Status, ApprovalStatus, PaymentTerms, ShippingMethod, FOB, Code, "
      "DateNeeded, Tax, TaxRate, ShipSameBill, Notes1, CreatedBy, CreatedOn, LastUpdatedBy, LastUpdatedOn, "
      "MiscCost, PTY) VALUES ('REQUISITION', ?, 'NORTHWIND INDUSTRIAL SUPPLY', '1400 COMMERCE WAY', "
      "'SPRINGFIELD', 'IL', '62701', 'USA', '217-555-0142', 'ORDER DESK', 'CITY WATER WORKS', '300 MAIN STREET', "
      "'SPRINGFIELD', 'IL', '62701', 'CITY WATER WORKS', '12 PLANT ROAD', 'SPRINGFIELD', 'IL', '62702', "
      "'Dana Reyes', '217-555-0100', 'OPEN', 'NOT APPROVED', 'NET 30', 'UPS GROUND', 'DESTINATION', 'MAINT', "
      "'07/01/2024', 1, '6.25', 0, 'DELIVER TO RECEIVING DOCK 3.', 'Dana Reyes', '06/14/2024 10:32:05 AM', "
      "'Dana Reyes', '06/14/2024 10:32:05 AM', '0.00', '')");
  sqlite3_stmt* detail = prepare(
      "INSERT INTO Details (ReqHeaderID, LineItem, ItemType, ItemPN, ItemMFGPN, Desc1, Desc2, Desc3, Desc4, "
      "Qty, UOM, CPU, Curr, CostCenter, RQty, VM, RecvHist) VALUES (?, ?, 'GENERAL ITEM', '', 'GEN', "
      "'GASKET, FLANGE, 4 IN., EPDM', '', '', '', '4.0', 'EA', '12.50', 'USD', '4100', '0.0', 'M', '')");
  auto run = [&](sqlite3_stmt* stmt) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {}
    sqlite3_reset(stmt);
  };
  qint64 next = 1;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    run(counter);
    run(prefix);
    const QByteArray number = "RQ" + QByteArray::number(next).rightJustified(7, '0');
    sqlite3_bind_text(taken, 1, number.constData(), -1, SQLITE_TRANSIENT);
    run(taken);
    sqlite3_bind_text(advance, 1, QByteArray::number(++next).rightJustified(7, '0').constData(), -1, SQLITE_TRANSIENT);
    run(advance);
    sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
    run(header);
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
    for (int line = 1; line <= 3; ++line) {
      sqlite3_bind_int64(detail, 1, id);
      sqlite3_bind_int(detail, 2, line);
      run(detail);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  for (sqlite3_stmt* stmt : {counter, prefix, taken, advance, header, detail}) sqlite3_finalize(stmt);
  sqlite3_close(db);
}

BENCHMARK_CAPTURE(BM_CounterAdvance, sqlite, Where::File)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CounterAdvance, server, Where::Server)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveHeaderAndThreeLines, sqlite, Where::File)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveHeaderAndThreeLines, server, Where::Server)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSqliteSave)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConvertToOrder, sqlite, Where::File)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ConvertToOrder, server, Where::Server)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReceiptSave, sqlite, Where::File)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReceiptSave, server, Where::Server)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::ReportRatio("BM_SaveHeaderAndThreeLines/sqlite", "BM_PlainSqliteSave", "save on SQLite (goal <= 1.5)");
  bench::ReportRatio("BM_CounterAdvance/server", "BM_CounterAdvance/sqlite", "counter advance, server/SQLite");
  bench::ReportRatio("BM_SaveHeaderAndThreeLines/server", "BM_SaveHeaderAndThreeLines/sqlite", "save, server/SQLite");
  bench::ReportRatio("BM_ConvertToOrder/server", "BM_ConvertToOrder/sqlite", "conversion, server/SQLite");
  bench::ReportRatio("BM_ReceiptSave/server", "BM_ReceiptSave/sqlite", "receipt, server/SQLite");
  return bench::RunBenchmarks(argc, argv);
}
