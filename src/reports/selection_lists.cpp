/*
 * Supplies the selection prompt with its label and its entries, and brings the user's choice into
 * stored form. The report kind picks the source: fixed words, a query on the main database, or a
 * list from another database that is opened read-only for the one read. Where the path of such a
 * database is empty, the list stays empty and no error is raised.
 */
#include "reports/selection_lists.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "lineitems/inventory_reads.h"
#include "records/host_accounts.h"
#include "records/pick_lists.h"

namespace veltrane {

QString SelectionLabel(ReportPrompt kind) {
  switch (kind) {
    case ReportPrompt::ItemType: return QStringLiteral("Select an Item Type:");
    case ReportPrompt::Supplier: return QStringLiteral("Select a Supplier:");
    case ReportPrompt::User: return QStringLiteral("Select User:");
    case ReportPrompt::Code: return QStringLiteral("Select Code:");
    case ReportPrompt::Project: return QStringLiteral("Select Project:");
    case ReportPrompt::CostCenter: return QStringLiteral("Select Cost Center:");
    // Kinds without a selection list, such as FreeText and DateRange, get an empty label.
    default: return QString();
  }
}

QStringList ReadSelectionEntries(ReportPrompt kind) {
  QStringList entries;
  Database main = OpenMainDb();
  switch (kind) {
    case ReportPrompt::ItemType: entries << QStringLiteral("REQUISITION") << QStringLiteral("PURCHASE ORDER"); break;
    // The inner query finds the lowest ID of each supplier group and the join fetches the name as
    // that row spells it. Ordering by ID lists suppliers by first appearance, not alphabetically.
    case ReportPrompt::Supplier: {
      // One entry per supplier whatever its letter case, written as on its
      // first item, so both back ends offer the same text.
      Recordset rs = main.Query(
          "SELECT h.Supplier FROM Header h JOIN (SELECT MIN(ID) AS FIRSTID FROM Header GROUP BY Supplier) g "
          "ON h.ID = g.FIRSTID ORDER BY h.ID");
      while (rs.Next()) entries << rs.Field(0).trimmed();
      break;
    }
    case ReportPrompt::User: {
      // Tested before the path is joined to the file name, because a blank folder would otherwise
      // leave a bare relative name to open.
      if (State().HostUserDataPath.trimmed().isEmpty()) break;
      Database users = Database::OpenReadOnly(QDir(State().HostUserDataPath.trimmed()).filePath(kHostUserDb));
      Recordset rs = QueryAccountNames(users);
      while (rs.Next()) entries << rs.Field(0).trimmed().toUpper();
      break;
    }
    case ReportPrompt::Code: entries = ReadLookupValues(kLookupCode); break;
    case ReportPrompt::Project: {
      const QString path = LookupDbPath(kLookupProject);
      if (path.isEmpty()) break;
      Database projects = Database::OpenReadOnly(path);
      entries = ReadLookupValues(projects, kLookupProject);
      break;
    }
    case ReportPrompt::CostCenter: {
      const QString path = EquipmentDbPath();
      if (path.isEmpty()) break;
      Database equipment = Database::OpenReadOnly(path);
      entries = ReadReferenceList(equipment, ReferenceList::CostCenters);
      break;
    }
    default: break;
  }
  return entries;
}

// Case and outer blanks are settled before the conversion: " bolt m8 " reaches TypedToStored as
// "BOLT M8".
QString PromptedValue(const QString& typed) { return TypedToStored(typed.toUpper().trimmed()); }

}  // namespace veltrane
