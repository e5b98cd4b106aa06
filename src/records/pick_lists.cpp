/*
 * Serves five value lists through one descriptor table, so reading, adding and deleting share the
 * same code and differ by the row that LookupListOf finds. Table and column names come from that
 * row and are joined into the SQL text, while values are bound as parameters. Four lists live in
 * the main database and the project list in a separate file, which LookupDbPath decides. The
 * reading functions let database errors through as exceptions, whereas the two that change a list
 * return a LookupChange.
 */
#include "records/pick_lists.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_types.h"

namespace veltrane {
namespace {

// Kinds and codes must stay unique, since the searches below return the first match.
const LookupList kLists[] = {
    {kLookupPaymentTerms, "PT", "Payment Terms", "LPmtTerms", "LPmtTerms", "qryPaymentTerms", "Header", "PaymentTerms",
     50},
    {kLookupShipMethod, "SM", "Shipping Method", "LShipMethod", "ShipMthd", "qryShipMethods", "Header",
     "ShippingMethod", 50},
    {kLookupFOB, "FO", "Freight on Board", "LFOB", "LFOB", "qryFOB", "Header", "FOB", 50},
    {kLookupCode, "CD", "Code", "LCode", "Code", "qryCode", "Header", "Code", 50},
    {kLookupProject, "PJ", "Project", "Projects", "prjName", "qryProjects", "Assoc", "Project", 40},
};

// An empty path means the maintenance folder is not set; throwing here lets the callers' retry
// treat it like any other database failure.
Database OpenListDb(int kind) {
  const QString path = LookupDbPath(kind);
  if (path.isEmpty()) {
    throw DbError("Veltrane.Records", 3044, QStringLiteral("Could not find file '") + kMaintenanceDb + "'.");
  }
  return Database::Open(path);
}

QString Sql(const char* text) { return QString::fromLatin1(text); }

}  // namespace

const LookupList* LookupListOf(int kind) {
  for (const LookupList& l : kLists) {
    if (l.kind == kind) return &l;
  }
  return nullptr;
}

// Codes match after trimming and upper-casing, so " pt " gives 1; 0 can stand for no match because
// the kinds start at 1.
int LookupKindOfCode(const QString& code) {
  const QString c = code.trimmed().toUpper();
  for (const LookupList& l : kLists) {
    if (c == QLatin1String(l.code)) return l.kind;
  }
  return 0;
}

QString LookupDbPath(int kind) {
  if (kind != kLookupProject) return MainDbPath();
  const QString folder = State().MaintenanceDataPath.trimmed();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(kMaintenanceDb);
}

QStringList ReadLookupValues(int kind) {
  if (!LookupListOf(kind)) return {};
  Database db = OpenListDb(kind);
  return ReadLookupValues(db, kind);
}

QStringList ReadLookupValues(Database& db, int kind) {
  const LookupList* list = LookupListOf(kind);
  if (!list) return {};
  QStringList values;
  Recordset rs = db.Query("SELECT " + Sql(list->field) + " FROM " + Sql(list->table) + " ORDER BY rowid");
  while (rs.Next()) values << rs.Field(0).toUpper().trimmed();
  return values;
}

std::vector<QStringList> ReadSavedQuery(const QString& dbPath, const QString& query, QStringList* columns) {
  bool known = false;
  // A view name cannot be bound as a parameter, so it is compared with the table's own query names
  // before being joined into the SELECT.
  for (const LookupList& l : kLists) known = known || query.compare(QLatin1String(l.query), Qt::CaseInsensitive) == 0;
  if (!known) throw DbError("Veltrane.Records", 3078, "Unknown saved query '" + query + "'.");
  Database db = Database::Open(dbPath);
  std::vector<QStringList> rows;
  Recordset rs = db.Query("SELECT * FROM " + query);
  if (columns) *columns = rs.FieldNames();
  while (rs.Next()) {
    QStringList row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs.Field(i);
    rows.push_back(row);
  }
  return rows;
}

bool MayEditLookups() {
  const ProcessState& s = State();
  if (AdministratorOrSuperUser()) return true;
  return s.UserAccessLevel.Is(AccessLevel::Regular) && s.RegularMayEditLookups.On();
}

LookupChange AddLookupRow(int kind, const QString& value) {
  const LookupList* list = LookupListOf(kind);
  if (!list) return LookupChange::Failed;
  if (!MayEditLookups()) return LookupChange::NotAllowed;
  // Typed text is stored with back-quotes for apostrophes, whoever passes it.
  const QString v = TypedToStored(value.trimmed().toUpper());
  bool duplicate = false;
  const bool ok = RetryWrite(failure::RM183, [&] {
    duplicate = false;
    Database db = OpenListDb(kind);
    Transaction unit(db);
    const QString table = Sql(list->table), field = Sql(list->field);
    // The check and the insert share one transaction. A match returns normally, so the retry does
    // not repeat it, and the flag carries the refusal out.
    if (db.Query("SELECT 1 FROM " + table + " WHERE " + field + " = ? COLLATE NOCASE LIMIT 1", {v}).Next()) {
      duplicate = true;
      return;
    }
    db.Execute("INSERT INTO " + table + " (" + field + ") VALUES (?)", {v});
    unit.Commit();
  });
  if (!ok) return LookupChange::Failed;
  return duplicate ? LookupChange::Duplicate : LookupChange::Done;
}

LookupChange DeleteLookupRows(int kind, const QString& value) {
  const LookupList* list = LookupListOf(kind);
  if (!list) return LookupChange::Failed;
  if (!MayEditLookups()) return LookupChange::NotAllowed;
  bool inUse = false;
  int removed = 0;
  const bool ok = RetryWrite(failure::RM193, [&] {
    inUse = false;
    removed = 0;
    if (State().EnforceLookupConstraints.On()) {
      // Use is looked up in the main database even for projects, whose list lives in another file;
      // a value in use returns before that list is opened.
      Database main = OpenMainDb();
      inUse = main.Query("SELECT 1 FROM " + Sql(list->inUseTable) + " WHERE " + Sql(list->inUseField) +
                             " = ? COLLATE NOCASE LIMIT 1",
                         {value})
                  .Next();
      if (inUse) return;
    }
    Database db = OpenListDb(kind);
    // The row count tells a real deletion from a value that was already gone; rows differing only
    // in letter case all go at once.
    removed =
        db.Execute("DELETE FROM " + Sql(list->table) + " WHERE " + Sql(list->field) + " = ? COLLATE NOCASE", {value});
  });
  if (!ok) return LookupChange::Failed;
  if (inUse) return LookupChange::InUse;
  return removed > 0 ? LookupChange::Done : LookupChange::NotFound;
}

}  // namespace veltrane
