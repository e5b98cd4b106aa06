#pragma once
// Reading an archive: a database file of the main database's layout that
// the archive run filled with the items it moved out of the main database.
// An archive is only ever read: every operation opens the file read-only for
// itself (the file is never switched to another journal mode or written),
// reads and lets it go, so nothing keeps an archive open between operations.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

#include "common/database.h"
#include "records/attachment_rows.h"

namespace veltrane {

// Whether the path names the data folder's main or settings database (by
// file name, whatever its letter case, or as the same file under another
// name): the viewer refuses those, they are not archives.
bool IsLiveDatabase(const QString& path);

// Opens an archive for reading only. A live database, a missing file or one
// that is not a database of tables throws DbError.
Database OpenArchive(const QString& path);

// The four columns an archive's listing can be narrowed by, in the order of
// the viewer's filter boxes.
enum ArchiveFilterColumn { kFilterSupplier, kFilterOrgReqNum, kFilterApprovalStatus, kFilterClosedBy };
inline constexpr int kArchiveFilterColumns = 4;

// The values chosen in the filter boxes; a column without one lets every
// value through. A chosen value matches the stored value trimmed, whatever
// its letter case (the boxes offer the values trimmed and upper-cased), and
// the empty value matches an empty or missing one.
struct ArchiveFilter {
  std::array<std::optional<QString>, kArchiveFilterColumns> values;

  bool Empty() const;
  // "WHERE <condition> AND ..." over the columns of the table or view
  // called `alias` (no alias: the columns by plain name), values bound
  // through `params`; empty text when nothing is chosen.
  QString Where(const QString& alias, QVariantList& params) const;
  // The same condition written out for reading, values quoted:
  // "where Supplier = 'S1' and ApprovalStatus = 'COMPLETE'"; empty when
  // nothing is chosen.
  QString Described() const;
};

// The column name of a filter box.
QString ArchiveFilterColumnName(int column);

// The distinct values of each filter column (trimmed, upper-cased, in the
// order the items were archived; a missing value is the empty text). Throws
// DbError, also when the archive lacks Header or one of the four columns.
std::array<QStringList, kArchiveFilterColumns> ReadArchiveFilterValues(const QString& path);

// The listing rows of the archived items the filter lets through, in the
// order they were archived: "<number> : <supplier>", both trimmed. Throws
// DbError.
QStringList ReadArchiveListing(const QString& path, const ArchiveFilter& filter);

// The item number of a listing or search row: the text before its first
// ":", trimmed.
QString ListedItemNumber(const QString& row);

// The archived item's attachment links, in stored order. Throws DbError.
std::vector<AttachmentRow> ReadArchivedAttachments(const QString& path, const QString& number);

}  // namespace veltrane
