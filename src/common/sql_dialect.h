#pragma once
// The Access SQL dialect on SQLite. Statements the program keeps in their
// Access form, and users' own report SQL, are rewritten by AccessSql() and run
// on connections where RegisterAccessFunctions() has installed the Access
// functions (IIf, Nz, Format, DateDiff ...). Dates inside SQL are Access date
// serials (days since 30 Dec 1899, REAL), so comparing, subtracting and
// ordering them behave as in Access.

#include <QString>

struct sqlite3;

namespace veltrane {

// Rewrites one Access statement into SQLite's dialect: "&" concatenation,
// #MM/DD/YYYY# literals, "*" and "?" wildcards in Like patterns, True/False,
// TOP n, DISTINCTROW, "Delete * from", [bracketed] names, "<>" etc.
QString AccessSql(const QString& accessSql);

// Installs the Access functions on a connection. Database::Open calls it for
// every connection it opens.
void RegisterAccessFunctions(sqlite3* db);

}  // namespace veltrane
