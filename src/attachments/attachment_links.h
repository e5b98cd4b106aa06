#pragma once
// Linked files: the item's own links (Attach), the global list (DefGlobal)
// and each supplier's defaults (DefAttach). A link is a title and the path of
// a file that stays where it is; nothing here copies or moves files.
//
// Titles are upper case with each apostrophe stored as a back-quote. Paths
// keep their letter case, since the file system here tells cases apart;
// paths are compared upper-cased.

#include <QString>
#include <QStringList>
#include <vector>

#include "records/attachment_rows.h"
#include "records/item_writes.h"

namespace veltrane {

class Database;

// The picture code of a path, from its ending (no dot needed), any case:
// 1 programs, 2 pictures, 3 databases, 4 text, 6 PDF, 7 spreadsheets,
// 8 word documents, 5 anything else.
int AttachmentPictureCode(const QString& path);

// A tree node's title part: the text before the first middle dot, trimmed.
QString NodeTitlePart(const QString& nodeText);
// A tree node's path part: the text four characters after the first
// "· · ", trimmed (empty when there is none).
QString NodePathPart(const QString& nodeText);

// The title as typed made into a stored title: trimmed, upper case, each
// apostrophe a back-quote.
QString AttachmentTitle(const QString& typed);

// A path on a mapped network drive with the drive's network name in place
// of the drive letter; any other path as it is. Trimmed, case kept.
QString NetworkPath(const QString& path);

// A new link from a chosen file and an accepted title: title as stored,
// network path, picture code from the path.
AttachmentRow NewAttachment(const QString& title, const QString& fileName);

// Rewrites the item's whole set in one unit: every Attach row of the number
// deleted, then one row per link with a title, when the number is still what
// `target` says (records/item_writes.h). RM112 on failure, also when it is
// not; false then, and the stored set is as it was. `markAfter` receives the
// mark of the set written (records/editor_item.h).
bool SaveItemAttachments(const QString& number, ItemTarget target, const std::vector<AttachmentRow>& links,
                         QString* markAfter = nullptr);

// The global list, in stored order. Throws DbError.
std::vector<AttachmentRow> ReadGlobalAttachments(Database& db);
// Rewrites the global list in one unit (RM234); false on failure.
bool SaveGlobalAttachments(const std::vector<AttachmentRow>& links);

// The suppliers of stored items, as supplier keys, sorted; an item without
// supplier gives an empty entry. Throws DbError.
QStringList ReadItemSuppliers(Database& db);

// A supplier's defaults in stored order. Throws DbError.
std::vector<AttachmentRow> ReadSupplierDefaults(Database& db, const QString& supplier);

// Whether the supplier already has a default with the title (RM223), or any
// supplier does (RM224). A failed look-up is reported and counts as absent.
bool SupplierTitleExists(const QString& supplier, const QString& title);
bool TitleExistsAnySupplier(const QString& title);

// One default for each supplier given; each insert stands alone, so one that
// fails does not keep the others from being stored. Returns how many were.
int AddSupplierDefault(const QStringList& suppliers, const AttachmentRow& link);

// Removes the title from the supplier's defaults, or, with an empty
// supplier list, from every supplier. Runs once, quietly; false on failure.
bool RemoveSupplierDefault(const QString& supplier, const QString& title);
bool RemoveDefaultFromAllSuppliers(const QString& title);

// Stores the switch that turns the copying of supplier defaults off ("1")
// or on ("0"), adding its row when it is missing, and then sets
// BypassAttachAssociations for this process. false when the store
// failed; the setting is then as it was.
bool SetBypassAttachAssociations(bool bypass);

}  // namespace veltrane
