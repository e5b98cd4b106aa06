#pragma once
// The databases as the program ships them: the main database TWXMAIN.MDB and
// the settings database WXBLM.MDB of a data folder, and the locator nMain.mdb
// beside the program.
//
// A new database is the base layout (the oldest layout the version steps
// start from) with every version step of schema_upgrade.h run on it, so it
// comes out exactly as an upgraded one does, markers included.
//
// Text columns are TEXT COLLATE NOCASE, so equality and ordering ignore case;
// their declared type carries the field's width ("TEXT(50)"), which SQLite
// does not enforce: no reader or writer relies on over-long text being
// refused. "Zero length not allowed" fields refuse the empty text. AutoNumber
// keys are INTEGER PRIMARY KEY AUTOINCREMENT. No link between tables is
// declared; every writer keeps its links itself.
//
// Settings database tables: eKeys (Variable, Value), ParmKey (ParmName
// "K1".."K20", ParmVal, read in row order), SUser (Suser), Overrides (Name,
// ORType). Locator: eConfig (ActiveDB, BackupDB), one row.
//
// Each creator builds the file under a temporary name and renames it when
// complete, so a failure leaves no half-made database behind. A creator
// refuses a file that already exists. Failures throw DbError.

#include <QString>

#include "common/database.h"

namespace veltrane {

// A main database at today's layout, with its one Prefixes and Counters row,
// the shipped report definition and the saved queries.
void CreateMainDatabase(const QString& path);

// A settings database at today's layout: every shipped settings row, the
// permission switches K1..K20 and the marker of every version step.
void CreateSettingsDatabase(const QString& path);

// The locator with its one eConfig row. "$APP" stands for the program folder.
void CreateLocatorDatabase(const QString& path, const QString& activeDb, const QString& backupDb);

// Both databases of a data folder (the folder is made when missing).
void CreateDataFolder(const QString& folder);

// Both databases of a data folder as an installation had them just before
// the version step `stepName` ran ("V15": the base layout, no step run and
// no marker; "V35": steps V15 to V33 run and marked). Lets tests build old
// installations and check what each step does to existing rows. An unknown
// step name throws std::invalid_argument.
void CreateDatabasesAsBefore(const QString& folder, const QString& stepName);

// The current layout with its shipped rows, built into an open (empty)
// database inside the caller's unit of work.
void BuildMainLayout(Database& db);
void BuildSettingsLayout(Database& db);

// The layout (Database::Layout) of a main database file at today's layout:
// what a backup, an archive or a file to restore must have. Worked out once
// per process from a new file in a temporary folder.
QString MainFileLayout();

// Makes the main database's views again from their definitions; the
// upgrade calls it after steps that may have added columns.
void RemakeMainViews(Database& db);

}  // namespace veltrane
