#include "records/attachment_rows.h"

#include "common/database.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "records/item_types.h"

namespace veltrane {

QString AttachmentSeparator() {
  const QChar dot(0x00B7);
  return QStringLiteral(" ") + dot + QStringLiteral(" ") + dot + QStringLiteral(" ");
}

QString AttachmentNodeText(const AttachmentRow& row) { return row.title + AttachmentSeparator() + row.path; }

std::vector<AttachmentRow> ReadAttachmentRows(Recordset& rs) {
  std::vector<AttachmentRow> rows;
  while (rs.Next()) {
    AttachmentRow r;
    r.title = rs.Field("AttachTitle").trimmed();
    r.path = rs.Field("AttachPath").trimmed();
    r.picture = static_cast<int>(Val(rs.Field("AttachPic").trimmed()));
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<AttachmentRow> ReadAttachments(Database& db, const QString& number) {
  Recordset rs = db.Query("SELECT * FROM Attach WHERE ItemNumber = ? ORDER BY rowid", {number.trimmed().toUpper()});
  return ReadAttachmentRows(rs);
}

bool ItemHasAttachments(const QString& number) {
  bool has = true;
  TryOnce([&] {
    Database db = OpenMainDb();
    has = db.Query("SELECT 1 FROM Attach WHERE ItemNumber = ? LIMIT 1", {number}).Next();
  });
  return has;
}

QString SupplierKey(const QString& supplier) { return supplier.toUpper().trimmed().replace('\'', '`'); }

namespace {

// An attachment row copied into Attach as the attachment window writes one:
// title and path as trimmed text, the picture code a number. A Null read
// from an older row becomes the empty text or 0 it is read as, so a copy
// holds what every reader sees and a later comparison finds it.
const char* const kCopiedLinkColumns =
    "INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) "
    "SELECT ?, COALESCE(trim(AttachTitle), ''), COALESCE(trim(AttachPath), ''), COALESCE(AttachPic, 0) ";

}  // namespace

int CopySupplierDefaults(Database& db, const QString& number, const QString& supplier) {
  if (State().BypassAttachAssociations.On()) return 0;
  return db.Execute(QString::fromLatin1(kCopiedLinkColumns) + "FROM DefAttach WHERE Supplier = ? ORDER BY rowid",
                    {number.trimmed().toUpper(), SupplierKey(supplier)});
}

int CopyItemAttachments(Database& db, const QString& from, const QString& to) {
  return db.Execute(QString::fromLatin1(kCopiedLinkColumns) + "FROM Attach WHERE ItemNumber = ? ORDER BY rowid",
                    {to, from});
}

}  // namespace veltrane
