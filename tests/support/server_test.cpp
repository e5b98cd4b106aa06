#include "support/server_test.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <stdexcept>

#include "common/database.h"
#include "common/file_names.h"
#include "common/pg_backend.h"
#include "platform/host_secrets.h"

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

QString ServerPassword() {
  if (!OnServer()) return QString();
  QFile file(QDir(qEnvironmentVariable("VELTRANE_TEST_PG")).filePath("password"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("test server: its password file cannot be read");
  return QString::fromUtf8(file.readAll()).trimmed();
}

namespace {
// A connection of the tests' own to the test server, to the database named.
PGconn* ConnectAsTests(const ServerConfig& c, const QString& database) {
  const QByteArray host = c.host.toUtf8(), port = QByteArray::number(c.port), user = c.user.toUtf8(),
                   dbname = database.toUtf8(), password = ServerPassword().toUtf8();
  const char* keys[] = {"host", "port", "user", "dbname", "password", "options", nullptr};
  const char* values[] = {host.constData(),
                          port.constData(),
                          user.constData(),
                          dbname.constData(),
                          password.constData(),
                          "-c client_min_messages=warning",
                          nullptr};
  return PQconnectdbParams(keys, values, 0);
}
}  // namespace

namespace {
// A new database copied from the server's template.
ServerConfig FreshDatabase(ServerTemplate from = ServerTemplate::Icu) {
  static std::atomic<int> counter{0};
  ServerConfig c = TestServer();
  c.database = QString("t%1_%2").arg(getpid()).arg(++counter);
  PGconn* conn = ConnectAsTests(c, "postgres");
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("test server: " + message);
  }
  const QString templateName =
      from == ServerTemplate::Libc ? QStringLiteral("veltrane_template_libc") : QStringLiteral("veltrane_template");
  PGresult* res = PQexec(conn, ("CREATE DATABASE " + c.database + " TEMPLATE " + templateName).toUtf8().constData());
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
  platform::SetSharedDatabasePassword(ServerPassword());
}

bool WriteFreshServerFile(const QString& file, ServerTemplate from) {
  if (!OnServer()) return false;
  WriteServerFileAs(file, FreshDatabase(from));
  platform::SetSharedDatabasePassword(ServerPassword());
  return true;
}

void UseAccountWithoutFunctionRight(const QString& folder) {
  if (!OnServer()) return;
  Database::CloseConnections();
  ServerConfig config = *ReadServerFile(folder);
  PGconn* conn = ConnectAsTests(config, config.database);
  const QString main = ServerSchemaFor(kMainDb), settings = ServerSchemaFor(kSettingsDb);
  // Roles are the whole server's: made once, by whichever test comes first.
  // The password is the tests' own, drawn as hex digits. An identity's
  // sequence follows its table.
  const QString sql =
      "DROP FUNCTION IF EXISTS " + main + ".nocase_key(text) CASCADE; DROP FUNCTION IF EXISTS " + settings +
      ".nocase_key(text) CASCADE; "
      "DO $$ BEGIN CREATE ROLE veltrane_plain LOGIN; EXCEPTION WHEN OTHERS THEN NULL; END $$; "
      "SET password_encryption = 'md5'; ALTER ROLE veltrane_plain PASSWORD '" +
      ServerPassword() +
      "'; "
      "DO $$ DECLARE r record; BEGIN FOR r IN SELECT n.nspname, c.relname, c.relkind FROM pg_class c "
      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN ('" +
      main + "', '" + settings +
      "') AND c.relkind IN ('r', 'v') LOOP "
      "EXECUTE format('ALTER %s %I.%I OWNER TO veltrane_plain', CASE r.relkind WHEN 'v' THEN 'VIEW' ELSE 'TABLE' "
      "END, r.nspname, r.relname); END LOOP; END $$; "
      "ALTER SCHEMA " +
      main + " OWNER TO veltrane_plain; ALTER SCHEMA " + settings + " OWNER TO veltrane_plain; " +
      "REVOKE USAGE ON LANGUAGE sql FROM PUBLIC";
  PGresult* res = PQexec(conn, sql.toUtf8().constData());
  const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
  const std::string message = PQerrorMessage(conn);
  PQclear(res);
  PQfinish(conn);
  if (!ok) throw std::runtime_error("test server: " + message);
  config.user = "veltrane_plain";
  WriteServerFile(folder, config);
}

void RemoveDatabase(const QString& path) {
  Database::CloseConnections();
  if (!Database::IsServerBacked(path)) {
    QFile::remove(path);
    return;
  }
  const auto config = ReadServerFile(QFileInfo(path).absolutePath());
  PGconn* conn = ConnectAsTests(*config, config->database);
  PQclear(PQexec(conn, ("DROP SCHEMA " + ServerSchemaFor(path) + " CASCADE").toUtf8().constData()));
  PQfinish(conn);
}

}  // namespace veltrane::test
