#pragma once
// Shared set-up of the host tests: a clean process (TestScope), preferences
// and the instance lock in a temporary folder, a pinned regional date
// pattern, and EndProgram recorded instead of ending the test program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>

#include "common/database.h"
#include "common/file_names.h"
#include "common/process_state.h"
#include "host/cls_main.h"
#include "host/end_program.h"
#include "host/host_environment.h"
#include "host/registry.h"
#include "host/sample_environment.h"
#include "host/startup_rules.h"
#include "host/ui/startup.h"
#include "platform/automation.h"
#include "platform/host_library.h"
#include "platform/host_secrets.h"
#include "support/test_env.h"
#include "support/test_scope.h"

namespace veltrane::test {

class HostTest : public ScopedTest {
 protected:
  void SetUp() override {
    SetRegistryFile(temp_.File("registry.ini"));
    SetInstanceLockFolder(temp_.File("run"));
    SetSystemShortDatePattern(QStringLiteral("M/d/yyyy"));
    SetEndProgramHandler([this] { ++endProgramCalls; });
  }

  // A small sample environment (one item of each kind).
  SampleEnvironment MakeSample(int itemsPerKind = 1) {
    SampleOptions options;
    options.itemsPerKind = itemsPerKind;
    return CreateSampleEnvironment(temp_.File("env"), options);
  }

  // Makes a context file's environment the process's (what the program does
  // before it hands the context over).
  HostEnvironment Install(const QString& contextFile) {
    HostEnvironment env = ReadHostContext(contextFile);
    InstallHostEnvironment(env);
    return env;
  }

  QString Temp(const QString& name) const { return temp_.File(name); }

  static QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
    return QString::fromUtf8(f.readAll());
  }

  static void Exec(const QString& dbPath, const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(dbPath);
    db.Execute(sql, params);
  }

  int endProgramCalls = 0;

 private:
  TempFolder temp_;
};

}  // namespace veltrane::test
