#include "common/main_db.h"

#include <QDir>

#include "common/file_names.h"
#include "common/process_state.h"

namespace veltrane {

QString MainDbPath() { return QDir(State().ActivePath).filePath(kMainDb); }
Database OpenMainDb() { return Database::Open(MainDbPath()); }

}  // namespace veltrane
