/*
 * Lists the items the signed-in user may delete and removes them, singly or all at once. The
 * rights are applied twice: in the listing query, and again inside each item's transaction against
 * the status found there. Database work runs under RunWithRetry, so each block must bear being run
 * again from its start. Activity is logged only after the commit it describes.
 */
#include "admin/bulk_deletion.h"

#include "approval/workflow.h"
#include "common/activity_log.h"
#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_removal.h"
#include "records/item_types.h"

namespace veltrane {
namespace {
// Must hold the character that NumberOfDeletableRow splits at.
const QString kSeparator = QStringLiteral(" \u00BB ");
}

bool MayBulkDeleteAll() { return AdministratorOrSuperUser(); }

bool MayDeleteWithApproval(const QString& approvalStatus) {
  if (MayBulkDeleteAll()) return true;
  const ProcessState& s = State();
  if (!s.UserAccessLevel.Is(AccessLevel::Regular) || !s.RegularMayDelete.On()) return false;
  const QString status = approvalStatus.trimmed();
  // An exact, case-sensitive match after trimming; an empty status gives a regular account no
  // right to delete.
  return status == kNotApproved || status == kSubmitted;
}

// "1042 » PART - ACME - OPEN, SUBMITTED" gives "1042"; a number that itself held "»" would be cut
// short.
QString NumberOfDeletableRow(const QString& rowText) { return rowText.section(QChar(0x00BB), 0, 0).trimmed(); }

bool ReadDeletableItems(bool bySupplier, const std::optional<QSet<qint64>>& onlyIds,
                        std::vector<DeletableItem>& items) {
  items.clear();
  const bool all = MayBulkDeleteAll();
  const bool regular = !all && State().UserAccessLevel.Is(AccessLevel::Regular) && State().RegularMayDelete.On();
  // Having no rights is not a failed read: the list is empty and the result true.
  if (!all && !regular) return true;
  QString sql = QStringLiteral("SELECT ID, ItemType, ItemNumber, Supplier, ApprovalStatus, Status FROM Header");
  QVariantList params;
  if (regular) {
    sql += QStringLiteral(" WHERE (ApprovalStatus = ? OR ApprovalStatus = ?)");
    params << kNotApproved << kSubmitted;
  }
  // ID comes last so that rows with equal numbers keep a fixed order.
  sql += bySupplier ? QStringLiteral(" ORDER BY Supplier, ItemNumber, ID") : QStringLiteral(" ORDER BY ItemNumber, ID");
  const bool read = RunWithRetry(failure::RM211, QStringLiteral("Could not load item listing."), [&] {
    // A retry reads from the first row again, so rows from a broken try must go or they would
    // appear twice.
    items.clear();
    Database db = OpenMainDb();
    Recordset rs = db.Query(sql, params);
    while (rs.Next()) {
      const qint64 id = rs.Value(0).toLongLong();
      // An empty set lists nothing, while no set at all lists everything.
      if (onlyIds && !onlyIds->contains(id)) continue;
      DeletableItem item;
      item.id = id;
      item.number = rs.Field(2).trimmed();
      item.approvalStatus = rs.Field(4).trimmed();
      item.text = item.number + kSeparator + rs.Field(1).trimmed() + " - " + rs.Field(3).trimmed() + " - " +
                  rs.Field(5).trimmed() + ", " + rs.Field(4).trimmed();
      items.push_back(item);
    }
  });
  if (!read) items.clear();
  return read;
}

BulkDeletion DeleteItemsInBulk(const std::vector<DeletableItem>& items) {
  BulkDeletion result;
  // The next item to delete: a failed try resumes there, since every item
  // before it was committed whole.
  size_t next = 0;
  const bool done = RunWithRetry(failure::RM212, QStringLiteral("Could not successfully delete item."), [&] {
    Database db = OpenMainDb();
    for (; next < items.size(); ++next) {
      const DeletableItem& item = items[next];
      // Listed as SUBMITTED and now APPROVED, an item fails the comparison even for an
      // administrator. The rights are checked afresh as well, since they depend on the status just
      // read.
      const auto unchanged = [&](const QString& approvalStatus) {
        return approvalStatus.trimmed().compare(item.approvalStatus.trimmed(), Qt::CaseInsensitive) == 0 &&
               MayDeleteWithApproval(approvalStatus);
      };
      Transaction unit(db);
      const RowsRemoved removed = DeleteItemRowsIn(db, item.number, unchanged);
      // If this throws, next has not moved and the item is in neither list, so the retry takes the
      // same item again.
      unit.Commit();
      if (removed == RowsRemoved::Done) {
        result.deleted << item.number;
        LogActivity("Deleted item " + item.number);
      } else if (removed == RowsRemoved::Refused) {
        result.refused << item.number;
      }
    }
  });
  result.failed = !done;
  return result;
}

bool DeleteEveryItem(bool onlyReorderRequests) {
  const bool done = RunWithRetry(failure::RM127, QStringLiteral("Could not successfully delete items."), [&] {
    Database db = OpenMainDb();
    // One transaction spans all the tables, so a retry repeats the whole deletion.
    Transaction unit(db);
    if (!onlyReorderRequests) {
      db.Execute("DELETE FROM Assoc");
      db.Execute("DELETE FROM Attach");
      db.Execute("DELETE FROM Details");
      db.Execute("DELETE FROM Header");
    }
    // Runs in both cases; the flag only decides whether the item tables are emptied too.
    db.Execute("DELETE FROM InvReorder");
    unit.Commit();
  });
  if (!done) return false;
  LogActivity(onlyReorderRequests ? QStringLiteral("Performed a bulk delete (only re-order requests.)")
                                  : QStringLiteral("Performed a bulk delete"));
  return true;
}

}  // namespace veltrane
