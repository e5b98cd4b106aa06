#pragma once
// The editor's four pick lists (payment terms, shipping method, freight on
// board, code) in the main database and the maintenance add-in's project
// list in its tTasks.mdb: reading them, adding a value and deleting one.
// Values are stored trimmed and upper case; comparisons ignore letter case.

#include <QString>
#include <QStringList>
#include <vector>

namespace veltrane {

class Database;

enum LookupListKind {
  kLookupPaymentTerms = 1,
  kLookupShipMethod = 2,
  kLookupFOB = 3,
  kLookupCode = 4,
  kLookupProject = 5,
};

struct LookupList {
  int kind;
  const char* code;        // "PT", "SM", "FO", "CD", "PJ"
  const char* name;        // as messages name it ("Payment Terms" ...)
  const char* table;       // list table
  const char* field;       // its one column
  const char* query;       // saved query the lookup window lists
  const char* inUseTable;  // where a value in use is found
  const char* inUseField;
  int maxLength;  // entry limit of the lookup window
};

// nullptr outside 1..5.
const LookupList* LookupListOf(int kind);
// The kind of a lookup code ("PT" -> 1); 0 for any other code.
int LookupKindOfCode(const QString& code);

// The database file that holds the list: TWXMAIN.MDB in the active data
// folder, or tTasks.mdb in the maintenance add-in's data folder (empty when
// that add-in is absent).
QString LookupDbPath(int kind);

// The values of the list in stored order, each upper-cased and trimmed.
// Throws DbError on failure (the callers run it under their retry).
QStringList ReadLookupValues(int kind);
// The same, read from the list's database already open in `db`.
QStringList ReadLookupValues(Database& db, int kind);

// The rows of a saved query (a view) of a database file, each row's values
// as text, with the column names in `columns`. The query is one of the
// lists' own saved queries, named by the program; any other name is refused.
// Throws DbError on failure.
std::vector<QStringList> ReadSavedQuery(const QString& dbPath, const QString& query, QStringList* columns);

// Whether this user may add to and delete from the lists: administrators and
// super users always, access level 1 when the permission switch K2 is on,
// nobody else.
bool MayEditLookups();

enum class LookupChange { Done, Duplicate, InUse, NotFound, NotAllowed, Failed };

// Adds the value (trimmed, upper-cased, apostrophes as back-quotes) unless the list already holds it in
// any letter case. NotAllowed (and nothing opened) when the user may not
// edit lists; Failed after the retries (RM183, reported).
LookupChange AddLookupRow(int kind, const QString& value);

// Deletes the list rows equal to the value (any letter case). With
// USECONSTRAINTS on, a value that any item uses (any status; for projects an
// Assoc row) is refused as InUse. NotFound when no row held the value (another
// user deleted it meanwhile). Failed after the retries (RM193, reported).
LookupChange DeleteLookupRows(int kind, const QString& value);

}  // namespace veltrane
