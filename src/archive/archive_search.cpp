/*
 * Runs the shared item search over an archive opened for this one call, narrowed by the filter.
 */
#include "archive/archive_search.h"

#include "search/item_search.h"

namespace veltrane {

QStringList SearchArchive(const QString& path, const QString& phrase, const ArchiveFilter& filter) {
  Database db = OpenArchive(path);
  PhraseSearch how;
  // Also fills how.params, one value per mark.
  how.where = filter.Where(QStringLiteral("q"), how.params);
  how.firstLineOnly = true;
  how.receiptHistory = false;
  return SearchItemRows(db, phrase, how);
}

}  // namespace veltrane
