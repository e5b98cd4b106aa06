#pragma once
// The Access SQL dialect on SQLite. Statements the program keeps in their
// Access form, and users' own report SQL, are rewritten by AccessSql() and run
// on connections where RegisterAccessFunctions() has installed the Access
// functions (IIf, Nz, Format, DateDiff ...). Dates inside SQL are Access date
// serials (days since 30 Dec 1899, REAL), so comparing, subtracting and
// ordering them behave as in Access. The rewriter is sql_rewriter.cpp, the
// functions sql_functions.cpp.

#include <QString>

struct sqlite3;

namespace veltrane {

// Rewrites one Access statement into SQLite's dialect: "&" concatenation,
// #MM/DD/YYYY# literals, True/False, TOP n [PERCENT], DISTINCTROW,
// "Delete * from", [bracketed] names, Switch(), bare Now. Like patterns need
// no rewrite: the registered like() reads Access wildcards.
// "..." is an Access string literal and becomes '...'. Division always
// divides in floating point, as Access does; "\", Mod and "^" work as in
// Access. Only statements in the Access dialect go through here.
QString AccessSql(const QString& accessSql);

// Installs the Access functions on a connection. Database::Open calls it for
// every connection it opens. It also replaces SQLite's like(): LIKE then
// understands Access wildcards (* ? # [a-c] [!a-c]) as well as % and _, and
// ignores letter case; with an ESCAPE character the character after it
// stands for itself. Round, InStr, Trim, Replace, Format, Date() and Time()
// take Access's meaning on these connections too.
void RegisterAccessFunctions(sqlite3* db);

// Whether a function of that name (any letter case) is one a report may
// call: SQLite's own functions for text, numbers, dates, aggregates and
// windows, and the Access functions above. Anything else a library may
// bring along (tokenizers, extension loading, blobs of any size, the
// library's own internals) is not for reports.
bool IsReportFunction(const char* name);

// A two-digit year as Access reads it, in dates written into SQL and in the
// functions alike: 00 to 29 are 2000 to 2029, 30 to 99 are 1930 to 1999.
inline int TwoDigitYear(int y) { return y < 30 ? 2000 + y : 1900 + y; }

}  // namespace veltrane
