/*
 * Builds paths inside a temporary folder that lasts as long as its owning object.
 */
#include "support/test_env.h"

#include "common/database.h"

#include <QDir>

namespace veltrane::test {

TempFolder::TempFolder() : dir_(std::make_unique<QTemporaryDir>()) { dir_->setAutoRemove(true); }
// The body runs before dir_ is destroyed, and that destruction deletes the folder.
TempFolder::~TempFolder() { Database::CloseConnections(); }
QString TempFolder::Path() const { return QDir::cleanPath(dir_->path()); }
QString TempFolder::File(const QString& name) const { return Path() + "/" + name; }

}  // namespace veltrane::test
