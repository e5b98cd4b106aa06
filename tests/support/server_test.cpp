#include "support/server_test.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <stdexcept>

#include "common/database.h"
#include "common/pg_backend.h"

namespace veltrane::test {

namespace {
// The server listens on a socket in the folder VELTRANE_TEST_PG names, on the
// port scripts/pg-test-server gives it.
ServerConfig TestServer() {
  ServerConfig c;
  c.host = qEnvironmentVariable("VELTRANE_TEST_PG");
  c.port = 5433;
  c.user = "veltrane";
  return c;
}
}  // namespace

bool OnServer() { return !qEnvironmentVariableIsEmpty("VELTRANE_TEST_PG"); }

namespace {
// A new database copied from the server's template.
ServerConfig FreshDatabase() {
  static std::atomic<int> counter{0};
  ServerConfig c = TestServer();
  c.database = QString("t%1_%2").arg(getpid()).arg(++counter);
  const QByteArray info = QString("host=%1 port=%2 user=%3 dbname=postgres").arg(c.host).arg(c.port).arg(c.user).toUtf8();
  PGconn* conn = PQconnectdb(info.constData());
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("test server: " + message);
  }
  PGresult* res = PQexec(conn, ("CREATE DATABASE " + c.database + " TEMPLATE veltrane_template").toUtf8().constData());
  const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(res);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("test server: " + message);
  return c;
}
}  // namespace

void UseServerIfAsked(const QString& folder) {
  if (!OnServer()) return;
  QDir().mkpath(folder);
  WriteServerFile(folder, FreshDatabase());
}

bool WriteFreshServerFile(const QString& file) {
  if (!OnServer()) return false;
  WriteServerFileAs(file, FreshDatabase());
  return true;
}

void RemoveDatabase(const QString& path) {
  Database::CloseConnections();
  if (!Database::IsServerBacked(path)) {
    QFile::remove(path);
    return;
  }
  const auto config = ReadServerFile(QFileInfo(path).absolutePath());
  const QByteArray info = QString("host=%1 port=%2 user=%3 dbname=%4 options='-c client_min_messages=warning'")
                              .arg(config->host)
                              .arg(config->port)
                              .arg(config->user, config->database)
                              .toUtf8();
  PGconn* conn = PQconnectdb(info.constData());
  PQclear(PQexec(conn, ("DROP SCHEMA " + ServerSchemaFor(path) + " CASCADE").toUtf8().constData()));
  PQfinish(conn);
}

}  // namespace veltrane::test
