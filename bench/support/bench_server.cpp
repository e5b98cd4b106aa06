/*
 * Starts and stops a private PostgreSQL server through a script and puts data folders on it. The
 * first BenchServer::Get runs the script, and its outcome is kept for the whole program.
 * ServeItems asks that server for a database, points a temporary folder at it and fills it once
 * per name, keeping any failure as text. Benchmarks then call ServerReady, which turns such a
 * failure into a skip.
 */
#include "support/bench_server.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <memory>
#include <stdexcept>

#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "platform/host_secrets.h"

namespace veltrane::bench {

namespace {
// scripts/pg-test-server gives its server this port, on a socket in its folder.
constexpr int kPort = 5433;
const char* const kUser = "veltrane";

QString Script() { return QStringLiteral(VELTRANE_SOURCE_DIR "/scripts/pg-test-server"); }

// Runs the script; its error output when it fails, "" when it succeeds.
QString RunScript(const QStringList& args) {
  QProcess p;
  p.start(Script(), args);
  // A script that never started has no error output to read, so this case has its own text.
  if (!p.waitForStarted()) return "cannot run " + Script();
  p.waitForFinished(120000);
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
  const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  // A silent failure is named by its arguments, as in "pg-test-server stop /tmp/x failed".
  return err.isEmpty() ? "pg-test-server " + args.join(' ') + " failed" : err;
}
}  // namespace

namespace {
std::unique_ptr<BenchServer>& TheServer() {
  static std::unique_ptr<BenchServer> server;
  return server;
}
}  // namespace

BenchServer& BenchServer::Get() {
  // A server that failed to start still fills the holder, so the start is not tried again.
  if (!TheServer()) TheServer().reset(new BenchServer);
  return *TheServer();
}

void BenchServer::StopIfStarted() {
  if (TheServer()) TheServer()->Stop();
}

BenchServer::BenchServer() {
  // Under /tmp itself, not a private temporary folder: as root the script
  // runs the server as the postgres account, which must reach the folder.
  dir_ = QString("/tmp/veltrane-bench-pg-%1").arg(getpid());
  const QString error = RunScript({"start", dir_});
  running_ = error.isEmpty();
  // Set after a good start too, but read only when running_ is false.
  error_ = "no PostgreSQL server: " + error.toStdString();
  QFile password(QDir(dir_).filePath("password"));
  if (running_ && password.open(QIODevice::ReadOnly)) password_ = QString::fromUtf8(password.readAll()).trimmed();
  // Stop() would return at once here because running_ is false, so the script is called directly
  // to clear up a failed start.
  if (!running_) RunScript({"stop", dir_});
}

BenchServer::~BenchServer() { Stop(); }

void BenchServer::ServeFolder(const QString& folder, const QString& name) {
  if (!running_) throw std::runtime_error(error_);
  // Named variables keep the bytes alive while the pointers in values are in use.
  const QByteArray host = dir_.toUtf8(), port = QByteArray::number(kPort), password = password_.toUtf8();
  const char* keys[] = {"host", "port", "user", "dbname", "password", nullptr};
  // Connects to the "postgres" database, since the new one does not exist yet. A host that begins
  // with a slash is taken by libpq as a socket folder.
  const char* values[] = {host.constData(), port.constData(), kUser, "postgres", password.constData(), nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 0);
  std::string message;
  if (PQstatus(conn) == CONNECTION_OK) {
    // The name goes in unquoted and PostgreSQL folds it to lower case, while the server file keeps
    // it as given, so it must be a plain lower-case identifier.
    PGresult* res = PQexec(conn, ("CREATE DATABASE " + name + " TEMPLATE veltrane_template").toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COMMAND_OK) message = PQerrorMessage(conn);
    PQclear(res);
  } else {
    message = PQerrorMessage(conn);
  }
  // Needed after a failed connection too; the error text was copied before this frees it.
  PQfinish(conn);
  if (!message.empty()) throw std::runtime_error("server: " + message);

  ServerConfig config;
  config.host = dir_;
  config.port = kPort;
  config.database = name;
  config.user = kUser;
  QDir().mkpath(folder);
  WriteServerFile(folder, config);
  platform::SetSharedDatabasePassword(password_);
}

void BenchServer::Stop() {
  if (!running_) return;
  // Cleared first, so a later call, the destructor's included, returns at once.
  running_ = false;
  Database::CloseConnections();
  RunScript({"stop", dir_});
}

ServedItems& ServeItems(const QString& name, const std::function<void(const QString& folder)>& fill) {
  static std::map<QString, ServedItems*> served;
  // A reference to the map's slot: null on the first call for a name, and set for later calls by
  // the assignment below.
  ServedItems*& items = served[name];
  // A later call ignores its fill, even when the first attempt failed.
  if (items) return *items;
  items = new ServedItems;
  items->data = items->dir.filePath("data");
  try {
    BenchServer::Get().ServeFolder(items->data, name);
    fill(items->data);
  } catch (const std::exception& e) { items->error = std::string("no items on the server: ") + e.what(); }
  return *items;
}

bool ServerReady(benchmark::State& state, const ServedItems& items) {
  // Checked first, since without a server items.error would only wrap the same reason in a longer
  // text.
  if (!BenchServer::Get().Running()) {
    state.SkipWithError(BenchServer::Get().Error());
    return false;
  }
  if (!items.error.empty()) {
    state.SkipWithError(items.error.c_str());
    return false;
  }
  return true;
}

QByteArray PlainConnectionInfo(const QString& dataFolder) {
  // The folder must have been served already, as the result is used without a test.
  const auto config = ReadServerFile(dataFolder);
  // The password is the script's: hexadecimal digits, nothing to quote.
  return QString("host=%1 port=%2 user=%3 dbname=%4 password=%5 options='-c search_path=%6,public'")
      .arg(config->host)
      .arg(config->port)
      .arg(config->user, config->database, BenchServer::Get().Password(),
           ServerSchemaFor(QDir(dataFolder).filePath(kMainDb)))
      .toUtf8();
}

}  // namespace veltrane::bench
