#pragma once
// Shared helpers of the schema tests: paths of a data folder's databases,
// layout and row read-outs, and the old items an upgrade must keep.

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "schema/schema.h"
#include "schema/schema_upgrade.h"
#include "support/db_snapshot.h"
#include "support/server_test.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

inline QString MainIn(const QString& folder) { return QDir(folder).filePath(kMainDb); }
inline QString SettingsIn(const QString& folder) { return QDir(folder).filePath(kSettingsDb); }

// Every table, view and index with its SQL, without rows.
inline QString SchemaOf(const QString& path) { return Database::OpenSeparate(path).Layout(); }

inline QString FolderSnapshot(const QString& folder) {
  return Snapshot(MainIn(folder)) + "\n=====\n" + Snapshot(SettingsIn(folder));
}

// The first column of every row, in the order the statement returns them.
inline QStringList Column(Database& db, const QString& sql, const QVariantList& params = {}) {
  QStringList values;
  Recordset rs = db.Query(sql, params);
  while (rs.Next()) values << (rs.Value(0).isValid() ? rs.Field(0) : QStringLiteral("<null>"));
  return values;
}

// The marker rows present, each as often as it is stored.
inline QStringList Markers(Database& settings) {
  QStringList found;
  for (const VersionStep& step : VersionSteps()) {
    const int n = settings.Scalar("SELECT COUNT(*) FROM eKeys WHERE Variable = ?", {step.name}).toInt();
    for (int i = 0; i < n; ++i) found << step.name;
  }
  return found;
}

inline QStringList AllStepNames() {
  QStringList names;
  for (const VersionStep& step : VersionSteps()) names << step.name;
  return names;
}

// Base for the schema tests: a clean process (TestScope).
class SchemaTest : public ScopedTest {
 protected:
  // A data folder's path; on the server run it already holds its server file.
  QString Folder(const QString& name) {
    const QString folder = tmp.File(name);
    UseServerIfAsked(folder);
    return folder;
  }
  TempFolder tmp;
};

}  // namespace veltrane::test
