/*
 * Reads and writes attachment links in three tables: Attach per item, DefGlobal for all, DefAttach
 * per supplier. An item's set and the global list are replaced whole, delete then insert inside
 * one unit, while supplier defaults are added and removed row by row. NewAttachment turns a chosen
 * file and title into the row that the savers store, and the node helpers take a tree node's text
 * apart into title and path again. Look-ups and the global save go through the retry helpers with
 * an RM code; changes to defaults and the bypass switch run once and only return their outcome.
 */
#include "attachments/attachment_links.h"

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "common/formats.h"
#include "common/main_db.h"
#include "common/process_state.h"
#include "common/retry.h"
#include "common/settings_store.h"
#include "common/settings_table.h"
#include "host/host_paths.h"
#include "records/editor_item.h"

namespace veltrane {

// Works on the trimmed, upper-cased path, so case and stray blanks do not matter. "plan.xlsx"
// gives last3 "LSX" and last4 "XLSX": "XLS" fails on the first, "XLSX" matches the second, and the
// code is 7.
int AttachmentPictureCode(const QString& path) {
  const QString p = path.trimmed().toUpper();
  const QString last3 = p.right(3);
  const QString last4 = p.right(4);
  struct Rule {
    int code;
    QStringList endings;
  };
  // First match wins, in this order; a four-letter ending is tried on the
  // last four characters, the others on the last three.
  static const Rule rules[] = {
      {1, {"EXE", "COM"}},  {2, {"BMP", "PCX", "JPG", "TIF", "PSD", "TGA", "GIF"}},
      {3, {"MDB", "DBF"}},  {4, {"TXT", "ASC"}},
      {6, {"PDF"}},         {7, {"XLS", "XLSX"}},
      {8, {"DOC", "DOCX"}},
  };
  for (const Rule& rule : rules) {
    for (const QString& ending : rule.endings) {
      if ((ending.size() == 4 ? last4 : last3) == ending) return rule.code;
    }
  }
  // Also the answer for an empty path, whose endings are empty and match no rule.
  return 5;
}

// Text without a middle dot counts as title throughout.
QString NodeTitlePart(const QString& nodeText) {
  const int dot = nodeText.indexOf(QChar(0x00B7));
  return (dot < 0 ? nodeText : nodeText.left(dot)).trimmed();
}

// The marker is dot, blank, dot, blank, hence the step of four. In "PLAN · · /a/b.txt" it is found
// at 5 and the path starts at 9.
QString NodePathPart(const QString& nodeText) {
  const QChar dot(0x00B7);
  const QString marker = QString(dot) + ' ' + dot + ' ';
  const int at = nodeText.indexOf(marker);
  if (at < 0) return QString();
  return nodeText.mid(at + 4).trimmed();
}

// Putting an already stored title through this again changes nothing, so it may be applied at more
// than one step.
QString AttachmentTitle(const QString& typed) { return typed.toUpper().trimmed().replace('\'', '`'); }

// Only the first two characters, the drive part, are looked up and replaced; the rest, with its
// leading separator, is kept. The answer "~" means there is no network name to put in.
QString NetworkPath(const QString& path) {
  const QString p = path.trimmed();
  const QString unc = GetDriveUncName(p.left(2));
  if (unc == QStringLiteral("~")) return p;
  return unc + p.mid(2);
}

AttachmentRow NewAttachment(const QString& title, const QString& fileName) {
  AttachmentRow row;
  row.title = AttachmentTitle(title);
  row.path = NetworkPath(fileName);
  // Taken from the stored path, not the typed one; the ending is the same in both unless the path
  // is no longer than the drive part.
  row.picture = AttachmentPictureCode(row.path);
  return row;
}

bool SaveItemAttachments(const QString& number, ItemTarget target, const std::vector<AttachmentRow>& links,
                         QString* markAfter) {
  const QString n = number.trimmed();
  // One unit: a save that fails part-way must not leave the item with half
  // its links.
  return WriteForItem(failure::RM112, n, target, [&](Database& db) {
    // Deleting the whole set first means links removed in the window need no tracking, and an
    // empty list leaves the item without any.
    db.Execute("DELETE FROM Attach WHERE ItemNumber = ?", {n});
    for (const AttachmentRow& link : links) {
      if (link.title.trimmed().isEmpty()) continue;
      db.Execute("INSERT INTO Attach (ItemNumber, AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
                 {n, link.title.trimmed(), link.path.trimmed(), link.picture});
    }
    // Read on the same connection after the inserts, so the mark describes the set just written
    // and not the one it replaced.
    if (markAfter) *markAfter = ReadAttachmentMark(db, n);
  });
}

// Row order is the order of insertion, which SaveGlobalAttachments takes from its list.
std::vector<AttachmentRow> ReadGlobalAttachments(Database& db) {
  Recordset rs = db.Query("SELECT * FROM DefGlobal ORDER BY rowid");
  return ReadAttachmentRows(rs);
}

bool SaveGlobalAttachments(const std::vector<AttachmentRow>& links) {
  return RetryWrite(failure::RM234, [&] {
    // Opened inside the retried block, so each attempt starts over with its own connection, the
    // delete and all inserts.
    Database db = OpenMainDb();
    Transaction unit(db);
    db.Execute("DELETE FROM DefGlobal");
    for (const AttachmentRow& link : links) {
      if (link.title.trimmed().isEmpty()) continue;
      db.Execute("INSERT INTO DefGlobal (AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?)",
                 {link.title.trimmed(), link.path.trimmed(), link.picture});
    }
    unit.Commit();
  });
}

QStringList ReadItemSuppliers(Database& db) {
  QStringList names;
  Recordset rs = db.Query("SELECT DISTINCT Supplier FROM Header");
  while (rs.Next()) names << SupplierKey(rs.Field("Supplier"));
  // Sorted here and not in the query, because the order has to follow the supplier keys, not the
  // raw column values.
  names.sort();
  return names;
}

// The name is trimmed and upper-cased before the comparison, so callers may pass it as shown in a
// list.
std::vector<AttachmentRow> ReadSupplierDefaults(Database& db, const QString& supplier) {
  Recordset rs = db.Query("SELECT * FROM DefAttach WHERE Supplier = ? ORDER BY rowid", {supplier.toUpper().trimmed()});
  return ReadAttachmentRows(rs);
}

// Supplier and title are compared as given, without the clean-up ReadSupplierDefaults does, so
// pass them in stored form.
bool SupplierTitleExists(const QString& supplier, const QString& title) {
  bool found = false;
  RetryRead(failure::RM223, [&] {
    found = false;
    Database db = OpenMainDb();
    found =
        db.Query("SELECT 1 FROM DefAttach WHERE Supplier = ? AND AttachTitle = ? LIMIT 1", {supplier, title}).Next();
  });
  return found;
}

bool TitleExistsAnySupplier(const QString& title) {
  bool found = false;
  RetryRead(failure::RM224, [&] {
    found = false;
    Database db = OpenMainDb();
    found = db.Query("SELECT 1 FROM DefAttach WHERE AttachTitle = ? LIMIT 1", {title}).Next();
  });
  return found;
}

// The link is stored as it stands, untrimmed and unchecked, so it should come from NewAttachment.
// An empty supplier list gives 0.
int AddSupplierDefault(const QStringList& suppliers, const AttachmentRow& link) {
  int stored = 0;
  for (const QString& supplier : suppliers) {
    if (TryOnce([&] {
          Database db = OpenMainDb();
          db.Execute("INSERT INTO DefAttach (Supplier, AttachTitle, AttachPath, AttachPic) VALUES (?, ?, ?, ?)",
                     {supplier, link.title, link.path, link.picture});
        })) {
      ++stored;
    }
  }
  return stored;
}

bool RemoveSupplierDefault(const QString& supplier, const QString& title) {
  return TryOnce([&] {
    Database db = OpenMainDb();
    db.Execute("DELETE FROM DefAttach WHERE Supplier = ? AND AttachTitle = ?", {supplier, title});
  });
}

bool RemoveDefaultFromAllSuppliers(const QString& title) {
  return TryOnce([&] {
    Database db = OpenMainDb();
    db.Execute("DELETE FROM DefAttach WHERE AttachTitle = ?", {title});
  });
}

// The row is stored first and the process setting follows only on success, so the two do not part
// when the write fails.
bool SetBypassAttachAssociations(bool bypass) {
  const SettingValues rows = {SwitchRow("ATTACHASSOC", bypass)};
  if (!TryOnce([&] {
        Database db = Database::Open(QDir(State().ActivePath).filePath(kSettingsDb));
        Transaction unit(db);
        WriteSettingRows(db, rows);
        unit.Commit();
      })) {
    return false;
  }
  ApplySettingValues(rows);
  return true;
}

}  // namespace veltrane
