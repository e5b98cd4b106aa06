/*
 * Reads and replaces an item's project link, with both paths trimming and upper-casing the number
 * so that a saved row is found again whatever case or spacing the caller passes.
 */
#include "records/associations.h"

#include "common/database.h"
#include "common/main_db.h"
#include "common/retry.h"
#include "records/editor_item.h"

namespace veltrane {

namespace {
constexpr int kProjectLength = 40;
}

bool ReadAssociation(const QString& number, StoredAssociation* out) {
  const QString key = number.trimmed().toUpper();
  StoredAssociation read;
  const bool ok = RetryRead(failure::RM115, [&] {
    // Cleared on each attempt, so a try that fails midway leaves nothing behind for a retry that
    // finds no row.
    read = StoredAssociation{};
    Database db = OpenMainDb();
    // Assoc has no key of its own: the first row written is the one shown.
    Recordset rs = db.Query("SELECT Project FROM Assoc WHERE ItemNumber = ? ORDER BY rowid LIMIT 1", {key});
    if (rs.Next()) {
      read.found = true;
      read.project = rs.Field(0).trimmed().toUpper();
    }
  });
  if (out) *out = ok ? read : StoredAssociation{};
  return ok;
}

AssocSave SaveAssociationRow(const QString& number, ItemTarget target, const QString& project, QString* markAfter) {
  const QString key = number.trimmed().toUpper();
  const QString value = project.trimmed().toUpper();
  // Measured after trimming: 40 characters plus surrounding blanks pass, 41 do not.
  if (value.size() > kProjectLength) return AssocSave::TooLong;
  const bool ok = WriteForItem(failure::RM114, key, target, [&](Database& db) {
    db.Execute("DELETE FROM Assoc WHERE ItemNumber = ?", {key});
    if (!value.isEmpty()) db.Execute("INSERT INTO Assoc (ItemNumber, Project) VALUES (?, ?)", {key, value});
    // Read through the same connection after the insert, so it reflects the new rows; it counts
    // only when Done is returned.
    if (markAfter) *markAfter = ReadProjectMark(db, key);
  });
  return ok ? AssocSave::Done : AssocSave::Failed;
}

}  // namespace veltrane
