#pragma once
// A client-side copy of some tables of a server-backed main database.
//
// Statements in the Access dialect (users' report SQL, archived copies) run
// only on SQLite connections, with the dialect's functions and the read-only
// authorizer. For a data folder on the server, the tables a statement names
// are copied into an SQLite file of the program's own layout (views
// included), so the statement reads the same rows, through the same
// functions, on both back ends.
//
// The copy reads every table inside one read-only, repeatable-read server
// transaction: the tables agree with one another as of one moment, and the
// copy neither takes nor waits for the writers' lock. The file lives in the
// user's cache folder (never in the data folder, which other workstations
// share) and is removed when the last holder of the snapshot lets it go.

#include <QString>
#include <QStringList>
#include <memory>

namespace veltrane {

class ServerSnapshot {
 public:
  explicit ServerSnapshot(QString path) : path_(std::move(path)) {}
  ~ServerSnapshot();
  ServerSnapshot(const ServerSnapshot&) = delete;
  ServerSnapshot& operator=(const ServerSnapshot&) = delete;
  // The SQLite file, for Database::OpenReadOnly.
  QString Path() const { return path_; }

 private:
  QString path_;
};

// Where snapshots are made: veltrane/snapshots in the user's cache folder.
QString SnapshotFolder();

// The names a statement may read: every word of it (bracketed names
// included), upper-cased, each once. A word that only looks like a table name
// (inside a literal, say) copies one table too many, never one too few.
QStringList NamesInStatement(const QString& statement);

// Copies the tables among `names` of the server-backed main database
// `serverDbPath` into a new SQLite file in `folder` (SnapshotFolder() when
// empty), built with the program's main layout. A name of one of the
// layout's views copies the tables the view reads; names of neither are
// ignored (matched without regard to case). Tables not named stay empty.
// Throws DbError; a failed copy leaves no file behind.
std::shared_ptr<ServerSnapshot> TakeServerSnapshot(const QString& serverDbPath, const QStringList& names,
                                                   const QString& folder = QString());

}  // namespace veltrane
