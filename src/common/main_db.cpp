#include "common/main_db.h"

#include <QDir>

#include "common/file_names.h"
#include "common/process_state.h"

namespace veltrane {

QString MainDbPath() {
  // Asked for by every operation: made again only when the folder changes.
  thread_local QString folder;
  thread_local QString path;
  const QString& active = State().ActivePath;
  if (path.isEmpty() || active != folder) {
    folder = active;
    path = QDir(active).filePath(kMainDb);
  }
  return path;
}
Database OpenMainDb() { return Database::Open(MainDbPath()); }

}  // namespace veltrane
