#pragma once
// The phrase search over an archive: the item search's matching, with the
// archive's own rule that an item is tested with its first line item only.

#include <QString>
#include <QStringList>

#include "archive/archive_view.h"

namespace veltrane {

// One entry per archived item that the filter lets through and whose header
// columns or first line item contain the phrase, whatever the letter case:
// "<number> : <type> - <supplier>". The receipt history is not searched.
// Opens the archive read-only for the search. Throws DbError.
QStringList SearchArchive(const QString& path, const QString& phrase, const ArchiveFilter& filter);

}  // namespace veltrane
