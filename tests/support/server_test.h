#pragma once
// The suites that touch the main and settings databases run twice: on SQLite
// files and on the private PostgreSQL server that CTest starts
// (scripts/pg-test-server), whose socket VELTRANE_TEST_PG names.

#include <QString>

namespace veltrane::test {

// true on the server run.
bool OnServer();

// The password the test server asks for (scripts/pg-test-server draws one
// per start); empty on the SQLite run.
QString ServerPassword();

// On the server run: writes into `folder` (made if missing) a server file
// naming a fresh database of its own, copied from the server's template, so
// the data folder's main and settings databases live on the server, and
// hands the server's password over as the host environment's database
// password, as the host does. Does nothing on the SQLite run.
void UseServerIfAsked(const QString& folder);

// The test server's templates: made with the ICU root collation, or with the
// system's C.UTF-8 locale through libc, as a plain CREATE DATABASE makes one.
enum class ServerTemplate { Icu, Libc };

// On the server run: a fresh database on the test server, described by a
// server file written as `file` (any name), its password handed over as
// UseServerIfAsked does. Returns false on the SQLite run.
bool WriteFreshServerFile(const QString& file, ServerTemplate from = ServerTemplate::Icu);

// On the server run: drops the sort key's function of `folder`'s databases
// (and the indexes made with it) and from then on opens them as an account
// that owns their tables but may not define functions, as on a server whose
// administrator keeps that right. Does nothing on the SQLite run.
void UseAccountWithoutFunctionRight(const QString& folder);

// Takes the database away, as a deleted file: on the server its schema is
// dropped. Every later open of it fails.
void RemoveDatabase(const QString& path);

}  // namespace veltrane::test

// Skips a test that looks at the database files themselves.
#define SKIP_ON_SERVER(why)                                \
  do {                                                     \
    if (::veltrane::test::OnServer()) GTEST_SKIP() << why; \
  } while (0)
