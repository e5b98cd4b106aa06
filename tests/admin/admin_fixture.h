#pragma once
// A data folder (on the server in the server run), the locator beside a
// program folder pointing at it, a host user database of a few accounts,
// and an administrator signed in.

#include <QDir>

#include "common/database.h"
#include "common/file_names.h"
#include "platform/host_library.h"
#include "platform/platform_databases.h"
#include "records/records_fixture.h"
#include "schema/schema.h"
#include "support/db_snapshot.h"
#include "support/qt_app.h"

namespace veltrane::test {

class AdminTest : public RecordsTest {
 protected:
  void SetUp() override {
    EnsureQtApp();
    RecordsTest::SetUp();
    ProcessState& s = State();
    s.ProgramPath = tmp_.File("program");
    QDir().mkpath(s.ProgramPath);
    s.BackupPath = tmp_.File("backup");
    CreateLocatorDatabase(Locator(), data_, s.BackupPath);
    const QString users = tmp_.File("host-users");
    QDir().mkpath(users);
    platform::CreateHostUserDatabase(QDir(users).filePath(kHostUserDb));
    {
      Database db = Database::Open(QDir(users).filePath(kHostUserDb));
      struct Row {
        int empno;
        const char* name;
        const char* role;
      };
      for (const Row& r :
           {Row{1, "Zoe Adams", "1"}, Row{2, "Smith", "2"}, Row{3, "Bob Low", "0"}, Row{4, "Ann Lee", "1"}}) {
        db.Execute("INSERT INTO EMPS (empno, EmpName, Role) VALUES (?, ?, ?)", {r.empno, r.name, r.role});
      }
    }
    s.HostUserDataPath = users;
    s.UserAccessLevel = "2";
    platform::SetHostLibraryToken("T0K3N");
  }

  QString Locator() const { return QDir(State().ProgramPath).filePath(kLocatorDb); }
  QString SettingsDb() const { return QDir(data_).filePath(kSettingsDb); }

  QVariant SettingsScalar(const QString& sql, const QVariantList& params = {}) {
    Database db = Database::OpenSeparate(SettingsDb());
    return db.Scalar(sql, params);
  }
};

}  // namespace veltrane::test
