/*
 * Builds the recipient entries that the send window shows, takes the address back out of a chosen
 * entry, and gathers the attachment paths of a send. An entry is plain text with a middle dot
 * between name and address, and that text is the only link back to the address, so the builders
 * and EntryAddress have to change together. The recipient readers swallow database errors, while
 * the attachment reader reports them and returns nothing.
 */
#include "email/send_lists.h"

#include <QDir>

#include "attachments/attachment_links.h"
#include "common/database.h"
#include "common/file_names.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/attachment_rows.h"

namespace veltrane {
namespace {

const QString kDot = QString(QChar(0x00B7));

// An empty path means that no contacts folder is set. Callers test for it before they open
// anything.
QString ContactsDb() {
  const QString folder = State().ContactsDataPath.trimmed();
  return folder.isEmpty() ? QString() : QDir(folder).filePath(kContactsDb);
}

// Shared by ContactEntries and SupplierEntry, because the send window finds the default supplier
// by comparing the whole text.
QString SupplierText(const Recordset& rs) {
  return rs.Field("Company_Name").trimmed() + " " + kDot + " " + rs.Field("EMail").trimmed() + " (*)";
}

}  // namespace

QStringList HostAccountEntries() {
  QStringList entries;
  const ProcessState& s = State();
  // An empty folder would otherwise turn into a path relative to the working directory.
  if (s.HostUserDataPath.trimmed().isEmpty()) return entries;
  try {
    Database db = Database::Open(QDir(s.HostUserDataPath.trimmed()).filePath(kHostUserDb));
    Recordset rs = s.SiteDataPath.trimmed().isEmpty()
                       ? db.Query("SELECT EmpName, EMail FROM EMPS WHERE EMail <> '' ORDER BY empno")
                       : db.Query(
                             "SELECT EMPS.EmpName, EMPS.EMail FROM EMPS, usites WHERE EMPS.empno = usites.empno "
                             "AND usites.siteid = ? AND usites.role <> -1 AND EMPS.EMail <> '' ORDER BY EMPS.empno",
                             {s.HostSiteId});
    while (rs.Next()) {
      entries << rs.Field(0).trimmed() + QString(kAccountEntryGap, QLatin1Char(' ')) + kDot + rs.Field(1).trimmed();
    }
  } catch (const DbError&) {}
  return entries;
}

QStringList ContactEntries() {
  QStringList entries;
  const QString path = ContactsDb();
  if (path.isEmpty()) return entries;
  try {
    Database db = Database::Open(path);
    {
      // The inner block ends this recordset before the second query starts on the same connection.
      Recordset rs = db.Query("SELECT Company_Name, EMail FROM Listing WHERE EMail <> '' ORDER BY ListingID");
      while (rs.Next()) entries << SupplierText(rs);
    }
    // A company with three addressed contacts yields three entries here, besides its own supplier
    // entry from the query above.
    Recordset rs = db.Query(
        "SELECT v.Company_Name, m.\"E-Mail\", m.Name, m.Title FROM Listing v INNER JOIN matrix_t m "
        "ON m.vnum = v.Vendor_Number WHERE m.\"E-Mail\" <> '' ORDER BY v.ListingID, m.rowid");
    while (rs.Next()) {
      entries << rs.Field(0).trimmed() + " " + kDot + " " + rs.Field(1).trimmed() + " (" + rs.Field(2).trimmed() +
                     " - " + rs.Field(3).trimmed() + ")";
    }
  } catch (const DbError&) {}
  return entries;
}

QString SupplierEntry(const QString& company) {
  const QString path = ContactsDb();
  if (company.trimmed().isEmpty() || path.isEmpty()) return QString();
  try {
    Database db = Database::Open(path);
    Recordset rs =
        db.Query("SELECT Company_Name, EMail FROM Listing WHERE Company_Name = ? ORDER BY ListingID", {company});
    // The first row by ListingID wins when names repeat. The query does not filter on EMail, so a
    // supplier without an address still gives a text, one that ContactEntries does not list.
    if (rs.Next()) return SupplierText(rs);
  } catch (const DbError&) {}
  return QString();
}

QString EntryAddress(const QString& entry, bool contact) {
  const int dot = entry.indexOf(kDot);
  QString address = dot < 0 ? QString() : entry.mid(dot + 1).trimmed();
  // The trim above matters here: with a leading blank the first section would be empty. "Acme ·
  // X@Y (*)" becomes "X@Y (*)" and then "x@y".
  if (contact) address = address.section(QLatin1Char(' '), 0, 0).trimmed().toLower();
  return address;
}

std::optional<std::vector<QString>> CollectAttachmentSlots(const QString& itemNumber, bool withItemAttachments) {
  std::vector<QString> paths(kMailAttachmentSlots);
  const bool read = RetryRead(failure::RM420, [&] {
    Database db = OpenMainDb();
    // Local to the block, so a repeated attempt starts with no rows from the one before.
    std::vector<AttachmentRow> rows;
    if (State().IncludeGlobalAttachments.On()) rows = ReadGlobalAttachments(db);
    if (withItemAttachments) {
      const std::vector<AttachmentRow> own = ReadAttachments(db, itemNumber);
      rows.insert(rows.end(), own.begin(), own.end());
    }
    paths.assign(kMailAttachmentSlots, QString());
    // Stops at whichever runs out first. Three global and four own attachments fill the slots with
    // the three global ones and the first two own; a single row leaves four slots empty.
    for (size_t i = 0; i < paths.size() && i < rows.size(); ++i) paths[i] = rows[i].path;
  });
  if (!read) return std::nullopt;
  return paths;
}

}  // namespace veltrane
