#pragma once
// A private PostgreSQL server for the benchmarks that compare the server
// back end with SQLite: started on first use through scripts/pg-test-server
// in a folder of its own (listening only on a socket there), stopped when the
// program ends. Each data folder it serves gets a fresh database copied from
// the server's template.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>

namespace veltrane::bench {

class BenchServer {
 public:
  // The one server of this program, started on the first call.
  static BenchServer& Get();
  // Stops the server if it was started; the program's last step.
  static void StopIfStarted();
  ~BenchServer();
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  // false when the server could not be started (PostgreSQL not installed,
  // initdb failed ...); Error() says why.
  bool Running() const { return running_; }
  // "no PostgreSQL server: <why>", kept for the benchmarks' skip message.
  const char* Error() const { return error_.c_str(); }

  // Makes `folder` (made if missing) server-backed: writes its server file
  // naming a new database `name` on this server, and hands the server's
  // password over as the host environment's database password. Throws
  // std::runtime_error when the server is not running or refuses the
  // database.
  void ServeFolder(const QString& folder, const QString& name);

  // The password the server asks for (drawn by the script at its start).
  const QString& Password() const { return password_; }

  // Lets go of this thread's connections and stops the server; later calls
  // do nothing.
  void Stop();

 private:
  BenchServer();
  QString dir_;
  QString password_;
  std::string error_;
  bool running_ = false;
};

// A benchmark's items on the server: a data folder of its own, served as
// database `name` and filled by `fill`, made on first use. `error` says
// why, when the server or the items are missing.
struct ServedItems {
  QTemporaryDir dir;
  QString data;
  std::string error;
};
ServedItems& ServeItems(const QString& name, const std::function<void(const QString& folder)>& fill);

// false, and the benchmark skipped with the reason, when the items are
// not on a running server.
bool ServerReady(benchmark::State& state, const ServedItems& items);

// The libpq connection text of a served folder's main database, for the
// plain reads the benchmarks set beside the program's own.
QByteArray PlainConnectionInfo(const QString& dataFolder);

}  // namespace veltrane::bench
