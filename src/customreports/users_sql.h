#pragma once
// Users' own report SQL: one statement in the Access dialect, read and never
// written.
//
// The statement runs on a connection of its own, opened read-only on the
// main database file (a snapshot of the tables it names when the data folder
// is on the server, common to both back ends), with the program's collation
// and the dialect's functions, under an authorizer that allows reads only: a
// write, ATTACH, PRAGMA or temporary object is refused when the statement is
// prepared, and so is a call of a function reports do not read with. Only
// one statement runs: anything but blanks and comments after its first ";"
// (outside literals, bracketed names and comments) is refused before
// anything is prepared, and the read-only connection refuses it again from
// what SQLite left after the statement it prepared.

#include <QString>
#include <memory>
#include <stdexcept>

#include "customreports/report_grid.h"
#include "customreports/server_snapshot.h"

namespace veltrane {

// A statement refused because it would do more than read: a second
// statement, a write, a function reports do not call.
struct UsersSqlRefused : std::runtime_error {
  explicit UsersSqlRefused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

struct UsersSqlResult {
  ReportGrid grid;
  // The server snapshot the statement read, kept until the output window
  // that shows the rows closes; empty for a data folder of files.
  std::shared_ptr<ServerSnapshot> snapshot;
};

// The statement without a closing ";", its comments (-- to the end of the
// line, /* */) and blanks at its ends; a comment becomes one blank. Refuses a
// second statement.
QString SingleStatement(const QString& accessSql);

// Runs the Access statement on the main database `mainDbPath` and returns
// its column names and the text of every cell. Throws UsersSqlRefused (the
// read-only guard's refusals among them), or DbError when the statement
// does not prepare or run.
UsersSqlResult RunUsersSql(const QString& mainDbPath, const QString& accessSql);

}  // namespace veltrane
